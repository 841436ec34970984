// Deleting employees from the archive window: one with its two questions,
// several marked ones as one change, and the linked rows of the 17 tables.
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "archive/employeedelete.h"
#include "archive/employeelinks.h"
#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "frame/records/recordactions.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/widgets.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Sets up three employees with one row each in the 17 linked tables and in the two tables that
// keep theirs. An untouched employee therefore shows up in 19 tables, and one fully deleted in 2.
class EmployeeDeletes : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        dm.op.rightRsMan = true;
        const char *const people[][3] = {{"1001", "张三", "总公司\\生产部"},
                                         {"1002", "李四", "总公司\\生产部\\一车间"},
                                         {"1003", "王五", "总公司\\生产部"}};
        for (const auto &p : people) {
            const QString no = QString::fromUtf8(p[0]);
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"_s,
                      {no, QString::fromUtf8(p[1]), QString::fromUtf8(p[2])});
            for (const QString &table : EmployeeDeleteTables + QStringList{u"职称评定"_s, u"工资管理"_s})
                db().exec(u"insert into [%1] ([员工编号]) values (?)"_s.arg(table), {no});
        }
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
        window = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
        window->show();
    }
    void TearDown() override
    {
        // The registry was built on dm, so it is released before the base class tears down its own
        // state.
        windows.reset();
        DataModuleTest::TearDown();
    }

    // The tables holding a row of `number`, of the 17 and the two that keep theirs.
    QStringList tablesWithRows(const QString &number)
    {
        // Tables are listed in the order of EmployeeDeleteTables with the two keeping tables last,
        // so the result can be compared directly with kept. A table counts once however many rows
        // it holds.
        QStringList out;
        for (const QString &table : EmployeeDeleteTables + QStringList{u"职称评定"_s, u"工资管理"_s}) {
            if (db().scalar(u"select count(*) from [%1] where [员工编号]=?"_s.arg(table), {number}).toInt() > 0)
                out << table;
        }
        return out;
    }
    bool employeeExists(const QString &number)
    {
        return db().scalar(u"select count(*) from [人事档案] where [编号]=?"_s, {number}).toInt() == 1;
    }
    int historyRows() { return db().scalar(u"select count(*) from [历史记录]"_s).toInt(); }
    // A failed assertion in a helper returns only from the helper. The calling test is marked as
    // failed but goes on with whichever record is current.
    void makeCurrent(const QString &number) { ASSERT_TRUE(window->ADOQuery1().locate(u"编号"_s, number)); }

    // Must stay in the same order as the two names at the end of tablesWithRows(), because the
    // lists are compared element by element.
    const QStringList kept = {u"职称评定"_s, u"工资管理"_s};
    std::unique_ptr<WindowRegistry> windows;
    TfrmRenShiMan *window = nullptr;
    // Answers are queued before the action and used up in order; the prompts shown are recorded
    // for the checks.
    ScriptedPrompt script;
};
KORVAN_ENGINES(EmployeeDeletes);

TEST_P(EmployeeDeletes, OneEmployeeThenOnTheSecondYesItsLinkedRows)
{
    makeCurrent(u"1001"_s);
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton3");
    // Two questions and the closing message make three prompts, though only the questions need an
    // answer. This is an assertion because the checks below index into the list.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.shown().at(0).text,
              u"是否确定删除当前员工编号为【1001】，姓名为【张三】，部门为【总公司\\生产部】？删除后将不能恢复！"_s);
    EXPECT_EQ(script.shown().at(0).caption, u"删除确认"_s);
    EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(script.shown().at(1).text.startsWith(u"员工删除成功！是否继续删除与编号为【1001】，姓名为【张三】相对应的\r\n"_s));
    EXPECT_EQ(script.shown().at(1).caption, u"确认"_s);
    EXPECT_EQ(script.last().text, u"信息删除成功！"_s);
    EXPECT_FALSE(employeeExists(u"1001"_s));
    // The employee must be gone from the window's own list as well as from the table.
    EXPECT_FALSE(window->ADOQuery1().locate(u"编号"_s, u"1001"_s));
    EXPECT_EQ(db().scalar(u"select [操作内容] from [历史记录]"_s).toString(), u"【删除员工】"_s);
    EXPECT_EQ(tablesWithRows(u"1001"_s), kept) << "[职称评定] and the salary tables keep their rows";
    // A neighbour keeps all 17 + 2 tables, so the linked delete was limited to the one number.
    EXPECT_EQ(tablesWithRows(u"1002"_s).size(), 19);
}

TEST_P(EmployeeDeletes, NoStopsAtEitherQuestion)
{
    makeCurrent(u"1001"_s);
    script.answer(Prompt::Answer::No);
    window->deleteEmployee();
    EXPECT_TRUE(employeeExists(u"1001"_s));
    EXPECT_EQ(historyRows(), 0);

    // The first refusal left 1001 in place and current, so the second call asks about the same
    // employee.
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::No);
    window->deleteEmployee();
    EXPECT_FALSE(employeeExists(u"1001"_s));
    EXPECT_EQ(tablesWithRows(u"1001"_s).size(), 19) << "the linked rows stay";
    // The history entry belongs to the deletion of the employee and is there even though the
    // linked rows were refused.
    EXPECT_EQ(historyRows(), 1);
}

TEST_P(EmployeeDeletes, AFailingLinkedDeleteLeavesAllSeventeen)
{
    // The ninth table of the order refuses the employee's rows.
    ASSERT_EQ(EmployeeDeleteTables.at(8), u"保险管理"_s);
    DbRefusal refusal(db(), u"保险管理"_s, u"delete"_s, u"old.\"员工编号\"='1001'"_s,
                      u"insurance kept"_s);
    makeCurrent(u"1001"_s);
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    window->deleteEmployee();
    EXPECT_TRUE(script.last().text.contains(u"insurance kept"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    // All 19 tables still hold rows, so the deletes made in the eight tables before the refusal
    // were undone.
    EXPECT_EQ(tablesWithRows(u"1001"_s).size(), 19);
}

TEST_P(EmployeeDeletes, ARefusedEmployeeDeleteWritesNoHistory)
{
    DbRefusal refusal(db(), u"人事档案"_s, u"delete"_s, u"old.\"编号\"='1001'"_s,
                      u"employee kept"_s);
    makeCurrent(u"1001"_s);
    // One answer is enough, since the refusal comes before the question about the linked rows. The
    // second prompt is the error itself.
    script.answer(Prompt::Answer::Yes);
    window->deleteEmployee();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.shown().size(), 2) << "no second question";
    EXPECT_TRUE(employeeExists(u"1001"_s));
    EXPECT_TRUE(window->ADOQuery1().locate(u"编号"_s, u"1001"_s));
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(EmployeeDeletes, MarkedEmployeesGoTogetherOrNotAtAll)
{
    DataGrid *grid = window->grid();
    // Looks up the zero-based position of a number in the list, so the test does not depend on
    // sort order. It returns -1 if the number is absent.
    const auto rowOf = [&](const char *number) {
        for (int r = 0; r < window->ADOQuery1().recordCount(); ++r) {
            if (window->ADOQuery1().valueAt(r, u"编号"_s).toString() == QString::fromLatin1(number))
                return r;
        }
        return -1;
    };
    grid->markRow(rowOf("1001"));
    // One marked row is too few, and the click brings only the hint. The mark remains, so adding
    // 1002 makes two.
    click(window, "SpeedButton15");
    EXPECT_EQ(script.last().text, u"请按住【shift】键用鼠标选中多条记录！"_s);
    grid->markRow(rowOf("1002"));

    // A failure at the second employee keeps both, with every linked row.
    {
        DbRefusal refusal(db(), u"人事档案"_s, u"delete"_s, u"old.\"编号\"='1002'"_s,
                          u"employee kept"_s);
        // Deleting marked employees asks a single question that covers the linked rows too, so one
        // answer is queued.
        script.answer(Prompt::Answer::Yes);
        window->deleteMarkedEmployees();
        EXPECT_EQ(script.last().caption, u"错误"_s);
        // 1001 comes first and is not refused itself, so finding it complete shows that the whole
        // change was taken back.
        for (const QString &no : {u"1001"_s, u"1002"_s}) {
            EXPECT_TRUE(employeeExists(no));
            EXPECT_EQ(tablesWithRows(no).size(), 19);
        }
        EXPECT_EQ(window->ADOQuery1().recordCount(), 3);
        EXPECT_EQ(grid->markedCount(), 2) << "the marks stay for another try";
        // The refusal is lifted so that the second try, made with the same marks, can succeed.
        refusal.lift();
    }

    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton15");
    // Counted from the end, the question is the prompt just before the closing message. The hint
    // and the prompts of the failed try come earlier in the list and do not matter.
    EXPECT_TRUE(script.shown().at(script.shown().size() - 2).text.startsWith(
        u"是否确定删除所选择的记录，同时删除与之相对应的\r\n"_s));
    EXPECT_EQ(script.last().text, u"信息删除成功！"_s);
    for (const QString &no : {u"1001"_s, u"1002"_s}) {
        EXPECT_FALSE(employeeExists(no));
        EXPECT_EQ(tablesWithRows(no), kept);
    }
    EXPECT_EQ(tablesWithRows(u"1003"_s).size(), 19);
    EXPECT_EQ(window->ADOQuery1().recordCount(), 1);
    EXPECT_EQ(grid->markedCount(), 0);
    // Unlike the deletion of a single employee, the deletion of marked ones writes no history
    // entry.
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(EmployeeDeletes, MarkedEmployeesLeaveWhatDeletingThemOneByOneLeaves)
{
    // More employees: one without linked rows, one with two rows in some
    // tables, and one whose mark stays after its row left the list.
    const char *const more[] = {"1004", "1005", "1006", "1007", "1008"};
    for (const char *n : more) {
        const QString no = QString::fromLatin1(n);
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"_s,
                  {no, u"某人"_s, u"总公司\\生产部"_s});
        if (no == u"1005"_s)
            continue;
        for (const QString &table : EmployeeDeleteTables + kept) {
            db().exec(u"insert into [%1] ([员工编号]) values (?)"_s.arg(table), {no});
            // Tables with a four-character name get a second row for 1006. Both tables in kept
            // have such names, so their double rows must survive the deletion.
            if (no == u"1006"_s && table.size() == 4)
                db().exec(u"insert into [%1] ([员工编号]) values (?)"_s.arg(table), {no});
        }
    }
    RecordSet &archive = window->ADOQuery1();
    // The rows were inserted directly into the database, so the list has to be read again before
    // they can be located.
    archive.refresh();
    // Leaves the located employee current as a side effect, which the deletion of 1008 relies on.
    const auto markOf = [&](const char *number) {
        EXPECT_TRUE(archive.locate(u"编号"_s, QString::fromLatin1(number)));
        return archive.bookmark();
    };
    // A mark of a row already gone from the list: 1008 deleted alone first.
    const RecordSet::Bookmark goneMark = markOf("1008");
    archive.deleteCurrent();
    // Deliberately awkward: not in number order, 1006 twice, and the mark of the vanished 1008 in
    // between. Four different employees are left to delete.
    const QList<RecordSet::Bookmark> marks = {markOf("1006"), markOf("1002"), markOf("1005"), markOf("1006"), goneMark, markOf("1004")};
    // Taking the marks moved the current record, so it is put back to a known place before the
    // first snapshot.
    archive.setRecNo(1);

    // What every table and the list hold: per number its rows, the list's numbers and current row.
    const auto state = [&] {
        QStringList out;
        // Each entry reads table, number and row count, such as 职称评定:1006x2. Counting rows rather
        // than tables makes a leftover duplicate visible.
        for (const QString &table : EmployeeDeleteTables + kept + QStringList{u"人事档案"_s}) {
            const QString key = table == u"人事档案"_s ? u"编号"_s : u"员工编号"_s;
            const Rows rows = db().query(u"select [%1],count(*) from [%2] group by [%1] order by [%1]"_s.arg(key, table));
            for (const QVariantList &r : rows.data)
                out << table + QLatin1Char(':') + r.at(0).toString() + QLatin1Char('x') + r.at(1).toString();
        }
        for (int r = 0; r < archive.recordCount(); ++r)
            out << u"list:"_s + archive.valueAt(r, u"编号"_s).toString();
        // The current position is part of the snapshot, so both ways of deleting must also end on
        // the same record.
        out << u"current:%1"_s.arg(archive.recNo());
        return out;
    };
    const QStringList before = state();

    // The rules one employee at a time: linked rows, then the employee row;
    // undone afterwards, list and tables alike.
    struct Undo {};
    QStringList oneByOne;
    try {
        RecordActions::allOrNothing(archive, [&] {
            for (const RecordSet::Bookmark mark : marks) {
                // Skips marks whose row is gone: that of 1008, and the second one of 1006, whose
                // row the first has already deleted.
                if (!archive.gotoBookmark(mark))
                    continue;
                // The number is read from the current row, so the linked rows must go before
                // deleteCurrent() removes that row.
                EmployeeDelete::deleteLinked(db(), archive.value(u"编号"_s).toString());
                archive.deleteCurrent();
            }
            // Taken inside the change, before the exception undoes it. This is the result
            // deleteMarked() has to match.
            oneByOne = state();
            throw Undo{};
        });
    } catch (const Undo &) {
    }
    // The comparison is only fair if both runs start from the same state, so an incomplete undo
    // ends the test here.
    ASSERT_EQ(state(), before);

    EmployeeDelete::deleteMarked(archive, marks);
    EXPECT_EQ(state(), oneByOne);
    // Seven employees were listed once 1008 was gone. Taking away 1002, 1004, 1005 and 1006 leaves
    // 1001, 1003 and 1007.
    EXPECT_EQ(archive.recordCount(), 3);
    EXPECT_EQ(tablesWithRows(u"1006"_s), kept);
    EXPECT_EQ(tablesWithRows(u"1003"_s).size(), 19);
}

TEST_P(EmployeeDeletes, ALinkedTableRefusingALaterEmployeeKeepsEveryone)
{
    RecordSet &archive = window->ADOQuery1();
    QList<RecordSet::Bookmark> marks;
    for (const char *n : {"1001", "1002", "1003"}) {
        ASSERT_TRUE(archive.locate(u"编号"_s, QString::fromLatin1(n)));
        marks << archive.bookmark();
    }
    // The last linked table refuses the last employee's rows, after the
    // other tables' rows of all three are gone.
    ASSERT_EQ(EmployeeDeleteTables.constLast(), u"物品领用"_s);
    DbRefusal refusal(db(), u"物品领用"_s, u"delete"_s, u"old.\"员工编号\"='1003'"_s,
                      u"items kept"_s);
    // The last locate() left 1003 current, and the failed deletion has to return to that position.
    const int current = archive.recNo();
    // deleteMarked() passes the database error on to its caller and shows no prompt itself;
    // through the window the same kind of failure ends in an error message.
    EXPECT_THROW(EmployeeDelete::deleteMarked(archive, marks), DbError);
    // A transaction left open would take in the statements that follow, so the failure has to
    // close it.
    EXPECT_FALSE(db().inTransaction());
    for (const char *n : {"1001", "1002", "1003"}) {
        const QString no = QString::fromLatin1(n);
        EXPECT_TRUE(employeeExists(no));
        EXPECT_EQ(tablesWithRows(no).size(), 19);
    }
    EXPECT_EQ(archive.recordCount(), 3);
    EXPECT_EQ(archive.recNo(), current);
}

TEST_P(EmployeeDeletes, AnEmptyListDeletesNothing)
{
    // No employee has this number, so the list is empty and there is no current record to ask
    // about.
    window->ADOQuery1().open(u"select * from [人事档案] where [编号]='none'"_s);
    window->deleteEmployee();
    window->deleteMarkedEmployees();
    // No answers were queued: both calls must return before their first question, and without even
    // the hint about marking several rows.
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
