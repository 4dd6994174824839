#pragma once

#include "DeclarationRecordLayout.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

// Test declaration texts: fifteen records per text with random commodity
// numbers, countries, masses, quantities and values, in the layouts of the
// declaration files. Test records are joined from their field texts as they
// are; nothing is merged.
class TestFileBuilder {
public:
    // A uniform number from 0 (included) to 1 (excluded).
    using RandomSource = std::function<double()>;

    struct CatalogueEntry {
        QString key;
        bool needsQuantity = false;
    };

    static constexpr int RecordsPerText = 15;

    TestFileBuilder(QVector<CatalogueEntry> catalogue, QString UStIDNr, QString Zusatz, QString strRegionMelder,
                    QDate today, RandomSource random);

    // Both draw in the same order: commodity number, country, mass, the
    // quantity when the number needs one, value.
    QString dispatches();
    QString arrivals();

    static const QVector<QString>& countries();

private:
    QString text(DeclarationRecordLayout::Kind kind);
    qint64 draw(qint64 lowest, qint64 highest);

    QVector<CatalogueEntry> m_catalogue;
    QString m_UStIDNr;
    QString m_Zusatz;
    QString m_region;
    QDate m_today;
    RandomSource m_random;
};
