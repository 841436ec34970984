/*
 * Lets the operator gather employees in two grids: the upper one shows the people found, the lower
 * one the people picked. Typing, a click in the department tree or the query builder refills the
 * found list, and the arrow buttons or a double-click move rows between found and picked. Both
 * record sets belong to m_picks; the dialog only starts its operations, reports their failures and
 * refreshes the two counters afterwards. Accepting reads the pick list again first, so the caller
 * gets its present state and not what was last displayed.
 */
#include "selYgDlg.h"

#include "findDlg.h"

#include "frame/deppath.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"

#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/windowflags.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

void showDbError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

QLabel *countLabel(QWidget *parent, const char *name, const QColor &colour)
{
    auto *l = new QLabel(u"0"_s, parent);
    l->setObjectName(QString::fromLatin1(name));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

GridColumn column(const char *field, const char *title, int width,
                  GridColumn::Footer footer = GridColumn::Footer::None, const QString &footerText = {})
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.footer = footer;
    c.footerText = footerText;
    return c;
}

// Both grids share this layout, and only the fields behind the number and name columns differ: the
// found list has 编号 and 姓名, the pick list 员工编号 and 员工姓名. The footer shows the word 合计 under the
// number and the row count under the name.
QList<GridColumn> identityColumns(const char *number, const char *name)
{
    return {column(number, "编号", 70, GridColumn::Footer::Text, u"合计"_s),
            column(name, "姓名", 60, GridColumn::Footer::Count),
            column("所属部门", "所属部门", 140),
            column("职务", "职务", 60),
            column("职称", "职称", 60),
            column("工种", "工种", 60),
            column("等级", "等级", 50),
            column("身份证号", "身份证号", 130)};
}

} // namespace

TfrmSelYg::TfrmSelYg(TDataModule1 &dm, Tfrmfind &finder, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_finder(finder)
    , m_picks(dm)
    , m_tree(new QTreeWidget(this))
    , m_search(new QLineEdit(this))
    , m_foundCount(countLabel(this, "Label5", Qt::blue))
    , m_pickedCount(countLabel(this, "Label4", Qt::red))
    , m_foundGrid(new DataGrid(this))
    , m_pickedGrid(new DataGrid(this))
{
    setWindowTitle(u"选择员工"_s);
    setWithoutCloseButton(this);
    clearOnShow(true);
    closeOnlyByButtons();

    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setCursor(Qt::PointingHandCursor);
    m_tree->setFixedWidth(170);
    m_search->setObjectName(u"Edit1"_s);

    m_foundGrid->setObjectName(u"DBGridEh2"_s);
    // The grid is tied to the record set once, here; later searches work through m_picks on that
    // same set, so the grid is not bound again.
    m_foundGrid->setRecordSet(&m_picks.found());
    m_pickedGrid->setObjectName(u"DBGridEh1"_s);
    m_pickedGrid->setRecordSet(&m_picks.picked());
    for (DataGrid *g : {m_foundGrid, m_pickedGrid}) {
        g->setReadOnly(true);
        g->model()->setOddRowColor(winColor(dm.oddRowColor));
        g->model()->setFirstColColor(winColor(dm.firstColColor));
    }

    auto *addOne = dialogButton(this, "SpeedButton1", u"↓"_s, u"添加单个"_s);
    auto *addAll = dialogButton(this, "SpeedButton2", u"↓↓"_s, u"添加全部"_s);
    auto *removeOne = dialogButton(this, "SpeedButton3", u"↑"_s, u"删除单个"_s);
    auto *removeAll = dialogButton(this, "SpeedButton5", u"↑↑"_s, u"删除全部"_s);
    auto *jump = dialogButton(this, "SpeedButton7", u"选中跳转(&A)"_s, u"选中当前员工进行相应操作"_s);
    QPalette red = jump->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    jump->setPalette(red);
    auto *query = dialogButton(this, "SpeedButton4", u"高级查询(&F)"_s);
    auto *close = dialogButton(this, "SpeedButton8", u"关闭窗口(&C)"_s);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"编号姓名查找："_s));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(new QLabel(u"查找到的人员："_s));
    searchRow->addWidget(m_foundCount);
    auto *moveRow = new QHBoxLayout;
    for (QPushButton *b : {addOne, addAll, removeOne, removeAll}) {
        b->setFixedWidth(40);
        moveRow->addWidget(b);
    }
    moveRow->addStretch();
    moveRow->addWidget(new QLabel(u"已选择的人员："_s));
    moveRow->addWidget(m_pickedCount);
    auto *right = new QVBoxLayout;
    right->addLayout(searchRow);
    right->addWidget(m_foundGrid, 1);
    right->addLayout(moveRow);
    right->addWidget(m_pickedGrid, 1);
    auto *far = new QVBoxLayout;
    for (QPushButton *b : {jump, query, close}) {
        b->setMinimumHeight(48);
        far->addWidget(b);
    }
    far->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addWidget(m_tree);
    main->addLayout(right, 1);
    main->addLayout(far);
    resize(kWidth, kHeight);
    // Not resizable: the window manager draws no resize handle under it.
    fixDialogSize(this);

    // textChanged fires on every edit, so each keystroke runs a search of its own; Enter does not
    // search but confirms the picks.
    connect(m_search, &QLineEdit::textChanged, this, &TfrmSelYg::Edit1Change);
    connect(m_search, &QLineEdit::returnPressed, this, &TfrmSelYg::confirmPicks);
    connect(m_tree, &QTreeWidget::itemClicked, this, &TfrmSelYg::listDepartment);
    connect(addOne, &QPushButton::clicked, this, &TfrmSelYg::addEmployee);
    connect(m_foundGrid, &DataGrid::rowDoubleClicked, this, &TfrmSelYg::addEmployee);
    connect(addAll, &QPushButton::clicked, this, &TfrmSelYg::addAll);
    connect(removeOne, &QPushButton::clicked, this, &TfrmSelYg::removeEmployee);
    connect(m_pickedGrid, &DataGrid::rowDoubleClicked, this, &TfrmSelYg::removeEmployee);
    connect(removeAll, &QPushButton::clicked, this, &TfrmSelYg::removeAll);
    connect(query, &QPushButton::clicked, this, &TfrmSelYg::queryEmployees);
    connect(jump, &QPushButton::clicked, this, &TfrmSelYg::confirmPicks);
    connect(close, &QPushButton::clicked, this, &TfrmSelYg::closeWindow);
}

void TfrmSelYg::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    formShow();
}

// Runs at each show, because the dialog object can be used many times. isOk is cleared before
// anything is read, so a result from an earlier use cannot pass for a new one.
void TfrmSelYg::formShow()
{
    m_foundCount->setText(u"0"_s);
    m_pickedCount->setText(u"0"_s);
    isOk = false;
    try {
        loadDepTree(m_dm, m_tree);
        m_picks.open();
    } catch (const DbError &e) {
        showDbError(e, u"读取部门和已选择的员工失败，列表是空的。"_s);
    }
    // Set outside the try block, so the grids get their headings even when the reading above
    // failed.
    m_foundGrid->setColumns(identityColumns("编号", "姓名"));
    m_pickedGrid->setColumns(identityColumns("员工编号", "员工姓名"));
    countFound();
    countPicked();
    sayDroppedPicks();
    // The search box keeps the text of the previous use.
}

// The return value tells confirmPicks to stop; formShow ignores it, since there the message alone
// is enough.
bool TfrmSelYg::sayDroppedPicks()
{
    if (m_picks.dropped().isEmpty())
        return false;
    prompt().message(EmployeePicks::droppedMessage(m_picks.dropped()), kCaption, Prompt::Icon::Exclamation);
    return true;
}

void TfrmSelYg::countFound()
{
    m_foundCount->setText(QString::number(m_picks.found().recordCount()));
}

void TfrmSelYg::countPicked()
{
    m_pickedCount->setText(QString::number(m_picks.picked().recordCount()));
}

void TfrmSelYg::Edit1Change()
{
    // A text that cannot be searched leaves the found list as it was.
    if (const auto problem = EmployeePicks::searchProblem(m_search->text()))
        return prompt().message(*problem, kCaption, Prompt::Icon::Exclamation);
    try {
        m_picks.search(m_search->text());
    } catch (const DbError &e) {
        showDbError(e, u"查找员工失败，列表是空的。"_s);
    }
    // Also reached after a failed search, so the counter follows the record set and does not keep
    // the number of the previous search.
    countFound();
}

void TfrmSelYg::listDepartment()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    try {
        if (!node)
            throw DepOutsideScope("no department node selected");
        const QString text = node->text(0);
        // The root and the operator's first department are recognised by their node text and list
        // the whole scope. Any other node is turned into its department path, and that path
        // selects the employees.
        if (text == m_dm.rootDep || text == m_dm.op.firstDep)
            m_picks.showScope();
        else
            m_picks.showDepartment(getDepPath(m_dm.op, node));
    } catch (const std::exception &) {
        prompt().message(u"无权操作！"_s, kCaption, Prompt::Icon::Exclamation);
        return;
    }
    countFound();
}

// The query builder is a shared window owned elsewhere. It has to be prepared before exec, and its
// whereStr may be used only when isOk is set afterwards; a cancelled query leaves the found list
// and its counter untouched.
void TfrmSelYg::queryEmployees()
{
    try {
        m_finder.prepareArchive();
    } catch (const DbError &e) {
        showDbError(e, u"准备员工查询失败，没有查询任何内容。"_s);
        return;
    }
    m_finder.exec();
    if (!m_finder.isOk)
        return;
    try {
        // Without sort entries of its own the list comes in number order.
        const bool sorted = m_finder.whereStr != m_finder.lastWhere;
        // An SQL statement takes one order by at its end. When whereStr equals lastWhere no sort
        // was added, so " order by [编号]" is appended; when they differ, whereStr already carries
        // its sorting and is passed on unchanged.
        m_picks.showQuery(m_finder.whereStr + (sorted ? QString() : u" order by [编号]"_s));
    } catch (const DbError &e) {
        showDbError(e, u"查询员工失败，列表是空的。"_s);
    }
    countFound();
}

void TfrmSelYg::add(bool all)
{
    // isOpen is tested first because the found list may not have been opened by any search yet;
    // both cases get the same message.
    if (!m_picks.found().isOpen() || m_picks.found().isEmpty()) {
        prompt().message(u"请先查找员工！"_s, kCaption, Prompt::Icon::Exclamation);
        return;
    }
    try {
        if (all)
            m_picks.addAll();
        else
            m_picks.addCurrent();
    } catch (const DbError &e) {
        showDbError(e, (all ? u"选择全部员工失败，已选择的员工没有改变。"_s : u"选择当前员工失败，已选择的员工没有改变。"_s));
    }
    // Counted after a failure too, so the label shows what the pick list really holds.
    countPicked();
}

void TfrmSelYg::addEmployee()
{
    add(false);
}

void TfrmSelYg::addAll()
{
    add(true);
}

void TfrmSelYg::removeEmployee()
{
    try {
        m_picks.removeCurrent();
    } catch (const DbError &e) {
        showDbError(e, u"去掉当前选择的员工失败，已选择的员工没有改变。"_s);
    }
    countPicked();
}

void TfrmSelYg::removeAll()
{
    try {
        m_picks.removeAll();
    } catch (const DbError &e) {
        showDbError(e, u"去掉全部选择的员工失败，已选择的员工没有改变。"_s);
    }
    countPicked();
}

// Accepts only when the pick list could be read again, nothing was dropped from it and at least
// one employee remains. Each other outcome gives its message and leaves the dialog open.
void TfrmSelYg::confirmPicks()
{
    bool any = false;
    try {
        any = m_picks.reopenPicked();
    } catch (const DbError &e) {
        showDbError(e, u"读取已选择的员工失败，没有选择任何员工。"_s);
        return;
    }
    countPicked();
    // Picks that left the scope meanwhile are told and the list shown again.
    if (sayDroppedPicks())
        return;
    // Tested after the dropped picks: if every pick was dropped, the operator is told about those
    // and not merely asked to choose somebody.
    if (!any) {
        prompt().message(u"请选择一个员工！"_s, kCaption, Prompt::Icon::Exclamation);
        m_search->setFocus();
        return;
    }
    acceptWithResult();
}

void TfrmSelYg::closeWindow()
{
    // isOk is not touched here; it is still false from formShow, so the caller sees a cancel.
    reject();
}
