/*
 * Assembles the main window from its tabs, the settings areas and the declarations workspace, and
 * ties the engine's lifetime to the window. The constructor runs createTabs, createWorkspace and
 * Form_Load in that order, each using what the one before it created. Global::gIntraStat keeps the
 * engine alive, while the window holds a weak pointer that tells it whether the global engine is
 * still its own. Closing passes through done, which lets Form_Unload ask about pending changes and
 * stops if it sets Cancel.
 */
#include "Intrastat_Main.h"

#include "ActiveControl.h"
#include "CatalogueTab.h"
#include "ComponentError.h"
#include "DataCombo.h"
#include "DeclarationCommands.h"
#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "IMessageBox.h"
#include "IMouseCursor.h"
#include "ReadOnlyLook.h"
#include "LineEditing.h"
#include "Required.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "ToolsLibrary.h"
#include "UnboundGrid.h"
#include "UnsavedLineProtocol.h"
#include "WindowKeys.h"
#include "cIntraStat.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");

QWidget* emptyPage(QWidget* parent)
{
    // The layout is installed on the page through its parent argument. Callers rely on that: they
    // use layout() without a null check, and createWorkspace casts it to QBoxLayout.
    auto* page = new QWidget(parent);
    new QVBoxLayout(page);
    return page;
}
}

// Members are initialised in the order the class declares them, so the combos must stay declared
// before the settings page, and the page before the helpers that take a reference to it. The page
// starts without a parent; the scroll area in createTabs becomes its owner.
Intrastat_Main::Intrastat_Main(QWidget* owner)
    : QDialog(owner),
      m_cboMldgDetail(this),
      m_settingsPage(new SettingsPage(m_cboMldgDetail)),
      m_codeTables(m_cboMldgDetail),
      m_settingsText(*m_settingsPage),
      m_settingsCommands(*m_settingsPage, m_settingsText),
      m_mappingGrid(*m_settingsPage, m_mappingCodeLists, m_settingsText),
      m_settingsFileCommands(*m_settingsPage, m_mappingCodeLists, m_mappingGrid, m_settingsCommands)
{
    setWindowTitle(QStringLiteral("Intrastat"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    createTabs();
    createWorkspace();
    // No default button; the window is closed only by its close box, which asks about what is pending.
    WindowKeys::install(*this, nullptr, WindowKeys::Escape::Stays);
    ReadOnlyLook::follow(this);
    fitToScreen();
    Form_Load();
}

// The designed size, smaller where the screen is: its work area less the window's title bar.
void Intrastat_Main::fitToScreen()
{
    QSize size(1000, 700);
    // The owner's screen comes first, since this window has not been shown yet. Without a screen
    // the designed size stays. With a work area of 1280 by 680 and a title bar of 30 the result is
    // 1000 by 650.
    if (const QScreen* screen = (parentWidget() ? parentWidget()->screen() : this->screen())) {
        const QSize available = screen->availableGeometry().size()
                                - QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
        size = size.boundedTo(available);
    }
    resize(size);
}

Intrastat_Main::~Intrastat_Main()
{
    // A window destroyed without being closed still takes its engine with it.
    if (!m_unloaded)
        releaseEngine();
}

// The order of the tabs matters: createWorkspace reaches the open declarations as page 0 and the
// submitted ones as page 1.
void Intrastat_Main::createTabs()
{
    m_SSTab1 = new TabControl(this);
    ActiveControl::setName(m_SSTab1, QStringLiteral("SSTab1"));
    QWidget* open = emptyPage(m_SSTab1);
    open->layout()->addWidget(createDeclarationTabs(0));
    m_SSTab1->addTab(open, QStringLiteral(" Offene Meldungen"));
    QWidget* submitted = emptyPage(m_SSTab1);
    submitted->layout()->addWidget(createDeclarationTabs(1));
    m_SSTab1->addTab(submitted, QStringLiteral("Abgegebene Meldungen"));
    m_catalogueTab = new CatalogueTab(*m_settingsPage, m_SSTab1);
    m_SSTab1->addTab(m_catalogueTab, QStringLiteral("&Warennummern (Sova)"));
    // On a small screen the settings page scrolls rather than widening the window.
    auto* settings = new QScrollArea(m_SSTab1);
    settings->setFrameShape(QFrame::NoFrame);
    settings->setFocusPolicy(Qt::NoFocus);
    settings->setWidgetResizable(true);
    // setWidget also hands ownership of the settings page to the scroll area.
    settings->setWidget(m_settingsPage);
    m_SSTab1->addTab(settings, QStringLiteral("Einstellungen"));
    // The third slot refers to a tab control that belongs to the settings page; the first two are
    // created here.
    m_SSTab2[2] = m_settingsPage->SSTab2();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_SSTab1);
}

// The sub-tabs of the declarations; their grids and panels go into the pages.
TabControl* Intrastat_Main::createDeclarationTabs(int index)
{
    // Created without a parent; adding it to the page's layout in createTabs gives it one.
    auto* tabs = new TabControl;
    ActiveControl::setName(tabs, QStringLiteral("SSTab2"), index);
    tabs->addTab(emptyPage(tabs), QStringLiteral("Verkauf"));
    tabs->addTab(emptyPage(tabs), QStringLiteral("Einkauf"));
    m_SSTab2[index] = tabs;
    return tabs;
}

// The declarations workspace on the first two tabs; each area connects its own controls.
void Intrastat_Main::createWorkspace()
{
    // The grids are built first because the panels take them by reference, and they receive the
    // panels afterwards through a setter. LineEditing connects to the panel controls in its
    // constructor, so the panels must exist by then.
    m_declarationGrids = std::make_unique<DeclarationGrids>(this);
    m_detailPanels = std::make_unique<DetailPanels>(this, *m_declarationGrids, m_cboMldgDetail, m_codeTables);
    m_declarationGrids->setDetailPanels(m_detailPanels.get());
    m_lineEditing =
        std::make_unique<LineEditing>(this, *m_declarationGrids, *m_detailPanels, m_cboMldgDetail, m_codeTables);
    m_unsavedLineProtocol = std::make_unique<UnsavedLineProtocol>(*m_lineEditing, *m_detailPanels,
                                                                  *m_declarationGrids, m_SSTab1, m_SSTab2);
    for (int index = 0; index < DeclarationGrids::Count; ++index) {
        // The half of the index picks the tab control, its parity the page: grid 3 gives 3 / 2 = 1
        // and 3 % 2 = 1, the purchases page of the submitted declarations.
        auto* page = qobject_cast<QBoxLayout*>(m_SSTab2[index / 2]->widget(index % 2)->layout());
        // The stretch of 1 gives spare height to the grid rather than to the panel below it.
        page->addWidget(m_declarationGrids->GridMldg(index), 1);
        page->addWidget(m_detailPanels->FrameMldgDetail(index));
    }
    // Position 0 puts the export selector above the sub-tabs that createTabs already placed in
    // this layout.
    qobject_cast<QBoxLayout*>(m_SSTab1->widget(1)->layout())->insertWidget(0, m_declarationGrids->selectorRow());
    m_declarationCommands = std::make_unique<DeclarationCommands>(this, *m_settingsPage, m_settingsText,
                                                                  *m_declarationGrids, *m_detailPanels,
                                                                  *m_unsavedLineProtocol, m_SSTab1, m_SSTab2[0]);
    m_SSTab1->widget(0)->layout()->addWidget(m_declarationCommands->openButtonRow());
    m_SSTab1->widget(1)->layout()->addWidget(m_declarationCommands->savedButtonRow());
    // Last, because Qt links the tab order only between widgets of the same window, and the
    // layouts above have just brought them into this one.
    setDeclarationTabOrder();
}

// Each declaration tab from the top: the export selector, the sub-tabs, each
// grid followed by its panel, the commands.
void Intrastat_Main::setDeclarationTabOrder()
{
    for (int tab = 0; tab < 2; ++tab) {
        QList<QWidget*> order;
        if (tab == 1)
            order << m_declarationGrids->cboSelectExported();
        order << m_SSTab2[tab];
        // Tab 0 covers grids 0 and 1, tab 1 covers grids 2 and 3.
        for (int index = tab * 2; index < tab * 2 + 2; ++index)
            order << m_declarationGrids->GridMldg(index) << m_detailPanels->tabOrder(index);
        for (int command = 0; command < DeclarationCommands::ButtonCount; ++command)
            order << (tab == 0 ? m_declarationCommands->cmdOpenMldg(command)
                               : m_declarationCommands->cmdSavedMldg(command));
        // Qt takes the order in pairs, so the list is chained from the front: first to second,
        // then second to third.
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

TabControl* Intrastat_Main::SSTab2(int Index) const
{
    if (Index < 0 || Index >= SubTabCount)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return m_SSTab2[Index];
}

void Intrastat_Main::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    // The steps share one run, so one that throws skips those after it. The default settings text
    // is made first and the stored settings are loaded last.
    trap.run([&] {
        m_settingsText.makeDefaultSettingsString();
        Global::gMappingTable = QVector<tMappingRow>(1);
        // The per-grid arrays are set here once those areas exist.
        ToolsLibrary& tools = Required::object(Global::objTools);
        m_declarationGrids->applyHostFormats();
        tools.FormatControl(m_catalogueTab->GridSavo());
        tools.FormatControl(m_mappingGrid.GridSettingTables(0));
        for (int index = 0; index < DetailCombos::Count; ++index)
            tools.FormatControl(m_cboMldgDetail.at(index));
        tools.FormatControl(m_declarationGrids->cboSelectExported());
        m_detailPanels->applyHostFormats();
        m_codeTables.assignAtStartUp();
        m_mappingCodeLists.fillCodeLists();
        m_mappingGrid.setDropDownLists();
        m_codeTables.FillRegion(12, 1);
        startEngine();
        m_declarationGrids->RefreshMeldungen();
        m_catalogueTab->rereadGrid();
        m_settingsText.LoadSettings();
    });
}

void Intrastat_Main::startEngine()
{
    auto engine = std::make_shared<cIntraStat>();
    // Published before Init, so that code reached from Init finds the engine in the global, and
    // releaseEngine can find it even if Init throws. The window keeps a weak pointer and does not
    // prolong the engine's life.
    Global::gIntraStat = engine;
    m_engine = engine;
    engine->Init();
}

void Intrastat_Main::releaseEngine()
{
    const std::shared_ptr<cIntraStat> engine = m_engine.lock();
    // An engine that has since replaced this window's own in the global is left alone. The local
    // pointer keeps the engine alive until the global has been cleared. A second call finds the
    // weak pointer empty and changes nothing.
    if (engine && Global::gIntraStat == engine)
        Global::gIntraStat.reset();
    m_engine.reset();
}

void Intrastat_Main::Form_Activate()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Activate"));
    trap.run([&] { Required::object(Global::ui.cursor).setPointer(MousePointer::Default); });
}

void Intrastat_Main::Form_Unload(bool& Cancel)
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Unload"));
    // The engine ends with the window, also when a step before it failed.
    trap.atExit([&] {
        // Cancel is read when the handler runs, not when it is registered, so a refusal made
        // further down keeps the engine.
        if (!Cancel)
            releaseEngine();
    });
    trap.run([&] {
        // A mapping row still being edited is a change the question must know of.
        m_mappingGrid.takeOverEdits();
        if (m_settingsPage->blnSettingsChanged()) {
            const int answer = Required::object(Global::ui.messageBox)
                                   .show(QStringLiteral("Sie haben Änderungen an den Einstellungen vorgenommen. "
                                                        "Sollen diese jetzt gespeichert werden?"),
                                         MsgBox::YesNoCancel + MsgBox::Question + MsgBox::DefaultButton1,
                                         QStringLiteral("Änderungen in den Einstellungen speichern?"));
            if (answer == MsgBox::Cancel) {
                Cancel = true;
                return;
            }
            // A save that failed, or that found settings saved elsewhere, keeps
            // the window open, so the edits are not lost.
            if (answer == MsgBox::Yes) {
                // Answering No skips this and closes without saving. Outcomes other than the two
                // tested below let the closing go on.
                const SettingsCommands::SaveOutcome outcome = m_settingsCommands.saveSettings();
                if (outcome == SettingsCommands::SaveOutcome::Failed
                    || outcome == SettingsCommands::SaveOutcome::ChangedElsewhere) {
                    Cancel = true;
                    return;
                }
            }
        }
        // Asked after the settings, so settings saved above stay saved even if the user now
        // decides to keep the window open.
        if (!m_unsavedLineProtocol->mayClose()) {
            Cancel = true;
            return;
        }
        const std::shared_ptr<cIntraStat> engine = m_engine.lock();
        // Quit goes only to the engine this window created, and runs before the exit handler drops
        // it.
        if (engine && Global::gIntraStat == engine)
            engine->Quit();
    });
}

void Intrastat_Main::done(int result)
{
    // After a successful unload the questions are not asked again. A refusal returns before
    // QDialog::done, which would hide the window, and leaves the flag unset, so the next attempt
    // asks afresh.
    if (!m_unloaded) {
        bool cancel = false;
        Form_Unload(cancel);
        if (cancel)
            return;
        m_unloaded = true;
    }
    QDialog::done(result);
}

bool Intrastat_Main::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}
