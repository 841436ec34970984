// The employees' bank accounts as an operator keeps them: TfrmSetygZh opened
// from its entry by an operator of 总公司\生产部, listing the whole company,
// the account typed in the grid and stored when the row is left, when the
// list prints and when it closes.
#include "setup_fixture.h"

#include "frame/query/condition.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/modules.h"
#include "platform/ui/datagrid.h"
#include "support/scopedrecordservices.h"
#include "frame/records/listtrees.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class AccountWindows : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        dm.op.rightGzSet = true;
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, S("生产部"), 1);
        insertDepartment(db(), production, S("一组"), 1);
        insertDepartment(db(), root, S("生产部二"), 2);
        insertDepartment(db(), root, S("销售部"), 3);
        db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门],[性别],[银行账号]) values "
                    "('A001','周一','总公司\\生产部','男',null),"
                    "('A002','周二','总公司\\生产部\\一组','女','6222-02'),"
                    "('A003','李周','总公司\\生产部二','男',null),"
                    "('A004','王五','总公司\\销售部','女',null),"
                    "('A005','O''Neil','总公司\\销售部','男',null)"));
        list = windows->as<RecordListForm>(S("TfrmSetygZh"));
    }

    // Opens the window from its entry, as the salary page does, and runs
    // `act` while it shows; the window is closed afterwards.
    void whileOpen(const std::function<void()> &act)
    {
        bool ran = false;
        whenShown(list, [&] {
            ran = true;
            act();
        });
        const ModuleEntry entry =
            windowEntry(S("Image8"), S("员工银行账号"), {&OperatorState::rightGzSet}, {}, S("TfrmSetygZh"));
        EXPECT_EQ(openModule(windows->context(), entry), OpenOutcome::Shown);
        EXPECT_TRUE(ran);
    }
    QStringList numbers() const
    {
        QStringList out;
        for (int r = 0; r < list->recordSet().recordCount(); ++r)
            out << list->recordSet().valueAt(r, S("编号")).toString();
        return out;
    }
    QModelIndex accountCell(int row) const
    {
        return list->grid()->model()->index(row, list->grid()->columnOf(S("银行账号")));
    }
    // The operator types `account` into the 银行账号 cell of `row` (from 0).
    void type(int row, const S &account)
    {
        list->grid()->view()->setCurrentIndex(accountCell(row));
        ASSERT_TRUE(list->grid()->model()->setData(accountCell(row), account, Qt::EditRole));
    }
    QStringList accounts() { return tableRows(db(), S("人事档案"), {S("编号"), S("银行账号")}, S("order by [编号]")); }
    void runItem(const char *name) { list->findChild<QAction *>(S::fromLatin1(name))->trigger(); }

    RecordListForm *list = nullptr;
    ScopedRecordServices services;
};
KORVAN_ENGINES(AccountWindows);

const QStringList kEveryone = {QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("A003"),
                               QStringLiteral("A004"), QStringLiteral("A005")};

TEST_P(AccountWindows, ANarrowScopeSeesTheWholeCompanyExceptAfterTheAdvancedQuery)
{
    QueryFields asked;
    S askedTitle;
    RecordServices::current().advancedQuery = [&](const QueryFields &fields, const S &title) -> std::optional<S> {
        asked = fields;
        askedTitle = title;
        // What the condition builder hands back: the condition within the scope.
        return cond::scopedWhere(S("[性别]='男'"), dm.op.depRight, expr::Options{}) + S(" order by [编号]");
    };
    whileOpen([&] {
        EXPECT_EQ(list->windowTitle(), S("设置员工账号"));
        EXPECT_TRUE(list->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(numbers(), kEveryone);
        EXPECT_EQ(list->recordSet().fieldNames(), (QStringList{S("编号"), S("姓名"), S("所属部门"), S("银行账号")}));
        DataGrid *grid = list->grid();
        QStringList titles;
        QList<int> widths;
        QList<bool> editable;
        for (int c = 1; c <= 4; ++c) {
            titles << grid->columnTitle(c);
            widths << grid->columnWidth(c);
            editable << bool(grid->model()->flags(grid->model()->index(0, c)) & Qt::ItemIsEditable);
        }
        EXPECT_EQ(titles, (QStringList{S("编号"), S("姓名"), S("所属部门"), S("银行账号")}));
        EXPECT_EQ(widths, (QList<int>{100, 70, 200, 300}));
        EXPECT_EQ(editable, (QList<bool>{false, false, false, true}));
        EXPECT_EQ(grid->footerText(1), S("合计"));
        EXPECT_EQ(grid->footerText(2), S("5"));

        // Both trees cover the company, whatever the scope.
        auto *deps = child<QTreeWidget>(list, "TreeView1");
        QStringList tops;
        for (int i = 0; i < deps->topLevelItemCount(); ++i)
            tops << deps->topLevelItem(i)->text(0);
        EXPECT_EQ(tops, (QStringList{S("总公司"), S("总公司")}));
        EXPECT_EQ(deps->topLevelItem(1)->childCount(), 3);
        EXPECT_TRUE(deps->topLevelItem(1)->child(0)->isExpanded());
        auto *attributes = child<QTreeWidget>(list, "TreeView2");
        tops.clear();
        for (int i = 0; i < attributes->topLevelItemCount(); ++i)
            tops << attributes->topLevelItem(i)->text(0);
        EXPECT_EQ(tops, (QStringList{S("总公司"), S("职务"), S("职称"), S("工种"), S("等级"), S("性别"), S("政治面貌")}));

        // 销售部 lies outside the scope and lists all the same.
        list->trees().filterDep(deps->topLevelItem(1)->child(2));
        EXPECT_EQ(numbers(), (QStringList{S("A004"), S("A005")}));

        // 员工查询 pops 简单查询 and 高级查询; only the latter keeps to the scope.
        auto *query = child<QToolButton>(list, "SpeedButton4");
        EXPECT_EQ(query->text(), S("员工查询"));
        runItem("N5");
        EXPECT_EQ(askedTitle, S("人事档案_高级查询"));
        EXPECT_TRUE(asked.text.contains(S("姓名")));
        EXPECT_TRUE(asked.text.contains(S("银行账号")));
        EXPECT_EQ(numbers(), QStringList{S("A001")});
        EXPECT_EQ(list->recordSet().fieldNames().size(), 4);

        child<QToolButton>(list, "SpeedButton14")->click();
        EXPECT_EQ(numbers(), kEveryone);

        // 隐藏部门 and back.
        auto *toggle = child<QToolButton>(list, "SpeedButton11");
        toggle->click();
        EXPECT_EQ(toggle->text(), S("显示部门"));
        EXPECT_FALSE(deps->isVisible());
        toggle->click();
        EXPECT_EQ(toggle->text(), S("隐藏部门"));
        EXPECT_TRUE(deps->isVisible());
    });
}

TEST_P(AccountWindows, TheTreesFilterOnTheWholePathAndTheAttributeValue)
{
    whileOpen([&] {
        auto *deps = child<QTreeWidget>(list, "TreeView1");
        auto *attributes = child<QTreeWidget>(list, "TreeView2");
        QTreeWidgetItem *company = deps->topLevelItem(1);
        QTreeWidgetItem *production = company->child(0);
        ASSERT_EQ(production->text(0), S("生产部"));
        QTreeWidgetItem *sex = attributes->topLevelItem(5);
        ASSERT_EQ(sex->text(0), S("性别"));
        struct Case {
            const char *what;
            std::function<void()> click;
            QStringList rows;
        };
        const QList<Case> cases = {
            {"总公司\\生产部, not 总公司\\生产部二", [&] { list->trees().filterDep(production); }, {S("A001"), S("A002")}},
            {"总公司\\生产部\\一组", [&] { list->trees().filterDep(production->child(0)); }, {S("A002")}},
            {"总公司\\生产部二", [&] { list->trees().filterDep(company->child(1)); }, {S("A003")}},
            {"the company's node", [&] { list->trees().filterDep(deps->topLevelItem(0)); }, kEveryone},
            {"性别 男", [&] { list->trees().filterCat(sex->child(0)); }, {S("A001"), S("A003"), S("A005")}},
            {"the attribute 性别 itself changes nothing", [&] { list->trees().filterCat(sex); }, {S("A001"), S("A003"), S("A005")}},
            {"the company's attribute node", [&] { list->trees().filterCat(attributes->topLevelItem(0)); }, kEveryone},
        };
        for (const Case &c : cases) {
            c.click();
            EXPECT_EQ(numbers(), c.rows) << c.what;
        }
    });
}

TEST_P(AccountWindows, TheSimpleFindTakesANumberWholeAndAnyPartOfAName)
{
    std::pair<S, S> answer;
    RecordServices::current().easyFind = [&]() -> std::optional<std::pair<S, S>> { return answer; };
    whileOpen([&] {
        const struct {
            const char *field, *value;
            QStringList rows;
        } cases[] = {
            {"姓名", "周", {S("A001"), S("A002"), S("A003")}},
            {"编号", "A00", {}},
            {"编号", "A004", {S("A004")}},
            {"姓名", "o'n", {S("A005")}},
        };
        for (const auto &c : cases) {
            answer = {S::fromUtf8(c.field), S::fromUtf8(c.value)};
            runItem("N1");
            QStringList found = numbers();
            found.sort();
            EXPECT_EQ(found, c.rows) << c.field << " " << c.value;
        }
    });
}

TEST_P(AccountWindows, AnAccountIsStoredWhenTheRowIsLeftAndNoRowIsEverAdded)
{
    whileOpen([&] {
        type(0, S("6222 0001"));
        EXPECT_EQ(accounts().first(), S("A001|<null>")) << "not before the row is left";
        list->grid()->view()->setCurrentIndex(accountCell(1));
        EXPECT_EQ(accounts().first(), S("A001|6222 0001"));

        // Down on the last row stays there.
        list->grid()->view()->setCurrentIndex(accountCell(4));
        QTest::keyClick(list->grid()->view(), Qt::Key_Down);
        EXPECT_EQ(list->recordSet().recordCount(), 5);
        EXPECT_EQ(list->recordSet().recNo(), 5);
        EXPECT_FALSE(list->recordSet().isEditing());
        EXPECT_EQ(db().scalar(S("select count(*) from [人事档案]")).toInt(), 5);

        // An account is stored as typed, empty text included.
        type(1, S(""));
        list->grid()->view()->setCurrentIndex(accountCell(2));
        EXPECT_EQ(accounts().at(1), S("A002|"));
    });
}

TEST_P(AccountWindows, PrintingDesigningAndClosingStoreTheAccountBeingTyped)
{
    QString printed, template_;
    QString stored;
    RecordServices::current().printReport = [&](RecordSet &rows, const S &name, const DataGrid *, const S &) {
        template_ = name;
        printed = rows.value(S("银行账号")).toString();
        stored = db().scalar(S("select [银行账号] from [人事档案] where [编号]='A001'")).toString();
    };
    QString designed;
    RecordServices::current().designReport = [&](RecordSet &, const S &name, const DataGrid *, const S &) { designed = name; };
    whileOpen([&] {
        auto *print = child<QToolButton>(list, "SpeedButton10");
        EXPECT_EQ(print->text(), S("报表打印"));
        QStringList items;
        for (QAction *a : child<QMenu>(list, "PopupMenu2")->actions())
            items << a->text();
        EXPECT_EQ(items, (QStringList{S("打印员工账号报表"), S("设计员工账号报表")}));
        type(0, S("6222 0001"));
        runItem("N7");
        EXPECT_EQ(template_, S("ygzh"));
        EXPECT_EQ(printed, S("6222 0001"));
        EXPECT_EQ(stored, S("6222 0001"));
        type(2, S("6222 0003"));
        runItem("N2");
        EXPECT_EQ(designed, S("ygzh"));
        // A second account still being typed when the window closes.
        type(3, S("6222 0004"));
    });
    EXPECT_EQ(accounts(), (QStringList{S("A001|6222 0001"), S("A002|6222-02"), S("A003|6222 0003"), S("A004|6222 0004"),
                                       S("A005|<null>")}));
}

} // namespace
