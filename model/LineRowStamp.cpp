/*
 * Folds the values of a declaration line, or of its table row, into one number by chaining a hash
 * over them. ofLoaded takes them from the line object and ofRow from the columns, and both pass
 * them through Stamp in the same order and with the same kinds, so that an unchanged row gives the
 * number of its line. A value added, dropped or moved in one list has to change the same way in
 * the other, or unchanged rows stop matching.
 */
#include "LineRowStamp.h"

#include "ColumnValue.h"
#include "Field.h"
#include "Recordset.h"
#include "cMld.h"

#include <QDateTime>
#include <QHash>

namespace {
// Folded before each value, so that values of different kinds never meet.
enum Kind : quint8 { Null, Text, Number, Date, DateTime, Other };

class Stamp {
public:
    Stamp& text(const QString& value) { return fold(quint8(Text), value); }
    Stamp& number(qint32 value) { return fold(quint8(Number), value); }
    Stamp& null() { return fold(quint8(Null), 0); }
    // The date of deal as the line holds it: the column's value as read.
    Stamp& date(const QVariant& value)
    {
        if (value.isNull())
            return null();
        switch (value.typeId()) {
        case QMetaType::QDate: return fold(quint8(Date), value.toDate().toJulianDay());
        case QMetaType::QDateTime: return fold(quint8(DateTime), value.toDateTime().toMSecsSinceEpoch());
        default: return fold(quint8(Other), value.toString());
        }
    }
    quint64 value() const { return m_seed == 0 ? 1 : m_seed; } // 0 stands for "no row"

private:
    template <class T>
    Stamp& fold(quint8 kind, const T& value)
    {
        // The hash so far seeds the next one, so the order counts: 5 followed by 7 is not folded
        // like 7 followed by 5.
        m_seed = qHashMulti(m_seed, kind, value);
        return *this;
    }
    size_t m_seed = 0;
};

// The column as a load takes it into a text or a number of the line.
Stamp& text(Stamp& stamp, Recordset& rs, const char* column)
{
    const Field& field = rs.Fields(QLatin1String(column));
    // Null is tested first because ColumnValue::text raises an error for it.
    return field.Value().isNull() ? stamp.null() : stamp.text(ColumnValue::text(field));
}

Stamp& number(Stamp& stamp, Recordset& rs, const char* column)
{
    const Field& field = rs.Fields(QLatin1String(column));
    return field.Value().isNull() ? stamp.null() : stamp.number(ColumnValue::toLong(field));
}
}

namespace LineRowStamp {

// The company is passed in because the line does not hold it.
quint64 ofLoaded(const cMld& line, qint32 company)
{
    Stamp stamp;
    stamp.number(line.ID()).number(company).number(line.PSType());
    stamp.text(line.SovaArticle()).text(line.DescrIntern()).text(line.ClientDesc()).text(line.Country());
    stamp.text(line.Region()).number(line.TransType()).text(line.SovaNumber()).number(line.Weight());
    stamp.text(line.Amount()).number(line.Invoice()).number(line.Statistic()).number(line.Link());
    stamp.number(line.LinkType()).date(line.DateOfDeal()).number(line.TransportType()).text(line.TransactType());
    return stamp.value();
}

quint64 ofRow(Recordset& rs)
{
    Stamp stamp;
    number(stamp, rs, "InSDExportID");
    number(stamp, rs, "InSDCompanyID");
    number(stamp, rs, "InSDType");
    text(stamp, rs, "InSDProductDesc");
    text(stamp, rs, "InSDProdDescIntern");
    text(stamp, rs, "InSDContractPartner");
    text(stamp, rs, "InSDCountry");
    text(stamp, rs, "InSDRegion");
    number(stamp, rs, "InSDTypeofTrans");
    text(stamp, rs, "InSDProductNumber");
    number(stamp, rs, "InSDWeight");
    text(stamp, rs, "InSDAmount");
    number(stamp, rs, "InSDInvoiceValue");
    number(stamp, rs, "InSDStatisticValue");
    number(stamp, rs, "InSDLink");
    number(stamp, rs, "InSDLinkType");
    // Taken without a ColumnValue conversion, because a load also puts the raw value into the
    // line: the kinds then agree, and a null date matches a null date.
    stamp.date(rs.Fields(QStringLiteral("InSDDate")).Value());
    number(stamp, rs, "InSDTransportCode");
    text(stamp, rs, "InSDTransCode");
    return stamp.value();
}

}
