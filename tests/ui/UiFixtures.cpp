/*
 * Helpers that drive widgets as a user would and report what can be seen. Some read or write
 * settings and reported errors through the TestEnvironment, others measure whether texts fit, and
 * the rest send real key, mouse, tooltip, drop and input method events. Failures come back as
 * return values rather than as test failures, so the calling test has to check them.
 */
#include "UiFixtures.h"

#include "Global.h"
#include "HostDatabase.h"
#include "MemoryClipboard.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "ToolsLibrary.h"
#include "UnboundGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionFrame>
#include <QHelpEvent>
#include <QMimeData>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QWidget>

namespace UiFixtures {

tMappingRow mappingRow()
{
    tMappingRow row;
    row.VehType = 11;
    row.CCMHigh = 1400;
    row.Fueltype = 21;
    row.KeyNew = QStringLiteral("87032110");
    row.KeyUsed = QStringLiteral("87032190");
    return row;
}

QStringList reportedProcedures(const TestEnvironment& env)
{
    QStringList names;
    for (const auto& report : env.errors.reports)
        names << report.ProcedurName;
    return names;
}

void storeSetting(TestEnvironment& env, qint32 number, const QString& text)
{
    HostDatabase* db = &env.db();
    // Stored under the current company and user, so both globals must be set before.
    Global::objTools->WriteDbSetting(db, Global::lngCompanyID, Global::strUserName, 0, 0, number, 0, text);
}

QVariant storedSetting(TestEnvironment& env, qint32 number)
{
    // Looks by number alone, without company or user, and so expects one row for each number.
    return env.scalar(QStringLiteral("SELECT SettingValue FROM ToolsCompanySettings WHERE SettingNo=?"), {number});
}

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // False when the window has not become active before Qt's timeout; focus checks after that
    // would mean nothing.
    return QTest::qWaitForWindowActive(&window);
}

namespace {
// The width a cell needs to show the text whole.
int neededWidth(const UnboundGrid& grid, const QString& text)
{
    // Item views leave this margin on both sides of the text. With a focus margin of 2, a text of
    // 50 pixels needs 50 + 2 * 3 = 56.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.fontMetrics().horizontalAdvance(text) + 2 * margin;
}
}

QStringList cutTexts(UnboundGrid& grid, const QList<int>& wholeColumns)
{
    QStringList cut;
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        // Captions are checked in every visible column, cell texts just in wholeColumns, where
        // cutting is not accepted.
        if (grid.horizontalHeader()->sectionSizeHint(column) > grid.columnWidth(column))
            cut << grid.ColumnCaption(column);
        if (!wholeColumns.contains(column))
            continue;
        for (int row = 0; row < grid.Rows(); ++row) {
            const QString text = grid.model()->index(row, column).data().toString();
            if (neededWidth(grid, text) > grid.columnWidth(column))
                cut << grid.ColumnCaption(column) + QStringLiteral(": ") + text;
        }
    }
    return cut;
}

bool showsWhole(const QLineEdit& box, const QString& text)
{
    // As the line edit lays out its text: inside its frame and margins, 2 pixels each side.
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    // A box without a frame gives its text the whole width, so the frame must count as 0 there.
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box)
                               .marginsRemoved(box.textMargins());
    return box.fontMetrics().horizontalAdvance(text) <= contents.width() - 2 * 2;
}

QString cellToolTip(UnboundGrid& grid, int row, int column)
{
    // A tooltip shown before fades out first, so that it is not taken for this cell's.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(the tooltip before stays)");
    // visualRect() is in viewport coordinates, so the event goes to the viewport and not to the
    // grid. The cell has to be scrolled into view.
    const QPoint centre = grid.visualRect(grid.model()->index(row, column)).center();
    QHelpEvent event(QEvent::ToolTip, centre, grid.viewport()->mapToGlobal(centre));
    QApplication::sendEvent(grid.viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

bool arrowKeysMoveBetweenCells(UnboundGrid& grid)
{
    grid.setFocus();
    // Starts from a known row. The grid needs at least two rows and two columns, or the keys have
    // nowhere to go.
    if (!grid.setBookmark(0))
        return false;
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    return grid.Row() == 1 && grid.Col() == 1;
}

namespace {
void pasteFromMenu(TextBox& box)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &event);
    // The menu is open as a popup by now, so it can be found without blocking. When none came up,
    // the box stays as it was and the caller sees the text missing.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        // Compares the start only, because Qt appends the shortcut to the text after a tab.
        if (action->text().startsWith(QLatin1String("&Paste")))
            action->trigger();
    }
    menu->close();
}

// Dragged in from elsewhere and let go over the end of the box.
bool drop(TextBox& box, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint end(box.width() - 4, box.height() / 2);
    // A drop follows a drag that has entered the widget, so the enter event goes first, with the
    // same data and actions.
    QDragEnterEvent entered(end, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &entered);
    QDropEvent dropped(end, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &dropped);
    return dropped.isAccepted();
}
}

bool enterText(TextBox& box, MemoryClipboard& clipboard, EntryWay way, const QString& text)
{
    // Both are filled whatever the way, since a middle click pastes the selection and the keys
    // paste the clipboard. Drop and InputMethod carry the text in their own event.
    clipboard.setText(text);
    clipboard.setSelectionText(text);
    switch (way) {
    case EntryWay::CtrlV: QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier); break;
    case EntryWay::ShiftInsert: QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier); break;
    case EntryWay::ContextMenu: pasteFromMenu(box); break;
    case EntryWay::MiddleClick:
        // Four pixels from the right edge, so that the text goes in behind what a box with room to
        // spare already holds.
        QTest::mouseClick(&box, Qt::MiddleButton, {}, QPoint(box.width() - 4, box.height() / 2));
        break;
    case EntryWay::Drop: return drop(box, text);
    case EntryWay::InputMethod: {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&box, &event);
        break;
    }
    }
    // Says nothing about success: for every way but Drop the caller has to look at the box's text.
    return false;
}

}
