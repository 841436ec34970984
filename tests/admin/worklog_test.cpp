// The work-log monitor TfrmJkrizhi and the employee password dialog
// TfrmSetYgPass driven through their widgets on both engines.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "admin/jkrizhi.h"
#include "admin/setYgPass.h"
#include "admin/worklog.h"
#include "frame/dmtrees.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"
#include "platform/text/datetext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

using Icon = Prompt::Icon;

// Paths join department names with a backslash. 总公司\生产部二 starts with the same characters as
// 总公司\生产部, so a filter that only compared the beginning of the text would also list 1003 and 1004
// under 生产部. Keep the names overlapping like this, or the department tests lose that case.
const QString kWorklogDep = u"总公司\\生产部"_s;
const QString kWorkshop = u"总公司\\生产部\\一车间"_s;
const QString kProductionTwo = u"总公司\\生产部二"_s;

// 总公司 with 生产部 (一车间 below it) and 生产部二; four employees, 1004 with
// a stale mark of an earlier run; work logs of 1001 twice on 2024-05-01, of
// 1002 on the day before and of an unknown number on 2024-05-01.
class WorkLogTest : public DataModuleTest {
protected:
    // The departments, employees and logs are stored first, then the fields of dm are filled, and
    // only then is the registry built over dm. Windows are taken from the registry by the derived
    // fixtures, so they open on finished data.
    void prepare() override
    {
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, u"生产部"_s, 1);
        insertDepartment(db(), production, u"一车间"_s, 1);
        insertDepartment(db(), root, u"生产部二"_s, 2);
        addEmployee(u"1001"_s, u"张三"_s, kWorklogDep, 0);
        addEmployee(u"1002"_s, u"李四"_s, kWorkshop, 0);
        addEmployee(u"1003"_s, u"王五"_s, kProductionTwo, 0);
        addEmployee(u"1004"_s, u"O'Neil"_s, kProductionTwo, 1);
        // The repeated pair for 1001 checks that two logs on one day still give a mark of 1. 9999
        // has no row in 人事档案, so a run meets a log whose writer cannot be marked.
        for (const auto &[no, day] : {std::pair{"1001", "2024-05-01"}, std::pair{"1001", "2024-05-01"},
                                      std::pair{"1002", "2024-04-30"}, std::pair{"9999", "2024-05-01"}})
            db().exec(u"insert into [web_Rizhi] ([员工编号],[日志日期]) values (?,?)"_s,
                      {QString::fromLatin1(no), QString::fromLatin1(day)});
        // An operator whose scope covers one department only: the monitor ignores it.
        dm.op.oprName = u"admin"_s;
        dm.op.depRight = kProductionTwo;
        dm.op.firstDep = u"生产部二"_s;
        dm.rootDep = u"总公司"_s;
        dm.companyName = u"新华公司"_s;
        windows = std::make_unique<WindowRegistry>(dm);
        registerWorkLogWindows(*windows);
    }
    void TearDown() override
    {
        // The registry was built over dm, so its windows are released before the base class tears
        // down. Left to the unique_ptr alone, they would live until the fixture's destructor,
        // which runs after TearDown.
        windows.reset();
        DbTest::TearDown();
    }

    // The mark goes into 日志. All employees start with the same password, which the dialog tests
    // later read back as proof that nothing was written.
    void addEmployee(const QString &no, const QString &name, const QString &dep, int mark)
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[日志],[密码]) values (?,?,?,?,?)"_s,
                  {no, name, dep, mark, u"24617"_s});
    }
    // 编号=日志 of every employee, by 编号.
    QStringList marks()
    {
        QStringList out;
        // The order is fixed by 编号, so tests can compare the whole list, for example 1001=1 before
        // 1002=0, whatever order the rows were written in.
        for (const QVariantList &r : db().query(u"select [编号],[日志] from [人事档案] order by [编号]"_s).data)
            out << r.at(0).toString() + QLatin1Char('=') + r.at(1).toString();
        return out;
    }
    // Reads the table directly, so a test sees what was stored and not what the dialog claims.
    QString password(const QString &no)
    {
        return db().scalar(u"select [密码] from [人事档案] where [编号]=?"_s, {no}).toString();
    }

    std::unique_ptr<WindowRegistry> windows;
    // Answers have to be queued here before the click that raises the question. Tests with several
    // steps call clear() in between, so that the size of shown() counts the prompts of one step
    // only.
    ScriptedPrompt prompts;
};

// ---- the monitor

class Monitor : public WorkLogTest {
protected:
    void prepare() override
    {
        // The base class creates the registry, so it has to run before the window is requested.
        WorkLogTest::prepare();
        form = windows->as<TfrmJkrizhi>(u"TfrmJkrizhi"_s);
        ASSERT_NE(form, nullptr);
        showActive(form);
    }
    QTreeWidget *tree() const { return child<QTreeWidget>(form, "TreeView1"); }
    // Sends a real mouse click to the middle of the item's rectangle in the viewport. An item
    // below a collapsed parent has no rectangle to hit, so its parent must be expanded first. The
    // assertion turns a null from childNamed into a test failure instead of a crash, but it leaves
    // this helper only and the calling test goes on.
    void clickNode(QTreeWidgetItem *node) const
    {
        ASSERT_NE(node, nullptr);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node).center());
    }
    // Looks at direct children only and compares the full text, so 生产部 does not find 生产部二. Gives
    // nullptr when there is no match.
    QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &text) const
    {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }
    // The day typed into the date box as the operator types it, then 开始统计.
    void runOn(const QDate &day) { runOn(day.toString(u"yyyyMMdd"_s)); }
    // Takes the text unchanged, which lets a test enter something that is no date or nothing at
    // all. The QDate overload ends up here too: 1 May 2024 is typed as 20240501.
    void runOn(const QString &typed)
    {
        typeInto(child<QLineEdit>(form, "DateTimePicker1"), typed);
        click(form, "SpeedButton4");
    }
    // The rows of the list as the grid shows them: 编号 姓名 所属部门 日志.
    QStringList listed() const
    {
        QStringList out;
        DataGrid *grid = form->grid();
        // Starts at column 1 and joins four cells with single spaces, giving for example "1001 张三
        // 总公司\生产部 1". This is the grid's own text, so comparing it next to marks() shows whether
        // the grid was loaded again after the table changed.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << QStringList{grid->cellText(r, 1), grid->cellText(r, 2), grid->cellText(r, 3), grid->cellText(r, 4)}.join(
                QLatin1Char(' '));
        return out;
    }

    TfrmJkrizhi *form = nullptr;
};

// The operator from prepare() has the right to 生产部二 only. Finding 生产部 and 一车间 in the tree
// therefore shows that it is not cut down to that right.
TEST_P(Monitor, ShowsTheCompanyAndEveryDepartmentWhateverTheScope)
{
    EXPECT_EQ(form->windowTitle(), u"员工日志监控"_s);
    // The company and the root department are siblings at the top level, not parent and child. The
    // other tests rely on this and take the departments from item 1.
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), u"新华公司"_s);
    EXPECT_EQ(tree()->topLevelItem(0)->data(0, kTreePictureRole).toInt(), 2);
    QTreeWidgetItem *root = tree()->topLevelItem(1);
    EXPECT_EQ(root->text(0), u"总公司"_s);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), u"生产部"_s);
    EXPECT_EQ(root->child(1)->text(0), u"生产部二"_s);
    EXPECT_EQ(root->child(0)->child(0)->text(0), u"一车间"_s);
    // The list starts empty and the picker on today.
    EXPECT_EQ(form->grid()->model()->rowCount(), 0);
    EXPECT_EQ(child<QLineEdit>(form, "DateTimePicker1")->text(), DateText::date(Clock::today()));
    const DataGrid *grid = form->grid();
    // This is the mark column, the last one listed() reads.
    EXPECT_EQ(grid->columnTitle(4), u"是否写日志"_s);
    EXPECT_EQ(grid->frozenColumns(), 2);
}

TEST_P(Monitor, RunMarksTheDaysWritersAndListsEveryone)
{
    runOn(QDate(2024, 5, 1));
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    // 1001 wrote twice that day and is marked once; 1002 only the day before;
    // 1004's mark of an earlier run is cleared; the unknown 9999 changes nothing.
    EXPECT_EQ(marks(), (QStringList{u"1001=1"_s, u"1002=0"_s, u"1003=0"_s,
                                    u"1004=0"_s}));
    // The table was checked above; this checks that the run also refreshed the grid, with 1002 and
    // the employees of 生产部二 listed although they have no mark.
    EXPECT_EQ(listed(), (QStringList{u"1001 张三 "_s + kWorklogDep + u" 1"_s,
                                     u"1002 李四 "_s + kWorkshop + u" 0"_s,
                                     u"1003 王五 "_s + kProductionTwo + u" 0"_s,
                                     u"1004 O'Neil "_s + kProductionTwo + u" 0"_s}));
    EXPECT_EQ(form->grid()->footerText(1), u"合计"_s);
    EXPECT_EQ(form->grid()->footerText(2), u"4"_s);

    // A second run for another day has to take the mark from 1001 as well as give one to 1002, so
    // marks never add up over several runs.
    runOn(QDate(2024, 4, 30));
    EXPECT_EQ(marks(), (QStringList{u"1001=0"_s, u"1002=1"_s, u"1003=0"_s,
                                    u"1004=0"_s}));
}

// A day typed as 2024-04-30 counts as the eight digits do; a text that is no
// date is refused naming the box, marks nothing and keeps the list.
TEST_P(Monitor, TypedDayIsCountedAndNoDateIsRefused)
{
    runOn(u"2024-04-30"_s);
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(marks(), (QStringList{u"1001=0"_s, u"1002=1"_s, u"1003=0"_s, u"1004=0"_s}));
    const QStringList before = listed();
    // April has 30 days, so the first text has the shape of a date without being one. The second
    // leaves the box empty.
    for (const QString &typed : {u"2024-04-31"_s, QString()}) {
        SCOPED_TRACE(typed.toStdString());
        prompts.clear();
        runOn(typed);
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, u"【选择日期】不是正确的日期！"_s);
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(child<QLineEdit>(form, "DateTimePicker1")->hasFocus());
        // The refused text stays in the box for the operator to correct.
        EXPECT_EQ(child<QLineEdit>(form, "DateTimePicker1")->text(), typed);
        EXPECT_EQ(marks(), (QStringList{u"1001=0"_s, u"1002=1"_s, u"1003=0"_s, u"1004=0"_s}));
        EXPECT_EQ(listed(), before);
    }
}

TEST_P(Monitor, NodeClickListsItsDepartmentAndBelowWithTheLastMarks)
{
    runOn(QDate(2024, 5, 1));
    QTreeWidgetItem *root = tree()->topLevelItem(1);
    // The children show once their parent is clicked, which lists the whole root department.
    clickNode(root);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(listed().size(), 4);

    // 1002 belongs to 一车间 below 生产部 and is included. 1003 and 1004 are not, although the path of
    // their department begins with the same text.
    clickNode(childNamed(root, u"生产部"_s));
    EXPECT_EQ(listed(), (QStringList{u"1001 张三 "_s + kWorklogDep + u" 1"_s,
                                     u"1002 李四 "_s + kWorkshop + u" 0"_s}));
    // A click starts no run.
    db().exec(u"update [人事档案] set [日志]=1 where [编号]='1003'"_s);
    // The mark of 1003 was just set behind the window's back. Showing 1 proves two things: the
    // click reads the table again, and it does not count, because 1003 has no log and a run would
    // have put the mark back to 0.
    clickNode(childNamed(root, u"生产部二"_s));
    EXPECT_EQ(listed(), (QStringList{u"1003 王五 "_s + kProductionTwo + u" 1"_s,
                                     u"1004 O'Neil "_s + kProductionTwo + u" 0"_s}));

    // The company node stands for everyone, so it lists all four employees.
    clickNode(tree()->topLevelItem(0));
    EXPECT_EQ(listed().size(), 4);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(Monitor, FailedRunLeavesTheMarksAndTheListAsTheyWere)
{
    runOn(QDate(2024, 5, 1));
    // After this run only 1001 is marked. The failing runs below ask for 30 April, which would
    // mark 1002 instead, so both a finished run and one stopped halfway would show as a
    // difference.
    const QStringList before = marks();
    const QStringList shownBefore = listed();
    struct Case {
        const char *what;
        std::function<void()> breakIt;
        QString message;
    };
    // Declared outside the loop because the refusal set up by the first case has to stay in force
    // while that case runs. The second case removes it, so that the missing table is the only
    // cause left.
    std::unique_ptr<DbRefusal> refusal;
    // The order counts: the second case drops web_Rizhi for good, so no case that needs the table
    // can follow it.
    const QList<Case> cases = {
        // Refuses the second UPDATE only, after the first one cleared every mark.
        {"refused mark", [&] { refusal = std::make_unique<DbRefusal>(db(), u"人事档案"_s, u"update"_s,
                                                                     u"new.\"日志\"=1"_s, u"日志已锁定"_s); },
         u"日志已锁定"_s},
        {"missing web_Rizhi", [&] { refusal.reset(); db().exec(u"drop table [web_Rizhi]"_s); },
         u"web_rizhi"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        c.breakIt();
        runOn(QDate(2024, 4, 30));
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().icon, Icon::Error);
        // The message contains the database's own wording, so only the cause is searched for, and
        // upper or lower case in the table name does not matter.
        EXPECT_TRUE(prompts.last().text.contains(c.message, Qt::CaseInsensitive)) << prompts.last().text.toStdString();
        // In the first case the clearing UPDATE had already gone through when the second was
        // refused. Finding 1001=1 again shows that both belong to one unit that is undone
        // together.
        EXPECT_EQ(marks(), before);
        EXPECT_EQ(listed(), shownBefore);
    }
}

TEST_P(Monitor, PrintsAndExportsTheList)
{
    runOn(QDate(2024, 5, 1));
    QStringList texts;
    // The timer fires only from an event loop, so it is queued before the click and runs while the
    // click is still opening the preview. It collects the texts and closes the window, which lets
    // the click return. Without it nothing would close the preview.
    QTimer::singleShot(0, [&] {
        TfrmYulan *window = PreviewCall::window();
        ASSERT_NE(window, nullptr);
        for (const DrawItem &item : window->document().pages.value(0).items)
            texts << item.text;
        window->close();
    });
    click(form, "SpeedButton10");
    EXPECT_TRUE(texts.contains(u"员工日志监控"_s));
    EXPECT_TRUE(texts.contains(u"是否写日志"_s));
    EXPECT_TRUE(texts.contains(u"张三"_s));

    QTemporaryDir dir;
    const QString target = dir.filePath(u"日志.txt"_s);
    // The file name is queued before the menu action is triggered, because the export asks for it
    // while it runs.
    prompts.answerText(target);
    auto *menu = child<QMenu>(form, "PopupMenu5");
    QAction *text = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == u"导出数据到文本文件(.txt)"_s)
            text = a;
    ASSERT_NE(text, nullptr);
    text->trigger();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The first and the last employee are looked for, so a list cut short is noticed. Digits have
    // the same bytes in UTF-8 and GBK, which keeps the check independent of that choice.
    EXPECT_TRUE(written.contains("1001"));
    EXPECT_TRUE(written.contains("1004"));
}

KORVAN_ENGINES(Monitor);

// ---- the password dialog

class PasswordDialog : public WorkLogTest {
protected:
    void prepare() override
    {
        WorkLogTest::prepare();
        dialog = windows->as<TfrmSetYgPass>(u"TfrmSetYgPass"_s);
        ASSERT_NE(dialog, nullptr);
        showActive(dialog);
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(dialog, name); }
    // Clears each box before typing, since the keys would otherwise be added to what an earlier
    // case left there. The text arrives as keystrokes and is therefore subject to the length limit
    // of the box.
    void type(const QString &number, const QString &pass) const
    {
        edit("Edit4")->clear();
        typeText(edit("Edit4"), number);
        edit("Edit1")->clear();
        typeText(edit("Edit1"), pass);
    }
    void save() const { child<QAbstractButton>(dialog, "BitBtn1")->click(); }

    TfrmSetYgPass *dialog = nullptr;
};

TEST_P(PasswordDialog, RefusesMissingInputAndUnknownNumbers)
{
    struct Case {
        QString number;
        QString pass;
        QString message;
        const char *focus;
    };
    // Spaces alone count as missing input. The number with an apostrophe has to end in the
    // ordinary "not found" message; if it were pasted into the SQL text, the quote would break the
    // statement and another message would appear.
    const QList<Case> cases = {
        {QString(), u"abc"_s, u"请输入员工编号！"_s, "Edit4"},
        {u"   "_s, u"abc"_s, u"请输入员工编号！"_s, "Edit4"},
        {u"1001"_s, u"  "_s, u"请输入员工密码！"_s, "Edit1"},
        {u"9999"_s, u"abc"_s, u"没有找到该员工编号！请检查后重新输入！"_s, "Edit4"},
        {u"10'01"_s, u"abc"_s, u"没有找到该员工编号！请检查后重新输入！"_s, "Edit4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number.toStdString() + "/" + c.pass.toStdString());
        prompts.clear();
        type(c.number, c.pass);
        save();
        // Exactly one prompt means the refusal came before the confirming question.
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, c.message);
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        EXPECT_TRUE(edit(c.focus)->hasFocus());
        EXPECT_TRUE(dialog->isVisible());
    }
    // The number that was not found is left selected, so that the next key replaces it.
    EXPECT_EQ(edit("Edit4")->selectedText(), u"10'01"_s);
    EXPECT_EQ(password(u"1001"_s), u"24617"_s);
}

TEST_P(PasswordDialog, TextsTheArchiveCannotHoldAreRefusedAtTheirBoxes)
{
    // Each length is one over its limit: 256 against 255 and 51 against 50. The middle case
    // appends a lone low surrogate, half of a UTF-16 pair, which does not form a character.
    const struct {
        const char *what;
        QString number;
        QString pass;
        const char *message;
        const char *focus;
    } cases[] = {
        {"a password past its column", u"1001"_s, QString(256, QLatin1Char('p')),
         "【员工密码】的内容超过 255 个字符，不能保存！", "Edit1"},
        {"half a character in the number", u"1001"_s + QChar(0xDC00), u"abc"_s,
         "【员工编号】含有不完整的字符，不能保存！", "Edit4"},
        {"a number past its column", QString(51, QLatin1Char('1')), u"abc"_s,
         "【员工编号】的内容超过 50 个字符，不能保存！", "Edit4"},
    };
    // Typing stops at the column's length.
    type(u"1001"_s, QString(300, QLatin1Char('p')));
    EXPECT_EQ(edit("Edit1")->text(), QString(255, QLatin1Char('p')));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        // setText gets past the limit that stops typing at 255. That is how these cases reach the
        // check made on saving.
        edit("Edit4")->setText(c.number);
        edit("Edit1")->setText(c.pass);
        save();
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        EXPECT_TRUE(edit(c.focus)->hasFocus());
        EXPECT_EQ(password(u"1001"_s), u"24617"_s);
    }
    prompts.clear();
    prompts.answer(Prompt::Answer::Yes);
    edit("Edit4")->setText(u"1001"_s);
    // Exactly 255 characters are accepted. Each takes three bytes in UTF-8, 765 in total, so the
    // limit has to count characters and not bytes.
    edit("Edit1")->setText(QString(255, QChar(0x5BC6)));
    save();
    // Prompt 0 is the confirming question and prompt 1 the result. value(1) gives an empty string
    // if the second never came, so the test fails without reading past the end.
    EXPECT_EQ(prompts.texts().value(1), u"密码设置成功！"_s);
    EXPECT_EQ(password(u"1001"_s), QString(255, QChar(0x5BC6)));
}

TEST_P(PasswordDialog, StoresThePasswordTrimmedAfterTheQuestion)
{
    // No keeps everything as it was.
    type(u" 1001"_s, u"  abc  "_s);
    prompts.answer(Prompt::Answer::No);
    save();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text,
              u"员工编号为： 1001，姓名：张三，所属部门：总公司\\生产部，是否确定设置其密码？"_s);
    EXPECT_EQ(prompts.last().caption, u"确认"_s);
    EXPECT_EQ(prompts.last().icon, Icon::Question);
    EXPECT_EQ(password(u"1001"_s), u"24617"_s);
    // Trimming applies to the value being saved, not to the box, so after No the spaces are still
    // there.
    EXPECT_EQ(edit("Edit1")->text(), u"  abc  "_s);

    prompts.clear();
    prompts.answer(Prompt::Answer::Yes);
    // Saves again with the boxes untouched, which works only because No left the input in place.
    save();
    EXPECT_EQ(prompts.texts().value(1), u"密码设置成功！"_s);
    EXPECT_EQ(prompts.last().icon, Icon::Information);
    EXPECT_EQ(password(u"1001"_s), u"abc"_s);
    // Guards against an update that reaches more than the chosen employee.
    EXPECT_EQ(password(u"1002"_s), u"24617"_s);
    // After a success the dialog stays open with empty boxes and the focus on the number, ready
    // for the next employee.
    EXPECT_TRUE(edit("Edit4")->text().isEmpty());
    EXPECT_TRUE(edit("Edit1")->text().isEmpty());
    EXPECT_TRUE(edit("Edit4")->hasFocus());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_P(PasswordDialog, RefusedWriteShowsTheErrorAndChangesNothing)
{
    // The condition 1=1 refuses any update of the table. The lookup only reads, so the save still
    // gets as far as the question and fails at the write.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"1=1"_s,
                      u"档案已锁定"_s);
    type(u"1004"_s, u"new"_s);
    prompts.answer(Prompt::Answer::Yes);
    save();
    // The question comes first, then the database error.
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_TRUE(prompts.last().text.contains(u"档案已锁定"_s));
    EXPECT_EQ(prompts.last().icon, Icon::Error);
    EXPECT_EQ(password(u"1004"_s), u"24617"_s);
    // Both inputs survive the failure, so the operator can try again without typing them anew.
    EXPECT_EQ(edit("Edit4")->text(), u"1004"_s);
    EXPECT_EQ(edit("Edit1")->text(), u"new"_s);

    // A password longer than its column is refused at its box, naming the field.
    refusal.lift();
    prompts.clear();
    edit("Edit4")->setText(u"1004"_s);
    edit("Edit1")->setText(QString(300, QLatin1Char('x')));
    save();
    // A single prompt shows that the length is checked before the question is asked.
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"【员工密码】的内容超过 255 个字符，不能保存！"_s);
    EXPECT_EQ(password(u"1004"_s), u"24617"_s);
}

TEST_P(PasswordDialog, ShowingClearsTheBoxesAndCancelCloses)
{
    type(u"1001"_s, u"x"_s);
    // Hiding keeps the same dialog object with its typed text, so the empty boxes below are the
    // work of showing it again.
    dialog->hide();
    showActive(dialog);
    EXPECT_TRUE(edit("Edit4")->text().isEmpty());
    EXPECT_TRUE(edit("Edit1")->text().isEmpty());
    // Asks the dialog which of its children has the focus, which does not depend on the window
    // being the active one.
    EXPECT_EQ(dialog->focusWidget(), edit("Edit4"));
    EXPECT_EQ(edit("Edit1")->echoMode(), QLineEdit::Normal);
    child<QAbstractButton>(dialog, "BitBtn2")->click();
    EXPECT_FALSE(dialog->isVisible());
}

KORVAN_ENGINES(PasswordDialog);

// ---- without a window

class WorkLogRules : public WorkLogTest {};

TEST_P(WorkLogRules, DepartmentListCoversThePathAndBelowOnly)
{
    WorkLog::markDay(db(), QDate(2024, 5, 1));
    // Runs a statement built by WorkLog and keeps its first column, the employee number. The lists
    // compared below are ordered, so the statements must return their rows by number.
    const auto numbers = [&](const QString &sql) {
        QStringList out;
        for (const QVariantList &r : db().query(sql).data)
            out << r.at(0).toString();
        return out;
    };
    EXPECT_EQ(numbers(WorkLog::departmentSql(kWorklogDep)), (QStringList{u"1001"_s, u"1002"_s}));
    EXPECT_EQ(numbers(WorkLog::departmentSql(kWorkshop)), QStringList{u"1002"_s});
    EXPECT_EQ(numbers(WorkLog::departmentSql(u"总公司"_s)).size(), 4);
    EXPECT_EQ(numbers(WorkLog::everyoneSql()).size(), 4);
    // The spaces around the number are ignored in the lookup. The apostrophe in the name has to
    // come back unchanged.
    const auto employee = WorkLog::findEmployee(db(), u" 1004 "_s);
    // Stops the test here if nobody was found, since reading an empty optional on the next line
    // would be undefined.
    ASSERT_TRUE(employee.has_value());
    EXPECT_EQ(employee->name, u"O'Neil"_s);
}

// The TEST_P bodies of a fixture run only once it is instantiated with parameters, so a new
// fixture needs its own line like this.
KORVAN_ENGINES(WorkLogRules);

} // namespace
