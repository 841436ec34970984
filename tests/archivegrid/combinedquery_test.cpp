// The combined multi-table query as an operator builds it: display columns,
// conditions, the generated select and its bound values, the result window,
// and saved queries.
#include "archive/combinedquery.h"
#include "archive/findZhDlg.h"
#include "archive/zhfindDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/query/findDlg.h"
#include "frame/query/savedconditions.h"
#include "frame/records/refusal.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/gbk.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"
#include "support/previewcapture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives the builder and the result window through their widgets against a small seeded database,
// then checks prompts, SQL text, bound values, listed rows and stored rows. The fixture seeds the
// data and its helpers play the operator: display columns are added first, because page 2 will not
// open without them, then conditions, and then a query is run or saved. Display columns live in
// the table 综合查询 under the operator's name, so several tests check that table beside the grid. A
// query opens a modal window, so whatever a test does with it runs from a timer while the click is
// still waiting.
const QString kExample = u"select 人事档案.编号 as 编号,人事档案.姓名 as 姓名,合同管理.合同类型 as 合同类型 from 人事档案,合同管理 where "
    "人事档案.编号=合同管理.员工编号 and (人事档案.年龄>=:d0 and 合同管理.合同类型 like:d1)"_s;

class CombinedQuery : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // The result window prints and exports for an operator who may.
        dm.op.rightPrint = true;
        // 1003 and 1004 work outside the operator's scope 总公司\生产部.
        const char *const people[][5] = {
            {"1001", "张三", "男", "35", "总公司\\生产部"},
            {"1002", "李四", "女", "28", "总公司\\生产部\\一车间"},
            {"1003", "王五", "男", "40", "总公司\\销售部"},
            {"1004", "赵六", "女", "50", "总公司\\销售部"},
        };
        // Everyone starts with the birth date 1980-01-01, written as a literal in the insert.
        // Tests that need people told apart by date update single rows first.
        for (const auto &p : people)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[性别],[年龄],[所属部门],[出生日期]) "
                                     "values (?,?,?,?,?,'1980-01-01')"_s,
                      {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                       QString::fromUtf8(p[3]).toInt(), QString::fromUtf8(p[4])});
        // 1004 has no contract; 1003's type holds a capital W.
        addContract("1001", "w类合同");
        // The pattern %w% has to find 1001 and 1002 at the start of the text and 1003 at its end,
        // so the expected lists need a blank-free match on both sides and a like that ignores
        // case.
        addContract("1002", "w短期");
        addContract("1003", "劳务W");
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerCombinedQuery(*windows);
    }
    void TearDown() override
    {
        // Left to the destructor, the registry would outlive the base class's TearDown, although
        // its windows were built on dm.
        windows.reset();
        DataModuleTest::TearDown();
    }

    void addContract(const char *employee, const char *type)
    {
        db().exec(u"insert into [合同管理] ([员工编号],[合同类型]) values (?,?)"_s,
                  {QString::fromUtf8(employee), QString::fromUtf8(type)});
    }

    // Calls with the same registry give the same window. It is shown only when hidden, so a second
    // call in a test does not disturb an open builder, while a call after close() or hide() runs
    // the showing again.
    TfrmFindZh *builder(WindowRegistry &registry)
    {
        auto *w = registry.as<TfrmFindZh>(u"TfrmFindZh"_s);
        if (!w->isVisible())
            w->show();
        return w;
    }
    TfrmFindZh *builder() { return builder(*windows); }


    // Page 1: the table, the checked columns, >>.
    static void addColumns(QWidget *w, const QString &table, const QStringList &columns)
    {
        // Choosing the table fills ListView1 with that table's columns, so it has to come before
        // the search for items.
        child<QComboBox>(w, "ComboBox1")->setCurrentText(table);
        auto *list = child<QTreeWidget>(w, "ListView1");
        for (const QString &c : columns) {
            const auto found = list->findItems(c, Qt::MatchExactly);
            // A failed ASSERT leaves only this helper, not the calling test, which then goes on
            // with fewer columns checked.
            ASSERT_EQ(found.size(), 1) << c.toStdString();
            found.first()->setCheckState(0, Qt::Checked);
        }
        click(w, "SpeedButton1");
    }

    static void clickColumn(QWidget *w, const QString &column)
    {
        auto *list = child<QTreeWidget>(w, "ListView2");
        const auto found = list->findItems(column, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << column.toStdString();
        // The click is a real mouse event at viewport coordinates. An item scrolled out of view
        // has its rectangle outside the viewport, and the click would miss it.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

    // Page 2: table, column, operator, value, logic word, ＋.
    static void addCondition(QWidget *w, const QString &table, const QString &column, const QString &op,
                             const QString &value, const QString &join = u"并且"_s)
    {
        // Changing the page passes the builder's own check: without display columns the tab goes
        // back to page 1 and a prompt appears.
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        auto *tables = child<QComboBox>(w, "ComboBox2");
        // ComboBox2 offers the tables that have display columns. For another table findText gives
        // -1, which clears the choice, so the table's columns must be added beforehand.
        if (tables->currentText() != table)
            tables->setCurrentIndex(tables->findText(table));
        // The column comes before the operator and the value, because clicking it refills
        // ComboBox4 and for 所属部门 even asks for a department. A value typed earlier could be
        // replaced.
        clickColumn(w, column);
        child<QComboBox>(w, "ComboBox3")->setCurrentText(op);
        child<QComboBox>(w, "ComboBox4")->setEditText(value);
        // The logic word joins this condition to the one after it, so the word of the last
        // condition does not appear in the select.
        child<QComboBox>(w, "ComboBox5")->setCurrentText(join);
        click(w, "SpeedButton2");
    }

    // The usual example: 编号, 姓名, 合同类型; 年龄 >= 30 并且 合同类型 模糊匹配 w.
    void buildExample(QWidget *w, const QString &join = u"并且"_s)
    {
        // The archive columns must come first, since a column of another table is refused until
        // 人事档案 has one. The parameter join goes on the first condition, the only place here where
        // it affects the text.
        addColumns(w, u"人事档案"_s, {u"编号"_s, u"姓名"_s});
        addColumns(w, u"合同管理"_s, {u"合同类型"_s});
        addCondition(w, u"人事档案"_s, u"年龄"_s, u">="_s, u"30"_s, join);
        addCondition(w, u"合同管理"_s, u"合同类型"_s, u"模糊匹配"_s, u"w"_s);
    }

    // Runs `action`, which shows the result window modally, and returns the
    // employee numbers it listed (empty when it did not show).
    QStringList resultOf(const std::function<void()> &action, const std::function<void(TfrmZhfind *)> &look = {})
    {
        auto *result = windows->as<TfrmZhfind>(u"TfrmZhfind"_s);
        QStringList listed;
        bool shown = false;
        // The window sizes its columns under a wait window while it shows,
        // which lets timers run: act once it is up and the wait is over.
        QTimer poll;
        // The action blocks inside the modal window, so this handler is the only way to reach the
        // window while it is open. Ticks that find it hidden, or a wait window still open, do
        // nothing and leave the work to a later tick.
        QObject::connect(&poll, &QTimer::timeout, result, [&] {
            if (!result->isVisible() || WaitWindow::openCount() > 0)
                return;
            // Stopped before `look` runs, because `look` may open a preview or a prompt whose
            // event loop would deliver another tick and enter this handler again.
            poll.stop();
            shown = true;
            // The rows are read by the name 编号, so the query that is run must display that column.
            RecordSet *rs = result->grid()->recordSet();
            for (int r = 0; r < rs->recordCount(); ++r)
                listed << rs->valueAt(r, u"编号"_s).toString();
            if (look)
                look(result);
            // Closing the window is what lets `action` return. A failed ASSERT inside `look` only
            // leaves `look`, so this line is still reached.
            click(result, "SpeedButton3");
        });
        poll.start(10);
        action();
        EXPECT_FALSE(result->isVisible());
        // The generated select has no order by, so the numbers are sorted to make the comparison
        // independent of the order in which the database returns them.
        listed.sort();
        return shown ? listed : QStringList();
    }

    int count(const QString &sql, const QVariantList &binds = {}) { return db().scalar(sql, binds).toInt(); }

    TempProgramFolder folder;
    std::unique_ptr<WindowRegistry> windows;
    // Records each prompt and supplies typed answers. An answer must be queued with answerText
    // before the click that asks for it.
    ScriptedPrompt script;
};

KORVAN_ENGINES(CombinedQuery);

TEST_P(CombinedQuery, ColumnListsLeaveOutTheDocumentedColumns)
{
    const QStringList archive = combined::columnList(db(), u"人事档案"_s);
    EXPECT_EQ(archive.first(), u"编号"_s);
    for (const char *gone : {"附件1", "附件5", "简历", "照片", "社会关系", "学习经历", "工作经历", "奖励处分", "密码"})
        EXPECT_FALSE(archive.contains(QString::fromUtf8(gone))) << gone;
    EXPECT_FALSE(archive.contains(u"Image"_s, Qt::CaseInsensitive));
    // 附件6 stays although 附件1 and 附件5 go, so columns are dropped by their full name and not by the
    // prefix 附件.
    EXPECT_TRUE(archive.contains(u"附件6"_s));
    EXPECT_TRUE(archive.contains(u"年龄"_s));
    EXPECT_EQ(combined::columnList(db(), u"物品领用"_s),
              (QStringList{u"物品编号"_s, u"物品名称"_s, u"物品类型"_s,
                           u"单价"_s, u"领用数量"_s, u"金额"_s,
                           u"领用日期"_s}));
    // A table the query does not offer gives an empty list, neither an error nor its real columns.
    EXPECT_TRUE(combined::columnList(db(), u"管理员"_s).isEmpty());
    EXPECT_EQ(child<QComboBox>(builder(), "ComboBox1")->count(), 12);
}

TEST_P(CombinedQuery, RefusalsEachInTheirPlace)
{
    TfrmFindZh *w = builder();
    auto *pages = child<QTabWidget>(w, "PageControl1");

    // The generated where clause ties the other tables to 人事档案.编号, which is why an archive column
    // has to be there first.
    addColumns(w, u"合同管理"_s, {u"合同类型"_s});
    EXPECT_EQ(script.last().text, u"请先选择【人事档案】表中的列名！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    addColumns(w, u"人事档案"_s, {});
    EXPECT_EQ(script.last().text, u"请选中列名！"_s);

    pages->setCurrentIndex(1);
    EXPECT_EQ(script.last().text, u"请先设置要显示的列名！"_s);
    EXPECT_EQ(pages->currentIndex(), 0);
    // The refused attempts above must not have written anything to the stored display columns.
    EXPECT_EQ(count(u"select count(*) from [综合查询]"_s), 0);

    // >> twice adds each pair once.
    addColumns(w, u"人事档案"_s, {u"编号"_s, u"年龄"_s});
    click(w, "SpeedButton1");
    EXPECT_EQ(count(u"select count(*) from [综合查询]"_s), 2);
    EXPECT_EQ(w->findChild<DataGrid *>(u"DBGridEh1"_s)->recordSet()->recordCount(), 2);

    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->currentIndex(), 1);
    auto *tables = child<QComboBox>(w, "ComboBox2");
    // Only 人事档案 has display columns by now, so it is the only table offered. It is not
    // preselected, which is what makes the first refusal below possible.
    EXPECT_EQ(tables->count(), 1);
    EXPECT_EQ(tables->currentIndex(), -1);
    script.clear();
    // The checks run in a fixed order: table, column, operator, value, then the value's type. Each
    // step below satisfies one more of them, so each click must stop at the next prompt.
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, u"请先选择要查询的表！"_s);
    tables->setCurrentIndex(0);
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, u"请选中要查询的列名！"_s);
    clickColumn(w, u"年龄"_s);
    EXPECT_EQ(child<QLabel>(w, "Label3")->text(), u"年龄"_s);
    child<QComboBox>(w, "ComboBox3")->setCurrentIndex(-1);
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, u"比较符号不能为空！"_s);
    child<QComboBox>(w, "ComboBox3")->setCurrentText(u">="_s);
    // Two blanks count as an empty value.
    child<QComboBox>(w, "ComboBox4")->setEditText(u"  "_s);
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, u"查询数值不能为空！"_s);

    // Values a number or a date column cannot hold never reach a query.
    child<QComboBox>(w, "ComboBox4")->setEditText(u"abc"_s);
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, u"【年龄】的查询数值必须是数字！"_s);
    // 2023 is not a leap year, so the text has the right form but names no day.
    addCondition(w, u"人事档案"_s, u"出生日期"_s, u"="_s, u"2023-02-29"_s);
    EXPECT_EQ(script.last().text, u"【出生日期】的查询数值必须是日期（yyyy-mm-dd）！"_s);
    // The value 3 would be a valid number; it is the operator that is refused on a numeric column.
    addCondition(w, u"人事档案"_s, u"年龄"_s, u"模糊匹配"_s, u"3"_s);
    EXPECT_EQ(script.last().text, u"【年龄】是数字列，不能模糊匹配！"_s);
    EXPECT_EQ(child<QTreeWidget>(w, "ListView3")->topLevelItemCount(), 0);

    // Running and saving share this refusal. Display columns are present here, so the missing
    // conditions alone make the query incomplete.
    click(w, "BitBtn1");
    EXPECT_EQ(script.last().text, u"查询信息不全！"_s);
    click(w, "BitBtn4");
    EXPECT_EQ(script.last().text, u"查询信息不全！"_s);
    EXPECT_FALSE(windows->as<TfrmZhfind>(u"TfrmZhfind"_s)->isVisible());
}

// A date condition takes what the date box takes: a calendar date,
// 'yyyy-m-d' with blanks around it; a date followed by other text, a day the
// calendar lacks and an empty value are refused before any query runs.
TEST_P(CombinedQuery, ADateConditionTakesOnlyACalendarDate)
{
    // After the two updates only 1001 and 1004 keep 1980-01-01, so each accepted date has its own
    // expected list and a wrongly read date would show up in the rows.
    db().exec(u"update [人事档案] set [出生日期]='1990-06-15' where [编号]='1002'"_s);
    db().exec(u"update [人事档案] set [出生日期]='1975-03-03' where [编号]='1003'"_s);
    const QString notADate = u"【出生日期】的查询数值必须是日期（yyyy-mm-dd）！"_s;
    const struct {
        const char *value;
        // The word date is a marker that stands for the longer text in notADate; other non-null
        // values are the expected prompt itself.
        const char *refusal; // nullptr: added, and the query lists `rows`
        QStringList rows;
    } cases[] = {
        {"1980-01-01", nullptr, {u"1001"_s, u"1004"_s}},
        {"1980-1-1", nullptr, {u"1001"_s, u"1004"_s}},
        {" 1990-06-15 ", nullptr, {u"1002"_s}},
        {"1980-01-01abc", "date", {}},
        {"1980-01-011", "date", {}},
        {"1980/01/01", "date", {}},
        {"2023-02-29", "date", {}},
        {"1980-13-01", "date", {}},
        {"", "查询数值不能为空！", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        TfrmFindZh *w = builder();
        addColumns(w, u"人事档案"_s, {u"编号"_s});
        // Clears the record so that the comparison with script.texts() sees only the prompts this
        // value causes.
        script.clear();
        addCondition(w, u"人事档案"_s, u"出生日期"_s, u"="_s, QString::fromUtf8(c.value));
        auto *rows = child<QTreeWidget>(w, "ListView3");
        if (c.refusal) {
            // The whole list of prompts is compared, so a second prompt for the same value would
            // fail as well.
            EXPECT_EQ(script.texts(),
                      QStringList{qstrcmp(c.refusal, "date") == 0 ? notADate : QString::fromUtf8(c.refusal)});
            EXPECT_EQ(rows->topLevelItemCount(), 0);
        } else {
            EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
            ASSERT_EQ(rows->topLevelItemCount(), 1);
            EXPECT_EQ(resultOf([&] { click(w, "BitBtn1"); }), c.rows);
        }
        // The next round shows the builder again and asserts exactly one condition row after an
        // accepted value, so this round's condition must be gone by then.
        w->close();
    }
}

TEST_P(CombinedQuery, TheExampleRunsWithBoundValuesAcrossAllDepartments)
{
    TfrmFindZh *w = builder();
    buildExample(w);
    auto *rows = child<QTreeWidget>(w, "ListView3");
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(1)->text(5), u"合同管理.合同类型"_s);

    int columns = 0;
    // The column count is taken while the window is up, because resultOf has already closed it
    // when it returns.
    const QStringList listed = resultOf([&] { click(w, "BitBtn1"); }, [&](TfrmZhfind *r) {
        columns = static_cast<int>(r->grid()->columns().size());
        EXPECT_EQ(r->windowTitle(), u"高级综合查询"_s);
        EXPECT_TRUE(r->windowState().testFlag(Qt::WindowMaximized));
    });
    EXPECT_EQ(w->queryText(), kExample);
    // 1003 works outside the operator's scope; 1002 is too young; 1004 has no contract.
    EXPECT_EQ(listed, (QStringList{u"1001"_s, u"1003"_s}));
    EXPECT_EQ(columns, 3);
    // Text column 4 holds the condition's SQL fragment. The parameter number follows the row's
    // position, so the first row uses :d0 and the second :d1.
    EXPECT_EQ(rows->topLevelItem(0)->text(4), u"人事档案.年龄>=:d0"_s);
    EXPECT_EQ(rows->topLevelItem(1)->text(4), u"合同管理.合同类型 like:d1"_s);

    // The values bound: "30" as typed, "%w%" for 模糊匹配.
    QList<combined::Condition> conditions = w->conditions();
    // Builds the same select again without the window's run button, from the display columns
    // stored under the operator's name and the conditions the window holds.
    const combined::BuiltQuery built =
        combined::buildQuery(db(), combined::DisplayColumns(db(), dm.op.oprName).rows(), conditions);
    EXPECT_EQ(built.text, kExample);
    // The age is bound as the text 30, not as an integer, and the like pattern gets its percent
    // signs in the value instead of in the SQL text.
    EXPECT_EQ(built.values, (QVariantList{u"30"_s, u"%w%"_s}));
    EXPECT_TRUE(w->isVisible());
}

TEST_P(CombinedQuery, TheShapesOfTheWhereClause)
{
    struct Case {
        QList<combined::DisplayColumn> display;
        QList<combined::Condition> conditions;
        QString text;
        QStringList rows;
    };
    const QString archive = u"人事档案"_s;
    const QString contract = u"合同管理"_s;
    // The join passed here is the word towards the following condition. In the first case 或者 on
    // the age row gives the "or" between :d0 and :d1, and 并且 on the last row leaves no trace.
    const auto cond = [](const QString &table, const char *column, const char *op, const char *value, const char *join) {
        combined::Condition c;
        c.table = table;
        c.column = QString::fromUtf8(column);
        c.op = QString::fromUtf8(op);
        c.value = QString::fromUtf8(value);
        c.join = QString::fromUtf8(join);
        return c;
    };
    // In the first case nobody with a contract has reached 45, so 1001, 1002 and 1003 come in
    // through the like alone. And binds tighter than or: without the parentheses a matching
    // contract would be paired with all four people, 1004 included. In the third case everyone
    // meets the date condition, and <> removes 1003.
    const QList<Case> cases = {
        // 或者 stays inside the parentheses: every row satisfies the join (1004 has no contract).
        {{{u"编号"_s, archive}, {u"合同类型"_s, contract}},
         {cond(archive, "年龄", ">=", "45", "或者"), cond(contract, "合同类型", "模糊匹配", "w", "并且")},
         u"select 人事档案.编号 as 编号,合同管理.合同类型 as 合同类型 from 人事档案,合同管理 where "
                        "人事档案.编号=合同管理.员工编号 and (人事档案.年龄>=:d0 or 合同管理.合同类型 like:d1)"_s,
         {u"1001"_s, u"1002"_s, u"1003"_s}},
        // Archive columns only: the conditions follow " where " at once.
        {{{u"编号"_s, archive}},
         {cond(archive, "性别", "=", "女", "并且")},
         u"select 人事档案.编号 as 编号 from 人事档案 where (人事档案.性别=:d0)"_s,
         {u"1002"_s, u"1004"_s}},
        // A date compared as a date, and <> on a module column.
        {{{u"编号"_s, archive}, {u"合同类型"_s, contract}},
         {cond(archive, "出生日期", "<=", "1980-1-1", "并且"), cond(contract, "合同类型", "<>", "劳务W", "并且")},
         u"select 人事档案.编号 as 编号,合同管理.合同类型 as 合同类型 from 人事档案,合同管理 where "
                        "人事档案.编号=合同管理.员工编号 and (人事档案.出生日期<=:d0 and 合同管理.合同类型<>:d1)"_s,
         {u"1001"_s, u"1002"_s}},
    };
    for (Case c : cases) {
        const combined::BuiltQuery built = combined::buildQuery(db(), c.display, c.conditions);
        EXPECT_EQ(built.text, c.text);
        RecordSet rs(db());
        // The values travel beside the text and are bound to :d0, :d1 and so on when the query
        // opens.
        combined::openQuery(rs, built.text, built.values);
        QStringList listed;
        for (int r = 0; r < rs.recordCount(); ++r)
            listed << rs.valueAt(r, u"编号"_s).toString();
        listed.sort();
        EXPECT_EQ(listed, c.rows) << c.text.toStdString();
    }
    // Identifiers come only from the column lists.
    QList<combined::Condition> injected = {cond(archive, "年龄=年龄 or 1", "=", "1", "并且")};
    // Table and column names cannot be bound as parameters, so buildQuery checks them and throws
    // DbError for a name it does not know.
    EXPECT_THROW(combined::buildQuery(db(), {{u"编号"_s, archive}}, injected), DbError);
    QList<combined::Condition> none;
    // The same check covers display columns: 密码 is left out of columnList, so asking for it by
    // name throws too.
    EXPECT_THROW(combined::buildQuery(db(), {{u"密码"_s, archive}}, none), DbError);
}

TEST_P(CombinedQuery, ChecksAndRemovingDisplayColumns)
{
    TfrmFindZh *w = builder();
    auto *list = child<QTreeWidget>(w, "ListView1");
    const auto checked = [list] {
        int n = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            n += list->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
        return n;
    };
    const int all = list->topLevelItemCount();
    // SpeedButton6 checks all items, SpeedButton7 unchecks all, and SpeedButton8 inverts. With
    // only the first item checked, inverting leaves all - 1 checked and the first one clear.
    click(w, "SpeedButton6");
    EXPECT_EQ(checked(), all);
    click(w, "SpeedButton7");
    EXPECT_EQ(checked(), 0);
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    click(w, "SpeedButton8");
    EXPECT_EQ(checked(), all - 1);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    click(w, "SpeedButton7");

    // 姓名 is named before 编号 on purpose: the stored order must still put 编号 first.
    addColumns(w, u"人事档案"_s, {u"姓名"_s, u"编号"_s});
    addColumns(w, u"合同管理"_s, {u"合同类型"_s});
    RecordSet *shown = w->findChild<DataGrid *>(u"DBGridEh1"_s)->recordSet();
    // Tables in list order, columns in their table's field order.
    ASSERT_EQ(shown->recordCount(), 3);
    EXPECT_EQ(shown->valueAt(0, u"列名"_s).toString(), u"编号"_s);
    EXPECT_EQ(shown->valueAt(2, u"表"_s).toString(), u"合同管理"_s);

    // < on both archive rows: the join then names a table the query lacks,
    // and the database refuses it; the builder stays as it was.
    shown->setRecNo(1);
    click(w, "SpeedButton3");
    shown->setRecNo(1);
    click(w, "SpeedButton3");
    ASSERT_EQ(shown->recordCount(), 1);
    addCondition(w, u"合同管理"_s, u"合同类型"_s, u"="_s, u"w类合同"_s);
    script.clear();
    auto *result = windows->as<TfrmZhfind>(u"TfrmZhfind"_s);
    // No result window is expected, so resultOf does not fit here. Should the window open after
    // all, this timer notes it and closes it; otherwise the click below would never return.
    QTimer closer;
    bool resultShown = false;
    QObject::connect(&closer, &QTimer::timeout, result, [&] {
        if (result->isVisible()) {
            resultShown = true;
            result->reject();
        }
    });
    closer.start(10);
    click(w, "BitBtn1");
    EXPECT_FALSE(resultShown);
    // Exactly one prompt since the clear: the database's error, not one of the builder's own
    // refusals.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(child<QTreeWidget>(w, "ListView3")->topLevelItemCount(), 1);

    click(w, "SpeedButton4");
    EXPECT_EQ(shown->recordCount(), 0);
    EXPECT_EQ(count(u"select count(*) from [综合查询]"_s), 0);
}

TEST_P(CombinedQuery, ValueListsFollowTheColumn)
{
    TfrmFindZh *w = builder();
    addColumns(w, u"人事档案"_s, {u"编号"_s});
    child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    child<QComboBox>(w, "ComboBox2")->setCurrentIndex(0);
    auto *value = child<QComboBox>(w, "ComboBox4");
    const auto items = [value] {
        QStringList out;
        for (int i = 0; i < value->count(); ++i)
            out << value->itemText(i);
        return out;
    };
    clickColumn(w, u"年龄"_s);
    // Values come from the table's data, in ascending order.
    EXPECT_EQ(items(), (QStringList{u"28"_s, u"35"_s, u"40"_s, u"50"_s}));
    clickColumn(w, u"性别"_s);
    // Two men and two women give two entries, so repeated values are listed once.
    EXPECT_EQ(items(), (QStringList{u"男"_s, u"女"_s}));
    int picked = 0;
    // Takes the place of the department choice, so no dialog opens, and counts the calls to show
    // that one click asks once.
    w->pickDepartment = [&picked]() -> std::optional<QString> {
        ++picked;
        return u"总公司\\销售部"_s;
    };
    clickColumn(w, u"所属部门"_s);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(value->currentText(), u"总公司\\销售部"_s);
}

TEST_P(CombinedQuery, TwoOperatorsKeepTheirOwnDisplayColumns)
{
    // A second operator on the same database: both builders write to one 综合查询 table, and only the
    // [opr] value tells their rows apart.
    TDataModule1 other;
    other.use(db());
    other.op.oprName = u"hr2"_s;
    // Declared after `other` and therefore destroyed before it, since its windows are built on
    // that data module.
    WindowRegistry otherWindows(other);
    registerFrameWindows(otherWindows);
    registerCombinedQuery(otherWindows);

    TfrmFindZh *mine = builder();
    addColumns(mine, u"人事档案"_s, {u"编号"_s, u"姓名"_s});
    TfrmFindZh *theirs = builder(otherWindows);
    addColumns(theirs, u"人事档案"_s, {u"编号"_s});
    // Their clearing and showing leaves mine alone.
    click(theirs, "SpeedButton4");
    // Hiding the window makes the next builder call really show it again, which runs whatever the
    // builder does on showing.
    theirs->hide();
    builder(otherWindows);
    EXPECT_EQ(count(u"select count(*) from [综合查询] where [opr]=?"_s, {u"admin"_s}), 2);
    EXPECT_EQ(mine->findChild<DataGrid *>(u"DBGridEh1"_s)->recordSet()->recordCount(), 2);
    addColumns(theirs, u"人事档案"_s, {u"年龄"_s});
    // BitBtn2 resets only the clicking operator's columns: the one row of hr2 remains and the two
    // of admin go.
    click(mine, "BitBtn2");
    EXPECT_EQ(count(u"select count(*) from [综合查询] where [opr]=?"_s, {u"hr2"_s}), 1);
    EXPECT_EQ(count(u"select count(*) from [综合查询] where [opr]=?"_s, {u"admin"_s}), 0);
}

TEST_P(CombinedQuery, SavingStoresTheTextAndEachValueOnce)
{
    TfrmFindZh *w = builder();
    buildExample(w);
    addCondition(w, u"人事档案"_s, u"性别"_s, u"="_s, u"男"_s);
    script.answerText(u"男员工合同"_s);
    click(w, "BitBtn4");
    // A successful save raises two prompts, the name input and then the confirmation, so the input
    // is the second to last entry.
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).kind, ScriptedPrompt::Kind::Input);
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).caption, u"输入"_s);
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).text,
              u"输入要保存的条件名称："_s + QString(5, QChar(0x3000)));
    EXPECT_EQ(script.last().text, u"查询条件保存成功！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(count(u"select count(*) from [综合查询条件]"_s), 1);
    // chopped(1) takes off the example's closing parenthesis, so that the third condition can be
    // appended inside it as :d2.
    EXPECT_EQ(db().scalar(u"select [条件内容] from [综合查询条件]"_s).toString(),
              kExample.chopped(1) + u" and 人事档案.性别=:d2)"_s);
    // The values come back in parameter order, :d0 to :d2, with the percent signs already part of
    // the stored pattern.
    EXPECT_EQ(SavedConditions(db()).combinedValues(u"男员工合同"_s),
              (QStringList{u"30"_s, u"%w%"_s, u"男"_s}));

    // The same name again: refused, nothing written.
    script.answerText(u"男员工合同"_s);
    click(w, "BitBtn4");
    EXPECT_EQ(script.last().text, u"此名称已经存在！请保存为其他名称！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(count(u"select count(*) from [综合查询条件]"_s), 1);
    // Still the three values of the first save, so the refused one added no rows under the
    // existing name.
    EXPECT_EQ(count(u"select count(*) from [综合查询明细]"_s), 3);

    // A name with an apostrophe; a cancelled or empty name stores nothing.
    script.answerText(u"O'Neil's"_s);
    click(w, "BitBtn4");
    EXPECT_EQ(script.last().text, u"查询条件保存成功！"_s);
    EXPECT_EQ(SavedConditions(db()).combinedValues(u"O'Neil's"_s).size(), 3);
    // The null string plays the cancelled or empty input. The count of 2 below is made up of the
    // two names saved before.
    script.answerText(QString());
    click(w, "BitBtn4");
    EXPECT_EQ(count(u"select count(*) from [综合查询条件]"_s), 2);
}

TEST_P(CombinedQuery, ARefusedValueRowLeavesNothingOfTheName)
{
    TfrmFindZh *w = builder();
    buildExample(w);
    // The database refuses just the row holding %w%, which is the second value after 30. The save
    // thus fails midway, and the name and any value already written must disappear with it.
    DbRefusal refusal(db(), u"综合查询明细"_s, u"insert"_s, u"new.\"条件明细\"='%w%'"_s,
                      u"values locked"_s);
    script.answerText(u"合同"_s);
    click(w, "BitBtn4");
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_TRUE(script.last().text.contains(u"values locked"_s)) << script.last().text.toStdString();
    EXPECT_EQ(count(u"select count(*) from [综合查询条件] where [条件名称]=?"_s, {u"合同"_s}), 0);
    EXPECT_EQ(count(u"select count(*) from [综合查询明细] where [条件名称]=?"_s, {u"合同"_s}), 0);
    // The failed save leaves both conditions in the builder, so the operator can try again.
    EXPECT_EQ(child<QTreeWidget>(w, "ListView3")->topLevelItemCount(), 2);
}

TEST_P(CombinedQuery, OpeningRerunsTheStoredQueryOnTheCurrentData)
{
    TfrmFindZh *w = builder();
    buildExample(w);
    script.answerText(u"年长合同"_s);
    click(w, "BitBtn4");
    ASSERT_EQ(script.last().text, u"查询条件保存成功！"_s);

    // New data, and a builder showing something else.
    addContract("1004", "ww");
    click(w, "BitBtn2");
    addColumns(w, u"人事档案"_s, {u"姓名"_s});

    auto *picker = windows->as<TfrmZhtj>(u"TfrmZhtj"_s);
    // Registered before the click on BitBtn5, because that click opens the picker and does not
    // return until the operator has chosen.
    whenShown(picker, [&] {
        // SpeedButton7 opens the picker's current record, so the saved name is located first.
        picker->ADOQuery1().locate(u"条件名称"_s, u"年长合同"_s);
        click(picker, "SpeedButton7");
    });
    // One click leads through the picker and then the result window. The picker is handled by
    // whenShown and the result by the polling timer. 1002 stays out, being only 28.
    const QStringList listed = resultOf([&] { click(w, "BitBtn5"); });
    EXPECT_EQ(listed, (QStringList{u"1001"_s, u"1003"_s, u"1004"_s}));
    // The builder is left as it was.
    EXPECT_EQ(count(u"select count(*) from [综合查询] where [opr]=?"_s, {dm.op.oprName}), 1);
    // Opening ran the stored text and values without loading them into the builder, whose single
    // column and empty condition list are unchanged.
    EXPECT_TRUE(w->conditions().isEmpty());
}

TEST_P(CombinedQuery, AnArchiveConditionOpenedHereShowsTheDatabasesMessage)
{
    // The stored text is a bare condition and not a full select, so running it as a statement
    // gives a syntax error.
    SavedConditions(db()).save(u"男性"_s, u"性别='男'"_s);
    TfrmFindZh *w = builder();
    auto *picker = windows->as<TfrmZhtj>(u"TfrmZhtj"_s);
    // This is the only saved entry, so no record has to be located before opening.
    whenShown(picker, [&] { click(picker, "SpeedButton7"); });
    // Should the result window show, it is noted and closed.
    auto *result = windows->as<TfrmZhfind>(u"TfrmZhfind"_s);
    bool resultShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, result, [&] {
        if (result->isVisible()) {
            resultShown = true;
            result->reject();
        }
    });
    closer.start(10);
    click(w, "BitBtn5");
    EXPECT_FALSE(resultShown);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    // Only the word syntax is looked for, ignoring case, because the full message is the
    // database's own wording.
    EXPECT_TRUE(script.last().text.contains(u"syntax"_s, Qt::CaseInsensitive)) << script.last().text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count(u"select count(*) from [人事档案]"_s), 4);
}

TEST_P(CombinedQuery, TheResultWindowFitsPrintsAndExports)
{
    // Fixes the current date, so the printed date can be compared with 2024-05-06.
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    TfrmFindZh *w = builder();
    buildExample(w);
    ReportDocument printed;
    QStringList exported;
    resultOf([&] { click(w, "BitBtn1"); }, [&](TfrmZhfind *r) {
        DataGrid *grid = r->grid();
        // A separate grid on the same records supplies the plain fitted widths. The window is
        // expected to add 20 to each, and its print grid to copy the result.
        DataGrid fitted;
        fitted.setRecordSet(grid->recordSet());
        fitted.resize(800, 400);
        fitted.autoFitColumns();
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(grid->columnWidth(c), fitted.columnWidth(c) + 20) << c;
            EXPECT_EQ(r->printGrid()->columnWidth(c), grid->columnWidth(c)) << c;
        }
        EXPECT_EQ(grid->columnTitle(3), u"合同类型"_s);
        EXPECT_FALSE(r->printGrid()->isVisible());

        printed = previewOf([&] { click(r, "SpeedButton1"); });

        // The path is given without an extension; the export adds .txt itself, as the file opened
        // below shows.
        const QString path = folder.path(u"综合"_s);
        script.answerText(path);
        auto *menu = r->findChild<QMenu *>(u"PopupMenu5"_s);
        ASSERT_NE(menu, nullptr);
        menu->actions().at(2)->trigger();
        QFile file(path + u".txt"_s);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The export is GBK text with CRLF line ends. Empty parts are skipped so that the end of
        // the last line does not count as a row.
        exported = Gbk::decode(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);

        // A click on a title sorts the rows.
        grid->clickTitle(1);
        grid->clickTitle(1);
        EXPECT_EQ(grid->recordSet()->valueAt(0, u"编号"_s).toString(), u"1003"_s);
    });
    // An ASSERT, because pages.first() below needs at least one page.
    ASSERT_GE(printed.pageCount(), 1);
    QStringList texts;
    for (const DrawItem &item : printed.pages.first().items)
        texts << item.text;
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) { return t.startsWith(u"综合查询"_s); }))
        << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(u"打印日期：2024-05-06"_s)) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(u"劳务W"_s));
    // One title line and the two people the example finds, 1001 and 1003.
    ASSERT_EQ(exported.size(), 3);
    EXPECT_TRUE(exported.at(0).startsWith(u"编号\t姓名\t合同类型"_s));
}

TEST_P(CombinedQuery, ARepeatedColumnNameShowsEachTablesOwnValues)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    // The person and the relative get different birth dates, so a column showing the other table's
    // value would be noticed.
    db().exec(u"update [人事档案] set [出生日期]='1980-02-29' where [编号]='1001'"_s);
    db().exec(u"insert into [社会关系] ([员工编号],[成员姓名],[与本人关系],[出生日期]) "
                             "values ('1001','张父','父子','1950-07-01')"_s);
    TfrmFindZh *w = builder();
    addColumns(w, u"人事档案"_s, {u"编号"_s, u"出生日期"_s});
    addColumns(w, u"社会关系"_s, {u"成员姓名"_s, u"出生日期"_s});
    addCondition(w, u"人事档案"_s, u"编号"_s, u"="_s, u"1001"_s);

    // Only the relative's 出生日期 carries its table name; the archive's column keeps the bare one.
    const QStringList titles = {u"编号"_s, u"出生日期"_s, u"成员姓名"_s,
                                u"社会关系.出生日期"_s};
    const QStringList row = {u"1001"_s, u"1980-02-29"_s, u"张父"_s,
                             u"1950-07-01"_s};
    QStringList shownTitles;
    QStringList shownRow;
    ReportDocument printed;
    QStringList exported;
    const QStringList listed = resultOf([&] { click(w, "BitBtn1"); }, [&](TfrmZhfind *r) {
        DataGrid *grid = r->grid();
        for (int c = 1; c <= static_cast<int>(grid->columns().size()); ++c) {
            // Grid columns count from 1 and rows from 0, so cellText(0, c) is the first row under
            // title c.
            shownTitles << grid->columnTitle(c);
            shownRow << grid->cellText(0, c);
        }
        printed = previewOf([&] { click(r, "SpeedButton1"); });
        const QString path = folder.path(u"亲属"_s);
        script.answerText(path);
        r->findChild<QMenu *>(u"PopupMenu5"_s)->actions().at(2)->trigger();
        QFile file(path + u".txt"_s);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        exported = Gbk::decode(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    });
    EXPECT_EQ(listed, QStringList{u"1001"_s});
    // The qualified alias contains a dot, so the select puts it in square brackets to make it a
    // single name.
    EXPECT_TRUE(w->queryText().startsWith(
        u"select 人事档案.编号 as 编号,人事档案.出生日期 as 出生日期,社会关系.成员姓名 as 成员姓名,"
                       "社会关系.出生日期 as [社会关系.出生日期] from "_s))
        << w->queryText().toStdString();

    // The window's grid.
    EXPECT_EQ(shownTitles, titles);
    EXPECT_EQ(shownRow, row);

    // The print "综合查询": the column titles, then the row, cell by cell.
    ASSERT_EQ(printed.pageCount(), 1);
    QStringList texts;
    for (const DrawItem &item : printed.pages.first().items) {
        // Only text items are kept, so other drawing items cannot come between the cells that are
        // compared as neighbours.
        if (item.kind == DrawItem::Kind::Text)
            texts << item.text;
    }
    const qsizetype head = texts.indexOf(titles.first());
    ASSERT_GE(head, 0) << texts.join(u' ').toStdString();
    EXPECT_EQ(texts.mid(head, titles.size()), titles);
    // The search for the row starts behind the titles, so it cannot match anything printed above
    // them.
    const qsizetype body = texts.indexOf(row.first(), head + titles.size());
    ASSERT_GE(body, 0) << texts.join(u' ').toStdString();
    EXPECT_EQ(texts.mid(body, row.size()), row);

    // The export.
    ASSERT_EQ(exported.size(), 2);
    EXPECT_EQ(exported.at(0), titles.join(u'\t'));
    EXPECT_EQ(exported.at(1), row.join(u'\t'));
}

TEST(CombinedQueryNames, ARepeatedNameIsQualifiedByItsTable)
{
    // DisplayColumn takes the column first and the table second; this helper turns the order round
    // so that the cases read table, then column.
    const auto col = [](const char *table, const char *column) {
        return combined::DisplayColumn{QString::fromUtf8(column), QString::fromUtf8(table)};
    };
    const struct {
        QList<combined::DisplayColumn> display;
        QStringList names;
    } cases[] = {
        // No name repeats: every alias is the bare name.
        {{col("人事档案", "编号"), col("合同管理", "合同类型"), col("社会关系", "成员姓名")},
         {u"编号"_s, u"合同类型"_s, u"成员姓名"_s}},
        // The archive keeps the bare name; the relative's column is qualified.
        {{col("人事档案", "出生日期"), col("人事档案", "政治面貌"), col("社会关系", "出生日期"), col("社会关系", "政治面貌")},
         {u"出生日期"_s, u"政治面貌"_s, u"社会关系.出生日期"_s,
          u"社会关系.政治面貌"_s}},
        // Two module tables sharing a name both say which table they are from.
        {{col("人事档案", "编号"), col("合同管理", "生效时间"), col("保险管理", "生效时间"), col("保险管理", "保险类型")},
         {u"编号"_s, u"合同管理.生效时间"_s, u"保险管理.生效时间"_s,
          u"保险类型"_s}},
        {{col("人事档案", "编号"), col("工作经历", "工作单位"), col("社会关系", "工作单位"), col("奖惩管理", "奖惩日期"),
          col("奖励处分", "奖惩日期")},
         {u"编号"_s, u"工作经历.工作单位"_s, u"社会关系.工作单位"_s,
          u"奖惩管理.奖惩日期"_s, u"奖励处分.奖惩日期"_s}},
    };
    // resultNames needs no database, so this is a plain test outside the fixture. Names come back
    // in display order, one for each column, and a name used by several tables stays bare only for
    // 人事档案.
    for (const auto &c : cases)
        EXPECT_EQ(combined::resultNames(c.display), c.names);
}

} // namespace
