#pragma once

#include <QVariant>

#include <array>

class Field;
class Recordset;

// The values of a declaration line's row folded into one number. The stamp a
// line was loaded with, compared with that of its row when the line is saved
// or deleted, shows whether another workstation (or another program of the
// host) has changed the row meanwhile. The audit columns are left out.
class LineRowStamp {
public:
    // The set stands on IntrastatDetail rows; its columns are looked up once, for all its rows.
    explicit LineRowStamp(Recordset& rs);

    // Of the current row of a set that was selected by these values of the
    // export number, the company and the type, and need not hold them.
    quint64 of(const QVariant& exportId, const QVariant& company, const QVariant& type) const;
    // Of the current row, the export number, company and type read from it.
    quint64 ofRow() const;

private:
    Recordset& m_rs;
    std::array<const Field*, 16> m_fields;
};
