#pragma once

#include "ComObject.h"
#include "TestFileBuilder.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

class ErrorTrap;
class Field;
class HostDatabase;
class Recordset;
class ToolsLibrary;
class cSovaNo;
class colExpMldgen;
class colMldg;
class colSovaNos;

using colSovaNosPtr = std::shared_ptr<colSovaNos>;
using colMldgPtr = std::shared_ptr<colMldg>;
using colExpMldgenPtr = std::shared_ptr<colExpMldgen>;

// The engine: owns the catalogue, the open and the submitted purchase and
// sale lines and the export history; determines lines from the host's deals,
// creates and undoes exports and builds the declaration and test texts.
class cIntraStat : public ComObject {
public:
    using RandomSource = TestFileBuilder::RandomSource;

    cIntraStat();
    ~cIntraStat() override;

    // lngMldgNr -1 creates an export of the eligible open lines dated from
    // DateStart to DateEnd; another number builds that export's texts again.
    // Returns the export number, 0 when nothing was exported.
    qint32 CreateFile(qint32 lngMldgNr, QString& strFileContEin, QString& strFileContVer, const QString& UStIDNr,
                      const QString& Zusatz, const QString& strRegionMelder, const QDate& DateStart = {},
                      const QDate& DateEnd = {});
    // Without a random source the process's generator is used.
    bool CreateTestFiles(QString& strFileContEin, QString& strFileContVer, const QString& UStIDNr,
                         const QString& Zusatz, const QString& strRegionMelder, RandomSource random = {});

    colExpMldgenPtr Exported() const { return m_Exported; }
    void setExported(colExpMldgenPtr value) { m_Exported = std::move(value); }
    colMldgPtr colMldgDoneEK() const { return m_colMldgDoneEK; }
    void setcolMldgDoneEK(colMldgPtr value) { m_colMldgDoneEK = std::move(value); }
    colMldgPtr colMldgDoneVK() const { return m_colMldgDoneVK; }
    void setcolMldgDoneVK(colMldgPtr value) { m_colMldgDoneVK = std::move(value); }
    colMldgPtr colMldgOpenVK() const { return m_colMldgOpenVK; }
    void setcolMldgOpenVK(colMldgPtr value) { m_colMldgOpenVK = std::move(value); }
    colMldgPtr colMldgOpenEK() const { return m_colMldgOpenEK; }
    void setcolMldgOpenEK(colMldgPtr value) { m_colMldgOpenEK = std::move(value); }

    // Inserts an open line for each purchase and sale dated from Date1 to
    // Date2 that was not imported before and whose partner belongs to another
    // member state. Returns the number of lines; ProblemCounter receives the
    // number of those without a commodity number.
    qint32 ImportDS4Mldg(const QDate& Date1, const QDate& Date2, qint32& ProblemCounter, qint32 ToBusinessEK,
                         qint32 ToBusinessVK, qint32 TransportEK, qint32 TransportVK, const QString& VerfahrenEK,
                         const QString& VerfahrenVK, const QString& Region);
    bool Init();
    // Never empty-handed: a missing catalogue is replaced by an empty one.
    colSovaNosPtr colSovaNos();
    void setcolSovaNos(colSovaNosPtr value);
    // The catalogue's entry for a commodity number; none without a catalogue.
    std::shared_ptr<cSovaNo> catalogueItem(const QString& number) const;
    void Quit();
    void Refresh(bool OnlyOpen = false);
    bool UndoMeldung(qint32 lngMldgID);
    // True when the last CreateFile or UndoMeldung of an existing export found
    // it gone (another workstation undid it); the user was told, and the
    // collections are reloaded.
    bool ChangedElsewhere() const { return m_changedElsewhere; }

private:
    friend struct EngineTestAccess;

    struct ImportDefaults {
        qint32 typeOfTransaction;
        qint32 transport;
        QString procedure;
        QString region;
    };

    // The columns of the line record set that CheckRecord tests, looked up once for all its rows.
    struct CheckedColumns {
        explicit CheckedColumns(Recordset& rs);
        const Field& country;
        const Field& productNumber;
        const Field& region;
        const Field& typeOfTrans;
        const Field& transportCode;
        const Field& transCode;
        const Field& amount;
        const Field& statisticValue;
    };
    // Whether the line on which the columns' record set stands may be exported.
    bool CheckRecord(const CheckedColumns& rs);
    bool FindSovaValues(QString& number, QString& description, const QVariant& vehicleType,
                        const QVariant& vehicleState, const QVariant& fuel, const QVariant& seats, const QVariant& ccm,
                        const QVariant& maxWeight, const QVariant& kW);
    static bool LngValueInRange(qint32 value, qint32 low, qint32 high);
    QString MakeArticleDescr(const QVariant& manufacturer, const QVariant& type, const QVariant& model,
                             const QVariant& chassisNumber);
    QString MakeClientInfo(const QVariant& firstName, const QVariant& name, const QVariant& postcode,
                           const QVariant& town);
    bool UStIDOk(const QVariant& vatId, QString& country, const QDate& dealDate);

    void importDeals(ErrorTrap& trap, Recordset& deals, qint32 type, const ImportDefaults& defaults, qint32& count,
                     qint32& problems);
    // Leaves the transaction open when it has stored an export, for the
    // caller to end once the export's files are made.
    qint32 storeNewExport(const QDate& DateStart, const QDate& DateEnd, bool& inTransaction);
    // The lines of one export as CreateFile read them, which the reload after
    // it takes for the submitted collections instead of reading them again.
    struct ReadExport {
        qint32 exportNumber = 0;
        colMldgPtr arrivals;
        colMldgPtr dispatches;
    };
    void Refresh(bool OnlyOpen, const ReadExport& read);
    // Turns the reporter's values into texts and tells the user what is missing.
    bool reporterAccepted(QString& UStIDNr, QString& Zusatz, QString& strRegionMelder) const;
    // Tells the user that the export asked for is gone (undone on another
    // workstation) and reloads; no transaction may be open.
    void leaveExportChangedElsewhere(const QString& what);
    // In declaration order.
    void releaseMembers();

    // A member, the database or the tools that is not there raises "object not set".
    template <class T>
    static T& need(const std::shared_ptr<T>& member) { if (!member) throwObjectNotSet(); return *member; }
    static HostDatabase& database();
    static ToolsLibrary& tools();
    [[noreturn]] static void throwObjectNotSet();

    colSovaNosPtr m_colSovaNos;
    colMldgPtr m_colMldgOpenEK;
    colMldgPtr m_colMldgOpenVK;
    colMldgPtr m_colMldgDoneVK;
    colMldgPtr m_colMldgDoneEK;
    colExpMldgenPtr m_Exported;
    // The export whose lines the last full refresh loaded into the submitted collections, 0 for none.
    qint32 m_submittedLoaded = 0;
    bool m_changedElsewhere = false;
};
