#include "cIntraStat.h"

#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"
#include "cSovaNo.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace {
const QString kModule = QStringLiteral("cIntraStat");
constexpr qint32 kPurchase = 1;
constexpr qint32 kSale = 2;
constexpr qint32 kNewVehicle = -151;
constexpr int kDescriptionWidth = 100;
// A sale's step numbers are the purchase's plus this.
constexpr int kSaleSteps = 380;

const QString kPurchases = QStringLiteral(
    "SELECT * FROM QVemo_IntraStat_Purch WHERE PuSaCompanyId=? AND PuSaPurchaseDate BETWEEN ? AND ? "
    "AND RecordID NOT IN (SELECT InSDLink FROM IntrastatDetail WHERE InSDLinkType=1 AND InSDType=1)");
const QString kSales = QStringLiteral(
    "SELECT * FROM QVemo_IntraStat_Sale WHERE PuSaCompanyId=? AND PuSaSaleDate BETWEEN ? AND ? "
    "AND RecordID NOT IN (SELECT InSDLink FROM IntrastatDetail WHERE InSDLinkType=1 AND InSDType=2)");

const QStringList kMemberStates = {
    QStringLiteral("FR"), QStringLiteral("BE"), QStringLiteral("NL"), QStringLiteral("IT"), QStringLiteral("GB"),
    QStringLiteral("IE"), QStringLiteral("DK"), QStringLiteral("GR"), QStringLiteral("PT"), QStringLiteral("ES"),
    QStringLiteral("SE"), QStringLiteral("FI"), QStringLiteral("AT"), QStringLiteral("LU"),
};
const QStringList kMemberStatesFrom2004 = {
    QStringLiteral("CY"), QStringLiteral("CZ"), QStringLiteral("EE"), QStringLiteral("HU"), QStringLiteral("LT"),
    QStringLiteral("LV"), QStringLiteral("MT"), QStringLiteral("PL"), QStringLiteral("SI"), QStringLiteral("SK"),
};
const QDate kEnlargement2004(2004, 5, 1);

// The non-empty texts joined by the separator.
QString joined(const QStringList& parts, const QString& separator = QStringLiteral(" "))
{
    QStringList present;
    for (const QString& part : parts)
        if (!part.isEmpty())
            present << part;
    return present.join(separator);
}

QString descriptionOrPlaceholder(const QString& text, const QString& placeholder)
{
    return text.isEmpty() ? placeholder : text.left(kDescriptionWidth);
}
}

qint32 cIntraStat::ImportDS4Mldg(const QDate& Date1, const QDate& Date2, qint32& ProblemCounter,
                                 qint32 ToBusinessEK, qint32 ToBusinessVK, qint32 TransportEK, qint32 TransportVK,
                                 const QString& VerfahrenEK, const QString& VerfahrenVK, const QString& Region)
{
    qint32 result = 0;
    ErrorTrap trap(kModule, QStringLiteral("ImportDS4Mldg"));
    trap.run([&] {
        trap.step(10070);
        ProblemCounter = 0;
        trap.step(10080);
        qint32 count = 0;
        trap.step(10110);
        if (!Date1.isValid() || !Date2.isValid())
            throw ComponentError::of(ErrorNumber::TypeMismatch);
        HostDatabase& db = database();

        trap.step(10140);
        auto detail = db.OpenRecordset(QStringLiteral("SELECT * FROM IntrastatDetail LIMIT 1"),
                                       RecordsetType::Updatable);
        trap.step(10160);
        auto purchases = db.OpenRecordset(kPurchases, RecordsetType::ReadOnly, {Global::lngCompanyID, Date1, Date2});
        trap.step(10180);
        auto sales = db.OpenRecordset(kSales, RecordsetType::ReadOnly, {Global::lngCompanyID, Date1, Date2});

        importDeals(trap, *purchases, kPurchase, *detail, {ToBusinessEK, TransportEK, VerfahrenEK, Region}, count,
                    ProblemCounter);
        importDeals(trap, *sales, kSale, *detail, {ToBusinessVK, TransportVK, VerfahrenVK, Region}, count,
                    ProblemCounter);

        trap.step(11020);
        purchases->Close();
        trap.step(11030);
        sales->Close();
        trap.step(11040);
        detail->Close();
        trap.step(11050);
        Refresh(true);
        trap.step(11060);
        result = count;
    });
    return result;
}

void cIntraStat::importDeals(ErrorTrap& trap, Recordset& deals, qint32 type, Recordset& detail,
                             const ImportDefaults& defaults, qint32& count, qint32& problems)
{
    const int s = type == kPurchase ? 0 : kSaleSteps;
    const QString dateField = type == kPurchase ? QStringLiteral("PuSaPurchaseDate") : QStringLiteral("PuSaSaleDate");
    const QString priceField =
        type == kPurchase ? QStringLiteral("PuSaPurchPriceEuro") : QStringLiteral("PuSaSalePriceEuro");
    ToolsLibrary& tool = tools();
    auto field = [&deals](const char* name) { return deals.Fields(QString::fromLatin1(name)).Value(); };
    auto set = [&trap, &detail, s](int step, const char* column, const QVariant& value) {
        trap.step(step + s);
        // Text columns take the empty text, never null.
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        detail.Fields(QString::fromLatin1(column)).setValue(nullText ? QVariant(QStringLiteral("")) : value);
    };

    trap.step(10250 + s);
    while (!deals.IsEOF()) {
        trap.step(10260 + s);
        QString country;
        const QVariant dealDate = deals.Fields(dateField).Value();
        if (UStIDOk(field("AdreEgustIdNr"), country, dealDate.toDate())) {
            trap.step(10270 + s);
            ++count;
            trap.step(10280 + s);
            detail.AddNew();
            set(10290, "InSDExportID", -1);
            set(10300, "InSDCompanyID", Global::lngCompanyID);
            set(10310, "InSDType", type);

            trap.step(10320 + s);
            QString number;
            QString description;
            if (FindSovaValues(number, description, field("FahrArt"), field("PuSaVehicleState"),
                               field("FahrTreibstoff"), field("FahrSeats"), field("Fahrccm"), field("FahrMaxWeight"),
                               field("FahrKW"))) {
                set(10330, "InSDProductDesc", description);
                set(10340, "InSDProductNumber", number);
            } else {
                set(10360, "InSDProductDesc", QString());
                set(10370, "InSDProductNumber", QString());
                trap.step(10380 + s);
                ++problems;
            }

            set(10400, "InSDProdDescIntern",
                MakeArticleDescr(field("FahrHersteller"), field("FahrTyp"), field("FahrModell"),
                                 field("FahrFahrgestellNummer")));
            set(10410, "InSDContractPartner",
                MakeClientInfo(field("AnspVorname"), field("AnspName"), field("AdrePlz"), field("AdreOrt")));
            set(10420, "InSDCountry", country);
            set(10430, "InSDRegion", defaults.region);
            set(10440, "InSDTypeofTrans", defaults.typeOfTransaction);
            trap.step(10450 + s);
            set(10450, "InSDWeight", tool.LongOf(field("FahrVehWeight")));
            set(10460, "InSDAmount", QStringLiteral("1"));
            trap.step(10470 + s);
            const qint32 price = tool.LongOf(deals.Fields(priceField).Value());
            set(10470, "InSDInvoiceValue", price);
            set(10480, "InSDStatisticValue", price);
            set(10490, "InSDLinkType", 1);
            set(10500, "InSDLink", field("RecordID"));
            set(10510, "InSDDate", dealDate);
            set(10520, "InSDTransportCode", defaults.transport);
            set(10530, "InSDTransCode", defaults.procedure);
            set(10540, "CreateBy", Global::strUserName);
            set(10550, "CreateDate", QDateTime::currentDateTime());
            trap.step(10560 + s);
            HostDatabase* db = Global::objDatabase;
            const qint32 recordId = tool.NewRecordID(db, QStringLiteral("IntrastatDetail"), QString(), QString(), 0);
            Global::objDatabase = db;
            set(10560, "RecordID", recordId);
            trap.step(10570 + s);
            detail.Update();
        }
        trap.step(10590 + s);
        deals.MoveNext();
    }
}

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
        ToolsLibrary& tool = tools();
        QString text = joined({tool.TextOf(manufacturer), tool.TextOf(type), tool.TextOf(model)});
        const QString chassis = tool.TextOf(chassisNumber);
        if (!chassis.isEmpty())
            text = joined({text, QStringLiteral("( Fgst.-Nr: ") + chassis + QLatin1Char(')')});
        result = descriptionOrPlaceholder(text, QStringLiteral("<Keine Fahrzeugdaten gefunden!>"));
    });
    return result;
}

QString cIntraStat::MakeClientInfo(const QVariant& firstName, const QVariant& name, const QVariant& postcode,
                                   const QVariant& town)
{
    QString result;
    ErrorTrap trap(kModule, QStringLiteral("MakeClientInfo"));
    trap.run([&] {
        ToolsLibrary& tool = tools();
        const QString person = joined({tool.TextOf(firstName), tool.TextOf(name)});
        const QString place = joined({tool.TextOf(postcode), tool.TextOf(town)});
        result = descriptionOrPlaceholder(joined({person, place}, QStringLiteral(", ")),
                                          QStringLiteral("<Keine Angaben zur Adresse gefunden!>"));
    });
    return result;
}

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
        if (table.isEmpty())
            throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
        // Rows are counted in 16 bits.
        const int lastRow = ValueConversion::toInteger(table.size() - 1);
        for (int i = 1; i <= lastRow; ++i) {
            const tMappingRow& row = table[i];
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
            return;
        }
    });
    return result;
}

bool cIntraStat::LngValueInRange(qint32 value, qint32 low, qint32 high)
{
    if (low == 0 && high == 0)
        return true;
    if (high == 0)
        return value >= low;
    return std::min(low, high) <= value && value <= std::max(low, high);
}
