// Qt's own dialogs (files, printing, input boxes) speak Chinese once the
// program has loaded Qt's translations, and the file dialogs list folders
// and dates in Chinese whatever the system's locale.
#include "platform/ui/filedialog.h"
#include "platform/ui/korvanapplication.h"

#include <QDateTime>
#include <QDir>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gathers the captions of every button box found at any depth under the dialog. Callers look for a
// whole caption with contains(), so the mnemonic mark has to go first: "&Cancel" is compared as
// "Cancel". The text comes back by value, so the button itself keeps its mark. A dialog that has
// built no button box yet gives an empty list.
QStringList buttonTexts(const QWidget &dialog)
{
    QStringList out;
    for (const auto *box : dialog.findChildren<QDialogButtonBox *>()) {
        for (const QAbstractButton *b : box->buttons())
            out << b->text().remove(QLatin1Char('&'));
    }
    return out;
}

// Tests only that the catalogue file is in Qt's translations folder; nothing is loaded.
bool qtChineseInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_zh_CN.qm"_s);
}

TEST(QtTranslations, FilePrintAndInputDialogsShowChineseButtons)
{
    // The skip stands before the assertion, so a machine without Qt's catalogue reports a skipped
    // test and not a failure.
    if (!qtChineseInstalled())
        GTEST_SKIP() << "Qt's zh_CN translations (qt6-translations-l10n) are not installed";
    ASSERT_TRUE(KorvanApplication::installChineseTranslations());
    // A default-constructed QLocale is the program-wide default locale, so these two lines show
    // that the call changed the default as well as loading texts.
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().territory(), QLocale::China);

    QFileDialog files(nullptr, u"打开"_s);
    // A native dialog has no Qt child widgets to search; with this option Qt builds its own
    // buttons.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_TRUE(buttonTexts(files).contains(u"取消"_s)) << buttonTexts(files).join(u'|').toStdString();

    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printButtons = buttonTexts(print);
    EXPECT_TRUE(printButtons.contains(u"取消"_s)) << printButtons.join(u'|').toStdString();
    EXPECT_FALSE(printButtons.contains(u"Cancel"_s));

    QInputDialog input;
    input.setOption(QInputDialog::NoButtons, false);
    // Qt lays out an input dialog lazily, so it is shown before its button box is searched.
    input.show();
    const QStringList inputButtons = buttonTexts(input);
    EXPECT_TRUE(inputButtons.contains(u"确定"_s)) << inputButtons.join(u'|').toStdString();
    EXPECT_TRUE(inputButtons.contains(u"取消"_s));
}

TEST(QtTranslations, TheLocaleIsChineseEvenWithoutTheTranslations)
{
    // The result is ignored on purpose: the locale has to be Chinese even when the call could not
    // load a catalogue. That is also why this test has no skip.
    KorvanApplication::installChineseTranslations();
    EXPECT_EQ(QLocale().name(), u"zh_CN"_s);
    EXPECT_EQ(QLocale().toString(QDate(2024, 5, 1), u"MMMM"_s), u"五月"_s);
}

TEST(FileDialogs, FoldersDatesAndSizesReadInChinese)
{
    KorvanApplication::installChineseTranslations();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Backup"_s));
    QFile file(folder.filePath(u"2024-05-01.db"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(12, 'x'));
    file.close();
    // The time is chosen to match the English text in the rows below: "5/1/24 9:30 AM" has to come
    // out as "2024-05-01 09:30".
    const QDateTime stamp(QDate(2024, 5, 1), QTime(9, 30));
    // A file's time can be set only while it is open. It is reopened after the write was closed,
    // so writing the 12 bytes cannot move the time again, and for reading and writing, because
    // WriteOnly alone would empty it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    // Rows as Qt's file list gives them, in English.
    QStandardItemModel files(0, 4);
    // Builds one row of four cells: name, size, type and date. The name cell stays empty as text
    // and carries the full path under FilePathRole, as Qt's file model does. appendRow hands the
    // cells to the model, which deletes them.
    const auto addRow = [&files](const QString &path, const char *size, const char *type) {
        QList<QStandardItem *> row;
        for (const char *text : {"", size, type, "5/1/24 9:30 AM"})
            row << new QStandardItem(QString::fromLatin1(text));
        row.first()->setData(path, QFileSystemModel::FilePathRole);
        files.appendRow(row);
    };
    addRow(folder.filePath(u"Backup"_s), "", "Folder");
    addRow(file.fileName(), "12 bytes", "db File");
    ChineseFileListModel chinese;
    chinese.setSourceModel(&files);
    const auto cell = [&chinese](int row, int column) { return chinese.index(row, column).data().toString(); };
    EXPECT_EQ(cell(0, ChineseFileListModel::Type), u"文件夹"_s);
    EXPECT_EQ(cell(0, ChineseFileListModel::Size), QString());
    EXPECT_EQ(cell(1, ChineseFileListModel::Type), u"db File"_s) << "a file keeps its kind";
    EXPECT_EQ(cell(1, ChineseFileListModel::Modified), u"2024-05-01 09:30"_s);
    // The expected size comes from Qt's own zh_CN formatting, so the wording is not fixed here;
    // the next check makes sure that it differs from the English source text.
    EXPECT_EQ(cell(1, ChineseFileListModel::Size), QLocale(QLocale::Chinese, QLocale::China).formattedDataSize(12));
    EXPECT_NE(cell(1, ChineseFileListModel::Size), u"12 bytes"_s);

    // The program's dialogs are Qt's own, with that list.
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        // The third argument is the path of an existing file, and the dialog has to open in the
        // folder that holds it, in both modes.
        const auto dialog = makeFileDialog(nullptr, u"数据备份"_s, file.fileName(),
                                           u"数据文件 (*.db)"_s, mode);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->acceptMode(), mode);
        // The cast gives null both for a dialog without a proxy model and for one with a proxy of
        // another type.
        EXPECT_NE(qobject_cast<ChineseFileListModel *>(dialog->proxyModel()), nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        EXPECT_EQ(dialog->windowTitle(), u"数据备份"_s);
    }
}

} // namespace
