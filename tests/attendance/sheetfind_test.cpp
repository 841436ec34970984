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
#include "support/otherworkstation.h"
#include "support/tablerows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The path of the 生产部 scope, one backslash between levels. It is used both as the text the
// department picker has to put in the value box and as the argument of whereDep() in the expected
// clauses.
const QString kSheetFindDep = u"总公司\\生产部"_s;

// Runs the two dialogs against seven sheet rows whose months, locks and departments are chosen so
// that each rule changes the outcome of at least one row. A modal dialog blocks its caller, so the
// action that drives it is armed with whenShown() before the call that opens it, and that action
// has to close the dialog. The refusal tests show the dialogs without a modal loop and act on them
// directly.
class SheetFind : public AffairsWindowTest {
protected:
    // The departments, items and sheet rows go in first, then the windows are registered, and only
    // then are the two dialogs looked up by name.
    void prepare() override
    {
        // The date decides the builder's preset range: year 2024 and month 06 on both ends. No
        // sheet row lies in June, so a query that leaves the months alone finds nothing.
        signInOn(QDate(2024, 6, 30));
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, u"生产部"_s, 1);
        insertDepartment(db(), production, u"一车间"_s, 1);
        // 生产部二 starts with the same characters as 生产部 but is its sibling. A department match on
        // the bare beginning of the path would take it in, and the row of 0003 would give that
        // away.
        insertDepartment(db(), root, u"生产部二"_s, 2);
        // An item's number ties it to its column: 迟到 is number 1 and lives in 考勤1, 事假 is number 5
        // and lives in 考勤5. Number 61 is there to have no usable column, so 加班 must be missing
        // from the item lists and 考勤61 must be refused in a formula.
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值],[项目类型]) values "
                    "(1,'迟到',70,'平时录入项目'),(2,'早退',70,'平时录入项目'),(5,'事假',70,'平时录入项目'),"
                    "(61,'加班',70,'平时录入项目')"_s);
        // 2024-03/0001 has no lock at all: it counts as unlocked.
        const char *rows[][6] = {{"2024-01", "0001", "张三", "总公司\\生产部", "2", "false"},
                                 {"2024-02", "0001", "张三", "总公司\\生产部", "1", "false"},
                                 {"2024-03", "0001", "张三", "总公司\\生产部\\一车间", "3", "null"},
                                 {"2024-04", "0001", "张三", "总公司\\生产部", "4", "true"},
                                 {"2024-03", "0002", "李四", "总公司\\生产部\\一车间", "5", "false"},
                                 {"2024-04", "0002", "李四", "总公司\\生产部", "2", "true"},
                                 {"2024-03", "0003", "王五", "总公司\\生产部二", "6", "false"}};
        for (const auto &r : rows) {
            const QString lock = QString::fromLatin1(r[5]);
            // The two engines write booleans differently, so true and false go through the
            // dialect. The null lock is passed on as it stands.
            const QString literal = lock == u"null"_s ? lock : db().dialect().boolLiteral(lock == u"true"_s);
            // 考勤1 is 1 and 考勤5 is 7 in every row, and only 考勤2 varies. A cell changed by a batch
            // therefore stands out, and a value computed from 考勤2 shows which row it came from.
            db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1],[考勤2],[考勤5],[锁定]) "
                        "values (?,?,?,?,1,?,7,%1)"_s
                          .arg(literal),
                      {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]), QString::fromLatin1(r[4]).toInt()});
        }
        registerWindows();
        registerFrameWindows(*windows);
        registerAttendancePages(*windows);
        builder = windows->as<SheetFindDialog>(u"TfrmFindkaoqin"_s);
        updater = windows->as<SheetUpdateDialog>(u"TfrmUpdateKq"_s);
        // A fatal assertion leaves only the function it stands in, here prepare().
        ASSERT_NE(builder, nullptr);
        ASSERT_NE(updater, nullptr);
    }

    // The whole company, as an operator without a narrower scope sees it.
    void signInToCompany()
    {
        // Only the two department fields change, the operator's other rights stay. Without this
        // call the scope is 生产部, which holds six of the seven rows; from 总公司 the row of 0003 can
        // be reached as well.
        dm.op.depRight = u"总公司"_s;
        dm.op.firstDep = u"总公司"_s;
    }

    static QComboBox *combo(QWidget *w, const char *name) { return child<QComboBox>(w, name); }
    static void pick(QWidget *w, const char *name, const QString &text) { BuilderInput::pick(w, name, text); }
    static void type(QWidget *w, const char *name, const QString &text) { BuilderInput::type(w, name, text); }
    // A text condition, added by Enter in the value box.
    void textCondition(const char *field, const QString &value, const char *join = "并且")
    {
        BuilderInput::textCondition(builder, field, "", value, join);
    }
    // The item is named by its caption and comes out as its column: 早退, ">" and 1 give 考勤2>1.
    void numberCondition(const char *item, const char *op, const QString &value)
    {
        BuilderInput::numberCondition(builder, item, op, value);
    }
    // The parts are handed over as typed text, so a case can give "3" and check that the clause
    // says 2024-03.
    void months(const char *fromYear, const char *fromMonth, const char *toYear, const char *toMonth)
    {
        BuilderInput::months(builder, fromYear, fromMonth, toYear, toMonth);
    }
    // Answers the department picker with the node named `node`.
    void answerDepartment(const QString &node)
    {
        // This only arms the answer. It has to be called before the step that opens the picker,
        // which is choosing 所属部门 in the field box.
        auto *departments = windows->as<TfrmDepart>(u"TfrmDepart"_s);
        whenShown(departments, [departments, node] {
            auto *tree = departments->findChild<QTreeWidget *>(u"TreeView1"_s);
            // The iterator walks the nodes at all depths and yields null at the end. The loop does
            // not stop at a match, so with two nodes of the same name the last one would be
            // chosen; the names in this tree are distinct.
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                // The whole text is compared, so 生产部 does not also select 生产部二.
                if ((*it)->text(0) == node)
                    tree->setCurrentItem(*it);
            }
            click(departments, "Button1");
        });
    }
    // The builder asked for by the sheet's caller, `act` run once it shows.
    std::optional<QString> ask(const std::function<void()> &act)
    {
        // Armed first, because askSheetCondition() returns only once the builder has closed. `act`
        // therefore has to end with 确定 (BitBtn1) or a cancel; a cancel comes back as nullopt.
        whenShown(builder, act);
        return askSheetCondition(windows->context(), attendanceQuerySpec());
    }
    std::optional<QString> askAssignments(const std::function<void()> &act)
    {
        // The write callback only reports Done, so the dialog runs through its accept path while
        // the sheet stays as it was. The tests then call SheetBatch themselves with what the
        // dialog accepted.
        whenShown(updater, act);
        if (!runSheetAssignments(windows->context(), attendanceQuerySpec(), u"考勤档案批量修改_修改全部数据"_s,
                                 [](const SheetBatch::Assignments &) { return PickerCall::Write::Done; }))
            return std::nullopt;
        // The assignment list as the dialog joined it, for example 考勤1=2,考勤2=[考勤1] + [考勤5].
        return updater->setStr;
    }
    // The builder shown without its modal loop, prepared by its caller.
    void showBuilder()
    {
        // Outside the modal call nobody else prepares the dialog, so the spec is handed over here.
        // Control returns at once, and a refusal can be examined while the dialog is still open.
        builder->prepare(attendanceQuerySpec());
        showActive(builder);
    }
    void showUpdater()
    {
        updater->prepare(attendanceQuerySpec(), u"考勤档案批量修改"_s);
        showActive(updater);
    }
    // Checks one refusal: a single prompt, the dialog still open, and the focus on the box to be
    // corrected. The prompt count runs from the last script.clear(), so callers clear the script
    // before they act.
    void expectRefusal(QDialog *dialog, const QString &message, Prompt::Icon icon, const char *focus)
    {
        // This leaves only the helper when it fails; the calling test goes on with its next case.
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"|"_s).toStdString();
        EXPECT_EQ(script.last().text, message);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, icon) << message.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // focusWidget() may be null, so this is checked before the name is read from it.
        ASSERT_NE(dialog->focusWidget(), nullptr) << message.toStdString();
        EXPECT_EQ(dialog->focusWidget()->objectName(), QString::fromLatin1(focus)) << message.toStdString();
    }
    // One string per row with its cells joined by "|". The last cell is the SQL the row stands
    // for, as in 迟到|2|考勤1=2.
    static QStringList listRows(QWidget *dialog)
    {
        auto *list = child<QTreeWidget>(dialog, "ListView1");
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(u"|"_s);
        }
        return out;
    }
    // The sheet's rows a where clause finds, "月份/编号" in month order.
    QStringList found(const QString &where)
    {
        // The clause brings its own "where", so it can be followed directly by the order. The
        // fixed order makes the result comparable as a list on both engines.
        const QStringList rows = tableRows(db(), u"考勤管理"_s, {u"所属月份"_s, u"员工编号"_s},
                                           where + u" order by [所属月份],[员工编号]"_s);
        // tableRows() separates the cells with "|". Each row is copied before the replacement
        // because replace() changes the string in place and the loop variable is const.
        QStringList out;
        for (const QString &r : rows)
            out << QString(r).replace(u"|"_s, u"/"_s);
        return out;
    }
    // Month and employee number come first, so each line names its row. The tests take one such
    // list before a batch and compare it with one taken afterwards to show that nothing was
    // written.
    QStringList sheetRows(const QStringList &columns)
    {
        return tableRows(db(), u"考勤管理"_s, QStringList{u"所属月份"_s, u"员工编号"_s} + columns,
                         u"order by [所属月份],[员工编号]"_s);
    }
    int historyCount() { return db().scalar(u"select count(*) from [历史记录]"_s).toInt(); }

    // Both are looked up in prepare() and stay the same objects for the whole test, so what one
    // showing leaves in their public fields can be read at the next.
    SheetFindDialog *builder = nullptr;
    SheetUpdateDialog *updater = nullptr;
};
// Gives the TEST_P bodies below the engines they run on.
KORVAN_ENGINES(SheetFind);

// Each case fills the builder, accepts it and checks the clause from several sides: it begins with
// the operator's scope, finds exactly the listed rows, and is remembered as the sheet's last
// condition. Two cases also fix the complete text.
TEST_P(SheetFind, TheConditionsAreScopedAndTiedToTheMonthRange)
{
    struct Case {
        const char *what;
        // Chooses the sign-in of the case. The loop sets one or the other every time, so a case
        // does not inherit the scope of the one before.
        bool wholeCompany;
        std::function<void()> fill;
        QStringList rows;
        QString where; // empty: not compared
    };
    const QList<Case> cases = {
        {"员工编号 = 0001 并且 考勤2 > 1",
         false,
         [&] {
             // 0001 has 2, 1 and 3 in 考勤2 from January to March, so "more than 1" leaves January
             // and March. The conditions get their own parentheses, the month range is added
             // behind them, and the join of the last condition is dropped.
             textCondition("员工编号", u"0001"_s);
             numberCondition("早退", ">", u"1"_s);
             months("2024", "01", "2024", "03");
         },
         {u"2024-01/0001"_s, u"2024-03/0001"_s},
         whereDep(kSheetFindDep) + u" and ((员工编号='0001' and 考勤2>1) and [所属月份] between '2024-01' and '2024-03')"_s},
        {"或者 keeps every row inside the range",
         false,
         [&] {
             // A join ties its condition to the next one, so 或者 belongs to the first. SQL binds
             // "and" tighter than "or": without the inner parentheses the range would apply to
             // 0002 alone, and January of 0001 would slip in.
             textCondition("员工编号", u"0001"_s, "或者");
             textCondition("员工编号", u"0002"_s);
             months("2024", "02", "2024", "03");
         },
         {u"2024-02/0001"_s, u"2024-03/0001"_s, u"2024-03/0002"_s},
         {}},
        {"所属部门 = the scope's own path keeps the scope",
         false,
         [&] {
             // Armed before the field is chosen, because choosing 所属部门 opens the picker. The
             // picked node arrives in the value box as its full path, not just as its name.
             answerDepartment(u"生产部"_s);
             pick(builder, "ComboBox1", u"所属部门"_s);
             EXPECT_EQ(combo(builder, "ComboBox10")->currentText(), kSheetFindDep);
             click(builder, "SpeedButton1");
             // In March 0001 and 0002 sit in 一车间, below the chosen department, and are still
             // found.
             months("2024", "03", "2024", "03");
         },
         {u"2024-03/0001"_s, u"2024-03/0002"_s},
         {}},
        {"所属部门 = 总公司\\生产部 covers 一车间, not 生产部二",
         true,
         [&] {
             // With the whole company as scope, only the condition itself can keep 生产部二 out. Its
             // row of March lies within the range and must be missing, which leaves six of the
             // seven rows.
             answerDepartment(u"生产部"_s);
             pick(builder, "ComboBox1", u"所属部门"_s);
             click(builder, "SpeedButton1");
             months("2024", "01", "2024", "12");
         },
         {u"2024-01/0001"_s, u"2024-02/0001"_s, u"2024-03/0001"_s, u"2024-03/0002"_s, u"2024-04/0001"_s,
          u"2024-04/0002"_s},
         {}},
        {"a month typed 3 or 5 is written 2024-03 and 2024-05",
         false,
         [&] {
             textCondition("员工编号", u"0002"_s);
             // The months are compared as text, so the padding matters. Between '2024-3' and
             // '2024-5' no row would be found, because "2024-03" sorts before "2024-3".
             months("2024", "3", "2024", "5");
         },
         {u"2024-03/0002"_s, u"2024-04/0002"_s},
         whereDep(kSheetFindDep) + u" and ((员工编号='0002') and [所属月份] between '2024-03' and '2024-05')"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wholeCompany)
            signInToCompany();
        else
            signInToProduction();
        // The lambda may refer to the loop's case because ask() returns only after the builder has
        // closed.
        const std::optional<QString> where = ask([&] {
            c.fill();
            click(builder, "BitBtn1");
        });
        ASSERT_TRUE(where.has_value());
        EXPECT_TRUE(where->startsWith(whereDep(dm.op.depRight) + u" and (("_s));
        if (!c.where.isEmpty()) {
            EXPECT_EQ(*where, c.where);
        }
        EXPECT_EQ(found(*where), c.rows);
        // The condition is also kept for the sheet, to be read back without asking again.
        EXPECT_EQ(lastSheetCondition(windows->context(), attendanceQuerySpec()), *where);
    }
    // The builder still holds the range of the last case, typed as 3 and 5.
    EXPECT_EQ(builder->fromMonth, u"2024-03"_s);
    EXPECT_EQ(builder->toMonth, u"2024-05"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
}

// First the contents of the lists and the filters of the input boxes, then one refusal per thing
// that can be missing or wrong.
TEST_P(SheetFind, TheBuilderSaysWhatIsMissingAndKeepsItsListsToTheRules)
{
    showBuilder();
    EXPECT_EQ(builder->windowTitle(), u"考勤档案查询"_s);
    QStringList items;
    // The fourth item, 加班, is number 61 and must not be offered.
    for (int i = 0; i < combo(builder, "ComboBox3")->count(); ++i)
        items << combo(builder, "ComboBox3")->itemText(i);
    EXPECT_EQ(items, (QStringList{u"迟到"_s, u"早退"_s, u"事假"_s})) << "items by 序号, each with its column";
    EXPECT_EQ(combo(builder, "ComboBox7")->currentText(), u"2024"_s);
    EXPECT_EQ(combo(builder, "ComboBox11")->currentText(), u"06"_s);

    // 职称 offers its dictionary in table order, 所属月份 the sheet's months
    // newest first, 员工姓名 nothing.
    db().exec(u"insert into [职称] ([职称]) values ('高级工程师'),('工程师')"_s);
    // Choosing a field fills the value list. The 职称 rows were inserted after the builder was shown
    // and must still appear, so the list has to be read when the field is chosen. March is in
    // three sheet rows but is offered once.
    const auto offered = [&](const char *field) {
        pick(builder, "ComboBox1", QString::fromUtf8(field));
        QStringList values;
        for (int i = 0; i < combo(builder, "ComboBox10")->count(); ++i)
            values << combo(builder, "ComboBox10")->itemText(i);
        return values;
    };
    EXPECT_EQ(offered("职称"), (QStringList{u"高级工程师"_s, u"工程师"_s}));
    EXPECT_EQ(offered("员工姓名"), QStringList());
    EXPECT_EQ(offered("所属月份"), (QStringList{u"2024-04"_s, u"2024-03"_s, u"2024-02"_s, u"2024-01"_s}));

    // The number box takes digits and "." only; the text box drops a quote.
    type(builder, "Edit2", u"-3.5x"_s);
    EXPECT_EQ(child<QLineEdit>(builder, "Edit2")->text(), u"3.5"_s);
    // The value ends up between single quotes in the clause, as in 员工编号='0001', so a quote of its
    // own would end the text early.
    type(builder, "ComboBox10", u"O'Neil"_s);
    EXPECT_EQ(combo(builder, "ComboBox10")->currentText(), u"ONeil"_s);

    using I = Prompt::Icon;
    struct Case {
        const char *what;
        std::function<void()> act;
        QString message;
        I icon;
        const char *focus;
    };
    // Adds a valid condition first, because 确定 with an empty list is already refused for that and
    // the months would not be reached. `more` is captured by value, since the returned lambda
    // outlives the parameter.
    const auto withCondition = [&](std::function<void()> more) {
        return [&, more] {
            textCondition("员工编号", u"0001"_s);
            more();
            click(builder, "BitBtn1");
        };
    };
    const QList<Case> cases = {
        {"no text field", [&] { click(builder, "SpeedButton1"); }, u"查询字段不能为空！"_s, I::Exclamation, "ComboBox1"},
        {"no text method",
         [&] {
             pick(builder, "ComboBox1", u"员工姓名"_s);
             // The method starts out as "=", so it has to be cleared to be missing.
             combo(builder, "ComboBox2")->setCurrentIndex(-1);
             type(builder, "ComboBox10", u"张三"_s);
             click(builder, "SpeedButton1");
         },
         u"查询方法不能为空！"_s, I::Exclamation, "ComboBox2"},
        {"no text value",
         [&] {
             pick(builder, "ComboBox1", u"员工姓名"_s);
             click(builder, "SpeedButton1");
         },
         u"查询内容不能为空！"_s, I::Exclamation, "ComboBox10"},
        {"no item", [&] { click(builder, "SpeedButton2"); }, u"查询字段不能为空！"_s, I::Exclamation, "ComboBox3"},
        {"no number method",
         [&] {
             pick(builder, "ComboBox3", u"迟到"_s);
             // The number method has to be emptied by hand too, while the value is filled in so
             // that only the method is missing.
             combo(builder, "ComboBox5")->setCurrentIndex(-1);
             type(builder, "Edit2", u"1"_s);
             click(builder, "SpeedButton2");
         },
         u"查询方法不能为空！"_s, I::Exclamation, "ComboBox5"},
        {"no number value",
         [&] {
             pick(builder, "ComboBox3", u"迟到"_s);
             click(builder, "SpeedButton2");
         },
         u"查询内容不能为空！"_s, I::Exclamation, "Edit2"},
        {"an item deleted since the list was filled",
         [&] {
             // The list still shows 早退, but choosing it looks the item up again, so the prompt
             // comes from the choice itself and the box is emptied. The item stays deleted, and
             // the cases after this one do without it.
             db().exec(u"delete from [考勤项目] where [序号]=2"_s);
             pick(builder, "ComboBox3", u"早退"_s);
             EXPECT_EQ(combo(builder, "ComboBox3")->currentText(), QString());
         },
         u"请从下拉列表中选择字段！"_s, I::Exclamation, "ComboBox3"},
        {"no condition", [&] { click(builder, "BitBtn1"); }, u"查询条件不能为空！"_s, I::Exclamation, "ComboBox1"},
        {"no from year", withCondition([&] { type(builder, "ComboBox7", QString()); }), u"请选择年！"_s, I::Information, "ComboBox7"},
        {"month 13", withCondition([&] { type(builder, "ComboBox8", u"13"_s); }), u"请选择月！"_s, I::Information, "ComboBox8"},
        {"a two-digit to year", withCondition([&] { type(builder, "ComboBox9", u"24"_s); }), u"请选择年！"_s, I::Information,
         "ComboBox9"},
        {"no to month", withCondition([&] { type(builder, "ComboBox11", QString()); }), u"请选择月！"_s, I::Information,
         "ComboBox11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new showing empties the fields and the condition list. Without it the condition a
        // month case adds would still be there for the next one.
        builder->hide();
        showActive(builder);
        // expectRefusal() expects exactly one prompt, so those of the previous case have to go
        // first.
        script.clear();
        c.act();
        expectRefusal(builder, c.message, c.icon, c.focus);
        EXPECT_FALSE(builder->isOk);
    }
    EXPECT_EQ(builder->whereStr, QString()) << "nothing accepted";
    builder->reject();
}

// One query is accepted, then two more are filled in and cancelled. Neither the list nor the
// remembered condition may carry anything over.
TEST_P(SheetFind, TheListIsRebuiltAtEveryShowingAndACancelKeepsTheLastQuery)
{
    const std::optional<QString> accepted = ask([&] {
        textCondition("员工编号", u"0001"_s);
        numberCondition("迟到", ">=", u"1"_s);
        // The cells are field, method, value, join and SQL. Enter in the value box was enough to
        // add each row.
        EXPECT_EQ(listRows(builder), (QStringList{u"员工编号|=|0001|并且|员工编号='0001'"_s, u"迟到|>=|1|并且|考勤1>=1"_s}));
        // 删除条件 takes the selected row, a double-click too; 删除全部 the rest.
        auto *list = child<QTreeWidget>(builder, "ListView1");
        list->setCurrentItem(list->topLevelItem(1));
        click(builder, "SpeedButton3");
        EXPECT_EQ(listRows(builder).size(), 1);
        EXPECT_EQ(combo(builder, "ComboBox3")->currentIndex(), -1);
        // The signal is emitted by hand and moves no selection, so the row is made current first,
        // as a real double-click would do.
        list->setCurrentItem(list->topLevelItem(0));
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 0);
        EXPECT_TRUE(listRows(builder).isEmpty());
        textCondition("员工编号", u"0001"_s);
        // Two rows, so that 删除全部 differs from deleting the selected one.
        textCondition("员工编号", u"0002"_s);
        click(builder, "SpeedButton4");
        EXPECT_TRUE(listRows(builder).isEmpty());
        textCondition("员工编号", u"0001"_s);
        click(builder, "BitBtn1");
    });
    ASSERT_TRUE(accepted.has_value());
    EXPECT_TRUE(accepted->endsWith(u"between '2024-06' and '2024-06')"_s)) << "this month, as preset";
    // The months were not touched, so the range is the preset June, for which the sheet has no
    // rows.
    EXPECT_TRUE(found(*accepted).isEmpty());

    const std::function<void()> cancels[] = {[&] { click(builder, "BitBtn2"); },
                                             [&] { QTest::keyClick(builder, Qt::Key_Escape); }};
    for (const auto &cancel : cancels) {
        // Proves that the builder really opened. A call that returned nullopt without showing it
        // would otherwise pass for a cancel.
        bool shown = false;
        const std::optional<QString> again = ask([&] {
            shown = true;
            EXPECT_TRUE(listRows(builder).isEmpty());
            EXPECT_FALSE(builder->isOk);
            EXPECT_EQ(combo(builder, "ComboBox1")->currentIndex(), -1);
            EXPECT_EQ(combo(builder, "ComboBox2")->currentText(), u"="_s);
            EXPECT_EQ(combo(builder, "ComboBox6")->currentText(), u"并且"_s);
            // A complete query is filled in before the cancel, so that anything kept by mistake
            // would differ from the accepted one.
            textCondition("员工编号", u"0002"_s);
            months("2024", "01", "2024", "04");
            cancel();
        });
        EXPECT_TRUE(shown);
        EXPECT_FALSE(again.has_value());
        EXPECT_EQ(lastSheetCondition(windows->context(), attendanceQuerySpec()), *accepted);
    }
}

// The rows are tested here without the dialog. A value may be a number or a calculation over the
// sheet's columns; anything else is refused before it becomes SQL.
TEST_P(SheetFind, BatchValuesAreFormulasOverTheItemColumnsAndNothingElse)
{
    SheetAssignments rows(attendanceQuerySpec());
    // Builds the expected message with the same formula check and the item's label. The cases thus
    // compare which check answered and for which item, not a copied wording; the label itself is
    // checked once at the end.
    const auto refusal = [](const char *item, const char *value) {
        return expr::refusal(QString::fromUtf8(value), expr::formulaOptions(u"修改内容【%1】"_s.arg(QString::fromUtf8(item)),
                                                                      attendanceQuerySpec().resolveColumn));
    };
    struct Case {
        const char *item;
        const char *column;
        const char *value;
        QString result; // the row's sql, or the refusal
    };
    // An accepted formula is written out anew, not copied: 考勤2*8 becomes [考勤2] * 8. 考勤61 is
    // refused as a column, an item's caption such as 迟到 does not stand for its column inside a
    // formula, and a single space counts as no value.
    const Case cases[] = {
        {"事假", "考勤5", "0", u"考勤5=0"_s},
        {"迟到", "考勤1", "考勤2*8", u"考勤1=[考勤2] * 8"_s},
        {"迟到", "考勤1", "0 where 1=1", refusal("迟到", "0 where 1=1")},
        {"迟到", "考勤1", "1;delete", refusal("迟到", "1;delete")},
        {"迟到", "考勤1", "考勤61+1", refusal("迟到", "考勤61+1")},
        {"迟到", "考勤1", "迟到*2", refusal("迟到", "迟到*2")},
        {"", "", "1", u"请选择要修改的字段！"_s},
        {"迟到", "考勤1", " ", u"请输入要修改的内容！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_FALSE(c.result.isEmpty());
        // The same object serves all cases, so it is emptied before each.
        rows.clear();
        const std::optional<Refusal> r = rows.add(QString::fromUtf8(c.item), QString::fromUtf8(c.column), QString::fromUtf8(c.value));
        if (r) {
            EXPECT_EQ(r->message, c.result);
            EXPECT_TRUE(rows.isEmpty());
        } else {
            // The branch follows what add() returned, yet a wrong outcome still fails, because the
            // text of a refusal and the SQL of a row differ.
            ASSERT_EQ(rows.rows().size(), 1);
            EXPECT_EQ(rows.rows().first().sql, c.result);
        }
    }
    EXPECT_TRUE(refusal("迟到", "1;delete").contains(u"修改内容【迟到】"_s)) << refusal("迟到", "1;delete").toStdString();
}

// Covers the dialog's accept path, its refusals, and the three ways to take rows out again.
TEST_P(SheetFind, TheBatchDialogKeepsOneRowPerItemAndSaysWhatIsMissing)
{
    const std::optional<QString> set = askAssignments([&] {
        EXPECT_EQ(updater->windowTitle(), u"考勤档案批量修改_修改全部数据"_s);
        // 迟到 comes twice. Its second value replaces the first where it stands, so the row keeps
        // its place before 早退 and ends with 2.
        const std::pair<const char *, const char *> added[] = {{"迟到", "1"}, {"早退", "考勤1+考勤5"}, {"迟到", "2"}};
        for (const auto &[item, value] : added) {
            pick(updater, "ComboBox3", QString::fromUtf8(item));
            type(updater, "Edit2", QString::fromUtf8(value));
            // Return in the value box adds the row just as the button does.
            QTest::keyClick(child<QLineEdit>(updater, "Edit2"), Qt::Key_Return);
        }
        EXPECT_EQ(listRows(updater), (QStringList{u"迟到|2|考勤1=2"_s, u"早退|考勤1+考勤5|考勤2=[考勤1] + [考勤5]"_s}));
        // Both boxes are empty after a row is added, ready for the next item.
        EXPECT_EQ(combo(updater, "ComboBox3")->currentIndex(), -1);
        EXPECT_EQ(child<QLineEdit>(updater, "Edit2")->text(), QString());
        click(updater, "BitBtn1");
    });
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(*set, u"考勤1=2,考勤2=[考勤1] + [考勤5]"_s);

    showUpdater();
    EXPECT_TRUE(listRows(updater).isEmpty()) << "rebuilt at every showing";
    EXPECT_EQ(updater->setStr, *set) << "kept until the next 确定修改";
    using I = Prompt::Icon;
    struct Case {
        const char *what;
        std::function<void()> act;
        QString message;
        const char *focus;
    };
    // The order of the cases matters, because the dialog is not shown anew between them. "No item"
    // needs the item box still unset, "no value" needs the value box still empty, and "no row"
    // relies on the earlier cases having added nothing.
    const QList<Case> cases = {
        {"no item", [&] { click(updater, "SpeedButton1"); }, u"请选择要修改的字段！"_s, "ComboBox3"},
        {"no value",
         [&] {
             pick(updater, "ComboBox3", u"迟到"_s);
             click(updater, "SpeedButton1");
         },
         u"请输入要修改的内容！"_s, "Edit2"},
        {"a where clause",
         [&] {
             pick(updater, "ComboBox3", u"迟到"_s);
             type(updater, "Edit2", u"0 where 1=1"_s);
             click(updater, "SpeedButton1");
         },
         expr::refusal(u"0 where 1=1"_s, expr::formulaOptions(u"修改内容【迟到】"_s, attendanceQuerySpec().resolveColumn)),
         "Edit2"},
        {"a second statement",
         [&] {
             pick(updater, "ComboBox3", u"迟到"_s);
             type(updater, "Edit2", u"1;delete"_s);
             click(updater, "SpeedButton1");
         },
         expr::refusal(u"1;delete"_s, expr::formulaOptions(u"修改内容【迟到】"_s, attendanceQuerySpec().resolveColumn)),
         "Edit2"},
        {"an item deleted since the list was filled",
         [&] {
             // 事假 stays deleted for the rest of this test, which goes on with 迟到 and 早退 only.
             db().exec(u"delete from [考勤项目] where [序号]=5"_s);
             pick(updater, "ComboBox3", u"事假"_s);
         },
         u"请从下拉列表中选择字段！"_s, "ComboBox3"},
        {"no row", [&] { click(updater, "BitBtn1"); }, u"查询条件不能为空！"_s, "ComboBox3"},
    };
    // Taken before the refusals, to show afterwards that none of them reached the sheet.
    const QStringList before = sheetRows({u"考勤1"_s, u"考勤2"_s, u"考勤5"_s});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        c.act();
        expectRefusal(updater, c.message, I::Exclamation, c.focus);
        EXPECT_TRUE(listRows(updater).isEmpty());
        EXPECT_FALSE(updater->isOk);
    }
    EXPECT_EQ(sheetRows({u"考勤1"_s, u"考勤2"_s, u"考勤5"_s}), before);

    // 删除当前 (and a double-click) takes the selected row, 删除全部 the rest.
    for (const char *value : {"1", "2", "3"}) {
        // The comparison goes through std::string, so it compares the text and not two pointers.
        // The order is 迟到 1, 早退 2, 迟到 3, and the last one replaces the first in place.
        pick(updater, "ComboBox3", QString::fromUtf8(value == std::string("2") ? "早退" : "迟到"));
        type(updater, "Edit2", QString::fromLatin1(value));
        click(updater, "SpeedButton1");
    }
    EXPECT_EQ(listRows(updater), (QStringList{u"迟到|3|考勤1=3"_s, u"早退|2|考勤2=2"_s}));
    auto *list = child<QTreeWidget>(updater, "ListView1");
    list->setCurrentItem(list->topLevelItem(0));
    click(updater, "SpeedButton2");
    EXPECT_EQ(listRows(updater), QStringList{u"早退|2|考勤2=2"_s});
    list->setCurrentItem(list->topLevelItem(0));
    Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(listRows(updater).isEmpty());
    pick(updater, "ComboBox3", u"迟到"_s);
    type(updater, "Edit2", u"4"_s);
    click(updater, "SpeedButton1");
    click(updater, "SpeedButton3");
    EXPECT_TRUE(listRows(updater).isEmpty());
    click(updater, "BitBtn2");
    EXPECT_FALSE(updater->isVisible());
    // The cancel leaves the list accepted at the first showing in place.
    EXPECT_EQ(updater->setStr, *set);
}

TEST_P(SheetFind, BatchUpdatesLeaveLockedRowsAlone)
{
    const SheetQuerySpec spec = attendanceQuerySpec();
    // 修改全部数据: every unlocked row of the scope, in every month.
    const std::optional<QString> zero = askAssignments([&] {
        pick(updater, "ComboBox3", u"事假"_s);
        type(updater, "Edit2", u"0"_s);
        click(updater, "SpeedButton1");
        click(updater, "BitBtn1");
    });
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(*zero, u"考勤5=0"_s);
    // Four rows: January, February and March of 0001 and March of 0002. The March row of 0001 has
    // a null lock and counts as unlocked, both April rows are locked, and 0003 is outside the
    // scope.
    EXPECT_EQ(SheetBatch::modifyAll(db(), spec, updater->accepted, dm.op.depRight), 4);
    EXPECT_EQ(sheetRows({u"考勤5"_s}), (QStringList{u"2024-01|0001|0"_s, u"2024-02|0001|0"_s, u"2024-03|0001|0"_s,
                                                    u"2024-03|0002|0"_s, u"2024-03|0003|7"_s, u"2024-04|0001|7"_s,
                                                    u"2024-04|0002|7"_s}));

    // 修改查询后的数据: the queried rows, each computed from its own columns.
    ConditionList conditions(departmentColumns(BuilderKind::Sheet));
    // add() returns a refusal or nothing, so a false result means the row was taken.
    ASSERT_FALSE(conditions.add(FieldKind::Text, {u"员工编号"_s, u"员工编号"_s, u"="_s, u"0001"_s, {}, u"并且"_s}));
    // The same acceptance step without the dialog. It yields either the accepted query or another
    // alternative, so the variant is checked before the clause is read.
    const auto accepted = SheetQuery::accept(conditions, {u"2024"_s, u"01"_s, u"2024"_s, u"04"_s}, dm.op.depRight, spec);
    ASSERT_TRUE(std::holds_alternative<SheetQuery::AcceptedQuery>(accepted));
    const QString where = std::get<SheetQuery::AcceptedQuery>(accepted).whereStr;
    SheetAssignments set(spec);
    ASSERT_FALSE(set.add(u"迟到"_s, u"考勤1"_s, u"考勤2*8"_s));
    // The clause covers four months of 0001, but April is locked, so three rows are written.
    EXPECT_EQ(SheetBatch::modifyQueried(db(), spec, set.rows(), dm.op.depRight, where), 3);
    // Each row uses its own 考勤2: 2*8 is 16, 1*8 is 8 and 3*8 is 24.
    EXPECT_EQ(sheetRows({u"考勤1"_s, u"考勤2"_s}),
              (QStringList{u"2024-01|0001|16|2"_s, u"2024-02|0001|8|1"_s, u"2024-03|0001|24|3"_s, u"2024-03|0002|1|5"_s,
                           u"2024-03|0003|1|6"_s, u"2024-04|0001|1|4"_s, u"2024-04|0002|1|2"_s}));

    // Without the builder's clause nothing runs at all.
    const QStringList before = sheetRows({u"考勤1"_s});
    // A blank clause is an error and not "no restriction"; taken as the latter, the batch would
    // spread over the whole scope.
    EXPECT_THROW(SheetBatch::modifyQueried(db(), spec, set.rows(), dm.op.depRight, u" "_s), DbError);
    EXPECT_EQ(sheetRows({u"考勤1"_s}), before);
}

// The item the operator chose is looked up again in the batch's
// transaction: renamed, renumbered or deleted on another workstation since,
// nothing is changed and the operator is told to refresh; a change of
// another item is no obstacle, and one made while the batch writes waits.
TEST_P(SheetFind, ABatchRefusesAnItemChangedElsewhereSinceItWasChosen)
{
    // The assignment is made once, before any of the changes, so each case runs with a choice that
    // says 事假 in 考勤5 while the item table may already say otherwise.
    const SheetQuerySpec spec = attendanceQuerySpec();
    const QString refused = u"项目【事假】已在其他工作站被改名、改序号或删除，没有修改任何数据，请刷新后重新选择项目！"_s;
    struct Case {
        const char *what;
        QString change;
        // The number of rows the batch must report. Renaming 早退 does not touch the chosen item, so
        // the usual four are written.
        int changed; // -1: refused
    };
    const Case cases[] = {
        {"renamed", u"update [考勤项目] set [考勤项目]='病假' where [考勤项目]='事假'"_s, -1},
        {"renumbered", u"update [考勤项目] set [序号]=6 where [考勤项目]='事假'"_s, -1},
        {"deleted", u"delete from [考勤项目] where [考勤项目]='事假'"_s, -1},
        {"another item renamed", u"update [考勤项目] set [考勤项目]='晚退' where [考勤项目]='早退'"_s, 4},
    };
    SheetAssignments zero(spec);
    ASSERT_FALSE(zero.add(u"事假"_s, u"考勤5"_s, u"0"_s));
    const QStringList before = sheetRows({u"考勤5"_s});
    const QString items = u"select [序号],[考勤项目] from [考勤项目] order by [序号]"_s;
    // Saved so that the item table can be rebuilt after each case.
    const Rows stored = db().query(items);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // A connection of its own, committed and closed at the end of the block, so the change
            // is complete before the batch starts.
            const std::unique_ptr<Db> other = testDb().connectAgain();
            Transaction tx(*other);
            other->exec(c.change);
            tx.commit();
        }
        if (c.changed < 0) {
            try {
                SheetBatch::modifyAll(db(), spec, zero.rows(), dm.op.depRight);
                // Reached only when the batch did not throw.
                ADD_FAILURE() << "the batch went through";
            } catch (const RowRefused &e) {
                EXPECT_EQ(e.message(), refused);
            }
            EXPECT_EQ(sheetRows({u"考勤5"_s}), before);
        } else {
            EXPECT_EQ(SheetBatch::modifyAll(db(), spec, zero.rows(), dm.op.depRight), c.changed);
            // Every row held 7 at the start, so one update restores the column.
            db().exec(u"update [考勤管理] set [考勤5]=7"_s);
        }
        // Number and name are put back, which is all this query saved; the batch after the loop
        // runs on these rows.
        db().exec(u"delete from [考勤项目]"_s);
        for (const QVariantList &r : stored.data)
            db().exec(u"insert into [考勤项目] ([序号],[考勤项目]) values (?,?)"_s, r);
    }

    // Renamed while the batch writes: the rename waits for it.
    OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [](Db &other) {
        // Runs on a second connection at the moment the batch makes its first write. The batch has
        // looked the item up by then, so the rename has to be held back until the batch is
        // through.
        other.exec(u"update [考勤项目] set [考勤项目]='病假' where [考勤项目]='事假'"_s);
    });
    EXPECT_EQ(SheetBatch::modifyAll(db(), spec, zero.rows(), dm.op.depRight), 4);
    // No error from the other side. Together with waited() this shows that the rename was delayed
    // and neither failed nor got in before the batch.
    EXPECT_EQ(meanwhile.join(), std::nullopt);
    EXPECT_TRUE(meanwhile.waited());
    // The rename took effect once the batch had finished.
    EXPECT_EQ(db().scalar(u"select [考勤项目] from [考勤项目] where [序号]=5"_s).toString(), u"病假"_s);
}

// A batch value is stored as the column keeps it on both engines; a value
// out of range changes nothing and names the item and the employee.
TEST_P(SheetFind, BatchValuesAreStoredAsTheColumnKeepsThemAndOutOfRangeIsRefusedWhole)
{
    // Two batches: a fraction that has to be rounded, then a value too large for its column.
    const SheetQuerySpec spec = attendanceQuerySpec();
    SheetAssignments thirds(spec);
    ASSERT_FALSE(thirds.add(u"迟到"_s, u"考勤1"_s, u"考勤2/3"_s));
    SheetBatch::modifyAll(db(), spec, thirds.rows(), dm.op.depRight);
    // January of 0001 has 2 in 考勤2, so 2/3 is stored as 0.6667: a real division, kept to four
    // decimals.
    const QVariant third = db().scalar(u"select [考勤1] from [考勤管理] where [所属月份]='2024-01' and [员工编号]='0001'"_s);
    EXPECT_DOUBLE_EQ(third.toDouble(), 0.6667);

    // Taken after the first batch, whose results are the state the refused one must leave behind.
    const QStringList before = sheetRows({u"考勤1"_s, u"考勤2"_s});
    SheetAssignments huge(spec);
    ASSERT_FALSE(huge.add(u"迟到"_s, u"考勤1"_s, u"1"_s));
    // Even the smallest 考勤2, which is 1, gives about 1 followed by 22 digits, far beyond 15. The
    // assignment to 考勤1 beside it is valid on its own and must not be stored either.
    ASSERT_FALSE(huge.add(u"早退"_s, u"考勤2"_s, u"考勤2*99999999999*99999999999"_s));
    try {
        SheetBatch::modifyAll(db(), spec, huge.rows(), dm.op.depRight);
        ADD_FAILURE() << "the batch went through";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), u"修改内容【早退】员工【0001】的计算结果超出允许的范围（整数部分最多15位），没有修改任何数据！"_s);
    }
    EXPECT_EQ(sheetRows({u"考勤1"_s, u"考勤2"_s}), before);
}

TEST_P(SheetFind, ThePageNeedsItsRightsAndWritesItsHistoryLines)
{
    // The entries are checked first without any right, then with the three rights the four
    // management windows need.
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunKq"_s);
    ASSERT_NE(page, nullptr);
    QStringList captions;
    for (const ModuleEntry &e : page->spec().entries)
        captions << e.image + u":"_s + e.caption;
    EXPECT_EQ(captions, (QStringList{u"Image1:考勤项目设置"_s, u"Image8:日常考勤记录"_s, u"Image5:管理考勤月份"_s,
                                     u"Image7:考勤汇总管理"_s, u"Image6:考勤统计分析"_s, u"Image9:考勤汇总查询"_s}));

    // Runs before the rights below are granted. The count after it shows that a refused entry
    // leaves no history line.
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
        // Fetched ahead of the click, because the action that closes the window has to be armed
        // before it opens.
        auto *target = qobject_cast<QDialog *>(windows->window(QString::fromLatin1(window)));
        ASSERT_NE(target, nullptr);
        bool shown = false;
        whenShown(target, [&] {
            shown = true;
            target->reject();
        });
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::Shown);
        EXPECT_TRUE(shown);
    }
    // Read in the order written, which is the order of the clicks. The lines carry names of their
    // own: the entry 考勤汇总管理 is logged as 考勤档案管理, and 管理考勤月份 as 考勤月份管理.
    EXPECT_EQ(tableRows(db(), u"历史记录"_s, {u"操作内容"_s, u"结果"_s}, u"order by [sid]"_s),
              (QStringList{u"进入【考勤项目设置】|成功"_s, u"进入【日常考勤记录】|成功"_s, u"进入【考勤档案管理】|成功"_s,
                           u"进入【考勤月份管理】|成功"_s}));
}

TEST_P(SheetFind, SheetQueryOpensTheSheetOnTheRowsAskedForOrNothing)
{
    dm.op.rightKqFind = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunKq"_s);
    // Two ways to the same query, both put through the cancelled and the accepted run.
    const std::pair<const char *, std::function<void()>> opens[] = {
        {"the page", [&] { EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown); }},
        {"the main menu", [&] { runMenu("N226"); }},
    };
    // Cancelled: nothing opens.
    for (const auto &[what, open] : opens) {
        SCOPED_TRACE(what);
        bool asked = false;
        whenShown(builder, [&] {
            asked = true;
            textCondition("员工编号", u"0001"_s);
            // A condition is already in the list, so the sheet stays away because of the cancel
            // and not for want of a query.
            click(builder, "BitBtn2");
        });
        open();
        EXPECT_TRUE(asked);
        // This has to come before the accepted runs, which leave the sheet created.
        EXPECT_FALSE(windows->isCreated(u"TfrmKaoQin"_s));
    }
    // Accepted: the sheet read-only with its reduced bar, on the rows asked for.
    for (const auto &[what, open] : opens) {
        SCOPED_TRACE(what);
        // Both windows are armed before open(): the builder comes first and accepting it brings up
        // the sheet, all within the one call.
        whenShown(builder, [&] {
            textCondition("员工编号", u"0001"_s);
            months("2024", "01", "2024", "03");
            click(builder, "BitBtn1");
        });
        bool shown = false;
        auto *sheet = windows->as<RecordListForm>(u"TfrmKaoQin"_s);
        whenShown(sheet, [&] {
            shown = true;
            EXPECT_EQ(sheet->windowTitle(), u"考勤档案查询"_s);
            EXPECT_FALSE(sheet->isManageMode());
            EXPECT_TRUE(sheet->grid()->isReadOnly());
            EXPECT_TRUE(sheet->findChild<QWidget *>(u"Panel3"_s)->isVisible());
            QStringList rows;
            for (int r = 0; r < sheet->recordSet().recordCount(); ++r)
                rows << sheet->recordSet().valueAt(r, u"所属月份"_s).toString() + u"/"_s
                            + sheet->recordSet().valueAt(r, u"员工编号"_s).toString();
            // Newest month first, the reverse of the order found() uses.
            EXPECT_EQ(rows, (QStringList{u"2024-03/0001"_s, u"2024-02/0001"_s, u"2024-01/0001"_s}));
            sheet->reject();
        });
        open();
        EXPECT_TRUE(shown);
    }
    // Opening the query writes no history line, unlike the management entries.
    EXPECT_EQ(historyCount(), 0);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
}

// The sheet's own 考勤查询 and 批量修改 go through the same windows.
TEST_P(SheetFind, TheSheetsQueryAndBatchModifyButtonsUseTheBuilderAndTheBatchDialog)
{
    auto *sheet = windows->as<RecordListForm>(u"TfrmKaoQin"_s);
    sheet->setListMode(ListMode::lmManage);
    // The newest month comes first, so the last record is January, which is unlocked, and the
    // first is April, which is locked. The steps below pick their current row by that.
    sheet->openList(u"select * from [考勤管理] "_s + whereDep(dm.op.depRight) + u" order by [所属月份] desc,员工编号"_s);
    // Opens the button's menu, closes the popup and triggers the entry by its object name. N5 is
    // the batch over the queried rows, N4 the one over all rows.
    const auto batch = [&](const char *entry) {
        sheet->findChild<QToolButton *>(u"batchEditButton"_s)->click();
        QMenu *menu = sheet->findChild<QMenu *>(u"PopupMenu7"_s);
        ASSERT_NE(menu, nullptr);
        menu->hide();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QString::fromLatin1(entry))
                a->trigger();
        }
    };
    // Arms one showing of the batch dialog, so it is called anew before each batch that gets that
    // far. Item and value are captured by value, because the action runs after assign() has
    // returned.
    const auto assign = [&](const char *item, const QString &value) {
        whenShown(updater, [this, item, value] {
            pick(updater, "ComboBox3", QString::fromUtf8(item));
            type(updater, "Edit2", value);
            click(updater, "SpeedButton1");
            click(updater, "BitBtn1");
        });
    };
    const auto late = [&] {
        return tableRows(db(), u"考勤管理"_s, {u"所属月份"_s, u"员工编号"_s, u"考勤1"_s, u"考勤5"_s},
                         u"order by [所属月份],[员工编号]"_s);
    };

    // No query yet.
    sheet->recordSet().setRecNo(sheet->recordSet().recordCount()); // 2024-01, unlocked
    batch("N5");
    EXPECT_EQ(script.last().text, u"请先进行考勤查询，然后在进行查询后的批量修改！"_s);

    whenShown(builder, [&] {
        textCondition("员工编号", u"0001"_s);
        months("2024", "01", "2024", "03");
        click(builder, "BitBtn1");
    });
    sheet->findChild<QToolButton *>(u"queryButton"_s)->click();
    EXPECT_EQ(sheet->recordSet().recordCount(), 3);

    // 修改查询后的数据 over those three rows.
    assign("迟到", u"9"_s);
    // Cleared before the answer is queued, so that the texts below are those of this batch alone:
    // the question, then the result.
    script.clear();
    script.answer(Prompt::Answer::Yes);
    batch("N5");
    EXPECT_EQ(script.texts(), (QStringList{u"即将要修改查询后的考勤数据，是否继续？"_s, u"修改查询后的数据成功！"_s}));
    EXPECT_EQ(script.shown().first().caption, u"修改确认"_s);
    EXPECT_EQ(late(), (QStringList{u"2024-01|0001|9|7"_s, u"2024-02|0001|9|7"_s, u"2024-03|0001|9|7"_s,
                                   u"2024-03|0002|1|7"_s, u"2024-03|0003|1|7"_s, u"2024-04|0001|1|7"_s,
                                   u"2024-04|0002|1|7"_s}));
    // After the batch the list drops the query and shows the scope again, locked rows included;
    // only 0003 is left out.
    EXPECT_EQ(sheet->recordSet().recordCount(), 6) << "every row of the scope again";

    // 修改全部数据: every unlocked row of the scope; answered No, nothing.
    sheet->recordSet().setRecNo(sheet->recordSet().recordCount());
    assign("事假", u"考勤1*2"_s);
    script.answer(Prompt::Answer::No);
    batch("N4");
    // The assignments were accepted in the dialog, but the question that follows was answered No,
    // so 考勤5 still holds 7.
    EXPECT_EQ(late().first(), u"2024-01|0001|9|7"_s);
    assign("事假", u"考勤1*2"_s);
    script.clear();
    script.answer(Prompt::Answer::Yes);
    batch("N4");
    EXPECT_EQ(script.last().text, u"修改全部数据成功！"_s);
    // Each row is computed from its own 考勤1: 9*2 is 18 for the three rows of the earlier batch,
    // and 1*2 is 2 for March of 0002.
    EXPECT_EQ(late(), (QStringList{u"2024-01|0001|9|18"_s, u"2024-02|0001|9|18"_s, u"2024-03|0001|9|18"_s,
                                   u"2024-03|0002|1|2"_s, u"2024-03|0003|1|7"_s, u"2024-04|0001|1|7"_s,
                                   u"2024-04|0002|1|7"_s}))
        << "locked months and rows outside the scope untouched";

    // On a locked row the menu does not open.
    sheet->recordSet().setRecNo(1); // 2024-04, locked
    // Clears the earlier prompts, so the list compared below holds only the refusal for the locked
    // month.
    script.clear();
    sheet->findChild<QToolButton *>(u"batchEditButton"_s)->click();
    EXPECT_EQ(script.texts(), QStringList{u"当前考勤月份已经锁定！"_s});
}

} // namespace
