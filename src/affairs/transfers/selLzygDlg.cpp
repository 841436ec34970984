/*
 * Lets an operator pick one employee from the resignation rows in their department scope. Each
 * showing clears the last choice and search, then loads the whole list; each change of the search
 * text reopens the same record set with a narrower query. Grid, tooltip and result all read that
 * one record set, so its current row is the selection. The caller runs the dialog, tests isOk, and
 * only then reads the row through pickedId or the record set.
 */
#include "selLzygDlg.h"

#include "frame/dm.h"
#include "frame/scope.h"

#include "platform/db/schema.h"
#include "platform/text/gbk.h"
#include "platform/text/storabletext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

// Both the plain list and the search build on this text. The search appends " and ...", so
// whereDep has to leave an open where clause for every scope, and ordering is left to the callers.
QString leaversOfScope(const QString &depRight)
{
    return u"select * from [员工离职] "_s + whereDep(depRight);
}

GridColumn column(const char *field, int width, GridColumn::Footer footer = GridColumn::Footer::None,
                  const QString &footerText = {})
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.title = c.field;
    c.width = width;
    c.footer = footer;
    c.footerText = footerText;
    return c;
}

} // namespace

// The rule of dashes is sized in GBK bytes, where a Chinese character counts as two, to run one
// dash past the department line. For 人事部 that is 6 dashes for the width of "部门：" plus 6 + 1, 13 in
// all.
QString leaverHint(const QString &number, const QString &name, const QString &department, const QString &post)
{
    const qsizetype bytes = Gbk::encode(department).size();
    return u"编号："_s + number + QLatin1Char('\n') + u"姓名："_s + name + QLatin1Char('\n')
           + u"------"_s + QString(bytes + 1, QLatin1Char('-')) + QLatin1Char('\n')
           + u"部门："_s + department + QLatin1Char('\n') + u"职务："_s + post;
}

void listLeavers(RecordSet &rs, const QString &depRight)
{
    rs.open(leaversOfScope(depRight) + u" order by [编号]"_s);
}

// The name is tried only when no number matches, so a text found in both columns shows the number
// matches alone. Typing " 12 " binds %12%; an empty text binds %%, which any non-null number
// matches.
void searchLeavers(RecordSet &rs, const QString &depRight, const QString &text)
{
    const QString pattern = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    const QString select = leaversOfScope(depRight);
    rs.open(select + u" and [编号] like ? order by [编号]"_s, {pattern});
    if (rs.isEmpty())
        rs.open(select + u" and [姓名] like ? order by [编号]"_s, {pattern});
}

// One pattern is compared with both columns, so the shorter limit applies. The text is trimmed
// here just as searchLeavers trims it, so outer blanks don't count.
std::optional<QString> leaverSearchProblem(const QString &text)
{
    // The leavers' number and name are the archive's columns.
    const int length = std::min(searchLength(u"人事档案"_s, u"编号"_s),
                                searchLength(u"人事档案"_s, u"姓名"_s));
    return searchTextProblem(u"编号或姓名"_s, text.trimmed(), length);
}

TfrmSelLzyg::TfrmSelLzyg(TDataModule1 &dm, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_rs(dm.db())
    , m_search(new QLineEdit(this))
    , m_grid(new DataGrid(this))
{
    setObjectName(u"frmSelLzyg"_s);
    setWindowTitle(u"选择已经离职的员工"_s);
    setWithoutCloseButton(this);
    clearOnShow(true);
    closeOnlyByButtons();

    m_search->setObjectName(u"Edit1"_s);
    m_search->setStyleSheet(u"background: %1;"_s.arg(winColor(13106424).name()));

    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_rs);
    m_grid->setReadOnly(true);
    m_grid->model()->setOddRowColor(winColor(dm.oddRowColor));
    m_grid->setColumns({column("编号", 80, GridColumn::Footer::Text, u"合计"_s),
                        column("姓名", 80, GridColumn::Footer::Count), column("所属部门", 200)});

    auto *jump = dialogButton(this, "SpeedButton7", u"选中跳转(&A)"_s, u"选中当前员工进行复职操作"_s);
    QPalette red = jump->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    jump->setPalette(red);
    auto *close = dialogButton(this, "SpeedButton8", u"关闭窗口"_s);

    auto *label = new QLabel(u"输入已经离职员工的编号或姓名："_s, this);
    label->setObjectName(u"Label1"_s);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {jump, close}) {
        b->setMinimumSize(100, 32);
        buttons->addWidget(b);
    }
    auto *main = new QVBoxLayout(this);
    main->addLayout(searchRow);
    main->addWidget(m_grid, 1);
    main->addLayout(buttons);
    resize(kWidth, kHeight);

    connect(m_search, &QLineEdit::textChanged, this, &TfrmSelLzyg::Edit1Change);
    connect(m_search, &QLineEdit::returnPressed, this, &TfrmSelLzyg::chooseEmployee);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &TfrmSelLzyg::chooseEmployee);
    connect(jump, &QPushButton::clicked, this, &TfrmSelLzyg::chooseEmployee);
    connect(close, &QPushButton::clicked, this, &TfrmSelLzyg::closeWindow);
    // Reopening the list and moving within it both reach the tooltip through this signal; no other
    // code here calls showHint.
    connect(&m_rs, &RecordSet::currentChanged, this, &TfrmSelLzyg::showHint);
}

// Gives 0 when there is no current row. The record set is a member and stays open after the dialog
// closes, which is why addRehire can still read the id and the other fields.
qint64 TfrmSelLzyg::pickedId() const
{
    return m_rs.isOpen() && !m_rs.isEmpty() ? m_rs.value(u"id"_s).toLongLong() : 0;
}

void TfrmSelLzyg::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    formShow();
}

void TfrmSelLzyg::formShow()
{
    // The same dialog object can be shown again, so an earlier acceptance must not count for this
    // showing.
    isOk = false;
    {
        // A new showing starts from the whole list, not the last search.
        const QSignalBlocker quiet(m_search);
        // Unblocked, clearing a leftover text would fire Edit1Change and run a search just before
        // the full list is loaded.
        m_search->clear();
    }
    try {
        listLeavers(m_rs, m_dm.op.depRight);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取离职员工失败，列表是空的。"_s);
    }
    m_search->setFocus();
}

// Runs on every change of the text, not on Enter, which picks the current row instead.
void TfrmSelLzyg::Edit1Change()
{
    // A text that cannot be searched leaves the list as it was.
    if (const auto problem = leaverSearchProblem(m_search->text()))
        return prompt().message(*problem, kCaption, Prompt::Icon::Exclamation);
    try {
        searchLeavers(m_rs, m_dm.op.depRight, m_search->text());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"查找离职员工失败，列表是空的。"_s);
    }
}

void TfrmSelLzyg::showHint()
{
    // An empty list names nobody: no leftover hint of a row no longer shown.
    if (!m_rs.isOpen() || m_rs.isEmpty()) {
        m_grid->setToolTip(QString());
        return;
    }
    const auto text = [this](const char *field) { return m_rs.value(QString::fromUtf8(field)).toString(); };
    m_grid->setToolTip(leaverHint(text("编号"), text("姓名"), text("所属部门"), text("职务")));
}

// Shared by the button, Enter and a double click. Enter can arrive when the search found nobody,
// so the row is checked before accepting and the dialog stays open without one.
void TfrmSelLzyg::chooseEmployee()
{
    if (!m_rs.isOpen() || m_rs.isEmpty()) {
        prompt().message(u"请选择一个员工！"_s, kCaption, Prompt::Icon::Exclamation);
        m_search->setFocus();
        return;
    }
    acceptWithResult();
}

// isOk keeps the false that formShow set, so addRehire stops before it adds a row.
void TfrmSelLzyg::closeWindow()
{
    reject();
}
