#include "filedialog.h"

#include "prompt.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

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

// Widens `column` of the list to `width` when it is narrower.
void widenTo(QHeaderView *header, int column, int width)
{
    if (header->sectionSize(column) < width)
        header->resizeSection(column, width);
}

} // namespace

int fileColumnWidth(const QTreeView *list, const QString &text)
{
    // The item view's text margins on both sides, and a little air.
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    return list->fontMetrics().horizontalAdvance(text) + margin + 8;
}

void fitFileColumns(QFileDialog *dialog)
{
    auto *list = dialog->findChild<QTreeView *>(u"treeView"_s);
    if (!list)
        return;
    QHeaderView *header = list->header();
    // A modification time reads whole in the widest digits; a type as long
    // as a database's or a workbook's reads whole from the start.
    widenTo(header, ChineseFileListModel::Modified, fileColumnWidth(list, u"0000-00-00 00:00"_s));
    widenTo(header, ChineseFileListModel::Type, fileColumnWidth(list, u"Excel 2007 电子表格"_s));
    // Sizes as the list writes them (QLocale::formattedDataSize): the
    // widest of three digits and two decimals in any unit.
    const QLocale locale;
    for (const qint64 size : {qint64(1023) * 1000, qint64(1023) * 1000 * 1024, qint64(1023) * 1000 * 1024 * 1024})
        widenTo(header, ChineseFileListModel::Size, fileColumnWidth(list, locale.formattedDataSize(size)));
    // The types of the folder shown, once it is listed.
    const auto fitListed = [list, header] {
        const QAbstractItemModel *rows = list->model();
        const QModelIndex folder = list->rootIndex();
        for (const int column : {int(ChineseFileListModel::Size), int(ChineseFileListModel::Type),
                                 int(ChineseFileListModel::Modified)}) {
            for (int row = 0; row < rows->rowCount(folder); ++row)
                widenTo(header, column, fileColumnWidth(list, rows->index(row, column, folder).data().toString()));
        }
    };
    if (auto *files = dialog->findChild<QFileSystemModel *>())
        QObject::connect(files, &QFileSystemModel::directoryLoaded, list, fitListed, Qt::QueuedConnection);
    // The dialog as wide as its columns, with room for the names.
    int columns = 0;
    for (int column = ChineseFileListModel::Size; column <= ChineseFileListModel::Modified; ++column)
        columns += header->sectionSize(column);
    widenTo(header, ChineseFileListModel::Name, fileColumnWidth(list, u"人事档案导入数据_2026年12月.xlsx"_s));
    const int names = header->sectionSize(ChineseFileListModel::Name);
    // The side bar of places and the frames around the list.
    const int around = 260;
    dialog->resize(std::max(dialog->width(), names + columns + around), dialog->height());
}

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

QString photoFileFilter()
{
    return u"JPEG 图片文件 (*.jpg);;JPEG 图片文件 (*.jpeg)"_s;
}

namespace {

class ProgramFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        // Before Qt's own accept, which asks whether to replace a file that
        // is there: a live database is refused first, and only refused.
        const QString chosen = selectedFiles().value(0);
        if (!chosen.isEmpty() && prompt().refusedAsLive(chosen))
            return;
        QFileDialog::accept();
    }
};

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const QString &caption, const QString &folder,
                                            const QString &filter, QFileDialog::AcceptMode mode)
{
    // The dialog lists the folder its widgets are built on at once, on a
    // thread of its own and with Qt's provider: they are built on the root
    // folder, and go to the operator's folder only once the name-only
    // provider is set.
    static QString lastFolder;
    std::unique_ptr<QFileDialog> dialog = std::make_unique<ProgramFileDialog>(parent, caption, QDir::rootPath(), filter);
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
        // Opening, only a file that is there is proposed: a folder that is
        // missing (the pictures' folder before the first picture) gives no
        // name to open.
        if (mode == QFileDialog::AcceptSave || start.exists())
            dialog->selectFile(start.fileName());
    }
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setProxyModel(new ChineseFileListModel(dialog.get()));
    fitFileColumns(dialog.get());
    QFileDialog *shown = dialog.get();
    QObject::connect(shown, &QFileDialog::accepted, shown, [shown] { lastFolder = shown->directory().absolutePath(); });
    return dialog;
}
