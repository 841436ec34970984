// The card of the attendance sheet's current row as an operator drives it:
// a label and an edit for every item, the strip walking the sheet's rows and
// posting on the way, 保存信息 and its refusals, 关闭窗口, and the value
// panel following the lock. Before it, the navigation strip on its own.
#include "attendance/attendancesheet.h"
#include "frame/records/sheetcard.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/navigationstrip.h"
#include "platform/ui/scriptedprompt.h"
#include "support/tablerows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Move = RecordNavigation::Move;

// The sheet's rows: May of 1001, 1002 and 1003, then 1001's locked April.
class SheetRowsTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        addRow("2024-05", "1001", "张三", false);
        addRow("2024-05", "1002", "李四", false);
        addRow("2024-05", "1003", "王五", false);
        addRow("2024-04", "1001", "张三", true);
        rows = std::make_unique<RecordSet>(db());
        rows->open(u"select * from [考勤管理] order by [所属月份] desc,[员工编号]"_s);
    }
    void TearDown() override
    {
        rows.reset();
        DataModuleTest::TearDown();
    }
    void addRow(const char *month, const char *number, const char *name, bool locked)
    {
        db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1],[考勤2],[锁定]) "
                    "values (?,?,?,'总公司\\生产部',2,3,?)"_s,
                  {QString::fromLatin1(month), QString::fromLatin1(number), QString::fromUtf8(name), locked});
    }
    // 考勤1 and 考勤2 of May's rows, by employee.
    QStringList mayValues()
    {
        return tableRows(db(), u"考勤管理"_s, {u"员工编号"_s, u"考勤1"_s, u"考勤2"_s},
                         u"where [所属月份]='2024-05' order by [员工编号]"_s);
    }

    std::unique_ptr<RecordSet> rows;
    ScriptedPrompt script;
};

// ---- the navigation strip ---------------------------------------------------

class NavigationStripTest : public SheetRowsTest {
protected:
    NavigationStrip strip{{NavigationStrip::Button{"firstButton", u"第一个"_s},
                           NavigationStrip::Button{"priorButton", u"上一个(&d)"_s},
                           NavigationStrip::Button{"nextButton", u"下一个(&c)"_s},
                           NavigationStrip::Button{"lastButton", u"最后一个"_s}}};
};
KORVAN_ENGINES(NavigationStripTest);

TEST_P(NavigationStripTest, MovesButNotPastTheEndsNorWhileARowIsInserted)
{
    strip.setRecordSet(rows.get());
    EXPECT_EQ(child<QPushButton>(&strip, "priorButton")->text(), u"上一个(&d)"_s);
    EXPECT_EQ(child<QPushButton>(&strip, "lastButton")->text(), u"最后一个"_s);
    const struct {
        int from;
        Move move;
        int to;
    } cases[] = {
        {1, Move::First, 1}, {1, Move::Prior, 1}, {1, Move::Next, 2}, {1, Move::Last, 4},
        {3, Move::First, 1}, {3, Move::Prior, 2}, {3, Move::Next, 4}, {3, Move::Last, 4},
        {4, Move::First, 1}, {4, Move::Prior, 3}, {4, Move::Next, 4}, {4, Move::Last, 4},
    };
    for (const auto &c : cases) {
        rows->setRecNo(c.from);
        strip.button(c.move)->click();
        EXPECT_EQ(rows->recNo(), c.to) << "from " << c.from << " by " << static_cast<int>(c.move);
    }

    // A row being typed stays whichever button is pressed, at either end.
    rows->append();
    for (const Move move : {Move::First, Move::Prior, Move::Next, Move::Last}) {
        strip.button(move)->click();
        EXPECT_EQ(rows->state(), RecordSet::State::Insert);
        EXPECT_EQ(rows->recNo(), 5);
    }
    rows->cancel();
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(NavigationStripTest, PostsAPendingEditBeforeMovingAndStaysWhenThePostIsRefused)
{
    strip.setRecordSet(rows.get());
    rows->setRecNo(1);
    rows->setValue(u"考勤1"_s, 7);
    strip.button(Move::Next)->click();
    EXPECT_EQ(rows->recNo(), 2);
    EXPECT_EQ(rows->state(), RecordSet::State::Browse);
    EXPECT_EQ(mayValues(), (QStringList{u"1001|7|3"_s, u"1002|2|3"_s, u"1003|2|3"_s}));

    DbRefusal refusal(db(), u"考勤管理"_s, u"update"_s, u"new.\"考勤1\" = 99"_s, u"考勤表被拒绝"_s);
    rows->setValue(u"考勤1"_s, 99);
    strip.button(Move::Last)->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_TRUE(script.last().text.contains(u"考勤表被拒绝"_s)) << script.last().text.toStdString();
    EXPECT_EQ(rows->recNo(), 2);
    EXPECT_EQ(rows->state(), RecordSet::State::Edit);
    EXPECT_EQ(rows->value(u"考勤1"_s).toDouble(), 99);
    EXPECT_EQ(mayValues(), (QStringList{u"1001|7|3"_s, u"1002|2|3"_s, u"1003|2|3"_s}));
    rows->cancel();
}

// ---- the card ---------------------------------------------------------------

// Items 1-3 (合计 hidden in the grid), 45 in the third column, and 61, which
// owns no column.
class SheetCardTest : public SheetRowsTest {
protected:
    void prepare() override
    {
        SheetRowsTest::prepare();
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示],[项目类型]) values "
                    "(1,'迟到',70,?,'平时录入项目'),(2,'早退',90,?,'平时录入项目'),(3,'合计',70,?,'自动计算项目'),"
                    "(45,'加班',70,?,'平时录入项目'),(61,'出差',70,?,'平时录入项目')"_s,
                  {true, true, false, true, true});
        windows = std::make_unique<WindowRegistry>(dm);
        registerAttendanceCard(*windows);
        card = windows->as<SheetCardForm>(u"TfrmKaoqinEdit"_s);
        ASSERT_NE(card, nullptr);
    }
    void TearDown() override
    {
        windows.reset();
        SheetRowsTest::TearDown();
    }
    // Opens the card over the current row of the rows and runs `act` on it.
    void onCard(std::function<void()> act)
    {
        bool stillOpen = false;
        whenShown(card, act, &stillOpen);
        editSheetCard(windows->context(), *rows, kAttendanceCard);
        EXPECT_FALSE(stillOpen) << "关闭窗口 closes the card";
    }
    QLineEdit *edit(int n) const { return child<QLineEdit>(card, u"DBEdit%1"_s.arg(n).toLatin1().constData()); }
    static QString text(QWidget *window, const char *name) { return child<QLineEdit>(window, name)->text(); }

    std::unique_ptr<WindowRegistry> windows;
    SheetCardForm *card = nullptr;
};
KORVAN_ENGINES(SheetCardTest);

TEST_P(SheetCardTest, ShowsALabelAndAnEditForEveryItemHiddenOnesTooInThreeColumns)
{
    EXPECT_EQ(card->windowTitle(), u"修改考勤信息"_s);
    const QList<int> items{1, 2, 3, 45};
    onCard([&] {
        QStringList captions;
        for (const QPushButton *b : card->findChildren<QPushButton *>())
            captions << b->objectName() + u"="_s + b->text();
        captions.sort();
        EXPECT_EQ(captions, (QStringList{u"closeButton=关闭窗口"_s, u"firstButton=第一个"_s, u"lastButton=最后一个"_s,
                                         u"nextButton=下一个(&c)"_s, u"priorButton=上一个(&d)"_s, u"saveButton=保存信息"_s}));
        QStringList labels;
        for (const QLabel *l : card->findChild<QWidget *>(u"Panel1"_s)->findChildren<QLabel *>())
            labels << l->text();
        EXPECT_EQ(labels, (QStringList{u"员工编号："_s, u"员工姓名："_s, u"所属部门："_s}));
        EXPECT_EQ(text(card, "numberEdit"), u"1001"_s);
        EXPECT_EQ(text(card, "nameEdit"), u"张三"_s);
        EXPECT_EQ(text(card, "departmentEdit"), u"总公司\\生产部"_s);
        EXPECT_TRUE(child<QLineEdit>(card, "numberEdit")->isReadOnly());

        auto *panel = card->findChild<QWidget *>(u"Panel2"_s);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isEnabled());
        auto *grid = qobject_cast<QGridLayout *>(panel->layout());
        ASSERT_NE(grid, nullptr);
        for (int n = 1; n <= 60; ++n) {
            auto *label = child<QLabel>(panel, u"Label%1"_s.arg(n).toLatin1().constData());
            auto *box = edit(n);
            ASSERT_TRUE(label && box) << n;
            const bool item = items.contains(n);
            EXPECT_EQ(label->isVisible(), item) << n;
            EXPECT_EQ(box->isVisible(), item) << n;
            // Items 1-20, 21-40 and 41-60 down three columns.
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
            int editRow = 0, editColumn = 0;
            grid->getItemPosition(grid->indexOf(box), &editRow, &editColumn, &rowSpan, &columnSpan);
            EXPECT_EQ(row, (n - 1) % 20) << n;
            EXPECT_EQ(editRow, row) << n;
            EXPECT_EQ(editColumn, column + 1) << n;
            EXPECT_EQ(column / 3, (n - 1) / 20) << n;
        }
        EXPECT_EQ(card->findChild<QLabel *>(u"Label61"_s), nullptr) << "item 61 owns no column";
        EXPECT_EQ(card->itemLabel(1)->text(), u"迟到:"_s);
        EXPECT_EQ(card->itemLabel(3)->text(), u"合计:"_s);
        EXPECT_EQ(card->itemLabel(45)->text(), u"加班:"_s);
        EXPECT_EQ(edit(1)->text(), u"2"_s);
        EXPECT_EQ(edit(2)->text(), u"3"_s);
        click(card, "closeButton");
    });

    // Every showing starts from nothing: a deleted item loses its pair, a
    // renamed one shows its new name.
    db().exec(u"delete from [考勤项目] where [序号]=45"_s);
    db().exec(u"update [考勤项目] set [考勤项目]='迟到次数' where [序号]=1"_s);
    onCard([&] {
        EXPECT_FALSE(card->itemLabel(45)->isVisible());
        EXPECT_FALSE(edit(45)->isVisible());
        EXPECT_EQ(card->itemLabel(1)->text(), u"迟到次数:"_s);
        EXPECT_TRUE(edit(3)->isVisible());
        click(card, "closeButton");
    });
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(SheetCardTest, NextPostsAPendingEditSaveInformationPostsAndCloseLeavesTheRowPending)
{
    onCard([&] {
        typeInto(edit(1), u"5"_s);
        EXPECT_EQ(rows->state(), RecordSet::State::Edit);
        click(card, "nextButton");
        EXPECT_EQ(rows->recNo(), 2);
        EXPECT_EQ(text(card, "numberEdit"), u"1002"_s);
        EXPECT_EQ(edit(1)->text(), u"2"_s);

        // A value that is no number, named by its item as the card labels
        // it, and one the database refuses: shown, the row stays pending
        // with what was typed.
        DbRefusal refusal(db(), u"考勤管理"_s, u"update"_s, u"new.\"考勤2\" = 99"_s, u"考勤表被拒绝"_s);
        const struct {
            const char *typed;
            const char *message;
            const char *caption;
        } refused[] = {{"abc", "【早退】必须输入数字！", "提示"}, {"99", "考勤表被拒绝", "错误"}};
        for (const auto &r : refused) {
            script.clear();
            typeInto(edit(2), QString::fromLatin1(r.typed));
            click(card, "saveButton");
            ASSERT_EQ(script.shown().size(), 1) << r.typed;
            EXPECT_EQ(script.last().caption, QString::fromUtf8(r.caption));
            EXPECT_TRUE(script.last().text.contains(QString::fromUtf8(r.message))) << script.last().text.toStdString();
            EXPECT_EQ(rows->state(), RecordSet::State::Edit) << r.typed;
            EXPECT_EQ(rows->recNo(), 2);
            EXPECT_EQ(edit(2)->text(), QString::fromLatin1(r.typed));
        }
        // The same refusal keeps the strip from leaving the row.
        script.clear();
        click(card, "lastButton");
        EXPECT_EQ(script.shown().size(), 1);
        EXPECT_EQ(rows->recNo(), 2);

        script.clear();
        typeInto(edit(2), u"4.5"_s);
        click(card, "saveButton");
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u","_s).toStdString();
        EXPECT_EQ(rows->state(), RecordSet::State::Browse);
        click(card, "saveButton");
        EXPECT_TRUE(script.shown().isEmpty()) << "nothing to save";

        typeInto(edit(1), u"9"_s);
        click(card, "closeButton");
    });
    EXPECT_EQ(mayValues(), (QStringList{u"1001|5|3"_s, u"1002|2|4.5"_s, u"1003|2|3"_s}));
    EXPECT_EQ(rows->state(), RecordSet::State::Edit) << "关闭窗口 posts nothing";
    EXPECT_EQ(rows->value(u"考勤1"_s).toDouble(), 9);
    rows->cancel();
}

// Another workstation changes 早退 of the row after the card showed it; the
// operator types 迟到 and saves: the row is written by its key with the item
// typed alone, and the other's 早退 stays.
TEST_P(SheetCardTest, AnItemAnotherWorkstationChangedSinceTheCardShowedIsKept)
{
    std::unique_ptr<Db> other = testDb().connectAgain();
    onCard([&] {
        other->exec(u"update [考勤管理] set [考勤2]=8 where [所属月份]='2024-05' and [员工编号]='1001'"_s);
        typeInto(edit(1), u"5"_s);
        click(card, "saveButton");
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u","_s).toStdString();
        click(card, "closeButton");
    });
    EXPECT_EQ(mayValues(), (QStringList{u"1001|5|8"_s, u"1002|2|3"_s, u"1003|2|3"_s}));
}

TEST_P(SheetCardTest, TheValuePanelFollowsTheLockOfTheRowShown)
{
    rows->setRecNo(3);
    onCard([&] {
        QWidget *panel = card->valuePanel();
        EXPECT_TRUE(panel->isEnabled());
        click(card, "lastButton");
        EXPECT_EQ(text(card, "numberEdit"), u"1001"_s);
        EXPECT_FALSE(panel->isEnabled()) << "April is locked";
        click(card, "priorButton");
        EXPECT_TRUE(panel->isEnabled());
        click(card, "lastButton");
        click(card, "closeButton");
    });
    // Opened again on the locked row, the card starts disabled, and
    // enabled on an unlocked one.
    onCard([&] {
        EXPECT_FALSE(card->valuePanel()->isEnabled());
        click(card, "firstButton");
        EXPECT_TRUE(card->valuePanel()->isEnabled());
        click(card, "closeButton");
    });
    rows->setRecNo(4);
    rows->setRecNo(2);
    onCard([&] {
        EXPECT_TRUE(card->valuePanel()->isEnabled());
        click(card, "closeButton");
    });
}

} // namespace
