#pragma once

#include "GridColumn.h"
#include "GridStyleSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

#include <functional>

// The rows an unbound grid has read so far, by row number, with the styles
// its row-loaded handler gave them and the user's edit of one row. It holds
// no data of its own beyond that cache; the grid fills and drops it.
class UnboundGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { ListPositionRole = Qt::UserRole + 1, DropDownListRole };

    struct Row {
        QVariant bookmark;
        QVector<QVariant> values;
        QVector<QString> styleSets;
    };
    struct PendingEdit {
        int row = -1;
        bool isNew = false;
        QHash<int, QVariant> values;
        QHash<int, int> listPositions;
    };

    explicit UnboundGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int addColumn(const GridColumn& column);
    const GridColumn& column(int column) const;
    int columnIndex(const QString& name) const;
    void setColumnCaption(int column, const QString& caption);
    void setColumnNumberFormat(int column, const NumberFormat& format);
    void setColumnDropDownList(int column, const QStringList& texts);

    int dataRows() const { return m_dataRows; }
    void setDataRows(int rows);
    bool isAddRow(int row) const { return m_allowAddNew && row == m_dataRows; }
    bool isCached(int row) const { return m_cache.contains(row); }
    int cachedCount() const { return static_cast<int>(m_cache.size()); }
    QVariant bookmarkOf(int row) const;
    void storeRow(int row, Row data);
    void setCellStyleSet(int row, int column, const QString& name);
    void clearCache();
    void keepOnly(int first, int last, int alsoKeep);
    // The text shown in a cell, the user's unsaved edit included.
    QString cellText(int row, int column) const;
    // A value as the column shows it.
    QString displayText(int column, const QVariant& value) const;

    bool allowUpdate() const { return m_allowUpdate; }
    void setAllowUpdate(bool allow) { m_allowUpdate = allow; }
    bool allowAddNew() const { return m_allowAddNew; }
    void setAllowAddNew(bool allow);
    bool hasPending() const { return m_pending.row >= 0; }
    const PendingEdit& pending() const { return m_pending; }
    void discardPending();

    void setStyleSet(const QString& name, const GridStyleSet& style) { m_styleSets.insert(name, style); }
    void setActiveRowStyleSet(const QString& name);
    void setCurrentRow(int row);
    // Called when a row is to be shown that has not been read yet.
    void setMissingRowHandler(std::function<void()> handler) { m_missingRow = std::move(handler); }

private:
    QVariant cellValue(int row, int column) const;
    QVariant styleRole(int row, int column, int role) const;
    void checkColumn(int column) const;
    void rowChanged(int row);

    QVector<GridColumn> m_columns;
    QHash<int, Row> m_cache;
    int m_dataRows = 0;
    bool m_allowUpdate = false;
    bool m_allowAddNew = false;
    PendingEdit m_pending;
    QHash<QString, GridStyleSet> m_styleSets;
    QString m_activeRowStyleSet = QStringLiteral("Selektiert");
    int m_currentRow = -1;
    std::function<void()> m_missingRow;
};
