#pragma once

#include "tMappingRow.h"

#include <QStringList>
#include <QVariant>

class MemoryClipboard;
class QLineEdit;
class QWidget;
class TestEnvironment;
class TextBox;
class UnboundGrid;

// What the window and settings tests share.
namespace UiFixtures {
// A mapping row for cars of petrol up to 1400 ccm.
tMappingRow mappingRow();
// The procedure names of the errors reported so far, in order.
QStringList reportedProcedures(const TestEnvironment& env);
void storeSetting(TestEnvironment& env, qint32 number, const QString& text);
// Null when the company has no such setting.
QVariant storedSetting(TestEnvironment& env, qint32 number);
// Shows the window and waits until it is active, so that the focus works.
bool showActive(QWidget& window);
// What the grid cuts short, as "caption" for a caption and "caption: text" for
// the text of a cell in one of the columns that must show their cells whole.
QStringList cutTexts(UnboundGrid& grid, const QList<int>& wholeColumns);
// Whether the box has room to show the text whole.
bool showsWhole(const QLineEdit& box, const QString& text);
// The tooltip that resting the mouse on the cell brings up; empty when none.
QString cellToolTip(UnboundGrid& grid, int row, int column);
// From the first row and column, Down and Right make the second row and column current.
bool arrowKeysMoveBetweenCells(UnboundGrid& grid);

// The ways a user brings text into a box.
enum class EntryWay { CtrlV, ShiftInsert, ContextMenu, MiddleClick, Drop, InputMethod };
// Brings text into the box that way, through the clipboard (and its
// selection) that the box pastes from; true when the box took a drop.
bool enterText(TextBox& box, MemoryClipboard& clipboard, EntryWay way, const QString& text);
}
