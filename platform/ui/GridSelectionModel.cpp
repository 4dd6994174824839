#include "GridSelectionModel.h"

GridSelectionModel::GridSelectionModel(QAbstractItemModel* model, Request request, QObject* parent)
    : QItemSelectionModel(model, parent)
    , m_request(std::move(request))
{
}

void GridSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    // The request returns false when it does not take the change over, as
    // while the grid itself reshapes its rows.
    if (!index.isValid() || !m_request || !m_request(index))
        QItemSelectionModel::setCurrentIndex(index, command);
}

void GridSelectionModel::applyCurrent(const QModelIndex& index)
{
    QItemSelectionModel::setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}
