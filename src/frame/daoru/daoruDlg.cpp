/*
 * Lets an operator pick a workbook, compare its headers with the importable columns of the target,
 * and start the import. Each show event empties the window and lists the columns for m_target, so
 * the target has to be set before the dialog is shown. Choosing a file and starting the import
 * both go through workbookOfFileBox, which keeps m_book and m_bookPath in step with the file box.
 * The import itself runs in DaoRu::importRows; refusals come back in its Outcome, while other
 * database failures arrive as a DbError.
 */
#include "daoruDlg.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/windowflags.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

// A failure of the engine in the error box, told as `sentence` (a failure
// told at its row already keeps its words); the import's own refusals (a
// bad cell, a file) in their words, as the import's messages.
void showImportFailure(const DbError &e, const QString &sentence)
{
    // The cast looks at the object's real type, so `e` must stay a reference: a DbError copied by
    // value would never match EngineError.
    if (dynamic_cast<const EngineError *>(&e))
        KorvanApplication::showFailure(e, sentence);
    else
        prompt().message(e.message(), kCaption, Prompt::Icon::Exclamation);
}

QTreeWidget *listView(const char *name, const QStringList &headings, QWidget *parent)
{
    auto *view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRootIsDecorated(false);
    view->setHeaderLabels(headings);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

} // namespace

TfrmDaoRu::TfrmDaoRu(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_file(new QLineEdit(this))
    , m_open(new QPushButton(u"打开Excel文件"_s, this))
    , m_import(new QPushButton(u"开始导入"_s, this))
    , m_close(new QPushButton(u"关闭"_s, this))
    , m_columns(listView("ListView1", {u"数据表列名"_s, u"列名"_s}, this))
    , m_headers(listView("ListView2", {u"Excel列名"_s}, this))
{
    setObjectName(u"frmDaoRu"_s);
    setWindowTitle(u"导入数据"_s);
    m_file->setObjectName(u"Edit1"_s);
    m_open->setObjectName(u"Button1"_s);
    m_import->setObjectName(u"BitBtn1"_s);
    m_close->setObjectName(u"BitBtn2"_s);
    // Push buttons in a QDialog are auto-default, so Enter in the file box would otherwise press
    // one of them.
    for (QPushButton *b : {m_open, m_import, m_close})
        b->setAutoDefault(false);
    // The column's name in the table rides along, out of sight.
    m_columns->setColumnWidth(0, 320);
    // A tree's last section stretches by default, which would override the zero width and show the
    // name column.
    m_columns->header()->setStretchLastSection(false);
    m_columns->setColumnWidth(1, 0);
    m_columns->setFixedWidth(340);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Excel文件："_s, this));
    top->addWidget(m_file, 1);
    top->addWidget(m_open);
    top->addWidget(m_import);
    top->addWidget(m_close);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_columns);
    lists->addWidget(m_headers, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    resize(672, 566);
    fixDialogSize(this);

    connect(m_open, &QPushButton::clicked, this, &TfrmDaoRu::chooseFile);
    connect(m_import, &QPushButton::clicked, this, &TfrmDaoRu::startImport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDaoRu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_file->clear();
    m_columns->clear();
    m_headers->clear();
    m_book.reset();
    m_bookPath.clear();
    try {
        // This list is for display only: importRows reads the columns again inside its own
        // transaction.
        for (const DaoRu::Column &c : DaoRu::columns(m_dm.db(), m_target))
            m_columns->addTopLevelItem(new QTreeWidgetItem(QStringList{c.title, c.name}));
    } catch (const DbError &e) {
        showImportFailure(e, u"读取可导入的列失败，列表是空的。"_s);
    }
}

void TfrmDaoRu::chooseFile()
{
    m_headers->clear();
    const QString path = prompt().openFile(u"打开"_s, QString(), WorkbookReader::fileFilter());
    if (path.isEmpty())
        return;
    m_file->setText(path);
    // The result can be ignored, as a failure has already been shown.
    workbookOfFileBox();
}

bool TfrmDaoRu::workbookOfFileBox()
{
    const QString path = m_file->text().trimmed();
    // The box can also be edited by hand, so the open book is reused only while its path still
    // equals the text.
    if (m_book && m_bookPath == path)
        return true;
    m_headers->clear();
    m_book.reset();
    // Cleared before opening, so a failed attempt leaves no book and no path, and the next call
    // tries again.
    m_bookPath.clear();
    QString error;
    m_book = WorkbookReader::open(path, &error);
    if (!m_book) {
        prompt().message(error.isEmpty() ? u"无法读取Excel文件【%1】！"_s.arg(path) : error, kCaption,
                         Prompt::Icon::Exclamation);
        return false;
    }
    m_bookPath = path;
    // Row 1 holds the headers, trimmed just as importRows trims them before matching.
    for (int c = 1; c <= m_book->columnCount(); ++c)
        m_headers->addTopLevelItem(new QTreeWidgetItem(QStringList{m_book->cell(1, c).trimmed()}));
    return true;
}

void TfrmDaoRu::startImport()
{
    if (m_file->text().trimmed().isEmpty()) {
        prompt().message(u"请先打开要导入的Excel文件！"_s, kCaption, Prompt::Icon::Exclamation);
        m_file->setFocus();
        return;
    }
    // The live database is refused before the question, not after it.
    if (prompt().refusedAsLive(m_file->text().trimmed()))
        return;
    if (prompt().ask(u"【打开的Excel文件列名】应和【要导入的数据表列名】名称一致，字段类型一致，是否确定开始导入？"_s,
                     kCaption, Prompt::Buttons::YesNo, Prompt::Icon::Question)
        != Prompt::Answer::Yes)
        return;
    // Opens a path typed since the last opening, and ensures m_book is set before it is
    // dereferenced below.
    if (!workbookOfFileBox())
        return;
    DaoRu::Outcome outcome;
    try {
        WaitWindow wait(this);
        // Progress reports sheet row numbers, not a count: with 50 rows the position runs from 2
        // up to 50, jumping over blank rows.
        wait.setMaximum(m_book->rowCount());
        wait.setPosition(0);
        outcome = DaoRu::importRows(m_dm.db(), m_target, m_dm.op.depRight, *m_book, [&wait](int row) { wait.setPosition(row); });
    } catch (const DbError &e) {
        showImportFailure(e, u"导入数据失败，没有保存任何内容。"_s);
        return;
    }
    // The wait window's scope has ended by now, so it is gone before this message appears, as it
    // is before the one in the handler.
    prompt().message(outcome.text(), kCaption, outcome.ok() ? Prompt::Icon::Information : Prompt::Icon::Exclamation);
}

void registerDaoRu(WindowRegistry &windows)
{
    windows.add(u"TfrmDaoRu"_s, [](ShellContext &ctx) { return new TfrmDaoRu(ctx.dm); });
}
