#include "filedialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QMimeDatabase>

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

namespace {

// The type the file's name gives, looked up by name only.
QMimeType typeByName(const QFileInfo &info)
{
    static const QMimeDatabase types;
    return types.mimeTypesForFileName(info.fileName()).value(0);
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isDir())
        return icon(QAbstractFileIconProvider::Folder);
    const QMimeType type = typeByName(info);
    if (type.isValid()) {
        QIcon themed = QIcon::fromTheme(type.iconName());
        if (themed.isNull())
            themed = QIcon::fromTheme(type.genericIconName());
        if (!themed.isNull())
            return themed;
    }
    return icon(QAbstractFileIconProvider::File);
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (info.isDir())
        return u"文件夹"_s;
    const QMimeType type = typeByName(info);
    if (type.isValid() && !type.comment().isEmpty())
        return type.comment();
    return info.suffix().isEmpty() ? u"文件"_s : info.suffix().toUpper() + u" 文件"_s;
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const QString &caption, const QString &folder,
                                            const QString &filter, QFileDialog::AcceptMode mode)
{
    // The dialog lists the folder its widgets are built on at once, on a
    // thread of its own and with Qt's provider: they are built on the root
    // folder, and go to the operator's folder only once the name-only
    // provider is set.
    static QString lastFolder;
    auto dialog = std::make_unique<QFileDialog>(parent, caption, QDir::rootPath(), filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    static NameOnlyIconProvider byName;
    dialog->setIconProvider(&byName);
    // A folder that is not there starts in the current one, as Qt's own
    // dialog does; a file name in a folder is selected there.
    const QFileInfo start(folder);
    const auto existing = [](const QString &path) { return QFileInfo(path).isDir() ? path : QDir::currentPath(); };
    if (folder.isEmpty()) {
        dialog->setDirectory(existing(lastFolder.isEmpty() ? QDir::currentPath() : lastFolder));
    } else if (start.isDir()) {
        dialog->setDirectory(folder);
    } else {
        dialog->setDirectory(existing(start.absolutePath()));
        dialog->selectFile(start.fileName());
    }
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setProxyModel(new ChineseFileListModel(dialog.get()));
    QFileDialog *shown = dialog.get();
    QObject::connect(shown, &QFileDialog::accepted, shown, [shown] { lastFolder = shown->directory().absolutePath(); });
    return dialog;
}
