// The members of the salary sets, the set chooser with its password and the
// salary months, as an operator drives them: picking members, removing them,
// choosing a protected set, creating, locking, unlocking and deleting a
// month, and a database that refuses a write on the way.
#include "setup_fixture.h"
#include "support/monthswindowinput.h"

#include "frame/dialogs/newMonthDlg.h"
#include "frame/records/recordservices.h"
#include "frame/records/refusal.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/navigatorpanel.h"
#include "platform/ui/datagrid.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/gongziMonth.h"
#include "salary/setup/salarymonths.h"
#include "salary/setup/setchooser.h"
#include "salary/setup/setmembers.h"
#include "support/scopedrecordservices.h"
#include "frame/records/monthlysheetpart.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Three archive employees of 生产部 (O'Neil among them) and one salary set.
class SalaryMonthsTest : public SalarySetup {
protected:
    // The base class comes first, because the lines after it already use the database and the
    // windows. Later tests count on exactly these three archive rows and this one set.
    void prepare() override
    {
        SalarySetup::prepare();
        registerFrameWindows(*windows);
        // Each 身份证号 is a fixed prefix with the employee's number behind it, so the three differ
        // and a value copied to the wrong row would be noticed.
        for (const auto &[no, name, bank] : {std::tuple{"A001", "张三", "6222001"}, std::tuple{"A002", "李四", "6222002"},
                                             std::tuple{"A003", "O'Neil", "6222003"}})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[银行账号]) "
                        "values (?,?,'总公司\\生产部','工人','技师','钳工','一级',?,?)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name), u"11010119900101"_s + QString::fromLatin1(no), QString::fromLatin1(bank)});
        insertSet(u"生产人员"_s);
        // The services are replaced by callbacks that need no operator and no printer. They
        // capture this, so they must not be called once the fixture is gone.
        RecordServices &s = RecordServices::current();
        // Stands for the employee picker: the picks themselves are the rows that pick() writes
        // into 选择员工, and this gives just the operator's yes or no.
        s.pickEmployees = [this] { return pickAccepted; };
        // Notes the report's name and its number of rows, for example "gzztYg:2"; -1 would mean
        // that the records were closed.
        s.printReport = [this](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
            printed << u"%1:%2"_s.arg(name).arg(rows.isOpen() ? rows.recordCount() : -1);
        };
        s.designReport = [this](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
            printed << u"design %1:%2"_s.arg(name).arg(rows.isOpen() ? rows.recordCount() : -1);
        };
    }
    // Replaces the earlier picks. Names and departments are selected from the archive, so a number
    // without an archive row would add no pick.
    void pick(const QStringList &numbers)
    {
        db().exec(u"delete from [选择员工]"_s);
        for (const QString &no : numbers)
            db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) "
                        "select [编号],[姓名],[所属部门],'admin' from [人事档案] where [编号]=?"_s,
                      {no});
    }
    // Rows such as "A001|张三|总公司\生产部", in 员工编号 order, so the order of picking does not matter to
    // the expectations.
    QStringList members(const QString &set = u"生产人员"_s)
    {
        return tableRows(db(), u"工资帐套员工"_s, {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s},
                         u"where [工资帐套]=? order by [员工编号]"_s, {set});
    }
    // Writes the member directly and asks nothing of the archive, which is how A009 below becomes
    // a member without an archive row. An open window has to be shown again to see it.
    void addMember(const QString &set, const QString &number, const QString &name)
    {
        db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) values (?,?,?,'总公司\\生产部')"_s,
                  {set, number, name});
    }
    // Stores the password exactly as given, blanks included, and switches its use on.
    void protect(const QString &set, const QString &password)
    {
        db().exec(u"update [工资帐套] set [启用密码]=?,[密码]=? where [工资帐套]=?"_s, {true, password, set});
    }

    ScopedRecordServices services;
    // Set to false to play a picker that the operator cancelled.
    bool pickAccepted = true;
    QStringList printed;
};
KORVAN_ENGINES(SalaryMonthsTest);

// Goes through picking, removing one member and removing several in a row; each part starts from
// the members the previous one left.
TEST_P(SalaryMonthsTest, PickedEmployeesBecomeMembersOnceAndRemovingOneKeepsTheirSalaryRows)
{
    auto *w = open<TfrmSetGzztYG>("TfrmSetGzztYG");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"设置工资帐套人员"_s);
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(child<QLabel>(w, "Label1")->text(), u"生产人员"_s);
    EXPECT_EQ(w->memberGrid()->footerText(1), u"合计"_s);

    // Picking three employees twice leaves one member row each, in 员工编号 order.
    pick({u"A003"_s, u"A001"_s, u"A002"_s});
    click(w, "SpeedButton1");
    click(w, "SpeedButton1");
    const QStringList three = {u"A001|张三|总公司\\生产部"_s, u"A002|李四|总公司\\生产部"_s, u"A003|O'Neil|总公司\\生产部"_s};
    EXPECT_EQ(members(), three);
    // The second pick skips the members already there without a word.
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(w->members().recordCount(), 3);
    EXPECT_EQ(w->memberGrid()->footerText(2), u"3"_s);
    EXPECT_EQ(w->members().value(u"员工编号"_s).toString(), u"A001"_s);
    // A cancelled picker adds nothing.
    db().exec(u"delete from [工资帐套员工] where [员工编号]='A003'"_s);
    // 选择员工 still holds all three picks, so a window that ignored the refusal would bring A003 back
    // and make it three again.
    pickAccepted = false;
    click(w, "SpeedButton1");
    EXPECT_EQ(members().size(), 2);
    pickAccepted = true;
    // Accepted this time, the same picks restore the missing A003 and leave the other two single.
    click(w, "SpeedButton1");
    EXPECT_EQ(members(), three);

    // 批量删除 with one marked row refuses and deletes nothing.
    w->memberGrid()->markRow(1);
    click(w, "SpeedButton3");
    EXPECT_EQ(script.texts(), QStringList{u"请按住【shift】键用鼠标选中多条记录！"_s});
    EXPECT_EQ(members(), three);

    // 移去人员 removes the current member only; their salary rows stay.
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名]) values ('生产人员','2024-05','A001','张三')"_s);
    script.clear();
    // The answer is given ahead of the click, since the question comes up while the click is
    // handled.
    script.answer(Prompt::Answer::No);
    click(w, "SpeedButton2");
    EXPECT_EQ(members(), three);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"是否确定移去当前人员？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    script.answer(Prompt::Answer::Yes);
    click(w, "SpeedButton2");
    // The current member was A001, the first of the three.
    EXPECT_EQ(members(), three.mid(1));
    // The salary row of A001 inserted above is still there, although A001 is no longer a member.
    EXPECT_EQ(countOf("工资管理", u"生产人员"_s), 1);

    // Two marked rows go together.
    script.clear();
    // Marked rows count from 0; these are A002 and A003, the two members left.
    w->memberGrid()->markRow(0);
    w->memberGrid()->markRow(1);
    script.answer(Prompt::Answer::Yes);
    click(w, "SpeedButton3");
    EXPECT_TRUE(members().isEmpty());
}

// A pick is added as a whole or not at all.
TEST_P(SalaryMonthsTest, ARefusedMemberAddsNoneAndShowsTheDatabasesMessage)
{
    auto *w = open<TfrmSetGzztYG>("TfrmSetGzztYG");
    // A002 is the one refused while others are picked along with it, so the empty table checked
    // below means that no part of the pick was kept.
    pick({u"A001"_s, u"A002"_s, u"A003"_s});
    // Makes the database refuse an insert into the member table for A002, with a message of its
    // own that has to reach the operator.
    DbRefusal refusal(db(), u"工资帐套员工"_s, u"insert"_s, u"new.\"员工编号\"='A002'"_s, u"成员被拒绝"_s);
    click(w, "SpeedButton1");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    EXPECT_TRUE(script.last().text.contains(u"成员被拒绝"_s)) << script.last().text.toStdString();
    EXPECT_TRUE(members().isEmpty());
    // With the refusal gone the same picks go in, so the failed attempt left nothing behind that
    // blocks them.
    refusal.lift();
    click(w, "SpeedButton1");
    EXPECT_EQ(members().size(), 3);
}

TEST_P(SalaryMonthsTest, WithoutASetTheMemberButtonsRefuseAndPrintingUsesTheMemberReport)
{
    auto *w = open<TfrmSetGzztYG>("TfrmSetGzztYG");
    addMember(u"生产人员"_s, u"A001"_s, u"张三"_s);
    addMember(u"生产人员"_s, u"A002"_s, u"李四"_s);
    // The two members were written past the open window; showing it again makes it read them.
    w->hide();
    w->show();
    // The first entry prints and the second opens the design. Both are handed the members of the
    // current set, two rows here.
    w->printMenu()->actions().at(0)->trigger();
    w->printMenu()->actions().at(1)->trigger();
    EXPECT_EQ(printed, (QStringList{u"gzztYg:2"_s, u"design gzztYg:2"_s}));

    // Removes just the set's row; its two members stay in their table and are counted at the end.
    db().exec(u"delete from [工资帐套]"_s);
    w->hide();
    w->show();
    EXPECT_TRUE(child<QLabel>(w, "Label1")->text().isEmpty());
    // Without a current set the member records are closed, not just empty.
    EXPECT_FALSE(w->members().isOpen());
    for (const char *button : {"SpeedButton1", "SpeedButton2"}) {
        script.clear();
        click(w, button);
        EXPECT_EQ(script.texts(), QStringList{u"请先建立工资帐套！"_s}) << button;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    }
    // Unlike the two buttons above, SpeedButton3 says nothing when there is no set.
    script.clear();
    click(w, "SpeedButton3");
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(members().size(), 2);
}

// The chooser over the sets 生产人员 (password "abc") and 管理人员 (none).
TEST_P(SalaryMonthsTest, TheChooserAsksAProtectedSetsPasswordOnlyWithAskPass)
{
    protect(u"生产人员"_s, u"abc"_s);
    insertSet(u"管理人员"_s);
    insertSet(u"空格密码"_s);
    // A stored password with blanks around it. What the operator types is trimmed and what is
    // stored is not, so this one is not matched even when typed exactly.
    protect(u"空格密码"_s, u" abc "_s);
    auto *chooser = windows->as<TfrmGongziOpen>(u"TfrmGongziOpen"_s);
    auto *pass = windows->as<TfrmInputPass>(u"TfrmInputPass"_s);
    ASSERT_TRUE(chooser && pass);
    EXPECT_EQ(chooser->windowTitle(), u"选择工资帐套"_s);
    EXPECT_EQ(pass->windowTitle(), u"输入帐套密码"_s);
    EXPECT_EQ(pass->Edit1()->echoMode(), QLineEdit::Password);

    // One run through the chooser for each entry. In the third, the empty text brings 请输入帐套密码！ and
    // leaves the password dialog open, and "abc" then chooses the set. In the fifth, askPass is
    // false and the protected set is chosen with no password at all.
    const struct {
        const char *set;
        bool askPass;
        QStringList typed;    // the passwords typed in turn; "-" cancels
        bool chosen;          // isOk after 关闭窗口(&Q) where not chosen
        QStringList messages; // said on the way
    } cases[] = {
        {"生产人员", true, {u"x"_s, u"abc"_s}, true, {u"密码输入错误！"_s}},
        {"生产人员", true, {u" abc "_s}, true, {}},
        {"生产人员", true, {u""_s, u"abc"_s}, true, {u"请输入帐套密码！"_s}},
        {"生产人员", true, {u"-"_s}, false, {}},
        {"生产人员", false, {}, true, {}},
        {"管理人员", true, {}, true, {}},
        {"空格密码", true, {u" abc "_s, u"-"_s}, false, {u"密码输入错误！"_s}},
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.set) + (c.askPass ? " asked" : "") + " " + c.typed.join(u","_s).toStdString();
        script.clear();
        chooser->askPass = c.askPass;
        // A copy to consume: the callback takes the first text off at each turn, while c.typed
        // keeps the full count for the check at the end.
        QStringList typed = c.typed;
        int passShown = 0;
        // A std::function, because the callback calls itself and arms itself again, which a lambda
        // held in auto could not do by name. It captures itself by reference, so it has to live
        // until exec() has returned.
        std::function<void()> answer = [&] {
            // Counts the passwords asked for, not the times the dialog opens: after an empty text
            // the dialog stays open and the callback runs again directly.
            ++passShown;
            EXPECT_EQ(child<QLabel>(pass, "Label2")->text(), QString::fromUtf8(c.set)) << label;
            EXPECT_TRUE(pass->Edit1()->text().isEmpty()) << label;
            const QString text = typed.takeFirst();
            if (text == u"-"_s) {
                child<QPushButton>(pass, "BitBtn2")->click();
                return;
            }
            typeInto(pass->Edit1(), text);
            child<QPushButton>(pass, "BitBtn1")->click();
            // A blank password leaves the dialog open: type the next one.
            if (pass->isVisible())
                answer();
            else if (!typed.isEmpty())
                whenShown(pass, answer);
        };
        // Armed before the chooser opens, since the password dialog comes up inside the chooser's
        // own BitBtn1 click.
        if (!typed.isEmpty())
            whenShown(pass, answer);
        bool stillOpen = false;
        whenShown(chooser, [&] {
            // 生产人员, 管理人员 and 空格密码. An ASSERT in here leaves the callback only, not the test.
            ASSERT_EQ(chooser->ListView1()->topLevelItemCount(), 3);
            // Nothing selected first.
            chooser->ListView1()->clearSelection();
            child<QPushButton>(chooser, "BitBtn1")->click();
            EXPECT_EQ(script.texts().value(0), u"请选中工资帐套！"_s) << label;
            // Drops the message about the missing selection, so that the list compared at the end
            // holds just what the password led to.
            script.clear();
            const QList<QTreeWidgetItem *> items = chooser->ListView1()->findItems(QString::fromUtf8(c.set), Qt::MatchExactly);
            chooser->ListView1()->setCurrentItem(items.value(0));
            child<QPushButton>(chooser, "BitBtn1")->click();
            // Noted straight after the click. A refused or cancelled password leaves the chooser
            // open, and BitBtn2 then has to close it or exec() would not return.
            stillOpen = chooser->isVisible();
            if (stillOpen)
                child<QPushButton>(chooser, "BitBtn2")->click();
        });
        chooser->exec();
        EXPECT_EQ(chooser->isOk, c.chosen) << label;
        EXPECT_EQ(stillOpen, !c.chosen) << label;
        if (c.chosen) {
            EXPECT_EQ(chooser->chosenSet(), QString::fromUtf8(c.set)) << label;
        }
        // One question for each text listed; for a set without a password, or with askPass off,
        // that is none.
        EXPECT_EQ(passShown, c.typed.size()) << label;
        EXPECT_EQ(script.texts(), c.messages) << label;
    }
    // The stored password comes first and the typed one second. " abc " typed for "abc" matches,
    // because blanks around the typed text are dropped; the same text typed for a stored " abc "
    // does not.
    EXPECT_TRUE(SalarySetPassword::matches(u"abc"_s, u" abc "_s));
    EXPECT_FALSE(SalarySetPassword::matches(u" abc "_s, u" abc "_s));
}

// The month window of 生产人员, whose members are A001, A002 and A009 (no archive row).
class SalaryMonthWindow : public SalaryMonthsTest {
protected:
    // The members go in with A009 first and A001 last, so a month whose rows come out as A001,
    // A002, A009 was sorted by number and not by insertion.
    void prepare() override
    {
        SalaryMonthsTest::prepare();
        addMember(u"生产人员"_s, u"A009"_s, u"孙九"_s);
        addMember(u"生产人员"_s, u"A002"_s, u"李四"_s);
        addMember(u"生产人员"_s, u"A001"_s, u"张三"_s);
        // A set without members, for the month that comes out empty.
        insertSet(u"空帐套"_s);
        window = open<TfrmGongziMonth>("TfrmGongziMonth");
        ASSERT_NE(window, nullptr);
        picker = windows->as<TfrmNewMonth>(u"TfrmNewMonth"_s);
        ASSERT_NE(picker, nullptr);
    }
    // The set has to be in the list already; findText gives -1 for an unknown name.
    void choose(const QString &set)
    {
        window->chooseSet(window->ComboBox1()->findText(set));
    }
    // Creates the month by hand, through the window and its month picker; the answer goes to the
    // question whether to continue. Tests that merely need a month call SalaryMonths::create.
    void newMonth(const char *month, Prompt::Answer answer = Prompt::Answer::Yes)
    {
        MonthsWindowInput::newMonth(window, picker, script, month, answer);
    }
    // One text for each month with its state, such as "2024-06|正常".
    QStringList listed() const { return MonthsWindowInput::listed(window); }
    void select(const QString &month) { MonthsWindowInput::select(window, month); }
    // Ordered by the salary row's own 编号, not by 员工编号, so the result also shows the order in which
    // the rows were created.
    QStringList salaryRows(const QString &month, const QString &set = u"生产人员"_s)
    {
        return tableRows(db(), u"工资管理"_s,
                         {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s,
                          u"银行账号"_s},
                         u"where [所属月份]=? and [工资帐套]=? order by [编号]"_s, {month, set});
    }
    // The condition goes into the statement as SQL text, so pass fixed text from the tests; the
    // month alone is passed as a value.
    int rowsWhere(const QString &month, const QString &condition)
    {
        return db().scalar(u"select count(*) from [工资管理] where [所属月份]=? and "_s + condition, {month}).toInt();
    }
    // Counts the month's rows that are unlocked and have 0 in each of 工资1 to 工资60. A column left
    // null would drop its row from the count, since null = 0 is not true. The dialect writes the
    // boolean, as the spelling of false depends on the engine.
    int zeroUnlockedRows(const QString &month)
    {
        QString allZero = u"[锁定]="_s + db().dialect().boolLiteral(false);
        for (int n = 1; n <= 60; ++n)
            allZero += u" and [工资%1]=0"_s.arg(n);
        return rowsWhere(month, allZero);
    }
    // A snapshot over the months of both sets, compared before and after an action that must
    // change nothing.
    QStringList everything()
    {
        return tableRows(db(), u"工资管理"_s, {u"工资帐套"_s, u"所属月份"_s, u"员工编号"_s, u"锁定"_s, u"工资1"_s},
                         u"order by [编号]"_s);
    }

    TfrmGongziMonth *window = nullptr;
    TfrmNewMonth *picker = nullptr;
};
// To GoogleTest the derived fixture is a suite of its own, so it needs its own line in addition to
// that of its base.
KORVAN_ENGINES(SalaryMonthWindow);

TEST_P(SalaryMonthWindow, ANewMonthHasOneZeroedRowPerMemberWithTheArchiveColumns)
{
    EXPECT_EQ(window->windowTitle(), u"工资月份管理"_s);
    EXPECT_EQ(window->ComboBox1()->count(), 2);
    // Both sets are offered but none is chosen yet.
    EXPECT_EQ(window->ComboBox1()->currentIndex(), -1);
    EXPECT_EQ(window->ListView1()->headerItem()->text(0), u"工资月份"_s);
    // Runs along with the captions, so the first belongs to BitBtn1 and the last, 关闭当前操作, to
    // BitBtn6.
    int n = 1;
    for (const char *caption : {"新建工资月份", "删除月份工资", "打开月份工资", "锁定月份工资", "解锁月份工资", "关闭当前操作"})
        EXPECT_EQ(child<QPushButton>(window, QByteArray("BitBtn" + QByteArray::number(n++)).constData())->text(),
                  QString::fromUtf8(caption));
    // Another set's month is not listed.
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号]) values ('空帐套','2024-01','A001')"_s);

    choose(u"生产人员"_s);
    EXPECT_TRUE(listed().isEmpty());
    // The month typed as 6 is 2024-06.
    newMonth("6");
    // The question first, then the word of completion, both with the month in full.
    EXPECT_EQ(script.texts(),
              (QStringList{u"即将新建工资月份【2024-06】，是否继续？"_s, u"【2024-06】工资建立完毕，可以直接打开进行结算！"_s}));
    EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Question);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    // A009 has no archive row and gets null in the archive columns. That includes 所属部门, although
    // the member's own row carries a department, so the department is taken from the archive.
    EXPECT_EQ(salaryRows(u"2024-06"_s),
              (QStringList{u"A001|张三|总公司\\生产部|工人|技师|钳工|一级|11010119900101A001|6222001"_s,
                           u"A002|李四|总公司\\生产部|工人|技师|钳工|一级|11010119900101A002|6222002"_s,
                           u"A009|孙九|<null>|<null>|<null>|<null>|<null>|<null>|<null>"_s}));
    // Three, so the row of A009 is zeroed and unlocked as well.
    EXPECT_EQ(zeroUnlockedRows(u"2024-06"_s), 3);
    EXPECT_EQ(listed(), QStringList{u"2024-06|正常"_s});

    script.clear();
    // "06" is the same month as "6". The question still comes first; the refusal follows the Yes,
    // and the three rows are not doubled.
    newMonth("06");
    EXPECT_EQ(script.texts(), (QStringList{u"即将新建工资月份【2024-06】，是否继续？"_s, u"2024-06工资月份已经建立！"_s}));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(salaryRows(u"2024-06"_s).size(), 3);

    // No answers No: nothing.
    script.clear();
    newMonth("7", Prompt::Answer::No);
    EXPECT_EQ(salaryRows(u"2024-07"_s).size(), 0);

    // A set without members: the message, but no month.
    choose(u"空帐套"_s);
    EXPECT_EQ(listed(), QStringList{u"2024-01|正常"_s});
    script.clear();
    newMonth("6");
    // The completion is reported although no row was written. The list shows a month only where
    // salary rows exist, so 2024-06 does not appear.
    EXPECT_EQ(script.last().text, u"【2024-06】工资建立完毕，可以直接打开进行结算！"_s);
    EXPECT_EQ(listed(), QStringList{u"2024-01|正常"_s});
    EXPECT_TRUE(salaryRows(u"2024-06"_s, u"空帐套"_s).isEmpty());
}

// The rows of a new month are written together or not at all.
TEST_P(SalaryMonthWindow, ARefusedRowOrCopyWritesNoRowOfTheMonth)
{
    choose(u"生产人员"_s);
    const QStringList before = everything();
    // Refuses A002 once while the rows are inserted and once while they are updated. Creating a
    // month does both, so a failure at the second step has to take back the rows of the first.
    for (const char *event : {"insert", "update"}) {
        DbRefusal refusal(db(), u"工资管理"_s, QString::fromLatin1(event), u"new.\"员工编号\"='A002'"_s, u"工资被拒绝"_s);
        script.clear();
        newMonth("6");
        // The question and then the error, with no word of completion in between.
        ASSERT_EQ(script.shown().size(), 2) << event;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error) << event;
        EXPECT_TRUE(script.last().text.contains(u"工资被拒绝"_s)) << event << script.last().text.toStdString();
        EXPECT_EQ(everything(), before) << event;
        EXPECT_TRUE(listed().isEmpty()) << event;
        refusal.lift();
    }
    // Neither failed attempt left a trace of 2024-06, which would otherwise be refused here as
    // already created.
    newMonth("6");
    EXPECT_EQ(salaryRows(u"2024-06"_s).size(), 3);
}

TEST_P(SalaryMonthWindow, LockUnlockAndDeleteActOnTheChosenSetsMonth)
{
    choose(u"生产人员"_s);
    // create returns the number of rows written, one for each of the three members.
    ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2024-05"_s), 3);
    ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2024-06"_s), 3);
    ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2023-12"_s), 3);
    // The same month in the other set, unlocked: locking or deleting by month alone would hit this
    // row too.
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[锁定]) values ('空帐套','2024-06','A001',?)"_s, {false});
    // The months were created past the window, so its list has to be read again. It shows the
    // newest first, whatever the order of creation.
    window->showMonth();
    EXPECT_EQ(listed(), (QStringList{u"2024-06|正常"_s, u"2024-05|正常"_s, u"2023-12|正常"_s}));

    // Locks, unlocks and locks again, so that the deletion further down meets a locked month.
    const struct {
        const char *button;
        const char *question;
        const char *done;
        const char *status;
    } steps[] = {
        {"BitBtn4", "是否确定锁定【2024-06】工资信息？锁定之后将不能在修改！", "【2024-06】工资锁定成功！", "锁定"},
        {"BitBtn5", "是否确定解锁【2024-06】工资信息？解锁之后将允许修改！", "【2024-06】工资解锁成功！", "正常"},
        {"BitBtn4", "是否确定锁定【2024-06】工资信息？锁定之后将不能在修改！", "【2024-06】工资锁定成功！", "锁定"},
    };
    for (const auto &step : steps) {
        script.clear();
        select(u"2024-06"_s);
        script.answer(Prompt::Answer::Yes);
        click(window, step.button);
        ASSERT_EQ(script.shown().size(), 2) << step.button;
        EXPECT_EQ(script.shown().at(0).text, QString::fromUtf8(step.question));
        EXPECT_EQ(script.shown().at(0).caption, u"确认"_s);
        EXPECT_EQ(script.shown().at(1).text, QString::fromUtf8(step.done));
        // 2024-06 is the newest month and therefore the first entry.
        EXPECT_EQ(listed().value(0), u"2024-06|"_s + QString::fromUtf8(step.status));
    }
    // The other set's month keeps its lock.
    EXPECT_EQ(db().scalar(u"select count(*) from [工资管理] where [工资帐套]='空帐套' and [锁定]="_s + db().dialect().boolLiteral(false))
                  .toInt(),
              1);

    // Deleting the locked month removes its rows, only this set's.
    script.clear();
    select(u"2024-06"_s);
    script.answer(Prompt::Answer::Yes);
    click(window, "BitBtn2");
    // A deletion asks its question but, unlike locking and unlocking, reports no completion. The
    // lock does not stand in its way.
    EXPECT_EQ(script.texts(), QStringList{u"是否确定删除【2024-06】工资信息？"_s});
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_TRUE(salaryRows(u"2024-06"_s).isEmpty());
    // The row of 空帐套 for the deleted month is still there.
    EXPECT_EQ(countOf("工资管理", u"空帐套"_s), 1);
    EXPECT_EQ(listed(), (QStringList{u"2024-05|正常"_s, u"2023-12|正常"_s}));

    // 打开月份工资 (and a double-click) opens the sheet on the set and month.
    auto *sheet = windows->as<TfrmGongzi>(u"TfrmGongzi"_s);
    // Round 0 uses the button and round 1 the double-click, sent as the list's own signal.
    for (int way = 0; way < 2; ++way) {
        script.clear();
        select(u"2024-05"_s);
        QString shown;
        // The sheet is read and closed from within the callback. The text starts out empty in each
        // round, so a sheet that did not open fails the comparison below.
        whenShown(sheet, [&] {
            shown = sheet->windowTitle() + u"|"_s + sheet->gzztName() + u"|"_s + sheet->sheet()->selectedMonth();
            sheet->close();
        });
        if (way == 0)
            click(window, "BitBtn3");
        else
            Q_EMIT window->ListView1()->itemDoubleClicked(window->ListView1()->currentItem(), 0);
        EXPECT_EQ(shown, u"【生产人员】工资档案管理|生产人员|2024-05"_s);
        EXPECT_TRUE(script.shown().isEmpty());
    }
}

TEST_P(SalaryMonthWindow, TheSheetOpensInFrontOfTheMonthWindow)
{
    choose(u"生产人员"_s);
    ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2024-05"_s), 3);
    window->showMonth();
    // BitBtn3 opens the sheet for the selected month and refuses when none is selected.
    select(u"2024-05"_s);
    auto *sheet = windows->as<TfrmGongzi>(u"TfrmGongzi"_s);
    ASSERT_NE(sheet, nullptr);
    MonthsWindowInput::expectSheetOpensInFront(window, sheet, "BitBtn3");
}

// Three stages: no set chosen, a set without months, and a set whose month is not selected. Each
// has its own reaction.
TEST_P(SalaryMonthWindow, EachButtonRefusesWithoutASetOrAMonth)
{
    const QStringList before = everything();
    for (const char *button : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"}) {
        script.clear();
        click(window, button);
        EXPECT_EQ(script.texts(), QStringList{u"请先选择工资帐套！"_s}) << button;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    }
    // A set without months: the month buttons do nothing.
    choose(u"生产人员"_s);
    // BitBtn1 is missing here because it needs no month; it creates one.
    for (const char *button : {"BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"}) {
        script.clear();
        click(window, button);
        EXPECT_TRUE(script.shown().isEmpty()) << button;
    }
    ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2024-05"_s), 3);
    window->showMonth();
    const QStringList withMonth = everything();
    // With months in the list but none selected, each button names its own action in the refusal.
    const struct {
        const char *button;
        const char *message;
    } refusals[] = {
        {"BitBtn2", "请选中要删除的工资月份！"},
        {"BitBtn3", "请选中要打开的工资月份！"},
        {"BitBtn4", "请选中要锁定的工资月份！"},
        {"BitBtn5", "请选中要解锁的工资月份！"},
    };
    for (const auto &r : refusals) {
        script.clear();
        click(window, r.button);
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.message)}) << r.button;
        EXPECT_EQ(everything(), withMonth) << r.button;
    }
    // A No changes nothing.
    for (const char *button : {"BitBtn2", "BitBtn4", "BitBtn5"}) {
        // The month is selected, so the click gets past the refusals above and reaches the
        // question that No answers. BitBtn3 asks none and is left out.
        select(u"2024-05"_s);
        script.answer(Prompt::Answer::No);
        click(window, button);
        EXPECT_EQ(everything(), withMonth) << button;
    }
    // Makes sure that the snapshot notices a new month; otherwise the comparisons above would
    // prove nothing.
    EXPECT_NE(before, withMonth);
}

TEST_P(SalaryMonthWindow, AProtectedSetAsksItsPasswordAtEveryShowing)
{
    protect(u"生产人员"_s, u"abc"_s);
    ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2024-05"_s), 3);
    auto *pass = windows->as<TfrmInputPass>(u"TfrmInputPass"_s);
    // Arms the next showing of the password dialog; an empty text stands for cancelling. The inner
    // lambda copies text because it runs after this call has returned, when the parameter is gone.
    auto type = [&](const QString &text) {
        whenShown(pass, [pass, text] {
            if (text.isEmpty()) {
                child<QPushButton>(pass, "BitBtn2")->click();
                return;
            }
            typeInto(pass->Edit1(), text);
            child<QPushButton>(pass, "BitBtn1")->click();
        });
    };
    // A cancel leaves no set and no months.
    type({});
    choose(u"生产人员"_s);
    // The cancel also takes the choice in the box back, so the window does not name a set whose
    // months it withholds.
    EXPECT_EQ(window->ComboBox1()->currentIndex(), -1);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());

    // A wrong password is said, then the right one lists the months.
    whenShown(pass, [&] {
        typeInto(pass->Edit1(), u"x"_s);
        child<QPushButton>(pass, "BitBtn1")->click();
        // Armed from inside the first showing, because both showings happen within the single
        // choose() below; after that call returns it would be too late.
        type(u"abc"_s);
    });
    choose(u"生产人员"_s);
    EXPECT_EQ(script.texts(), QStringList{u"密码输入错误！"_s});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    EXPECT_EQ(window->chosenSet(), u"生产人员"_s);
    EXPECT_EQ(listed(), QStringList{u"2024-05|正常"_s});

    // Showing the window again forgets the set.
    window->hide();
    window->show();
    EXPECT_EQ(window->ComboBox1()->currentIndex(), -1);
    EXPECT_TRUE(listed().isEmpty());
    // Cancels the question that has to come again. Had the window remembered the earlier password,
    // the month would be listed below.
    type({});
    choose(u"生产人员"_s);
    EXPECT_TRUE(listed().isEmpty());
}

} // namespace
