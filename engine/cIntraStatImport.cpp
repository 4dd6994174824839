/*
 * Turns the host's purchases and sales of a period into open declaration lines, one for each deal
 * that has no line yet and whose partner's VAT number passes the member state test. ImportDS4Mldg
 * opens both queries, reserves record numbers and runs importDeals twice, first for purchases,
 * then for sales, with the same counters and error trap. For each deal, importDeals asks UStIDOk
 * for the country and FindSovaValues for the commodity number, has the two Make methods build the
 * texts, and binds the values to one INSERT by position. The lines carry export number -1, by
 * which CreateFile later finds them.
 */
#include "cIntraStat.h"

#include "ColumnValue.h"
#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "LocalClock.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"
#include "cSovaNo.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace {
const QString kModule = QStringLiteral("cIntraStat");
// The type stored in InSDType. The two queries below spell the same numbers, 1 and 2, as literals
// in their NOT EXISTS part, so a change here must be made there too, or deals already imported
// would be selected again.
constexpr qint32 kPurchase = 1;
constexpr qint32 kSale = 2;
// The vehicle state for which FindSovaValues takes a mapping row's KeyNew; every other state takes
// KeyUsed.
constexpr qint32 kNewVehicle = -151;
constexpr int kDescriptionWidth = 100;
// A sale's step numbers are the purchase's plus this.
constexpr int kSaleSteps = 380;

// Deals dated from the first day to before the day after the last, so that a
// deal with a time of day on the last day counts. NOT EXISTS, since a null
// link in NOT IN would exclude every deal.
const QString kPurchases = QStringLiteral(
    "SELECT * FROM QVemo_IntraStat_Purch AS q WHERE q.PuSaCompanyId=? AND q.PuSaPurchaseDate >= ? "
    "AND q.PuSaPurchaseDate < ? AND NOT EXISTS (SELECT 1 FROM IntrastatDetail AS d WHERE d.InSDLinkType=1 "
    "AND d.InSDType=1 AND d.InSDLink=q.RecordID)");
// The test on InSDType keeps the links of the two kinds apart: a purchase line (type 1) linked to
// record 57 does not keep the sale with record 57 from being imported.
const QString kSales = QStringLiteral(
    "SELECT * FROM QVemo_IntraStat_Sale AS q WHERE q.PuSaCompanyId=? AND q.PuSaSaleDate >= ? "
    "AND q.PuSaSaleDate < ? AND NOT EXISTS (SELECT 1 FROM IntrastatDetail AS d WHERE d.InSDLinkType=1 "
    "AND d.InSDType=2 AND d.InSDLink=q.RecordID)");

// The columns of an imported line, in the order in which they are set.
const QStringList kLineColumns = {
    QStringLiteral("InSDExportID"),      QStringLiteral("InSDCompanyID"),      QStringLiteral("InSDType"),
    QStringLiteral("InSDProductDesc"),   QStringLiteral("InSDProductNumber"),  QStringLiteral("InSDProdDescIntern"),
    QStringLiteral("InSDContractPartner"), QStringLiteral("InSDCountry"),      QStringLiteral("InSDRegion"),
    QStringLiteral("InSDTypeofTrans"),   QStringLiteral("InSDWeight"),         QStringLiteral("InSDAmount"),
    QStringLiteral("InSDInvoiceValue"),  QStringLiteral("InSDStatisticValue"), QStringLiteral("InSDLinkType"),
    QStringLiteral("InSDLink"),          QStringLiteral("InSDDate"),           QStringLiteral("InSDTransportCode"),
    QStringLiteral("InSDTransCode"),     QStringLiteral("CreateBy"),           QStringLiteral("CreateDate"),
    QStringLiteral("RecordID"),
};

// A deal that another workstation imported a moment ago is passed over: the
// host schema's unique index on the link refuses its second line.
QString insertLineSql()
{
    // The placeholders are counted from kLineColumns, 22 at present, so a new column needs no
    // change here, but it does need a set call at the same position in importDeals. The WHERE
    // after the conflict columns is part of naming the index, which covers rows of link type 1
    // only. A refused line is no error: the statement then reports 0 changed rows, which
    // importDeals tests.
    return QStringLiteral("INSERT INTO IntrastatDetail (%1) VALUES (%2) ON CONFLICT (InSDLinkType, InSDType, "
                          "InSDLink) WHERE InSDLinkType = 1 DO NOTHING")
        .arg(kLineColumns.join(QLatin1Char(',')),
             QStringList(kLineColumns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
}

// Countries accepted whatever the date of the deal. DE is in neither list, so a partner with a
// German VAT number gives no line.
const QStringList kMemberStates = {
    QStringLiteral("FR"), QStringLiteral("BE"), QStringLiteral("NL"), QStringLiteral("IT"), QStringLiteral("GB"),
    QStringLiteral("IE"), QStringLiteral("DK"), QStringLiteral("GR"), QStringLiteral("PT"), QStringLiteral("ES"),
    QStringLiteral("SE"), QStringLiteral("FI"), QStringLiteral("AT"), QStringLiteral("LU"),
};
const QStringList kMemberStatesFrom2004 = {
    QStringLiteral("CY"), QStringLiteral("CZ"), QStringLiteral("EE"), QStringLiteral("HU"), QStringLiteral("LT"),
    QStringLiteral("LV"), QStringLiteral("MT"), QStringLiteral("PL"), QStringLiteral("SI"), QStringLiteral("SK"),
};
// The first day on which the second list counts: a deal of 30 April 2004 with a partner in PL is
// passed over, one of 1 May 2004 is imported.
const QDate kEnlargement2004(2004, 5, 1);

// The non-empty texts joined by the separator.
QString joined(std::initializer_list<QStringView> parts, QStringView separator = u" ")
{
    // The parts are views, often of temporary strings that live only until the end of the calling
    // expression. They are therefore copied into the result here and must not be kept.
    QString text;
    for (const QStringView part : parts) {
        if (part.isEmpty())
            continue;
        // The separator goes in only once there is text before it, so empty parts leave no leading
        // or doubled separator: "A", "" and "C" give "A C".
        if (!text.isEmpty())
            text += separator;
        text += part;
    }
    return text;
}

// Keeps a text to its first 100 characters, so what stands last, such as the chassis number or the
// town, is cut first. The placeholder is chosen only for an empty text and is not shortened.
QString descriptionOrPlaceholder(const QString& text, const QString& placeholder)
{
    return text.isEmpty() ? placeholder : text.left(kDescriptionWidth);
}

// Manufacturer, type and model, and the chassis number in brackets.
QString vehicleText(const ToolsLibrary& tool, const QVariant& manufacturer, const QVariant& type,
                    const QVariant& model, const QVariant& chassisNumber)
{
    QString text = joined({tool.TextOf(manufacturer), tool.TextOf(type), tool.TextOf(model)});
    const QString chassis = tool.TextOf(chassisNumber);
    // Without manufacturer, type and model, the bracketed chassis number stands alone, as joined
    // skips the empty text before it.
    if (!chassis.isEmpty())
        text = joined({text, QString(QStringLiteral("( Fgst.-Nr: ") + chassis + QLatin1Char(')'))});
    return text;
}

// The deal on the current row, by its number and vehicle.
QString dealSubject(const ToolsLibrary& tool, Recordset& deals, qint32 type)
{
    // Fields are looked up by name here, since this runs for a report and not for each row. The
    // record set must stand on a row; the caller tests IsEOF first.
    const auto value = [&deals](const char* name) { return deals.Fields(QString::fromLatin1(name)).Value(); };
    return QStringLiteral("%1 Nr. %2, Fahrzeug: %3. Die Ermittlung wurde bei diesem Vorgang beendet.")
        .arg(type == kPurchase ? QStringLiteral("Einkauf") : QStringLiteral("Verkauf"),
             tool.TextOf(value("RecordID")),
             vehicleText(tool, value("FahrHersteller"), value("FahrTyp"), value("FahrModell"),
                         value("FahrFahrgestellNummer")));
}
}

// Runs the whole import under one trap. The count reaches result only after the closing Refresh,
// so a run cut short by an error leaves result at 0, whatever count and ProblemCounter have
// reached by then.
qint32 cIntraStat::ImportDS4Mldg(const QDate& Date1, const QDate& Date2, qint32& ProblemCounter,
                                 qint32 ToBusinessEK, qint32 ToBusinessVK, qint32 TransportEK, qint32 TransportVK,
                                 const QString& VerfahrenEK, const QString& VerfahrenVK, const QString& Region)
{
    qint32 result = 0;
    ErrorTrap trap(kModule, QStringLiteral("ImportDS4Mldg"));
    // Held here, so that the report of an error can still name the deal it met.
    std::unique_ptr<Recordset> purchases;
    std::unique_ptr<Recordset> sales;
    trap.run([&] {
        // The trap is told the number of a step before the step runs, so that an error is reported
        // under the step that raised it.
        trap.step(10070);
        ProblemCounter = 0;
        trap.step(10080);
        qint32 count = 0;
        trap.step(10110);
        if (!Date1.isValid() || !Date2.isValid())
            throw ComponentError::of(ErrorNumber::TypeMismatch);
        HostDatabase& db = database();
        // Bound to the three placeholders of both queries in this order. The end is exclusive:
        // with Date2 on 31 March the deals before 1 April are taken, including one at 18:00 on the
        // 31st.
        const QVariantList period{Global::lngCompanyID, Date1, Date2.addDays(1)};

        trap.step(10160);
        purchases = db.OpenRecordset(kPurchases, RecordsetType::ReadOnly, period);
        trap.step(10180);
        // Both record sets are opened before the first line is written, because the reservation
        // below needs the sum of their counts.
        sales = db.OpenRecordset(kSales, RecordsetType::ReadOnly, period);
        // A record number for every deal at once, outside any transaction;
        // a deal that gives no line leaves a gap.
        HostDatabase* dbRef = Global::objDatabase;
        tools().ReserveRecordIDs(dbRef, QStringLiteral("IntrastatDetail"),
                                 static_cast<qint32>(purchases->RecordCount() + sales->RecordCount()));
        Global::objDatabase = dbRef;
        // Registered after the reservation has succeeded, so that the numbers are released on
        // leaving, also when a deal ends the run early.
        trap.atExit([this] { tools().ReleaseRecordIDs(QStringLiteral("IntrastatDetail")); });

        importDeals(trap, *purchases, kPurchase, {ToBusinessEK, TransportEK, VerfahrenEK, Region}, count,
                    ProblemCounter);
        importDeals(trap, *sales, kSale, {ToBusinessVK, TransportVK, VerfahrenVK, Region}, count, ProblemCounter);

        trap.step(11020);
        purchases->Close();
        trap.step(11030);
        sales->Close();
        trap.step(11050);
        // Reloads just the open lines, as the import adds no others.
        Refresh(true);
        trap.step(11060);
        result = count;
    });
    return result;
}

// Inserts the lines of one kind of deal, from the record set's current row to its end. The
// counters are added to and not reset, so that the second call continues the sums of the first;
// the caller sets them to 0.
void cIntraStat::importDeals(ErrorTrap& trap, Recordset& deals, qint32 type, const ImportDefaults& defaults,
                             qint32& count, qint32& problems)
{
    static const QString insertLine = insertLineSql();
    // Lets both kinds share one body and still report different steps: the insert is step 10570
    // for a purchase and 10570 + 380 = 10950 for a sale.
    const int s = type == kPurchase ? 0 : kSaleSteps;
    const QString dateField = type == kPurchase ? QStringLiteral("PuSaPurchaseDate") : QStringLiteral("PuSaSaleDate");
    const QString priceField =
        type == kPurchase ? QStringLiteral("PuSaPurchPriceEuro") : QStringLiteral("PuSaSalePriceEuro");
    ToolsLibrary& tool = tools();
    // The deal's fields, looked up once for all rows.
    auto field = [&deals](const char* name) -> const Field& { return deals.Fields(QString::fromLatin1(name)); };
    const Field& dealDateField = deals.Fields(dateField);
    const Field& priceValue = deals.Fields(priceField);
    const Field& vatId = field("AdreEgustIdNr");
    const Field& vehicleType = field("FahrArt");
    const Field& vehicleState = field("PuSaVehicleState");
    const Field& fuel = field("FahrTreibstoff");
    const Field& seats = field("FahrSeats");
    const Field& ccm = field("Fahrccm");
    const Field& maxWeight = field("FahrMaxWeight");
    const Field& kW = field("FahrKW");
    const Field& manufacturer = field("FahrHersteller");
    const Field& typeName = field("FahrTyp");
    const Field& modelName = field("FahrModell");
    const Field& chassis = field("FahrFahrgestellNummer");
    const Field& firstName = field("AnspVorname");
    const Field& name = field("AnspName");
    const Field& postcode = field("AdrePlz");
    const Field& town = field("AdreOrt");
    const Field& mass = field("FahrVehWeight");
    const Field& dealRecord = field("RecordID");
    QVariantList values;
    values.reserve(kLineColumns.size());
    // Appends the value for the next column. The statement binds by position, so the set calls
    // must follow the order of kLineColumns. The column name serves just the assertion, which a
    // release build leaves out; there a call out of order would put its value into another column
    // unnoticed.
    auto set = [&trap, &values, s](int step, const char* column, const QVariant& value) {
        trap.step(step + s);
        Q_ASSERT(kLineColumns.at(values.size()) == QLatin1String(column));
        Q_UNUSED(column);
        // Text columns take the empty text, never null.
        const bool nullText =
            value.typeId() == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull();
        values.append(nullText ? QVariant(QStringLiteral("")) : value);
    };

    // A deal whose values do not fit ends the run; the report names it, so that it can be mended.
    trap.subject([&tool, &deals, type] { return deals.IsEOF() ? QString() : dealSubject(tool, deals, type); });
    trap.step(10250 + s);
    while (!deals.IsEOF()) {
        trap.step(10260 + s);
        QString country;
        const QVariant dealDate = dealDateField.Value();
        // A deal that fails this test gives no line and is counted neither as imported nor as a
        // problem.
        if (UStIDOk(vatId.Value(), country, dealDate.toDate())) {
            trap.step(10280 + s);
            // Every line must start at position 0, or the values would no longer match the
            // columns.
            values.clear();
            set(10290, "InSDExportID", -1);
            set(10300, "InSDCompanyID", Global::lngCompanyID);
            set(10310, "InSDType", type);

            trap.step(10320 + s);
            QString number;
            QString description;
            // Without a match the line is stored all the same, with empty description and number,
            // and counted as a problem. CheckRecord keeps such a line out of an export until a
            // number is entered. The result decides here, not the text in number, which may be
            // filled although the catalogue lacks it.
            const bool found = FindSovaValues(number, description, vehicleType.Value(), vehicleState.Value(),
                                              fuel.Value(), seats.Value(), ccm.Value(), maxWeight.Value(), kW.Value());
            if (found) {
                set(10330, "InSDProductDesc", description);
                set(10340, "InSDProductNumber", number);
            } else {
                set(10360, "InSDProductDesc", QString());
                set(10370, "InSDProductNumber", QString());
            }

            set(10400, "InSDProdDescIntern",
                MakeArticleDescr(manufacturer.Value(), typeName.Value(), modelName.Value(), chassis.Value()));
            set(10410, "InSDContractPartner",
                MakeClientInfo(firstName.Value(), name.Value(), postcode.Value(), town.Value()));
            set(10420, "InSDCountry", country);
            set(10430, "InSDRegion", defaults.region);
            set(10440, "InSDTypeofTrans", defaults.typeOfTransaction);
            // The step is set ahead because the argument is converted before set is entered; an
            // error in the conversion would otherwise be reported under the step before.
            trap.step(10450 + s);
            set(10450, "InSDWeight", tool.LongOf(mass.Value()));
            set(10460, "InSDAmount", QStringLiteral("1"));
            trap.step(10470 + s);
            // One price serves as invoice and as statistic value. If it comes to 0, the line is
            // stored, but CheckRecord does not let it into an export.
            const qint32 price = tool.LongOf(priceValue.Value());
            set(10470, "InSDInvoiceValue", price);
            set(10480, "InSDStatisticValue", price);
            set(10490, "InSDLinkType", 1);
            set(10500, "InSDLink", dealRecord.Value());
            // The day of the deal; a time of day the host may keep is no part of the declaration.
            trap.step(10510 + s);
            set(10510, "InSDDate", ColumnValue::storedDate(dealDate));
            set(10520, "InSDTransportCode", defaults.transport);
            set(10530, "InSDTransCode", defaults.procedure);
            set(10540, "CreateBy", Global::strUserName);
            set(10550, "CreateDate", LocalClock::now());
            trap.step(10560 + s);
            HostDatabase* db = Global::objDatabase;
            const qint32 recordId = tool.NewRecordID(db, QStringLiteral("IntrastatDetail"), QString(), QString(), 0);
            Global::objDatabase = db;
            set(10560, "RecordID", recordId);
            trap.step(10570 + s);
            // Counted only when stored: no line when the deal was imported meanwhile.
            if (database().Execute(insertLine, values) == 1) {
                trap.step(10270 + s);
                ++count;
                if (!found) {
                    trap.step(10380 + s);
                    ++problems;
                }
            }
        }
        trap.step(10590 + s);
        deals.MoveNext();
    }
    // From here on an error, for instance while closing or refreshing, concerns no single deal.
    // When a deal raises an error this line is not reached, so the report can still name it.
    trap.subject({});
}

// Takes the country from the first two characters of the VAT number, in capitals: "fr12" gives
// "FR". The rest of the number is not examined. The country is filled in even when the result is
// false, except for a text of fewer than 3 characters, so callers must go by the result. The date
// matters for the countries of the second list alone.
bool cIntraStat::UStIDOk(const QVariant& vatId, QString& country, const QDate& dealDate)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("UStIDOk"));
    trap.run([&] {
        const QString id = tools().TextOf(vatId);
        if (id.size() < 3)
            return;
        country = id.left(2).toUpper();
        if (kMemberStates.contains(country))
            result = true;
        else if (kMemberStatesFrom2004.contains(country))
            result = dealDate >= kEnlargement2004;
    });
    return result;
}

QString cIntraStat::MakeArticleDescr(const QVariant& manufacturer, const QVariant& type, const QVariant& model,
                                     const QVariant& chassisNumber)
{
    QString result;
    ErrorTrap trap(kModule, QStringLiteral("MakeArticleDescr"));
    trap.run([&] {
        result = descriptionOrPlaceholder(vehicleText(tools(), manufacturer, type, model, chassisNumber),
                                          QStringLiteral("<Keine Fahrzeugdaten gefunden!>"));
    });
    return result;
}

// Builds "first name name, postcode town". Each pair is joined on its own first, so the comma
// appears only when both the person and the place have some text.
QString cIntraStat::MakeClientInfo(const QVariant& firstName, const QVariant& name, const QVariant& postcode,
                                   const QVariant& town)
{
    QString result;
    ErrorTrap trap(kModule, QStringLiteral("MakeClientInfo"));
    trap.run([&] {
        ToolsLibrary& tool = tools();
        const QString person = joined({tool.TextOf(firstName), tool.TextOf(name)});
        const QString place = joined({tool.TextOf(postcode), tool.TextOf(town)});
        result = descriptionOrPlaceholder(joined({person, place}, u", "),
                                          QStringLiteral("<Keine Angaben zur Adresse gefunden!>"));
    });
    return result;
}

// Looks for the first mapping row that fits the vehicle and takes its number for new or used
// vehicles. The result is true only if the catalogue holds that number, since the description
// comes from there.
bool cIntraStat::FindSovaValues(QString& number, QString& description, const QVariant& vehicleType,
                                const QVariant& vehicleState, const QVariant& fuel, const QVariant& seats,
                                const QVariant& ccm, const QVariant& maxWeight, const QVariant& kW)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("FindSovaValues"));
    trap.run([&] {
        ToolsLibrary& tool = tools();
        const qint32 type = tool.LongOf(vehicleType);
        const bool isNew = tool.LongOf(vehicleState) == kNewVehicle;
        const qint32 fuelCode = tool.LongOf(fuel);
        const qint32 seatCount = tool.LongOf(seats);
        const qint32 capacity = tool.LongOf(ccm);
        const qint32 weight = tool.LongOf(maxWeight);
        const qint32 power = tool.LongOf(kW);

        const QVector<tMappingRow>& table = Global::gMappingTable;
        // An empty table raises an error, so that it is not mistaken for a vehicle that no row
        // fits.
        if (table.isEmpty())
            throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
        // Rows are counted in 16 bits.
        const int lastRow = ValueConversion::toInteger(table.size() - 1);
        // The search starts at row 1; row 0 is not compared, and a table with just that row finds
        // nothing.
        for (int i = 1; i <= lastRow; ++i) {
            const tMappingRow& row = table[i];
            // Vehicle type and fuel must be equal, and all four measures must lie in the row's
            // ranges. The order of the rows matters: where two rows fit, the earlier one wins, so
            // a narrow range has to stand before a wide one that includes it.
            if (row.VehType != type || row.Fueltype != fuelCode || !LngValueInRange(seatCount, row.SeatsLow, row.SeatsHigh)
                || !LngValueInRange(capacity, row.CCMLow, row.CCMHigh)
                || !LngValueInRange(weight, row.MaxWeightLow, row.MaxWeightHigh)
                || !LngValueInRange(power, row.KWLow, row.KWHigh))
                continue;
            number = isNew ? row.KeyNew : row.KeyUsed;
            if (const auto item = catalogueItem(number)) {
                description = item->Description();
                result = true;
            }
            // Ends the search at the first fitting row even when the catalogue lacks its number;
            // later rows are not tried.
            return;
        }
    });
    return result;
}

bool cIntraStat::LngValueInRange(qint32 value, qint32 low, qint32 high)
{
    // Two zeros mean that the row sets no limit for this measure.
    if (low == 0 && high == 0)
        return true;
    // An upper bound of 0 leaves the range open above: 1500 and 0 accept 1500 and everything
    // larger.
    if (high == 0)
        return value >= low;
    // Both bounds belong to the range, and they may be given in either order: 2500 and 1500 accept
    // 1500 to 2500. A lower bound of 0 with an upper one set is an ordinary bound.
    return std::min(low, high) <= value && value <= std::max(low, high);
}
