#include "Field.h"

#include "Recordset.h"

QVariant Field::Value() const
{
    return m_owner->valueAt(m_index);
}

void Field::setValue(const QVariant& value)
{
    m_owner->setValueAt(m_index, value);
}
