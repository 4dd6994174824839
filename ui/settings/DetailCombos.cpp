/*
 * Creates the combos once, under one hidden parent, and hands them out by index after a range
 * check.
 */
#include "DetailCombos.h"

#include "ActiveControl.h"
#include "ComponentError.h"
#include "DataCombo.h"

#include <QWidget>

DetailCombos::DetailCombos(QWidget* window)
{
    // Combos not yet placed by their area stay in this hidden holder.
    auto* holder = new QWidget(window);
    holder->hide();
    for (int index = 0; index < Count; ++index) {
        auto* combo = new DataCombo(holder);
        ActiveControl::setName(combo, QStringLiteral("cboMldgDetail"), index);
        // Countries also carry a numeric code, so the combos at 0, 3, 6 and 9 need a third column
        // declared before rows arrive.
        if (isCountry(index))
            combo->defineColumns(
                {{QStringLiteral("Key")}, {QStringLiteral("Description")}, {QStringLiteral("NumKey")}});
        m_combos[index] = combo;
    }
}

DataCombo* DetailCombos::at(int index) const
{
    if (index < 0 || index >= Count)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return m_combos[index];
}
