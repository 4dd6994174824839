/*
 * Makes up declaration texts from random draws. dispatches and arrivals both run text, which draws
 * the values of a record, forms them to the layout's widths and joins the records with CR LF. The
 * random source is the only state that moves on between calls, so a second call continues its
 * sequence, and a source that repeats its numbers repeats the text.
 */
#include "TestFileBuilder.h"

#include "ComponentError.h"

#include <cmath>

using Layout = DeclarationRecordLayout;

namespace {
const QChar kZero = QLatin1Char('0');
}

TestFileBuilder::TestFileBuilder(QVector<CatalogueEntry> catalogue, QString UStIDNr, QString Zusatz,
                                 QString strRegionMelder, QDate today, RandomSource random)
    : m_catalogue(std::move(catalogue)), m_UStIDNr(std::move(UStIDNr)), m_Zusatz(std::move(Zusatz)),
      m_region(std::move(strRegionMelder)), m_today(today), m_random(std::move(random))
{
}

const QVector<QString>& TestFileBuilder::countries()
{
    // Built on the first call and shared afterwards. The codes have two letters; text puts a blank
    // before them to fill the three-character field.
    static const QVector<QString> list = {
        QStringLiteral("FR"), QStringLiteral("BE"), QStringLiteral("NL"), QStringLiteral("IT"), QStringLiteral("GB"),
        QStringLiteral("IE"), QStringLiteral("DK"), QStringLiteral("GR"), QStringLiteral("PT"), QStringLiteral("ES"),
        QStringLiteral("SE"), QStringLiteral("FI"), QStringLiteral("AT"), QStringLiteral("LU"), QStringLiteral("CY"),
        QStringLiteral("CZ"), QStringLiteral("EE"), QStringLiteral("HU"), QStringLiteral("LT"), QStringLiteral("LV"),
        QStringLiteral("MT"), QStringLiteral("PL"), QStringLiteral("SI"), QStringLiteral("SK"),
    };
    return list;
}

qint64 TestFileBuilder::draw(qint64 lowest, qint64 highest)
{
    // Both ends can be drawn: the source stays below 1, so the product stays below the size. For
    // 1001 to 2000 the size is 1000; 0 gives 1001, and 0.9995 gives 999 + 1001 = 2000.
    const double size = static_cast<double>(highest - lowest + 1);
    return static_cast<qint64>(std::floor(m_random() * size)) + lowest;
}

QString TestFileBuilder::dispatches()
{
    return text(Layout::Kind::Dispatches);
}

QString TestFileBuilder::arrivals()
{
    return text(Layout::Kind::Arrivals);
}

QString TestFileBuilder::text(Layout::Kind kind)
{
    const Layout layout(kind, m_UStIDNr, m_Zusatz, m_region, m_today);
    const bool isArrival = kind == Layout::Kind::Arrivals;
    QString result;
    for (int j = 1; j <= RecordsPerText; ++j) {
        const qint64 position = draw(1, m_catalogue.size());
        const qint64 countryIndex = draw(1, countries().size());
        const qint64 mass = draw(1001, 2000);
        // With an empty catalogue, draw(1, 0) has size 0 and returns 1, which is past the end and
        // raises the error here before at() is reached.
        if (position < 1 || position > m_catalogue.size())
            throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
        const CatalogueEntry& entry = m_catalogue.at(position - 1);
        // A draw is made only for entries that need a quantity, so the catalogue influences which
        // random numbers later values get. Without one, the empty text becomes eleven zeros below.
        const QString quantity = entry.needsQuantity ? QString::number(draw(1, 30)) : QString();
        const QString value = QString::number(draw(1001, 100000));

        Layout::Values values;
        // The fifteen records are numbered 001001 to 001015.
        values.recordNumber = QString::number(1000 + j).rightJustified(6, kZero);
        values.country = QLatin1Char(' ') + countries().at(countryIndex - 1);
        values.region = m_region.rightJustified(2, kZero);
        values.transType = QStringLiteral("11");
        values.transport = QStringLiteral("3");
        // Used without filling or cutting, and joinedRecord does neither, so only a key of eight
        // characters keeps the record at its full width.
        values.sovaNumber = entry.key;
        if (isArrival)
            values.repeatedCountry = values.country;
        values.procedure = isArrival ? QStringLiteral("43000") : QStringLiteral("10000");
        values.mass = QString::number(mass).rightJustified(11, kZero);
        values.quantity = quantity.rightJustified(11, kZero);
        // A value of 5000 gets seven blanks in front for arrivals and seven zeros for dispatches;
        // the statistical value below is filled with zeros in both.
        values.invoice = value.rightJustified(11, isArrival ? QLatin1Char(' ') : kZero);
        values.statistic = value.rightJustified(11, kZero);

        if (!result.isEmpty())
            result += QStringLiteral("\r\n");
        result += layout.joinedRecord(values);
    }
    return result;
}
