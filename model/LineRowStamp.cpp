#include "LineRowStamp.h"

#include "Field.h"
#include "Recordset.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

namespace {
// The columns a line's values are loaded from, besides its record number,
// export number, company and type.
const std::array<QString, 16> kColumns = {
    QStringLiteral("InSDProductDesc"),     QStringLiteral("InSDProdDescIntern"), QStringLiteral("InSDContractPartner"),
    QStringLiteral("InSDCountry"),         QStringLiteral("InSDRegion"),         QStringLiteral("InSDTypeofTrans"),
    QStringLiteral("InSDProductNumber"),   QStringLiteral("InSDWeight"),         QStringLiteral("InSDAmount"),
    QStringLiteral("InSDInvoiceValue"),    QStringLiteral("InSDStatisticValue"), QStringLiteral("InSDLink"),
    QStringLiteral("InSDLinkType"),        QStringLiteral("InSDDate"),           QStringLiteral("InSDTransportCode"),
    QStringLiteral("InSDTransCode")};

// Folded before each value, so that values of different kinds never meet.
enum Kind : quint8 { Null, Text, Number, Fraction, Date, DateTime, Other };

// A number is folded by its value, whichever type the driver or the binding gave it.
size_t folded(const QVariant& value, size_t seed)
{
    if (value.isNull())
        return qHashMulti(seed, quint8(Null));
    switch (value.typeId()) {
    case QMetaType::QString: return qHashMulti(seed, quint8(Text), *static_cast<const QString*>(value.constData()));
    case QMetaType::QDate: return qHashMulti(seed, quint8(Date), value.toDate().toJulianDay());
    case QMetaType::QDateTime: return qHashMulti(seed, quint8(DateTime), value.toDateTime().toMSecsSinceEpoch());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (std::trunc(number) != number || std::abs(number) > 9e15)
            return qHashMulti(seed, quint8(Fraction), number);
        return qHashMulti(seed, quint8(Number), static_cast<qint64>(number));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return qHashMulti(seed, quint8(Number), value.toLongLong());
    default: return qHashMulti(seed, quint8(Other), value.toString());
    }
}
}

LineRowStamp::LineRowStamp(Recordset& rs) : m_rs(rs)
{
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        m_fields[i] = &rs.Fields(kColumns[i]);
}

quint64 LineRowStamp::of(const QVariant& exportId, const QVariant& company, const QVariant& type) const
{
    size_t stamp = folded(type, folded(company, folded(exportId, 0)));
    for (const Field* field : m_fields)
        stamp = folded(field->Value(), stamp);
    // 0 stands for "no row".
    return stamp == 0 ? 1 : stamp;
}

quint64 LineRowStamp::ofRow() const
{
    return of(m_rs.Fields(QStringLiteral("InSDExportID")).Value(), m_rs.Fields(QStringLiteral("InSDCompanyID")).Value(),
              m_rs.Fields(QStringLiteral("InSDType")).Value());
}
