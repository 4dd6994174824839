#pragma once

#include <QTabWidget>

// A tab control whose current tab is read and set from code and which tells
// its owner after the user has switched tabs, naming the tab shown before.
// Switching from code raises no Click, so a handler that switches back is not
// entered a second time.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    int Tab() const { return currentIndex(); }
    void setTab(int tab);

signals:
    void Click(int PreviousTab);

private:
    void onCurrentChanged(int tab);

    int m_previous = -1;
    bool m_fromCode = false;
};
