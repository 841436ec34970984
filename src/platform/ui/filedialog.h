#pragma once

#include <QFileDialog>
#include <QFileIconProvider>
#include <QIdentityProxyModel>

#include <memory>

class QTreeView;

// The file list of the program's file dialogs in Chinese whatever the
// system's locale: a folder's type reads "文件夹", the modified time
// "yyyy-MM-dd HH:mm" and sizes follow the program's (Chinese) locale, where
// Qt's own list takes them from the system locale ("Folder", English dates
// and "bytes" on a machine set to English or C).
// Works over any model whose rows carry their path in
// QFileSystemModel::FilePathRole.
class ChineseFileListModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    // The columns of Qt's file list.
    enum Column { Name, Size, Type, Modified };

    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// Icons and type names of the file list told from the file's name alone.
// Qt's own provider asks the MIME database, which opens a file to read its
// first bytes: a descriptor of the live database opened and closed in the
// program's process releases SQLite's locks on it.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

// The filter of the dialogs that choose a photo.
QString photoFileFilter();

// A file dialog of the program (Qt's own, never the desktop's, so that it
// speaks Chinese everywhere): opening or saving, starting in `folder` (a
// file name in it is selected), listing by `filter`. A live database file is
// refused as it is chosen, before anything else is asked about it (the save
// dialog's question whether to replace it): the dialog stays open for
// another choice.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const QString &caption, const QString &folder,
                                            const QString &filter, QFileDialog::AcceptMode mode);

// The width a column of the file list `list` needs to show `text` whole.
int fileColumnWidth(const QTreeView *list, const QString &text);
// The file list's size, type and time columns wide enough for what they
// show at opening, and the dialog wide enough for them and the names.
void fitFileColumns(QFileDialog *dialog);
