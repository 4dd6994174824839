/*
 * Carries out the four button commands on declarations by leading the engine, the dialogs and the
 * grids through their steps. A click handler picks the command by index and runs it inside an
 * error trap; the command checks its conditions, asks for a period where it needs one, calls the
 * engine and then brings the grids up to date. The period travels in Global::gDlgDateFrom and
 * gDlgDateTo, which the period dialog leaves for the engine calls. Exports are handled by number,
 * and 0 or less means that there is nothing to save or show.
 */
#include "DeclarationCommands.h"

#include "ActiveControl.h"
#include "ControlArray.h"
#include "DataCombo.h"
#include "DeclarationFiles.h"
#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "IMessageBox.h"
#include "IntraStat_SelectImportRange.h"
#include "Required.h"
#include "SettingsPage.h"
#include "SettingsText.h"
#include "TabControl.h"
#include "TextBox.h"
#include "UnboundGrid.h"
#include "UnsavedLineProtocol.h"
#include "ValueConversion.h"
#include "cIntraStat.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");

int ask(const QString& text, int style, const QString& title)
{
    return Required::object(Global::ui.messageBox).show(text, style, title);
}

// Looked up at each call instead of being kept, so a command works with the engine that Global
// holds at that moment.
cIntraStat& engine()
{
    return Required::object(Global::gIntraStat);
}
}

DeclarationCommands::DeclarationCommands(QWidget* window, SettingsPage& settings, SettingsText& settingsText,
                                         DeclarationGrids& grids, DetailPanels& panels,
                                         UnsavedLineProtocol& protocol, TabControl* SSTab1, TabControl* openTabs)
    : m_window(window),
      m_settings(settings),
      m_settingsText(settingsText),
      m_grids(grids),
      m_panels(panels),
      m_protocol(protocol),
      m_SSTab1(SSTab1),
      m_openTabs(openTabs)
{
    // The position of a caption is the index its click handler tests, so reordering captions here
    // would swap the commands behind them.
    m_openRow = buttonRow(m_cmdOpenMldg, QStringLiteral("cmdOpenMldg"),
                          {QStringLiteral("Ermitteln ..."), QStringLiteral("Meldung erstellen")});
    m_savedRow = buttonRow(m_cmdSavedMldg, QStringLiteral("cmdSavedMldg"),
                           {QStringLiteral("Erneut exportieren"), QStringLiteral("Rückgängig")});
    // With the window as context the connections end with the window, not with this object. The
    // lambdas use this, so the object must exist for as long as the buttons can be clicked.
    for (int index = 0; index < ButtonCount; ++index) {
        QObject::connect(m_cmdOpenMldg[index], &QPushButton::clicked, m_window,
                         [this, index] { cmdOpenMldg_Click(static_cast<qint16>(index)); });
        QObject::connect(m_cmdSavedMldg[index], &QPushButton::clicked, m_window,
                         [this, index] { cmdSavedMldg_Click(static_cast<qint16>(index)); });
    }
}

// The row belongs to the window and the buttons to the row through Qt's parent relation; the
// arrays only point to them and nothing here deletes them.
QWidget* DeclarationCommands::buttonRow(std::array<QPushButton*, ButtonCount>& buttons, const QString& name,
                                        const std::array<QString, ButtonCount>& captions)
{
    auto* row = new QWidget(m_window);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < ButtonCount; ++index) {
        buttons[index] = new QPushButton(captions[index], row);
        ActiveControl::setName(buttons[index], name, index);
        layout->addWidget(buttons[index]);
    }
    // The stretch takes up the spare width, so the buttons stay together at the start of the row.
    layout->addStretch();
    return row;
}

QPushButton* DeclarationCommands::cmdOpenMldg(int Index) const
{
    return ControlArray::member(m_cmdOpenMldg, Index);
}

QPushButton* DeclarationCommands::cmdSavedMldg(int Index) const
{
    return ControlArray::member(m_cmdSavedMldg, Index);
}

// The commands leave most errors to this trap: an exception skips the rest of the command,
// including later steps that refresh the grids.
void DeclarationCommands::cmdOpenMldg_Click(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdOpenMldg_Click"));
    trap.run([&] {
        if (Index == 0)
            determineLines();
        else if (Index == 1)
            createDeclaration();
    });
}

void DeclarationCommands::cmdSavedMldg_Click(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdSavedMldg_Click"));
    trap.run([&] {
        if (Index == 0)
            exportAgain();
        else if (Index == 1)
            undoExport();
    });
}

void DeclarationCommands::determineLines()
{
    // Needed only as output arguments: this command uses the yes or no of CheckSettings and stores
    // neither text.
    QString settingsText;
    QString tableText;
    if (!m_settingsText.CheckSettings(settingsText, tableText)
        && ask(QStringLiteral("Die Einstellungen sind unvollständig oder fehlerhaft. Wenn Sie fortfahren, müssen Sie "
                              "ggfls. einige oder alle der importierten Datensätze manuell für die Dateierstellung "
                              "nachbearbeiten.Es wird empfohlen, zunächst die Einstellungen vorzunehmen und zu "
                              "speichern, bevor Sie mit dem Import aus dem Datenbestand beginnen.\r\n\r\n"
                              "Sollen jetzt die Daten für die Aussenhandelsstatistik aus der Datenbank ermittelt "
                              "werden?"),
               MsgBox::YesNo + MsgBox::Question + MsgBox::DefaultButton2,
               QStringLiteral("Import ohne Korrektur der Einstellungen vornehmen?"))
               == MsgBox::No)
        return;
    // Asked before the period dialog and the import, so a refusal ends the command with the engine
    // still untouched.
    if (!m_protocol.mayLeave())
        return;
    if (!askPeriod(IntraStat_SelectImportRange::ModeImport))
        return;

    // An empty default is taken as 0, so that incomplete settings still
    // import, as the question above promises; the lines then need correcting.
    const auto number = [this](int combo) {
        return ValueConversion::toLong(QVariant(m_settings.cboMldgDetail(combo)->Value()));
    };
    const auto text = [this](int combo) { return m_settings.cboMldgDetail(combo)->Value(); };
    qint32 problems = 0;
    // The combo numbers follow the engine's parameter order, not their own. Several neighbours
    // share a type, so two swapped ones would compile and import wrong defaults. The number of
    // incomplete lines comes back in problems.
    const qint32 count = engine().ImportDS4Mldg(Global::gDlgDateFrom, Global::gDlgDateTo, problems, number(17),
                                                number(18), number(13), number(15), text(14), text(16), text(12));
    // Nothing was imported, so the tabs, grids and panels stay as they are.
    if (count < 1) {
        ask(QStringLiteral("Es wurden keine Datensätze für den Import gefunden!"), MsgBox::OKOnly,
            QStringLiteral("Hinweis!"));
        return;
    }
    if (problems < 1) {
        ask(QStringLiteral("Es wurden %1 Datensätze ermittelt!").arg(count), MsgBox::OKOnly + MsgBox::Information,
            QStringLiteral("Information"));
    } else {
        // arg() fills the lowest marker left, so count has to come first: 12 lines with 3 problems
        // read "Es wurden 12 ... Bei 3 ...".
        ask(QStringLiteral("Es wurden %1 Datensätze ermittelt. Bei %2 konnten nicht alle benötigten Daten ermittelt "
                           "werden! Bitte prüfen Sie die Datensätze, die einen Status <> 0 haben!")
                .arg(count)
                .arg(problems),
            MsgBox::OKOnly + MsgBox::Information, QStringLiteral("Hinweis!"));
    }

    m_SSTab1->setTab(0);
    m_openTabs->setTab(0);
    m_grids.GridMldg(0)->ReBind();
    m_grids.GridMldg(1)->ReBind();
    // Called directly, and only after both grids are rebound, so that the detail panels work from
    // the new rows.
    m_panels.GridMldg_RowColChange(0, -10, 0);
}

void DeclarationCommands::createDeclaration()
{
    // Fields 2 and 6 are the material numbers for arrivals and dispatches under which saveFiles
    // offers the files. Both are required, even if one of the texts turns out empty, and they are
    // read from the page as it stands, saved or not.
    if (m_settings.txtTabSettings(2)->text().isEmpty() || m_settings.txtTabSettings(6)->text().isEmpty()) {
        ask(QStringLiteral("Sie können erst Meldungen erstellen, wenn Sie die Materialnummern vom statistischen "
                           "Bundesamt erhalten und in den Einstellungen hinterlegt haben!"),
            MsgBox::OKOnly + MsgBox::Information, QStringLiteral("Nicht möglich!"));
        return;
    }
    if (!askPeriod(IntraStat_SelectImportRange::ModeDeclaration))
        return;
    DeclarationFiles::Texts texts;
    // -1 asks for a new export of the chosen period; from here on the returned number identifies
    // it.
    const qint32 exportNumber = createTexts(-1, texts);
    if (exportNumber <= 0)
        return;
    // The export is recorded: shown also when its files could not be saved
    // (a full disk), its lines are no longer open and it can be written again.
    ErrorTrap trap(kModule, QStringLiteral("cmdOpenMldg_Click"));
    trap.run([&] { saveFiles(texts); });
    showExport(exportNumber);
}

void DeclarationCommands::exportAgain()
{
    // The export whose lines are shown, which is what the user sees and means.
    DeclarationFiles::Texts texts;
    const qint32 exportNumber = createTexts(m_grids.shownExport(), texts);
    if (exportNumber <= 0) {
        if (engine().ChangedElsewhere())
            m_grids.RefreshMeldungen();
        return;
    }
    // Unlike in createDeclaration, no inner trap is needed: if saving fails, showExport is
    // skipped, but this export was already the one shown.
    saveFiles(texts);
    showExport(exportNumber);
}

void DeclarationCommands::undoExport()
{
    if (ask(QStringLiteral("Meldung wirklich rückgängig machen?"),
            MsgBox::YesNo + MsgBox::Question + MsgBox::DefaultButton2, QStringLiteral("Bestätigen!"))
        == MsgBox::No)
        return;
    // The number is that of the export on display, and the grids are touched only after the engine
    // has answered.
    if (!engine().UndoMeldung(m_grids.shownExport())) {
        // The export was gone: the grids show what the engine reloaded.
        if (engine().ChangedElsewhere())
            m_grids.RefreshMeldungen();
        return;
    }
    // The selector keeps the newest remaining export that the refresh chose:
    // those are the lines the engine reloaded into the submitted grids.
    m_grids.RefreshMeldungen();
    m_grids.LoadMeldung();
}

bool DeclarationCommands::askPeriod(qint16 mode)
{
    // gDlgResult works in both directions: it carries the mode in and the answer out, so it must
    // be set before the dialog is built. The answer is read from there, not from exec(); 0 means
    // no period was confirmed.
    Global::gDlgResult = mode;
    IntraStat_SelectImportRange dialog(m_window);
    dialog.exec();
    return Global::gDlgResult != 0;
}

// The dates are taken as they stand in Global, so a caller passing -1 must have had askPeriod
// confirmed first. The remaining values come from the settings page, not from the stored settings.
qint32 DeclarationCommands::createTexts(qint32 exportNumber, DeclarationFiles::Texts& texts)
{
    return engine().CreateFile(exportNumber, texts.arrivals, texts.dispatches, m_settings.txtTabSettings(0)->text(),
                               m_settings.txtTabSettings(1)->text(), m_settings.cboMldgDetail(12)->Value(),
                               Global::gDlgDateFrom, Global::gDlgDateTo);
}

void DeclarationCommands::saveFiles(const DeclarationFiles::Texts& texts)
{
    // Arrivals first, dispatches second, as in MaterialNumbers; swapped, each text would be
    // offered under the other's number.
    DeclarationFiles::save(texts, {m_settings.txtTabSettings(2)->text(), m_settings.txtTabSettings(6)->text()});
}

// The refresh chooses an export of its own, so the wanted number is set after it and before the
// lines are loaded.
void DeclarationCommands::showExport(qint32 exportNumber)
{
    m_grids.RefreshMeldungen();
    m_grids.cboSelectExported()->setValue(exportNumber);
    m_grids.LoadMeldung();
}
