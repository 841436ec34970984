// The attendance sheet's query builder TfrmFindkaoqin and batch modify
// dialog TfrmUpdateKq as an operator drives them, the batch updates they
// feed, and the attendance page's entries, on both engines.
#include "affairs/affairs_fixture.h"
#include "attendance/attendancequery.h"
#include "attendance/navigator.h"
#include "frame/dialogs/dialogtest.h"

#include "frame/dialogs/departDlg.h"
#include "frame/query/fieldlists.h"
#include "frame/query/sheetFindDlg.h"
#include "frame/query/sheetUpdateDlg.h"
#include "frame/scope.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/sheetdialogs.h"
#include "platform/expr/expr.h"
#include "platform/ui/datagrid.h"
#include "support/builderinput.h"
#include "support/tablerows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

const S kProduction = S("总公司\\生产部");

class SheetFind : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 6, 30));
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, S("生产部"), 1);
        insertDepartment(db(), production, S("一车间"), 1);
        insertDepartment(db(), root, S("生产部二"), 2);
        db().exec(S("insert into [考勤项目] ([序号],[考勤项目],[初始值],[项目类型]) values "
                    "(1,'迟到',70,'平时录入项目'),(2,'早退',70,'平时录入项目'),(5,'事假',70,'平时录入项目'),"
                    "(61,'加班',70,'平时录入项目')"));
        // 2024-03/0001 has no lock at all: it counts as unlocked.
        const char *rows[][6] = {{"2024-01", "0001", "张三", "总公司\\生产部", "2", "false"},
                                 {"2024-02", "0001", "张三", "总公司\\生产部", "1", "false"},
                                 {"2024-03", "0001", "张三", "总公司\\生产部\\一车间", "3", "null"},
                                 {"2024-04", "0001", "张三", "总公司\\生产部", "4", "true"},
                                 {"2024-03", "0002", "李四", "总公司\\生产部\\一车间", "5", "false"},
                                 {"2024-04", "0002", "李四", "总公司\\生产部", "2", "true"},
                                 {"2024-03", "0003", "王五", "总公司\\生产部二", "6", "false"}};
        for (const auto &r : rows) {
            const S lock = S::fromLatin1(r[5]);
            const S literal = lock == S("null") ? lock : db().dialect().boolLiteral(lock == S("true"));
            db().exec(S("insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1],[考勤2],[考勤5],[锁定]) "
                        "values (?,?,?,?,1,?,7,%1)")
                          .arg(literal),
                      {S::fromUtf8(r[0]), S::fromUtf8(r[1]), S::fromUtf8(r[2]), S::fromUtf8(r[3]), S::fromLatin1(r[4]).toInt()});
        }
        registerWindows();
        registerFrameWindows(*windows);
        registerAttendancePages(*windows);
        builder = windows->as<SheetFindDialog>(S("TfrmFindkaoqin"));
        updater = windows->as<SheetUpdateDialog>(S("TfrmUpdateKq"));
        ASSERT_NE(builder, nullptr);
        ASSERT_NE(updater, nullptr);
    }

    // The whole company, as an operator without a narrower scope sees it.
    void signInToCompany()
    {
        dm.op.depRight = S("总公司");
        dm.op.firstDep = S("总公司");
    }

    static QComboBox *combo(QWidget *w, const char *name) { return child<QComboBox>(w, name); }
    static void pick(QWidget *w, const char *name, const S &text) { BuilderInput::pick(w, name, text); }
    static void type(QWidget *w, const char *name, const S &text) { BuilderInput::type(w, name, text); }
    // A text condition, added by Enter in the value box.
    void textCondition(const char *field, const S &value, const char *join = "并且")
    {
        BuilderInput::textCondition(builder, field, "", value, join);
    }
    void numberCondition(const char *item, const char *op, const S &value)
    {
        BuilderInput::numberCondition(builder, item, op, value);
    }
    void months(const char *fromYear, const char *fromMonth, const char *toYear, const char *toMonth)
    {
        BuilderInput::months(builder, fromYear, fromMonth, toYear, toMonth);
    }
    // Answers the department picker with the node named `node`.
    void answerDepartment(const S &node)
    {
        auto *departments = windows->as<TfrmDepart>(S("TfrmDepart"));
        whenShown(departments, [departments, node] {
            auto *tree = departments->findChild<QTreeWidget *>(S("TreeView1"));
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if ((*it)->text(0) == node)
                    tree->setCurrentItem(*it);
            }
            click(departments, "Button1");
        });
    }
    // The builder asked for by the sheet's caller, `act` run once it shows.
    std::optional<S> ask(const std::function<void()> &act)
    {
        whenShown(builder, act);
        return askSheetCondition(windows->context(), attendanceQuerySpec());
    }
    std::optional<S> askAssignments(const std::function<void()> &act)
    {
        whenShown(updater, act);
        if (!askSheetAssignments(windows->context(), attendanceQuerySpec(), S("考勤档案批量修改_修改全部数据")))
            return std::nullopt;
        return updater->setStr;
    }
    // The builder shown without its modal loop, prepared by its caller.
    void showBuilder()
    {
        builder->prepare(attendanceQuerySpec());
        showActive(builder);
    }
    void showUpdater()
    {
        updater->prepare(attendanceQuerySpec(), S("考勤档案批量修改"));
        showActive(updater);
    }
    void expectRefusal(QDialog *dialog, const S &message, Prompt::Icon icon, const char *focus)
    {
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(S("|")).toStdString();
        EXPECT_EQ(script.last().text, message);
        EXPECT_EQ(script.last().caption, S("提示"));
        EXPECT_EQ(script.last().icon, icon) << message.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_NE(dialog->focusWidget(), nullptr) << message.toStdString();
        EXPECT_EQ(dialog->focusWidget()->objectName(), S::fromLatin1(focus)) << message.toStdString();
    }
    static QStringList listRows(QWidget *dialog)
    {
        auto *list = child<QTreeWidget>(dialog, "ListView1");
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(S("|"));
        }
        return out;
    }
    // The sheet's rows a where clause finds, "月份/编号" in month order.
    QStringList found(const S &where)
    {
        const QStringList rows = tableRows(db(), S("考勤管理"), {S("所属月份"), S("员工编号")},
                                           where + S(" order by [所属月份],[员工编号]"));
        QStringList out;
        for (const S &r : rows)
            out << S(r).replace(S("|"), S("/"));
        return out;
    }
    QStringList sheetRows(const QStringList &columns)
    {
        return tableRows(db(), S("考勤管理"), QStringList{S("所属月份"), S("员工编号")} + columns,
                         S("order by [所属月份],[员工编号]"));
    }
    int historyCount() { return db().scalar(S("select count(*) from [历史记录]")).toInt(); }

    SheetFindDialog *builder = nullptr;
    SheetUpdateDialog *updater = nullptr;
};
KORVAN_ENGINES(SheetFind);

TEST_P(SheetFind, TheConditionsAreScopedAndTiedToTheMonthRange)
{
    struct Case {
        const char *what;
        bool wholeCompany;
        std::function<void()> fill;
        QStringList rows;
        S where; // empty: not compared
    };
    const QList<Case> cases = {
        {"员工编号 = 0001 并且 考勤2 > 1",
         false,
         [&] {
             textCondition("员工编号", S("0001"));
             numberCondition("早退", ">", S("1"));
             months("2024", "01", "2024", "03");
         },
         {S("2024-01/0001"), S("2024-03/0001")},
         whereDep(kProduction) + S(" and ((员工编号='0001' and 考勤2>1) and [所属月份] between '2024-01' and '2024-03')")},
        {"或者 keeps every row inside the range",
         false,
         [&] {
             textCondition("员工编号", S("0001"), "或者");
             textCondition("员工编号", S("0002"));
             months("2024", "02", "2024", "03");
         },
         {S("2024-02/0001"), S("2024-03/0001"), S("2024-03/0002")},
         {}},
        {"所属部门 = the scope's own path keeps the scope",
         false,
         [&] {
             answerDepartment(S("生产部"));
             pick(builder, "ComboBox1", S("所属部门"));
             EXPECT_EQ(combo(builder, "ComboBox10")->currentText(), kProduction);
             click(builder, "SpeedButton1");
             months("2024", "03", "2024", "03");
         },
         {S("2024-03/0001"), S("2024-03/0002")},
         {}},
        {"所属部门 = 总公司\\生产部 covers 一车间, not 生产部二",
         true,
         [&] {
             answerDepartment(S("生产部"));
             pick(builder, "ComboBox1", S("所属部门"));
             click(builder, "SpeedButton1");
             months("2024", "01", "2024", "12");
         },
         {S("2024-01/0001"), S("2024-02/0001"), S("2024-03/0001"), S("2024-03/0002"), S("2024-04/0001"),
          S("2024-04/0002")},
         {}},
        {"a month typed 3 or 5 is written 2024-03 and 2024-05",
         false,
         [&] {
             textCondition("员工编号", S("0002"));
             months("2024", "3", "2024", "5");
         },
         {S("2024-03/0002"), S("2024-04/0002")},
         whereDep(kProduction) + S(" and ((员工编号='0002') and [所属月份] between '2024-03' and '2024-05')")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wholeCompany)
            signInToCompany();
        else
            signInToProduction();
        const std::optional<S> where = ask([&] {
            c.fill();
            click(builder, "BitBtn1");
        });
        ASSERT_TRUE(where.has_value());
        EXPECT_TRUE(where->startsWith(whereDep(dm.op.depRight) + S(" and ((")));
        if (!c.where.isEmpty()) {
            EXPECT_EQ(*where, c.where);
        }
        EXPECT_EQ(found(*where), c.rows);
        EXPECT_EQ(lastSheetCondition(windows->context(), attendanceQuerySpec()), *where);
    }
    EXPECT_EQ(builder->fromMonth, S("2024-03"));
    EXPECT_EQ(builder->toMonth, S("2024-05"));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(S("|")).toStdString();
}

TEST_P(SheetFind, TheBuilderSaysWhatIsMissingAndKeepsItsListsToTheRules)
{
    showBuilder();
    EXPECT_EQ(builder->windowTitle(), S("考勤档案查询"));
    QStringList items;
    for (int i = 0; i < combo(builder, "ComboBox3")->count(); ++i)
        items << combo(builder, "ComboBox3")->itemText(i);
    EXPECT_EQ(items, (QStringList{S("迟到"), S("早退"), S("事假")})) << "items by 序号, each with its column";
    EXPECT_EQ(combo(builder, "ComboBox7")->currentText(), S("2024"));
    EXPECT_EQ(combo(builder, "ComboBox11")->currentText(), S("06"));

    // 职称 offers its dictionary in table order, 所属月份 the sheet's months
    // newest first, 员工姓名 nothing.
    db().exec(S("insert into [职称] ([职称]) values ('高级工程师'),('工程师')"));
    const auto offered = [&](const char *field) {
        pick(builder, "ComboBox1", S::fromUtf8(field));
        QStringList values;
        for (int i = 0; i < combo(builder, "ComboBox10")->count(); ++i)
            values << combo(builder, "ComboBox10")->itemText(i);
        return values;
    };
    EXPECT_EQ(offered("职称"), (QStringList{S("高级工程师"), S("工程师")}));
    EXPECT_EQ(offered("员工姓名"), QStringList());
    EXPECT_EQ(offered("所属月份"), (QStringList{S("2024-04"), S("2024-03"), S("2024-02"), S("2024-01")}));

    // The number box takes digits and "." only; the text box drops a quote.
    type(builder, "Edit2", S("-3.5x"));
    EXPECT_EQ(child<QLineEdit>(builder, "Edit2")->text(), S("3.5"));
    type(builder, "ComboBox10", S("O'Neil"));
    EXPECT_EQ(combo(builder, "ComboBox10")->currentText(), S("ONeil"));

    using I = Prompt::Icon;
    struct Case {
        const char *what;
        std::function<void()> act;
        S message;
        I icon;
        const char *focus;
    };
    const auto withCondition = [&](std::function<void()> more) {
        return [&, more] {
            textCondition("员工编号", S("0001"));
            more();
            click(builder, "BitBtn1");
        };
    };
    const QList<Case> cases = {
        {"no text field", [&] { click(builder, "SpeedButton1"); }, S("查询字段不能为空！"), I::Exclamation, "ComboBox1"},
        {"no text method",
         [&] {
             pick(builder, "ComboBox1", S("员工姓名"));
             combo(builder, "ComboBox2")->setCurrentIndex(-1);
             type(builder, "ComboBox10", S("张三"));
             click(builder, "SpeedButton1");
         },
         S("查询方法不能为空！"), I::Exclamation, "ComboBox2"},
        {"no text value",
         [&] {
             pick(builder, "ComboBox1", S("员工姓名"));
             click(builder, "SpeedButton1");
         },
         S("查询内容不能为空！"), I::Exclamation, "ComboBox10"},
        {"no item", [&] { click(builder, "SpeedButton2"); }, S("查询字段不能为空！"), I::Exclamation, "ComboBox3"},
        {"no number method",
         [&] {
             pick(builder, "ComboBox3", S("迟到"));
             combo(builder, "ComboBox5")->setCurrentIndex(-1);
             type(builder, "Edit2", S("1"));
             click(builder, "SpeedButton2");
         },
         S("查询方法不能为空！"), I::Exclamation, "ComboBox5"},
        {"no number value",
         [&] {
             pick(builder, "ComboBox3", S("迟到"));
             click(builder, "SpeedButton2");
         },
         S("查询内容不能为空！"), I::Exclamation, "Edit2"},
        {"an item deleted since the list was filled",
         [&] {
             db().exec(S("delete from [考勤项目] where [序号]=2"));
             pick(builder, "ComboBox3", S("早退"));
             EXPECT_EQ(combo(builder, "ComboBox3")->currentText(), S());
         },
         S("请从下拉列表中选择字段！"), I::Exclamation, "ComboBox3"},
        {"no condition", [&] { click(builder, "BitBtn1"); }, S("查询条件不能为空！"), I::Exclamation, "ComboBox1"},
        {"no from year", withCondition([&] { type(builder, "ComboBox7", S()); }), S("请选择年！"), I::Information, "ComboBox7"},
        {"month 13", withCondition([&] { type(builder, "ComboBox8", S("13")); }), S("请选择月！"), I::Information, "ComboBox8"},
        {"a two-digit to year", withCondition([&] { type(builder, "ComboBox9", S("24")); }), S("请选择年！"), I::Information,
         "ComboBox9"},
        {"no to month", withCondition([&] { type(builder, "ComboBox11", S()); }), S("请选择月！"), I::Information,
         "ComboBox11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        builder->hide();
        showActive(builder);
        script.clear();
        c.act();
        expectRefusal(builder, c.message, c.icon, c.focus);
        EXPECT_FALSE(builder->isOk);
    }
    EXPECT_EQ(builder->whereStr, S()) << "nothing accepted";
    builder->reject();
}

TEST_P(SheetFind, TheListIsRebuiltAtEveryShowingAndACancelKeepsTheLastQuery)
{
    const std::optional<S> accepted = ask([&] {
        textCondition("员工编号", S("0001"));
        numberCondition("迟到", ">=", S("1"));
        EXPECT_EQ(listRows(builder), (QStringList{S("员工编号|=|0001|并且|员工编号='0001'"), S("迟到|>=|1|并且|考勤1>=1")}));
        // 删除条件 takes the selected row, a double-click too; 删除全部 the rest.
        auto *list = child<QTreeWidget>(builder, "ListView1");
        list->setCurrentItem(list->topLevelItem(1));
        click(builder, "SpeedButton3");
        EXPECT_EQ(listRows(builder).size(), 1);
        EXPECT_EQ(combo(builder, "ComboBox3")->currentIndex(), -1);
        list->setCurrentItem(list->topLevelItem(0));
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 0);
        EXPECT_TRUE(listRows(builder).isEmpty());
        textCondition("员工编号", S("0001"));
        textCondition("员工编号", S("0002"));
        click(builder, "SpeedButton4");
        EXPECT_TRUE(listRows(builder).isEmpty());
        textCondition("员工编号", S("0001"));
        click(builder, "BitBtn1");
    });
    ASSERT_TRUE(accepted.has_value());
    EXPECT_TRUE(accepted->endsWith(S("between '2024-06' and '2024-06')"))) << "this month, as preset";
    EXPECT_TRUE(found(*accepted).isEmpty());

    const std::function<void()> cancels[] = {[&] { click(builder, "BitBtn2"); },
                                             [&] { QTest::keyClick(builder, Qt::Key_Escape); }};
    for (const auto &cancel : cancels) {
        bool shown = false;
        const std::optional<S> again = ask([&] {
            shown = true;
            EXPECT_TRUE(listRows(builder).isEmpty());
            EXPECT_FALSE(builder->isOk);
            EXPECT_EQ(combo(builder, "ComboBox1")->currentIndex(), -1);
            EXPECT_EQ(combo(builder, "ComboBox2")->currentText(), S("="));
            EXPECT_EQ(combo(builder, "ComboBox6")->currentText(), S("并且"));
            textCondition("员工编号", S("0002"));
            months("2024", "01", "2024", "04");
            cancel();
        });
        EXPECT_TRUE(shown);
        EXPECT_FALSE(again.has_value());
        EXPECT_EQ(lastSheetCondition(windows->context(), attendanceQuerySpec()), *accepted);
    }
}

TEST_P(SheetFind, BatchValuesAreFormulasOverTheItemColumnsAndNothingElse)
{
    SheetAssignments rows(attendanceQuerySpec());
    const auto refusal = [](const char *item, const char *value) {
        return expr::refusal(S::fromUtf8(value), expr::formulaOptions(S("修改内容【%1】").arg(S::fromUtf8(item)),
                                                                      attendanceQuerySpec().resolveColumn));
    };
    struct Case {
        const char *item;
        const char *column;
        const char *value;
        S result; // the row's sql, or the refusal
    };
    const Case cases[] = {
        {"事假", "考勤5", "0", S("考勤5=0")},
        {"迟到", "考勤1", "考勤2*8", S("考勤1=[考勤2] * 8")},
        {"迟到", "考勤1", "0 where 1=1", refusal("迟到", "0 where 1=1")},
        {"迟到", "考勤1", "1;delete", refusal("迟到", "1;delete")},
        {"迟到", "考勤1", "考勤61+1", refusal("迟到", "考勤61+1")},
        {"迟到", "考勤1", "迟到*2", refusal("迟到", "迟到*2")},
        {"", "", "1", S("请选择要修改的字段！")},
        {"迟到", "考勤1", " ", S("请输入要修改的内容！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_FALSE(c.result.isEmpty());
        rows.clear();
        const std::optional<Refusal> r = rows.add(S::fromUtf8(c.item), S::fromUtf8(c.column), S::fromUtf8(c.value));
        if (r) {
            EXPECT_EQ(r->message, c.result);
            EXPECT_TRUE(rows.isEmpty());
        } else {
            ASSERT_EQ(rows.rows().size(), 1);
            EXPECT_EQ(rows.rows().first().sql, c.result);
        }
    }
    EXPECT_TRUE(refusal("迟到", "1;delete").contains(S("修改内容【迟到】"))) << refusal("迟到", "1;delete").toStdString();
}

TEST_P(SheetFind, TheBatchDialogKeepsOneRowPerItemAndSaysWhatIsMissing)
{
    const std::optional<S> set = askAssignments([&] {
        EXPECT_EQ(updater->windowTitle(), S("考勤档案批量修改_修改全部数据"));
        const std::pair<const char *, const char *> added[] = {{"迟到", "1"}, {"早退", "考勤1+考勤5"}, {"迟到", "2"}};
        for (const auto &[item, value] : added) {
            pick(updater, "ComboBox3", S::fromUtf8(item));
            type(updater, "Edit2", S::fromUtf8(value));
            QTest::keyClick(child<QLineEdit>(updater, "Edit2"), Qt::Key_Return);
        }
        EXPECT_EQ(listRows(updater), (QStringList{S("迟到|2|考勤1=2"), S("早退|考勤1+考勤5|考勤2=[考勤1] + [考勤5]")}));
        EXPECT_EQ(combo(updater, "ComboBox3")->currentIndex(), -1);
        EXPECT_EQ(child<QLineEdit>(updater, "Edit2")->text(), S());
        click(updater, "BitBtn1");
    });
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(*set, S("考勤1=2,考勤2=[考勤1] + [考勤5]"));

    showUpdater();
    EXPECT_TRUE(listRows(updater).isEmpty()) << "rebuilt at every showing";
    EXPECT_EQ(updater->setStr, *set) << "kept until the next 确定修改";
    using I = Prompt::Icon;
    struct Case {
        const char *what;
        std::function<void()> act;
        S message;
        const char *focus;
    };
    const QList<Case> cases = {
        {"no item", [&] { click(updater, "SpeedButton1"); }, S("请选择要修改的字段！"), "ComboBox3"},
        {"no value",
         [&] {
             pick(updater, "ComboBox3", S("迟到"));
             click(updater, "SpeedButton1");
         },
         S("请输入要修改的内容！"), "Edit2"},
        {"a where clause",
         [&] {
             pick(updater, "ComboBox3", S("迟到"));
             type(updater, "Edit2", S("0 where 1=1"));
             click(updater, "SpeedButton1");
         },
         expr::refusal(S("0 where 1=1"), expr::formulaOptions(S("修改内容【迟到】"), attendanceQuerySpec().resolveColumn)),
         "Edit2"},
        {"a second statement",
         [&] {
             pick(updater, "ComboBox3", S("迟到"));
             type(updater, "Edit2", S("1;delete"));
             click(updater, "SpeedButton1");
         },
         expr::refusal(S("1;delete"), expr::formulaOptions(S("修改内容【迟到】"), attendanceQuerySpec().resolveColumn)),
         "Edit2"},
        {"an item deleted since the list was filled",
         [&] {
             db().exec(S("delete from [考勤项目] where [序号]=5"));
             pick(updater, "ComboBox3", S("事假"));
         },
         S("请从下拉列表中选择字段！"), "ComboBox3"},
        {"no row", [&] { click(updater, "BitBtn1"); }, S("查询条件不能为空！"), "ComboBox3"},
    };
    const QStringList before = sheetRows({S("考勤1"), S("考勤2"), S("考勤5")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        c.act();
        expectRefusal(updater, c.message, I::Exclamation, c.focus);
        EXPECT_TRUE(listRows(updater).isEmpty());
        EXPECT_FALSE(updater->isOk);
    }
    EXPECT_EQ(sheetRows({S("考勤1"), S("考勤2"), S("考勤5")}), before);

    // 删除当前 (and a double-click) takes the selected row, 删除全部 the rest.
    for (const char *value : {"1", "2", "3"}) {
        pick(updater, "ComboBox3", S::fromUtf8(value == std::string("2") ? "早退" : "迟到"));
        type(updater, "Edit2", S::fromLatin1(value));
        click(updater, "SpeedButton1");
    }
    EXPECT_EQ(listRows(updater), (QStringList{S("迟到|3|考勤1=3"), S("早退|2|考勤2=2")}));
    auto *list = child<QTreeWidget>(updater, "ListView1");
    list->setCurrentItem(list->topLevelItem(0));
    click(updater, "SpeedButton2");
    EXPECT_EQ(listRows(updater), QStringList{S("早退|2|考勤2=2")});
    list->setCurrentItem(list->topLevelItem(0));
    Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(listRows(updater).isEmpty());
    pick(updater, "ComboBox3", S("迟到"));
    type(updater, "Edit2", S("4"));
    click(updater, "SpeedButton1");
    click(updater, "SpeedButton3");
    EXPECT_TRUE(listRows(updater).isEmpty());
    click(updater, "BitBtn2");
    EXPECT_FALSE(updater->isVisible());
    EXPECT_EQ(updater->setStr, *set);
}

TEST_P(SheetFind, BatchUpdatesLeaveLockedRowsAlone)
{
    const SheetQuerySpec spec = attendanceQuerySpec();
    // 修改全部数据: every unlocked row of the scope, in every month.
    const std::optional<S> zero = askAssignments([&] {
        pick(updater, "ComboBox3", S("事假"));
        type(updater, "Edit2", S("0"));
        click(updater, "SpeedButton1");
        click(updater, "BitBtn1");
    });
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(*zero, S("考勤5=0"));
    EXPECT_EQ(SheetBatch::modifyAll(db(), spec, updater->accepted, dm.op.depRight), 4);
    EXPECT_EQ(sheetRows({S("考勤5")}), (QStringList{S("2024-01|0001|0"), S("2024-02|0001|0"), S("2024-03|0001|0"),
                                                    S("2024-03|0002|0"), S("2024-03|0003|7"), S("2024-04|0001|7"),
                                                    S("2024-04|0002|7")}));

    // 修改查询后的数据: the queried rows, each computed from its own columns.
    ConditionList conditions(departmentColumns(BuilderKind::Sheet));
    ASSERT_FALSE(conditions.add(FieldKind::Text, {S("员工编号"), S("员工编号"), S("="), S("0001"), {}, S("并且")}));
    const auto accepted = SheetQuery::accept(conditions, {S("2024"), S("01"), S("2024"), S("04")}, dm.op.depRight, spec);
    ASSERT_TRUE(std::holds_alternative<SheetQuery::AcceptedQuery>(accepted));
    const S where = std::get<SheetQuery::AcceptedQuery>(accepted).whereStr;
    SheetAssignments set(spec);
    ASSERT_FALSE(set.add(S("迟到"), S("考勤1"), S("考勤2*8")));
    EXPECT_EQ(SheetBatch::modifyQueried(db(), spec, set.rows(), where), 3);
    EXPECT_EQ(sheetRows({S("考勤1"), S("考勤2")}),
              (QStringList{S("2024-01|0001|16|2"), S("2024-02|0001|8|1"), S("2024-03|0001|24|3"), S("2024-03|0002|1|5"),
                           S("2024-03|0003|1|6"), S("2024-04|0001|1|4"), S("2024-04|0002|1|2")}));

    // Without the builder's clause nothing runs at all.
    const QStringList before = sheetRows({S("考勤1")});
    EXPECT_THROW(SheetBatch::modifyQueried(db(), spec, set.rows(), S(" ")), DbError);
    EXPECT_EQ(sheetRows({S("考勤1")}), before);
}

// A batch value is stored as the column keeps it on both engines; a value
// out of range changes nothing and names the item and the employee.
TEST_P(SheetFind, BatchValuesAreStoredAsTheColumnKeepsThemAndOutOfRangeIsRefusedWhole)
{
    const SheetQuerySpec spec = attendanceQuerySpec();
    SheetAssignments thirds(spec);
    ASSERT_FALSE(thirds.add(S("迟到"), S("考勤1"), S("考勤2/3")));
    SheetBatch::modifyAll(db(), spec, thirds.rows(), dm.op.depRight);
    const QVariant third = db().scalar(S("select [考勤1] from [考勤管理] where [所属月份]='2024-01' and [员工编号]='0001'"));
    EXPECT_DOUBLE_EQ(third.toDouble(), 0.6667);

    const QStringList before = sheetRows({S("考勤1"), S("考勤2")});
    SheetAssignments huge(spec);
    ASSERT_FALSE(huge.add(S("迟到"), S("考勤1"), S("1")));
    ASSERT_FALSE(huge.add(S("早退"), S("考勤2"), S("考勤2*99999999999*99999999999")));
    try {
        SheetBatch::modifyAll(db(), spec, huge.rows(), dm.op.depRight);
        ADD_FAILURE() << "the batch went through";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), S("修改内容【早退】员工【0001】的计算结果超出允许的范围（整数部分最多15位），没有修改任何数据！"));
    }
    EXPECT_EQ(sheetRows({S("考勤1"), S("考勤2")}), before);
}

TEST_P(SheetFind, ThePageNeedsItsRightsAndWritesItsHistoryLines)
{
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunKq"));
    ASSERT_NE(page, nullptr);
    QStringList captions;
    for (const ModuleEntry &e : page->spec().entries)
        captions << e.image + S(":") + e.caption;
    EXPECT_EQ(captions, (QStringList{S("Image1:考勤项目设置"), S("Image8:日常考勤记录"), S("Image5:管理考勤月份"),
                                     S("Image7:考勤汇总管理"), S("Image6:考勤统计分析"), S("Image9:考勤汇总查询")}));

    expectNoRight(page, {"Image1", "Image8", "Image5", "Image7", "Image6", "Image9"});
    EXPECT_EQ(historyCount(), 0);

    dm.op.rightKqSet = true;
    dm.op.rightKqRc = true;
    dm.op.rightKqMan = true;
    const std::pair<const char *, const char *> entries[] = {{"Image1", "TfrmSetKqType"},
                                                             {"Image8", "TfrmKaoqinRc"},
                                                             {"Image7", "TfrmKaoQin"},
                                                             {"Image5", "TfrmKaoqinMonth"}};
    for (const auto &[image, window] : entries) {
        SCOPED_TRACE(image);
        auto *target = qobject_cast<QDialog *>(windows->window(S::fromLatin1(window)));
        ASSERT_NE(target, nullptr);
        bool shown = false;
        whenShown(target, [&] {
            shown = true;
            target->reject();
        });
        EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::Shown);
        EXPECT_TRUE(shown);
    }
    EXPECT_EQ(tableRows(db(), S("历史记录"), {S("操作内容"), S("结果")}, S("order by [sid]")),
              (QStringList{S("进入【考勤项目设置】|成功"), S("进入【日常考勤记录】|成功"), S("进入【考勤档案管理】|成功"),
                           S("进入【考勤月份管理】|成功")}));
}

TEST_P(SheetFind, SheetQueryOpensTheSheetOnTheRowsAskedForOrNothing)
{
    dm.op.rightKqFind = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunKq"));
    const std::pair<const char *, std::function<void()>> opens[] = {
        {"the page", [&] { EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown); }},
        {"the main menu", [&] { runMenu("N226"); }},
    };
    // Cancelled: nothing opens.
    for (const auto &[what, open] : opens) {
        SCOPED_TRACE(what);
        bool asked = false;
        whenShown(builder, [&] {
            asked = true;
            textCondition("员工编号", S("0001"));
            click(builder, "BitBtn2");
        });
        open();
        EXPECT_TRUE(asked);
        EXPECT_FALSE(windows->isCreated(S("TfrmKaoQin")));
    }
    // Accepted: the sheet read-only with its reduced bar, on the rows asked for.
    for (const auto &[what, open] : opens) {
        SCOPED_TRACE(what);
        whenShown(builder, [&] {
            textCondition("员工编号", S("0001"));
            months("2024", "01", "2024", "03");
            click(builder, "BitBtn1");
        });
        bool shown = false;
        auto *sheet = windows->as<RecordListForm>(S("TfrmKaoQin"));
        whenShown(sheet, [&] {
            shown = true;
            EXPECT_EQ(sheet->windowTitle(), S("考勤档案查询"));
            EXPECT_FALSE(sheet->isManageMode());
            EXPECT_TRUE(sheet->grid()->isReadOnly());
            EXPECT_TRUE(sheet->findChild<QWidget *>(S("Panel3"))->isVisible());
            QStringList rows;
            for (int r = 0; r < sheet->recordSet().recordCount(); ++r)
                rows << sheet->recordSet().valueAt(r, S("所属月份")).toString() + S("/")
                            + sheet->recordSet().valueAt(r, S("员工编号")).toString();
            EXPECT_EQ(rows, (QStringList{S("2024-03/0001"), S("2024-02/0001"), S("2024-01/0001")}));
            sheet->reject();
        });
        open();
        EXPECT_TRUE(shown);
    }
    EXPECT_EQ(historyCount(), 0);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(S("|")).toStdString();
}

// The sheet's own 考勤查询 and 批量修改 go through the same windows.
TEST_P(SheetFind, TheSheetsQueryAndBatchModifyButtonsUseTheBuilderAndTheBatchDialog)
{
    auto *sheet = windows->as<RecordListForm>(S("TfrmKaoQin"));
    sheet->setListMode(ListMode::lmManage);
    sheet->openList(S("select * from [考勤管理] ") + whereDep(dm.op.depRight) + S(" order by [所属月份] desc,员工编号"));
    const auto batch = [&](const char *entry) {
        sheet->findChild<QToolButton *>(S("batchEditButton"))->click();
        QMenu *menu = sheet->findChild<QMenu *>(S("PopupMenu7"));
        ASSERT_NE(menu, nullptr);
        menu->hide();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == S::fromLatin1(entry))
                a->trigger();
        }
    };
    const auto assign = [&](const char *item, const S &value) {
        whenShown(updater, [this, item, value] {
            pick(updater, "ComboBox3", S::fromUtf8(item));
            type(updater, "Edit2", value);
            click(updater, "SpeedButton1");
            click(updater, "BitBtn1");
        });
    };
    const auto late = [&] {
        return tableRows(db(), S("考勤管理"), {S("所属月份"), S("员工编号"), S("考勤1"), S("考勤5")},
                         S("order by [所属月份],[员工编号]"));
    };

    // No query yet.
    sheet->recordSet().setRecNo(sheet->recordSet().recordCount()); // 2024-01, unlocked
    batch("N5");
    EXPECT_EQ(script.last().text, S("请先进行考勤查询，然后在进行查询后的批量修改！"));

    whenShown(builder, [&] {
        textCondition("员工编号", S("0001"));
        months("2024", "01", "2024", "03");
        click(builder, "BitBtn1");
    });
    sheet->findChild<QToolButton *>(S("queryButton"))->click();
    EXPECT_EQ(sheet->recordSet().recordCount(), 3);

    // 修改查询后的数据 over those three rows.
    assign("迟到", S("9"));
    script.clear();
    script.answer(Prompt::Answer::Yes);
    batch("N5");
    EXPECT_EQ(script.texts(), (QStringList{S("即将要修改查询后的考勤数据，是否继续？"), S("修改查询后的数据成功！")}));
    EXPECT_EQ(script.shown().first().caption, S("修改确认"));
    EXPECT_EQ(late(), (QStringList{S("2024-01|0001|9|7"), S("2024-02|0001|9|7"), S("2024-03|0001|9|7"),
                                   S("2024-03|0002|1|7"), S("2024-03|0003|1|7"), S("2024-04|0001|1|7"),
                                   S("2024-04|0002|1|7")}));
    EXPECT_EQ(sheet->recordSet().recordCount(), 6) << "every row of the scope again";

    // 修改全部数据: every unlocked row of the scope; answered No, nothing.
    sheet->recordSet().setRecNo(sheet->recordSet().recordCount());
    assign("事假", S("考勤1*2"));
    script.answer(Prompt::Answer::No);
    batch("N4");
    EXPECT_EQ(late().first(), S("2024-01|0001|9|7"));
    assign("事假", S("考勤1*2"));
    script.clear();
    script.answer(Prompt::Answer::Yes);
    batch("N4");
    EXPECT_EQ(script.last().text, S("修改全部数据成功！"));
    EXPECT_EQ(late(), (QStringList{S("2024-01|0001|9|18"), S("2024-02|0001|9|18"), S("2024-03|0001|9|18"),
                                   S("2024-03|0002|1|2"), S("2024-03|0003|1|7"), S("2024-04|0001|1|7"),
                                   S("2024-04|0002|1|7")}))
        << "locked months and rows outside the scope untouched";

    // On a locked row the menu does not open.
    sheet->recordSet().setRecNo(1); // 2024-04, locked
    script.clear();
    sheet->findChild<QToolButton *>(S("batchEditButton"))->click();
    EXPECT_EQ(script.texts(), QStringList{S("当前考勤月份已经锁定！")});
}

} // namespace
