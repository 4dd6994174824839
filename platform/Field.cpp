#include "Field.h"

#include "Recordset.h"

#include <QSqlQuery>

QVariant Field::Value() const
{
    // Most reads are of a forward-only set on its running statement's row.
    const Recordset& rs = *m_owner;
    if (rs.m_live && rs.m_liveRow && rs.m_mode == Recordset::EditMode::None && !rs.m_closed
        && rs.m_kinds[m_index] == Recordset::ColumnKind::Value)
        return rs.m_live->value(m_index);
    return rs.valueAt(m_index);
}

void Field::setValue(const QVariant& value)
{
    m_owner->setValueAt(m_index, value);
}
