#pragma once

#include <QDate>

class HostDatabase;

// Bulk host data for the benchmarks: deals of one month with partners of other
// member states, the mapping table and catalogue that fit them, and open
// declaration lines.
namespace HostDataGenerator {

// count deals, half purchases and half sales, dated within the month of day.
void addDeals(HostDatabase& db, int count, const QDate& day);

// The mapping table (shared state) and the catalogue rows for the generated vehicles.
void addMappingAndCatalogue(HostDatabase& db);

// count open lines, half purchases and half sales, spread over keyCount key
// combinations per kind, dated within the month of day.
void addOpenLines(HostDatabase& db, int count, int keyCount, const QDate& day, bool purchasesOnly = false);

}
