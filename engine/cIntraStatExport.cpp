#include "cIntraStat.h"

#include "ComponentError.h"
#include "DeclarationRecordBuilder.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "IMouseCursor.h"
#include "LineCheck.h"
#include "SingleByteText.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"
#include "cMld.h"
#include "cSovaNo.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

namespace {
const QString kModule = QStringLiteral("cIntraStat");
const QString kNotPossible = QStringLiteral("Nicht möglich!");
// Has two uses: as an argument of CreateFile it asks for a new export, and in InSDExportID it
// marks a line that is still open.
constexpr qint32 kNewExport = -1;
constexpr qint32 kPurchase = 1;
constexpr qint32 kSale = 2;
constexpr int kMaxTaxNumberLength = 11;
// The suffix fills a 3-digit field of every record; anything else would shift the record.
constexpr int kMaxZusatzLength = 3;

void tellUser(const QString& text, int style)
{
    Global::ui.messageBox->show(text, style, kNotPossible);
}

// What the user learns of the first line of the export that a record cannot
// hold as it stands; empty when every line can be written.
QString unwritableLineMessage(const colMldg& arrivals, const colMldg& dispatches, bool newExport)
{
    for (const colMldg* lines : {&arrivals, &dispatches}) {
        for (const auto& line : *lines) {
            const QString field = UnwritableField(*line);
            if (field.isEmpty())
                continue;
            QString text = newExport ? QStringLiteral("Die Meldung kann nicht erstellt werden: ")
                                     : QStringLiteral("Die Meldung kann nicht erneut exportiert werden: ");
            text += QStringLiteral("Das Feld '%1' des Datensatzes %2 enthält ein Steuerzeichen oder ein Zeichen, das "
                                   "in der Meldedatei nicht stehen kann.\r\n\r\n")
                        .arg(field)
                        .arg(line->RecID());
            const QString vehicle = line->SovaArticle().simplified();
            if (!vehicle.isEmpty())
                text += QStringLiteral("Fahrzeug: ") + vehicle + QStringLiteral("\r\n\r\n");
            return text + (newExport ? QStringLiteral("Bitte korrigieren Sie den Datensatz.")
                                     : QStringLiteral("Machen Sie die Meldung rückgängig und korrigieren Sie den "
                                                      "Datensatz."));
        }
    }
    return {};
}

// Each direction gets its own builder, and the lines enter the text in the order of the
// collection.
QString declarationText(DeclarationRecordLayout::Kind kind, const colMldg& lines, const QString& UStIDNr,
                        const QString& Zusatz, const QString& strRegionMelder, const QDate& period)
{
    DeclarationRecordBuilder builder(kind, UStIDNr, Zusatz, strRegionMelder, period);
    for (const auto& line : lines)
        builder.addLine(*line);
    return builder.text();
}
}

// The arguments are changed in place, so CreateFile and CreateTestFiles pass copies. The first
// failed test ends the check, and the user sees one message at a time.
bool cIntraStat::reporterAccepted(QString& UStIDNr, QString& Zusatz, QString& strRegionMelder) const
{
    ToolsLibrary& tool = tools();
    UStIDNr = tool.TextOf(UStIDNr);
    Zusatz = tool.TextOf(Zusatz);
    strRegionMelder = tool.TextOf(strRegionMelder);
    if (UStIDNr.isEmpty()) {
        tellUser(QStringLiteral("Ohne die Steuernummer kann kein Export durchgeführt werden!"), MsgBox::Exclamation);
        return false;
    }
    if (UStIDNr.size() > kMaxTaxNumberLength) {
        tellUser(QStringLiteral("Die Steuernummer darf maximal 11 Zeichen lang sein!"), MsgBox::Exclamation);
        return false;
    }
    // An empty suffix passes, since all_of is true for no characters. "12" passes too, while
    // "1234" fails on length and "1a" on the letter. The comparison with 0 to 9 also refuses
    // digits of other scripts.
    const bool digitsOnly = std::all_of(Zusatz.cbegin(), Zusatz.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (Zusatz.size() > kMaxZusatzLength || !digitsOnly) {
        tellUser(QStringLiteral("Der Zusatz darf nur aus höchstens 3 Ziffern bestehen!"), MsgBox::Exclamation);
        return false;
    }
    if (strRegionMelder.isEmpty()) {
        tellUser(QStringLiteral("Sie müssen zunächst das Bundesland Ihres Firmensitzes angeben!"),
                 MsgBox::Exclamation);
        return false;
    }
    return true;
}

qint32 cIntraStat::CreateFile(qint32 lngMldgNr, QString& strFileContEin, QString& strFileContVer,
                              const QString& UStIDNr, const QString& Zusatz, const QString& strRegionMelder,
                              const QDate& DateStart, const QDate& DateEnd)
{
    qint32 result = 0;
    bool inTransaction = false;
    m_changedElsewhere = false;
    ErrorTrap trap(kModule, QStringLiteral("CreateFile"));
    trap.onError([&] {
        if (inTransaction)
            Global::objDatabase->Rollback();
    });
    trap.run([&] {
        QString taxNumber = UStIDNr;
        QString suffix = Zusatz;
        QString region = strRegionMelder;
        if (!reporterAccepted(taxNumber, suffix, region))
            return;

        Global::ui.cursor->setPointer(MousePointer::Hourglass);
        trap.atExit([] { Global::ui.cursor->setPointer(MousePointer::Default); });

        qint32 exportNumber = lngMldgNr;
        QDate period = DateStart;
        bool exportRowFound = false;
        if (lngMldgNr == kNewExport) {
            exportNumber = storeNewExport(DateStart, DateEnd, inTransaction);
            if (exportNumber == 0) {
                Global::ui.cursor->setPointer(MousePointer::Default);
                tellUser(QStringLiteral("Es wurden keine exportierbaren Meldedaten im angegebenen Zeitraum gefunden!"),
                         MsgBox::Information);
                return;
            }
        } else {
            // The export's row and its lines are read under the write lock, so
            // that another workstation's undo cannot come between them.
            database().BeginTrans();
            inTransaction = true;
            auto rs = database().OpenRecordset(
                QStringLiteral("SELECT InSeMonthYear FROM IntrastatExports WHERE InSeExportID =? AND InSeCompanyID =?"),
                RecordsetType::ReadOnly, {lngMldgNr, Global::lngCompanyID});
            exportRowFound = !rs->IsEOF();
            if (exportRowFound)
                period = rs->Fields(QStringLiteral("InSeMonthYear")).Value().toDate();
            rs->Close();
        }

        // The files are made from the export's lines as stored, a new export's
        // still inside its transaction: an export whose lines cannot all be
        // read, or whose sums cannot be written, is not stored at all.
        const ReadExport read{exportNumber, std::make_shared<colMldg>(), std::make_shared<colMldg>()};
        if (!read.arrivals->LoadExport(exportNumber, kPurchase) || !read.dispatches->LoadExport(exportNumber, kSale)) {
            // The load has reported the line it could not read; no file is made from part of an export.
            if (inTransaction) {
                Global::objDatabase->Rollback();
                inTransaction = false;
            }
            return;
        }
        if (lngMldgNr != kNewExport && !exportRowFound && read.arrivals->Count() == 0
            && read.dispatches->Count() == 0) {
            Global::objDatabase->Rollback();
            inTransaction = false;
            Global::ui.cursor->setPointer(MousePointer::Default);
            leaveExportChangedElsewhere(QStringLiteral("erneut exportiert"));
            return;
        }
        // Without a period month the records could not be dated.
        if (!period.isValid())
            throw ComponentError::of(ErrorNumber::InvalidUseOfNull);
        // The lines were checked as they were read for the export, but an
        // exported line may have been changed since by another program, or
        // while the export took it: a record never holds its texts then.
        const QString unwritable =
            unwritableLineMessage(*read.arrivals, *read.dispatches, lngMldgNr == kNewExport);
        if (!unwritable.isEmpty()) {
            if (inTransaction) {
                Global::objDatabase->Rollback();
                inTransaction = false;
            }
            Global::ui.cursor->setPointer(MousePointer::Default);
            tellUser(unwritable, MsgBox::Exclamation);
            return;
        }
        QString arrivalsText =
            declarationText(DeclarationRecordLayout::Kind::Arrivals, *read.arrivals, taxNumber, suffix, region, period);
        QString dispatchesText = declarationText(DeclarationRecordLayout::Kind::Dispatches, *read.dispatches, taxNumber,
                                                 suffix, region, period);
        if (inTransaction) {
            Global::objDatabase->CommitTrans();
            inTransaction = false;
        }
        Refresh(false, read);
        strFileContEin = std::move(arrivalsText);
        strFileContVer = std::move(dispatchesText);
        result = exportNumber;
    });
    return result;
}

qint32 cIntraStat::storeNewExport(const QDate& DateStart, const QDate& DateEnd, bool& inTransaction)
{
    if (!DateStart.isValid() || !DateEnd.isValid())
        throw ComponentError::of(ErrorNumber::TypeMismatch);
    HostDatabase& db = database();
    ToolsLibrary& tool = tools();

    // The open lines are read inside the transaction, which holds the write
    // lock: a line that another workstation's export took is open no longer.
    db.BeginTrans();
    inTransaction = true;
    auto exports = db.OpenRecordset(QStringLiteral("SELECT * FROM IntrastatExports LIMIT 1"), RecordsetType::Updatable);
    // The columns the test looks at, read forward only; the lines that pass
    // are changed by their record number once all are read. Only purchases
    // and sales: the export takes no line that neither of its files holds.
    auto lines = db.OpenRecordset(QStringLiteral("SELECT RecordID, InSDCountry, InSDProductNumber, InSDRegion, "
                                                 "InSDTypeofTrans, InSDTransportCode, InSDTransCode, InSDAmount, "
                                                 "InSDStatisticValue FROM IntrastatDetail WHERE InSDExportID=? AND "
                                                 "InSDCompanyID=? AND InSDDate >= ? AND InSDDate < ? AND "
                                                 "InSDType IN (?, ?)"),
                                  RecordsetType::ForwardOnly,
                                  {kNewExport, Global::lngCompanyID, DateStart, DateEnd.addDays(1), kPurchase, kSale});
    const Field& recordId = lines->Fields(0);
    const CheckedColumns columns(*lines);
    QVariantList eligible;
    for (; !lines->IsEOF(); lines->MoveNext()) {
        if (CheckRecord(columns))
            eligible.append(recordId.Value());
    }
    lines->Close();

    qint32 exportNumber = 0;
    bool exportStored = false;
    HostDatabase* dbRef = Global::objDatabase;
    for (const QVariant& line : eligible) {
        if (exportNumber == 0)
            exportNumber = tool.NewRecordID(dbRef, QStringLiteral("IntrastatExports"), QStringLiteral("InSeExportID"),
                                            QStringLiteral("InSeCompanyID=") + QString::number(Global::lngCompanyID),
                                            0);
        // Taken only while still open and a purchase or sale, and only a line taken belongs to the export.
        const int taken = db.Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDExportID=? WHERE RecordID=? AND "
                                                    "InSDExportID=? AND InSDType IN (?, ?)"),
                                     {exportNumber, line, kNewExport, kPurchase, kSale});
        if (taken == 1 && !exportStored) {
            exports->AddNew();
            exports->Fields(QStringLiteral("InSeExportID")).setValue(exportNumber);
            exports->Fields(QStringLiteral("InSeCompanyID")).setValue(Global::lngCompanyID);
            exports->Fields(QStringLiteral("InSeDate")).setValue(QDate::currentDate());
            exports->Fields(QStringLiteral("InSeMonthYear")).setValue(DateStart.addDays(1 - DateStart.day()));
            exports->Fields(QStringLiteral("CreateBy")).setValue(Global::strUserName);
            exports->Fields(QStringLiteral("CreateDate")).setValue(QDateTime::currentDateTime());
            exports->Fields(QStringLiteral("RecordID"))
                .setValue(tool.NewRecordID(dbRef, QStringLiteral("IntrastatExports"), QString(), QString(), 0));
            exports->Update();
            exportStored = true;
        }
    }
    Global::objDatabase = dbRef;
    exports->Close();
    // Without a line no export: the number drawn goes back with the roll-back.
    if (!exportStored) {
        db.Rollback();
        inTransaction = false;
        return 0;
    }
    return exportNumber;
}

// Keeps references to fields of the record set, so the object must not outlive it.
cIntraStat::CheckedColumns::CheckedColumns(Recordset& rs)
    : country(rs.Fields(QStringLiteral("InSDCountry"))),
      productNumber(rs.Fields(QStringLiteral("InSDProductNumber"))),
      region(rs.Fields(QStringLiteral("InSDRegion"))),
      typeOfTrans(rs.Fields(QStringLiteral("InSDTypeofTrans"))),
      transportCode(rs.Fields(QStringLiteral("InSDTransportCode"))),
      transCode(rs.Fields(QStringLiteral("InSDTransCode"))),
      amount(rs.Fields(QStringLiteral("InSDAmount"))),
      statisticValue(rs.Fields(QStringLiteral("InSDStatisticValue")))
{
}

bool cIntraStat::CheckRecord(const CheckedColumns& rs)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("CheckRecord"));
    trap.run([&] {
        ToolsLibrary& tool = tools();
        if (tool.IsBlank(rs.country.Value()))
            return;
        const QVariant number = rs.productNumber.Value();
        if (tool.IsBlank(number))
            return;
        const auto item = catalogueItem(number.toString());
        if (!item)
            return;
        if (tool.IsBlank(rs.region.Value()) || tool.LongOf(rs.typeOfTrans) == 0 || tool.LongOf(rs.transportCode) == 0
            || tool.IsBlank(rs.transCode.Value()))
            return;
        if (item->SpecAmNesc() && !ValueConversion::isNumeric(rs.amount.Value()))
            return;
        if (tool.LongOf(rs.statisticValue) == 0)
            return;
        // The texts a record takes as they stand: a control character would
        // break the record, one outside the file's code page would change.
        for (const Field* text : {&rs.country, &rs.productNumber, &rs.region, &rs.transCode, &rs.amount})
            if (!SingleByteText::isPrintable(text->Value().toString()))
                return;
        result = true;
    });
    return result;
}

// Works from the catalogue and today's date without storing an export or refreshing the
// collections.
bool cIntraStat::CreateTestFiles(QString& strFileContEin, QString& strFileContVer, const QString& UStIDNr,
                                 const QString& Zusatz, const QString& strRegionMelder, RandomSource random)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("CreateTestFiles"));
    trap.run([&] {
        // The getter replaces a missing catalogue by an empty one, so both cases end in the
        // message below.
        const ::colSovaNos& catalogue = need(colSovaNos());
        if (catalogue.Count() == 0) {
            tellUser(QStringLiteral("Um Testdateien zu erstellen müssen Sie zunächst Sova-Warennummern importieren!"),
                     MsgBox::Information);
            return;
        }
        QString taxNumber = UStIDNr;
        QString suffix = Zusatz;
        QString region = strRegionMelder;
        if (!reporterAccepted(taxNumber, suffix, region))
            return;

        QVector<TestFileBuilder::CatalogueEntry> entries;
        entries.reserve(catalogue.Count());
        for (const auto& item : catalogue)
            entries.append({item->Key, item->SpecAmNesc()});
        // The default yields numbers from 0 up to but not including 1; a source passed by the
        // caller puts the draws under its control.
        if (!random)
            random = [] { return QRandomGenerator::global()->generateDouble(); };
        TestFileBuilder builder(std::move(entries), taxNumber, suffix, region, QDate::currentDate(), random);
        strFileContVer.clear();
        // Both texts come from one builder with one random source, so the order of the two calls
        // settles which text gets which draws.
        strFileContVer = builder.dispatches();
        strFileContEin.clear();
        strFileContEin = builder.arrivals();
        result = true;
    });
    return result;
}
