// The insurance list as an operator drives it: the type pick and the
// contribution formula, the base box's entering and leaving, the checks of a
// save, surrender and restore, the due policies, batch add and modify, the
// colours and the insurance page.
#include "support/shippedkinds.h"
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
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

TEST(InsuranceContribution, SinglePrecisionSharesAFourPlaceStepThenTwoPlaces)
{
    struct Case {
        double base, ratio, amount;
        const char *share;
    };
    const Case cases[] = {
        {3000, 8, 0, "240.00"},   {3000, 20, 5.5, "605.50"}, {5000, 10, 0, "500.00"}, {5000, 20, 0, "1000.00"},
        {4000, 10, 0, "400.00"},  {4000, 20, 0, "800.00"},
        // 1001 x 0.005f = 5.00499989 -> 5.0050 (to the even place) -> 5.01.
        {1001, 0.5, 0, "5.01"},
        // 3333 x 0.015f = 49.99499989 -> 49.9950 -> 50.00.
        {3333, 1.5, 0, "50.00"},  {0, 8, 12.34, "12.34"},  {-100, 10, 0, "-10.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Insurance::contribution(c.base, c.ratio, c.amount).toString(2), S::fromLatin1(c.share))
            << c.base << " at " << c.ratio << "% + " << c.amount;
}

class InsuranceWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 2, 29));
        insertWorkers();
        clearShippedKinds(db());
        db().exec(S("insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) "
                    "values ('养老保险',12,5000,10,0,20,0),('医疗保险',1,3000,8,0,20,5.5)"));
        registerWindows();
        pickedColumns = {S("所属部门"), S("职务")};
    }
    RecordListForm *list() { return manageList("TfrmBaoXian", S("保险管理")); }
    static QLineEdit *line(RecordEditForm &e, const char *name) { return e.findChild<QLineEdit *>(S::fromLatin1(name)); }
    static QComboBox *typeBox(RecordEditForm &e) { return e.findChild<QComboBox *>(S("DBComboBox1")); }
    static void choose(RecordEditForm &e, const S &item)
    {
        QComboBox *box = typeBox(e);
        box->setCurrentIndex(box->findText(item));
        ASSERT_GE(box->currentIndex(), 0) << item.toStdString();
        Q_EMIT box->activated(box->currentIndex());
    }
    // The operator moves the focus into a box and out of it again, in the
    // active window (only there does the focus move).
    static void enter(QWidget *box)
    {
        QWidget *window = box->window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        box->setFocus(Qt::TabFocusReason);
    }
    static void leave(RecordEditForm &e) { line(e, "DBEdit6")->setFocus(Qt::TabFocusReason); }
    static bool focused(RecordEditForm &e, QWidget *box)
    {
        auto *combo = qobject_cast<QComboBox *>(box);
        return e.focusWidget() == box || (combo && e.focusWidget() == combo->lineEdit());
    }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(S("BitBtn1"))->click(); }
    // 添加保险 for the picked employees; `act` runs in the shown edit window.
    void add(RecordListForm *l, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        pick(numbers);
        whenShown(l->editForm(), [&] { act(*l->editForm()); });
        l->findChild<QToolButton *>(S("SpeedButton1"))->click();
    }
    QStringList rows(const QStringList &columns)
    {
        return tableRows(db(), S("保险管理"), columns, S("order by [员工编号],[编号]"));
    }
    void insertPolicy(const char *number, const char *department, const QVariant &state, const QVariant &ends,
                      const char *starts = "2024-01-10")
    {
        db().exec(S("insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险状态],[生效时间],[失效时间],[所属月份],"
                    "[保险周期],[保险金额],[个人支付金额],[单位支付金额]) values (?,'某',?,'养老保险',?,?,?,?,12,5000,500,1000)"),
                  {S::fromLatin1(number), S::fromUtf8(department), state, S::fromLatin1(starts), ends,
                   S::fromLatin1(starts).left(7)});
    }
};
KORVAN_ENGINES(InsuranceWindows);

TEST_P(InsuranceWindows, ATypeBringsItsTermBaseAndSharesAndTheBaseRecomputesWhenLeft)
{
    RecordListForm *l = list();
    add(l, {S("1001")}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S("添加保险"));
        EXPECT_TRUE(focused(e, typeBox(e))) << "the type takes the focus";
        EXPECT_EQ(e.findChild<QComboBox *>(S("DBComboBox2")), nullptr) << "no level box";
        // The amounts in bold, in their list columns' colours.
        for (const auto &[name, colour] : {std::pair{"DBEdit5", QColor(Qt::blue)}, std::pair{"DBEdit6", QColor(Qt::red)},
                                           std::pair{"DBEdit7", QColor(Qt::blue)}}) {
            EXPECT_EQ(line(e, name)->palette().color(QPalette::Text), colour) << name;
            EXPECT_TRUE(line(e, name)->font().bold()) << name;
        }
        // Entering the base before a type is chosen sends the operator back.
        enter(line(e, "DBEdit5"));
        EXPECT_EQ(script.texts(), QStringList{S("请先选择保险类型！")});
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(focused(e, typeBox(e)));

        choose(e, S("养老保险"));
        EXPECT_EQ(line(e, "DBEdit4")->text(), S("12"));
        EXPECT_EQ(line(e, "DBEdit5")->text(), S("5000"));
        EXPECT_EQ(line(e, "DBEdit6")->text(), S("500"));
        EXPECT_EQ(line(e, "DBEdit7")->text(), S("1000"));
        // 4000 typed into the base and left: the shares of 4000, the base kept.
        script.clear();
        enter(line(e, "DBEdit5"));
        EXPECT_TRUE(script.texts().isEmpty());
        typeInto(line(e, "DBEdit5"), S("4000"));
        line(e, "DBEdit4")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(line(e, "DBEdit6")->text(), S("400"));
        EXPECT_EQ(line(e, "DBEdit7")->text(), S("800"));
        EXPECT_EQ(line(e, "DBEdit5")->text(), S("4000"));
        // Text that is no number computes nothing.
        enter(line(e, "DBEdit5"));
        typeInto(line(e, "DBEdit5"), S("3x"));
        leave(e);
        EXPECT_EQ(line(e, "DBEdit6")->text(), S("400"));
        // A typed share is saved as typed: the save does not recompute.
        typeInto(line(e, "DBEdit5"), S("4000"));
        typeInto(line(e, "DBEdit7"), S("799.5"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(rows({S("保险类型"), S("保险周期"), S("保险金额"), S("个人支付金额"), S("单位支付金额"), S("保险状态")}),
              QStringList{S("养老保险|12|4000|400|799.5|投保中")});
}

TEST_P(InsuranceWindows, ATypeWithoutARowSetsNothingAndLeavingTheBaseThenComputesNothing)
{
    RecordListForm *l = list();
    add(l, {S("1001")}, [&](RecordEditForm &e) {
        typeBox(e)->setEditText(S("失业保险"));
        Q_EMIT typeBox(e)->activated(-1);
        EXPECT_EQ(line(e, "DBEdit5")->text(), S("0"));
        enter(line(e, "DBEdit5"));
        EXPECT_TRUE(script.texts().isEmpty()) << "a typed type counts";
        typeInto(line(e, "DBEdit5"), S("3000"));
        leave(e);
        EXPECT_EQ(line(e, "DBEdit6")->text(), S("0"));
        EXPECT_EQ(line(e, "DBEdit7")->text(), S("0"));
        EXPECT_EQ(line(e, "DBEdit4")->text(), S("0"));
    });
    EXPECT_TRUE(rows({S("员工编号")}).isEmpty());
}

TEST_P(InsuranceWindows, TheChecksOfASaveComeInOrderAndWriteNothing)
{
    RecordListForm *l = list();
    add(l, {S("1001")}, [&](RecordEditForm &e) {
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), S("2024-02-29"));
        EXPECT_EQ(line(e, "DBDateTimeEditEh2")->text(), S("2024-02-29"));
        EXPECT_EQ(line(e, "DBDateTimeEditEh3")->text(), S("2025-02-28")) << "the month's last day a year on";
        struct Step {
            std::function<void()> fix; // what the operator corrects before the save
            const char *message;
            QWidget *box;
        };
        for (const char *name : {"DBEdit4", "DBEdit5", "DBEdit6", "DBEdit7"})
            typeInto(line(e, name), S());
        const QList<Step> steps = {
            {[] {}, "保险类型必须填写！", typeBox(e)},
            {[&] { choose(e, S("医疗保险")); typeInto(line(e, "DBEdit4"), S()); typeInto(line(e, "DBEdit5"), S());
                   typeInto(line(e, "DBEdit6"), S()); typeInto(line(e, "DBEdit7"), S()); },
             "保险周期不能为空，没有填0！", line(e, "DBEdit4")},
            {[&] { typeInto(line(e, "DBEdit4"), S("1")); }, "保险基数不能为空，没有填0！", line(e, "DBEdit5")},
            {[&] { typeInto(line(e, "DBEdit5"), S("3x")); }, "个人支付金额不能为空，没有填0！", line(e, "DBEdit6")},
            {[&] { typeInto(line(e, "DBEdit6"), S("240")); }, "单位支付金额不能为空，没有填0！", line(e, "DBEdit7")},
            {[&] { typeInto(line(e, "DBEdit7"), S("605.5")); typeInto(line(e, "DBDateTimeEditEh2"), S()); },
             "生效时间必须填写！", line(e, "DBDateTimeEditEh2")},
            {[&] { typeInto(line(e, "DBDateTimeEditEh2"), S("2024-02-29")); }, "【保险基数】必须输入数字！", line(e, "DBEdit5")},
            {[&] { typeInto(line(e, "DBEdit5"), S("3000")); typeInto(line(e, "DBEdit4"), S("y")); },
             "【保险周期】必须输入数字！", line(e, "DBEdit4")},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.message);
            s.fix();
            script.clear();
            save(e);
            EXPECT_EQ(script.texts(), QStringList{S::fromUtf8(s.message)});
            EXPECT_TRUE(focused(e, s.box));
            EXPECT_TRUE(e.isVisible());
            EXPECT_TRUE(rows({S("员工编号")}).isEmpty()) << "nothing written";
        }
        typeInto(line(e, "DBEdit4"), S("1"));
        script.clear();
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.texts(), (QStringList{S("是否确定进行批量添加？"), S("操作成功！")}));
    });
    EXPECT_EQ(rows({S("员工编号"), S("保险金额"), S("个人支付金额"), S("单位支付金额"), S("生效时间"), S("失效时间"), S("所属月份"),
                    S("保险状态")}),
              QStringList{S("1001|3000|240|605.5|2024-02-29|2025-02-28|2024-02|投保中")});
}

TEST_P(InsuranceWindows, ABatchAddAsksOnceAndABatchModifyKeepsEachRowsMonth)
{
    RecordListForm *l = list();
    add(l, {S("1001"), S("1002"), S("1003")}, [&](RecordEditForm &e) {
        choose(e, S("医疗保险"));
        typeInto(line(e, "DBEdit3"), S("BX-1"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(script.texts(), (QStringList{S("是否确定进行批量添加？"), S("操作成功！")}));
    const QStringList same = {S("保险单号"), S("保险类型"), S("保险周期"), S("保险金额"), S("个人支付金额"), S("单位支付金额"),
                              S("登记时间"), S("生效时间"), S("失效时间"), S("保险状态"), S("所属月份")};
    const QStringList added = rows(same);
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added.at(0), S("BX-1|医疗保险|1|3000|240|605.5|2024-02-29|2024-02-29|2025-02-28|投保中|2024-02"));
    EXPECT_EQ(added.at(1), added.at(0));
    EXPECT_EQ(added.at(2), added.at(0));
    EXPECT_EQ(rows({S("员工编号"), S("员工姓名")}), (QStringList{S("1001|张三"), S("1002|李四"), S("1003|王五")}));
    EXPECT_EQ(db().scalar(S("select count(distinct [编号]) from [保险管理]")).toInt(), 3);

    // A batch modify of the policy number over rows of two months, one of them surrendered.
    db().exec(S("update [保险管理] set [生效时间]='2024-03-05',[所属月份]='2024-03',[保险状态]='退保中' where [员工编号]='1003'"));
    l = list();
    whenShown(l->editForm(), [&] {
        EXPECT_EQ(l->editForm()->windowTitle(), S("批量修改保险"));
        typeInto(line(*l->editForm(), "DBEdit3"), S("BX-2"));
        script.answer(Prompt::Answer::Yes);
        save(*l->editForm());
    });
    l->batchEdit();
    EXPECT_EQ(rows({S("保险单号"), S("生效时间"), S("所属月份"), S("保险状态")}),
              (QStringList{S("BX-2|2024-02-29|2024-02|投保中"), S("BX-2|2024-02-29|2024-02|投保中"),
                           S("BX-2|2024-03-05|2024-03|投保中")}));
}

TEST_P(InsuranceWindows, SurrenderAndRestoreAskAndSayWhatTheStateAllows)
{
    struct Case {
        const char *button;
        QVariant state;
        Prompt::Answer answer; // Cancel: no question is asked
        QStringList said;
        QVariant stored;
    };
    const S asksOut = S("是否确定解除当前保险记录？");
    const S asksBack = S("是否确定恢复当前保险记录？");
    const QList<Case> cases = {
        {"SpeedButton13", S("退保中"), Prompt::Answer::Cancel, {S("当前保险已处于退保中！")}, S("退保中")},
        {"SpeedButton13", S("投保中"), Prompt::Answer::No, {asksOut}, S("投保中")},
        {"SpeedButton13", S("投保中"), Prompt::Answer::Yes, {asksOut, S("当前保险记录解除成功！")}, S("退保中")},
        {"SpeedButton13", QVariant(), Prompt::Answer::Yes, {asksOut, S("当前保险记录解除成功！")}, S("退保中")},
        {"SpeedButton12", S("投保中"), Prompt::Answer::Cancel, {S("当前保险正处于投保中！")}, S("投保中")},
        {"SpeedButton12", S("退保中"), Prompt::Answer::Yes, {asksBack, S("当前保险记录恢复成功！")}, S("投保中")},
        {"SpeedButton12", QVariant(), Prompt::Answer::Yes, {asksBack, S("当前保险记录恢复成功！")}, S("投保中")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((S::fromLatin1(c.button) + c.state.toString()).toStdString());
        db().exec(S("delete from [保险管理]"));
        insertPolicy("1001", "总公司\\生产部", c.state, S("2025-01-09"));
        RecordListForm *l = list();
        script.clear();
        if (c.answer != Prompt::Answer::Cancel)
            script.answer(c.answer);
        auto *b = l->findChild<QToolButton *>(S::fromLatin1(c.button));
        ASSERT_NE(b, nullptr);
        b->click();
        EXPECT_EQ(script.texts(), c.said);
        if (c.answer != Prompt::Answer::Cancel) {
            EXPECT_EQ(script.shown().first().caption, S("确认"));
            EXPECT_EQ(script.shown().first().icon, Prompt::Icon::Exclamation);
        }
        EXPECT_EQ(rows({S("保险状态")}), QStringList{c.stored.toString()});
        EXPECT_EQ(l->recordSet().value(S("保险状态")).toString(), c.stored.toString()) << "the list shows it";
    }
    // A surrendered policy modified and saved is in force again.
    db().exec(S("update [保险管理] set [保险状态]='退保中'"));
    RecordListForm *l = list();
    whenShown(l->editForm(), [&] {
        EXPECT_EQ(l->editForm()->windowTitle(), S("修改单个保险"));
        typeInto(line(*l->editForm(), "DBEdit3"), S("BX-9"));
        save(*l->editForm());
    });
    l->editRecord();
    EXPECT_EQ(rows({S("保险单号"), S("保险状态")}), QStringList{S("BX-9|投保中")});
}

TEST_P(InsuranceWindows, DuePoliciesColoursAndTheCategoryTree)
{
    insertPolicy("1004", "总公司\\生产部", S("投保中"), S("2024-02-29"));
    insertPolicy("1001", "总公司\\生产部", S("退保中"), S("2024-01-31"));
    insertPolicy("1002", "总公司\\生产部", S("投保中"), QVariant());
    insertPolicy("1003", "总公司\\生产部", QVariant(), S("2024-03-01"));
    insertPolicy("1005", "总公司\\生产部", S("投保中"), S("2025-01-01"));
    insertPolicy("1009", "总公司\\销售部", S("投保中"), S("2024-02-01"));
    RecordListForm *l = list();
    l->loadWindowData();
    auto *tree = l->findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_NE(tree, nullptr);
    QStringList nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        nodes << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(nodes, (QStringList{S("保险类型"), S("保险状态"), S("到期保险")}));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < l->recordSet().recordCount(); ++r)
            out << l->recordSet().valueAt(r, S("员工编号")).toString();
        out.sort();
        return out;
    };
    const int before = l->recordSet().recordCount();
    l->trees().filterCat(tree->topLevelItem(2));
    EXPECT_EQ(l->recordSet().recordCount(), before) << "a top node changes nothing";
    l->trees().filterCat(tree->topLevelItem(2)->child(0));
    EXPECT_EQ(shown(), (QStringList{S("1001"), S("1004")})) << "due today or before, either state, in the scope";
    l->trees().filterCat(tree->topLevelItem(1)->child(1));
    EXPECT_EQ(shown(), QStringList{S("1001")});

    // 全部保险 lists the scope by employee number.
    l->findChild<QToolButton *>(S("SpeedButton14"))->click();
    QStringList ordered;
    for (int r = 0; r < l->recordSet().recordCount(); ++r)
        ordered << l->recordSet().valueAt(r, S("员工编号")).toString();
    EXPECT_EQ(ordered, (QStringList{S("1001"), S("1002"), S("1003"), S("1004"), S("1005")}));

    // Surrendered rows light red; odd rows in force striped; rows of no state plain.
    DataGrid *grid = l->grid();
    EXPECT_EQ(grid->cellBackground(0, 2), QColor(255, 202, 202));
    EXPECT_NE(grid->cellBackground(2, 2), QColor(237, 252, 235)) << "the third row, of no state, is never striped";
    EXPECT_EQ(grid->cellBackground(4, 2), QColor(237, 252, 235)) << "the fifth row, in force";
    EXPECT_EQ(grid->cellBackground(0, 0), QColor(248, 252, 199));
    // The department tab comes first and shows first.
    auto *tabs = tree->parentWidget();
    while (tabs && !qobject_cast<QTabWidget *>(tabs))
        tabs = tabs->parentWidget();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(static_cast<QTabWidget *>(tabs)->tabText(0), S("部门列表"));
    EXPECT_EQ(static_cast<QTabWidget *>(tabs)->tabText(1), S("保险属性"));
}

TEST_P(InsuranceWindows, ThePageOpensByRightAndTheReducedStripOffersTheDesigner)
{
    dm.op.rightBxFind = true;
    dm.op.rightBxMan = false;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunBx"));
    expectNoRight(page, {"Image1", "Image8", "Image6", "Image10"});
    expectCancelledQueryOpensNothing(page, "Image7");
    auto *l = windows->as<RecordListForm>(S("TfrmBaoXian"));
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown);
    EXPECT_EQ(l->windowTitle(), S("保险报表"));
    EXPECT_EQ(l->findChild<QToolButton *>(S("SpeedButton11")) == nullptr
                  || !l->findChild<QToolButton *>(S("SpeedButton11"))->isVisible(),
              true)
        << "no 隐藏部门 on the reduced strip";
    l->findChild<QToolButton *>(S("SpeedButton10"))->click();
    auto *menu = l->findChild<QMenu *>(S("PopupMenu2"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text();
    menu->hide();
    EXPECT_EQ(items, (QStringList{S("打印保险报表"), S("设计保险报表")}));
    dm.op.rightPrint = false;
    for (const char *name : {"SpeedButton10", "SpeedButton18"}) {
        script.clear();
        l->findChild<QToolButton *>(S::fromLatin1(name))->click();
        EXPECT_EQ(script.texts(), QStringList{S("没有操作权限！")}) << name;
    }
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录]")).toInt(), 0);
}

} // namespace
