/*
 * Edits a grid cell with a combo when the index supplies a drop-down list, and with the standard
 * editor otherwise. The other methods tell the two apart by casting the editor. For a combo, both
 * the text and its position in the list travel to and from the model.
 */
#include "GridItemDelegate.h"

#include "UnboundGridModel.h"

#include <QComboBox>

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
        // Commits as soon as an entry is chosen, without waiting for the editor to close.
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
    // The stored position tells equal texts apart: in A, B, A, position 2 stays 2, where findText
    // would give 0. A position that no longer fits the text falls back to the search.
    combo->setCurrentIndex(combo->itemText(position) == text && position >= 0 ? position : combo->findText(text));
}

void GridItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Without a chosen entry the cell keeps its content.
    if (combo->currentIndex() < 0)
        return;
    model->setData(index, combo->currentText(), Qt::EditRole);
    model->setData(index, combo->currentIndex(), UnboundGridModel::ListPositionRole);
}

void GridItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The base class deletes the editor later, so the pointer is cleared now; a newer editor stays
    // remembered.
    if (m_openEditor == editor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}
