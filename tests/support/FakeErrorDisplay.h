#pragma once

#include "host/IHostErrorDisplay.h"

#include <QList>
#include <QObject>
#include <functional>
#include <stdexcept>

// The host's error display as a recorder of every error shown.
class FakeErrorDisplay : public QObject, public IHostErrorDisplay {
    Q_OBJECT
    Q_INTERFACES(IHostErrorDisplay)
public:
    struct Report {
        qint32 ErrorNr = 0;
        QString ErrorText;
        QString AppName;
        QString MODULNAME;
        QString ProcedurName;
    };

    void setErrorNr(qint32 number) override { m_current.ErrorNr = number; }
    void setErrorText(const QString& text) override { m_current.ErrorText = text; }
    void setAppName(const QString& name) override { m_current.AppName = name; }
    void setMODULNAME(const QString& name) override { m_current.MODULNAME = name; }
    void setProcedurName(const QString& name) override { m_current.ProcedurName = name; }
    void ShowErrorBox() override
    {
        if (failShow)
            throw std::runtime_error("error box failed");
        reports.append(m_current);
        m_current = Report{};
        if (whenShown)
            whenShown();
    }

    QList<Report> reports;
    bool failShow = false;
    // Called while each box is shown, e.g. to see what is held meanwhile.
    std::function<void()> whenShown;

private:
    Report m_current;
};
