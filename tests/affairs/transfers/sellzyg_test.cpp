// The leaver picker TfrmSelLzyg offscreen on both engines: the scope's
// leavers, the search by number then by name, accepting and closing, and the
// grid hint of the current row.
#include "affairs/transfers/selLzygDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the picker tests. It fills 员工离职 as the production operator before building the
// picker, so each test starts from the same six leavers, and script holds the prompts the picker
// raises.
class LeaverPicker : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // Inserted out of number order, so the list read back in order shows that the picker
        // sorts. 3001 has an apostrophe in the name and a null position. 1003's department begins
        // with the text 总公司\生产部 but is not below it, which a plain prefix match would let in.
        const char *const leavers[][4] = {{"2001", "李六", "总公司\\生产部", "工人"},
                                          {"1100", "王五", "总公司\\生产部", "组长"},
                                          {"1002", "张四", "总公司\\生产部\\一车间", "工人"},
                                          {"1001", "张三", "总公司\\生产部", "主管"},
                                          {"3001", "O'Neil", "总公司\\生产部", nullptr},
                                          {"1003", "张外", "总公司\\生产部二", "工人"}};
        for (const auto &l : leavers)
            db().exec(u"insert into [员工离职] ([编号],[姓名],[所属部门],[职务]) values (?,?,?,?)"_s,
                      {QString::fromUtf8(l[0]), QString::fromUtf8(l[1]), QString::fromUtf8(l[2]),
                       l[3] ? QVariant(QString::fromUtf8(l[3])) : QVariant()});
        picker = std::make_unique<TfrmSelLzyg>(dm);
    }
    void TearDown() override
    {
        // Left to the destructor, the picker would outlive the base TearDown, although it was
        // built on dm.
        picker.reset();
        DataModuleTest::TearDown();
    }

    QLineEdit *search() { return child<QLineEdit>(picker.get(), "Edit1"); }
    DataGrid *grid() { return child<DataGrid>(picker.get(), "DBGridEh1"); }
    QStringList numbers()
    {
        // Reads the record set in its own order, so a comparison checks the sorting as well as the
        // rows.
        QStringList out;
        RecordSet &rs = picker->ADOQuery1();
        for (int row = 0; row < rs.recordCount(); ++row)
            out.append(rs.valueAt(row, u"编号"_s).toString());
        return out;
    }
    qint64 idOf(const QString &number)
    {
        return db().scalar(u"select [id] from [员工离职] where [编号]=?"_s, {number}).toLongLong();
    }

    // Declared before picker, so it is built first and destroyed last.
    ScriptedPrompt script;
    std::unique_ptr<TfrmSelLzyg> picker;
};

TEST_P(LeaverPicker, ListsTheScopeAndSearchesByNumberElseByName)
{
    showActive(picker.get());
    EXPECT_EQ(picker->windowTitle(), u"选择已经离职的员工"_s);
    // 1003 works in 生产部二, outside the operator's 生产部.
    EXPECT_EQ(numbers(), (QStringList{u"1001"_s, u"1002"_s, u"1100"_s,
                                      u"2001"_s, u"3001"_s}));
    EXPECT_EQ(grid()->footerText(1), u"合计"_s);
    EXPECT_EQ(grid()->footerText(2), u"5"_s);
    EXPECT_EQ(grid()->columnTitle(3), u"所属部门"_s);

    // "100" also finds 1100, so a number matches anywhere in it. " 张 " is trimmed, fits no number
    // and falls back to the name. 张外 is in the table but stays outside the scope.
    const struct {
        const char *text;
        QStringList numbers;
    } cases[] = {
        {"100", {u"1001"_s, u"1002"_s, u"1100"_s}},
        {" 张 ", {u"1001"_s, u"1002"_s}},
        {"O'", {u"3001"_s}},
        {"张外", {}},
        {"", {u"1001"_s, u"1002"_s, u"1100"_s, u"2001"_s,
              u"3001"_s}},
    };
    for (const auto &c : cases) {
        // Setting the text is enough to search; no Enter is sent before the list is read.
        search()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(numbers(), c.numbers) << c.text;
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();

    // A text longer than the columns is refused before any query; the list stays.
    search()->setText(u"100"_s);
    search()->setText(QString(300, QLatin1Char('1')));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.startsWith(u"【编号或姓名】的查询内容超过"_s)) << script.last().text.toStdString();
    // Three rows are the result of "100", not the whole list of five.
    EXPECT_EQ(numbers().size(), 3);

    // The next showing starts again from the whole list.
    search()->setText(u"1100"_s);
    picker->hide();
    showActive(picker.get());
    EXPECT_TRUE(search()->text().isEmpty());
    EXPECT_EQ(numbers().size(), 5);
}

TEST_P(LeaverPicker, AcceptingAnEmptyListIsRefusedAndThePickerStaysOpen)
{
    bool stillOpen = false;
    // exec() blocks, so the steps have to be registered before it. stillOpen starts at the
    // opposite of the expected value, so steps that never ran cannot pass.
    whenShown(
        picker.get(),
        [&] {
            search()->setText(u"无此人"_s);
            ASSERT_TRUE(picker->ADOQuery1().isEmpty());
            // Focus is moved off the search box so that the check below proves the refusal puts it
            // back.
            grid()->view()->setFocus();
            // The button and the double click both try to accept; each is refused with one prompt,
            // which makes the two counted after exec().
            click(picker.get(), "SpeedButton7");
            Q_EMIT grid()->rowDoubleClicked(0);
            EXPECT_EQ(picker->focusWidget(), search());
        },
        &stillOpen);
    EXPECT_EQ(picker->exec(), QDialog::Rejected);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(picker->isOk);
    ASSERT_EQ(script.shown().size(), 2);
    for (const ScriptedPrompt::Shown &s : script.shown()) {
        EXPECT_EQ(s.text, u"请选择一个员工！"_s);
        EXPECT_EQ(s.caption, u"提示"_s);
        EXPECT_EQ(s.icon, Prompt::Icon::Exclamation);
    }
}

TEST_P(LeaverPicker, EnterAcceptsTheCurrentRowAndCloseLeavesIsOkFalse)
{
    bool stillOpen = true;
    whenShown(
        picker.get(),
        [&] {
            search()->setText(u"100"_s);
            // Record numbers start at 1: "100" lists 1001, 1002, 1100, so 2 is 1002. A picker that
            // took the first row would return 1001.
            picker->ADOQuery1().setRecNo(2);
            QTest::keyClick(picker.get(), Qt::Key_Escape);
            ASSERT_TRUE(picker->isVisible()) << "Esc does not close the picker";
            search()->setFocus();
            QTest::keyClick(search(), Qt::Key_Return);
        },
        &stillOpen);
    EXPECT_EQ(picker->exec(), QDialog::Accepted);
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->ADOQuery1().value(u"编号"_s).toString(), u"1002"_s);
    // pickedId() is the [id] of the leaver row, not the employee number, which may occur more than
    // once.
    EXPECT_EQ(picker->pickedId(), idOf(u"1002"_s));
    EXPECT_TRUE(script.shown().isEmpty());

    // Shown again: isOk cleared, and 关闭窗口 leaves it so.
    whenShown(picker.get(), [&] {
        // isOk was true after the first run and must already be false once the picker is shown
        // again.
        EXPECT_FALSE(picker->isOk);
        click(picker.get(), "SpeedButton8");
    });
    EXPECT_EQ(picker->exec(), QDialog::Rejected);
    EXPECT_FALSE(picker->isOk);
}

TEST_P(LeaverPicker, TheGridHintFollowsTheCurrentRow)
{
    showActive(picker.get());
    EXPECT_EQ(grid()->toolTip(), leaverHint(u"1001"_s, u"张三"_s,
                                            u"总公司\\生产部"_s, u"主管"_s));
    // The fifth of the five rows is 3001; moving the record alone must refresh the hint.
    picker->ADOQuery1().setRecNo(5);
    // 3001 has no position.
    EXPECT_EQ(grid()->toolTip(), u"编号：3001\n姓名：O'Neil\n--------------------\n部门：总公司\\生产部\n职务："_s);
    search()->setText(u"无此人"_s);
    EXPECT_TRUE(grid()->toolTip().isEmpty());
}

TEST_P(LeaverPicker, ADatabaseErrorIsShownAndThePickerGoesOn)
{
    showActive(picker.get());
    // With the table gone, the next search fails in the database while the picker is open.
    db().exec(u"drop table [员工离职]"_s);
    search()->setText(u"100"_s);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_TRUE(picker->isVisible());
    // After the failed query there is no row to accept, so the button refuses as it does on an
    // empty list.
    click(picker.get(), "SpeedButton7");
    EXPECT_EQ(script.last().text, u"请选择一个员工！"_s);
}

TEST(LeaverHint, TheDashLineCountsTheDepartmentsGbkBytes)
{
    // 总公司\销售部: 6 + 1 + 6 = 13 bytes, so "------" and 14 more.
    const QStringList lines = leaverHint(u"1001"_s, u"张三"_s, u"总公司\\销售部"_s,
                                         u"经理"_s)
                                  .split(QLatin1Char('\n'));
    EXPECT_EQ(lines, (QStringList{u"编号：1001"_s, u"姓名：张三"_s, QString(20, QLatin1Char('-')),
                                  u"部门：总公司\\销售部"_s, u"职务：经理"_s}));
    // An empty department counts 0 bytes, which leaves 6 + 1 = 7 dashes; 13 bytes give 6 + 14 =
    // 20.
    EXPECT_EQ(leaverHint({}, {}, {}, {}).split(QLatin1Char('\n')).at(2), QString(7, QLatin1Char('-')));
}

KORVAN_ENGINES(LeaverPicker);

} // namespace
