#pragma once

#include <QItemSelectionModel>

#include <functional>

// Routes the view's own changes of the current cell (mouse, keys) to the
// grid, which may refuse them; the grid sets the current cell through
// applyCurrent.
class GridSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    using Request = std::function<bool(const QModelIndex&)>;

    GridSelectionModel(QAbstractItemModel* model, Request request, QObject* parent = nullptr);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void applyCurrent(const QModelIndex& index);

private:
    Request m_request;
};
