#pragma once

#include <QtGlobal>

class Recordset;
class cMld;

// The values of a declaration line's row folded into one number. The stamp a
// line was loaded with, compared with that of its row when the line is saved
// or deleted, shows whether another workstation (or another program of the
// host) has changed the row meanwhile. The audit columns are left out.
namespace LineRowStamp {
// Of the values a line was just loaded with from a row of the company.
quint64 ofLoaded(const cMld& line, qint32 company);
// Of the IntrastatDetail row on which the set stands, its values taken as a
// load takes them; a null where a load needs a value never matches.
quint64 ofRow(Recordset& rs);
}
