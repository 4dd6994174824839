#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

// Cell editors of the unbound grid: a list to choose from in drop-down
// columns, a line edit elsewhere. Remembers the open editor so the grid can
// take its text over before it writes a row. A cell too narrow for its text
// shows the whole text as its tooltip.
class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    QWidget* openEditor() const { return m_openEditor; }

private:
    mutable QPointer<QWidget> m_openEditor;
};
