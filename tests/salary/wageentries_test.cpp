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

namespace {

TEST(WageAmounts, AreComputedFromNumbersOnlyAndNotRounded)
{
    struct Case {
        WageEntries::AmountRule rule;
        QVariant factor, quantity;
        std::optional<double> amount;
    };
    using S = QString;
    const Case cases[] = {
        {WageEntries::pieceAmount(), S("2.5"), S("4"), 10.0},
        {WageEntries::pieceAmount(), 0.1, 3, 0.1 * 3},
        {WageEntries::commissionAmount(), S("3"), S("20000"), 600.0},
        {WageEntries::commissionAmount(), 7, 0.3, 0.3 * (7 / 100.0)},
        {WageEntries::pieceAmount(), S(""), S("4"), std::nullopt},
        {WageEntries::pieceAmount(), S("2"), S("4x"), std::nullopt},
        {WageEntries::commissionAmount(), QVariant(), 5, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.rule.of(c.factor, c.quantity), c.amount) << c.factor.toString().toStdString() << " "
                                                              << c.quantity.toString().toStdString();
}

class WageEntryWindows : public WageWindows {
protected:
    RecordListForm *pieces() { return manageList("TfrmGzjj", "计件工资档案"); }
    void insertPieces()
    {
        db().exec(S("insert into [计件工资档案] ([员工编号],[员工姓名],[所属部门],[计件产品],[单价],[数量],[金额],[日期],[所属月份]) values "
                    "('1001','张三','总公司\\生产部','螺母',1,4,4,'2024-05-03','2024-05'),"
                    "('1002','李四','总公司\\生产部','垫片',2,10,20,'2024-06-03','2024-06'),"
                    "('1003','王五','总公司\\生产部','螺栓',5,1,5,'2024-06-09','2024-06')"));
    }
};
KORVAN_ENGINES(WageEntryWindows);

TEST_P(WageEntryWindows, AddingForThreeEmployeesWritesThreeRowsThatDifferOnlyInTheirIdentity)
{
    RecordListForm *l = pieces();
    EXPECT_EQ(l->windowTitle(), S("计件工资管理"));
    add(l, {S("1003"), S("1001"), S("1002")}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.objectName(), S("TfrmAddgzjj"));
        EXPECT_EQ(e.windowTitle(), S("添加计件工资"));
        auto *picked = child<DataGrid>(&e, "DBGridEh1");
        EXPECT_EQ(picked->columnTitle(1), S("编号"));
        EXPECT_EQ(picked->columnWidth(3), 150);
        EXPECT_EQ(picked->footerText(2), S("3"));
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), S("2024-06-15"));
        for (const char *zero : {"DBEdit6", "DBEdit8", "DBNumberEditEh1"})
            EXPECT_EQ(line(e, zero)->text(), S("0")) << zero;
        typeInto(line(e, "DBEdit4"), S("螺母"));
        typeInto(line(e, "DBEdit8"), S("4"));
        typeInto(line(e, "DBEdit6"), S("2.5"));
        typeInto(line(e, "DBDateTimeEditEh1"), S("2024-01-31"));
        // No to the question: nothing written, the window open as it was.
        script.answer(Prompt::Answer::No);
        save(e);
        EXPECT_EQ(script.last().text, S("是否确定进行批量添加？"));
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(rows("计件工资档案", {S("编号")}).isEmpty());
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.last().text, S("操作成功！"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_FALSE(e.isVisible());
    });
    const QStringList identity = {S("员工编号"), S("员工姓名"), S("所属部门"), S("职务"), S("职称"), S("工种"), S("等级"), S("身份证号")};
    EXPECT_EQ(rows("计件工资档案", identity),
              (QStringList{S("1003|王五|总公司\\生产部|工人|<null>|焊工|三级|110101199003031234"),
                           S("1001|张三|总公司\\生产部|工人|技师|车工|一级|110101199001011234"),
                           S("1002|李四|总公司\\生产部|组长|助工|钳工|二级|110101199002021234")}));
    const QStringList work = {S("计件产品"), S("计件工序"), S("单价"), S("数量"), S("金额"), S("日期"), S("所属月份")};
    EXPECT_EQ(rows("计件工资档案", work), QStringList(3, S("螺母|<null>|2.5|4|10|2024-01-31|2024-01")));

    // The date moved to February moves the month with it.
    l->recordSet().setRecNo(1);
    modify(l, false, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S("修改计件工资"));
        EXPECT_EQ(line(e, "DBEdit1")->text(), S("1003"));
        typeInto(line(e, "DBDateTimeEditEh1"), S("2024-02-01"));
        save(e);
    });
    EXPECT_EQ(rows("计件工资档案", {S("日期"), S("所属月份")}),
              (QStringList{S("2024-02-01|2024-02"), S("2024-01-31|2024-01"), S("2024-01-31|2024-01")}));
}

TEST_P(WageEntryWindows, ASaveIsRefusedWithoutItsNameADateOrNumbersAndWritesNothing)
{
    struct Case {
        const char *window, *table;
        std::function<void(RecordEditForm &)> type; // what the operator types before the save
        const char *message;
        const char *focus;
    };
    auto text = [this](const char *box, const char *value) {
        return [=](RecordEditForm &e) { typeInto(line(e, box), S::fromUtf8(value)); };
    };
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
        script.clear();
        RecordListForm *l = manageList(c.window, c.table);
        add(l, {S("1001")}, [&](RecordEditForm &e) {
            c.type(e);
            save(e);
            EXPECT_EQ(script.texts(), QStringList{S::fromUtf8(c.message)});
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_EQ(e.focusWidget(), line(e, c.focus));
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(l->recordSet().state(), RecordSet::State::Insert);
        });
        EXPECT_TRUE(rows(c.table, {S("编号")}).isEmpty());
    }
    // Either name is enough for a piece-rate entry.
    for (const char *box : {"DBEdit4", "DBEdit7"}) {
        RecordListForm *l = pieces();
        add(l, {S("1001")}, [&](RecordEditForm &e) {
            typeInto(line(e, box), S("某"));
            script.answer(Prompt::Answer::Yes);
            save(e);
            EXPECT_FALSE(e.isVisible()) << box;
        });
    }
    EXPECT_EQ(rows("计件工资档案", {S("计件产品"), S("计件工序")}), (QStringList{S("某|<null>"), S("<null>|某")}));
}

TEST_P(WageEntryWindows, ACommissionIsItsVolumeTimesItsPercentageAndThePickedRatioCanBeOvertyped)
{
    db().exec(S("insert into [提成类型] ([提成编号],[提成类型],[提成比例]) values ('T1','销售提成',5)"));
    RecordListForm *l = manageList("TfrmGztc", "提成工资档案");
    auto *p = windows->as<CodePicker>(S("TfrmSeltctype"));
    add(l, {S("1002")}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S("添加提成工资"));
        whenShown(p, [&] { click(p, "SpeedButton4"); });
        child<QAbstractButton>(&e, "SpeedButton5")->click();
        EXPECT_EQ(line(e, "DBEdit3")->text(), S("T1"));
        EXPECT_EQ(line(e, "DBEdit4")->text(), S("销售提成"));
        EXPECT_EQ(line(e, "DBEdit6")->text(), S("5"));
        EXPECT_EQ(line(e, "DBEdit6")->parentWidget()->findChild<QLabel *>()->text(), S("%"));
        typeInto(line(e, "DBEdit6"), S("3"));
        typeInto(line(e, "DBEdit8"), S("20000"));
        leave(line(e, "DBEdit8"), line(e, "DBEdit4"));
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), S("600"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(rows("提成工资档案", {S("员工编号"), S("提成编号"), S("提成类型"), S("提成比例"), S("业务量"), S("提成金额"), S("所属月份")}),
              QStringList{S("1002|T1|销售提成|3|20000|600|2024-06")});
    EXPECT_EQ(l->grid()->cellText(0, l->grid()->columnOf(S("提成比例"))), S("3.0%"));
    EXPECT_EQ(l->grid()->cellText(0, l->grid()->columnOf(S("提成金额"))), S("￥600.00"));
}

TEST_P(WageEntryWindows, ABatchChangeDerivesEveryRowsAmountAndMonthFromItsOwnValues)
{
    insertPieces();
    RecordListForm *l = pieces();
    l->recordSet().setRecNo(1);
    modify(l, true, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S("批量修改信息"));
        auto *rowsGrid = child<DataGrid>(&e, "DBGridEh2");
        EXPECT_EQ(rowsGrid->cellText(0, rowsGrid->columnOf(S("金额"))), S("￥4.00"));
        typeInto(line(e, "DBEdit6"), S("3"));
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.texts(), (QStringList{S("是否确定进行批量修改？"), S("操作成功！")}));
    });
    EXPECT_EQ(rows("计件工资档案", {S("计件产品"), S("单价"), S("数量"), S("金额"), S("所属月份")}),
              (QStringList{S("螺母|3|4|12|2024-05"), S("垫片|3|10|30|2024-06"), S("螺栓|3|1|3|2024-06")}));

    // After 查找要修改的记录 only the rows found change.
    RecordServices::current().advancedQuery = [](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        EXPECT_EQ(title, S("计件工资_高级查询"));
        EXPECT_EQ(fields.number, (QStringList{S("单价"), S("数量"), S("金额")}));
        return S("where [数量]>=4 order by [编号]");
    };
    l->recordSet().setRecNo(1);
    modify(l, true, [&](RecordEditForm &e) {
        child<QPushButton>(&e, "findRowsButton")->click();
        EXPECT_EQ(child<QPushButton>(&e, "findRowsButton")->text(), S("查找要修改的记录"));
        EXPECT_EQ(l->recordSet().recordCount(), 2);
        l->recordSet().edit();
        typeInto(line(e, "DBEdit6"), S("0.5"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(rows("计件工资档案", {S("单价"), S("金额")}), (QStringList{S("0.5|2"), S("0.5|5"), S("3|3")}));
}

TEST_P(WageEntryWindows, TheSalaryPagesOpenTheListsInTheirModes)
{
    insertPieces();
    dm.op.rightGzMan = true;
    dm.op.rightGzFind = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunGzjj"));
    ASSERT_NE(page, nullptr);
    auto *l = windows->as<RecordListForm>(S("TfrmGzjj"));
    ASSERT_NE(l, nullptr);
    struct Case {
        const char *image, *caption;
        bool manage;
    };
    for (const Case &c : {Case{"Image8", "计件工资管理", true}, Case{"Image9", "计件工资报表", false}}) {
        SCOPED_TRACE(c.caption);
        whenShown(l, [&] {
            EXPECT_EQ(l->windowTitle(), S::fromUtf8(c.caption));
            EXPECT_EQ(l->recordSet().recordCount(), 3);
            EXPECT_EQ(l->recordSet().value(S("所属月份")), S("2024-06")) << "newest month first";
            EXPECT_EQ(child<QWidget>(l, "Panel1")->isVisible(), !c.manage);
            if (c.manage) {
                EXPECT_EQ(child<QAbstractButton>(l, "SpeedButton1")->text(), S("添加计件"));
                EXPECT_EQ(child<QAbstractButton>(l, "SpeedButton6")->text(), S("计件查询"));
                QStringList items;
                for (QAction *a : child<QMenu>(l, "PopupMenu2")->actions())
                    items << a->text();
                EXPECT_EQ(items, (QStringList{S("打印计件工资报表"), S("设计计件工资报表")}));
                return;
            }
            // The reduced strip prints report/gzjj at once, behind the print right.
            dm.op.rightPrint = false;
            script.clear();
            click(l, "SpeedButton14");
            EXPECT_EQ(script.texts(), QStringList{S("没有操作权限！")});
            dm.op.rightPrint = true;
            QString printed;
            RecordServices::current().printReport = [&](RecordSet &, const QString &name, const DataGrid *, const QString &) {
                printed = name;
            };
            click(l, "SpeedButton14");
            EXPECT_EQ(printed, S("gzjj"));
        });
        EXPECT_EQ(page->clickEntry(S::fromLatin1(c.image)), OpenOutcome::Shown);
    }
    for (const char *name : {"TfrmSetJjcp", "TfrmSetjjGx"}) {
        auto *e = windows->as<QDialog>(S::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        whenShown(e, [] {});
    }
    EXPECT_EQ(page->clickEntry(S("Image1")), OpenOutcome::Shown);
    EXPECT_EQ(page->clickEntry(S("Image4")), OpenOutcome::Shown);
    for (const char *name : {"TfrmGzjs", "TfrmGztc", "TfrmSetjsgx", "TfrmSetTctype", "TfrmSeljsgx", "TfrmSeltctype"})
        EXPECT_TRUE(windows->has(S::fromLatin1(name))) << name;
}

} // namespace
