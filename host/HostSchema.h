#pragma once

class HostDatabase;

// The host database's tables: the host's own (companies, addresses, vehicles,
// purchases and sales, code lists), the tools library's and the component's.
// The component creates no tables; the host does, here.
namespace HostSchema {
constexpr int Version = 1;
// Creates every table, view and index in one transaction; a database that
// already holds the schema is left as it is.
void create(HostDatabase& db);
}
