/*
 * Lets the user pick one row of the commodity catalogue in a modal dialog and hands it back
 * through the Global dialog values. The constructor builds the toolbar and the grid and then
 * restores the stored placement; activation rebinds the grid until its rows have been read from
 * m_rows. A double click and the OK button end in the same step, which fills the values and
 * accepts. Accepting and cancelling both pass through done(), which saves the placement once.
 */
#include "SovaSelection.h"

#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "Required.h"
#include "RowBuffer.h"
#include "ScreenUnits.h"
#include "ToolsLibrary.h"
#include "UnboundGrid.h"
#include "ValueConversion.h"
#include "WindowKeys.h"
#include "colSovaNos.h"
#include "host/IHostSettingsStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QStyle>
#include <QToolBar>

namespace {
const QString kModule = QStringLiteral("SovaSelection");
const QString kApplication = QStringLiteral("IntraStat");
const QString kSection = QStringLiteral("SovaSelection");
const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("CANCEL");
// These numbers are what the store holds under "s"; changing one would misread the states already
// saved.
constexpr int kNormal = 0;
constexpr int kMinimised = 1;
constexpr int kMaximised = 2;
// Limits in pixels, applied after the conversion from twips. At 96 dpi (15 twips to a pixel) a
// stored 780 by 460 that was meant as pixels reads as about 52 by 31 and fails both.
constexpr int kSmallestWidth = 200;
constexpr int kSmallestHeight = 120;

// The state is a set of flags and minimised is tested first, so a window both minimised and
// maximised gives 1, not 2. Full screen alone counts as normal.
int stateNumber(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return kMinimised;
    if (state & Qt::WindowMaximized)
        return kMaximised;
    return kNormal;
}
}

// The order matters: restorePlacement takes the grid's column widths and the window's size as
// defaults, so the controls and the design size must be there before Form_Load. Since Form_Load
// resets gDlgResult, the result of one pick must be read before the next picker is created.
SovaSelection::SovaSelection(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Auswahl einer Warennummer"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    createControls();
    resize(780, 460);
    Form_Load();
}

// No layout manages these controls: Form_Resize places the toolbar and the grid by hand, so a
// control added here needs its place there too.
void SovaSelection::createControls()
{
    m_Toolbar1 = new QToolBar(this);
    m_Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* cancel = m_Toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                            QStringLiteral("Abbruch"));
    cancel->setData(kCancel);
    QAction* ok = m_Toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogOkButton),
                                        QStringLiteral("Übernehmen"));
    ok->setData(kOk);
    connect(m_Toolbar1, &QToolBar::actionTriggered, this, &SovaSelection::Toolbar1_ButtonClick);
    // Return takes the current row over as "Übernehmen" does; Escape cancels, the toolbar takes no focus.
    WindowKeys::install(*this, qobject_cast<QAbstractButton*>(m_Toolbar1->widgetForAction(ok)),
                        WindowKeys::Escape::Cancels);

    m_GridSavo = new UnboundGrid(this);
    // This window is designed in twips.
    CatalogueRows::addColumns(*m_GridSavo, ScreenUnits::fromTwips(*this, 1773), ScreenUnits::fromTwips(*this, 17648));
    connect(m_GridSavo, &UnboundGrid::UnboundReadData, this, &SovaSelection::GridSavo_UnboundReadData);
    connect(m_GridSavo, &UnboundGrid::DblClick, this, &SovaSelection::GridSavo_DblClick);
}

QAction* SovaSelection::Toolbar1Button(const QString& Key) const
{
    for (QAction* action : m_Toolbar1->actions()) {
        if (action->data().toString() == Key)
            return action;
    }
    return nullptr;
}

// Blanks around the number are accepted, but an empty text or "12.5" raises TypeMismatch instead
// of passing as 0.
int SovaSelection::storedValue(const QString& key, int current) const
{
    const QString text = Required::object(Global::objHostSettings)
                             .GetSettingVB(kApplication, kSection, key, QString::number(current));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ComponentError::of(ErrorNumber::TypeMismatch, text);
    return value;
}

void SovaSelection::storeValue(const QString& key, int value) const
{
    Required::object(Global::objHostSettings).SaveSettingVB(kApplication, kSection, key, QString::number(value));
}

// The store keeps positions and sizes in twips.
int SovaSelection::storedPixels(const QString& key, int current) const
{
    // The default is turned into twips first, so that it takes the same way back as a stored
    // value: at 96 dpi a width of 780 pixels goes in as 11700 and comes back as 780.
    return ScreenUnits::fromTwips(*this, storedValue(key, ScreenUnits::toTwips(*this, current)));
}

void SovaSelection::storePixels(const QString& key, int pixels) const
{
    storeValue(key, ScreenUnits::toTwips(*this, pixels));
}

void SovaSelection::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    // The picker starts unanswered, also when restoring its placement fails.
    trap.atExit([] { Global::gDlgResult = 0; });
    trap.run([&] {
        restorePlacement();
        Required::object(Global::objTools).FormatControl(m_GridSavo);
    });
}

void SovaSelection::restorePlacement()
{
    // All seven values are read before the first is applied, so one that cannot be read leaves the
    // whole design placement rather than a half-restored window.
    const int x = storedPixels(QStringLiteral("x"), pos().x());
    const int y = storedPixels(QStringLiteral("y"), pos().y());
    const int w = storedPixels(QStringLiteral("w"), width());
    const int h = storedPixels(QStringLiteral("h"), height());
    const int c0 = storedPixels(QStringLiteral("c0"), m_GridSavo->columnWidth(0));
    const int c1 = storedPixels(QStringLiteral("c1"), m_GridSavo->columnWidth(1));
    const int s = storedValue(QStringLiteral("s"), stateNumber(windowState()));
    // Earlier versions stored pixels, which read as twips give a window nobody could use:
    // such a placement is left for the design one, and the next close stores twips.
    const bool usable = w >= kSmallestWidth && h >= kSmallestHeight;
    // Done ahead of the state check, so that a maximised window gets its column widths too.
    if (usable) {
        m_GridSavo->setColumnWidth(0, c0);
        m_GridSavo->setColumnWidth(1, c1);
    }
    if (s != kNormal) {
        // A modal picker that opened minimised would block the window behind
        // it while showing nothing; it opens normal at its design place instead.
        if (s == kMaximised)
            setWindowState(Qt::WindowMaximized);
        // Position and size are skipped for such a window: Form_Unload stores them as they are at
        // closing, so after a maximised close they describe the maximised window, not a normal
        // one.
        return;
    }
    if (!usable)
        return;
    // Moving to where it already is would pin the window and stop it being centred over its owner.
    if (QPoint(x, y) != pos())
        move(x, y);
    if (QSize(w, h) != size())
        resize(w, h);
}

void SovaSelection::Form_Unload()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Unload"));
    trap.run([&] {
        storePixels(QStringLiteral("x"), pos().x());
        storePixels(QStringLiteral("y"), pos().y());
        storePixels(QStringLiteral("w"), width());
        storePixels(QStringLiteral("h"), height());
        storePixels(QStringLiteral("c0"), m_GridSavo->columnWidth(0));
        storePixels(QStringLiteral("c1"), m_GridSavo->columnWidth(1));
        storeValue(QStringLiteral("s"), stateNumber(windowState()));
    });
}

// Failures are ignored: a window lower than its toolbar leaves the grid where it was.
void SovaSelection::Form_Resize()
{
    const int toolbarHeight = m_Toolbar1->sizeHint().height();
    m_Toolbar1->setGeometry(0, 0, width(), toolbarHeight);
    const int gap = ScreenUnits::fromTwips(*this, 60);
    const int gridHeight = height() - toolbarHeight - gap;
    if (gridHeight < 0)
        return;
    m_GridSavo->setGeometry(0, toolbarHeight + gap, width(), gridHeight);
    // The description column takes what the number column and a reserve of 500 twips leave. At 96
    // dpi a grid 780 pixels wide with a first column of 118 gives 780 - 33 - 118 = 629. A negative
    // rest keeps the old width.
    const int descriptionWidth = m_GridSavo->width() - ScreenUnits::fromTwips(*this, 500) - m_GridSavo->columnWidth(0);
    if (descriptionWidth >= 0)
        m_GridSavo->setColumnWidth(1, descriptionWidth);
}

void SovaSelection::Form_Activate()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Activate"));
    trap.run([&] {
        // The window is activated again whenever the user returns to it; without the flag each
        // return would rebind a grid that already has its rows.
        if (!m_blnSavoRead)
            m_GridSavo->ReBind();
    });
}

void SovaSelection::GridSavo_UnboundReadData(RowBuffer& RowBuf, const QVariant& StartLocation, bool ReadPriorRows)
{
    ErrorTrap trap(kModule, QStringLiteral("GridSavo_UnboundReadData"));
    // A failed read hands over no rows rather than empty ones.
    trap.onError([&] { RowBuf.setRowCount(0); });
    trap.run([&] {
        // The flag is set only when the read reports true, so after a failure the next activation
        // tries again.
        if (m_rows.read(*m_GridSavo, RowBuf, StartLocation, ReadPriorRows))
            m_blnSavoRead = true;
    });
}

void SovaSelection::GridSavo_DblClick()
{
    ErrorTrap trap(kModule, QStringLiteral("GridSavo_DblClick"));
    trap.run([&] {
        const QVariant bookmark = m_GridSavo->Bookmark();
        // Without a current row, or with a number column that is not numeric, the dialog stays
        // open and the Global values stay as they were.
        if (ValueConversion::isNull(bookmark) || bookmark.toString().isEmpty())
            return;
        const QString number = m_GridSavo->ColumnText(0);
        if (!ValueConversion::isNumeric(number))
            return;
        // The result is set after both values, so that a 1 never stands beside values only partly
        // filled.
        Global::gDlgValue1 = number;
        Global::gDlgValue2 = m_GridSavo->ColumnText(1);
        Global::gDlgResult = 1;
        accept();
    });
}

void SovaSelection::Toolbar1_ButtonClick(QAction* Button)
{
    ErrorTrap trap(kModule, QStringLiteral("Toolbar1_ButtonClick"));
    trap.run([&] {
        // The key stored in the action decides, not its caption, so captions can be reworded
        // freely.
        const QString key = Required::object(Button).data().toString();
        if (key == kOk)
            GridSavo_DblClick();
        else if (key == kCancel)
            reject();
    });
}

void SovaSelection::done(int result)
{
    // The flag is set before saving and never reset, so a repeated done() does not save again.
    // Saving comes before QDialog::done, while the window is still as the user left it.
    if (!m_unloaded) {
        m_unloaded = true;
        Form_Unload();
    }
    QDialog::done(result);
}

bool SovaSelection::event(QEvent* event)
{
    // The catalogue is thus first requested when the window becomes active, not while it is being
    // constructed.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void SovaSelection::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}
