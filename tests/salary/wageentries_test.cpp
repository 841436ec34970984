// The wage entries as an operator keeps them: piece-rate (TfrmGzjj), time-rate
// (TfrmGzjs) and commission (TfrmGztc) wages added for picked employees,
// changed one by one or in a batch, their amounts and months derived on every
// save, and the salary pages opening the lists.
#include "wages_fixture.h"

#include "frame/records/codepicker.h"
#include "frame/shell/navigatorpanel.h"
#include "salary/setup/wageentries.h"

#include <QLabel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// An amount exists only when both inputs read as numbers. Blank text, text with a trailing letter
// such as "4x", and a null QVariant all yield nullopt rather than zero, so a missing value cannot
// pass for an amount of 0.
TEST(WageAmounts, AreComputedFromNumbersOnlyAndNotRounded)
{
    struct Case {
        WageEntries::AmountRule rule;
        QVariant factor, quantity;
        std::optional<double> amount;
    };
    // Inputs come as text and as numbers, since both have to be accepted. The 0.1 * 3 row expects
    // the raw double, 0.30000000000000004, so a rule that rounded to 0.3 would fail. The
    // commission row 0.3 * (7 / 100.0) repeats the order of operations for the same reason: the
    // comparison is exact to the last bit.
    const Case cases[] = {
        {WageEntries::pieceAmount(), u"2.5"_s, u"4"_s, 10.0},
        {WageEntries::pieceAmount(), 0.1, 3, 0.1 * 3},
        {WageEntries::commissionAmount(), u"3"_s, u"20000"_s, 600.0},
        {WageEntries::commissionAmount(), 7, 0.3, 0.3 * (7 / 100.0)},
        {WageEntries::pieceAmount(), u""_s, u"4"_s, std::nullopt},
        {WageEntries::pieceAmount(), u"2"_s, u"4x"_s, std::nullopt},
        {WageEntries::commissionAmount(), QVariant(), 5, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.rule.of(c.factor, c.quantity), c.amount) << c.factor.toString().toStdString() << " "
                                                              << c.quantity.toString().toStdString();
}

class WageEntryWindows : public WageWindows {
protected:
    RecordListForm *pieces() { return manageList("TfrmGzjj", "计件工资档案"); }
    // Written by SQL, past the edit window, so the amounts are given by hand as price times
    // quantity: 1*4, 2*10 and 5*1. Prices, quantities and amounts differ from row to row, and one
    // row lies in May and two in June, which lets a test see whether a value came from its own row
    // or from a neighbour.
    void insertPieces()
    {
        db().exec(u"insert into [计件工资档案] ([员工编号],[员工姓名],[所属部门],[计件产品],[单价],[数量],[金额],[日期],[所属月份]) values "
                    "('1001','张三','总公司\\生产部','螺母',1,4,4,'2024-05-03','2024-05'),"
                    "('1002','李四','总公司\\生产部','垫片',2,10,20,'2024-06-03','2024-06'),"
                    "('1003','王五','总公司\\生产部','螺栓',5,1,5,'2024-06-09','2024-06')"_s);
    }
};
KORVAN_ENGINES(WageEntryWindows);

// The picks come as 1003, 1001, 1002, out of numeric order. The rows are read back by 编号 and still
// expected in that order, so the test also fixes that rows are written in the order of the picks.
TEST_P(WageEntryWindows, AddingForThreeEmployeesWritesThreeRowsThatDifferOnlyInTheirIdentity)
{
    RecordListForm *l = pieces();
    EXPECT_EQ(l->windowTitle(), u"计件工资管理"_s);
    add(l, {u"1003"_s, u"1001"_s, u"1002"_s}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.objectName(), u"TfrmAddgzjj"_s);
        EXPECT_EQ(e.windowTitle(), u"添加计件工资"_s);
        auto *picked = child<DataGrid>(&e, "DBGridEh1");
        EXPECT_EQ(picked->columnTitle(1), u"编号"_s);
        EXPECT_EQ(picked->columnWidth(3), 150);
        EXPECT_EQ(picked->footerText(2), u"3"_s);
        // The default date is today by the fixed clock of the fixture, not by the machine running
        // the test.
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), u"2024-06-15"_s);
        for (const char *zero : {"DBEdit6", "DBEdit8", "DBNumberEditEh1"})
            EXPECT_EQ(line(e, zero)->text(), u"0"_s) << zero;
        typeInto(line(e, "DBEdit4"), u"螺母"_s);
        typeInto(line(e, "DBEdit8"), u"4"_s);
        typeInto(line(e, "DBEdit6"), u"2.5"_s);
        // A date in another month than the clock's, so that 所属月份 must come from the typed date:
        // 2024-01, where the clock would give 2024-06.
        typeInto(line(e, "DBDateTimeEditEh1"), u"2024-01-31"_s);
        // No to the question: nothing written, the window open as it was.
        script.answer(Prompt::Answer::No);
        save(e);
        EXPECT_EQ(script.last().text, u"是否确定进行批量添加？"_s);
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(rows("计件工资档案", {u"编号"_s}).isEmpty());
        // The same window is saved a second time without retyping, so this also shows that a No
        // leaves the typed values intact. The answer is set before the click because the question
        // comes up during it.
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.last().text, u"操作成功！"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_FALSE(e.isVisible());
    });
    const QStringList identity = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s};
    // Each identity is copied from 人事档案. 王五 has no 职称 there, and the null must arrive as a null.
    EXPECT_EQ(rows("计件工资档案", identity),
              (QStringList{u"1003|王五|总公司\\生产部|工人|<null>|焊工|三级|110101199003031234"_s,
                           u"1001|张三|总公司\\生产部|工人|技师|车工|一级|110101199001011234"_s,
                           u"1002|李四|总公司\\生产部|组长|助工|钳工|二级|110101199002021234"_s}));
    const QStringList work = {u"计件产品"_s, u"计件工序"_s, u"单价"_s, u"数量"_s, u"金额"_s, u"日期"_s, u"所属月份"_s};
    // Three equal rows: the price 2.5 times the quantity 4 gives 10 for each employee. The 计件工序
    // left blank is stored as null, not as empty text.
    EXPECT_EQ(rows("计件工资档案", work), QStringList(3, u"螺母|<null>|2.5|4|10|2024-01-31|2024-01"_s));

    // The date moved to February moves the month with it.
    l->recordSet().setRecNo(1);
    // A single change, on the first row only, which is 1003 as the first pick. One day forward,
    // from 2024-01-31 to 2024-02-01, crosses the month, while the other two rows must keep theirs.
    modify(l, false, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), u"修改计件工资"_s);
        EXPECT_EQ(line(e, "DBEdit1")->text(), u"1003"_s);
        typeInto(line(e, "DBDateTimeEditEh1"), u"2024-02-01"_s);
        save(e);
    });
    EXPECT_EQ(rows("计件工资档案", {u"日期"_s, u"所属月份"_s}),
              (QStringList{u"2024-02-01|2024-02"_s, u"2024-01-31|2024-01"_s, u"2024-01-31|2024-01"_s}));
}

// A refusal has to leave the operator where the mistake is: one message, the focus in the box at
// fault, the window open and the record still being inserted, so that it can be corrected and
// saved again.
TEST_P(WageEntryWindows, ASaveIsRefusedWithoutItsNameADateOrNumbersAndWritesNothing)
{
    struct Case {
        const char *window, *table;
        std::function<void(RecordEditForm &)> type; // what the operator types before the save
        const char *message;
        const char *focus;
    };
    // Builds a typing step for one box. The inner lambda copies both pointers, because the
    // parameters are gone by the time the step runs; captured by reference they would dangle.
    auto text = [this](const char *box, const char *value) {
        return [=](RecordEditForm &e) { typeInto(line(e, box), QString::fromUtf8(value)); };
    };
    // Each row carries a single mistake. The number and date cases fill in a name first, otherwise
    // the missing name would be reported instead. "4x", "1.5." and "三" are three ways of not being
    // a number, and 2024-02-30 has the form of a date but names no day.
    const Case cases[] = {
        {"TfrmGzjj", "计件工资档案", [](RecordEditForm &) {}, "产品名称或工序名称必须填一项！", "DBEdit4"},
        {"TfrmGzjs", "计时工资档案", text("DBEdit5", "小时"), "工序名称不能为空！", "DBEdit4"},
        {"TfrmGztc", "提成工资档案", text("DBEdit3", "T1"), "提成项目类型不能为空！", "DBEdit4"},
        {"TfrmGzjj", "计件工资档案",
         [=](RecordEditForm &e) { text("DBEdit7", "车削")(e); text("DBEdit8", "4x")(e); }, "【数量】必须输入数字！", "DBEdit8"},
        {"TfrmGzjs", "计时工资档案",
         [=](RecordEditForm &e) { text("DBEdit4", "保洁")(e); text("DBEdit6", "1.5.")(e); }, "【单价】必须输入数字！", "DBEdit6"},
        {"TfrmGztc", "提成工资档案",
         [=](RecordEditForm &e) { text("DBEdit4", "销售")(e); text("DBEdit6", "三")(e); }, "【提成比例】必须输入数字！", "DBEdit6"},
        {"TfrmGztc", "提成工资档案",
         [=](RecordEditForm &e) { text("DBEdit4", "销售")(e); text("DBEdit8", "x")(e); }, "【业务量】必须输入数字！", "DBEdit8"},
        {"TfrmGzjj", "计件工资档案",
         [=](RecordEditForm &e) { text("DBEdit4", "螺母")(e); text("DBDateTimeEditEh1", "")(e); }, "录入日期必须填写！",
         "DBDateTimeEditEh1"},
        {"TfrmGzjj", "计件工资档案",
         [=](RecordEditForm &e) { text("DBEdit4", "螺母")(e); text("DBDateTimeEditEh1", "2024-02-30")(e); },
         "【日期】不是正确的日期！", "DBDateTimeEditEh1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The script is shared by the whole loop; without clearing it the exact comparison of
        // texts below would also see the messages of earlier cases.
        script.clear();
        RecordListForm *l = manageList(c.window, c.table);
        add(l, {u"1001"_s}, [&](RecordEditForm &e) {
            c.type(e);
            save(e);
            // Exactly one text, so the checks come before the question whether to add the batch: a
            // refused save never gets as far as asking.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_EQ(e.focusWidget(), line(e, c.focus));
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(l->recordSet().state(), RecordSet::State::Insert);
        });
        EXPECT_TRUE(rows(c.table, {u"编号"_s}).isEmpty());
    }
    // Either name is enough for a piece-rate entry.
    for (const char *box : {"DBEdit4", "DBEdit7"}) {
        RecordListForm *l = pieces();
        add(l, {u"1001"_s}, [&](RecordEditForm &e) {
            typeInto(line(e, box), u"某"_s);
            script.answer(Prompt::Answer::Yes);
            save(e);
            EXPECT_FALSE(e.isVisible()) << box;
        });
    }
    // Only these two rows exist, since the refused saves above wrote none. The first took the
    // product box, the second the process box, and the box left blank is null in each.
    EXPECT_EQ(rows("计件工资档案", {u"计件产品"_s, u"计件工序"_s}), (QStringList{u"某|<null>"_s, u"<null>|某"_s}));
}

TEST_P(WageEntryWindows, ACommissionIsItsVolumeTimesItsPercentageAndThePickedRatioCanBeOvertyped)
{
    // The type brings a ratio of 5, different from the 3 typed later, so the amount shows which of
    // the two was used.
    db().exec(u"insert into [提成类型] ([提成编号],[提成类型],[提成比例]) values ('T1','销售提成',5)"_s);
    RecordListForm *l = manageList("TfrmGztc", "提成工资档案");
    auto *p = windows->as<CodePicker>(u"TfrmSeltctype"_s);
    add(l, {u"1002"_s}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), u"添加提成工资"_s);
        // Armed before the button is clicked, because the picker opens during that click and the
        // choice has to be made while it is up.
        whenShown(p, [&] { click(p, "SpeedButton4"); });
        child<QAbstractButton>(&e, "SpeedButton5")->click();
        EXPECT_EQ(line(e, "DBEdit3")->text(), u"T1"_s);
        EXPECT_EQ(line(e, "DBEdit4")->text(), u"销售提成"_s);
        EXPECT_EQ(line(e, "DBEdit6")->text(), u"5"_s);
        EXPECT_EQ(line(e, "DBEdit6")->parentWidget()->findChild<QLabel *>()->text(), u"%"_s);
        // The picked ratio is only a proposal. With 3 typed over it the amount is 20000 * 3 / 100
        // = 600; the ratio of the type would have given 1000.
        typeInto(line(e, "DBEdit6"), u"3"_s);
        typeInto(line(e, "DBEdit8"), u"20000"_s);
        // Leaving the volume box is enough to show the new amount, before any save.
        leave(line(e, "DBEdit8"), line(e, "DBEdit4"));
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), u"600"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(rows("提成工资档案", {u"员工编号"_s, u"提成编号"_s, u"提成类型"_s, u"提成比例"_s, u"业务量"_s, u"提成金额"_s, u"所属月份"_s}),
              QStringList{u"1002|T1|销售提成|3|20000|600|2024-06"_s});
    // The table holds the plain numbers 3 and 600, as read above; the percent sign, the currency
    // sign and the decimals belong to the grid's display only.
    EXPECT_EQ(l->grid()->cellText(0, l->grid()->columnOf(u"提成比例"_s)), u"3.0%"_s);
    EXPECT_EQ(l->grid()->cellText(0, l->grid()->columnOf(u"提成金额"_s)), u"￥600.00"_s);
}

TEST_P(WageEntryWindows, ABatchChangeDerivesEveryRowsAmountAndMonthFromItsOwnValues)
{
    insertPieces();
    RecordListForm *l = pieces();
    l->recordSet().setRecNo(1);
    modify(l, true, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), u"批量修改信息"_s);
        auto *rowsGrid = child<DataGrid>(&e, "DBGridEh2");
        EXPECT_EQ(rowsGrid->cellText(0, rowsGrid->columnOf(u"金额"_s)), u"￥4.00"_s);
        // Only the price is typed. With their own quantities 4, 10 and 1 the rows come to 12, 30
        // and 3; an amount copied from the current row would give 12 three times, and its month
        // would turn June into May.
        typeInto(line(e, "DBEdit6"), u"3"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量修改？"_s, u"操作成功！"_s}));
    });
    EXPECT_EQ(rows("计件工资档案", {u"计件产品"_s, u"单价"_s, u"数量"_s, u"金额"_s, u"所属月份"_s}),
              (QStringList{u"螺母|3|4|12|2024-05"_s, u"垫片|3|10|30|2024-06"_s, u"螺栓|3|1|3|2024-06"_s}));

    // After 查找要修改的记录 only the rows found change.
    RecordServices::current().advancedQuery = [](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        EXPECT_EQ(title, u"计件工资_高级查询"_s);
        EXPECT_EQ(fields.number, (QStringList{u"单价"_s, u"数量"_s, u"金额"_s}));
        // Stands for what the operator would enter in the query window. The quantities 4 and 10
        // match and 1 does not, so 螺栓 stays out of the batch.
        return u"where [数量]>=4 order by [编号]"_s;
    };
    l->recordSet().setRecNo(1);
    modify(l, true, [&](RecordEditForm &e) {
        child<QPushButton>(&e, "findRowsButton")->click();
        EXPECT_EQ(child<QPushButton>(&e, "findRowsButton")->text(), u"查找要修改的记录"_s);
        EXPECT_EQ(l->recordSet().recordCount(), 2);
        // The search has replaced the three rows by two, so the record set is put into edit again
        // before the new price is typed.
        l->recordSet().edit();
        typeInto(line(e, "DBEdit6"), u"0.5"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    // The rows found become 0.5*4 = 2 and 0.5*10 = 5. The third keeps the price and amount of the
    // first batch, 3 and 3.
    EXPECT_EQ(rows("计件工资档案", {u"单价"_s, u"金额"_s}), (QStringList{u"0.5|2"_s, u"0.5|5"_s, u"3|3"_s}));
}

TEST_P(WageEntryWindows, TheSalaryPagesOpenTheListsInTheirModes)
{
    insertPieces();
    dm.op.rightGzMan = true;
    dm.op.rightGzFind = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunGzjj"_s);
    ASSERT_NE(page, nullptr);
    auto *l = windows->as<RecordListForm>(u"TfrmGzjj"_s);
    ASSERT_NE(l, nullptr);
    struct Case {
        const char *image, *caption;
        bool manage;
    };
    // Both entries open the same window object, so the second round also shows that the caption
    // and panel of the first mode do not linger. The checks are armed first and run when
    // clickEntry, at the end of the round, shows the list.
    for (const Case &c : {Case{"Image8", "计件工资管理", true}, Case{"Image9", "计件工资报表", false}}) {
        SCOPED_TRACE(c.caption);
        whenShown(l, [&] {
            EXPECT_EQ(l->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(l->recordSet().recordCount(), 3);
            // The May row was inserted first, so a June row in front can only come from sorting.
            EXPECT_EQ(l->recordSet().value(u"所属月份"_s), u"2024-06"_s) << "newest month first";
            EXPECT_EQ(child<QWidget>(l, "Panel1")->isVisible(), !c.manage);
            if (c.manage) {
                EXPECT_EQ(child<QAbstractButton>(l, "SpeedButton1")->text(), u"添加计件"_s);
                EXPECT_EQ(child<QAbstractButton>(l, "SpeedButton6")->text(), u"计件查询"_s);
                QStringList items;
                for (QAction *a : child<QMenu>(l, "PopupMenu2")->actions())
                    items << a->text();
                EXPECT_EQ(items, (QStringList{u"打印计件工资报表"_s, u"设计计件工资报表"_s}));
                // Leaves the lambda, not the test: the strip below is checked in report mode only.
                return;
            }
            // The reduced strip prints report/gzjj at once, behind the print right.
            dm.op.rightPrint = false;
            script.clear();
            click(l, "SpeedButton14");
            EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s});
            dm.op.rightPrint = true;
            QString printed;
            // Takes the place of real printing and keeps just the report's name, which is all that
            // the check needs.
            RecordServices::current().printReport = [&](RecordSet &, const QString &name, const DataGrid *, const QString &) {
                printed = name;
            };
            click(l, "SpeedButton14");
            EXPECT_EQ(printed, u"gzjj"_s);
        });
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(c.image)), OpenOutcome::Shown);
    }
    // Armed with nothing to do: it is enough that these windows come up for the two entries
    // clicked below.
    for (const char *name : {"TfrmSetJjcp", "TfrmSetjjGx"}) {
        auto *e = windows->as<QDialog>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        whenShown(e, [] {});
    }
    EXPECT_EQ(page->clickEntry(u"Image1"_s), OpenOutcome::Shown);
    EXPECT_EQ(page->clickEntry(u"Image4"_s), OpenOutcome::Shown);
    // These are only looked up by name and not opened here.
    for (const char *name : {"TfrmGzjs", "TfrmGztc", "TfrmSetjsgx", "TfrmSetTctype", "TfrmSeljsgx", "TfrmSeltctype"})
        EXPECT_TRUE(windows->has(QString::fromLatin1(name))) << name;
}

} // namespace
