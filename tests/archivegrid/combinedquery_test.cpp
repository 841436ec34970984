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

namespace {

const QString kExample = QStringLiteral(
    "select 人事档案.编号 as 编号,人事档案.姓名 as 姓名,合同管理.合同类型 as 合同类型 from 人事档案,合同管理 where "
    "人事档案.编号=合同管理.员工编号 and (人事档案.年龄>=:d0 and 合同管理.合同类型 like:d1)");

class CombinedQuery : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // 1003 and 1004 work outside the operator's scope 总公司\生产部.
        const char *const people[][5] = {
            {"1001", "张三", "男", "35", "总公司\\生产部"},
            {"1002", "李四", "女", "28", "总公司\\生产部\\一车间"},
            {"1003", "王五", "男", "40", "总公司\\销售部"},
            {"1004", "赵六", "女", "50", "总公司\\销售部"},
        };
        for (const auto &p : people)
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[性别],[年龄],[所属部门],[出生日期]) "
                                     "values (?,?,?,?,?,'1980-01-01')"),
                      {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                       QString::fromUtf8(p[3]).toInt(), QString::fromUtf8(p[4])});
        // 1004 has no contract; 1003's type holds a capital W.
        addContract("1001", "w类合同");
        addContract("1002", "w短期");
        addContract("1003", "劳务W");
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerCombinedQuery(*windows);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }

    void addContract(const char *employee, const char *type)
    {
        db().exec(QStringLiteral("insert into [合同管理] ([员工编号],[合同类型]) values (?,?)"),
                  {QString::fromUtf8(employee), QString::fromUtf8(type)});
    }

    TfrmFindZh *builder(WindowRegistry &registry)
    {
        auto *w = registry.as<TfrmFindZh>(QStringLiteral("TfrmFindZh"));
        if (!w->isVisible())
            w->show();
        return w;
    }
    TfrmFindZh *builder() { return builder(*windows); }


    // Page 1: the table, the checked columns, >>.
    static void addColumns(QWidget *w, const QString &table, const QStringList &columns)
    {
        child<QComboBox>(w, "ComboBox1")->setCurrentText(table);
        auto *list = child<QTreeWidget>(w, "ListView1");
        for (const QString &c : columns) {
            const auto found = list->findItems(c, Qt::MatchExactly);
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
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

    // Page 2: table, column, operator, value, logic word, ＋.
    static void addCondition(QWidget *w, const QString &table, const QString &column, const QString &op,
                             const QString &value, const QString &join = QStringLiteral("并且"))
    {
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        auto *tables = child<QComboBox>(w, "ComboBox2");
        if (tables->currentText() != table)
            tables->setCurrentIndex(tables->findText(table));
        clickColumn(w, column);
        child<QComboBox>(w, "ComboBox3")->setCurrentText(op);
        child<QComboBox>(w, "ComboBox4")->setEditText(value);
        child<QComboBox>(w, "ComboBox5")->setCurrentText(join);
        click(w, "SpeedButton2");
    }

    // The usual example: 编号, 姓名, 合同类型; 年龄 >= 30 并且 合同类型 模糊匹配 w.
    void buildExample(QWidget *w, const QString &join = QStringLiteral("并且"))
    {
        addColumns(w, QStringLiteral("人事档案"), {QStringLiteral("编号"), QStringLiteral("姓名")});
        addColumns(w, QStringLiteral("合同管理"), {QStringLiteral("合同类型")});
        addCondition(w, QStringLiteral("人事档案"), QStringLiteral("年龄"), QStringLiteral(">="), QStringLiteral("30"), join);
        addCondition(w, QStringLiteral("合同管理"), QStringLiteral("合同类型"), QStringLiteral("模糊匹配"), QStringLiteral("w"));
    }

    // Runs `action`, which shows the result window modally, and returns the
    // employee numbers it listed (empty when it did not show).
    QStringList resultOf(const std::function<void()> &action, const std::function<void(TfrmZhfind *)> &look = {})
    {
        auto *result = windows->as<TfrmZhfind>(QStringLiteral("TfrmZhfind"));
        QStringList listed;
        bool shown = false;
        // The window sizes its columns under a wait window while it shows,
        // which lets timers run: act once it is up and the wait is over.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, result, [&] {
            if (!result->isVisible() || WaitWindow::openCount() > 0)
                return;
            poll.stop();
            shown = true;
            RecordSet *rs = result->grid()->recordSet();
            for (int r = 0; r < rs->recordCount(); ++r)
                listed << rs->valueAt(r, QStringLiteral("编号")).toString();
            if (look)
                look(result);
            click(result, "SpeedButton3");
        });
        poll.start(10);
        action();
        EXPECT_FALSE(result->isVisible());
        listed.sort();
        return shown ? listed : QStringList();
    }

    int count(const QString &sql, const QVariantList &binds = {}) { return db().scalar(sql, binds).toInt(); }

    TempProgramFolder folder;
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
};

KORVAN_ENGINES(CombinedQuery);

TEST_P(CombinedQuery, ColumnListsLeaveOutTheDocumentedColumns)
{
    const QStringList archive = combined::columnList(db(), QStringLiteral("人事档案"));
    EXPECT_EQ(archive.first(), QStringLiteral("编号"));
    for (const char *gone : {"附件1", "附件5", "简历", "照片", "社会关系", "学习经历", "工作经历", "奖励处分", "密码"})
        EXPECT_FALSE(archive.contains(QString::fromUtf8(gone))) << gone;
    EXPECT_FALSE(archive.contains(QStringLiteral("Image"), Qt::CaseInsensitive));
    EXPECT_TRUE(archive.contains(QStringLiteral("附件6")));
    EXPECT_TRUE(archive.contains(QStringLiteral("年龄")));
    EXPECT_EQ(combined::columnList(db(), QStringLiteral("物品领用")),
              (QStringList{QStringLiteral("物品编号"), QStringLiteral("物品名称"), QStringLiteral("物品类型"),
                           QStringLiteral("单价"), QStringLiteral("领用数量"), QStringLiteral("金额"),
                           QStringLiteral("领用日期")}));
    EXPECT_TRUE(combined::columnList(db(), QStringLiteral("管理员")).isEmpty());
    EXPECT_EQ(child<QComboBox>(builder(), "ComboBox1")->count(), 12);
}

TEST_P(CombinedQuery, RefusalsEachInTheirPlace)
{
    TfrmFindZh *w = builder();
    auto *pages = child<QTabWidget>(w, "PageControl1");

    addColumns(w, QStringLiteral("合同管理"), {QStringLiteral("合同类型")});
    EXPECT_EQ(script.last().text, QStringLiteral("请先选择【人事档案】表中的列名！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    addColumns(w, QStringLiteral("人事档案"), {});
    EXPECT_EQ(script.last().text, QStringLiteral("请选中列名！"));

    pages->setCurrentIndex(1);
    EXPECT_EQ(script.last().text, QStringLiteral("请先设置要显示的列名！"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询]")), 0);

    // >> twice adds each pair once.
    addColumns(w, QStringLiteral("人事档案"), {QStringLiteral("编号"), QStringLiteral("年龄")});
    click(w, "SpeedButton1");
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询]")), 2);
    EXPECT_EQ(w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->recordSet()->recordCount(), 2);

    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->currentIndex(), 1);
    auto *tables = child<QComboBox>(w, "ComboBox2");
    EXPECT_EQ(tables->count(), 1);
    EXPECT_EQ(tables->currentIndex(), -1);
    script.clear();
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, QStringLiteral("请先选择要查询的表！"));
    tables->setCurrentIndex(0);
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, QStringLiteral("请选中要查询的列名！"));
    clickColumn(w, QStringLiteral("年龄"));
    EXPECT_EQ(child<QLabel>(w, "Label3")->text(), QStringLiteral("年龄"));
    child<QComboBox>(w, "ComboBox3")->setCurrentIndex(-1);
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, QStringLiteral("比较符号不能为空！"));
    child<QComboBox>(w, "ComboBox3")->setCurrentText(QStringLiteral(">="));
    child<QComboBox>(w, "ComboBox4")->setEditText(QStringLiteral("  "));
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, QStringLiteral("查询数值不能为空！"));

    // Values a number or a date column cannot hold never reach a query.
    child<QComboBox>(w, "ComboBox4")->setEditText(QStringLiteral("abc"));
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, QStringLiteral("【年龄】的查询数值必须是数字！"));
    addCondition(w, QStringLiteral("人事档案"), QStringLiteral("出生日期"), QStringLiteral("="), QStringLiteral("2023-02-29"));
    EXPECT_EQ(script.last().text, QStringLiteral("【出生日期】的查询数值必须是日期（yyyy-mm-dd）！"));
    addCondition(w, QStringLiteral("人事档案"), QStringLiteral("年龄"), QStringLiteral("模糊匹配"), QStringLiteral("3"));
    EXPECT_EQ(script.last().text, QStringLiteral("【年龄】是数字列，不能模糊匹配！"));
    EXPECT_EQ(child<QTreeWidget>(w, "ListView3")->topLevelItemCount(), 0);

    click(w, "BitBtn1");
    EXPECT_EQ(script.last().text, QStringLiteral("查询信息不全！"));
    click(w, "BitBtn4");
    EXPECT_EQ(script.last().text, QStringLiteral("查询信息不全！"));
    EXPECT_FALSE(windows->as<TfrmZhfind>(QStringLiteral("TfrmZhfind"))->isVisible());
}

TEST_P(CombinedQuery, TheExampleRunsWithBoundValuesAcrossAllDepartments)
{
    TfrmFindZh *w = builder();
    buildExample(w);
    auto *rows = child<QTreeWidget>(w, "ListView3");
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(1)->text(5), QStringLiteral("合同管理.合同类型"));

    int columns = 0;
    const QStringList listed = resultOf([&] { click(w, "BitBtn1"); }, [&](TfrmZhfind *r) {
        columns = static_cast<int>(r->grid()->columns().size());
        EXPECT_EQ(r->windowTitle(), QStringLiteral("高级综合查询"));
        EXPECT_TRUE(r->windowState().testFlag(Qt::WindowMaximized));
    });
    EXPECT_EQ(w->queryText(), kExample);
    // 1003 works outside the operator's scope; 1002 is too young; 1004 has no contract.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("1001"), QStringLiteral("1003")}));
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows->topLevelItem(0)->text(4), QStringLiteral("人事档案.年龄>=:d0"));
    EXPECT_EQ(rows->topLevelItem(1)->text(4), QStringLiteral("合同管理.合同类型 like:d1"));

    // The values bound: "30" as typed, "%w%" for 模糊匹配.
    QList<combined::Condition> conditions = w->conditions();
    const combined::BuiltQuery built =
        combined::buildQuery(db(), combined::DisplayColumns(db(), dm.op.oprName).rows(), conditions);
    EXPECT_EQ(built.text, kExample);
    EXPECT_EQ(built.values, (QVariantList{QStringLiteral("30"), QStringLiteral("%w%")}));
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
    const QString archive = QStringLiteral("人事档案");
    const QString contract = QStringLiteral("合同管理");
    const auto cond = [](const QString &table, const char *column, const char *op, const char *value, const char *join) {
        combined::Condition c;
        c.table = table;
        c.column = QString::fromUtf8(column);
        c.op = QString::fromUtf8(op);
        c.value = QString::fromUtf8(value);
        c.join = QString::fromUtf8(join);
        return c;
    };
    const QList<Case> cases = {
        // 或者 stays inside the parentheses: every row satisfies the join (1004 has no contract).
        {{{QStringLiteral("编号"), archive}, {QStringLiteral("合同类型"), contract}},
         {cond(archive, "年龄", ">=", "45", "或者"), cond(contract, "合同类型", "模糊匹配", "w", "并且")},
         QStringLiteral("select 人事档案.编号 as 编号,合同管理.合同类型 as 合同类型 from 人事档案,合同管理 where "
                        "人事档案.编号=合同管理.员工编号 and (人事档案.年龄>=:d0 or 合同管理.合同类型 like:d1)"),
         {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}},
        // Archive columns only: the conditions follow " where " at once.
        {{{QStringLiteral("编号"), archive}},
         {cond(archive, "性别", "=", "女", "并且")},
         QStringLiteral("select 人事档案.编号 as 编号 from 人事档案 where (人事档案.性别=:d0)"),
         {QStringLiteral("1002"), QStringLiteral("1004")}},
        // A date compared as a date, and <> on a module column.
        {{{QStringLiteral("编号"), archive}, {QStringLiteral("合同类型"), contract}},
         {cond(archive, "出生日期", "<=", "1980-1-1", "并且"), cond(contract, "合同类型", "<>", "劳务W", "并且")},
         QStringLiteral("select 人事档案.编号 as 编号,合同管理.合同类型 as 合同类型 from 人事档案,合同管理 where "
                        "人事档案.编号=合同管理.员工编号 and (人事档案.出生日期<=:d0 and 合同管理.合同类型<>:d1)"),
         {QStringLiteral("1001"), QStringLiteral("1002")}},
    };
    for (Case c : cases) {
        const combined::BuiltQuery built = combined::buildQuery(db(), c.display, c.conditions);
        EXPECT_EQ(built.text, c.text);
        RecordSet rs(db());
        combined::openQuery(rs, built.text, built.values);
        QStringList listed;
        for (int r = 0; r < rs.recordCount(); ++r)
            listed << rs.valueAt(r, QStringLiteral("编号")).toString();
        listed.sort();
        EXPECT_EQ(listed, c.rows) << c.text.toStdString();
    }
    // Identifiers come only from the column lists.
    QList<combined::Condition> injected = {cond(archive, "年龄=年龄 or 1", "=", "1", "并且")};
    EXPECT_THROW(combined::buildQuery(db(), {{QStringLiteral("编号"), archive}}, injected), DbError);
    QList<combined::Condition> none;
    EXPECT_THROW(combined::buildQuery(db(), {{QStringLiteral("密码"), archive}}, none), DbError);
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
    click(w, "SpeedButton6");
    EXPECT_EQ(checked(), all);
    click(w, "SpeedButton7");
    EXPECT_EQ(checked(), 0);
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    click(w, "SpeedButton8");
    EXPECT_EQ(checked(), all - 1);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    click(w, "SpeedButton7");

    addColumns(w, QStringLiteral("人事档案"), {QStringLiteral("姓名"), QStringLiteral("编号")});
    addColumns(w, QStringLiteral("合同管理"), {QStringLiteral("合同类型")});
    RecordSet *shown = w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->recordSet();
    // Tables in list order, columns in their table's field order.
    ASSERT_EQ(shown->recordCount(), 3);
    EXPECT_EQ(shown->valueAt(0, QStringLiteral("列名")).toString(), QStringLiteral("编号"));
    EXPECT_EQ(shown->valueAt(2, QStringLiteral("表")).toString(), QStringLiteral("合同管理"));

    // < on both archive rows: the join then names a table the query lacks,
    // and the database refuses it; the builder stays as it was.
    shown->setRecNo(1);
    click(w, "SpeedButton3");
    shown->setRecNo(1);
    click(w, "SpeedButton3");
    ASSERT_EQ(shown->recordCount(), 1);
    addCondition(w, QStringLiteral("合同管理"), QStringLiteral("合同类型"), QStringLiteral("="), QStringLiteral("w类合同"));
    script.clear();
    auto *result = windows->as<TfrmZhfind>(QStringLiteral("TfrmZhfind"));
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
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(child<QTreeWidget>(w, "ListView3")->topLevelItemCount(), 1);

    click(w, "SpeedButton4");
    EXPECT_EQ(shown->recordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询]")), 0);
}

TEST_P(CombinedQuery, ValueListsFollowTheColumn)
{
    TfrmFindZh *w = builder();
    addColumns(w, QStringLiteral("人事档案"), {QStringLiteral("编号")});
    child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    child<QComboBox>(w, "ComboBox2")->setCurrentIndex(0);
    auto *value = child<QComboBox>(w, "ComboBox4");
    const auto items = [value] {
        QStringList out;
        for (int i = 0; i < value->count(); ++i)
            out << value->itemText(i);
        return out;
    };
    clickColumn(w, QStringLiteral("年龄"));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("28"), QStringLiteral("35"), QStringLiteral("40"), QStringLiteral("50")}));
    clickColumn(w, QStringLiteral("性别"));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("男"), QStringLiteral("女")}));
    int picked = 0;
    w->pickDepartment = [&picked]() -> std::optional<QString> {
        ++picked;
        return QStringLiteral("总公司\\销售部");
    };
    clickColumn(w, QStringLiteral("所属部门"));
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(value->currentText(), QStringLiteral("总公司\\销售部"));
}

TEST_P(CombinedQuery, TwoOperatorsKeepTheirOwnDisplayColumns)
{
    TDataModule1 other;
    other.use(db());
    other.op.oprName = QStringLiteral("hr2");
    WindowRegistry otherWindows(other);
    registerFrameWindows(otherWindows);
    registerCombinedQuery(otherWindows);

    TfrmFindZh *mine = builder();
    addColumns(mine, QStringLiteral("人事档案"), {QStringLiteral("编号"), QStringLiteral("姓名")});
    TfrmFindZh *theirs = builder(otherWindows);
    addColumns(theirs, QStringLiteral("人事档案"), {QStringLiteral("编号")});
    // Their clearing and showing leaves mine alone.
    click(theirs, "SpeedButton4");
    theirs->hide();
    builder(otherWindows);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询] where [opr]=?"), {QStringLiteral("admin")}), 2);
    EXPECT_EQ(mine->findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->recordSet()->recordCount(), 2);
    addColumns(theirs, QStringLiteral("人事档案"), {QStringLiteral("年龄")});
    click(mine, "BitBtn2");
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询] where [opr]=?"), {QStringLiteral("hr2")}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询] where [opr]=?"), {QStringLiteral("admin")}), 0);
}

TEST_P(CombinedQuery, SavingStoresTheTextAndEachValueOnce)
{
    TfrmFindZh *w = builder();
    buildExample(w);
    addCondition(w, QStringLiteral("人事档案"), QStringLiteral("性别"), QStringLiteral("="), QStringLiteral("男"));
    script.answerText(QStringLiteral("男员工合同"));
    click(w, "BitBtn4");
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).kind, ScriptedPrompt::Kind::Input);
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).caption, QStringLiteral("输入"));
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).text,
              QStringLiteral("输入要保存的条件名称：") + QString(5, QChar(0x3000)));
    EXPECT_EQ(script.last().text, QStringLiteral("查询条件保存成功！"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询条件]")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select [条件内容] from [综合查询条件]")).toString(),
              kExample.chopped(1) + QStringLiteral(" and 人事档案.性别=:d2)"));
    EXPECT_EQ(SavedConditions(db()).combinedValues(QStringLiteral("男员工合同")),
              (QStringList{QStringLiteral("30"), QStringLiteral("%w%"), QStringLiteral("男")}));

    // The same name again: refused, nothing written.
    script.answerText(QStringLiteral("男员工合同"));
    click(w, "BitBtn4");
    EXPECT_EQ(script.last().text, QStringLiteral("此名称已经存在！请保存为其他名称！"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询条件]")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询明细]")), 3);

    // A name with an apostrophe; a cancelled or empty name stores nothing.
    script.answerText(QStringLiteral("O'Neil's"));
    click(w, "BitBtn4");
    EXPECT_EQ(script.last().text, QStringLiteral("查询条件保存成功！"));
    EXPECT_EQ(SavedConditions(db()).combinedValues(QStringLiteral("O'Neil's")).size(), 3);
    script.answerText(QString());
    click(w, "BitBtn4");
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询条件]")), 2);
}

TEST_P(CombinedQuery, ARefusedValueRowLeavesNothingOfTheName)
{
    TfrmFindZh *w = builder();
    buildExample(w);
    DbRefusal refusal(db(), QStringLiteral("综合查询明细"), QStringLiteral("insert"), QStringLiteral("new.\"条件明细\"='%w%'"),
                      QStringLiteral("values locked"));
    script.answerText(QStringLiteral("合同"));
    click(w, "BitBtn4");
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("values locked"))) << script.last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询条件] where [条件名称]=?"), {QStringLiteral("合同")}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询明细] where [条件名称]=?"), {QStringLiteral("合同")}), 0);
    EXPECT_EQ(child<QTreeWidget>(w, "ListView3")->topLevelItemCount(), 2);
}

TEST_P(CombinedQuery, OpeningRerunsTheStoredQueryOnTheCurrentData)
{
    TfrmFindZh *w = builder();
    buildExample(w);
    script.answerText(QStringLiteral("年长合同"));
    click(w, "BitBtn4");
    ASSERT_EQ(script.last().text, QStringLiteral("查询条件保存成功！"));

    // New data, and a builder showing something else.
    addContract("1004", "ww");
    click(w, "BitBtn2");
    addColumns(w, QStringLiteral("人事档案"), {QStringLiteral("姓名")});

    auto *picker = windows->as<TfrmZhtj>(QStringLiteral("TfrmZhtj"));
    whenShown(picker, [&] {
        picker->ADOQuery1().locate(QStringLiteral("条件名称"), QStringLiteral("年长合同"));
        click(picker, "SpeedButton7");
    });
    const QStringList listed = resultOf([&] { click(w, "BitBtn5"); });
    EXPECT_EQ(listed, (QStringList{QStringLiteral("1001"), QStringLiteral("1003"), QStringLiteral("1004")}));
    // The builder is left as it was.
    EXPECT_EQ(count(QStringLiteral("select count(*) from [综合查询] where [opr]=?"), {dm.op.oprName}), 1);
    EXPECT_TRUE(w->conditions().isEmpty());
}

TEST_P(CombinedQuery, AnArchiveConditionOpenedHereShowsTheDatabasesMessage)
{
    SavedConditions(db()).save(QStringLiteral("男性"), QStringLiteral("性别='男'"));
    TfrmFindZh *w = builder();
    auto *picker = windows->as<TfrmZhtj>(QStringLiteral("TfrmZhtj"));
    whenShown(picker, [&] { click(picker, "SpeedButton7"); });
    // Should the result window show, it is noted and closed.
    auto *result = windows->as<TfrmZhfind>(QStringLiteral("TfrmZhfind"));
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
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("syntax"), Qt::CaseInsensitive)) << script.last().text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from [人事档案]")), 4);
}

TEST_P(CombinedQuery, TheResultWindowFitsPrintsAndExports)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    TfrmFindZh *w = builder();
    buildExample(w);
    ReportDocument printed;
    QStringList exported;
    resultOf([&] { click(w, "BitBtn1"); }, [&](TfrmZhfind *r) {
        DataGrid *grid = r->grid();
        DataGrid fitted;
        fitted.setRecordSet(grid->recordSet());
        fitted.resize(800, 400);
        fitted.autoFitColumns();
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(grid->columnWidth(c), fitted.columnWidth(c) + 20) << c;
            EXPECT_EQ(r->printGrid()->columnWidth(c), grid->columnWidth(c)) << c;
        }
        EXPECT_EQ(grid->columnTitle(3), QStringLiteral("合同类型"));
        EXPECT_FALSE(r->printGrid()->isVisible());

        printed = previewOf([&] { click(r, "SpeedButton1"); });

        const QString path = folder.path(QStringLiteral("综合"));
        script.answerText(path);
        auto *menu = r->findChild<QMenu *>(QStringLiteral("PopupMenu5"));
        ASSERT_NE(menu, nullptr);
        menu->actions().at(2)->trigger();
        QFile file(path + QStringLiteral(".txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        exported = Gbk::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);

        // A click on a title sorts the rows.
        grid->clickTitle(1);
        grid->clickTitle(1);
        EXPECT_EQ(grid->recordSet()->valueAt(0, QStringLiteral("编号")).toString(), QStringLiteral("1003"));
    });
    ASSERT_GE(printed.pageCount(), 1);
    QStringList texts;
    for (const DrawItem &item : printed.pages.first().items)
        texts << item.text;
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) { return t.startsWith(QStringLiteral("综合查询")); }))
        << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("打印日期：2024-05-06"))) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("劳务W")));
    ASSERT_EQ(exported.size(), 3);
    EXPECT_TRUE(exported.at(0).startsWith(QStringLiteral("编号\t姓名\t合同类型")));
}

TEST_P(CombinedQuery, ARepeatedColumnNameShowsEachTablesOwnValues)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    db().exec(QStringLiteral("update [人事档案] set [出生日期]='1980-02-29' where [编号]='1001'"));
    db().exec(QStringLiteral("insert into [社会关系] ([员工编号],[成员姓名],[与本人关系],[出生日期]) "
                             "values ('1001','张父','父子','1950-07-01')"));
    TfrmFindZh *w = builder();
    addColumns(w, QStringLiteral("人事档案"), {QStringLiteral("编号"), QStringLiteral("出生日期")});
    addColumns(w, QStringLiteral("社会关系"), {QStringLiteral("成员姓名"), QStringLiteral("出生日期")});
    addCondition(w, QStringLiteral("人事档案"), QStringLiteral("编号"), QStringLiteral("="), QStringLiteral("1001"));

    const QStringList titles = {QStringLiteral("编号"), QStringLiteral("出生日期"), QStringLiteral("成员姓名"),
                                QStringLiteral("社会关系.出生日期")};
    const QStringList row = {QStringLiteral("1001"), QStringLiteral("1980-02-29"), QStringLiteral("张父"),
                             QStringLiteral("1950-07-01")};
    QStringList shownTitles;
    QStringList shownRow;
    ReportDocument printed;
    QStringList exported;
    const QStringList listed = resultOf([&] { click(w, "BitBtn1"); }, [&](TfrmZhfind *r) {
        DataGrid *grid = r->grid();
        for (int c = 1; c <= static_cast<int>(grid->columns().size()); ++c) {
            shownTitles << grid->columnTitle(c);
            shownRow << grid->cellText(0, c);
        }
        printed = previewOf([&] { click(r, "SpeedButton1"); });
        const QString path = folder.path(QStringLiteral("亲属"));
        script.answerText(path);
        r->findChild<QMenu *>(QStringLiteral("PopupMenu5"))->actions().at(2)->trigger();
        QFile file(path + QStringLiteral(".txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        exported = Gbk::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    });
    EXPECT_EQ(listed, QStringList{QStringLiteral("1001")});
    EXPECT_TRUE(w->queryText().startsWith(
        QStringLiteral("select 人事档案.编号 as 编号,人事档案.出生日期 as 出生日期,社会关系.成员姓名 as 成员姓名,"
                       "社会关系.出生日期 as [社会关系.出生日期] from ")))
        << w->queryText().toStdString();

    // The window's grid.
    EXPECT_EQ(shownTitles, titles);
    EXPECT_EQ(shownRow, row);

    // The print "综合查询": the column titles, then the row, cell by cell.
    ASSERT_EQ(printed.pageCount(), 1);
    QStringList texts;
    for (const DrawItem &item : printed.pages.first().items) {
        if (item.kind == DrawItem::Kind::Text)
            texts << item.text;
    }
    const qsizetype head = texts.indexOf(titles.first());
    ASSERT_GE(head, 0) << texts.join(u' ').toStdString();
    EXPECT_EQ(texts.mid(head, titles.size()), titles);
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
    const auto col = [](const char *table, const char *column) {
        return combined::DisplayColumn{QString::fromUtf8(column), QString::fromUtf8(table)};
    };
    const struct {
        QList<combined::DisplayColumn> display;
        QStringList names;
    } cases[] = {
        // No name repeats: every alias is the bare name.
        {{col("人事档案", "编号"), col("合同管理", "合同类型"), col("社会关系", "成员姓名")},
         {QStringLiteral("编号"), QStringLiteral("合同类型"), QStringLiteral("成员姓名")}},
        // The archive keeps the bare name; the relative's column is qualified.
        {{col("人事档案", "出生日期"), col("人事档案", "政治面貌"), col("社会关系", "出生日期"), col("社会关系", "政治面貌")},
         {QStringLiteral("出生日期"), QStringLiteral("政治面貌"), QStringLiteral("社会关系.出生日期"),
          QStringLiteral("社会关系.政治面貌")}},
        // Two module tables sharing a name both say which table they are from.
        {{col("人事档案", "编号"), col("合同管理", "生效时间"), col("保险管理", "生效时间"), col("保险管理", "保险类型")},
         {QStringLiteral("编号"), QStringLiteral("合同管理.生效时间"), QStringLiteral("保险管理.生效时间"),
          QStringLiteral("保险类型")}},
        {{col("人事档案", "编号"), col("工作经历", "工作单位"), col("社会关系", "工作单位"), col("奖惩管理", "奖惩日期"),
          col("奖励处分", "奖惩日期")},
         {QStringLiteral("编号"), QStringLiteral("工作经历.工作单位"), QStringLiteral("社会关系.工作单位"),
          QStringLiteral("奖惩管理.奖惩日期"), QStringLiteral("奖励处分.奖惩日期")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(combined::resultNames(c.display), c.names);
}

} // namespace
