/*
 * Holds the code lists offered in the combos and writes them there as text rows of the form
 * key|description, with a third part for countries. Each fill clears the combo, adds a first row
 * for nothing chosen and then adds the table in its own order. Combos are addressed by index
 * through DetailCombos, and assignAtStartUp decides which index gets which table. Tooltips go the
 * other way, from a combo's current value back to a description.
 */
#include "CodeTables.h"

#include "DataCombo.h"
#include "DetailCombos.h"
#include "ErrorTrap.h"

#include <QHash>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
// Key 0 with an empty description: the first row of the transaction, transport and procedure
// lists.
const QString kNoneChosen = QStringLiteral("0|");
// Key, description and third part are all empty: the first row of the country and region lists.
const QString kEmptyRow = QStringLiteral("||");
const QString kAbroad = QStringLiteral("Ausland");

// The combo value is the two-letter key, while tooltips are found by the number in the third
// column. A number changed here must also be changed in kCountryTooltipCodes, or that country
// loses its tooltip.
const QList<CodeTables::Row> kCountries = {
    {"FR", "Frankreich", "001"},
    {"BE", "Belgien", "017"},
    {"NL", "Niederlande", "003"},
    {"DE", "Deutschland", "004"},
    {"IT", "Italien", "005"},
    {"GB", "Vereinigtes Königreich", "006"},
    {"IE", "Irland", "007"},
    {"DK", "Dänemark", "008"},
    {"GR", "Griechenland", "009"},
    {"PT", "Portugal", "010"},
    {"ES", "Spanien", "011"},
    {"SE", "Schweden", "030"},
    {"FI", "Finnland", "032"},
    {"AT", "Österreich", "038"},
    {"LU", "Luxemburg", "018"},
    {"CY", "Zypern", "600"},
    {"CZ", "Tschechische Republik", "061"},
    {"EE", "Estland", "053"},
    {"HU", "Ungarn", "064"},
    {"LT", "Litauen", "055"},
    {"LV", "Lettland", "054"},
    {"MT", "Malta", "046"},
    {"PL", "Polen", "060"},
    {"SI", "Slowenien", "091"},
    {"SK", "Slowakei", "063"},
};

// The member states of the time before the enlargement carry a tooltip.
const QStringList kCountryTooltipCodes = {"001", "017", "003", "004", "005", "006", "007", "008",
                                          "009", "010", "011", "030", "032", "038", "018"};

// The row for abroad is missing here because its key, 99 or 25, differs between combos; FillRegion
// appends it.
const QList<CodeTables::Row> kRegions = {
    {"01", "Schleswig-Holstein", {}},
    {"02", "Hamburg", {}},
    {"03", "Niedersachsen", {}},
    {"04", "Bremen", {}},
    {"05", "Nordrhein-Westfalen", {}},
    {"06", "Hessen", {}},
    {"07", "Rheinland-Pfalz", {}},
    {"08", "Baden-Württemberg", {}},
    {"09", "Bayern", {}},
    {"10", "Saarland", {}},
    {"11", "Berlin", {}},
    {"12", "Brandenburg", {}},
    {"13", "Mecklenburg-Vorpommern", {}},
    {"14", "Sachsen", {}},
    {"15", "Sachsen-Anhalt", {}},
    {"16", "Thüringen", {}},
};

// Kept apart from kRegions, so a new region needs an entry in both. The keys 25 and 99 both give
// "Ausland", which covers either row FillRegion may append.
const QHash<QString, QString> kRegionTooltips = {
    {"01", "Schleswig-Holstein"},
    {"02", "Hamburg"},
    {"03", "Niedersachsen"},
    {"04", "Bremen"},
    {"05", "Nordrhein-Westfalen"},
    {"06", "Hessen"},
    {"07", "Rheinland-Pfalz"},
    {"08", "Baden-Würtemberg"},
    {"09", "Bayern"},
    {"10", "Saarland"},
    {"11", "Berlin"},
    {"12", "Brandenburg"},
    {"13", "Mecklenburg-Vorpommern"},
    {"14", "Sachsen"},
    {"15", "Sachsen-Anhalt"},
    {"16", "Thüringen"},
    {"25", "Ausland"},
    {"99", "Ausland"},
};

// The third column is empty throughout, so the combo rows have two parts, as in "11|Endgültiger
// Verkauf".
const QList<CodeTables::Row> kNaturesOfTransaction = {
    {"11", "Endgültiger Verkauf", {}},
    {"12", "Ansichts- oder Probesendung, Sendung mit Rückgaberecht, Kommisions- und Konsignationsgeschäft", {}},
    {"13", "Kompensationsgeschäft (Tauschgeschäft)", {}},
    {"14", "Verkauf an ausländische Reisende für deren persönlichen Bedarf", {}},
    {"15", "Finanzierungsleasing (Mietkauf)", {}},
    {"21", "Rücksendung von Waren, die bereits vormals unter den Schlüsselnummern 11 bis 15 erfasst wurden", {}},
    {"22", "Lieferung als Ersatz für zurückgesandte Waren", {}},
    {"23", "Lieferung als Ersatz für nicht zurückgesandte Waren (z.B. Garantie)", {}},
    {"31",
     "Warenlieferung im Rahmen von durch die Europäische Union ganz oder teilweise finanzierten Hilfsprogrammen",
     {}},
    {"32", "Andere Hilfslieferung öffentlicher Stellen", {}},
    {"33", "sonstige Hilfslieferung (von privaten oder nicht öffentlichen Stellen)", {}},
    {"34", "sonstiges Geschäft", {}},
    {"41", "Warensendung zur Lohnveredelung", {}},
    {"42", "Warensendung zur Reparatur, Wartung gegen Entgelt", {}},
    {"43", "Warensendung zur Reparatur, Wartung ohne Entgelt", {}},
    {"51", "Warensendung nach Lohnveredelung", {}},
    {"52", "Warensendung nach Reparatur, Wartung gegen Entgelt", {}},
    {"53", "Warensendung nach Reparatur, Wartung ohne Entgelt", {}},
    {"61", "Warenverkehr ohne Eigentumsübergang: Operate Leasing, Miete, Leihe", {}},
    {"62", "Warenverkehr ohne Eigentumsübergang: sonstige vorübergehende Verwendung", {}},
    {"71",
     "Warensendung für militärische Zwecke im Rahmen gemeinsamer Verteidigungsproramme oder anderer gemeinsamer "
     "zwischenstaatlicher Programme",
     {}},
    {"72",
     "Warensendung im Rahmen gemeinsamer Verteidigungsproramme oder anderer gemeinsamer zwischenstaatlicher "
     "Programme für andere Zwecke (z.B. Airbus-Programm)",
     {}},
    {"81",
     "Lieferung von Baumaterial und Ausrüstungen im Rahmen von Bau- bzw. Anlagebauarbeiten als Teil eines "
     "Generalvertrages",
     {}},
    {"91", "Nicht anderweitig erfasstes Geschäft", {}},
};

// The keys skip 6, so a key cannot be derived from a row's position: 7 stands in the sixth row.
const QList<CodeTables::Row> kModesOfTransport = {
    {"1", "Seeverkehr", {}},
    {"2", "Eisenbahnverkehr", {}},
    {"3", "Strassenverkehr", {}},
    {"4", "Luftverkehr", {}},
    {"5", "Postverkehre", {}},
    {"7", "Festinstallierte Transporteinrichtungen", {}},
    {"8", "Binnenschiffahrt", {}},
    {"9", "Eigener Antrieb", {}},
};

// Offered when FillVorgaben gets a nonzero Dispatch. No key occurs in both procedure lists, so a
// value chosen from one has no row in the other.
const QList<CodeTables::Row> kDispatchProcedures = {
    {"10000", "Versendung zum endgültigen Verbleib", {}},
    {"10431", "Versendung zum endgültigen Verbleib - nach Lohnveredelung", {}},
    {"22002", "Vorübergehende Versendung zur wirtschaftlichen Lohnveredelung", {}},
    {"31413",
     "Versendung zum endgültigen Verbleib nach zollamtlich bewilligter Eigenveredelung (Verfahren der "
     "Zollrückvergütung)",
     {}},
    {"31414",
     "Versendung zum endgültigen Verbleib nach zollamtlich bewilligter Lohnveredelung (Verfahren der "
     "Zollrückvergütung)",
     {}},
    {"31513",
     "Versendung zum endgültigen Verbleib nach zollamtlich bewilligter Eigenveredelung (Nichterhebungsverfahren)",
     {}},
    // Eigenveredelung ends in 13 and Lohnveredelung in 14, as in the two rows of the refund procedure.
    {"31514",
     "Versendung zum endgültigen Verbleib nach zollamtlich bewilligter Lohnveredelung (Nichterhebungsverfahren)",
     {}},
};

// Offered when FillVorgaben gets 0 for Dispatch.
const QList<CodeTables::Row> kArrivalProcedures = {
    {"41003",
     "Vorübergehender Eingang zur zollamtlich bewilligten Eigenveredelung (Verfahren der Zollrückvergütung)", {}},
    {"41004",
     "Vorübergehender Eingang zur zollamtlich bewilligten Lohnveredelung (Verfahren der Zollrückvergütung)", {}},
    {"43000", "Eingang zum endgültigen Verbleib", {}},
    {"43001", "Vorübergehender Eingang zur wirtschaftlichen Lohnveredelung", {}},
    {"43222", "Eingang zum endgültigen Verbleib nach wirtschaftlicher Lohnveredelung", {}},
    {"51003", "Vorübergehender Eingang zu zollamtlich bewilligten Eigenveredelung (Nichterhebungsverfahren)", {}},
    {"51004", "Vorübergehender Eingang zu zollamtlich bewilligten Lohnveredelung (Nichterhebungsverfahren)", {}},
    {"51543",
     "Vorübergehender Eingang zur zollamtlich bewilligten Eigenveredelung nach Abfertigung zur akt. Veredelung "
     "(Nichterhebungsverfahren) in einen anderen Mitgliedstaat",
     {}},
    {"51544",
     "Vorübergehender Eingang zur zollamtlich bewilligten Lohnveredelung nach Abfertigung zur akt. Veredelung "
     "(Nichterhebungsverfahren) in einen anderen Mitgliedstaat",
     {}},
    {"61215", "Eingang zum endgültigen Verbleib nach zollamtlich bewilligter passiver Veredelung", {}},
};

// France becomes "FR|Frankreich|001" and region 09 becomes "09|Bayern": the second bar appears
// only with a NumKey. As the bar separates the parts, no key or description may contain one.
QString rowText(const CodeTables::Row& row)
{
    QString text = row.Key + QLatin1Char('|') + row.Description;
    if (!row.NumKey.isEmpty())
        text += QLatin1Char('|') + row.NumKey;
    return text;
}
}

CodeTables::CodeTables(const DetailCombos& combos) : m_combos(combos)
{
}

// These accessors hand out references to tables of static storage, which last as long as the
// program runs.
const QList<CodeTables::Row>& CodeTables::countries() { return kCountries; }
const QList<CodeTables::Row>& CodeTables::regions() { return kRegions; }
const QList<CodeTables::Row>& CodeTables::naturesOfTransaction() { return kNaturesOfTransaction; }
const QList<CodeTables::Row>& CodeTables::modesOfTransport() { return kModesOfTransport; }
const QList<CodeTables::Row>& CodeTables::dispatchProcedures() { return kDispatchProcedures; }
const QList<CodeTables::Row>& CodeTables::arrivalProcedures() { return kArrivalProcedures; }

QString CodeTables::regionTooltip(const QString& value)
{
    // An unknown or empty value gives an empty string, and setting that removes the tooltip.
    return kRegionTooltips.value(value);
}

// Looks up by number: "001" gives "Frankreich", while "060" stands in kCountries but not among the
// tooltip codes and gives an empty string.
QString CodeTables::countryTooltip(const QString& numKey)
{
    if (!kCountryTooltipCodes.contains(numKey))
        return QString();
    for (const Row& row : kCountries) {
        if (row.NumKey == numKey)
            return row.Description;
    }
    // Reached only for a tooltip code that no row of kCountries carries.
    return QString();
}

void CodeTables::fill(DataCombo& combo, const QString& firstRow, const QList<Row>& rows)
{
    // Clearing first lets a combo be filled again without doubling its rows.
    combo.RemoveAll();
    combo.AddItem(firstRow);
    for (const Row& row : rows)
        combo.AddItem(rowText(row));
}

void CodeTables::FillCountries(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("FillCountries"));
    // Index must belong to an existing combo, as in the other fill methods.
    trap.run([&] { fill(*m_combos.at(Index), kEmptyRow, kCountries); });
}

// Flag chooses the key of the last row: -1 appends "99|Ausland" and 0 appends "25|Ausland". Any
// other value appends neither and leaves the regions alone.
void CodeTables::FillRegion(qint16 Index, qint32 Flag)
{
    ErrorTrap trap(kModule, QStringLiteral("FillRegion"));
    trap.run([&] {
        DataCombo& combo = *m_combos.at(Index);
        fill(combo, kEmptyRow, kRegions);
        if (Flag == -1)
            combo.AddItem(QStringLiteral("99|") + kAbroad);
        else if (Flag == 0)
            combo.AddItem(QStringLiteral("25|") + kAbroad);
    });
}

void CodeTables::FillTypeOfTransaction(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("FillTypeOfTransaction"));
    trap.run([&] { fill(*m_combos.at(Index), kNoneChosen, kNaturesOfTransaction); });
}

void CodeTables::FillVorgaben(qint16 IndexTransport, qint16 IndexProcedure, qint32 Dispatch)
{
    ErrorTrap trap(kModule, QStringLiteral("FillVorgaben"));
    trap.run([&] {
        fill(*m_combos.at(IndexTransport), kNoneChosen, kModesOfTransport);
        // Any nonzero value selects the dispatch list, so the -1 used for true at start-up works
        // here.
        fill(*m_combos.at(IndexProcedure), kNoneChosen, Dispatch != 0 ? kDispatchProcedures : kArrivalProcedures);
    });
}

// Either index may be left out, and the tooltip of that combo then stays as it is.
void CodeTables::setCountryRegionTooltip(std::optional<qint16> CountryIndex, std::optional<qint16> RegionIndex)
{
    ErrorTrap trap(kModule, QStringLiteral("setCountryRegionTooltip"));
    trap.run([&] {
        if (CountryIndex) {
            DataCombo& combo = *m_combos.at(*CountryIndex);
            // Stays empty when the combo's value is no country key, so a tooltip from an earlier
            // choice is removed.
            QString tooltip;
            for (const Row& row : kCountries) {
                if (row.Key == combo.Value()) {
                    // The detour through the number applies the tooltip list: FR leads to 001 and
                    // "Frankreich", PL to 060 and no tooltip.
                    tooltip = countryTooltip(row.NumKey);
                    break;
                }
            }
            combo.setToolTip(tooltip);
        }
        if (RegionIndex) {
            DataCombo& combo = *m_combos.at(*RegionIndex);
            combo.setToolTip(regionTooltip(combo.Value()));
        }
    });
}

// Fills the combos by fixed index. Indexes 0 to 11 form four groups of country, region and
// transaction; from 13 on come pairs of transport and procedure, with the transaction combos 17
// and 18 between them.
void CodeTables::assignAtStartUp()
{
    // Must be -1, because FillRegion compares with exactly that value; with 1 the region combos
    // would get no row for abroad.
    constexpr qint32 True = -1;
    constexpr qint32 False = 0;
    for (qint16 index : {0, 3, 6, 9})
        FillCountries(index);
    // The groups starting at 0 and 6 get key 99 for abroad, those starting at 3 and 9 get key 25.
    FillRegion(1, True);
    FillRegion(7, True);
    FillRegion(4, False);
    FillRegion(10, False);
    // The flag picks the procedure list of each pair: combo 14 gets the arrival procedures, combo
    // 16 the dispatch procedures.
    FillVorgaben(13, 14, False);
    FillVorgaben(15, 16, True);
    FillVorgaben(19, 20, True);
    FillVorgaben(21, 22, False);
    FillVorgaben(23, 24, True);
    FillVorgaben(25, 26, False);
    for (qint16 index : {2, 5, 8, 11, 17, 18})
        FillTypeOfTransaction(index);
}
