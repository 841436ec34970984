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
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;
const QDate kToday(2024, 1, 31);

class ContractWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(kToday);
        for (const auto &[no, name] : {std::pair{"1001", "张三"}, std::pair{"1002", "李四"}, std::pair{"1003", "王五"}})
            db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,'总公司\\生产部',1000)"),
                      {S::fromLatin1(no), S::fromUtf8(name)});
        db().exec(S("insert into [合同类型] ([合同类型],[有无期限]) values ('劳动合同','有期限'),('无固定期限','无期限')"));
        registerWindows();
        list = windows->as<RecordListForm>(S("TfrmHeTong"));
        list->setListMode(ListMode::lmManage);
    }
    void TearDown() override
    {
        Shell::setFileOpener({});
        AffairsWindowTest::TearDown();
    }
    qint64 contract(const char *number, const char *employee, const char *state, const char *confirmed,
                    const char *kind = "有期限", const char *probationEnd = "2024-01-31", const char *end = "2025-01-30")
    {
        return db().insertReturningKey(
            S("insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[合同编号],[合同类型],[有无期限],[合同状态],[是否转正],"
              "[试用到期时间],[到期时间],[转正后基本工资]) values (?,?,'总公司\\生产部',?,'劳动合同',?,?,?,?,?,3500.10)"),
            {S::fromLatin1(employee), S("员工"), S::fromLatin1(number), S::fromUtf8(kind), S::fromUtf8(state),
             S::fromUtf8(confirmed), S::fromLatin1(probationEnd), S::fromLatin1(end)},
            S("编号"));
    }
    void showAll() { list->openList(S("select * from [合同管理] order by [合同编号]")); }
    RecordEditForm &edit() { return *list->editForm(); }
    QLineEdit *line(const char *name) { return edit().findChild<QLineEdit *>(S::fromUtf8(name)); }
    QStringList contracts(const QStringList &columns) { return tableRows(db(), S("合同管理"), columns, S("order by [合同编号]")); }

    RecordListForm *list = nullptr;
};
KORVAN_ENGINES(ContractWindows);

TEST_P(ContractWindows, SigningComputesTheEndsAndFollowsTermAndStart)
{
    showAll();
    pick({S("1001"), S("1002"), S("1003")});
    bool checked = false;
    whenShown(&edit(), [&] {
        EXPECT_EQ(edit().windowTitle(), S("新签合同"));
        EXPECT_EQ(edit().findChild<QComboBox *>(S("DBComboBox2"))->toolTip(), S("【是】表示正式合同，【否】表示试用合同"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn3"))->text(), S("取消(&C)"));
        EXPECT_EQ(line("试用到期时间")->text(), S("2024-04-29"));
        EXPECT_EQ(line("到期时间")->text(), S("2025-01-30"));
        EXPECT_EQ(edit().focusWidget(), line("DBEdit3"));
        // The probation end follows its term and start as they are typed.
        typeInto(line("试用生效时间"), S("2024-03-01"));
        typeInto(line("DBEdit6"), S("6"));
        EXPECT_EQ(line("试用到期时间")->text(), S("2024-08-31"));
        typeInto(line("DBEdit6"), S(""));
        EXPECT_EQ(line("试用到期时间")->text(), S("2024-08-31")) << "a cleared term keeps the end";
        // The type pick copies its term kind.
        auto *type = edit().findChild<QComboBox *>(S("DBComboBox1"));
        type->setCurrentIndex(type->findText(S("劳动合同")));
        Q_EMIT type->activated(type->currentIndex());
        EXPECT_EQ(line("DBEdit5")->text(), S("有期限"));
        // A fixed-term probation contract needs its probation term.
        typeInto(line("DBEdit6"), S("0"));
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("请输入试用期限！"));
        EXPECT_EQ(edit().focusWidget(), line("DBEdit6"));
        typeInto(line("DBEdit6"), S("3"));
        script.answer(Prompt::Answer::Yes);
        click(&edit(), "BitBtn1");
        checked = true;
    });
    list->findChild<QToolButton *>(S("SpeedButton1"))->click();
    ASSERT_TRUE(checked);
    EXPECT_EQ(script.last().text, S("操作成功！"));
    EXPECT_EQ(tableRows(db(), S("合同管理"), {S("员工编号"), S("合同状态"), S("是否转正"), S("有无期限"), S("试用到期时间")},
                        S("order by [员工编号]")),
              (QStringList{S("1001|试用|否|有期限|2024-05-31"), S("1002|试用|否|有期限|2024-05-31"),
                           S("1003|试用|否|有期限|2024-05-31")}));
}

TEST_P(ContractWindows, AnOpenEndedContractSavesWithEmptyTermsAndAnEditFollowsTheFlag)
{
    const qint64 key = contract("HT1", "1001", "解除", "是");
    showAll();
    whenShown(&edit(), [&] {
        EXPECT_EQ(edit().windowTitle(), S("修改单个合同"));
        EXPECT_EQ(line("试用到期时间")->text(), S("2024-01-31")) << "a stored end shows as stored";
        auto *type = edit().findChild<QComboBox *>(S("DBComboBox1"));
        type->setCurrentIndex(type->findText(S("无固定期限")));
        Q_EMIT type->activated(type->currentIndex());
        typeInto(line("DBEdit6"), S(""));
        typeInto(line("DBEdit8"), S(""));
        click(&edit(), "BitBtn1");
    });
    list->editRecord();
    EXPECT_EQ(script.last().text, S("操作成功！"));
    EXPECT_EQ(tableRows(db(), S("合同管理"), {S("合同状态"), S("有无期限"), S("试用期限"), S("合同期限")}, S("where [编号]=?"), {key}),
              QStringList{S("生效|无期限|<null>|<null>")})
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
    const QList<Case> cases = {
        {"SpeedButton13", "解除", "是", S("当前合同已经被解除！"), S("解除|是")},
        {"SpeedButton13", "生效", "是", S("当前员工合同解除成功！"), S("解除|是")},
        {"SpeedButton12", "试用", "否", S("当前合同处于正常状态，无需恢复！"), S("试用|否")},
        {"SpeedButton12", "解除", "否", S("当前员工合同恢复成功！"), S("试用|否")},
        {"SpeedButton12", "解除", "是", S("当前员工合同恢复成功！"), S("生效|是")},
        {"SpeedButton10", "试用", "否", S("只有处于生效状态的员工合同才能转为试用！"), S("试用|否")},
        {"SpeedButton10", "生效", "是", S("当前员工转为试用成功！"), S("试用|否")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((S::fromLatin1(c.button) + S::fromUtf8(c.state) + S::fromUtf8(c.confirmed)).toStdString());
        db().exec(S("delete from [合同管理]"));
        contract("HT1", "1001", c.state, c.confirmed);
        showAll();
        script.clear();
        script.answer(Prompt::Answer::Yes);
        list->findChild<QToolButton *>(S::fromLatin1(c.button))->click();
        EXPECT_EQ(script.last().text, c.message);
        EXPECT_EQ(contracts({S("合同状态"), S("是否转正")}), QStringList{c.stored});
    }
    // Confirming a contract in force is refused; the menu's current-employee item.
    db().exec(S("delete from [合同管理]"));
    contract("HT1", "1001", "生效", "是");
    showAll();
    list->findChild<QToolButton *>(S("SpeedButton9"))->click();
    auto *menu = list->findChild<QMenu *>(S("PopupMenu7"));
    ASSERT_NE(menu, nullptr);
    menu->hide();
    menu->findChild<QAction *>(S("N21"))->trigger();
    EXPECT_EQ(script.last().text, S("只有处于试用状态的员工合同才能转正！"));
}

TEST_P(ContractWindows, ConfirmingFromTheListWritesTheConfirmationAndThePay)
{
    contract("HT1", "1001", "试用", "否");
    showAll();
    list->findChild<QToolButton *>(S("SpeedButton9"))->click();
    auto *menu = list->findChild<QMenu *>(S("PopupMenu7"));
    menu->hide();
    script.answer(Prompt::Answer::Yes);
    menu->findChild<QAction *>(S("N21"))->trigger();
    EXPECT_EQ(script.last().text, S("当前员工转正成功！"));
    EXPECT_EQ(contracts({S("合同状态"), S("是否转正")}), QStringList{S("生效|是")});
    EXPECT_EQ(list->recordSet().value(S("合同状态")).toString(), S("生效")) << "the list shows the confirmed row";
    EXPECT_DOUBLE_EQ(db().scalar(S("select [基本工资] from [人事档案] where [编号]='1001'")).toDouble(), 3500.1);
    EXPECT_EQ(tableRows(db(), S("员工转正"), {S("员工编号"), S("是否转正"), S("转正时间")}), QStringList{S("1001|是|2024-01-31")});

    // Nothing due: the message still comes, and the list is empty.
    script.answer(Prompt::Answer::Yes);
    menu->findChild<QAction *>(S("N22"))->trigger();
    EXPECT_EQ(script.last().text, S("所有试用到期员工转正成功！"));
    EXPECT_EQ(list->recordSet().recordCount(), 0);
}

TEST_P(ContractWindows, TheDueSelectionsCompareTheEndsWithToday)
{
    contract("HT1", "1001", "试用", "否", "有期限", "2024-01-31");
    contract("HT2", "1002", "试用", "否", "有期限", "2024-02-01");
    contract("HT3", "1003", "试用", "否", "无期限", "2024-01-01");
    contract("HT4", "1001", "生效", "是", "有期限", "2023-01-01", "2024-01-31");
    contract("HT5", "1002", "生效", "是", "有期限", "2023-01-01", "2024-02-01");
    contract("HT0", "1003", "生效", "是", "无期限", "2023-01-01", "2023-06-30");
    list->loadWindowData();
    QTreeWidget *tree = list->findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem *due = tree->topLevelItem(2);
    ASSERT_EQ(due->text(0), S("到期合同"));
    struct Case {
        int child;
        QStringList numbers;
    };
    for (const Case &c : {Case{0, {S("HT1")}}, Case{1, {S("HT4")}}, Case{2, {S("HT1"), S("HT4")}}}) {
        list->trees().filterCat(due->child(c.child));
        QStringList shown;
        for (int r = 0; r < list->recordSet().recordCount(); ++r)
            shown << list->recordSet().valueAt(r, S("合同编号")).toString();
        EXPECT_EQ(shown, c.numbers) << due->child(c.child)->text(0).toStdString();
    }

    // The page's reports: 转正到期报表 and 生效合同报表 (in contract number order).
    dm.op.rightHtFind = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunht"));
    auto *browser = windows->as<RecordListForm>(S("TfrmHeTongFind"));
    EXPECT_EQ(browser->windowTitle(), S("合同报表"));
    const auto shown = [&](const char *item) {
        QStringList numbers;
        whenShown(browser, [&] {
            for (int r = 0; r < browser->recordSet().recordCount(); ++r)
                numbers << browser->recordSet().valueAt(r, S("合同编号")).toString();
        });
        EXPECT_EQ(page->clickEntry(S::fromLatin1(item)), OpenOutcome::Shown);
        return numbers;
    };
    EXPECT_EQ(shown("N7"), QStringList{S("HT4")});
    EXPECT_EQ(shown("N9"), (QStringList{S("HT0"), S("HT4"), S("HT5")}));
    EXPECT_EQ(browser->windowTitle(), S("生效合同报表"));
}

TEST_P(ContractWindows, TheRenewalListEditsInPlaceForManagementOnly)
{
    db().exec(S("insert into [合同续签] ([员工编号],[员工姓名],[所属部门],[合同编号],[续签类型],[续签时间]) "
                "values ('1001','张三','总公司\\生产部','HT1','生效续签','2024-01-02')"));
    auto *renewals = windows->as<RecordListForm>(S("TfrmhetongXq"));
    renewals->setListMode(ListMode::lmManage);
    renewals->openList(S("select * from [合同续签] order by [合同编号]"));
    QToolButton *remove = renewals->findChild<QToolButton *>(S("SpeedButton3"));
    EXPECT_TRUE(remove->isVisibleTo(renewals));
    DataGrid *grid = renewals->grid();
    const QModelIndex remark = grid->model()->index(0, grid->columnOf(S("备注")));
    EXPECT_TRUE(grid->model()->flags(remark) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->setData(remark, S("补签"), Qt::EditRole));
    renewals->done(QDialog::Accepted);
    EXPECT_EQ(tableRows(db(), S("合同续签"), {S("备注")}), QStringList{S("补签")}) << "stored when the window closes";

    renewals->setListMode(ListMode::lmQuery);
    EXPECT_FALSE(remove->isVisibleTo(renewals));
    EXPECT_FALSE(grid->model()->flags(remark) & Qt::ItemIsEditable);
    dm.op.rightPrint = false;
    for (ListMode mode : {ListMode::lmManage, ListMode::lmQuery, ListMode::lmReport}) {
        renewals->setListMode(mode);
        for (const char *name : {"SpeedButton6", "SpeedButton7"}) {
            script.clear();
            renewals->findChild<QToolButton *>(S::fromLatin1(name))->click();
            EXPECT_EQ(script.texts(), QStringList{S("没有操作权限！")}) << name;
        }
    }
}

TEST_P(ContractWindows, ThePageOpensByRightAndTheMenuReachesTheReports)
{
    dm.op.rightHtFind = true;
    dm.op.rightHtMan = false;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunht"));
    QStringList labels;
    for (const ModuleEntry &e : page->spec().entries) {
        if (!e.hidden)
            labels << e.caption;
    }
    EXPECT_EQ(labels, (QStringList{S("合同类型设置"), S("合同信息管理"), S("合同信息报表"), S("合同统计分析"), S("合同续签管理"),
                                   S("员工转正管理"), S("合同信息查询"), S("合同续签查询"), S("员工转正查询")}));
    for (const char *entry : {"Image1", "Image4", "Image7", "Image3"}) {
        script.clear();
        EXPECT_EQ(page->clickEntry(S::fromLatin1(entry)), OpenOutcome::NoRight) << entry;
        EXPECT_EQ(script.texts(), QStringList{S("您没有操作此功能的权限！")});
    }
    RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
        return S("where 1=1");
    };
    auto *browser = windows->as<RecordListForm>(S("TfrmHeTongFind"));
    QString caption;
    whenShown(browser, [&] { caption = browser->windowTitle(); });
    EXPECT_EQ(page->clickEntry(S("Image10")), OpenOutcome::Shown);
    EXPECT_EQ(caption, S("合同查询结果"));
    for (const char *entry : {"Image9", "Image8"}) {
        auto *target = windows->as<RecordListForm>(S::fromLatin1(entry == std::string("Image9") ? "TfrmhetongXq" : "TfrmYgzz"));
        whenShown(target, [] {});
        EXPECT_EQ(page->clickEntry(S::fromLatin1(entry)), OpenOutcome::Shown) << entry;
    }

    // 合同信息报表 pops the report menu; the main menu's 到期合同报表 reaches N5.
    page->clickEntry(S("Image5"));
    auto *menu = page->findChild<QMenu *>(S("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    menu->hide();
    QStringList items;
    for (QAction *a : menu->actions())
        items << (a->isSeparator() ? S("-") : a->text());
    EXPECT_EQ(items, (QStringList{S("合同信息报表"), S("合同续签报表"), S("员工转正报表"), S("-"), S("到期合同报表"), S("试用到期报表"),
                                  S("转正到期报表"), S("-"), S("生效合同报表"), S("试用合同报表"), S("解除合同报表")}));
    const MenuRow *dueReport = nullptr;
    for (const MenuRow &row : mainMenuRows()) {
        if (S::fromLatin1(row.name) == S("N72"))
            dueReport = &row;
    }
    ASSERT_NE(dueReport, nullptr);
    whenShown(browser, [&] { caption = browser->windowTitle(); });
    runMenuRow(windows->context(), *dueReport);
    EXPECT_EQ(caption, S("到期合同报表"));
}


TEST_P(ContractWindows, ThePagePlacesItsPicturesThreeByThreeWithItsArrow)
{
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunht"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->spec().title, S("合同"));
    expectPictureGrid(*page, {{S("Image1"), S("Image4"), S("Image5")},
                              {S("Image6"), S("Image7"), S("Image3")},
                              {S("Image10"), S("Image9"), S("Image8")}});
    expectArrow(*page, S("Image1"), S("Image4"));
    EXPECT_EQ(page->findChildren<QLabel *>(QRegularExpression(S("^arrow"))).size(), 1);
}

} // namespace
