#pragma once

class HostDatabase;

// The host database's tables: the host's own (companies, addresses, vehicles,
// purchases and sales, code lists), the tools library's and the component's.
// The component creates no tables; the host does, here.
namespace HostSchema {
constexpr int Version = 3;
// Creates every table, view and index in one transaction on an empty
// database; a database that holds the schema is brought to this version, one
// that holds other tables is refused (ComponentError) and left as it is.
void create(HostDatabase& db);
}
