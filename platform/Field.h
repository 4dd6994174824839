#pragma once

#include <QString>
#include <QVariant>

class Recordset;

// One column of a record set's current row (or of the row being added).
// Reading gives null for an empty column; writing is allowed only between
// AddNew or Edit and Update.
class Field {
public:
    Field(Recordset* owner, int index, const QString& name) : m_owner(owner), m_index(index), m_name(name) {}

    const QString& Name() const { return m_name; }
    QVariant Value() const;
    void setValue(const QVariant& value);

private:
    Recordset* m_owner;
    int m_index;
    QString m_name;
};
