// The salary sheet's query builder TfrmFindGz, batch dialog TfrmUpdateGz and
// card TfrmGongziEdit as an operator drives them from the sheet, on both
// engines: the where clause tied to the set, the batch values refused
// before any SQL, locked months left alone, the card following the lock.
#include "setup_fixture.h"
#include "support/builderinput.h"

#include "frame/query/sheetFindDlg.h"
#include "frame/query/sheetUpdateDlg.h"
#include "frame/records/sheetcard.h"
#include "frame/scope.h"
#include "frame/shell/framewindows.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/navigationstrip.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/salarymonths.h"
#include "frame/records/monthlysheetpart.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Two sets: 生产人员 (items 基本工资 工资1, 绩效奖金 工资3, 实发工资 工资7)
// and 王's班组 (实发工资 工资7); months 2024-01 (locked), 2024-06 and
// 2024-07 of 生产人员. 周一 and 周二 of 生产部, 王三 of 生产部, 周四 of 销售部.
class SalarySheetDialogs : public SalarySetup {
protected:
    // Builds the data first and fetches the windows last. The tests see 9 rows of 生产人员, 3 months
    // by 3 employees, because A004 of 销售部 lies outside the operator's department scope.
    void prepare() override
    {
        SalarySetup::prepare();
        registerFrameWindows(*windows);
        for (const auto &[no, name, department] :
             {std::tuple{"A001", "周一", "总公司\\生产部"}, std::tuple{"A002", "周二", "总公司\\生产部"},
              std::tuple{"A003", "王三", "总公司\\生产部"}, std::tuple{"A004", "周四", "总公司\\销售部"}})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name), QString::fromUtf8(department)});
        for (const QString &set : {u"生产人员"_s, u"王's班组"_s}) {
            insertSet(set);
            db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                        "select ?,[编号],[姓名],[所属部门] from [人事档案]"_s,
                      {set});
        }
        // The number is the item's slot: 7 ties 实发工资 to the column 工资7, the name that where
        // clauses and batch formulas use. Slot 2 stays free, which the card test relies on.
        insertItem(u"生产人员"_s, 1, u"基本工资"_s);
        insertItem(u"生产人员"_s, 3, u"绩效奖金"_s);
        insertItem(u"生产人员"_s, 7, u"实发工资"_s);
        insertItem(u"王's班组"_s, 7, u"实发工资"_s);
        // The months have to exist before the updates below, which only change rows already there;
        // a month created later would miss these amounts.
        for (const char *month : {"2024-01", "2024-06", "2024-07"})
            SalaryMonths::create(db(), u"生产人员"_s, QString::fromLatin1(month));
        SalaryMonths::create(db(), u"王's班组"_s, u"2024-06"_s);
        // 基本工资 6000 for A001, 4000 for the others; 实发工资 by employee.
        db().exec(u"update [工资管理] set [工资1]=4000,[工资7]=4500"_s);
        // Has to follow the blanket update, which would put A001 back to 4000 and 4500. It names
        // no set and no month, so it holds for both sets.
        db().exec(u"update [工资管理] set [工资1]=6000,[工资7]=6500 where [员工编号]='A001'"_s);
        // 5200 lets 周四 pass both conditions of the first query, the name with 周 and more than
        // 5000, so only the department scope can keep A004 out of the result.
        db().exec(u"update [工资管理] set [工资7]=5200 where [员工编号]='A004'"_s);
        SalaryMonths::table(u"生产人员"_s).setLocked(db(), u"2024-01"_s, true);
        sheet = windows->as<TfrmGongzi>(u"TfrmGongzi"_s);
        builder = windows->as<SheetFindDialog>(u"TfrmFindGz"_s);
        updater = windows->as<SheetUpdateDialog>(u"TfrmUpdateGz"_s);
        ASSERT_TRUE(sheet && builder && updater);
    }
    // The sheet of `set` on all months within the scope, as the page opens it.
    void openSheet(const QString &set = u"生产人员"_s)
    {
        // A second call turns the same sheet to another set, as the test with the quoted name
        // does. The tests count rows from here: newest month first, then by employee number.
        sheet->setGzztName(set);
        sheet->preload();
        sheet->setListMode(ListMode::lmManage);
        sheet->showAllRows();
    }
    static QComboBox *combo(QWidget *w, const char *name) { return child<QComboBox>(w, name); }
    static void pick(QWidget *w, const char *name, const QString &text) { BuilderInput::pick(w, name, text); }
    static void type(QWidget *w, const char *name, const QString &text) { BuilderInput::type(w, name, text); }
    // `join` links this condition to the one entered after it, so it matters only when another
    // condition follows.
    void textCondition(const char *field, const char *method, const QString &value, const char *join = "并且")
    {
        BuilderInput::textCondition(builder, field, method, value, join);
    }
    void numberCondition(const char *item, const char *op, const QString &value)
    {
        BuilderInput::numberCondition(builder, item, op, value);
    }
    // Both ends belong to the range: 2024, 01 and 2024, 06 become between '2024-01' and '2024-06'.
    void months(const char *fromYear, const char *fromMonth, const char *toYear, const char *toMonth)
    {
        BuilderInput::months(builder, fromYear, fromMonth, toYear, toMonth);
    }
    // 工资查询 on the sheet with the conditions `act` enters.
    void query(const std::function<void()> &act)
    {
        // The handler is set up before the click because it runs while the click is still being
        // handled. When query() returns, the sheet already holds the result and whereStr can be
        // read.
        whenShown(builder, [this, act] {
            act();
            click(builder, "BitBtn1");
        });
        sheet->findChild<QToolButton *>(u"SpeedButton4"_s)->click();
    }
    // Gives entries such as 2024-06/A001 in the sheet's own order, so comparing them checks the
    // sorting too. valueAt() counts rows from 0, while setRecNo() counts from 1.
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < sheet->recordSet().recordCount(); ++r)
            out << sheet->recordSet().valueAt(r, u"所属月份"_s).toString() + u"/"_s
                       + sheet->recordSet().valueAt(r, u"员工编号"_s).toString();
        return out;
    }
    // Opens the batch menu, hides it and triggers the entry by its object name, whether or not the
    // menu really opened. An unknown name triggers nothing, and the ASSERT leaves only this
    // helper, not the calling test.
    void batch(const char *entry)
    {
        sheet->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        QMenu *menu = sheet->findChild<QMenu *>(u"PopupMenu7"_s);
        ASSERT_NE(menu, nullptr);
        menu->hide();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QString::fromLatin1(entry))
                a->trigger();
        }
    }
    void assign(const char *item, const QString &value)
    {
        // Only prepares the dialog; a batch() call has to follow to open it. The handler outlives
        // this call, so `value` is captured as a copy, and `item` must point to text that lives
        // on, as a literal does.
        whenShown(updater, [this, item, value] {
            pick(updater, "ComboBox3", QString::fromUtf8(item));
            type(updater, "Edit2", value);
            click(updater, "SpeedButton1");
            click(updater, "BitBtn1");
        });
    }
    // Reads the database and not the sheet, so it proves what was stored. Rows with 0 or Null in
    // 工资3 drop out; the others read like 生产人员|2024-06|A001|600.
    QStringList bonus()
    {
        return tableRows(db(), u"工资管理"_s, {u"工资帐套"_s, u"所属月份"_s, u"员工编号"_s, u"工资3"_s},
                         u"where [工资3]<>0 order by [工资帐套],[所属月份],[员工编号]"_s);
    }

    TfrmGongzi *sheet = nullptr;
    SheetFindDialog *builder = nullptr;
    SheetUpdateDialog *updater = nullptr;
};
KORVAN_ENGINES(SalarySheetDialogs);

TEST_P(SalarySheetDialogs, TheQueryIsTiedToTheScopeTheRangeAndTheSet)
{
    openSheet();
    // Touches the month combo before the query, since the test expects selectedMonth() to be empty
    // after it.
    sheet->sheet()->monthCombo()->setCurrentIndex(0);
    query([this] {
        EXPECT_EQ(builder->windowTitle(), u"工资档案查询"_s);
        QStringList items;
        for (int i = 0; i < combo(builder, "ComboBox3")->count(); ++i)
            items << combo(builder, "ComboBox3")->itemText(i);
        // The builder offers the items of the sheet's set in slot order 1, 3, 7; the other set has
        // only 实发工资.
        EXPECT_EQ(items, (QStringList{u"基本工资"_s, u"绩效奖金"_s, u"实发工资"_s}));
        textCondition("员工姓名", "模糊匹配", u"周"_s);
        numberCondition("实发工资", ">", u"5000"_s);
        months("2024", "01", "2024", "06");
    });
    // The clause starts with the department scope, then adds the conditions, the range and the
    // set. 实发工资 appears as its column 工资7, and the conditions have brackets of their own, so an
    // "or" among them cannot loosen the parts that follow.
    EXPECT_EQ(builder->whereStr, whereDep(dm.op.depRight)
                                     + u" and (((员工姓名 like '%周%' and 工资7>5000) and [所属月份] between '2024-01' and "
                                         "'2024-06') and ([工资帐套]='生产人员'))"_s);
    EXPECT_TRUE(sheet->sheet()->selectedMonth().isEmpty()) << "the query gives the month up";
    // 周二 fails on 4500, 王三 on the name, 周四 on the scope, and 2024-07 on the range, which leaves 周一
    // in two months.
    EXPECT_EQ(listed(), (QStringList{u"2024-06/A001"_s, u"2024-01/A001"_s}));

    // 或者: the range still binds every row.
    query([this] {
        textCondition("员工姓名", "模糊匹配", u"周"_s, "或者");
        numberCondition("实发工资", ">", u"5000"_s);
        months("2024", "06", "2024", "06");
    });
    // A002 now passes by name alone despite 4500, and A003 meets neither condition. If the range
    // bound only the last condition, the 周 names of the other months would be listed as well.
    EXPECT_EQ(listed(), (QStringList{u"2024-06/A001"_s, u"2024-06/A002"_s}));

    // A set whose name holds a quote.
    openSheet(u"王's班组"_s);
    query([this] {
        numberCondition("实发工资", ">", u"0"_s);
        months("2024", "01", "2024", "12");
    });
    // The amounts were set without regard to the set, so each employee here is above 0; the one
    // month of this set gives three rows within the scope.
    EXPECT_EQ(listed(), (QStringList{u"2024-06/A001"_s, u"2024-06/A002"_s, u"2024-06/A003"_s}));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
}

TEST_P(SalarySheetDialogs, TheBatchModifiesChangeUnlockedRowsOfTheSetOnly)
{
    openSheet();
    // No query yet.
    batch("N5");
    EXPECT_EQ(script.last().text, u"请先进行工资查询，然后在进行查询后的批量修改！"_s);

    query([this] {
        textCondition("员工编号", "=", u"A001"_s);
        months("2024", "01", "2024", "06");
    });
    ASSERT_EQ(listed(), (QStringList{u"2024-06/A001"_s, u"2024-01/A001"_s}));
    // The menu looks at the lock of the current row, as the end of this test shows, so the batch
    // is started from the unlocked row although the query also holds a locked one.
    sheet->recordSet().setRecNo(1); // 2024-06, unlocked

    // A value that is no expression over the items is refused before any SQL.
    whenShown(updater, [this] {
        pick(updater, "ComboBox3", u"绩效奖金"_s);
        type(updater, "Edit2", u"1;delete"_s);
        // Cleared inside the handler so that the single message counted below is the refusal
        // itself. BitBtn2 then leaves the dialog with nothing written.
        script.clear();
        click(updater, "SpeedButton1");
        EXPECT_EQ(script.shown().size(), 1);
        click(updater, "BitBtn2");
    });
    batch("N5");
    EXPECT_TRUE(bonus().isEmpty());

    // The formula is worked out from each row's own columns: 6000 in 工资1 gives 600 in 工资3.
    assign("绩效奖金", u"工资1*0.1"_s);
    script.clear();
    // The answer is laid ready before batch(), because the confirmation comes up while the entry
    // is being triggered.
    script.answer(Prompt::Answer::Yes);
    batch("N5");
    EXPECT_EQ(script.texts(), (QStringList{u"即将要修改查询后的工资档案数据，是否继续？"_s, u"修改查询后的数据成功！"_s}));
    EXPECT_EQ(script.shown().first().caption, u"修改确认"_s);
    EXPECT_EQ(bonus(), QStringList{u"生产人员|2024-06|A001|600"_s}) << "the locked 2024-01 row untouched";

    // 修改全部数据: every unlocked row of the set within the scope.
    sheet->recordSet().setRecNo(1);
    assign("绩效奖金", u"1"_s);
    script.clear();
    script.answer(Prompt::Answer::Yes);
    batch("N4");
    EXPECT_EQ(script.last().text, u"修改全部数据成功！"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [工资管理] where [工资3]=1"_s).toInt(), 6)
        << "2024-06 and 2024-07 of 生产人员 for A001..A003";
    // The 600 of the first batch has become 1 as well, so no other value than 0 or 1 is left.
    EXPECT_EQ(db().scalar(u"select count(*) from [工资管理] where [工资3]<>1 and [工资3]<>0"_s).toInt(), 0);
    // The sheet held the 2 queried rows before; now it lists 3 months by 3 employees, the locked
    // month included.
    EXPECT_EQ(sheet->recordSet().recordCount(), 9) << "全部记录 afterwards";

    // On a locked row the menu does not open.
    sheet->recordSet().setRecNo(9); // 2024-01
    ASSERT_TRUE(sheet->sheet()->locked());
    script.clear();
    // Clicked directly and not through batch(), which would trigger an entry even with the menu
    // closed.
    sheet->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    EXPECT_EQ(script.texts(), QStringList{u"当前月份工资已经锁定！"_s});
}

TEST_P(SalarySheetDialogs, TheCardShowsTheSetsItemsAndFollowsTheLock)
{
    db().exec(u"update [工资帐套项目] set [是否显示]=? where [工资项目]='绩效奖金'"_s, {false});
    openSheet();
    auto *card = windows->as<SheetCardForm>(u"TfrmGongziEdit"_s);
    ASSERT_NE(card, nullptr);
    // On a locked row the card does not open.
    sheet->recordSet().setRecNo(9);
    script.clear();
    sheet->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
    EXPECT_EQ(script.texts(), QStringList{u"当前月份工资已经锁定！"_s});

    sheet->recordSet().setRecNo(1); // 2024-07 A001
    // Without this flag a card that never opens would skip the checks in the handler and the test
    // would still pass.
    bool shown = false;
    whenShown(card, [&] {
        shown = true;
        EXPECT_EQ(card->windowTitle(), u"修改工资信息"_s);
        EXPECT_TRUE(card->itemLabel(3)->isVisible()) << "an item hidden in the grid is on the card";
        EXPECT_EQ(card->itemLabel(1)->text(), u"基本工资:"_s);
        // The set has no item in slot 2, so its label stays hidden, unlike slot 3, whose item is
        // only switched off for the grid.
        EXPECT_FALSE(card->itemLabel(2)->isVisible());
        EXPECT_TRUE(card->valuePanel()->isEnabled());
        // Walking onto the locked month disables the values, and back enables them.
        card->strip()->button(RecordNavigation::Move::Last)->click();
        // Read from the sheet's record set although the card's button was clicked: the card moves
        // the sheet's own current record.
        EXPECT_EQ(sheet->recordSet().value(u"所属月份"_s).toString(), u"2024-01"_s);
        EXPECT_FALSE(card->valuePanel()->isEnabled());
        card->strip()->button(RecordNavigation::Move::First)->click();
        // The card has to be back on 2024-07 A001 before the typing below, since the last check
        // looks for the 88 in that row.
        EXPECT_TRUE(card->valuePanel()->isEnabled());
        // A typed value is posted when the card moves on.
        typeInto(card->itemEdit(3), u"88"_s);
        card->strip()->button(RecordNavigation::Move::Next)->click();
        card->close();
    });
    sheet->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(bonus(), QStringList{u"生产人员|2024-07|A001|88"_s});
}

TEST_P(SalarySheetDialogs, TheCardsStepsMoveTheSheetsCurrentRow)
{
    openSheet();
    sheet->show();
    DataGrid *grid = sheet->grid();
    QTableView *view = grid->view();
    // The operator picks the second row with the mouse and opens the card.
    const QRect second = view->visualRect(grid->model()->index(1, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(sheet->recordSet().recNo(), 2);
    auto *card = windows->as<SheetCardForm>(u"TfrmGongziEdit"_s);
    ASSERT_NE(card, nullptr);
    const auto highlighted = [view] {
        QList<int> rows;
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    };
    QList<std::pair<int, QList<int>>> seen; // the grid's current row and highlighted rows after each step
    whenShown(card, [&] {
        for (const char *button : {"nextButton", "nextButton", "priorButton", "firstButton"}) {
            click(card, button);
            seen.append({view->currentIndex().row(), highlighted()});
        }
        card->close();
    });
    sheet->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
    // From row 1 the steps go to 2, 3, back to 2 and then to 0. Each pair requires the current row
    // and the highlight to agree, with exactly one row highlighted.
    const QList<std::pair<int, QList<int>>> expected = {{2, {2}}, {3, {3}}, {2, {2}}, {0, {0}}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(sheet->recordSet().recNo(), 1);
    EXPECT_EQ(grid->markedCount(), 1) << "the highlight moved, no second row was marked";
}

} // namespace
