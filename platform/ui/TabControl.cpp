#include "TabControl.h"

#include <QScopedValueRollback>

TabControl::TabControl(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &TabControl::onCurrentChanged);
}

void TabControl::setTab(int tab)
{
    const QScopedValueRollback<bool> fromCode(m_fromCode, true);
    setCurrentIndex(tab);
}

void TabControl::onCurrentChanged(int tab)
{
    const int previous = m_previous;
    m_previous = tab;
    // Adding the first tab makes it current; that is no switch of the user's.
    if (!m_fromCode && previous >= 0)
        emit Click(previous);
}
