/*
 * Edits a cell with a combo box when the model supplies a drop-down list for it, and leaves other
 * cells to the base class. The combo carries both the text and its position in the list between
 * model and editor. m_openEditor follows the editor from createEditor to destroyEditor.
 */
#include "GridItemDelegate.h"

#include "UnboundGridModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>

QWidget* GridItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const QStringList list = index.data(UnboundGridModel::DropDownListRole).toStringList();
    QWidget* editor = nullptr;
    if (list.isEmpty()) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    } else {
        auto* combo = new QComboBox(parent);
        combo->addItems(list);
        auto* self = const_cast<GridItemDelegate*>(this);
        // activated comes only from the user's choice, not from setCurrentIndex, so filling the
        // editor writes nothing back. A choice is committed at once, without waiting for the
        // editor to close.
        connect(combo, &QComboBox::activated, self, [self, combo] { emit self->commitData(combo); });
        editor = combo;
    }
    m_openEditor = editor;
    return editor;
}

void GridItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    const int position = index.data(UnboundGridModel::ListPositionRole).toInt();
    // The stored position tells equal entries apart: in A, B, A with position 2 the last A is
    // selected, where findText would give the first. A position that no longer fits the text falls
    // back to findText.
    combo->setCurrentIndex(combo->itemText(position) == text && position >= 0 ? position : combo->findText(text));
}

void GridItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (combo->currentIndex() < 0)
        return;
    model->setData(index, combo->currentText(), Qt::EditRole);
    model->setData(index, combo->currentIndex(), UnboundGridModel::ListPositionRole);
}

void GridItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The base class deletes the editor later, so the pointer is cleared now; an editor opened
    // since then is kept.
    if (m_openEditor == editor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool GridItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A cell shows one line, whatever the view's word wrap says.
    QStyleOptionViewItem oneLine = option;
    // With wrapping on, the size hint could be narrower than the text on one line, and the tooltip
    // would be left out.
    oneLine.features &= ~QStyleOptionViewItem::WrapText;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty() && sizeHint(oneLine, index).width() > option.rect.width())
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    else
        QToolTip::hideText();
    return true;
}
