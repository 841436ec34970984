// The contract windows as an operator drives them: signing with the computed
// ends, the save's checks, the type pick, the state actions and the
// confirmation from the list, the due selections, the renewal and
// confirmation lists by mode, and the contract page with its report menu.
#include "affairs/affairs_fixture.h"
#include "affairs/contracts/contractmodule.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/records/refusal.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/shell/shell.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/navigatorplaces.h"
#include "support/tablerows.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The sign-in date is the last day of a 31-day month, so adding months to it has to clamp: three
// months on is April 30, since April has no 31st. Expected ends below, such as 2024-04-29 and
// 2025-01-30, are counted from this date and have to change with it.
const QDate kToday(2024, 1, 31);

// Seeds employees and contract types but no contract, so a test that needs one inserts it with
// contract() or signs it through the windows. Tests act through the list and its edit window, then
// read the tables back to see what was really stored.
class ContractWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(kToday);
        // The three base pays of 1000 add up to the 3000 that the refused confirmation test
        // expects to find untouched. The doubled backslash is C++ escaping; the stored department
        // is the path 总公司\生产部.
        for (const auto &[no, name] : {std::pair{"1001", "张三"}, std::pair{"1002", "李四"}, std::pair{"1003", "王五"}})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,'总公司\\生产部',1000)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name)});
        // One type of each term kind, because picking a type copies its 有无期限 into the contract and
        // the tests need to see both values arrive.
        db().exec(u"insert into [合同类型] ([合同类型],[有无期限]) values ('劳动合同','有期限'),('无固定期限','无期限')"_s);
        registerWindows();
        list = windows->as<RecordListForm>(u"TfrmHeTong"_s);
        list->setListMode(ListMode::lmManage);
    }
    // The file opener is set through a static call and so is not tied to the fixture object.
    // Clearing it here keeps one test's opener from reaching the next.
    void TearDown() override
    {
        Shell::setFileOpener({});
        AffairsWindowTest::TearDown();
    }
    // Writes a contract straight into the table, past the windows' checks, and returns its
    // generated key. State and confirmation flag are stored as given, so a test can set up pairs
    // such as 解除 with 是. The term lengths and the probation pay are not filled in; tests rely on
    // those columns being null.
    qint64 contract(const char *number, const char *employee, const char *state, const char *confirmed,
                    const char *kind = "有期限", const char *probationEnd = "2024-01-31", const char *end = "2025-01-30")
    {
        return db().insertReturningKey(
            u"insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[合同编号],[合同类型],[有无期限],[合同状态],[是否转正],"
              "[试用到期时间],[到期时间],[转正后基本工资]) values (?,?,'总公司\\生产部',?,'劳动合同',?,?,?,?,?,3500.10)"_s,
            {QString::fromLatin1(employee), u"员工"_s, QString::fromLatin1(number), QString::fromUtf8(kind), QString::fromUtf8(state),
             QString::fromUtf8(confirmed), QString::fromLatin1(probationEnd), QString::fromLatin1(end)},
            u"编号"_s);
    }
    // Sorts by contract number as contracts() does, so list rows and table rows can be compared in
    // the same order.
    void showAll() { list->openList(u"select * from [合同管理] order by [合同编号]"_s); }
    // Adding and editing share this one window; its title tells them apart, 新签合同 against 修改单个合同.
    RecordEditForm &edit() { return *list->editForm(); }
    // Finds a box by its object name, which may be a field name or a DBEdit name. An unknown name
    // gives null, and the callers use the result unchecked.
    QLineEdit *line(const char *name) { return edit().findChild<QLineEdit *>(QString::fromUtf8(name)); }
    // Gives one string per contract, its columns joined by a bar and a null written as <null>, as
    // in "生效|无期限|<null>|<null>".
    QStringList contracts(const QStringList &columns) { return tableRows(db(), u"合同管理"_s, columns, u"order by [合同编号]"_s); }

    RecordListForm *list = nullptr;
};
KORVAN_ENGINES(ContractWindows);

TEST_P(ContractWindows, SigningComputesTheEndsAndFollowsTermAndStart)
{
    showAll();
    pick({u"1001"_s, u"1002"_s, u"1003"_s});
    // The checks run in a callback while the window is open. This flag proves the callback ran to
    // its end: a failed ASSERT inside a lambda leaves just the lambda, and a window that did not
    // open would run no checks.
    bool checked = false;
    // Registered before the button is clicked, because the click opens the window and the test
    // goes on only after the callback has done its work.
    whenShown(&edit(), [&] {
        EXPECT_EQ(edit().windowTitle(), u"新签合同"_s);
        EXPECT_EQ(edit().findChild<QComboBox *>(u"DBComboBox2"_s)->toolTip(), u"【是】表示正式合同，【否】表示试用合同"_s);
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn3"_s)->text(), u"取消(&C)"_s);
        // An end is the start plus the term, less one day. From 2024-01-31 three months lead to
        // April 30, so the probation ends on 2024-04-29; one year leads to 2025-01-31, so the
        // contract ends on 2025-01-30.
        EXPECT_EQ(line("试用到期时间")->text(), u"2024-04-29"_s);
        EXPECT_EQ(line("到期时间")->text(), u"2025-01-30"_s);
        EXPECT_EQ(edit().focusWidget(), line("DBEdit3"));
        // The probation end follows its term and start as they are typed.
        typeInto(line("试用生效时间"), u"2024-03-01"_s);
        // Six months from 2024-03-01 is 2024-09-01, and one day less gives 2024-08-31.
        typeInto(line("DBEdit6"), u"6"_s);
        EXPECT_EQ(line("试用到期时间")->text(), u"2024-08-31"_s);
        typeInto(line("DBEdit6"), u""_s);
        EXPECT_EQ(line("试用到期时间")->text(), u"2024-08-31"_s) << "a cleared term keeps the end";
        // The type pick copies its term kind.
        auto *type = edit().findChild<QComboBox *>(u"DBComboBox1"_s);
        type->setCurrentIndex(type->findText(u"劳动合同"_s));
        // Qt emits activated when a user picks an entry, not when code sets the index. Without
        // this emit the window's handler would not run and the term kind would not be copied.
        Q_EMIT type->activated(type->currentIndex());
        EXPECT_EQ(line("DBEdit5")->text(), u"有期限"_s);
        // A fixed-term probation contract needs its probation term.
        typeInto(line("DBEdit6"), u"0"_s);
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"请输入试用期限！"_s);
        EXPECT_EQ(edit().focusWidget(), line("DBEdit6"));
        // With the start still at 2024-03-01, three months lead to 2024-06-01, so the stored
        // probation end is 2024-05-31 for the three employees.
        typeInto(line("DBEdit6"), u"3"_s);
        // Queued before the click, since the save of several picked employees asks a question
        // first and the scripted prompt has to have its answer ready.
        script.answer(Prompt::Answer::Yes);
        click(&edit(), "BitBtn1");
        checked = true;
    });
    list->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    ASSERT_TRUE(checked);
    EXPECT_EQ(script.last().text, u"操作成功！"_s);
    // One save writes a contract for each of the three picked employees. The confirmation box was
    // left alone, so they are stored as 试用 with 否.
    EXPECT_EQ(tableRows(db(), u"合同管理"_s, {u"员工编号"_s, u"合同状态"_s, u"是否转正"_s, u"有无期限"_s, u"试用到期时间"_s},
                        u"order by [员工编号]"_s),
              (QStringList{u"1001|试用|否|有期限|2024-05-31"_s, u"1002|试用|否|有期限|2024-05-31"_s,
                           u"1003|试用|否|有期限|2024-05-31"_s}));
}

// Enter in the boxes of 新签合同 presses no button: not 浏览 beside the
// contract file (no file dialog), not 保存; the window stays as it was.
TEST_P(ContractWindows, EnterInABoxPressesNoButton)
{
    showAll();
    pick({u"1001"_s});
    bool checked = false;
    whenShown(&edit(), [&] {
        auto *type = edit().findChild<QComboBox *>(u"DBComboBox1"_s);
        ASSERT_NE(type, nullptr);
        for (QWidget *box : {static_cast<QWidget *>(type), static_cast<QWidget *>(line("DBEdit3")),
                             static_cast<QWidget *>(line("DBEdit4"))}) {
            SCOPED_TRACE(box->objectName().toStdString());
            box->setFocus();
            // In a Qt dialog Return normally presses the default or auto-default button, so a
            // button that gains either property would act here. An empty prompt script shows that
            // neither a save message nor a question came up.
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
            EXPECT_TRUE(edit().isVisible());
        }
        // Leaves through the cancel button, so the check after the window closes also shows that
        // cancelling writes no contract.
        click(&edit(), "BitBtn3");
        checked = true;
    });
    list->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    ASSERT_TRUE(checked);
    EXPECT_TRUE(contracts({u"员工编号"_s}).isEmpty());
}

// An end typed before its start is refused as the save is clicked, before
// the batch question: nothing is asked, nothing written, the window keeps
// what was typed with the focus on the end.
TEST_P(ContractWindows, ABatchAddWithAnEndBeforeItsStartIsRefusedBeforeItsQuestion)
{
    showAll();
    pick({u"1001"_s, u"1002"_s});
    // The first case sits on the boundary: 2024-01-30 is one day before the start 2024-01-31. Each
    // case names the box, the date typed into it and the message that names that box and its
    // start.
    const struct {
        const char *end;
        const char *typed;
        const char *message;
    } cases[] = {{"到期时间", "2024-01-30", "【到期时间】不能早于【生效时间】！"},
                 {"试用到期时间", "2024-01-01", "【试用到期时间】不能早于【试用生效时间】！"}};
    bool checked = false;
    whenShown(&edit(), [&] {
        auto *type = edit().findChild<QComboBox *>(u"DBComboBox1"_s);
        type->setCurrentIndex(type->findText(u"劳动合同"_s));
        Q_EMIT type->activated(type->currentIndex());
        for (const auto &c : cases) {
            SCOPED_TRACE(c.end);
            // The valid end is put back after the case. Otherwise the first wrong date would still
            // be there in the second round and could be refused in place of the probation end.
            const QString kept = line(c.end)->text();
            typeInto(line(c.end), QString::fromLatin1(c.typed));
            script.clear();
            // A Yes stands ready even though no question is expected. If the check came too late,
            // the batch question would be answered and the save would go on, and the prompt count
            // and the table check would both show it.
            script.answer(Prompt::Answer::Yes);
            click(&edit(), "BitBtn1");
            ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"|"_s).toStdString();
            EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_TRUE(edit().isVisible());
            EXPECT_EQ(edit().focusWidget(), line(c.end));
            EXPECT_EQ(line(c.end)->text(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(contracts({u"员工编号"_s}).isEmpty()) << "nothing written";
            typeInto(line(c.end), kept);
        }
        // With both ends valid again the same click goes through, which shows that the refusals
        // came from the dates alone. The question must come before the success message.
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量添加？"_s, u"操作成功！"_s}));
        checked = true;
    });
    list->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    ASSERT_TRUE(checked);
    EXPECT_EQ(contracts({u"员工编号"_s, u"到期时间"_s}), (QStringList{u"1001|2025-01-30"_s, u"1002|2025-01-30"_s}));
}

TEST_P(ContractWindows, AnOpenEndedContractSavesWithEmptyTermsAndAnEditFollowsTheFlag)
{
    // Starts as terminated but confirmed, a pair whose saved state shows which of the two fields
    // the edit follows: the flag 是 turns 解除 into 生效.
    const qint64 key = contract("HT1", "1001", "解除", "是");
    showAll();
    whenShown(&edit(), [&] {
        EXPECT_EQ(edit().windowTitle(), u"修改单个合同"_s);
        EXPECT_EQ(line("试用到期时间")->text(), u"2024-01-31"_s) << "a stored end shows as stored";
        auto *type = edit().findChild<QComboBox *>(u"DBComboBox1"_s);
        type->setCurrentIndex(type->findText(u"无固定期限"_s));
        Q_EMIT type->activated(type->currentIndex());
        // Emptied terms have to reach the table as null, not as zero or an empty text.
        typeInto(line("DBEdit6"), u""_s);
        typeInto(line("DBEdit8"), u""_s);
        click(&edit(), "BitBtn1");
    });
    list->editRecord();
    EXPECT_EQ(script.last().text, u"操作成功！"_s);
    EXPECT_EQ(tableRows(db(), u"合同管理"_s, {u"合同状态"_s, u"有无期限"_s, u"试用期限"_s, u"合同期限"_s}, u"where [编号]=?"_s, {key}),
              QStringList{u"生效|无期限|<null>|<null>"_s})
        << "an edited terminated contract is saved by its confirmation flag";
}

TEST_P(ContractWindows, TheStateActionsCheckTheStateFirst)
{
    struct Case {
        const char *button;
        const char *state;
        const char *confirmed;
        QString message; // the refusal, or the success after Yes
        QString stored;  // state|是否转正 afterwards
    };
    // Restoring takes the state from the confirmation flag: 否 gives 试用 and 是 gives 生效. Going back
    // to probation also resets the flag to 否, while terminating leaves it as it was, which is what
    // lets a later restore find the right state.
    const QList<Case> cases = {
        {"SpeedButton13", "解除", "是", u"当前合同已经被解除！"_s, u"解除|是"_s},
        {"SpeedButton13", "生效", "是", u"当前员工合同解除成功！"_s, u"解除|是"_s},
        {"SpeedButton12", "试用", "否", u"当前合同处于正常状态，无需恢复！"_s, u"试用|否"_s},
        {"SpeedButton12", "解除", "否", u"当前员工合同恢复成功！"_s, u"试用|否"_s},
        {"SpeedButton12", "解除", "是", u"当前员工合同恢复成功！"_s, u"生效|是"_s},
        {"SpeedButton10", "试用", "否", u"只有处于生效状态的员工合同才能转为试用！"_s, u"试用|否"_s},
        {"SpeedButton10", "生效", "是", u"当前员工转为试用成功！"_s, u"试用|否"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.button) + QString::fromUtf8(c.state) + QString::fromUtf8(c.confirmed)).toStdString());
        // A single contract per case makes it the list's current row, the one the buttons act on.
        db().exec(u"delete from [合同管理]"_s);
        contract("HT1", "1001", c.state, c.confirmed);
        showAll();
        script.clear();
        script.answer(Prompt::Answer::Yes);
        list->findChild<QToolButton *>(QString::fromLatin1(c.button))->click();
        // Compares the last prompt, because a permitted action asks its question before it reports
        // success, whereas a refused one ends with the refusal.
        EXPECT_EQ(script.last().text, c.message);
        EXPECT_EQ(contracts({u"合同状态"_s, u"是否转正"_s}), QStringList{c.stored});
    }
    // Confirming a contract in force is refused; the menu's current-employee item.
    db().exec(u"delete from [合同管理]"_s);
    contract("HT1", "1001", "生效", "是");
    showAll();
    list->findChild<QToolButton *>(u"SpeedButton9"_s)->click();
    auto *menu = list->findChild<QMenu *>(u"PopupMenu7"_s);
    ASSERT_NE(menu, nullptr);
    // The button pops the menu up. It is hidden again so that no open popup is left behind, and
    // the action is then triggered directly, which works on a hidden menu.
    menu->hide();
    menu->findChild<QAction *>(u"N21"_s)->trigger();
    EXPECT_EQ(script.last().text, u"只有处于试用状态的员工合同才能转正！"_s);
}

// Another workstation changes the contract after this list read it: the
// state action reads the contract as stored, refuses a state it can no
// longer change with the same message, and writes only what it changes (a
// pay changed there stays). The list then shows the row as stored.
TEST_P(ContractWindows, AStateActionDecidesOnTheContractAsStoredNow)
{
    struct Case {
        const char *button;
        const char *state;     // as the list read it
        const char *confirmed;
        const char *meanwhile; // the other workstation's assignments
        QString message;
        QString stored; // state|是否转正|转正后基本工资 afterwards
    };
    // In the first case the list still shows 生效 while the table holds 解除, so an action trusting
    // the list would report success. In the fourth the flag turns 是 behind the list's back, and
    // the restore must give 生效, not 试用. A pay of 4200 has to survive an action that changes only
    // the state.
    const QList<Case> cases = {
        {"SpeedButton13", "生效", "是", "[合同状态]='解除'", u"当前合同已经被解除！"_s, u"解除|是|3500.1"_s},
        {"SpeedButton13", "生效", "是", "[转正后基本工资]=4200", u"当前员工合同解除成功！"_s, u"解除|是|4200"_s},
        {"SpeedButton12", "解除", "否", "[合同状态]='试用'", u"当前合同处于正常状态，无需恢复！"_s, u"试用|否|3500.1"_s},
        {"SpeedButton12", "解除", "否", "[是否转正]='是'", u"当前员工合同恢复成功！"_s, u"生效|是|3500.1"_s},
        {"SpeedButton10", "生效", "是", "[合同状态]='解除'", u"只有处于生效状态的员工合同才能转为试用！"_s, u"解除|是|3500.1"_s},
        {"SpeedButton10", "生效", "是", "[转正后基本工资]=4200", u"当前员工转为试用成功！"_s, u"试用|否|4200"_s},
    };
    // A second connection to the same database plays the other workstation, so its changes do not
    // pass through the list's own connection.
    const std::unique_ptr<Db> other = testDb().connectAgain();
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.button) + QString::fromUtf8(c.meanwhile)).toStdString());
        db().exec(u"delete from [合同管理]"_s);
        const qint64 key = contract("HT1", "1001", c.state, c.confirmed);
        showAll();
        // Has to follow showAll(): the list must have read the old row before the change for its
        // copy to be out of date.
        other->exec(u"update [合同管理] set %1 where [编号]=?"_s.arg(QString::fromUtf8(c.meanwhile)), {key});
        script.clear();
        script.answer(Prompt::Answer::Yes);
        list->findChild<QToolButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(script.last().text, c.message);
        const QStringList stored = contracts({u"合同状态"_s, u"是否转正"_s, u"转正后基本工资"_s});
        EXPECT_EQ(stored, QStringList{c.stored});
        // The part before the first bar is the state. It is checked after refusals too, so a
        // refused action must also refresh the stale row.
        EXPECT_EQ(list->recordSet().value(u"合同状态"_s).toString(), c.stored.section(QLatin1Char('|'), 0, 0))
            << "the list shows the row as stored";
    }
}

TEST_P(ContractWindows, ConfirmingFromTheListWritesTheConfirmationAndThePay)
{
    contract("HT1", "1001", "试用", "否");
    showAll();
    list->findChild<QToolButton *>(u"SpeedButton9"_s)->click();
    auto *menu = list->findChild<QMenu *>(u"PopupMenu7"_s);
    menu->hide();
    script.answer(Prompt::Answer::Yes);
    menu->findChild<QAction *>(u"N21"_s)->trigger();
    EXPECT_EQ(script.last().text, u"当前员工转正成功！"_s);
    // A confirmation touches three tables: the contract turns to 生效 with 是, the employee's base
    // pay goes from 1000 to the contract's 3500.10, and 员工转正 gains a row dated with the sign-in
    // day.
    EXPECT_EQ(contracts({u"合同状态"_s, u"是否转正"_s}), QStringList{u"生效|是"_s});
    EXPECT_EQ(list->recordSet().value(u"合同状态"_s).toString(), u"生效"_s) << "the list shows the confirmed row";
    EXPECT_DOUBLE_EQ(db().scalar(u"select [基本工资] from [人事档案] where [编号]='1001'"_s).toDouble(), 3500.1);
    EXPECT_EQ(tableRows(db(), u"员工转正"_s, {u"员工编号"_s, u"是否转正"_s, u"转正时间"_s}), QStringList{u"1001|是|2024-01-31"_s});

    // Nothing due: the message still comes, and the list is empty.
    script.answer(Prompt::Answer::Yes);
    menu->findChild<QAction *>(u"N22"_s)->trigger();
    EXPECT_EQ(script.last().text, u"所有试用到期员工转正成功！"_s);
    EXPECT_EQ(list->recordSet().recordCount(), 0);
}

// The database refusing a confirmation: the operator reads which
// confirmation failed (and whose) in Chinese, the database's first line after
// it; no contract, pay or confirmation row changes.
TEST_P(ContractWindows, AConfirmationTheDatabaseRefusesIsToldInChineseAndChangesNothing)
{
    contract("HT1", "1001", "试用", "否");
    contract("HT2", "1002", "试用", "否");
    // Makes each insert into 员工转正 fail while this object lives, here to the end of the test. The
    // contract and pay updates belong to the same confirmation and must not remain without that
    // row.
    DbRefusal refusal(db(), u"员工转正"_s, u"insert"_s, u"1=1"_s, u"refused by test"_s);
    const struct {
        const char *item;
        const char *sentence;
    } cases[] = {
        {"N21", "员工转正（员工编号：1001）失败，没有保存任何内容。"},
        {"N23", "员工转正失败，所选员工都没有转正。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // Reopening the list makes HT1 the current row again, which is why the N21 message names
        // employee 1001. N23 works on the selection and its message names no single employee.
        showAll();
        list->findChild<QToolButton *>(u"SpeedButton9"_s)->click();
        auto *menu = list->findChild<QMenu *>(u"PopupMenu7"_s);
        menu->hide();
        script.clear();
        script.answer(Prompt::Answer::Yes);
        menu->findChild<QAction *>(QString::fromLatin1(c.item))->trigger();
        // Two prompts are expected: the question, answered with Yes, and then the error.
        ASSERT_EQ(script.shown().size(), 2) << script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(script.last().caption, u"错误"_s);
        const QStringList lines = script.last().text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QString::fromUtf8(c.sentence)) << script.last().text.toStdString();
        EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << script.last().text.toStdString();
        EXPECT_TRUE(lines.last().contains(u"refused by test"_s)) << script.last().text.toStdString();
        EXPECT_EQ(contracts({u"合同状态"_s, u"是否转正"_s}), (QStringList{u"试用|否"_s, u"试用|否"_s}));
        EXPECT_EQ(db().scalar(u"select count(*) from [员工转正]"_s).toInt(), 0);
        EXPECT_EQ(db().scalar(u"select sum([基本工资]) from [人事档案]"_s).toDouble(), 3000.0);
    }
}

TEST_P(ContractWindows, TheDueSelectionsCompareTheEndsWithToday)
{
    // Each contract tests one side of a rule. Ends on 2024-01-31 are due today, those on
    // 2024-02-01 are not yet, and the open-ended HT3 and HT0 stay out although their dates have
    // passed. HT4's probation end is long gone too, but it is in force, so only its contract end
    // counts.
    contract("HT1", "1001", "试用", "否", "有期限", "2024-01-31");
    contract("HT2", "1002", "试用", "否", "有期限", "2024-02-01");
    contract("HT3", "1003", "试用", "否", "无期限", "2024-01-01");
    contract("HT4", "1001", "生效", "是", "有期限", "2023-01-01", "2024-01-31");
    contract("HT5", "1002", "生效", "是", "有期限", "2023-01-01", "2024-02-01");
    contract("HT0", "1003", "生效", "是", "无期限", "2023-01-01", "2023-06-30");
    list->loadWindowData();
    QTreeWidget *tree = list->findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_NE(tree, nullptr);
    // The tree is addressed by position, so its caption is checked first; a reordered tree then
    // fails here and not with puzzling rows below.
    QTreeWidgetItem *due = tree->topLevelItem(2);
    ASSERT_EQ(due->text(0), u"到期合同"_s);
    struct Case {
        int child;
        QStringList numbers;
    };
    // The three children are due probations, due contracts and both together.
    for (const Case &c : {Case{0, {u"HT1"_s}}, Case{1, {u"HT4"_s}}, Case{2, {u"HT1"_s, u"HT4"_s}}}) {
        list->trees().filterCat(due->child(c.child));
        QStringList shown;
        for (int r = 0; r < list->recordSet().recordCount(); ++r)
            shown << list->recordSet().valueAt(r, u"合同编号"_s).toString();
        EXPECT_EQ(shown, c.numbers) << due->child(c.child)->text(0).toStdString();
    }

    // The page's reports: 转正到期报表 and 生效合同报表 (in contract number order).
    dm.op.rightHtFind = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunht"_s);
    auto *browser = windows->as<RecordListForm>(u"TfrmHeTongFind"_s);
    EXPECT_EQ(browser->windowTitle(), u"合同报表"_s);
    // Opens a report from the page and collects its contract numbers while the window is up. The
    // same browser window serves the different reports and is retitled for each.
    const auto shown = [&](const char *item) {
        QStringList numbers;
        whenShown(browser, [&] {
            for (int r = 0; r < browser->recordSet().recordCount(); ++r)
                numbers << browser->recordSet().valueAt(r, u"合同编号"_s).toString();
        });
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(item)), OpenOutcome::Shown);
        return numbers;
    };
    EXPECT_EQ(shown("N7"), QStringList{u"HT4"_s});
    // This report goes by state alone, so the not yet due HT5 and the open-ended HT0 appear. HT0
    // was inserted last but comes first, which proves the sorting by number.
    EXPECT_EQ(shown("N9"), (QStringList{u"HT0"_s, u"HT4"_s, u"HT5"_s}));
    EXPECT_EQ(browser->windowTitle(), u"生效合同报表"_s);
}

// What a grid cell shows: its value through the delegate that paints it.
QString drawnText(DataGrid *grid, int row, const QString &field)
{
    QTableView *view = grid->view();
    const QModelIndex index = view->model()->index(row, grid->columnOf(field));
    auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index));
    if (!delegate)
        return u"(no delegate)"_s;
    // QStyledItemDelegate sends the display value through displayText before painting, so
    // formatting done there is included; the model's data alone would miss it.
    return delegate->displayText(index.data(Qt::DisplayRole), view->locale());
}

// A pay reads alike in every window that lists it: the contract list, the
// contract report window and the confirmation list.
TEST_P(ContractWindows, APayReadsTheSameInEveryContractWindow)
{
    const qint64 zero = contract("HT1", "1001", "生效", "是");
    contract("HT2", "1002", "试用", "否");
    // Together the two contracts cover the cases a pay format can get wrong: zero, a negative
    // amount, thousands with decimals, and a null, since HT2 has no probation pay. Zero must read
    // ￥0.00 while null stays blank.
    db().exec(u"update [合同管理] set [转正后基本工资]=0,[试用期基本工资]=-12.5 where [编号]=?"_s, {zero});
    db().exec(u"insert into [员工转正] ([员工编号],[员工姓名],[所属部门],[转正后基本工资],[试用期基本工资]) "
                "values ('1002','李四','总公司\\生产部',3500.10,0)"_s);
    showAll();
    dm.op.rightHtFind = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunht"_s);
    auto *browser = windows->as<RecordListForm>(u"TfrmHeTongFind"_s);
    QStringList reported;
    whenShown(browser, [&] {
        for (int r = 0; r < browser->recordSet().recordCount(); ++r)
            for (const QString &field : {u"转正后基本工资"_s, u"试用期基本工资"_s})
                reported << drawnText(browser->grid(), r, field);
    });
    ASSERT_EQ(page->clickEntry(u"N1"_s), OpenOutcome::Shown);
    EXPECT_EQ(browser->windowTitle(), u"合同信息报表"_s);

    QStringList listed;
    for (int r = 0; r < list->recordSet().recordCount(); ++r)
        for (const QString &field : {u"转正后基本工资"_s, u"试用期基本工资"_s})
            listed << drawnText(list->grid(), r, field);
    // Two cells per contract, the pay after confirmation and then the probation pay, HT1 before
    // HT2.
    EXPECT_EQ(listed, (QStringList{u"￥0.00"_s, u"-￥12.50"_s, u"￥3,500.10"_s, u""_s}));
    EXPECT_EQ(reported, listed);

    auto *confirmations = windows->as<RecordListForm>(u"TfrmYgzz"_s);
    confirmations->setListMode(ListMode::lmQuery);
    confirmations->openList(u"select * from [员工转正] order by [员工编号]"_s);
    EXPECT_EQ(drawnText(confirmations->grid(), 0, u"转正后基本工资"_s), u"￥3,500.10"_s);
    EXPECT_EQ(drawnText(confirmations->grid(), 0, u"试用期基本工资"_s), u"￥0.00"_s);
}

TEST_P(ContractWindows, TheRenewalListEditsInPlaceForManagementOnly)
{
    db().exec(u"insert into [合同续签] ([员工编号],[员工姓名],[所属部门],[合同编号],[续签类型],[续签时间]) "
                "values ('1001','张三','总公司\\生产部','HT1','生效续签','2024-01-02')"_s);
    auto *renewals = windows->as<RecordListForm>(u"TfrmhetongXq"_s);
    renewals->setListMode(ListMode::lmManage);
    renewals->openList(u"select * from [合同续签] order by [合同编号]"_s);
    QToolButton *remove = renewals->findChild<QToolButton *>(u"SpeedButton3"_s);
    // isVisibleTo tells whether the button would show if its window did. The window is not open at
    // this point, so isVisible would be false in any mode.
    EXPECT_TRUE(remove->isVisibleTo(renewals));
    DataGrid *grid = renewals->grid();
    const QModelIndex remark = grid->model()->index(0, grid->columnOf(u"备注"_s));
    EXPECT_TRUE(grid->model()->flags(remark) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->setData(remark, u"补签"_s, Qt::EditRole));
    // The edit so far went to the grid's model; closing the window is the step after which the
    // table is expected to hold it.
    renewals->done(QDialog::Accepted);
    EXPECT_EQ(tableRows(db(), u"合同续签"_s, {u"备注"_s}), QStringList{u"补签"_s}) << "stored when the window closes";

    renewals->setListMode(ListMode::lmQuery);
    EXPECT_FALSE(remove->isVisibleTo(renewals));
    EXPECT_FALSE(grid->model()->flags(remark) & Qt::ItemIsEditable);
    dm.op.rightPrint = false;
    // The print right is refused alike in the three modes, so a mode that shows these buttons does
    // not get round the missing right.
    for (ListMode mode : {ListMode::lmManage, ListMode::lmQuery, ListMode::lmReport}) {
        renewals->setListMode(mode);
        for (const char *name : {"SpeedButton6", "SpeedButton7"}) {
            script.clear();
            renewals->findChild<QToolButton *>(QString::fromLatin1(name))->click();
            EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s}) << name;
        }
    }
}

TEST_P(ContractWindows, ThePageOpensByRightAndTheMenuReachesTheReports)
{
    // With the find right but not the management right, the management entries stay on the page
    // and are refused when clicked, while the query entries open.
    dm.op.rightHtFind = true;
    dm.op.rightHtMan = false;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunht"_s);
    QStringList labels;
    for (const ModuleEntry &e : page->spec().entries) {
        if (!e.hidden)
            labels << e.caption;
    }
    EXPECT_EQ(labels, (QStringList{u"合同类型设置"_s, u"合同信息管理"_s, u"合同信息报表"_s, u"合同统计分析"_s, u"合同续签管理"_s,
                                   u"员工转正管理"_s, u"合同信息查询"_s, u"合同续签查询"_s, u"员工转正查询"_s}));
    for (const char *entry : {"Image1", "Image4", "Image7", "Image3"}) {
        script.clear();
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(entry)), OpenOutcome::NoRight) << entry;
        EXPECT_EQ(script.texts(), QStringList{u"您没有操作此功能的权限！"_s});
    }
    // Stands in for the advanced query window and returns a condition that matches any row, so the
    // test gets to the result window without operating a dialog.
    RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
        return u"where 1=1"_s;
    };
    auto *browser = windows->as<RecordListForm>(u"TfrmHeTongFind"_s);
    QString caption;
    whenShown(browser, [&] { caption = browser->windowTitle(); });
    EXPECT_EQ(page->clickEntry(u"Image10"_s), OpenOutcome::Shown);
    EXPECT_EQ(caption, u"合同查询结果"_s);
    for (const char *entry : {"Image9", "Image8"}) {
        // Comparing with a std::string compares the text; two char pointers would compare
        // addresses.
        auto *target = windows->as<RecordListForm>(QString::fromLatin1(entry == std::string("Image9") ? "TfrmhetongXq" : "TfrmYgzz"));
        whenShown(target, [] {});
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(entry)), OpenOutcome::Shown) << entry;
    }

    // 合同信息报表 pops the report menu; the main menu's 到期合同报表 reaches N5.
    page->clickEntry(u"Image5"_s);
    auto *menu = page->findChild<QMenu *>(u"PopupMenu1"_s);
    ASSERT_NE(menu, nullptr);
    menu->hide();
    QStringList items;
    for (QAction *a : menu->actions())
        items << (a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(items, (QStringList{u"合同信息报表"_s, u"合同续签报表"_s, u"员工转正报表"_s, u"-"_s, u"到期合同报表"_s, u"试用到期报表"_s,
                                  u"转正到期报表"_s, u"-"_s, u"生效合同报表"_s, u"试用合同报表"_s, u"解除合同报表"_s}));
    const MenuRow *dueReport = nullptr;
    // Looks the row up by name so that the test follows the real main menu. Running it must open
    // the same browser window as the page's own report menu does.
    for (const MenuRow &row : mainMenuRows()) {
        if (QString::fromLatin1(row.name) == u"N72"_s)
            dueReport = &row;
    }
    ASSERT_NE(dueReport, nullptr);
    whenShown(browser, [&] { caption = browser->windowTitle(); });
    runMenuRow(windows->context(), *dueReport);
    EXPECT_EQ(caption, u"到期合同报表"_s);
}


TEST_P(ContractWindows, ThePagePlacesItsPicturesThreeByThreeWithItsArrow)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunht"_s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->spec().title, u"合同"_s);
    // The rows are listed as they appear on the page, top to bottom and left to right; the numbers
    // in the names do not follow that order.
    expectPictureGrid(*page, {{u"Image1"_s, u"Image4"_s, u"Image5"_s},
                              {u"Image6"_s, u"Image7"_s, u"Image3"_s},
                              {u"Image10"_s, u"Image9"_s, u"Image8"_s}});
    expectArrow(*page, u"Image1"_s, u"Image4"_s);
    // Counts the labels whose object names begin with "arrow", so a second arrow would fail even
    // if the expected one is in place.
    EXPECT_EQ(page->findChildren<QLabel *>(QRegularExpression(u"^arrow"_s)).size(), 1);
}

} // namespace
