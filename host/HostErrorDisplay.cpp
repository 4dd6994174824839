/*
 * Collects an error's five values through the header's setters and hands them as one report to a
 * replaceable presenter. By default that is a modal dialog.
 */
#include "HostErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

HostErrorDisplay::HostErrorDisplay(Presenter presenter, QObject* parent)
    : QObject(parent), m_presenter(presenter ? std::move(presenter) : Presenter(&HostErrorDisplay::showDialog))
{
}

void HostErrorDisplay::ShowErrorBox()
{
    // The report is emptied before it is presented, so values set while a modal dialog is open are
    // not wiped afterwards.
    const Report report = std::exchange(m_report, Report{});
    m_presenter(report);
}

QString HostErrorDisplay::messageText(const Report& report)
{
    // All five texts go in with one call, so a "%1" inside an error text stays as it is.
    return QStringLiteral("Es ist ein Fehler aufgetreten.\n\n"
                          "Fehlernummer: %1\nFehlertext: %2\nAnwendung: %3\nModul: %4\nProzedur: %5")
        .arg(QString::number(report.ErrorNr), report.ErrorText, report.AppName, report.MODULNAME,
             report.ProcedurName);
}

void HostErrorDisplay::showDialog(const Report& report)
{
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(Title), messageText(report), QMessageBox::Ok, front);
    box.exec();
}
