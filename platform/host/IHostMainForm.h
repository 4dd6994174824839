#pragma once

#include <QObject>

class IHostFormat;
class QWidget;

// The host's main window: owner of the component's window and holder of the
// host's format object.
class IHostMainForm {
public:
    virtual ~IHostMainForm() = default;
    virtual QWidget* window() = 0;
    virtual IHostFormat* ZUB_Translate1() = 0;
};
#define IHostMainForm_iid "ZUB.Halvora.IHostMainForm/1.0"
Q_DECLARE_INTERFACE(IHostMainForm, IHostMainForm_iid)
