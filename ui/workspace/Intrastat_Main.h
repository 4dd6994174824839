#pragma once

#include <QDialog>

// The component's main window, shown modally over the host's window.
class Intrastat_Main : public QDialog {
    Q_OBJECT
public:
    explicit Intrastat_Main(QWidget* owner = nullptr);
};
