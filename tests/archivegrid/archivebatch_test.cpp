// The archive window's 批量修改 and 批量计算 menus as an operator drives them:
// which rows change, the questions, the history lines and messages, and
// that a refused command changes nothing.
#include "frame/frame_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/refusal.h"

#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "archive/updateDlg.h"
#include "frame/dialogs/departDlg.h"
#include "frame/query/findDlg.h"
#include "frame/scope.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/failingwrites.h"
#include "support/otherworkstation.h"
#include "support/tablerows.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the batch commands, run once per database engine. Each test works in the same order:
// it queues what the operator will do in the builder (setBasePay or setDepartment), queues the
// answers to the questions in `script`, and then calls trigger(). That call returns when the
// command is over, so anything queued after it comes too late. Results are read back from the
// tables through column(), departments() and history(), not from the grid.
class ArchiveBatch : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // The scope is a path, and 1003 is the trap in it: 总公司\销售部二 begins with the same
        // characters as 总公司\销售部 but does not lie beneath it. A bare prefix match would take 1003
        // in, so the tests use it as the row that must stay out.
        dm.op.depRight = u"总公司\\销售部"_s;
        dm.op.firstDep = u"销售部"_s;
        // The date decides the ages: on 2024-06-14 someone born 1990-06-14 turns 34 that day, and
        // someone born 1990-06-15 is still 33.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 14), QTime(9, 0)));
        // The 15-digit ID numbers disagree with the stored birth dates on purpose. 110105900307002
        // carries 900307, that is 1990-03-07, while the row says 1990-06-15, so a date taken from
        // the ID number can be told from the one inserted here.
        const char *const people[][5] = {
            {"1001", "张三", "总公司\\销售部", "1990-06-15", "110105900307002"},
            {"1002", "李四", "总公司\\销售部\\华东", "1990-06-14", "110101491231018"},
            {"1003", "王五", "总公司\\销售部二", "1990-06-15", "110105900307002"},
        };
        for (const auto &p : people)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[出生日期],[身份证号]) values (?,?,?,?,?)"_s,
                      {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]), QString::fromUtf8(p[3]),
                       QString::fromUtf8(p[4])});
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
        window = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
        window->show();
    }
    void TearDown() override
    {
        // gtest destroys the fixture's members after TearDown() has returned, which would be after
        // the base class has cleaned up. Resetting them here lets the windows go while the data
        // module they were built on is still set up. `window` must not be used from here on.
        windows.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }

    // A column of an employee as text; empty for Null.
    QString column(const char *number, const char *name)
    {
        // A column name cannot be bound as a parameter, so it is put into the text, while the
        // number is bound. Qt compares a null and an empty string as equal, so a test against
        // QString() accepts an empty text as well as Null.
        const QVariant v = db().scalar(u"select [%1] from [人事档案] where [编号]=?"_s.arg(QString::fromUtf8(name)),
                                       {QString::fromLatin1(number)});
        return v.isNull() ? QString() : v.toString();
    }
    QStringList history()
    {
        // Callers compare either the whole list, where they expect one line at most, or just its
        // length. None relies on the order of several lines.
        QStringList out;
        const Rows rows = db().query(u"select [操作内容] from [历史记录] order by [时间]"_s);
        for (const QVariantList &r : rows.data)
            out << r.at(0).toString();
        return out;
    }
    void trigger(const char *action)
    {
        // The assertion leaves this helper alone and the calling test runs on, so a misspelt
        // action name shows up as this failure followed by others.
        QAction *a = window->findChild<QAction *>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // Builds "基本工资 = 3000" in the batch modify builder and accepts it;
    // `stillOpen` tells whether the builder stood open after the accept, with
    // its rows in `keptRows`.
    void setBasePay(const QString &caption, bool *stillOpen = nullptr, QStringList *keptRows = nullptr)
    {
        // Nothing is clicked yet: the lambda waits until the command opens the builder. Both
        // pointers are written during the later trigger(), so the caller's variables must still be
        // alive then.
        auto *builder = windows->as<TfrmUpdate>(u"TfrmUpdate"_s);
        whenShown(builder, [builder, caption, keptRows] {
            EXPECT_EQ(builder->windowTitle(), caption);
            auto *numbers = builder->findChild<QComboBox *>(u"ComboBox3"_s);
            const int index = numbers->findText(u"基本工资"_s);
            ASSERT_GE(index, 0);
            numbers->setCurrentIndex(index);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user. The builder would not notice the selection without this signal.
            Q_EMIT numbers->activated(index);
            auto *value = builder->findChild<QLineEdit *>(u"Edit2"_s);
            value->setText(u"3000"_s);
            // The first click puts the condition into the list and the second accepts the builder.
            // In the other order the builder would be accepted without a row.
            builder->findChild<QAbstractButton *>(u"SpeedButton7"_s)->click();
            builder->findChild<QAbstractButton *>(u"BitBtn1"_s)->click();
            // Read once the accept click has returned, so the rows are those left after the
            // command has succeeded or been refused. Each is written as field, bar, value.
            if (keptRows) {
                const auto *list = builder->findChild<QTreeWidget *>();
                for (int i = 0; list && i < list->topLevelItemCount(); ++i)
                    *keptRows << list->topLevelItem(i)->text(0) + u"|"_s + list->topLevelItem(i)->text(1);
            }
        }, stillOpen);
    }

    // Builds "所属部门 = <department>" in the builder as the operator types it
    // (the department picker closed without a choice, the path typed into
    // the value box) and accepts it; as setBasePay for the rest.
    void setDepartment(const QString &department, bool *stillOpen, QStringList *keptRows)
    {
        // Two windows are involved, because choosing 所属部门 opens the department picker on top of
        // the builder.
        auto *builder = windows->as<TfrmUpdate>(u"TfrmUpdate"_s);
        auto *picker = windows->as<TfrmDepart>(u"TfrmDepart"_s);
        whenShown(builder, [builder, picker, department, keptRows] {
            // Has to be registered before activated() is emitted below, since the picker opens
            // during that signal and would otherwise wait with nobody to close it.
            whenShown(picker, [picker] { picker->findChild<QAbstractButton *>(u"Button6"_s)->click(); });
            auto *fields = builder->findChild<QComboBox *>(u"ComboBox1"_s);
            const int index = fields->findText(u"所属部门"_s);
            ASSERT_GE(index, 0);
            fields->setCurrentIndex(index);
            Q_EMIT fields->activated(index);
            // The path goes into the edit part of the combo box, so it need not be an entry of its
            // list. That is how a department that does not exist can be entered at all.
            builder->findChild<QComboBox *>(u"ComboBox10"_s)->lineEdit()->setText(department);
            builder->findChild<QAbstractButton *>(u"SpeedButton6"_s)->click();
            builder->findChild<QAbstractButton *>(u"BitBtn1"_s)->click();
            const auto *list = builder->findChild<QTreeWidget *>();
            for (int i = 0; list && i < list->topLevelItemCount(); ++i)
                *keptRows << list->topLevelItem(i)->text(0) + u"|"_s + list->topLevelItem(i)->text(1);
        }, stillOpen);
    }
    // The order 1001, 1002, 1003 is the one in which the cases list their expected departments.
    QStringList departments()
    {
        return {column("1001", "所属部门"), column("1002", "所属部门"), column("1003", "所属部门")};
    }

    // Not handed to anything: that it exists is what fixes the date the age calculation counts
    // from.
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    // Borrowed from `windows`, which has to outlive each use of it.
    TfrmRenShiMan *window = nullptr;
    // Takes the answers in advance and keeps what was shown. Questions and plain messages share
    // one list, so last() is the question after a No and the closing message after a Yes.
    ScriptedPrompt script;
};
KORVAN_ENGINES(ArchiveBatch);

TEST_P(ArchiveBatch, ModifyAllChangesTheWholeScopeWhateverTheGridShows)
{
    // The grid shows one employee only.
    window->ADOQuery1().open(u"select * from [人事档案] where [编号]='1001'"_s);
    // First round, answered No. The builder has already been accepted when the question comes, so
    // a row built there must not reach the table by itself.
    setBasePay(u"人事档案_批量修改_修改全部数据"_s);
    script.answer(Prompt::Answer::No);
    trigger("MenuItem21");
    EXPECT_EQ(script.last().text, u"即将要修改全部的数据，是否继续？"_s);
    EXPECT_EQ(script.last().caption, u"修改确认"_s);
    EXPECT_EQ(column("1001", "基本工资"), QString()) << "No changes nothing";
    EXPECT_TRUE(history().isEmpty());

    // The builder is queued again because each whenShown() call serves one opening. This time 1002
    // changes although the grid lists 1001 alone, and the reopened grid then counts both employees
    // of the scope.
    setBasePay(u"人事档案_批量修改_修改全部数据"_s);
    script.answer(Prompt::Answer::Yes);
    trigger("MenuItem21");
    EXPECT_EQ(script.last().text, u"修改全部数据成功！"_s);
    EXPECT_DOUBLE_EQ(column("1001", "基本工资").toDouble(), 3000);
    EXPECT_DOUBLE_EQ(column("1002", "基本工资").toDouble(), 3000);
    EXPECT_EQ(column("1003", "基本工资"), QString()) << "销售部二 is outside the scope";
    EXPECT_EQ(history(), QStringList{u"进行【人事档案_批量修改_修改全部数据】"_s});
    EXPECT_EQ(window->ADOQuery1().recordCount(), 2) << "显示全部 afterwards";
}

TEST_P(ArchiveBatch, ModifyQueriedNeedsAQueryAndChangesItsRowsOnly)
{
    // No query has been accepted yet, so the command stops at this message. No builder and no
    // answer are queued for it.
    trigger("MenuItem23");
    EXPECT_EQ(script.last().text, u"请先进行员工高级查询，然后在进行查询后的批量修改！"_s);

    // The last accepted advanced query: 李四 within the scope.
    auto *query = windows->as<Tfrmfind>(u"Tfrmfind"_s);
    // Set directly instead of driving the query window. The scope condition is part of the text,
    // as the command takes its rows from here.
    query->lastWhere = u"where ([姓名]='李四') and "_s + scopeCondition(dm.op.depRight);
    query->whereStr = query->lastWhere + u" order by [编号]"_s;
    setBasePay(u"人事档案_批量修改_修改高级查询后显示的数据"_s);
    script.answer(Prompt::Answer::Yes);
    trigger("MenuItem23");
    // The question is the last prompt but one, the success message the last.
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).text, u"即将要修改高级查询后的的数据，是否继续？"_s);
    EXPECT_EQ(script.last().text, u"修改高级查询的数据成功！"_s);
    EXPECT_DOUBLE_EQ(column("1002", "基本工资").toDouble(), 3000);
    // 1001 lies within the scope too, so its empty pay shows that the query, not the scope, chose
    // the rows.
    EXPECT_EQ(column("1001", "基本工资"), QString());
    EXPECT_EQ(history(), QStringList{u"进行【人事档案_批量修改_修改高级查询后显示的数据】"_s});
}

TEST_P(ArchiveBatch, ARefusedModifyWritesNoHistoryAndNoSuccess)
{
    // The refusal matches 1002 alone. 1001 could be written, so its pay staying empty shows that
    // the update is undone as a whole.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"new.\"编号\"='1002'"_s,
                      u"archive locked"_s);
    bool stillOpen = false;
    QStringList keptRows;
    setBasePay(u"人事档案_批量修改_修改全部数据"_s, &stillOpen, &keptRows);
    script.answer(Prompt::Answer::Yes);
    trigger("MenuItem21");
    EXPECT_TRUE(script.last().text.contains(u"archive locked"_s)) << script.last().text.toStdString();
    EXPECT_EQ(column("1001", "基本工资"), QString()) << "all or nothing";
    EXPECT_TRUE(history().isEmpty());
    // The builder stands open with what the operator built, to correct or cancel.
    EXPECT_TRUE(stillOpen);
    // An assertion because first() below needs a row to read.
    ASSERT_EQ(keptRows.size(), 1);
    EXPECT_TRUE(keptRows.first().contains(u"基本工资"_s)) << keptRows.first().toStdString();
}

// A 所属部门 typed into either batch modify is one of [部门设置] within the
// operator's scope (总公司\销售部), refused with the record form's sentence
// otherwise: the builder stays open with its row and nobody moves.
TEST_P(ArchiveBatch, ATypedDepartmentMustLieWithinTheScope)
{
    // 不存在部 is left out, which gives its case the other refusal: not a department at all, instead
    // of one outside the scope.
    insertDepartmentPaths(db(), {u"总公司\\销售部\\华东"_s, u"总公司\\销售部二"_s, u"总公司\\生产部"_s});
    // The last accepted advanced query: 张三.
    auto *query = windows->as<Tfrmfind>(u"Tfrmfind"_s);
    query->lastWhere = u"where ([姓名]='张三') and "_s + scopeCondition(dm.op.depRight);
    query->whereStr = query->lastWhere + u" order by [编号]"_s;
    const QString all = u"人事档案_批量修改_修改全部数据"_s;
    const QString queried = u"人事档案_批量修改_修改高级查询后显示的数据"_s;
    const QStringList before{u"总公司\\销售部"_s, u"总公司\\销售部\\华东"_s, u"总公司\\销售部二"_s};
    // The cases share one database and run in order. The refusals stand first because they expect
    // the departments as inserted. Then the queried modify moves 张三 to 华东, and the last case, over
    // the whole scope, brings 1001 and 1002 together in 总公司\销售部. A success moved further up would
    // break the `before` of the cases after it.
    const struct {
        const char *menu;
        QString caption;
        QString department;
        QString told;         // the refusal, or the success message
        QStringList after;    // 1001, 1002, 1003
    } cases[] = {
        {"MenuItem21", all, u"总公司\\生产部"_s, u"所属部门【总公司\\生产部】不在您的管理范围内，不能保存！"_s, before},
        {"MenuItem21", all, u"总公司\\销售部二"_s, u"所属部门【总公司\\销售部二】不在您的管理范围内，不能保存！"_s, before},
        {"MenuItem21", all, u"总公司\\不存在部"_s,
         u"【所属部门】“总公司\\不存在部”不是部门设置中的部门，请用【选择部门】选择！"_s, before},
        {"MenuItem23", queried, u"总公司\\生产部"_s, u"所属部门【总公司\\生产部】不在您的管理范围内，不能保存！"_s, before},
        {"MenuItem23", queried, u"总公司"_s, u"所属部门【总公司】不在您的管理范围内，不能保存！"_s, before},
        {"MenuItem23", queried, u"总公司\\销售部\\华东"_s, u"修改高级查询的数据成功！"_s,
         {u"总公司\\销售部\\华东"_s, u"总公司\\销售部\\华东"_s, u"总公司\\销售部二"_s}},
        {"MenuItem21", all, u"总公司\\销售部"_s, u"修改全部数据成功！"_s,
         {u"总公司\\销售部"_s, u"总公司\\销售部"_s, u"总公司\\销售部二"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu + (u" "_s + c.department).toStdString());
        // Drops the prompts of the case before, so that last() cannot pass on an old message.
        script.clear();
        const qsizetype logged = history().size();
        bool stillOpen = false;
        QStringList keptRows;
        setDepartment(c.department, &stillOpen, &keptRows);
        script.answer(Prompt::Answer::Yes);
        trigger(c.menu);
        EXPECT_EQ(script.last().text, c.told);
        EXPECT_EQ(departments(), c.after);
        // The wording is checked as well as the rows, so a successful case that happened to leave
        // the departments as they were would not be taken for a refusal.
        const bool refused = c.after == before && !c.told.endsWith(u"成功！"_s);
        if (refused) {
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_TRUE(stillOpen) << "the builder stays open";
            EXPECT_EQ(keptRows, QStringList{u"所属部门|"_s + c.department});
            EXPECT_EQ(history().size(), logged) << "no history line";
        } else {
            EXPECT_EQ(history().size(), logged + 1);
        }
    }
}

// This command asks no question, so no answer is queued. For 1001, 2024 minus 1990 gives 34, less
// one because 15 June has not come yet. 1003 has the same birth date and gets 33 as well, since
// this calculation takes no account of the scope.
TEST_P(ArchiveBatch, AgeToTheDayOverTheWholeTable)
{
    trigger("N42");
    EXPECT_EQ(script.last().text, u"年龄计算完毕！"_s);
    EXPECT_EQ(column("1001", "年龄"), u"33"_s) << "the birthday is tomorrow";
    EXPECT_EQ(column("1002", "年龄"), u"34"_s);
    EXPECT_EQ(column("1003", "年龄"), u"33"_s) << "outside the scope too";
    EXPECT_EQ(history(), QStringList{u"【计算年龄_精确到日】"_s});
}

TEST_P(ArchiveBatch, IdNumberWalksStayInTheScope)
{
    // Deleted first so that exactly one row answers for 110105, whatever the table already held.
    db().exec(u"delete from [身份证] where [BM]=110105"_s);
    db().exec(u"insert into [身份证] ([BM],[DQ]) values (110105,'北京市朝阳区')"_s);
    script.answer(Prompt::Answer::No);
    trigger("N52");
    EXPECT_EQ(script.last().text, u"是否确定执行【根据身份证号批量计算性别、年龄、出生日期和籍贯】？"_s);
    EXPECT_EQ(column("1001", "性别"), QString());

    script.answer(Prompt::Answer::Yes);
    trigger("N52");
    // All three values come from 110105900307002: the last digit, 2, is even and means 女, 900307
    // becomes 1990-03-07 and replaces the stored date, and 110105 is looked up in [身份证] for 籍贯.
    EXPECT_EQ(column("1001", "性别"), u"女"_s);
    EXPECT_EQ(column("1001", "出生日期"), u"1990-03-07"_s);
    EXPECT_EQ(column("1001", "籍贯"), u"北京市朝阳区"_s);
    EXPECT_EQ(column("1003", "性别"), QString()) << "outside the scope";

    script.answer(Prompt::Answer::Yes);
    trigger("N15181");
    // 110101491231018 gets 19 before the year and a check digit at the end. The weighted sum of
    // the 17 digits is 167, which leaves 2 when divided by 11, and 2 stands for X.
    EXPECT_EQ(column("1002", "身份证号"), u"11010119491231018X"_s);
    EXPECT_EQ(column("1003", "身份证号"), u"110105900307002"_s);

    script.answer(Prompt::Answer::Yes);
    trigger("N55");
    EXPECT_EQ(column("1001", "拼音"), u"ZS"_s);
    EXPECT_EQ(column("1003", "拼音"), QString());
    EXPECT_TRUE(history().isEmpty()) << "the walks write no history";
}

// Every batch command of the archive window whose writes fail inside its
// transaction (refused, or with the server process gone): the operator reads
// the command (and, for a refusal, the employee a walk met) in Chinese first, the database's
// first line after it; no employee changes and no history is written.
TEST_P(ArchiveBatch, AFailedBatchCommandIsToldInChineseAndChangesNoEmployee)
{
    // Fixes grid rows 0 and 1 as 1001 and 1002 for the marks set further down.
    window->ADOQuery1().open(u"select * from [人事档案] where [编号] in ('1001','1002') order by [编号]"_s);
    // Builds a command that is run later: the answer is queued when the closure is called, not
    // when the table is filled, so that script.clear() in the loop comes before it.
    const auto yes = [this](const char *action) {
        return [this, action] {
            script.answer(Prompt::Answer::Yes);
            trigger(action);
        };
    };
    const struct {
        const char *what;
        std::function<void()> run;
        const char *sentence;
        // When the connection is lost: the walk failed, no employee's fault.
        const char *lost = nullptr;
    } commands[] = {
        {"15 to 18", yes("N15181"), "批量转换15位身份证号到18位在员工编号 1001 处失败，没有修改任何员工的资料。",
         "批量转换15位身份证号到18位失败，没有修改任何员工的资料。"},
        {"pinyin", yes("N55"), "批量获取姓名拼音简码在员工编号 1001 处失败，没有修改任何员工的资料。",
         "批量获取姓名拼音简码失败，没有修改任何员工的资料。"},
        {"from the ID numbers", yes("N51"), "【根据身份证号批量计算性别、年龄、和出生日期】失败，没有保存任何内容。"},
        {"age", [this] { trigger("N42"); }, "【计算年龄_精确到日】失败，没有保存任何内容。"},
        {"modify all",
         [&] {
             setBasePay(u"人事档案_批量修改_修改全部数据"_s);
             yes("MenuItem21")();
         },
         "【人事档案_批量修改_修改全部数据】失败，没有保存任何内容。"},
        {"delete the marked",
         [&] {
             // The marks survive a failed deletion, as checked below, and this command runs again
             // for the second kind of failure, so it starts from none.
             window->grid()->clearMarks();
             window->grid()->markRow(0);
             window->grid()->markRow(1);
             script.answer(Prompt::Answer::Yes);
             window->deleteMarkedEmployees();
             EXPECT_EQ(window->grid()->markedCount(), 2) << "the marks stay for another try";
         },
         "批量删除员工失败，所选员工及其相关信息都没有删除。"},
    };
    const QStringList columns{u"编号"_s, u"身份证号"_s, u"拼音"_s, u"性别"_s, u"年龄"_s, u"基本工资"_s};
    // One snapshot serves the whole loop, because no command in it may leave a change behind.
    const QStringList before = tableRows(db(), u"人事档案"_s, columns, u"order by [编号]"_s);
    for (const WriteFailure kind : {WriteFailure::Refused, WriteFailure::ConnectionLost}) {
        // Not every engine can lose its connection or refuse in the way asked for; such a kind is
        // skipped.
        if (!FailingWrites::possibleOn(kind, engine()))
            continue;
        for (const auto &c : commands) {
            SCOPED_TRACE(std::string(c.what) + (kind == WriteFailure::Refused ? " refused" : " losing the connection"));
            {
                // Lives for this block alone, so that the checks after it can read the tables
                // again.
                FailingWrites failing(db(), u"人事档案"_s, kind);
                script.clear();
                c.run();
            }
            // A refusal met by the pinyin walk names employee 1001; a lost connection gives the
            // same sentence without the number.
            const char *told = kind == WriteFailure::ConnectionLost && c.lost ? c.lost : c.sentence;
            expectToldFailure(script, QString::fromUtf8(told), kind);
            EXPECT_EQ(tableRows(db(), u"人事档案"_s, columns, u"order by [编号]"_s), before);
            EXPECT_TRUE(history().isEmpty());
        }
    }
}

TEST_P(ArchiveBatch, ARefusedWalkChangesNoRow)
{
    // Again 1002 alone is refused, here while the walk goes through the employees. 1001 must not
    // keep a 拼音 either.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"new.\"编号\"='1002'"_s,
                      u"archive locked"_s);
    script.answer(Prompt::Answer::Yes);
    trigger("N55");
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(column("1001", "拼音"), QString());
}

// Another workstation corrects 1001's ID number and moves 1002 out of the
// operator's scope while 批量转换15位身份证号到18位 runs. Both changes are
// kept: committed before the walk writes (the server), they make it leave
// both employees as they are now and name them when done; made to wait for
// the walk (the local file), they come after it, and the walk says nothing.
TEST_P(ArchiveBatch, AWalkNamesTheEmployeesChangedOrMovedOutMeanwhile)
{
    // Differs in the last digit from what the walk would make of the old number,
    // 110105199003070025, so a correction that was overwritten would be noticed.
    const QString corrected = u"110105199003070021"_s;
    // The lambda runs on a second connection when the walk reaches its first write, that is after
    // it has read its employees but before any of them is changed.
    OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [&](Db &other) {
        other.exec(u"update [人事档案] set [身份证号]=? where [编号]='1001'"_s, {corrected});
        other.exec(u"update [人事档案] set [所属部门]='总公司\\销售部二' where [编号]='1002'"_s);
    });
    script.answer(Prompt::Answer::Yes);
    trigger("N15181");
    ASSERT_TRUE(meanwhile.reached());
    EXPECT_EQ(meanwhile.join(), std::nullopt);
    EXPECT_EQ(meanwhile.waited(), engine() == Engine::Sqlite);
    EXPECT_EQ(column("1001", "身份证号"), corrected);
    EXPECT_EQ(column("1002", "所属部门"), u"总公司\\销售部二"_s);
    // With the local file the walk was finished first: the question is the one prompt, and 1002
    // was converted before being moved out.
    if (meanwhile.waited()) {
        EXPECT_EQ(script.shown().size(), 1) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(column("1002", "身份证号"), u"11010119491231018X"_s);
        return;
    }
    // On the server the other changes came first: the question is followed by a report that gives
    // each employee left alone with the reason, and 1002 keeps its 15 digits.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.last().text, u"【批量转换15位身份证号到18位】执行完毕。\n"
                                  "以下 1 名员工的身份证号在执行期间已被修改，没有转换：1001 张三。需要时请再次执行本命令。\n"
                                  "以下 1 名员工不在您的管理范围内，没有转换：1002 李四。需由管理其所在部门的操作员转换。"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(column("1002", "身份证号"), u"110101491231018"_s);
}

} // namespace
