#pragma once

#include <QList>
#include <QString>

#include <optional>

class DataCombo;
class DetailCombos;

// The fixed code tables of a declaration line (countries, federal states,
// natures of transaction, modes of transport, procedure codes), the fills of
// the detail combos from them and the tooltips of the country and region
// combos.
class CodeTables {
public:
    struct Row {
        QString Key;
        QString Description;
        QString NumKey; // countries only: the 3-digit statistics code
    };

    explicit CodeTables(const DetailCombos& combos);

    void FillCountries(qint16 Index);
    // Flag -1: foreign row "99", 0: foreign row "25", any other value: none.
    void FillRegion(qint16 Index, qint32 Flag);
    void FillTypeOfTransaction(qint16 Index);
    // A non-zero Dispatch gives the dispatch procedure codes, 0 the arrival ones.
    void FillVorgaben(qint16 IndexTransport, qint16 IndexProcedure, qint32 Dispatch);
    // Either combo may be left out; each given one gets the name behind its value.
    void setCountryRegionTooltip(std::optional<qint16> CountryIndex, std::optional<qint16> RegionIndex);

    // The start-up fills of all combos but the settings page's federal state (12).
    void assignAtStartUp();

    static const QList<Row>& countries();
    static const QList<Row>& regions();
    static const QList<Row>& naturesOfTransaction();
    static const QList<Row>& modesOfTransport();
    static const QList<Row>& dispatchProcedures();
    static const QList<Row>& arrivalProcedures();
    // The tooltip texts; the empty text for a value they do not know.
    static QString regionTooltip(const QString& value);
    static QString countryTooltip(const QString& numKey);

private:
    static void fill(DataCombo& combo, const QString& firstRow, const QList<Row>& rows);

    const DetailCombos& m_combos;
};
