#pragma once

#include <QDate>
#include <QString>

class HostDatabase;

// Bulk host data for the benchmarks: deals of one month with partners of other
// member states, the mapping table and catalogue that fit them, and open
// declaration lines.
namespace HostDataGenerator {

// count deals, half purchases and half sales, dated within the month of day.
void addDeals(HostDatabase& db, int count, const QDate& day);

// The mapping table (shared state) and the catalogue rows for the generated
// vehicles; catalogueSize numbers in all, at least those the vehicles need.
void addMappingAndCatalogue(HostDatabase& db, int catalogueSize = 50);

// The company's row that the open lines point to, as the engine's start creates it.
void addPlaceholderExport(HostDatabase& db);

// A commodity-number list file of count lines in the single-byte code page.
void writeListFile(const QString& path, int count);

// count open lines, half purchases and half sales, spread over keyCount key
// combinations per kind, dated within the month of day.
void addOpenLines(HostDatabase& db, int count, int keyCount, const QDate& day, bool purchasesOnly = false);

}
