#include "WidgetFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScreen>
#include <QTreeView>

namespace {
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// Qt's file list writes sizes and dates in the system's locale, which a running
// process cannot change; this one writes them in the dialog's.
class LocalFileList : public QIdentityProxyModel {
public:
    LocalFileList(const QLocale& locale, QObject* parent) : QIdentityProxyModel(parent), m_locale(locale) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kSizeColumn && !files->isDir(source))
                return m_locale.formattedDataSize(files->size(source));
            if (index.column() == kDateColumn)
                return m_locale.toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    QLocale m_locale;
};

// The columns after the name as wide as their captions and texts, and the name
// as wide as its longest name where the screen leaves room for all; the name
// gives up what it does not need, and the dialog grows as far as the screen lets it.
void fitColumns(QTreeView& list, QDialog& dialog)
{
    if (!list.isVisible())
        return;
    QHeaderView& header = *list.header();
    const auto needed = [&](int column) {
        return qMax(header.sectionSizeHint(column), static_cast<QAbstractItemView&>(list).sizeHintForColumn(column));
    };
    for (int column = 1; column < header.count(); ++column)
        header.resizeSection(column, qMax(header.sectionSize(column), needed(column)));
    // Qt brings back the widths of an earlier dialog, whose folder may have held only short names.
    const int screenRoom = dialog.screen() ? dialog.screen()->availableGeometry().width() - dialog.width() : 0;
    const int nameRoom = list.viewport()->width() + qMax(0, screenRoom) - (header.length() - header.sectionSize(0));
    header.resizeSection(0, qMax(header.sectionSize(0), qMin(needed(0), nameRoom)));
    int overflow = header.length() - list.viewport()->width();
    if (overflow > 0) {
        const int name = qMax(qMin(needed(0), header.sectionSize(0)), header.sectionSize(0) - overflow);
        overflow -= header.sectionSize(0) - name;
        header.resizeSection(0, name);
    }
    if (overflow > 0 && dialog.screen())
        dialog.resize(qMin(dialog.width() + overflow, dialog.screen()->availableGeometry().width()), dialog.height());
}
}

FileDialogAnswer WidgetFileDialog::show(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder, request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setProxyModel(new LocalFileList(dialog.locale(), &dialog));
    if (auto* list = dialog.findChild<QTreeView*>()) {
        if (auto* files = dialog.findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::directoryLoaded, list,
                             [list, &dialog] { fitColumns(*list, dialog); });
    }
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    FileDialogAnswer answer;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        answer.cancelled = false;
        answer.fileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }
    return answer;
}
