/*
 * Handles the command buttons of the settings page: button 0 saves here, while 1 to 4 are passed
 * on to buttonCommand if one is set. Saving first checks the entries and asks about incomplete
 * ones, then compares and writes inside one database transaction. The result tells the caller
 * whether the settings were stored, withheld by the user, overtaken by another workstation or
 * stopped by an error.
 */
#include "SettingsCommands.h"

#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "Required.h"
#include "SettingsPage.h"
#include "SettingsText.h"
#include "ToolsLibrary.h"

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
const QString kProcedure = QStringLiteral("cmdButtonsTabSttings_Click");

void writeSetting(qint32 settingNumber, const QString& text)
{
    HostDatabase* db = Global::objDatabase;
    Required::object(Global::objTools)
        .WriteDbSetting(db, Global::lngCompanyID, Global::strUserName, Global::lngHostInfo102, Global::lngHostInfo111,
                        settingNumber, 0, text);
    // Whatever the pointer holds after the call becomes the shared database again.
    Global::objDatabase = db;
}
}

SettingsCommands::SettingsCommands(SettingsPage& page, SettingsText& text) : m_page(page), m_text(text)
{
    // The page is also the context object, so the connection ends with it; this object has to
    // exist as long as the page can send the signal.
    QObject::connect(&page, &SettingsPage::cmdButtonsTabSttings_Click, &page,
                     [this](int index) { cmdButtonsTabSttings_Click(index); });
}

void SettingsCommands::cmdButtonsTabSttings_Click(int Index)
{
    switch (Index) {
    case 0:
        saveSettings();
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        if (buttonCommand)
            buttonCommand(Index);
        break;
    default:
        break;
    }
}

SettingsCommands::SaveOutcome SettingsCommands::saveSettings()
{
    // Stands until another outcome is reached, so an error that breaks off the block below is
    // reported as Failed.
    SaveOutcome outcome = SaveOutcome::Failed;
    ErrorTrap trap(kModule, kProcedure);
    trap.run([&] {
        QString settingsText;
        QString tableText;
        if (!m_text.CheckSettings(settingsText, tableText)) {
            const int answer = Required::object(Global::ui.messageBox).show(
                QStringLiteral("Die Einstellungen sind unvollständig. Sollen sie dennoch gespeichert werden?"),
                MsgBox::YesNo + MsgBox::Information, QStringLiteral("Einstellungen speichern?"));
            // Only "No" stops the saving, and before a transaction is open, so there is nothing to
            // undo.
            if (answer == MsgBox::No) {
                outcome = SaveOutcome::NotSaved;
                return;
            }
        }
        // The settings text and the mapping table are stored together or not at all.
        HostDatabase& db = Required::object(Global::objDatabase);
        db.BeginTrans();
        // Registered once the transaction is open, so that a failing BeginTrans sets off no
        // rollback.
        trap.onError([&db] { db.Rollback(); });
        // Looked at under the write lock: what another workstation saved meanwhile is not stored over.
        if (!m_text.storedAsRead()) {
            db.Rollback();
            // The transaction is already closed, so an error in the steps that follow must not
            // roll back a second time.
            trap.onError({});
            outcome = SaveOutcome::ChangedElsewhere;
            // Nothing is locked while the message waits.
            tellChangedElsewhere(m_text.takeUpStoredSettings());
            return;
        }
        writeSetting(SettingsText::SettingsTextNumber, settingsText);
        writeSetting(SettingsText::MappingTableTextNumber, tableText);
        db.CommitTrans();
        trap.onError({});
        // Reported as saved and unmarked only after the commit: if a write or the commit fails,
        // the page still counts as changed.
        m_text.saved(settingsText, tableText);
        m_page.setBlnSettingsChanged(false);
        outcome = SaveOutcome::Saved;
    });
    return outcome;
}

void SettingsCommands::tellChangedElsewhere(const QStringList& changedOnBoth)
{
    QString text = QStringLiteral("Die Einstellungen wurden inzwischen an einem anderen Arbeitsplatz geändert und "
                                  "können nicht gespeichert werden. Die Seite zeigt jetzt die gespeicherten "
                                  "Einstellungen.");
    // Read after takeUpStoredSettings has run, since the caller evaluates it as the argument; the
    // mark therefore describes the page as it now stands.
    if (m_page.blnSettingsChanged())
        text += QStringLiteral(" Ihre eigenen Änderungen sind darin erhalten, aber noch nicht gespeichert: bitte "
                               "prüfen Sie sie und speichern Sie erneut.");
    if (!changedOnBoth.isEmpty())
        text += QStringLiteral("\n\nAn beiden Arbeitsplätzen geändert (hier gilt Ihre Eingabe): ")
                + changedOnBoth.join(QStringLiteral(", ")) + QLatin1Char('.');
    Required::object(Global::ui.messageBox)
        .show(text, MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Nicht möglich!"));
}
