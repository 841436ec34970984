/*
 * Imports a workbook's rows into the table named by setTabName(), which has to be called before
 * showing because formShow() reads that table's columns. chooseFile() and startImport() both open
 * files through openWorkbook(), which keeps m_book and m_bookPath in step: both set after success,
 * both empty after failure. startImport() reuses the open book when its path equals the text in
 * the file box, opens the named file otherwise, and hands the book to importRows(). Each showing
 * starts with no book and an empty file box.
 */
#include "drDlg.h"

#include "importrows.h"

#include "frame/dm.h"
#include "platform/db/dberror.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/windowflags.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

QPlainTextEdit *textList(const char *name, QWidget *parent)
{
    auto *list = new QPlainTextEdit(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    return list;
}

} // namespace

TfrmDr::TfrmDr(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_file(new QLineEdit(this))
    , m_headers(textList("Memo1", this))
    , m_columns(textList("Memo2", this))
    , m_open(dialogButton(this, "Button1", u"打开Excel文件"_s))
    , m_import(dialogButton(this, "BitBtn1", u"开始导入"_s))
    , m_close(dialogButton(this, "BitBtn2", u"关闭"_s))
{
    setObjectName(u"frmDr"_s);
    setWindowTitle(u"数据导入"_s);
    resize(679, 600);
    m_file->setObjectName(u"Edit1"_s);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Excel文件："_s, this));
    top->addWidget(m_file, 1);
    top->addWidget(m_open);
    top->addWidget(m_import);
    top->addWidget(m_close);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(u"要导入的数据表字段名"_s, this), 0, 0);
    lists->addWidget(new QLabel(u"打开的Excel文件列名"_s, this), 0, 1);
    lists->addWidget(m_columns, 1, 0);
    lists->addWidget(m_headers, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    fixDialogSize(this);

    connect(m_open, &QPushButton::clicked, this, &TfrmDr::chooseFile);
    connect(m_import, &QPushButton::clicked, this, &TfrmDr::startImport);
    // QDialog closes on Esc by itself.
    connect(m_close, &QPushButton::clicked, this, &TfrmDr::closeWindow);
}

void TfrmDr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

void TfrmDr::formShow()
{
    m_headers->clear();
    // Emptied before the query, so a failed read leaves the list blank instead of showing the
    // columns of an earlier target table.
    m_columns->clear();
    m_file->clear();
    m_book.reset();
    m_bookPath.clear();
    try {
        m_columns->setPlainText(importColumns(m_dm.db(), m_tabName).join(QLatin1Char('\n')));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【%1】的列失败。"_s.arg(m_tabName));
    }
}

bool TfrmDr::openWorkbook(const QString &path)
{
    m_headers->clear();
    // Dropping the former book first means that a failed open leaves none, and startImport() then
    // tries the named file again instead of importing the earlier one.
    m_book.reset();
    m_bookPath.clear();
    QString error;
    auto book = WorkbookReader::open(path, &error);
    if (!book) {
        prompt().message(error, kCaption, Prompt::Icon::Exclamation);
        return false;
    }
    QStringList headers = book->header();
    // Trims only this local copy for the list; the headers inside the book stay as they were read.
    for (QString &h : headers)
        h = h.trimmed();
    m_headers->setPlainText(headers.join(QLatin1Char('\n')));
    m_book = std::move(book);
    m_bookPath = path;
    return true;
}

void TfrmDr::chooseFile()
{
    m_headers->clear();
    const QString path = prompt().openFile(u"打开Excel文件"_s, QString(), WorkbookReader::fileFilter());
    if (path.isEmpty())
        return;
    m_file->setText(path);
    openWorkbook(path);
}

void TfrmDr::startImport()
{
    // Trimmed first, so a box holding only blanks counts as no file.
    const QString path = m_file->text().trimmed();
    if (path.isEmpty()) {
        prompt().message(u"请先打开要导入的Excel文件！"_s, kCaption, Prompt::Icon::Exclamation);
        m_file->setFocus();
        return;
    }
    // The live database is refused before the question, not after it.
    if (prompt().refusedAsLive(path))
        return;
    if (prompt().ask(u"【打开的Excel文件列名】应和【要导入的数据表字段名】名称一致，字段类型一致，是否确定开始导入？"_s,
                     kCaption, Prompt::Buttons::YesNo, Prompt::Icon::Question)
        != Prompt::Answer::Yes)
        return;
    // A name typed into the box is read now.
    if ((!m_book || m_bookPath != path) && !openWorkbook(path))
        return;

    // Declared outside the try block because the outcome is reported after the wait window is
    // gone.
    ImportResult result;
    try {
        // Lives inside the try block, so it is destroyed before either message appears, by normal
        // exit or by unwinding into the catch.
        WaitWindow wait(this);
        // The row count is the full length of the progress; importRows() reports rows through a
        // callback that holds this window by reference and is therefore valid only within this
        // block.
        wait.setMaximum(m_book->rowCount());
        wait.setPosition(0);
        // Rows of departments outside the operator's scope are refused.
        result = importRows(m_dm.db(), m_tabName, m_dm.op.depRight, *m_book,
                            [&wait](int row) { wait.setPosition(row); });
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"导入【%1】失败，没有保存任何内容。"_s.arg(m_tabName));
        // The dialog stays open with the book and the file box kept, so the import can be started
        // again without choosing the file anew.
        return;
    }
    // A refusal by importRows() is not an exception: it comes back with ok false and its own
    // message, and only the icon differs from a success.
    if (result.ok)
        prompt().message(result.message(), kCaption, Prompt::Icon::Information);
    else
        prompt().message(result.message(), kCaption, Prompt::Icon::Exclamation);
}

void TfrmDr::closeWindow()
{
    // Takes the same way out as Esc, so both close the dialog with the same result code.
    reject();
}
