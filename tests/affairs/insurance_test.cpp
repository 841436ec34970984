// The insurance list as an operator drives it: the type pick and the
// contribution formula, the base box's entering and leaving, the checks of a
// save, surrender and restore, the due policies, batch add and modify, the
// colours and the insurance page.
#include "support/shippedkinds.h"
#include "../platform/report/reporttestsupport.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportrender.h"
#include "support/previewcapture.h"
#include "affairs/insurance/insurancemodule.h"
#include "affairs_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/tablerows.h"
#include "frame/records/listtoolbars.h"
#include "frame/records/listtrees.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportrender.h"
#include "platform/report/reporttestsupport.h"
#include "support/previewcapture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// A share is base times percentage plus a fixed amount: 3000 at 20% plus 5.5 is 605.50. The
// percentage is narrowed to single precision and the result rounded to four places before it is
// rounded to two.
TEST(InsuranceContribution, SinglePrecisionSharesAFourPlaceStepThenTwoPlaces)
{
    struct Case {
        double base, ratio, amount;
        const char *share;
    };
    // The two commented cases need the step over four places. Rounded straight to two, 5.00499989
    // would give 5.00 and 49.99499989 would give 49.99, a cent less each. A base of 0 leaves the
    // fixed amount alone, and a negative base keeps its sign.
    const Case cases[] = {
        {3000, 8, 0, "240.00"},   {3000, 20, 5.5, "605.50"}, {5000, 10, 0, "500.00"}, {5000, 20, 0, "1000.00"},
        {4000, 10, 0, "400.00"},  {4000, 20, 0, "800.00"},
        // 1001 x 0.005f = 5.00499989 -> 5.0050 (to the even place) -> 5.01.
        {1001, 0.5, 0, "5.01"},
        // 3333 x 0.015f = 49.99499989 -> 49.9950 -> 50.00.
        {3333, 1.5, 0, "50.00"},  {0, 8, 12.34, "12.34"},  {-100, 10, 0, "-10.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromDouble(Insurance::contribution(c.base, c.ratio, c.amount)).toString(2), QString::fromLatin1(c.share))
            << c.base << " at " << c.ratio << "% + " << c.amount;
}

// The largest base a box takes: shares are computed as they are, never wrapped
// through a money value, also where one cannot hold them.
TEST(InsuranceContribution, SharesOfTheLargestBaseAreNeverWrapped)
{
    // Fifteen nines, the most digits the base box accepts before the decimal point. A double still
    // holds this whole number exactly.
    const double base = 999999999999999;
    for (const double ratio : {8.0, 16.0, 95.0, 200.0, -200.0}) {
        // Narrows the percentage to a float just as the contribution does; otherwise the two would
        // differ by far more than the tolerance, since 0.08 as a float is off by about
        // 0.0000000018 and the base multiplies that to well over a million.
        const double exact = base * static_cast<double>(static_cast<float>(ratio / 100.0));
        EXPECT_NEAR(Insurance::contribution(base, ratio, 0), exact, 0.02) << ratio;
    }
    // Doubles of this size lie 1/64 apart, so the nearest one to the figure ends in .65625.
    // Rounding to two places has to bring back .66.
    EXPECT_EQ(roundCurr(Currency::fromDoubleHalfEven(79999998211860.66), 2).toString(2), u"79999998211860.66"_s);
}

// Gives the tests the insurance list with two known types and helpers that act as the operator
// does: choosing a type, moving the focus in and out of boxes, saving. Results are read from the
// table with `rows`, so the window is judged by what it stored.
class InsuranceWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        // A leap day, so that a period of one year has no matching day to end on. Most expected
        // dates below follow from it.
        signInOn(QDate(2024, 2, 29));
        insertWorkers();
        // Runs before the insert: the two types that follow are then the only ones, which the type
        // tree's count of two children relies on.
        clearShippedKinds(db());
        // 养老保险 has base 5000 with shares of 10% and 20%, giving 500 and 1000. 医疗保险 has base 3000
        // with 8% and with 20% plus 5.5, giving 240 and 605.5.
        db().exec(u"insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) "
                    "values ('养老保险',12,5000,10,0,20,0),('医疗保险',1,3000,8,0,20,5.5)"_s);
        registerWindows();
        pickedColumns = {u"所属部门"_s, u"职务"_s};
    }
    RecordListForm *list() { return manageList("TfrmBaoXian", u"保险管理"_s); }
    static QLineEdit *line(RecordEditForm &e, const char *name) { return e.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static QComboBox *typeBox(RecordEditForm &e) { return e.findChild<QComboBox *>(u"DBComboBox1"_s); }
    static void choose(RecordEditForm &e, const QString &item)
    {
        QComboBox *box = typeBox(e);
        // An unknown item gives index -1, and the assertion then leaves this helper before the
        // signal is sent.
        box->setCurrentIndex(box->findText(item));
        ASSERT_GE(box->currentIndex(), 0) << item.toStdString();
        // Setting the index in code does not emit `activated`, which Qt keeps for a choice by the
        // user, so it is sent by hand.
        Q_EMIT box->activated(box->currentIndex());
    }
    // The operator moves the focus into a box and out of it again, in the
    // active window (only there does the focus move).
    static void enter(QWidget *box)
    {
        QWidget *window = box->window();
        // A window that is already active is left alone; otherwise the focus change has to wait
        // until the activation has really happened.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        box->setFocus(Qt::TabFocusReason);
    }
    // Going to the personal share's box is what makes the base box lose the focus, and it is that
    // loss which recomputes the shares.
    static void leave(RecordEditForm &e) { line(e, "DBEdit6")->setFocus(Qt::TabFocusReason); }
    static bool focused(RecordEditForm &e, QWidget *box)
    {
        // The type box can be typed into, so the focus may sit on its inner line edit and not on
        // the box itself. Either counts.
        auto *combo = qobject_cast<QComboBox *>(box);
        return e.focusWidget() == box || (combo && e.focusWidget() == combo->lineEdit());
    }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(u"BitBtn1"_s)->click(); }
    // 添加保险 for the picked employees; `act` runs in the shown edit window.
    void add(RecordListForm *l, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        // The employees are picked first, as the window opens for the picked ones, and `act` is
        // arranged before the click that opens it.
        pick(numbers);
        whenShown(l->editForm(), [&] { act(*l->editForm()); });
        l->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    }
    QStringList rows(const QStringList &columns)
    {
        // Ordered by employee and then by key, so the expected lists do not depend on the order in
        // which an engine returns rows.
        return tableRows(db(), u"保险管理"_s, columns, u"order by [员工编号],[编号]"_s);
    }
    void insertPolicy(const char *number, const char *department, const QVariant &state, const QVariant &ends,
                      const char *starts = "2024-01-10")
    {
        // The month is cut from the start date: 2024-01-10 gives 2024-01. State and end may be
        // null, for policies without a state or without an end. The name is the same for each row,
        // so a test that needs real names sets them afterwards.
        db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险状态],[生效时间],[失效时间],[所属月份],"
                    "[保险周期],[保险金额],[个人支付金额],[单位支付金额]) values (?,'某',?,'养老保险',?,?,?,?,12,5000,500,1000)"_s,
                  {QString::fromLatin1(number), QString::fromUtf8(department), state, QString::fromLatin1(starts), ends,
                   QString::fromLatin1(starts).left(7)});
    }
};
KORVAN_ENGINES(InsuranceWindows);

TEST_P(InsuranceWindows, ATypeBringsItsTermBaseAndSharesAndTheBaseRecomputesWhenLeft)
{
    RecordListForm *l = list();
    add(l, {u"1001"_s}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), u"添加保险"_s);
        EXPECT_TRUE(focused(e, typeBox(e))) << "the type takes the focus";
        EXPECT_EQ(e.findChild<QComboBox *>(u"DBComboBox2"_s), nullptr) << "no level box";
        // The amounts in bold, in their list columns' colours.
        for (const auto &[name, colour] : {std::pair{"DBEdit5", QColor(Qt::blue)}, std::pair{"DBEdit6", QColor(Qt::red)},
                                           std::pair{"DBEdit7", QColor(Qt::blue)}}) {
            EXPECT_EQ(line(e, name)->palette().color(QPalette::Text), colour) << name;
            EXPECT_TRUE(line(e, name)->font().bold()) << name;
        }
        // Entering the base before a type is chosen sends the operator back.
        enter(line(e, "DBEdit5"));
        // The base has no percentages to go with until a type is chosen, so entering it gives this
        // message and the focus goes back to the type.
        EXPECT_EQ(script.texts(), QStringList{u"请先选择保险类型！"_s});
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(focused(e, typeBox(e)));

        choose(e, u"养老保险"_s);
        EXPECT_EQ(line(e, "DBEdit4")->text(), u"12"_s);
        EXPECT_EQ(line(e, "DBEdit5")->text(), u"5000"_s);
        // 10% of the type's base of 5000, and 20% of it in the next box.
        EXPECT_EQ(line(e, "DBEdit6")->text(), u"500"_s);
        EXPECT_EQ(line(e, "DBEdit7")->text(), u"1000"_s);
        // 4000 typed into the base and left: the shares of 4000, the base kept.
        script.clear();
        enter(line(e, "DBEdit5"));
        EXPECT_TRUE(script.texts().isEmpty());
        typeInto(line(e, "DBEdit5"), u"4000"_s);
        // Leaves by another box than `leave` does: the recomputation hangs on the base losing the
        // focus, not on where the focus goes. 10% and 20% of 4000 are 400 and 800.
        line(e, "DBEdit4")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(line(e, "DBEdit6")->text(), u"400"_s);
        EXPECT_EQ(line(e, "DBEdit7")->text(), u"800"_s);
        EXPECT_EQ(line(e, "DBEdit5")->text(), u"4000"_s);
        // Text that is no number computes nothing.
        enter(line(e, "DBEdit5"));
        typeInto(line(e, "DBEdit5"), u"3x"_s);
        leave(e);
        // The share of the last valid base stays, neither cleared nor set to 0.
        EXPECT_EQ(line(e, "DBEdit6")->text(), u"400"_s);
        // A typed share is saved as typed: the save does not recompute.
        typeInto(line(e, "DBEdit5"), u"4000"_s);
        // The formula gives 800 for this base, so a recomputation during the save would show up in
        // the stored row.
        typeInto(line(e, "DBEdit7"), u"799.5"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    // 保险金额 stores the base, and the new policy is put in force without the operator choosing a
    // state.
    EXPECT_EQ(rows({u"保险类型"_s, u"保险周期"_s, u"保险金额"_s, u"个人支付金额"_s, u"单位支付金额"_s, u"保险状态"_s}),
              QStringList{u"养老保险|12|4000|400|799.5|投保中"_s});
}

TEST_P(InsuranceWindows, ATypeWithoutARowSetsNothingAndLeavingTheBaseThenComputesNothing)
{
    RecordListForm *l = list();
    add(l, {u"1001"_s}, [&](RecordEditForm &e) {
        typeBox(e)->setEditText(u"失业保险"_s);
        // Index -1 stands for a text typed by the operator that matches no entry of the list.
        Q_EMIT typeBox(e)->activated(-1);
        EXPECT_EQ(line(e, "DBEdit5")->text(), u"0"_s);
        enter(line(e, "DBEdit5"));
        EXPECT_TRUE(script.texts().isEmpty()) << "a typed type counts";
        typeInto(line(e, "DBEdit5"), u"3000"_s);
        leave(e);
        // No type row means no percentages, so the shares stay at 0 although the base is now 3000.
        EXPECT_EQ(line(e, "DBEdit6")->text(), u"0"_s);
        EXPECT_EQ(line(e, "DBEdit7")->text(), u"0"_s);
        EXPECT_EQ(line(e, "DBEdit4")->text(), u"0"_s);
    });
    // The window was never saved, so the table must be empty whatever was typed.
    EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty());
}

TEST_P(InsuranceWindows, TheChecksOfASaveComeInOrderAndWriteNothing)
{
    RecordListForm *l = list();
    add(l, {u"1001"_s}, [&](RecordEditForm &e) {
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), u"2024-02-29"_s);
        EXPECT_EQ(line(e, "DBDateTimeEditEh2")->text(), u"2024-02-29"_s);
        EXPECT_EQ(line(e, "DBDateTimeEditEh3")->text(), u"2025-02-28"_s) << "the month's last day a year on";
        // One failing save: the correction made before it, the message it must give and the box
        // that must get the focus.
        struct Step {
            std::function<void()> fix; // what the operator corrects before the save
            const char *message;
            QWidget *box;
        };
        // The number boxes are cleared first, because the checks for an empty box would otherwise
        // find something in them.
        for (const char *name : {"DBEdit4", "DBEdit5", "DBEdit6", "DBEdit7"})
            typeInto(line(e, name), QString());
        // The steps build on each other: each one mends what the last save refused, so the next
        // check in line speaks up. Choosing the type fills four boxes, which is why that step
        // empties them again. A base of 3x passes as not empty and is caught only after the start
        // date, as the checks for missing entries precede those for numbers. The number
        // 1234567890123456 has 16 digits, one too many.
        const QList<Step> steps = {
            {[] {}, "保险类型必须填写！", typeBox(e)},
            {[&] { choose(e, u"医疗保险"_s); typeInto(line(e, "DBEdit4"), QString()); typeInto(line(e, "DBEdit5"), QString());
                   typeInto(line(e, "DBEdit6"), QString()); typeInto(line(e, "DBEdit7"), QString()); },
             "保险周期不能为空，没有填0！", line(e, "DBEdit4")},
            {[&] { typeInto(line(e, "DBEdit4"), u"1"_s); }, "保险基数不能为空，没有填0！", line(e, "DBEdit5")},
            {[&] { typeInto(line(e, "DBEdit5"), u"3x"_s); }, "个人支付金额不能为空，没有填0！", line(e, "DBEdit6")},
            {[&] { typeInto(line(e, "DBEdit6"), u"240"_s); }, "单位支付金额不能为空，没有填0！", line(e, "DBEdit7")},
            {[&] { typeInto(line(e, "DBEdit7"), u"605.5"_s); typeInto(line(e, "DBDateTimeEditEh2"), QString()); },
             "生效时间必须填写！", line(e, "DBDateTimeEditEh2")},
            {[&] { typeInto(line(e, "DBDateTimeEditEh2"), u"2024-02-29"_s); }, "【保险基数】必须输入数字！", line(e, "DBEdit5")},
            // Beyond what the column holds: named as the box is, before anything is asked.
            {[&] { typeInto(line(e, "DBEdit5"), u"1234567890123456"_s); }, "【保险基数】超出允许的范围（整数部分最多15位）！",
             line(e, "DBEdit5")},
            {[&] { typeInto(line(e, "DBEdit5"), u"3000"_s); typeInto(line(e, "DBEdit4"), u"y"_s); },
             "【保险周期】必须输入数字！", line(e, "DBEdit4")},
            // A period ending before it starts is refused before the batch question.
            {[&] { typeInto(line(e, "DBEdit4"), u"1"_s); typeInto(line(e, "DBDateTimeEditEh3"), u"2024-02-28"_s); },
             "【失效时间】不能早于【生效时间】！", line(e, "DBDateTimeEditEh3")},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.message);
            s.fix();
            // Each save must give exactly one message, so those of the previous step are dropped.
            // No answer is queued, as these refusals come before the question.
            script.clear();
            save(e);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(s.message)});
            EXPECT_TRUE(focused(e, s.box));
            EXPECT_TRUE(e.isVisible());
            EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty()) << "nothing written";
        }
        // Mends the last refusal, the end before the start, so this save is the first to reach the
        // question. It speaks of a batch although a single employee is picked.
        typeInto(line(e, "DBDateTimeEditEh3"), u"2025-02-28"_s);
        script.clear();
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量添加？"_s, u"操作成功！"_s}));
    });
    // The amounts are those typed in the steps, and the two refused bases left no trace.
    EXPECT_EQ(rows({u"员工编号"_s, u"保险金额"_s, u"个人支付金额"_s, u"单位支付金额"_s, u"生效时间"_s, u"失效时间"_s, u"所属月份"_s,
                    u"保险状态"_s}),
              QStringList{u"1001|3000|240|605.5|2024-02-29|2025-02-28|2024-02|投保中"_s});
}

TEST_P(InsuranceWindows, ABatchAddAsksOnceAndABatchModifyKeepsEachRowsMonth)
{
    RecordListForm *l = list();
    add(l, {u"1001"_s, u"1002"_s, u"1003"_s}, [&](RecordEditForm &e) {
        choose(e, u"医疗保险"_s);
        typeInto(line(e, "DBEdit3"), u"BX-1"_s);
        // A single answer covers all three employees; a question per row would find no second one.
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量添加？"_s, u"操作成功！"_s}));
    const QStringList same = {u"保险单号"_s, u"保险类型"_s, u"保险周期"_s, u"保险金额"_s, u"个人支付金额"_s, u"单位支付金额"_s,
                              u"登记时间"_s, u"生效时间"_s, u"失效时间"_s, u"保险状态"_s, u"所属月份"_s};
    // Number and name are left out of these columns, so the three rows must be equal to the
    // letter; the two are compared on their own further down.
    const QStringList added = rows(same);
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added.at(0), u"BX-1|医疗保险|1|3000|240|605.5|2024-02-29|2024-02-29|2025-02-28|投保中|2024-02"_s);
    EXPECT_EQ(added.at(1), added.at(0));
    EXPECT_EQ(added.at(2), added.at(0));
    EXPECT_EQ(rows({u"员工编号"_s, u"员工姓名"_s}), (QStringList{u"1001|张三"_s, u"1002|李四"_s, u"1003|王五"_s}));
    // Each policy has a key of its own and is not a copy of the first under the same one.
    EXPECT_EQ(db().scalar(u"select count(distinct [编号]) from [保险管理]"_s).toInt(), 3);

    // A batch modify of the policy number over rows of two months, one of them surrendered.
    db().exec(u"update [保险管理] set [生效时间]='2024-03-05',[所属月份]='2024-03',[保险状态]='退保中' where [员工编号]='1003'"_s);
    // Opened again after the direct update, so that the window works on the changed rows.
    l = list();
    whenShown(l->editForm(), [&] {
        EXPECT_EQ(l->editForm()->windowTitle(), u"批量修改保险"_s);
        typeInto(line(*l->editForm(), "DBEdit3"), u"BX-2"_s);
        script.answer(Prompt::Answer::Yes);
        save(*l->editForm());
    });
    l->batchEdit();
    // Only the policy number was typed, so the third row keeps its start 2024-03-05 and its month
    // 2024-03 and does not take over those of the first. Its state does change: a save puts a
    // surrendered policy back in force.
    EXPECT_EQ(rows({u"保险单号"_s, u"生效时间"_s, u"所属月份"_s, u"保险状态"_s}),
              (QStringList{u"BX-2|2024-02-29|2024-02|投保中"_s, u"BX-2|2024-02-29|2024-02|投保中"_s,
                           u"BX-2|2024-03-05|2024-03|投保中"_s}));
}

TEST_P(InsuranceWindows, SurrenderAndRestoreAskAndSayWhatTheStateAllows)
{
    // One click on one policy: the button, the state before, the answer, the messages and the
    // state afterwards. SpeedButton13 surrenders and SpeedButton12 restores.
    struct Case {
        const char *button;
        QVariant state;
        Prompt::Answer answer; // Cancel: no question is asked
        QStringList said;
        QVariant stored;
    };
    const QString asksOut = u"是否确定解除当前保险记录？"_s;
    const QString asksBack = u"是否确定恢复当前保险记录？"_s;
    // A button whose state is already reached only says so and asks nothing. A policy without a
    // state may go either way. After a No the question stands alone and the state is unchanged.
    const QList<Case> cases = {
        {"SpeedButton13", u"退保中"_s, Prompt::Answer::Cancel, {u"当前保险已处于退保中！"_s}, u"退保中"_s},
        {"SpeedButton13", u"投保中"_s, Prompt::Answer::No, {asksOut}, u"投保中"_s},
        {"SpeedButton13", u"投保中"_s, Prompt::Answer::Yes, {asksOut, u"当前保险记录解除成功！"_s}, u"退保中"_s},
        {"SpeedButton13", QVariant(), Prompt::Answer::Yes, {asksOut, u"当前保险记录解除成功！"_s}, u"退保中"_s},
        {"SpeedButton12", u"投保中"_s, Prompt::Answer::Cancel, {u"当前保险正处于投保中！"_s}, u"投保中"_s},
        {"SpeedButton12", u"退保中"_s, Prompt::Answer::Yes, {asksBack, u"当前保险记录恢复成功！"_s}, u"投保中"_s},
        {"SpeedButton12", QVariant(), Prompt::Answer::Yes, {asksBack, u"当前保险记录恢复成功！"_s}, u"投保中"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.button) + c.state.toString()).toStdString());
        // Each case starts from a table with one policy, so the single expected state cannot come
        // from an earlier case.
        db().exec(u"delete from [保险管理]"_s);
        insertPolicy("1001", "总公司\\生产部", c.state, u"2025-01-09"_s);
        RecordListForm *l = list();
        script.clear();
        // In the cases marked Cancel nothing is queued, since no question may appear there.
        if (c.answer != Prompt::Answer::Cancel)
            script.answer(c.answer);
        auto *b = l->findChild<QToolButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr);
        b->click();
        EXPECT_EQ(script.texts(), c.said);
        if (c.answer != Prompt::Answer::Cancel) {
            EXPECT_EQ(script.shown().first().caption, u"确认"_s);
            EXPECT_EQ(script.shown().first().icon, Prompt::Icon::Exclamation);
        }
        // A null state reads as an empty text on both sides, so the comparison works for each
        // case.
        EXPECT_EQ(rows({u"保险状态"_s}), QStringList{c.stored.toString()});
        // Checked without opening the list again: the button has to refresh the row shown, not
        // just the table.
        EXPECT_EQ(l->recordSet().value(u"保险状态"_s).toString(), c.stored.toString()) << "the list shows it";
    }
    // A surrendered policy modified and saved is in force again.
    db().exec(u"update [保险管理] set [保险状态]='退保中'"_s);
    RecordListForm *l = list();
    whenShown(l->editForm(), [&] {
        EXPECT_EQ(l->editForm()->windowTitle(), u"修改单个保险"_s);
        typeInto(line(*l->editForm(), "DBEdit3"), u"BX-9"_s);
        save(*l->editForm());
    });
    l->editRecord();
    // The operator changed only the policy number; the return to 投保中 comes from the save itself.
    EXPECT_EQ(rows({u"保险单号"_s, u"保险状态"_s}), QStringList{u"BX-9|投保中"_s});
}

TEST_P(InsuranceWindows, DuePoliciesColoursAndTheCategoryTree)
{
    // Today is 2024-02-29. 1004 ends today and 1001 ended before, 1002 has no end, 1003 ends
    // tomorrow and 1005 next year. 1009 is past its end too but belongs to another department.
    // 1004 is inserted first, so a list in key order would not pass for one by employee number.
    insertPolicy("1004", "总公司\\生产部", u"投保中"_s, u"2024-02-29"_s);
    insertPolicy("1001", "总公司\\生产部", u"退保中"_s, u"2024-01-31"_s);
    insertPolicy("1002", "总公司\\生产部", u"投保中"_s, QVariant());
    insertPolicy("1003", "总公司\\生产部", QVariant(), u"2024-03-01"_s);
    insertPolicy("1005", "总公司\\生产部", u"投保中"_s, u"2025-01-01"_s);
    insertPolicy("1009", "总公司\\销售部", u"投保中"_s, u"2024-02-01"_s);
    RecordListForm *l = list();
    l->loadWindowData();
    auto *tree = l->findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_NE(tree, nullptr);
    QStringList nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        nodes << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(nodes, (QStringList{u"保险类型"_s, u"保险状态"_s, u"到期保险"_s}));
    // One child for each of the two types that `prepare` put in.
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < l->recordSet().recordCount(); ++r)
            out << l->recordSet().valueAt(r, u"员工编号"_s).toString();
        // Sorted because these checks ask which policies a filter leaves, not in which order. The
        // order is checked separately for the full list.
        out.sort();
        return out;
    };
    const int before = l->recordSet().recordCount();
    l->trees().filterCat(tree->topLevelItem(2));
    EXPECT_EQ(l->recordSet().recordCount(), before) << "a top node changes nothing";
    // The end date decides alone: 1001 counts although it is surrendered, while 1002 without an
    // end and 1003, which ends a day later, stay out.
    l->trees().filterCat(tree->topLevelItem(2)->child(0));
    EXPECT_EQ(shown(), (QStringList{u"1001"_s, u"1004"_s})) << "due today or before, either state, in the scope";
    l->trees().filterCat(tree->topLevelItem(1)->child(1));
    EXPECT_EQ(shown(), QStringList{u"1001"_s});

    // 全部保险 lists the scope by employee number.
    l->findChild<QToolButton *>(u"SpeedButton14"_s)->click();
    QStringList ordered;
    for (int r = 0; r < l->recordSet().recordCount(); ++r)
        ordered << l->recordSet().valueAt(r, u"员工编号"_s).toString();
    // Read without sorting, since here the order matters. The filter is gone again, and 1009 is
    // still missing as its department lies outside the scope.
    EXPECT_EQ(ordered, (QStringList{u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s, u"1005"_s}));

    // Surrendered rows light red; odd rows in force striped; rows of no state plain.
    DataGrid *grid = l->grid();
    // The rows are now in the order 1001 to 1005. The first is both odd and surrendered, and the
    // red wins over the stripe.
    EXPECT_EQ(grid->cellBackground(0, 2), QColor(255, 202, 202));
    EXPECT_NE(grid->cellBackground(2, 2), QColor(237, 252, 235)) << "the third row, of no state, is never striped";
    EXPECT_EQ(grid->cellBackground(4, 2), QColor(237, 252, 235)) << "the fifth row, in force";
    // The first column has a colour of its own, which stays even in a surrendered row.
    EXPECT_EQ(grid->cellBackground(0, 0), QColor(248, 252, 199));
    // The department tab comes first and shows first.
    auto *tabs = tree->parentWidget();
    // The tree lies some levels below the tab widget, as Qt puts the pages into a container of
    // their own, so the parents are climbed until it is found.
    while (tabs && !qobject_cast<QTabWidget *>(tabs))
        tabs = tabs->parentWidget();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(static_cast<QTabWidget *>(tabs)->tabText(0), u"部门列表"_s);
    EXPECT_EQ(static_cast<QTabWidget *>(tabs)->tabText(1), u"保险属性"_s);
}

TEST_P(InsuranceWindows, ThePageOpensByRightAndTheReducedStripOffersTheDesigner)
{
    // The right to query without the right to manage: the four entries that follow must refuse,
    // while the query and the report still open.
    dm.op.rightBxFind = true;
    dm.op.rightBxMan = false;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunBx"_s);
    expectNoRight(page, {"Image1", "Image8", "Image6", "Image10"});
    expectCancelledQueryOpensNothing(page, "Image7");
    auto *l = windows->as<RecordListForm>(u"TfrmBaoXian"_s);
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown);
    EXPECT_EQ(l->windowTitle(), u"保险报表"_s);
    // The button may be absent or merely hidden on this strip; either will do.
    EXPECT_EQ(l->findChild<QToolButton *>(u"SpeedButton11"_s) == nullptr
                  || !l->findChild<QToolButton *>(u"SpeedButton11"_s)->isVisible(),
              true)
        << "no 隐藏部门 on the reduced strip";
    l->findChild<QToolButton *>(u"SpeedButton10"_s)->click();
    auto *menu = l->findChild<QMenu *>(u"PopupMenu2"_s);
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text();
    // The open menu is closed once its entries are read, before the buttons are clicked again.
    menu->hide();
    EXPECT_EQ(items, (QStringList{u"打印保险报表"_s, u"设计保险报表"_s}));
    // Taken away while the window is open, so the right has to be asked for at the click and not
    // only when the list was opened.
    dm.op.rightPrint = false;
    for (const char *name : {"SpeedButton10", "SpeedButton18"}) {
        script.clear();
        l->findChild<QToolButton *>(QString::fromLatin1(name))->click();
        EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s}) << name;
    }
    // Nothing done here, neither opening the report nor the refused clicks, may leave an entry in
    // the history.
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);
}

// Sums of more digits than a double holds for certain show and print whole:
// the footer adds the amounts as decimals and shows every digit, never a
// rounded figure padded with zeros (…531, not …530.00).
TEST_P(InsuranceWindows, LongSumsShowAndPrintWhole)
{
    // The first column adds up to 1975308642197531, which is 16 digits where a double guarantees
    // 15. The other two pair a figure of 14 or 15 digits with a few cents, which must survive the
    // addition.
    db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险状态],[保险金额],[个人支付金额],[单位支付金额]) "
                "values ('1001','张三','总公司\\生产部','养老保险','正常',987654321098765,111111110111111,79999998211860),"
                "('1002','李四','总公司\\生产部','养老保险','正常',987654321098766,0.69,0.58)"_s);
    RecordListForm *l = list();
    DataGrid *grid = l->grid();
    ASSERT_EQ(grid->recordSet()->recordCount(), 2);
    const struct {
        const char *field;
        const char *firstCell;
        const char *footer;
    } columns[] = {
        {"保险金额", "￥987,654,321,098,765.00", "￥1,975,308,642,197,531"},
        {"个人支付金额", "￥111,111,110,111,111.00", "￥111,111,110,111,111.69"},
        {"单位支付金额", "￥79,999,998,211,860.00", "￥79,999,998,211,860.58"},
    };
    for (const auto &c : columns) {
        const int column = grid->columnOf(QString::fromUtf8(c.field));
        // The field has to be found, and to the right of column 0.
        ASSERT_GT(column, 0) << c.field;
        EXPECT_EQ(grid->cellText(0, column), QString::fromUtf8(c.firstCell)) << c.field;
        EXPECT_EQ(grid->footerText(column), QString::fromUtf8(c.footer)) << c.field;
    }

    // The insurance report sums the same columns on its own.
    ReportFolder folder;
    folder.copyShipped(u"baoxian"_s);
    // Sends the print to the preview, from which `previewOf` takes the finished document, so no
    // printer is involved.
    RecordServices::current().printReport = [](RecordSet &rows, const QString &name, const DataGrid *g, const QString &title) {
        PreviewCall::templateReport(name, rows, g, title);
    };
    l->findChild<QToolButton *>(u"SpeedButton10"_s)->click();
    auto *menu = l->findChild<QMenu *>(u"PopupMenu2"_s);
    ASSERT_NE(menu, nullptr);
    menu->hide();
    QAction *print = nullptr;
    // Keeps the action found and passes over the others; without a match `print` stays null and
    // the assertion below reports it.
    for (QAction *a : menu->actions())
        print = a->text() == u"打印保险报表"_s ? a : print;
    ASSERT_NE(print, nullptr);
    const ReportDocument doc = previewOf([&] { print->trigger(); });
    ASSERT_GE(doc.pageCount(), 1);
    // The wide figures may take a second page across.
    QStringList texts;
    for (int page = 0; page < doc.pageCount(); ++page)
        texts += pageTexts(doc, page);
    // The sums are looked for twice, in the pages as laid out and in the text read back from the
    // PDF, so a figure lost while writing the file is noticed as well.
    const QString pdf = folder.path(u"保险.pdf"_s);
    ASSERT_EQ(writePdf(doc, pdf), QString());
    const QString printed = pdfText(pdf);
    for (const auto &c : columns) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.footer))) << c.footer << "\n" << texts.join(u'|').toStdString();
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.footer))) << c.footer << "\n" << printed.toStdString();
    }
    // The sum as it would look when cut to 15 digits. It must not appear anywhere, not even next
    // to the right one.
    EXPECT_FALSE(printed.contains(u"1,975,308,642,197,530"_s)) << printed.toStdString();
}

// 打印保险报表 of policies with figures too large for the template's
// columns: the amount columns widen and the last columns go on a second page
// across, which starts again with the columns that name its rows (保险状态,
// 员工编号, 员工姓名), read back from the PDF file.
TEST_P(InsuranceWindows, AnInsuranceReportTooWideForOnePageNamesItsEmployeesOnEveryPage)
{
    TempProgramFolder folder;
    folder.makeFolder(u"report"_s);
    // The report is looked up in the program folder, here a temporary one, so the shipped template
    // is copied there before anything is printed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVAN_REPORT_DIR "/baoxian.json"), folder.path(u"report/baoxian.json"_s)));
    RecordServices::current().printReport = [](RecordSet &rows, const QString &name, const DataGrid *grid,
                                               const QString &title) {
        PreviewCall::templateReport(name, rows, grid, title);
    };
    for (const char *number : {"1001", "1002", "1003"})
        insertPolicy(number, "总公司\\生产部", u"投保中"_s, u"2025-01-09"_s);
    // Amounts of eleven and twelve digits before the point, wide enough to push the last columns
    // off the first page.
    db().exec(u"update [保险管理] set [保险金额]=123456789012.5,[个人支付金额]=12345678901.25,"
                "[单位支付金额]=24691357802.5"_s);
    // `insertPolicy` gives each row the same name. The names from the personnel file make it
    // possible to check that each page names its own employees.
    db().exec(u"update [保险管理] set [员工姓名]=(select [姓名] from [人事档案] where [人事档案].[编号]=[保险管理].[员工编号])"_s);
    RecordListForm *l = list();
    l->loadWindowData();
    const ReportDocument doc = previewOf([&] { l->toolbars().print(0); });
    ASSERT_EQ(doc.title, u"保险报表"_s);
    ASSERT_GE(doc.pageCount(), 2);
    const QString pdf = folder.path(u"保险报表.pdf"_s);
    ASSERT_EQ(writePdf(doc, pdf), QString());
    // The PDF must have the same pages as the preview, so that the loop below reaches each of
    // them.
    ASSERT_EQ(pdfPageCount(pdf), doc.pageCount());
    QString all;
    // Pages are counted from 1 here. Numbers and names must be on each page, as figures on a
    // second page could not be matched to an employee without them.
    for (int p = 1; p <= doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const QString text = pdfText(pdf, p);
        all += text;
        for (const QString &title : {u"员工编号"_s, u"员工姓名"_s})
            EXPECT_TRUE(text.contains(title)) << text.toStdString();
        for (const QString &name : {u"1001"_s, u"张三"_s, u"1002"_s, u"李四"_s, u"1003"_s, u"王五"_s})
            EXPECT_TRUE(text.contains(name)) << name.toStdString();
    }
    // The end date stands in one of the last columns; finding title and value shows that the
    // columns moved to a further page were printed and not dropped.
    EXPECT_TRUE(all.contains(u"失效时间"_s));
    EXPECT_TRUE(all.contains(u"2025-01-09"_s));
    // The figures whole, their sums too.
    EXPECT_EQ(all.count(u"￥123,456,789,012.50"_s), 3);
    EXPECT_TRUE(all.contains(u"￥370,370,367,037.50"_s)) << all.toStdString();
    // An ellipsis would mean that a text was cut to fit its column.
    EXPECT_FALSE(all.contains(u"…"_s));
}

} // namespace
