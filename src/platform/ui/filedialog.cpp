#include "filedialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

using namespace Qt::StringLiterals;

QVariant ChineseFileListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.column() == Name)
        return QIdentityProxyModel::data(index, role);
    const QFileInfo file(index.siblingAtColumn(Name).data(QFileSystemModel::FilePathRole).toString());
    if (file.filePath().isEmpty())
        return QIdentityProxyModel::data(index, role);
    if (index.column() == Size)
        return file.isDir() ? QIdentityProxyModel::data(index, role) : QVariant(QLocale().formattedDataSize(file.size()));
    if (index.column() == Type)
        return file.isDir() ? u"文件夹"_s : QIdentityProxyModel::data(index, role);
    const QDateTime modified = file.lastModified();
    return modified.isValid() ? modified.toString(u"yyyy-MM-dd HH:mm"_s) : QVariant(QString());
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const QString &caption, const QString &folder,
                                            const QString &filter, QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, folder, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setProxyModel(new ChineseFileListModel(dialog.get()));
    return dialog;
}
