/*
 * Runs the main archive window, where employees are listed, searched, added, edited, deleted and
 * changed in bulk. The list lives in m_rs and the history rows under it in m_detail, which is
 * reopened when the employee or the tab changes. Most commands follow one path: fetch a helper
 * window or ask for confirmation, let a rule module such as BatchCalc or EmployeeDelete do the
 * writing, then report. Bulk writes go to the database behind the list, so they end in showAllRows
 * to bring the new values into the grid.
 */
#include "renshiManDlg.h"

#include "addRenShiDlg.h"
#include "archivequery.h"
#include "batchcalc.h"
#include "batchmodify.h"
#include "employeedelete.h"
#include "employeesave.h"
#include "renshiJmDlg.h"
#include "subrecords.h"
#include "updateDlg.h"

#include "frame/daoru/daoruDlg.h"
#include "frame/dm.h"
#include "frame/dialogs/showPicDlg.h"
#include "frame/dmtrees.h"
#include "frame/rowidentity.h"
#include "frame/query/easyfind.h"
#include "frame/query/findDlg.h"
#include "frame/records/recordservices.h"
#include "frame/scope.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/media/jpeg.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/binders.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/datagrid.h"
#include "platform/text/apppaths.h"
#include "platform/text/clock.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/gridlayoutfile.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/korvanapplication.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The titles are also keys: selectTab and loadDetail pass them to SubRecords::pageTitled to find
// the table. 基本资料 has to stay last, because buildDetailBand preselects the last tab together with
// the basic panel.
const QStringList kTabs = {u"社会关系"_s, u"工作经历"_s, u"学习经历"_s,
                           u"奖励处分"_s, u"职称评定"_s, u"证照资料"_s,
                           u"调动记录"_s, u"合同信息"_s, u"保险记录"_s,
                           u"培训记录"_s, u"奖惩记录"_s, u"考核记录"_s,
                           u"基本资料"_s};

} // namespace

TfrmRenShiMan::TfrmRenShiMan(ShellContext &ctx, QWidget *parent)
    : ArchiveWindowBase(ctx, u"TfrmRenShiMan"_s, parent)
    , m_detail(ctx.dm.db())
{
    setWindowTitle(u"人事档案管理"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());

    auto *body = new QHBoxLayout;
    body->addWidget(treePages());
    auto *right = new QVBoxLayout;
    right->addWidget(buildSearchStrip());
    // The row index is dropped because editEmployee works on the current record of m_rs.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { editEmployee(); });
    right->addWidget(m_grid, 1);
    right->addWidget(buildDetailBand());
    body->addLayout(right, 1);
    column->addLayout(body, 1);

    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &TfrmRenShiMan::showAllF10);
}

TfrmRenShiMan::~TfrmRenShiMan() = default;

QWidget *TfrmRenShiMan::buildToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"Image1"_s);
    bar->setLayout(new QHBoxLayout);
    // Returns the button so that a caller can go on with it, as is done below for the tooltip of
    // 自定界面 and for the tree toggle.
    const auto command = [this, bar](const char *name, const char *caption, auto slot) {
        QToolButton *button = addBarButton(bar, QString::fromLatin1(name), QString::fromUtf8(caption));
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    command("SpeedButton1", "添加员工", &TfrmRenShiMan::addEmployee);
    command("SpeedButton2", "修改资料", &TfrmRenShiMan::editEmployee);
    auto *modifyMenu = new QMenu(this);
    modifyMenu->setObjectName(u"PopupMenu7"_s);
    modifyMenu->addAction(u"修改全部数据"_s, this, &TfrmRenShiMan::batchModifyAll)->setObjectName(u"MenuItem21"_s);
    modifyMenu->addAction(u"修改高级查询后的数据"_s, this, &TfrmRenShiMan::batchModifyQueried)
        ->setObjectName(u"MenuItem23"_s);
    addMenuButton(bar, u"SpeedButton12"_s, u"批量修改"_s, modifyMenu);
    addMenuButton(bar, u"SpeedButton13"_s, u"批量计算"_s, buildCalculationMenu());
    command("SpeedButton3", "单个删除", &TfrmRenShiMan::deleteEmployee);
    command("SpeedButton15", "批量删除", &TfrmRenShiMan::deleteMarkedEmployees);
    addMenuButton(bar, u"SpeedButton4"_s, u"员工查询"_s, buildQueryMenu());
    command("SpeedButton14", "显示全部", &TfrmRenShiMan::showAllRows);
    command("SpeedButton5", "自定界面", &TfrmRenShiMan::editInterface)
        ->setToolTip(u"设置列标题名、显示宽度、是否显示、是否作为查询依据"_s);
    addReportButtons(bar);
    addMenuButton(bar, u"SpeedButton7"_s, u"导出数据"_s, buildExportMenu());
    command("SpeedButton9", "导入数据", &TfrmRenShiMan::importData);
    setTreeToggle(command("SpeedButton11", "隐藏部门", &TfrmRenShiMan::toggleDepTree));
    command("SpeedButton8", "关闭窗口", &QDialog::accept);
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    return bar;
}

// The three radio buttons exclude each other because they share the strip as parent; moving one to
// another parent would let two be checked at once. The search starts out as a fuzzy one by number.
QWidget *TfrmRenShiMan::buildSearchStrip()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(u"Panel7"_s);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    m_byNumber = new QRadioButton(u"按编号"_s, strip);
    m_byNumber->setObjectName(u"RadioButton1"_s);
    m_byNumber->setChecked(true);
    m_byName = new QRadioButton(u"按姓名"_s, strip);
    m_byName->setObjectName(u"RadioButton2"_s);
    m_byPinyin = new QRadioButton(u"按拼音"_s, strip);
    m_byPinyin->setObjectName(u"RadioButton3"_s);
    m_fuzzy = new QCheckBox(u"模糊查询"_s, strip);
    m_fuzzy->setObjectName(u"CheckBox1"_s);
    m_fuzzy->setChecked(true);
    m_search = new QLineEdit(strip);
    m_search->setObjectName(u"Edit1"_s);
    m_search->setStyleSheet(u"color: blue; font-weight: bold;"_s);
    connect(m_search, &QLineEdit::returnPressed, this, &TfrmRenShiMan::quickSearch);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget *w : {static_cast<QWidget *>(m_byNumber), static_cast<QWidget *>(m_byName),
                       static_cast<QWidget *>(m_byPinyin), static_cast<QWidget *>(m_fuzzy), static_cast<QWidget *>(m_search)})
        row->addWidget(w);
    row->addWidget(new QLabel(u"回车查询"_s, strip));
    row->addStretch();
    return strip;
}

QWidget *TfrmRenShiMan::buildDetailBand()
{
    auto *band = new QWidget(this);
    band->setFixedHeight(173);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    m_tabs = new QTabBar(band);
    m_tabs->setObjectName(u"PageControl1"_s);
    for (const QString &t : kTabs)
        m_tabs->addTab(t);
    // Tabs are added and the last one selected before the signal is connected: adding the first
    // tab already emits currentChanged, and selectTab would then use m_detailStack, which does not
    // exist yet.
    m_tabs->setCurrentIndex(static_cast<int>(kTabs.size()) - 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { selectTab(m_tabs->tabText(i)); });
    left->addWidget(m_tabs);
    m_detailStack = new QStackedWidget(band);
    m_detailGrid = new DataGrid;
    m_detailGrid->setObjectName(u"DBGridEh2"_s);
    m_detailGrid->setFooterVisible(false);
    m_detailGrid->setRecordSet(&m_detail);
    // The order of adding fixes the page numbers used by selectTab: 0 is the history grid, 1 the
    // basic panel.
    m_detailStack->addWidget(m_detailGrid);
    QWidget *basic = buildBasicPanel(true);
    m_detailStack->addWidget(basic);
    // Set by hand to match the preselected tab, since no signal was connected when that tab was
    // chosen.
    m_detailStack->setCurrentIndex(1);
    left->addWidget(m_detailStack, 1);
    row->addLayout(left, 1);

    QWidget *photoPanel = buildPhotoPanel();
    row->addWidget(photoPanel);
    return band;
}

void TfrmRenShiMan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadUnlessPreloaded();
}

void TfrmRenShiMan::loadWindowData()
{
    layoutAndLoadTrees();
    // The list starts with the statement built from the operator's department right, not with the
    // whole table.
    const auto s = ArchiveQuery::scopedList(m_ctx.dm.op.depRight);
    m_rs.open(s.sql, s.binds);
}

// Gives the labels the titles set in the interface editor, matched through the object name: a row
// with 编号 5 and 标题名 "姓名" turns Label5 into "姓名：". A row whose label is not in this window is
// passed over, so renaming a label's object silently cuts it off from its title.
void TfrmRenShiMan::relabel()
{
    const Rows titles = m_ctx.dm.db().query(u"select [编号],[标题名] from [人事档案界面] order by [编号]"_s);
    for (qsizetype r = 0; r < titles.size(); ++r) {
        if (auto *label = findChild<QLabel *>(u"Label%1"_s.arg(titles.value(r, u"编号"_s).toInt())))
            label->setText(titles.value(r, u"标题名"_s).toString() + u"："_s);
    }
}

void TfrmRenShiMan::queryRan()
{
    m_ctx.dm.addHistory(u"进行【人事查询】"_s, u"成功"_s);
}

void TfrmRenShiMan::showAllF10()
{
    showAllRows();
}

void TfrmRenShiMan::quickSearch()
{
    // 0 is number, 1 name and 2 pinyin; the last is taken when neither of the first two is
    // checked. The same code goes to the check and to the statement, so both judge the text by the
    // same field.
    const int field = m_byNumber->isChecked() ? 0 : m_byName->isChecked() ? 1 : 2;
    // A text that cannot be searched for gets its message, and the rows on screen stay as they
    // were.
    if (const auto problem = ArchiveQuery::quickSearchProblem(field, m_search->text()))
        return prompt().message(*problem, u"提示"_s, Prompt::Icon::Exclamation);
    const auto s = ArchiveQuery::quickSearch(m_ctx.dm.op.depRight, field, m_fuzzy->isChecked(), m_search->text());
    open(s.sql, s.binds);
}

void TfrmRenShiMan::employeeChanged()
{
    // Called whatever tab is open; on 基本资料 loadDetail finds no page and returns at once, so no
    // query is spent.
    loadDetail();
}

void TfrmRenShiMan::selectTab(const QString &tab)
{
    // A title without a history page counts as basic, so a tab added to kTabs but unknown to
    // SubRecords would show the basic panel.
    const bool basic = SubRecords::pageTitled(tab) == nullptr;
    m_detailStack->setCurrentIndex(basic ? 1 : 0);
    if (!basic)
        loadDetail();
}

void TfrmRenShiMan::loadDetail()
{
    // The tabs are the record form's history pages: the same tables, and the
    // same rule for whose rows an operator sees.
    const SubRecords::Page *page = SubRecords::pageTitled(m_tabs->tabText(m_tabs->currentIndex()));
    if (!page || m_rs.recNo() == 0)
        return;
    // An operator without the right to these rows still gets a statement on the same table, one
    // that yields none: the columns below are built from its fields, so the tab keeps its headings
    // over an empty grid.
    const auto s = SubRecords::showsRows(m_ctx.dm.op, *page)
        ? ArchiveQuery::detailRows(page->table, m_curEmpNo)
        : ArchiveQuery::Statement{SubRecords::noRowsSql(page->table), {}};
    try {
        m_detail.open(s.sql, s.binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取员工的相关记录失败，列表是空的。"_s);
        return;
    }
    // Rebuilt at each load because every page has a table of its own. The fields in the hidden
    // list get no column; the comparison ignores case, so "SID" is left out like "sid".
    QList<GridColumn> columns;
    static const QStringList hidden = {u"编号"_s, u"员工编号"_s, u"员工姓名"_s,
                                       u"所属部门"_s, u"sid"_s};
    for (const QString &f : m_detail.fieldNames()) {
        if (!hidden.contains(f, Qt::CaseInsensitive))
            columns.append(GridColumn{.field = f, .title = f, .width = 80, .visible = true,
                                      .footer = GridColumn::Footer::None});
    }
    m_detailGrid->setColumns(columns);
    // Has to follow setColumns: the width of 80 is only a starting value that the fitting
    // replaces.
    m_detailGrid->autoFitColumns();
}

void TfrmRenShiMan::addEmployee()
{
    // The form is looked up before anything is appended, so a missing form leaves no new row
    // behind in the list.
    auto *form = m_ctx.windows.as<TfrmAddRenShi>(u"TfrmAddRenShi"_s);
    if (!form)
        return notYet(u"添加员工"_s);
    try {
        appendNewEmployee(m_rs);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"添加员工失败，没有保存任何内容。"_s);
        return;
    }
    // The form works on the same record set, whose current row is the one just appended; that is
    // why a failed append returns before this point.
    form->showRecord(m_rs);
}

void TfrmRenShiMan::editEmployee()
{
    if (auto *form = m_ctx.windows.as<TfrmAddRenShi>(u"TfrmAddRenShi"_s))
        form->showRecord(m_rs);
    else
        notYet(u"修改资料"_s);
}

void TfrmRenShiMan::deleteEmployee()
{
    if (m_rs.isEmpty() || m_rs.recNo() == 0)
        return;
    // Copied before the deletion, because afterwards the current row is another one or none, while
    // the second question and deleteLinked still need this employee's number and name.
    const QString number = m_rs.value(u"编号"_s).toString();
    const QString name = m_rs.value(u"姓名"_s).toString();
    const QString department = m_rs.value(u"所属部门"_s).toString();
    if (prompt().ask(u"是否确定删除当前员工编号为【%1】，姓名为【%2】，部门为【%3】？删除后将不能恢复！"_s
                         .arg(number, name, department),
                     u"删除确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        EmployeeDelete::deleteCurrent(m_rs, [this] { m_ctx.dm.addHistory(u"【删除员工】"_s, u"成功"_s); });
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"删除员工（员工编号：%1）失败，没有删除任何内容。"_s.arg(number));
        return;
    }
    // The linked records are a second step with its own consent. Answering no, or a failure in
    // that step, leaves the employee deleted and the linked rows in place.
    if (prompt().ask(u"员工删除成功！是否继续删除与编号为【%1】，姓名为【%2】相对应的\r\n"
                                    "合同信息/调动信息/保险信息/培训信息/证照信息/奖惩信息等？"_s
                         .arg(number, name),
                     u"确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        EmployeeDelete::deleteLinked(m_ctx.dm.db(), number);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"删除员工编号为【%1】的相关信息失败，没有删除任何内容。"_s.arg(number));
        return;
    }
    prompt().message(u"信息删除成功！"_s, u"提示"_s, Prompt::Icon::Information);
}

void TfrmRenShiMan::deleteMarkedEmployees()
{
    if (m_rs.isEmpty())
        return;
    // A copy of the marks, so that the same selection can be put back if the deletion fails.
    const QList<RecordSet::Bookmark> marks = m_grid->markedBookmarks();
    // This command needs at least two marks; a single employee goes through deleteEmployee, which
    // asks about linked records separately.
    if (marks.size() < 2) {
        prompt().message(u"请按住【shift】键用鼠标选中多条记录！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    if (prompt().ask(u"是否确定删除所选择的记录，同时删除与之相对应的\r\n"
                                    "合同信息/调动信息/保险信息/培训信息/证照信息/奖惩信息等？删除后将不能恢复！"_s,
                     u"确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        // Declared inside the try block so that the wait window is gone before either the failure
        // or the success message appears.
        WaitWindow wait(this);
        wait.setMaximum(static_cast<int>(marks.size()));
        EmployeeDelete::deleteMarked(m_rs, marks, [&wait](int done, int) { wait.setPosition(done); });
        wait.setMaximum(100);
    } catch (const DbError &e) {
        // Marks the same employees again, so that the operator can retry without selecting them
        // anew.
        m_grid->setMarkedBookmarks(marks);
        KorvanApplication::showFailure(e, u"批量删除员工失败，所选员工及其相关信息都没有删除。"_s);
        return;
    }
    m_grid->clearMarks();
    prompt().message(u"信息删除成功！"_s, u"提示"_s, Prompt::Icon::Information);
}

QMenu *TfrmRenShiMan::buildCalculationMenu()
{
    using Q = BatchCalc::Quantity;
    using P = BatchCalc::Precision;
    auto *menu = new QMenu(this);
    menu->setObjectName(u"PopupMenu6"_s);
    struct Recompute {
        const char *menu;
        Q quantity;
        std::array<const char *, 3> items; // 年, 月, 日
    };
    const Recompute groups[] = {{"计算年龄", Q::Age, {"N40", "N41", "N42"}},
                                {"计算工龄", Q::TotalSeniority, {"N44", "N45", "N47"}},
                                {"计算本单位工龄", Q::CompanySeniority, {"N49", "N46", "N48"}}};
    // The order must match the items of each group, since one index picks from both: for 计算年龄 and
    // i = 1 the action is N41 and recomputes Age to the month.
    const std::pair<P, const char *> precisions[] = {{P::Year, "精确到【年】计算"}, {P::Month, "精确到【月】计算"}, {P::Day, "精确到【日】计算"}};
    for (const Recompute &g : groups) {
        QMenu *sub = menu->addMenu(QString::fromUtf8(g.menu));
        for (int i = 0; i < 3; ++i) {
            // Copied into locals and captured by value: the action fires long after this function
            // has returned, when groups and precisions no longer exist.
            const Q quantity = g.quantity;
            const P precision = precisions[i].first;
            sub->addAction(QString::fromUtf8(precisions[i].second), this, [this, quantity, precision] { recompute(quantity, precision); })
                ->setObjectName(QString::fromLatin1(g.items[i]));
        }
    }
    menu->addSeparator();
    menu->addAction(u"根据身份证号计算性别、年龄、和出生日期"_s, this, [this] { deriveFromIdNumbers(false); })
        ->setObjectName(u"N51"_s);
    menu->addAction(u"根据身份证号计算性别、年龄、出生日期和籍贯"_s, this, [this] { deriveFromIdNumbers(true); })
        ->setObjectName(u"N52"_s);
    menu->addAction(BatchCalc::kUpgradeIdNumbers, this, &TfrmRenShiMan::upgradeIdNumbers)->setObjectName(u"N15181"_s);
    menu->addAction(BatchCalc::kRefreshPinyin, this, &TfrmRenShiMan::refreshPinyin)->setObjectName(u"N55"_s);
    return menu;
}

void TfrmRenShiMan::recompute(BatchCalc::Quantity quantity, BatchCalc::Precision precision)
{
    try {
        // The history line goes with the recomputation: both or neither.
        Transaction tx(m_ctx.dm.db());
        BatchCalc::recompute(m_ctx.dm.db(), quantity, precision, Clock::today());
        // Written before the commit, so that an error while adding the history line also undoes
        // the recomputation.
        m_ctx.dm.addHistory(BatchCalc::historyText(quantity, precision), u"成功"_s);
        tx.commit();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedAction(BatchCalc::historyText(quantity, precision)));
        return;
    }
    prompt().message(BatchCalc::doneMessage(quantity), u"提示"_s, Prompt::Icon::Information);
    showAllRows();
}

// The common frame of the walks over the operator's scope: confirm, run under a progress window,
// reload the list, report. The result is true only when the walk ran to its end; a declined
// question and a database error both give false. run is called before this returns, so the callers
// may capture their locals by reference.
bool TfrmRenShiMan::walkScope(BatchCalc::Walk walk,
                              const std::function<BatchCalc::WalkOutcome(const BatchCalc::Progress &)> &run)
{
    const QString command = BatchCalc::command(walk);
    if (prompt().ask(u"是否确定执行【%1】？"_s.arg(command), u"提示"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return false;
    BatchCalc::WalkOutcome outcome;
    try {
        WaitWindow wait(this);
        // The total arrives with each progress call, so the maximum is set each time before the
        // position: done 30 of 120 puts the bar at a quarter.
        outcome = run([&wait](int done, int total) {
            wait.setMaximum(total);
            wait.setPosition(done);
        });
        wait.setMaximum(100);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedAction(u"【"_s + command + u"】"_s));
        return false;
    }
    // The grid shows the whole scope with what the walk wrote.
    showAllRows();
    // Shown after the reload, so the operator reads it over the updated rows. An empty text means
    // there is nothing to report.
    const QString passedBy = BatchCalc::passedByMessage(walk, outcome.passedBy);
    if (!passedBy.isEmpty())
        prompt().message(passedBy, u"提示"_s, Prompt::Icon::Information);
    return true;
}

void TfrmRenShiMan::deriveFromIdNumbers(bool withPlace)
{
    // withPlace picks the command named in the question and also the work done, so the two cannot
    // differ.
    walkScope(withPlace ? BatchCalc::Walk::IdNumbersWithPlace : BatchCalc::Walk::IdNumbers,
              [&](const BatchCalc::Progress &progress) {
                  return BatchCalc::deriveFromIdNumbers(m_ctx.dm.db(), m_ctx.dm.op.depRight, withPlace, Clock::today(),
                                                        progress);
              });
}

void TfrmRenShiMan::upgradeIdNumbers()
{
    walkScope(BatchCalc::Walk::UpgradeIdNumbers, [&](const BatchCalc::Progress &progress) {
        return BatchCalc::upgradeIdNumbers(m_ctx.dm.db(), m_ctx.dm.op.depRight, progress);
    });
}

void TfrmRenShiMan::refreshPinyin()
{
    walkScope(BatchCalc::Walk::Pinyin, [&](const BatchCalc::Progress &progress) {
        return BatchCalc::refreshPinyin(m_ctx.dm.db(), m_ctx.dm.op.depRight, progress);
    });
}

// Shared by both bulk edits; where decides which rows are changed. The field lists are read and
// handed to the builder first, and a failure there ends the command before the builder opens. The
// result is true only after the update has been stored.
bool TfrmRenShiMan::runBatchModify(const QString &caption, const QString &question, const QString &where,
                                   const QString &done)
{
    auto *builder = m_ctx.windows.as<TfrmUpdate>(u"TfrmUpdate"_s);
    if (!builder) {
        notYet(u"批量修改"_s);
        return false;
    }
    try {
        const BatchModify::Fields fields = BatchModify::fieldLists(m_ctx.dm.db());
        builder->prepare(caption, fields.text, fields.number, fields.date);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"准备【%1】失败，没有修改任何内容。"_s.arg(caption));
        return false;
    }
    // The question and the update run before the builder closes: a refused
    // or failed update leaves it open with every row the operator built.
    builder->execWriting([&] {
        return writeAfterQuestion(question, [&] {
            // The history line goes with the update: both or neither.
            Transaction tx(m_ctx.dm.db());
            // The assignments are read here, inside the callback, so they are the ones on screen
            // when the operator confirms. The department right goes along with the condition,
            // whichever caller supplied it.
            BatchModify::apply(m_ctx.dm.db(), builder->assignments, where, m_ctx.dm.op.depRight);
            m_ctx.dm.addHistory(u"进行【%1】"_s.arg(caption), u"成功"_s);
            tx.commit();
        }, failedAction(u"【"_s + caption + u"】"_s));
    });
    // Covers a builder that was closed without a successful write; the list is then left as it is
    // and no message follows.
    if (!builder->isOk)
        return false;
    prompt().message(done, u"提示"_s, Prompt::Icon::Information);
    showAllRows();
    return true;
}

void TfrmRenShiMan::batchModifyAll()
{
    runBatchModify(u"人事档案_批量修改_修改全部数据"_s, u"即将要修改全部的数据，是否继续？"_s,
                   whereDep(m_ctx.dm.op.depRight), u"修改全部数据成功！"_s);
}

void TfrmRenShiMan::batchModifyQueried()
{
    auto *query = m_ctx.windows.as<Tfrmfind>(u"Tfrmfind"_s);
    // Depends on an advanced query having been run before: its condition is still held by the
    // query builder. An empty one is refused instead of being passed on as the condition of an
    // update.
    if (!query || query->lastWhere.isEmpty()) {
        prompt().message(u"请先进行员工高级查询，然后在进行查询后的批量修改！"_s, u"提示"_s,
                         Prompt::Icon::Exclamation);
        return;
    }
    // The rows the update will change, shown while the operator builds it.
    const QString where = query->lastWhere;
    open(u"select * from [人事档案] "_s + query->whereStr);
    runBatchModify(u"人事档案_批量修改_修改高级查询后显示的数据"_s, u"即将要修改高级查询后的的数据，是否继续？"_s,
                   where, u"修改高级查询的数据成功！"_s);
}

void TfrmRenShiMan::editInterface()
{
    // The archive's columns are a setting of the whole program.
    if (!checkRight(m_ctx.dm.op, &OperatorState::rightSysSet))
        return;
    auto *editor = m_ctx.windows.as<TfrmRenshiJm>(u"TfrmRenshiJm"_s);
    if (!editor) {
        notYet(u"自定界面"_s);
        return;
    }
    // The result is ignored on purpose: the editor stores each row as the operator leaves it, so
    // the table may have changed however the dialog was closed.
    editor->exec();
    // The grid and the labels take the edited table at once.
    showGrid();
}

void TfrmRenShiMan::importData()
{
    // The import window serves more than one kind of data, so the target and the title are set
    // before it opens.
    auto *import = m_ctx.windows.as<TfrmDaoRu>(u"TfrmDaoRu"_s);
    if (!import) {
        notYet(u"导入数据"_s);
        return;
    }
    import->setTarget(DaoRu::Target::archive());
    import->setWindowTitle(u"导入数据_人事档案"_s);
    import->exec();
    // Reloads however the import ended, so that rows it stored appear in the list.
    showAllRows();
}

void TfrmRenShiMan::notYet(const QString &what)
{
    sayNotAvailable(what);
}
