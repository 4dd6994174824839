#pragma once

#include <QObject>
#include <QString>

// The host's error object: the component fills the five properties, then asks
// the host to show them.
class IHostErrorDisplay {
public:
    virtual ~IHostErrorDisplay() = default;
    virtual void setErrorNr(qint32 number) = 0;
    virtual void setErrorText(const QString& text) = 0;
    virtual void setAppName(const QString& name) = 0;
    virtual void setMODULNAME(const QString& name) = 0;
    virtual void setProcedurName(const QString& name) = 0;
    virtual void ShowErrorBox() = 0;
};
#define IHostErrorDisplay_iid "ZUB.Halvora.IHostErrorDisplay/1.0"
Q_DECLARE_INTERFACE(IHostErrorDisplay, IHostErrorDisplay_iid)
