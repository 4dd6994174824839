#pragma once

#include "tMappingRow.h"

#include <QStringList>
#include <QVector>

#include <initializer_list>

class TestEnvironment;

// What the mapping grid and mapping file tests share.
namespace MappingFixtures {
// Vehicle types "Pkw" 11 and "Lkw" 12, fuels "Benzin" 21, "Diesel" 22 and
// "Flüssiggas" 26, in the test user's language.
void addCodeLists(TestEnvironment& env);
// Numbers in the engine's catalogue.
void addCatalogue(const QStringList& numbers);
tMappingRow row(qint32 vehType, qint32 ccmLow, qint32 ccmHigh, qint32 fuel, const QString& keyNew,
                const QString& keyUsed);
// The rows behind the unused element 0.
QVector<tMappingRow> table(std::initializer_list<tMappingRow> rows);
// The rows as the company setting stores them, for comparing tables.
QString textOf(const QVector<tMappingRow>& table);
// The header line of the mapping-table file, without its line break.
QString fileHeader();

// The host's code lists and the stored mapping table, in place before a main window loads.
struct Prepared {
    Prepared(TestEnvironment& env, const QVector<tMappingRow>& rows);
};
}
