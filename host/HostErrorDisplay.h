#pragma once

#include "host/IHostErrorDisplay.h"

#include <QObject>
#include <QString>

#include <functional>

// The host's error object: the plug-in fills the five properties and asks for
// the error box. How the box is shown can be replaced (tests record it).
class HostErrorDisplay : public QObject, public IHostErrorDisplay {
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
    using Presenter = std::function<void(const Report&)>;

    // Without a presenter the error is shown in the host's error dialog.
    explicit HostErrorDisplay(Presenter presenter = {}, QObject* parent = nullptr);

    void setErrorNr(qint32 number) override { m_report.ErrorNr = number; }
    void setErrorText(const QString& text) override { m_report.ErrorText = text; }
    void setAppName(const QString& name) override { m_report.AppName = name; }
    void setMODULNAME(const QString& name) override { m_report.MODULNAME = name; }
    void setProcedurName(const QString& name) override { m_report.ProcedurName = name; }
    // Shows the error and forgets it, so that the next one starts empty.
    void ShowErrorBox() override;

    static constexpr auto Title = "Fehler";
    static QString messageText(const Report& report);
    // The error dialog, over whichever window is in front.
    static void showDialog(const Report& report);

private:
    Presenter m_presenter;
    Report m_report;
};
