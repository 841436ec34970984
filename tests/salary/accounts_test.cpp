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

using namespace Qt::StringLiterals;

namespace {

// Drives the bank account window against a small company of five employees on a real test
// database. prepare() plants the departments and employees and fetches the form into `list`; each
// case then runs its checks inside whileOpen(), which opens the window through its module entry,
// so trees, grid and record set are live while the checks run. numbers() reads what the window
// lists, accounts() reads what the database holds, and comparing the two tells a typed account
// from a stored one. Cases that need a dialog or a report replace that entry of
// RecordServices::current() before the window opens.
class AccountWindows : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        // The entry that whileOpen() builds names this right, and the cases expect it to open for
        // an operator who holds it.
        dm.op.rightGzSet = true;
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, u"生产部"_s, 1);
        insertDepartment(db(), production, u"一组"_s, 1);
        // The name begins with the whole of 生产部, so a filter that compared only the start of the
        // path would wrongly list A003 under 生产部.
        insertDepartment(db(), root, u"生产部二"_s, 2);
        insertDepartment(db(), root, u"销售部"_s, 3);
        // C++ turns each doubled backslash into one, so the stored path is 总公司\生产部, and SQL turns
        // O''Neil into O'Neil. Only A002 starts with an account; the nulls of the others let a
        // case tell an untouched row from one stored as empty text.
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[性别],[银行账号]) values "
                    "('A001','周一','总公司\\生产部','男',null),"
                    "('A002','周二','总公司\\生产部\\一组','女','6222-02'),"
                    "('A003','李周','总公司\\生产部二','男',null),"
                    "('A004','王五','总公司\\销售部','女',null),"
                    "('A005','O''Neil','总公司\\销售部','男',null)"_s);
        list = windows->as<RecordListForm>(u"TfrmSetygZh"_s);
    }

    // Opens the window from its entry, as the salary page does, and runs
    // `act` while it shows; the window is closed afterwards.
    void whileOpen(const std::function<void()> &act)
    {
        // Set from inside the callback. If the window never showed, none of the checks in `act`
        // would run and the case would pass without having tested a thing.
        bool ran = false;
        // Registered before openModule(), because the callback has to have run by the time that
        // call returns.
        whenShown(list, [&] {
            ran = true;
            act();
        });
        const ModuleEntry entry =
            windowEntry(u"Image8"_s, u"员工银行账号"_s, {&OperatorState::rightGzSet}, {}, u"TfrmSetygZh"_s);
        EXPECT_EQ(openModule(windows->context(), entry), OpenOutcome::Shown);
        EXPECT_TRUE(ran);
    }
    // Follows the record set in its current order, so comparing the result with a list checks the
    // order of the rows as well as the filter.
    QStringList numbers() const
    {
        QStringList out;
        for (int r = 0; r < list->recordSet().recordCount(); ++r)
            out << list->recordSet().valueAt(r, u"编号"_s).toString();
        return out;
    }
    QModelIndex accountCell(int row) const
    {
        return list->grid()->model()->index(row, list->grid()->columnOf(u"银行账号"_s));
    }
    // The operator types `account` into the 银行账号 cell of `row` (from 0).
    void type(int row, const QString &account)
    {
        // Makes the row current first, so the edit lands on its record. Leaving another row that
        // is still being edited stores that row, which the cases rely on.
        list->grid()->view()->setCurrentIndex(accountCell(row));
        // A failed ASSERT returns from this helper only; the calling case goes on.
        ASSERT_TRUE(list->grid()->model()->setData(accountCell(row), account, Qt::EditRole));
    }
    // Reads the table and not the grid, one "number|account" text per employee, with a null
    // account as <null>: "A001|<null>" against "A002|6222-02".
    QStringList accounts() { return tableRows(db(), u"人事档案"_s, {u"编号"_s, u"银行账号"_s}, u"order by [编号]"_s); }
    // Triggers the menu's action directly, so no popup menu has to open and wait for a click.
    void runItem(const char *name) { list->findChild<QAction *>(QString::fromLatin1(name))->trigger(); }

    RecordListForm *list = nullptr;
    ScopedRecordServices services;
};
KORVAN_ENGINES(AccountWindows);

// Sorted by number, as the window lists them; a row index used in the cases is therefore the
// position here, 0 for A001.
const QStringList kEveryone = {u"A001"_s, u"A002"_s, u"A003"_s,
                               u"A004"_s, u"A005"_s};

TEST_P(AccountWindows, ANarrowScopeSeesTheWholeCompanyExceptAfterTheAdvancedQuery)
{
    // Filled by the stub below through references, so both must outlive whileOpen().
    QueryFields asked;
    QString askedTitle;
    RecordServices::current().advancedQuery = [&](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        asked = fields;
        askedTitle = title;
        // What the condition builder hands back: the condition within the scope.
        return cond::scopedWhere(u"[性别]='男'"_s, dm.op.depRight, expr::Options{}) + u" order by [编号]"_s;
    };
    whileOpen([&] {
        EXPECT_EQ(list->windowTitle(), u"设置员工账号"_s);
        EXPECT_TRUE(list->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(numbers(), kEveryone);
        EXPECT_EQ(list->recordSet().fieldNames(), (QStringList{u"编号"_s, u"姓名"_s, u"所属部门"_s, u"银行账号"_s}));
        DataGrid *grid = list->grid();
        QStringList titles;
        QList<int> widths;
        QList<bool> editable;
        // The four data columns start at model column 1, so column 0 is left out.
        for (int c = 1; c <= 4; ++c) {
            titles << grid->columnTitle(c);
            widths << grid->columnWidth(c);
            editable << bool(grid->model()->flags(grid->model()->index(0, c)) & Qt::ItemIsEditable);
        }
        EXPECT_EQ(titles, (QStringList{u"编号"_s, u"姓名"_s, u"所属部门"_s, u"银行账号"_s}));
        EXPECT_EQ(widths, (QList<int>{100, 70, 200, 300}));
        EXPECT_EQ(editable, (QList<bool>{false, false, false, true}));
        EXPECT_EQ(grid->footerText(1), u"合计"_s);
        EXPECT_EQ(grid->footerText(2), u"5"_s);

        // Both trees cover the company, whatever the scope.
        auto *deps = child<QTreeWidget>(list, "TreeView1");
        QStringList tops;
        for (int i = 0; i < deps->topLevelItemCount(); ++i)
            tops << deps->topLevelItem(i)->text(0);
        // Two top nodes bear the same name: the first stands for the company itself, the second
        // carries the departments as children. That is why the cases look for departments under
        // topLevelItem(1).
        EXPECT_EQ(tops, (QStringList{u"总公司"_s, u"总公司"_s}));
        EXPECT_EQ(deps->topLevelItem(1)->childCount(), 3);
        EXPECT_TRUE(deps->topLevelItem(1)->child(0)->isExpanded());
        auto *attributes = child<QTreeWidget>(list, "TreeView2");
        tops.clear();
        for (int i = 0; i < attributes->topLevelItemCount(); ++i)
            tops << attributes->topLevelItem(i)->text(0);
        EXPECT_EQ(tops, (QStringList{u"总公司"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"性别"_s, u"政治面貌"_s}));

        // 销售部 lies outside the scope and lists all the same.
        list->trees().filterDep(deps->topLevelItem(1)->child(2));
        EXPECT_EQ(numbers(), (QStringList{u"A004"_s, u"A005"_s}));

        // 员工查询 pops 简单查询 and 高级查询; only the latter keeps to the scope.
        auto *query = child<QToolButton>(list, "SpeedButton4");
        EXPECT_EQ(query->text(), u"员工查询"_s);
        runItem("N5");
        EXPECT_EQ(askedTitle, u"人事档案_高级查询"_s);
        EXPECT_TRUE(asked.text.contains(u"姓名"_s));
        EXPECT_TRUE(asked.text.contains(u"银行账号"_s));
        // 性别='男' alone fits A001, A003 and A005. The scope 总公司\生产部 then drops A003 of 生产部二 and
        // A005 of 销售部, which leaves A001.
        EXPECT_EQ(numbers(), QStringList{u"A001"_s});
        EXPECT_EQ(list->recordSet().fieldNames().size(), 4);

        // Lists the whole company again after the query had narrowed it to one row.
        child<QToolButton>(list, "SpeedButton14")->click();
        EXPECT_EQ(numbers(), kEveryone);

        // 隐藏部门 and back.
        auto *toggle = child<QToolButton>(list, "SpeedButton11");
        toggle->click();
        // The caption names what the next click will do, so it reads 显示部门 while the tree is
        // hidden.
        EXPECT_EQ(toggle->text(), u"显示部门"_s);
        EXPECT_FALSE(deps->isVisible());
        toggle->click();
        EXPECT_EQ(toggle->text(), u"隐藏部门"_s);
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
        ASSERT_EQ(production->text(0), u"生产部"_s);
        // Position 5 follows the order of the attribute nodes; the check of the text stops the
        // case if that order ever changes, before a wrong attribute is filtered.
        QTreeWidgetItem *sex = attributes->topLevelItem(5);
        ASSERT_EQ(sex->text(0), u"性别"_s);
        struct Case {
            const char *what;
            std::function<void()> click;
            QStringList rows;
        };
        // The steps run in this order on one open window. The click on 性别 itself expects the three
        // men only because the step before it filtered on 男, so moving or removing that step
        // changes what it must show.
        const QList<Case> cases = {
            {"总公司\\生产部, not 总公司\\生产部二", [&] { list->trees().filterDep(production); }, {u"A001"_s, u"A002"_s}},
            {"总公司\\生产部\\一组", [&] { list->trees().filterDep(production->child(0)); }, {u"A002"_s}},
            {"总公司\\生产部二", [&] { list->trees().filterDep(company->child(1)); }, {u"A003"_s}},
            {"the company's node", [&] { list->trees().filterDep(deps->topLevelItem(0)); }, kEveryone},
            {"性别 男", [&] { list->trees().filterCat(sex->child(0)); }, {u"A001"_s, u"A003"_s, u"A005"_s}},
            {"the attribute 性别 itself changes nothing", [&] { list->trees().filterCat(sex); }, {u"A001"_s, u"A003"_s, u"A005"_s}},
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
    std::pair<QString, QString> answer;
    // Hands back whatever `answer` holds at that moment, so each step sets `answer` before it
    // triggers the find.
    RecordServices::current().easyFind = [&]() -> std::optional<std::pair<QString, QString>> { return answer; };
    whileOpen([&] {
        const struct {
            const char *field, *value;
            QStringList rows;
        } cases[] = {
            {"姓名", "周", {u"A001"_s, u"A002"_s, u"A003"_s}},
            {"编号", "A00", {}},
            {"编号", "A004", {u"A004"_s}},
            {"姓名", "o'n", {u"A005"_s}},
        };
        // Each find starts from the whole company and not from the last result: A004 is found
        // right after A00 found nobody. The value o'n reaches O'Neil, so case is ignored and the
        // quote does not break the condition.
        for (const auto &c : cases) {
            answer = {QString::fromUtf8(c.field), QString::fromUtf8(c.value)};
            runItem("N1");
            QStringList found = numbers();
            // The order in which a find lists its rows is not part of this check, so it is sorted
            // away.
            found.sort();
            EXPECT_EQ(found, c.rows) << c.field << " " << c.value;
        }
    });
}

TEST_P(AccountWindows, AnAccountIsStoredWhenTheRowIsLeftAndNoRowIsEverAdded)
{
    whileOpen([&] {
        type(0, u"6222 0001"_s);
        EXPECT_EQ(accounts().first(), u"A001|<null>"_s) << "not before the row is left";
        // Moving to another row is what stores the account; until then the table still holds null.
        list->grid()->view()->setCurrentIndex(accountCell(1));
        EXPECT_EQ(accounts().first(), u"A001|6222 0001"_s);

        // Down on the last row stays there.
        list->grid()->view()->setCurrentIndex(accountCell(4));
        QTest::keyClick(list->grid()->view(), Qt::Key_Down);
        EXPECT_EQ(list->recordSet().recordCount(), 5);
        // recNo() counts from 1, so 5 is the last of the five rows, and no sixth was begun.
        EXPECT_EQ(list->recordSet().recNo(), 5);
        EXPECT_FALSE(list->recordSet().isEditing());
        EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), 5);

        // An account is stored as typed, empty text included.
        type(1, u""_s);
        // A002 loses its 6222-02 and ends as "A002|", an empty text and not the <null> of an
        // account never entered.
        list->grid()->view()->setCurrentIndex(accountCell(2));
        EXPECT_EQ(accounts().at(1), u"A002|"_s);
    });
}

TEST_P(AccountWindows, PrintingDesigningAndClosingStoreTheAccountBeingTyped)
{
    QString printed, template_;
    QString stored;
    RecordServices::current().printReport = [&](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
        template_ = name;
        printed = rows.value(u"银行账号"_s).toString();
        // Read while the report is being printed, so it proves that the account was in the table
        // by then and not merely afterwards.
        stored = db().scalar(u"select [银行账号] from [人事档案] where [编号]='A001'"_s).toString();
    };
    QString designed;
    RecordServices::current().designReport = [&](RecordSet &, const QString &name, const DataGrid *, const QString &) { designed = name; };
    whileOpen([&] {
        auto *print = child<QToolButton>(list, "SpeedButton10");
        EXPECT_EQ(print->text(), u"报表打印"_s);
        QStringList items;
        for (QAction *a : child<QMenu>(list, "PopupMenu2")->actions())
            items << a->text();
        EXPECT_EQ(items, (QStringList{u"打印员工账号报表"_s, u"设计员工账号报表"_s}));
        type(0, u"6222 0001"_s);
        runItem("N7");
        EXPECT_EQ(template_, u"ygzh"_s);
        EXPECT_EQ(printed, u"6222 0001"_s);
        EXPECT_EQ(stored, u"6222 0001"_s);
        type(1, u"6222 0003"_s);
        runItem("N2");
        EXPECT_EQ(designed, u"ygzh"_s);
        // A second account still being typed when the window closes.
        type(0, u"6222 0004"_s);
    });
    // Checked after whileOpen() has closed the window. A001 went from 6222 0001 to 6222 0004, and
    // no row was left after the second value was typed, so closing stored it.
    EXPECT_EQ(accounts(), (QStringList{u"A001|6222 0004"_s, u"A002|6222 0003"_s, u"A003|<null>"_s, u"A004|<null>"_s,
                                       u"A005|<null>"_s}));
}

} // namespace
