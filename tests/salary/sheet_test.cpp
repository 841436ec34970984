// The monthly salary sheet as an operator drives it: opened from the month
// window on a set and month, the set's items as columns, the lock, the
// member refresh and 数据清零 with their refusals and failures.
#include "setup_fixture.h"

#include "frame/records/refusal.h"
#include "frame/records/sheetcard.h"
#include "frame/shell/framewindows.h"
#include "platform/ui/datagrid.h"
#include "salary/payroll/salarycopydialogs.h"
#include "salary/payroll/salaryprint.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/gongziMonth.h"
#include "salary/setup/salarymonths.h"
#include "support/failingwrites.h"
#include "support/promptwhileothersact.h"
#include "frame/records/monthlysheetpart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTableView>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Set 生产人员 with the members A001 张三 (生产部), A002 李四 (生产部\一车间)
// and A004 赵六 (销售部, outside admin's scope), the month 2024-06 made of
// them, and an older month 2024-05; the items 基本工资 (工资1, 2 decimals),
// 奖金 (工资2, hidden) and 扣款 (工资5, 6 decimals, width 90).
class SalarySheetWindow : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        registerFrameWindows(*windows);
        for (const auto &[no, name, department, bank] :
             {std::tuple{"A001", "张三", "总公司\\生产部", "6222001"}, std::tuple{"A002", "李四", "总公司\\生产部\\一车间", "6222002"},
              std::tuple{"A004", "赵六", "总公司\\销售部", "6222004"}, std::tuple{"A005", "钱七", "总公司\\生产部", "6222005"}})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[身份证号],[银行账号]) values (?,?,?,'工人',?,?)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name), QString::fromUtf8(department), u"1101011990"_s + QString::fromLatin1(no),
                       QString::fromLatin1(bank)});
        insertSet(u"生产人员"_s);
        insertSet(u"管理人员"_s);
        for (const char *no : {"A001", "A002", "A004"})
            db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                        "select '生产人员',[编号],[姓名],[所属部门] from [人事档案] where [编号]=?"_s,
                      {QString::fromLatin1(no)});
        db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) values "
                    "('生产人员',1,'基本工资',2,70,?,'无'),('生产人员',2,'奖金',2,70,?,'无'),"
                    "('生产人员',5,'扣款',6,90,?,'无'),('生产人员',61,'超出',2,70,?,'无')"_s,
                  {true, false, true, true});
        ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2024-05"_s), 3);
        ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2024-06"_s), 3);
        ASSERT_EQ(SalaryMonths::create(db(), u"管理人员"_s, u"2024-06"_s), 0);
        db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[工资1]) "
                    "values ('管理人员','2024-06','A001','张三','总公司\\生产部',7)"_s);
        db().exec(u"update [工资管理] set [工资1]=1000.5,[工资2]=200,[工资5]=1.234567"_s);
        db().exec(u"update [系统信息] set [起征额]=5000"_s);
        sheet = windows->as<TfrmGongzi>(u"TfrmGongzi"_s);
        ASSERT_NE(sheet, nullptr);
    }
    // The month window's 打开月份工资 on `month`, the sheet driven by `act` while it shows.
    void openMonth(const QString &month, const std::function<void()> &act)
    {
        auto *window = open<TfrmGongziMonth>("TfrmGongziMonth");
        window->chooseSet(window->ComboBox1()->findText(u"生产人员"_s));
        const QList<QTreeWidgetItem *> items = window->ListView1()->findItems(month, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty());
        window->ListView1()->setCurrentItem(items.first());
        whenShown(sheet, [this, act] {
            act();
            sheet->close();
        });
        click(window, "BitBtn3");
    }
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < sheet->recordSet().recordCount(); ++r)
            out << sheet->recordSet().valueAt(r, u"所属月份"_s).toString() + u"/"_s
                       + sheet->recordSet().valueAt(r, u"员工编号"_s).toString();
        return out;
    }
    void refresh(const char *entry)
    {
        click(sheet, "SpeedButton5");
        QMenu *menu = sheet->findChild<QMenu *>(u"PopupMenu3"_s);
        menu->hide();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QString::fromLatin1(entry))
                a->trigger();
        }
    }
    // 读取数据, then the menu's entry `entry`.
    void readMenu(const char *entry)
    {
        click(sheet, "SpeedButton3");
        QMenu *menu = sheet->findChild<QMenu *>(u"PopupMenu8"_s);
        ASSERT_NE(menu, nullptr);
        menu->hide();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QString::fromLatin1(entry))
                a->trigger();
        }
    }
    void chooseMonth(const char *month)
    {
        QComboBox *combo = sheet->sheet()->monthCombo();
        const int index = combo->findText(QString::fromLatin1(month));
        ASSERT_GE(index, 0) << month;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    QStringList rows(const QStringList &columns = {u"工资帐套"_s, u"所属月份"_s, u"员工编号"_s, u"工资1"_s, u"工资5"_s, u"锁定"_s})
    {
        return tableRows(db(), u"工资管理"_s, columns, u"order by [工资帐套],[所属月份],[员工编号]"_s);
    }

    TfrmGongzi *sheet = nullptr;
};
KORVAN_ENGINES(SalarySheetWindow);

TEST_P(SalarySheetWindow, OpeningAMonthShowsTheScopesRowsWithTheSetsItems)
{
    openMonth(u"2024-06"_s, [this] {
        EXPECT_EQ(sheet->windowTitle(), u"【生产人员】工资档案管理"_s);
        EXPECT_EQ(sheet->gzztName(), u"生产人员"_s);
        EXPECT_TRUE(sheet->isManageMode());
        // A001 and A002 in the scope; A004 of 销售部 and the other set's row not.
        EXPECT_EQ(listed(), (QStringList{u"2024-06/A001"_s, u"2024-06/A002"_s}));
        EXPECT_EQ(sheet->sheet()->selectedMonth(), u"2024-06"_s);
        QStringList months;
        for (int i = 0; i < sheet->sheet()->monthCombo()->count(); ++i)
            months << sheet->sheet()->monthCombo()->itemText(i);
        EXPECT_EQ(months, (QStringList{u"2024-06"_s, u"2024-05"_s}));
        EXPECT_EQ(sheet->taxThreshold(), u"5000"_s);

        DataGrid *grid = sheet->grid();
        EXPECT_EQ(grid->frozenColumns(), 4);
        const int basic = grid->columnOf(u"工资1"_s);
        const int bonus = grid->columnOf(u"工资2"_s);
        const int deduction = grid->columnOf(u"工资5"_s);
        const QList<GridColumn> columns = grid->columns();
        // Grid column 0 is the row-number column, shown or not.
        auto column = [&](int c) { return columns.at(c - 1); };
        EXPECT_TRUE(column(basic).visible);
        EXPECT_EQ(column(basic).title, u"基本工资"_s);
        EXPECT_EQ(column(basic).format, u"0.00"_s);
        EXPECT_FALSE(column(bonus).visible) << "an item not shown has no column";
        EXPECT_EQ(column(deduction).title, u"扣款"_s);
        EXPECT_EQ(column(deduction).width, 90);
        EXPECT_EQ(grid->cellText(0, deduction), u"1.234567"_s);
        EXPECT_EQ(grid->cellText(0, basic), u"1000.50"_s);
        EXPECT_FALSE(column(grid->columnOf(u"工资3"_s)).visible);
        EXPECT_EQ(grid->footerText(grid->columnOf(u"工资帐套"_s)), u"合计"_s);
        EXPECT_TRUE(column(grid->columnOf(u"工资帐套"_s)).visible) << "the set column is no item column";
        EXPECT_EQ(grid->footerText(grid->columnOf(u"员工编号"_s)), u"2"_s);

        // 全部记录: every month of the set within the scope, the month given up.
        click(sheet, "SpeedButton14");
        EXPECT_TRUE(sheet->sheet()->selectedMonth().isEmpty());
        EXPECT_EQ(listed(), (QStringList{u"2024-06/A001"_s, u"2024-06/A002"_s, u"2024-05/A001"_s, u"2024-05/A002"_s}));
        chooseMonth("2024-05");
        EXPECT_EQ(listed(), (QStringList{u"2024-05/A001"_s, u"2024-05/A002"_s}));
    });
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u","_s).toStdString();
}

// A cell typed as the operator types it: the editor opened with F2 on the
// row's item column, the text typed and confirmed with Enter, so the row
// waits to be stored.
void typeIntoCell(DataGrid *grid, int row, int column, const QString &text)
{
    QTableView *view = grid->view();
    view->setCurrentIndex(grid->model()->index(row, column));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    for (auto *line : view->viewport()->findChildren<QLineEdit *>()) {
        if (line->isVisible())
            editor = line;
    }
    ASSERT_NE(editor, nullptr) << "no cell editor";
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// Closing the sheet with a typed cell that cannot be stored: each way of
// closing says why and asks the edit windows' question; No keeps the sheet
// open on the row as typed, Yes drops the row and closes. Nothing is written.
TEST_P(SalarySheetWindow, ClosingWithARefusedCellAsksBeforeTheRowIsDropped)
{
    const QStringList before = rows();
    bool closed = false;
    openMonth(u"2024-06"_s, [&] {
        DataGrid *grid = sheet->grid();
        const int basic = grid->columnOf(u"工资1"_s);
        typeIntoCell(grid, 0, basic, u"12x"_s);
        ASSERT_TRUE(sheet->recordSet().isEditing());
        const struct {
            const char *way;
            std::function<void()> close;
        } ways[] = {
            {"Escape", [&] { QTest::keyClick(grid->view(), Qt::Key_Escape); }},
            {"关闭窗口", [&] { click(sheet, "SpeedButton8"); }},
            {"the title bar's close", [&] { sheet->close(); }},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(way.way);
            script.clear();
            script.answer(Prompt::Answer::No);
            way.close();
            EXPECT_TRUE(sheet->isVisible()) << "No keeps the sheet open";
            ASSERT_EQ(script.shown().size(), 2) << script.texts().join(u"|"_s).toStdString();
            EXPECT_EQ(script.shown().at(0).text, u"【基本工资】必须输入数字！"_s);
            const ScriptedPrompt::Shown &question = script.shown().at(1);
            EXPECT_EQ(question.kind, ScriptedPrompt::Kind::Question);
            EXPECT_EQ(question.text, u"数据还没有保存，是否确定关闭窗口？"_s);
            EXPECT_EQ(question.caption, u"确认"_s);
            EXPECT_EQ(question.buttons, Prompt::Buttons::YesNo);
            EXPECT_EQ(question.icon, Prompt::Icon::Exclamation);
            EXPECT_TRUE(sheet->recordSet().isEditing()) << "the row waits as typed";
            EXPECT_EQ(sheet->recordSet().value(u"工资1"_s).toString(), u"12x"_s);
            EXPECT_EQ(sheet->recordSet().recNo(), 1);
            EXPECT_EQ(rows(), before);
        }
        script.clear();
        script.answer(Prompt::Answer::Yes);
        QTest::keyClick(grid->view(), Qt::Key_Escape);
        closed = !sheet->isVisible();
        EXPECT_EQ(script.shown().size(), 2) << script.texts().join(u"|"_s).toStdString();
        EXPECT_FALSE(sheet->recordSet().isEditing()) << "Yes drops the row";
    });
    EXPECT_TRUE(closed) << "Yes closes the sheet";
    EXPECT_EQ(rows(), before);
}

// A typed number the sheet cannot store is named by its item, as the grid's
// title and the card's label show it (奖金 is on the card only), and said in
// the same 提示 box wherever it is met: leaving the row in the grid, or 保存信息
// on the card. Nothing is written and the row waits as typed.
TEST_P(SalarySheetWindow, ARefusedTypedNumberIsNamedByItsItemInOneKindOfBox)
{
    const QStringList before = rows({u"所属月份"_s, u"员工编号"_s, u"工资1"_s, u"工资2"_s});
    openMonth(u"2024-06"_s, [&] {
        DataGrid *grid = sheet->grid();
        const int basic = grid->columnOf(u"工资1"_s);
        auto *card = windows->as<SheetCardForm>(u"TfrmGongziEdit"_s);
        ASSERT_NE(card, nullptr);
        const struct {
            const char *way;
            std::function<void()> type;
            const char *field;
            const char *message;
        } ways[] = {
            {"grid", [&] {
                 typeIntoCell(grid, 0, basic, u"12x"_s);
                 grid->view()->setCurrentIndex(grid->model()->index(1, basic));
             }, "工资1", "【基本工资】必须输入数字！"},
            {"card", [&] {
                 whenShown(card, [&] {
                     typeInto(card->itemEdit(2), u"2x"_s);
                     click(card, "saveButton");
                     click(card, "closeButton");
                 });
                 click(sheet, "SpeedButton2");
             }, "工资2", "【奖金】必须输入数字！"},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(way.way);
            script.clear();
            way.type();
            ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"|"_s).toStdString();
            EXPECT_EQ(script.last().text, QString::fromUtf8(way.message));
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_TRUE(sheet->recordSet().isEditing()) << "the row waits as typed";
            EXPECT_EQ(sheet->recordSet().recNo(), 1);
            EXPECT_EQ(rows({u"所属月份"_s, u"员工编号"_s, u"工资1"_s, u"工资2"_s}), before);
            sheet->recordSet().cancel();
        }
    });
}

// Another workstation changes the set's items after the operator read their
// titles (the grid when the month opened, the card when it showed) and
// before the row is saved: a value typed under 基本工资 is refused when
// 基本工资 was renamed, moved to another 序号, or deleted and its column
// given to a new item; nothing is written and the row waits as typed. A
// change of another item, or of the same name in another set, leaves the
// save alone.
TEST_P(SalarySheetWindow, ACellTypedUnderAnItemChangedMeanwhileIsNotWrittenToItsOldColumn)
{
    std::unique_ptr<Db> other = testDb().connectAgain();
    const QString refused = u"项目【基本工资】已在其他工作站被改名、改序号或删除，没有保存任何数据，请刷新后重新输入！"_s;
    const struct {
        const char *change;
        const char *sql;
        bool saved;
    } cases[] = {
        {"renamed", "update [工资帐套项目] set [工资项目]='岗位工资' where [工资帐套]='生产人员' and [序号]=1", false},
        {"renumbered", "update [工资帐套项目] set [序号]=3 where [工资帐套]='生产人员' and [工资项目]='基本工资'", false},
        {"deleted and another added",
         "delete from [工资帐套项目] where [工资帐套]='生产人员' and [序号]=1;"
         "insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
         "values ('生产人员',1,'岗位工资',2,70,null,'无')",
         false},
        {"another item renamed", "update [工资帐套项目] set [工资项目]='津贴' where [工资帐套]='生产人员' and [序号]=5", true},
        {"moved in another set",
         "insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
         "values ('管理人员',1,'基本工资',2,70,null,'无');"
         "update [工资帐套项目] set [序号]=3 where [工资帐套]='管理人员' and [工资项目]='基本工资'",
         true},
    };
    const auto change = [&](const char *sql) {
        for (const QString &statement : QString::fromUtf8(sql).split(QLatin1Char(';')))
            other->exec(statement);
    };
    const auto a001 = [this] {
        return db().scalar(u"select [工资1] from [工资管理] where [工资帐套]='生产人员' and [所属月份]='2024-06' "
                           "and [员工编号]='A001'"_s).toString();
    };
    openMonth(u"2024-06"_s, [&] {
        DataGrid *grid = sheet->grid();
        const int basic = grid->columnOf(u"工资1"_s);
        auto *card = windows->as<SheetCardForm>(u"TfrmGongziEdit"_s);
        ASSERT_NE(card, nullptr);
        // Each way types `value` into 基本工资 of A001, has the other
        // workstation change the items, and saves.
        const struct {
            const char *way;
            std::function<void(const char *sql, const QString &value)> typeAndSave;
        } ways[] = {
            {"grid", [&](const char *sql, const QString &value) {
                 typeIntoCell(grid, 0, basic, value);
                 change(sql);
                 grid->view()->setCurrentIndex(grid->model()->index(1, basic));
             }},
            {"card", [&](const char *sql, const QString &value) {
                 sheet->recordSet().setRecNo(1);
                 whenShown(card, [&] {
                     typeInto(card->itemEdit(1), value);
                     change(sql);
                     click(card, "saveButton");
                     click(card, "closeButton");
                 });
                 click(sheet, "SpeedButton2");
             }},
        };
        int typed = 10;
        for (const auto &way : ways) {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(way.way) + " / " + c.change);
                const QString value = QString::number(++typed);
                const QStringList before = rows();
                const QString stored = a001();
                script.clear();
                way.typeAndSave(c.sql, value);
                if (c.saved) {
                    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"/"_s).toStdString();
                    EXPECT_EQ(a001().toDouble(), value.toDouble());
                } else {
                    ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"/"_s).toStdString();
                    EXPECT_EQ(script.last().text, refused);
                    EXPECT_EQ(script.last().caption, u"提示"_s);
                    EXPECT_EQ(sheet->recordSet().state(), RecordSet::State::Edit) << "the row stays pending";
                    EXPECT_EQ(sheet->recordSet().value(u"工资1"_s).toString(), value);
                    EXPECT_EQ(sheet->recordSet().recNo(), 1);
                    EXPECT_EQ(rows(), before);
                    EXPECT_EQ(a001(), stored);
                }
                if (sheet->recordSet().isEditing())
                    sheet->recordSet().cancel();
                // The items as the sheet read them, for the next case.
                other->exec(u"delete from [工资帐套项目] where [工资帐套]='管理人员' or [序号]=1 or [工资项目]='基本工资'"_s);
                other->exec(u"update [工资帐套项目] set [工资项目]='扣款' where [工资帐套]='生产人员' and [序号]=5"_s);
                other->exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                              "values ('生产人员',1,'基本工资',2,70,?,'无')"_s,
                            {true});
            }
        }
    });
}

// A typed cell that can be stored is stored when the sheet closes, without
// a question.
TEST_P(SalarySheetWindow, ClosingStoresATypedCellThatCanBeStored)
{
    openMonth(u"2024-06"_s, [&] {
        DataGrid *grid = sheet->grid();
        typeIntoCell(grid, 0, grid->columnOf(u"工资1"_s), u"1234.5"_s);
        ASSERT_TRUE(sheet->recordSet().isEditing());
        QTest::keyClick(grid->view(), Qt::Key_Escape);
        EXPECT_FALSE(sheet->isVisible());
    });
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(db().scalar(u"select [工资1] from [工资管理] where [工资帐套]='生产人员' and [所属月份]='2024-06' "
                          "and [员工编号]='A001'"_s).toDouble(),
              1234.5);
}

TEST_P(SalarySheetWindow, ALockedMonthIsYellowReadOnlyAndRefusesEveryRun)
{
    SalaryMonths::table(u"生产人员"_s).setLocked(db(), u"2024-05"_s, true);
    openMonth(u"2024-06"_s, [this] {
        click(sheet, "SpeedButton14");
        DataGrid *grid = sheet->grid();
        EXPECT_FALSE(sheet->sheet()->locked());
        EXPECT_FALSE(grid->isReadOnly());
        sheet->recordSet().setRecNo(3); // 2024-05 A001, locked
        EXPECT_TRUE(sheet->sheet()->locked());
        EXPECT_TRUE(grid->isReadOnly());
        EXPECT_EQ(grid->cellBackground(2, grid->columnOf(u"工资1"_s)), QColor(255, 255, 0));
        EXPECT_NE(grid->cellBackground(0, grid->columnOf(u"工资1"_s)), QColor(255, 255, 0));
        sheet->recordSet().setRecNo(1);
        EXPECT_FALSE(grid->isReadOnly());

        // Another workstation locks 2024-06 through a row outside the scope only.
        chooseMonth("2024-06");
        db().exec(u"update [工资管理] set [锁定]=? where [员工编号]='A004' and [所属月份]='2024-06'"_s, {true});
        const QStringList before = rows();
        const std::function<void()> runs[] = {
            [&] { click(sheet, "SpeedButton21"); },
            [&] { refresh("N1"); },
            [&] { refresh("N2"); },
            [&] { refresh("N3"); },
        };
        for (const auto &run : runs) {
            script.clear();
            run();
            EXPECT_EQ(script.texts(), QStringList{u"当前月份工资已经锁定！"_s});
        }
        EXPECT_EQ(rows(), before);
        // The other set's month of the same name is not locked by it.
        db().exec(u"update [工资管理] set [锁定]=? where [工资帐套]='生产人员'"_s, {false});
        db().exec(u"update [工资管理] set [锁定]=? where [工资帐套]='管理人员'"_s, {true});
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton21");
        EXPECT_EQ(script.last().text, u"2024-06工资信息清零完毕！"_s);
    });
}

// Another workstation locks the month while this one's question is open:
// each run reads the lock as it writes, refuses with the lock message and
// changes nothing.
TEST_P(SalarySheetWindow, ALockSetWhileTheQuestionIsOpenRefusesEveryRun)
{
    std::unique_ptr<Db> other = testDb().connectAgain();
    const auto setLock = [&](bool locked) {
        other->exec(u"update [工资管理] set [锁定]=? where [工资帐套]='生产人员' and [所属月份]='2024-06'"_s, {locked});
    };
    openMonth(u"2024-06"_s, [&] {
        const std::pair<const char *, std::function<void()>> runs[] = {
            {"工资计算", [&] { click(sheet, "SpeedButton12"); }}, {"数据清零", [&] { click(sheet, "SpeedButton21"); }},
            {"接口数据", [&] { click(sheet, "SpeedButton10"); }}, {"N1", [&] { refresh("N1"); }},
            {"N2", [&] { refresh("N2"); }},                       {"N3", [&] { refresh("N3"); }},
        };
        for (const auto &[name, run] : runs)
            expectRefusedWhenLockedMeanwhile(name, run, setLock, u"当前月份工资已经锁定！"_s, [&] { return rows(); });
    });
}

// A month-wide run whose writes fail inside its transaction (refused, on a
// read-only file, with the server process gone): the operator reads the run
// and the month in Chinese first, the database's first line after it; the
// month is as it was and no completion is said. Without the failure every
// run goes through.
TEST_P(SalarySheetWindow, AFailedRunNamesItselfAndTheMonthAndLeavesTheMonthAsItWas)
{
    const qint64 deduction =
        db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]='生产人员' and [序号]=5"_s).toLongLong();
    insertFormula(deduction, u"工资1*0.1"_s);
    db().exec(u"update [工资帐套项目] set [系统接口]='基本工资' where [工资帐套]='生产人员' and [序号]=1"_s);
    // A005 joins the set and A002 leaves it: each refresh has a row to write.
    db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                "values ('生产人员','A005','钱七','总公司\\生产部')"_s);
    db().exec(u"delete from [工资帐套员工] where [员工编号]='A002'"_s);
    openMonth(u"2024-06"_s, [&] {
        chooseMonth("2024-06");
        expectFailedRunsTold(db(), engine(), script, u"工资管理"_s, u"2024-06"_s,
                             {{"工资计算", [&] { click(sheet, "SpeedButton12"); }, "2024-06工资计算完毕！"},
                              // A005 has no row yet: the run offers 人事刷新 first.
                              {"取得接口数据", [&] { click(sheet, "SpeedButton10"); }, "操作完毕！", 2},
                              {"工资清零", [&] { click(sheet, "SpeedButton21"); }, "2024-06工资信息清零完毕！"},
                              {"人事变动刷新", [&] { refresh("N1"); }, "人事变动刷新成功！"},
                              {"人事变动刷新", [&] { refresh("N2"); }, "人事变动刷新成功！"},
                              {"人事变动刷新", [&] { refresh("N3"); }, "人事变动刷新成功！"}},
                             [&] { return rows(); }, [&] { return sheet->sheet()->selectedMonth(); });
    });
}

TEST_P(SalarySheetWindow, TheRefreshMakesTheMonthsRowsTheSetsMembersOfTheScope)
{
    // A005 joined the set and A002 left it; a member without a number does
    // not stop the refresh. The operator of 一车间 refreshes A002 out of the
    // month, but neither adds 生产部's A005 nor touches 销售部's A004.
    db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) values "
                "('生产人员','A005','钱七','总公司\\生产部'),('生产人员',null,'无编号','总公司\\生产部')"_s);
    db().exec(u"delete from [工资帐套员工] where [员工编号]='A002'"_s);
    db().exec(u"update [人事档案] set [职务]='组长',[银行账号]='6222111' where [编号]='A001'"_s);
    dm.op.depRight = u"总公司\\生产部\\一车间"_s;
    openMonth(u"2024-06"_s, [this] {
        // No month chosen: the refresh asks for one.
        click(sheet, "SpeedButton14");
        script.clear();
        refresh("N3");
        EXPECT_EQ(script.texts(), QStringList{u"请选择要进行人事变动刷新的工资月份！"_s});
        chooseMonth("2024-06");

        const struct {
            const char *entry;
            const char *question;
        } entries[] = {
            {"N1", "是否确定刷新入职人员到【2024-06】工资表中？"},
            {"N2", "是否确定刷新离职人员出【2024-06】工资表？"},
            {"N3", "是否确定刷新【2024-06】人事变动信息，是否继续？"},
        };
        const QStringList before = rows();
        for (const auto &e : entries) {
            script.clear();
            script.answer(Prompt::Answer::No);
            refresh(e.entry);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(e.question)});
            EXPECT_EQ(script.last().icon, Prompt::Icon::Question);
            EXPECT_EQ(rows(), before) << e.entry;
        }
        script.clear();
        script.answer(Prompt::Answer::Yes);
        refresh("N3");
        EXPECT_EQ(script.last().text, u"人事变动刷新成功！\n以下 1 名帐套人员不在您的管理范围内，没有加入本月工资表：A005 钱七。"
                                        "需由管理其所在部门的操作员刷新。"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    });
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"银行账号"_s, u"工资1"_s},
                        u"where [工资帐套]='生产人员' and [所属月份]='2024-06' order by [员工编号]"_s),
              (QStringList{u"A001|张三|总公司\\生产部|组长|6222111|1000.5"_s, u"A004|赵六|总公司\\销售部|工人|6222004|1000.5"_s}));
    EXPECT_EQ(db().scalar(u"select count(*) from [工资管理] where [锁定]="_s + db().dialect().boolLiteral(true)).toInt(), 0);
    // 生产部's operator adds A005.
    EXPECT_EQ(SalarySheet::addJoiners(db(), u"总公司\\生产部"_s, u"生产人员"_s, u"2024-06"_s), 1);
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s},
                        u"where [工资帐套]='生产人员' and [所属月份]='2024-06' and [员工编号]='A005'"_s),
              QStringList{u"A005|0"_s});
    // Other months and sets untouched.
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s}, u"where [工资帐套]='生产人员' and [所属月份]='2024-05' order by [员工编号]"_s),
              (QStringList{u"A001"_s, u"A002"_s, u"A004"_s}));
    EXPECT_EQ(countOf("工资管理", u"管理人员"_s), 1);
}

TEST_P(SalarySheetWindow, ZeroingClearsTheSetsMonthOnlyAndAFailureLeavesItAsItWas)
{
    openMonth(u"2024-06"_s, [this] {
        click(sheet, "SpeedButton14");
        script.clear();
        click(sheet, "SpeedButton21");
        EXPECT_EQ(script.texts(), QStringList{u"请选择要清零的工资月份！"_s});
        chooseMonth("2024-06");

        const QStringList before = rows();
        {
            DbRefusal refusal(db(), u"工资管理"_s, u"update"_s, u"new.\"员工编号\"='A002'"_s, u"清零被拒绝"_s);
            script.clear();
            script.answer(Prompt::Answer::Yes);
            click(sheet, "SpeedButton21");
            ASSERT_EQ(script.shown().size(), 2);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
            EXPECT_TRUE(script.last().text.contains(u"清零被拒绝"_s));
            EXPECT_EQ(rows(), before);
            refusal.lift();
        }
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton21");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定清零【2024-06】工资信息？"_s, u"2024-06工资信息清零完毕！"_s}));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_EQ(sheet->sheet()->selectedMonth(), u"2024-06"_s);
    });
    QString anyItem;
    for (int n = 1; n <= 60; ++n)
        anyItem += u" or [工资%1]<>0"_s.arg(n);
    // All three rows of the month, A004 outside the scope included; 2024-05 and the other set keep theirs.
    EXPECT_EQ(db().scalar(u"select count(*) from [工资管理] where [工资帐套]='生产人员' and [所属月份]='2024-06' and (1=0"_s + anyItem
                          + u")"_s)
                  .toInt(),
              0);
    EXPECT_EQ(db().scalar(u"select count(*) from [工资管理] where [工资1]=1000.5"_s).toInt(), 4);
}

// What the refresh passed by is said after its message, for the operator's
// scope: members it did not add and rows of former members it kept, whom
// the archive holds in a department outside the scope or without one.
// Another operator's refresh names what his scope leaves.
TEST_P(SalarySheetWindow, TheRefreshNamesTheMembersItPassedBy)
{
    // A005 (生产部) and A006 (no department) join the set; A002 (一车间) and
    // A004 (销售部) leave it.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('A006','孙八',null)"_s);
    db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名]) values "
                "('生产人员','A005','钱七'),('生产人员','A006','孙八')"_s);
    db().exec(u"delete from [工资帐套员工] where [员工编号] in ('A002','A004')"_s);
    const QString noDepartment =
        u"以下 1 名帐套人员在人事档案中没有所属部门，没有加入本月工资表：A006 孙八。需先在人事档案中填写其所属部门。"_s;
    const auto refreshed = [&](const char *entry) {
        script.clear();
        script.answer(Prompt::Answer::Yes);
        refresh(entry);
        return script.last().text;
    };
    openMonth(u"2024-06"_s, [&] {
        chooseMonth("2024-06");
        EXPECT_EQ(refreshed("N3"), u"人事变动刷新成功！\n"
                                   "以下 1 名已不在帐套中的员工不在您的管理范围内，没有移出本月工资表：A004 赵六。"
                                   "需由管理其所在部门的操作员刷新。\n"_s
                                       + noDepartment);
        EXPECT_EQ(listed(), (QStringList{u"2024-06/A001"_s, u"2024-06/A005"_s}));

        // The whole company's operator removes A004; A006 has no department still.
        dm.op.depRight = u"总公司"_s;
        EXPECT_EQ(refreshed("N2"), u"人事变动刷新成功！"_s);
        EXPECT_EQ(refreshed("N1"), u"人事变动刷新成功！\n"_s + noDepartment);
        db().exec(u"update [人事档案] set [所属部门]='总公司\\生产部' where [编号]='A006'"_s);
        EXPECT_EQ(refreshed("N3"), u"人事变动刷新成功！"_s);
    });
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s},
                        u"where [工资帐套]='生产人员' and [所属月份]='2024-06' order by [员工编号]"_s),
              (QStringList{u"A001"_s, u"A005"_s, u"A006"_s}));
}

// Members without a row in the month get no interface data: before the run
// the operator is told who, and offered 人事刷新 for his scope first: 取消
// does nothing, 否 fetches for the rows there are, 是 adds the members of his
// scope and then fetches. An operator whose scope adds none of them is only
// asked whether to go on.
TEST_P(SalarySheetWindow, MembersWithoutARowAreNamedBeforeTheInterfaceRun)
{
    db().exec(u"update [工资帐套项目] set [系统接口]='基本工资' where [工资帐套]='生产人员' and [序号]=1"_s);
    db().exec(u"update [人事档案] set [基本工资]=3000"_s);
    // A005 (生产部) and A006 (销售部) join the set after June was made.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values ('A006','周九','总公司\\销售部',3000)"_s);
    db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名]) values "
                "('生产人员','A005','钱七'),('生产人员','A006','周九')"_s);
    const QString question = u"【2024-06】的工资表中没有以下 1 名帐套人员，他们不会取得接口数据：A005 钱七。\n"
                               "另有 1 名员工不在您的管理范围内，需由管理其所在部门的操作员用【人事刷新】把他们加入工资表。\n"
                               "是否先用【人事刷新】把您管理范围内的入职人员加入该月工资表，再取数？\n"
                               "选择「是」先刷新再取数，「否」只为工资表中已有的人员取数，「取消」不取数。"_s;
    const auto june = [&] {
        return tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s},
                         u"where [工资帐套]='生产人员' and [所属月份]='2024-06' order by [员工编号]"_s);
    };
    openMonth(u"2024-06"_s, [&] {
        chooseMonth("2024-06");
        const QStringList before = june();
        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::Cancel);
        click(sheet, "SpeedButton10");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定取得【2024-06】工资接口数据？"_s, question}));
        EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNoCancel);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(june(), before);

        // 财务部's operator adds none of them: he is asked whether to go on.
        dm.op.depRight = u"总公司\\财务部"_s;
        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::No);
        click(sheet, "SpeedButton10");
        EXPECT_EQ(script.texts().value(1), u"【2024-06】的工资表中没有 2 名帐套人员，他们不会取得接口数据。\n"
                                           "其中 2 名不在您的管理范围内，需由管理其所在部门的操作员用【人事刷新】把他们加入工资表。\n"
                                           "是否继续取数？"_s);
        EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
        EXPECT_EQ(june(), before);

        dm.op.depRight = u"总公司\\生产部"_s;
        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::No);
        click(sheet, "SpeedButton10");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定取得【2024-06】工资接口数据？"_s, question, u"操作完毕！"_s}));
        EXPECT_EQ(june(), (QStringList{u"A001|3000"_s, u"A002|3000"_s, u"A004|3000"_s}));

        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton10");
        EXPECT_EQ(script.last().text, u"操作完毕！"_s);
    });
    EXPECT_EQ(june(), (QStringList{u"A001|3000"_s, u"A002|3000"_s, u"A004|3000"_s, u"A005|3000"_s}));
}

// A member who joined after the month's attendance sheet was made has no
// row in it: before a run whose formulas read attendance items the members
// the operator's 人事刷新 adds are named, the others counted; 否 runs
// nothing, 是 counts their attendance items as 0. Each operator names those
// of his own scope.
TEST_P(SalarySheetWindow, MembersWithoutAttendanceAreNamedBeforeTheRun)
{
    const qint64 deduction =
        db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]='生产人员' and [序号]=5"_s).toLongLong();
    insertFormula(deduction, u"工资1-round(工资1/22*考勤1,2)+500"_s);
    db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1]) "
                "values ('2024-06','A001','张三','总公司\\生产部',2)"_s);
    // A002 of 一车间 and A004 of 销售部 have no attendance row.
    const QString production = u"【2024-06】的考勤表中没有以下 1 名员工的考勤记录：A002 李四。"
                                 "可以先在【考勤管理】中打开该月，用【人事刷新】把他们加入考勤表。\n"
                                 "另有 1 名员工不在您的管理范围内，需由管理其所在部门的操作员在【考勤管理】中用【人事刷新】把他们加入考勤表。\n"
                                 "工资公式用到的考勤项目对这些员工将按 0 计算。\n"
                                 "是否继续计算工资？"_s;
    const QString sales = u"【2024-06】的考勤表中没有以下 1 名员工的考勤记录：A004 赵六。"
                            "可以先在【考勤管理】中打开该月，用【人事刷新】把他们加入考勤表。\n"
                            "另有 1 名员工不在您的管理范围内，需由管理其所在部门的操作员在【考勤管理】中用【人事刷新】把他们加入考勤表。\n"
                            "工资公式用到的考勤项目对这些员工将按 0 计算。\n"
                            "是否继续计算工资？"_s;
    openMonth(u"2024-06"_s, [&] {
        chooseMonth("2024-06");
        const QStringList before = rows();
        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::No);
        click(sheet, "SpeedButton12");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定计算【2024-06】工资？"_s, production}));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
        EXPECT_EQ(rows(), before);

        dm.op.depRight = u"总公司\\销售部"_s;
        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::No);
        click(sheet, "SpeedButton12");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定计算【2024-06】工资？"_s, sales}));
        EXPECT_EQ(rows(), before);

        dm.op.depRight = u"总公司\\生产部"_s;
        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton12");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定计算【2024-06】工资？"_s, production, u"2024-06工资计算完毕！"_s}));
    });
    // 1000.5 - round(1000.5/22*2, 2) + 500 for A001; A002's and A004's days count as 0.
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资5"_s},
                        u"where [工资帐套]='生产人员' and [所属月份]='2024-06' order by [员工编号]"_s),
              (QStringList{u"A001|1409.55"_s, u"A002|1500.5"_s, u"A004|1500.5"_s}));
}

TEST_P(SalarySheetWindow, TheCalculationRunsOnTheChosenMonthOfTheSetOnly)
{
    const qint64 deduction =
        db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]='生产人员' and [序号]=5"_s).toLongLong();
    insertFormula(deduction, u"工资1*0.1"_s);
    openMonth(u"2024-06"_s, [this, deduction] {
        click(sheet, "SpeedButton14");
        script.clear();
        click(sheet, "SpeedButton12");
        EXPECT_EQ(script.texts(), QStringList{u"请选择要计算的工资月份！"_s});
        chooseMonth("2024-06");

        // Locked by another workstation since the sheet was shown.
        db().exec(u"update [工资管理] set [锁定]=? where [工资帐套]='生产人员' and [所属月份]='2024-06'"_s, {true});
        const QStringList before = rows();
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton12");
        EXPECT_EQ(script.texts(), QStringList{u"当前月份工资已经锁定！"_s});
        EXPECT_EQ(rows(), before);
        db().exec(u"update [工资管理] set [锁定]=?"_s, {false});
        const QStringList unlocked = rows();

        // A stored formula the grammar refuses stops the run before anything is written.
        db().exec(u"update [工资计算公式] set [公式]='工资1*(0.1' where [gsid]=?"_s, {deduction});
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton12");
        ASSERT_EQ(script.shown().size(), 2);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        EXPECT_TRUE(script.last().text.contains(u"扣款"_s)) << script.last().text.toStdString();
        EXPECT_EQ(rows(), unlocked);
        db().exec(u"update [工资计算公式] set [公式]='工资1*0.1' where [gsid]=?"_s, {deduction});

        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton12");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定计算【2024-06】工资？"_s, u"2024-06工资计算完毕！"_s}));
        EXPECT_EQ(sheet->sheet()->selectedMonth(), u"2024-06"_s);
    });
    // 1000.5 * 0.1 rounded to the item's six decimals, in the set's month only.
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"工资帐套"_s, u"所属月份"_s, u"员工编号"_s, u"工资5"_s},
                        u"where [工资5]<>1.234567 order by [工资帐套],[所属月份],[员工编号]"_s),
              (QStringList{u"生产人员|2024-06|A001|100.05"_s, u"生产人员|2024-06|A002|100.05"_s, u"生产人员|2024-06|A004|100.05"_s}));
}

TEST_P(SalarySheetWindow, ReadingAnotherMonthCopiesTheTickedItemsAsOneChange)
{
    db().exec(u"update [工资管理] set [工资1]=2000.25 where [所属月份]='2024-05' and [工资帐套]='生产人员'"_s);
    auto *dialog = windows->as<TfrmGongziRead>(u"TfrmGongziRead"_s);
    ASSERT_NE(dialog, nullptr);
    // 基本工资 ticked, 2024-05 chosen, Yes to the question.
    auto answer = [this, dialog] {
        whenShown(dialog, [this, dialog] {
            dialog->ComboBox1()->setCurrentIndex(dialog->ComboBox1()->findText(u"2024-05"_s));
            dialog->ListView1()->topLevelItem(0)->setCheckState(0, Qt::Checked);
            script.answer(Prompt::Answer::Yes);
            child<QPushButton>(dialog, "BitBtn1")->click();
        });
    };
    auto june = [this] {
        return tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s},
                         u"where [工资帐套]='生产人员' and [所属月份]='2024-06' order by [员工编号]"_s);
    };
    openMonth(u"2024-06"_s, [&] {
        click(sheet, "SpeedButton14");
        script.clear();
        click(sheet, "SpeedButton3");
        EXPECT_EQ(script.texts(), QStringList{u"请选择工资月份！"_s});
        chooseMonth("2024-06");
        const QStringList before = june();

        // A trigger refusing one row: the month as it was, no success message.
        {
            DbRefusal refusal(db(), u"工资管理"_s, u"update"_s, u"new.\"员工编号\"='A002'"_s, u"读取被拒绝"_s);
            answer();
            script.clear();
            readMenu("N6");
            ASSERT_EQ(script.shown().size(), 2);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
            EXPECT_TRUE(script.last().text.contains(u"读取被拒绝"_s));
            EXPECT_EQ(june(), before);
            refusal.lift();
        }
        // Locked by another workstation after the menu opened.
        whenShown(dialog, [this, dialog] {
            db().exec(u"update [工资管理] set [锁定]=? where [所属月份]='2024-06' and [员工编号]='A004'"_s, {true});
            dialog->ComboBox1()->setCurrentIndex(dialog->ComboBox1()->findText(u"2024-05"_s));
            dialog->ListView1()->topLevelItem(0)->setCheckState(0, Qt::Checked);
            script.answer(Prompt::Answer::Yes);
            child<QPushButton>(dialog, "BitBtn1")->click();
        });
        script.clear();
        readMenu("N6");
        EXPECT_EQ(script.last().text, u"当前月份工资已经锁定！"_s);
        EXPECT_EQ(june(), before);
        db().exec(u"update [工资管理] set [锁定]=?"_s, {false});

        // 销售部's A004 lies outside the operator's scope: his row is not
        // written, and he is named.
        answer();
        script.clear();
        readMenu("N6");
        EXPECT_EQ(script.last().text, u"数据读取成功！\n以下 1 名员工不在您的管理范围内，没有读取数据：A004 赵六。"
                                        "需由管理其所在部门的操作员读取。"_s);
        EXPECT_EQ(sheet->sheet()->selectedMonth(), u"2024-06"_s);
        EXPECT_EQ(sheet->recordSet().value(u"工资1"_s).toDouble(), 2000.25) << "the month listed again";
        EXPECT_EQ(june(), (QStringList{u"A001|2000.25"_s, u"A002|2000.25"_s, u"A004|1000.5"_s}));

        // The whole company's operator writes A004; A002, whom the archive
        // holds without a department now, is named instead.
        dm.op.depRight = u"总公司"_s;
        db().exec(u"update [人事档案] set [所属部门]=null where [编号]='A002'"_s);
        db().exec(u"update [工资管理] set [工资1]=3000 where [所属月份]='2024-05' and [工资帐套]='生产人员'"_s);
        answer();
        script.clear();
        readMenu("N6");
        EXPECT_EQ(script.last().text, u"数据读取成功！\n以下 1 名员工在人事档案中没有所属部门，没有读取数据：A002 李四。"
                                        "需先在人事档案中填写其所属部门。"_s);
        EXPECT_EQ(june(), (QStringList{u"A001|3000"_s, u"A002|2000.25"_s, u"A004|3000"_s}));
    });
}

// While the read dialog is open another workstation moves 基本工资 from
// 工资1 to 工资3 and gives 工资1 to 奖金. The copy chosen by 基本工资 in
// 工资1 would write 奖金's column: it is refused and writes nothing; chosen
// again, it copies 基本工资 where it is now.
TEST_P(SalarySheetWindow, AnItemMovedWhileTheReadDialogIsOpenIsNotWrittenThroughItsOldColumn)
{
    db().exec(u"update [工资管理] set [工资1]=2000.25,[工资3]=30 where [所属月份]='2024-05' and [工资帐套]='生产人员'"_s);
    dm.op.depRight = u"总公司"_s;
    auto *dialog = windows->as<TfrmGongziRead>(u"TfrmGongziRead"_s);
    ASSERT_NE(dialog, nullptr);
    std::unique_ptr<Db> other = testDb().connectAgain();
    const auto june = [this] {
        return tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资3"_s},
                         u"where [工资帐套]='生产人员' and [所属月份]='2024-06' order by [员工编号]"_s);
    };
    const auto tickAndRead = [this, dialog](const QString &item) {
        dialog->ComboBox1()->setCurrentIndex(dialog->ComboBox1()->findText(u"2024-05"_s));
        const QList<QTreeWidgetItem *> rows = dialog->ListView1()->findItems(item, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        rows.first()->setCheckState(0, Qt::Checked);
        script.answer(Prompt::Answer::Yes);
        child<QPushButton>(dialog, "BitBtn1")->click();
    };
    openMonth(u"2024-06"_s, [&] {
        chooseMonth("2024-06");
        const QStringList before = june();
        bool stillOpen = false;
        whenShown(
            dialog,
            [&] {
                other->exec(u"update [工资帐套项目] set [序号]=3 where [工资帐套]='生产人员' and [工资项目]='基本工资'"_s);
                other->exec(u"update [工资帐套项目] set [序号]=1 where [工资帐套]='生产人员' and [工资项目]='奖金'"_s);
                tickAndRead(u"基本工资"_s);
            },
            &stillOpen);
        script.clear();
        readMenu("N6");
        EXPECT_EQ(script.last().text, u"工资帐套【生产人员】的工资项目【基本工资】已被修改或删除，没有读取任何数据，"
                                        "请重新打开【读取数据】选择。"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(stillOpen) << "the dialog keeps the choice";
        EXPECT_EQ(june(), before);

        whenShown(dialog, [&] { tickAndRead(u"基本工资"_s); });
        script.clear();
        readMenu("N6");
        EXPECT_EQ(script.last().text, u"数据读取成功！"_s);
        EXPECT_EQ(june(), (QStringList{u"A001|1000.5|30"_s, u"A002|1000.5|30"_s, u"A004|1000.5|30"_s}));
    });
}

// The threshold another workstation saved after the sheet was shown is the
// one 工资计算 takes.
TEST_P(SalarySheetWindow, TheCalculationTakesTheThresholdStoredAtTheRun)
{
    db().exec(u"update [工资帐套项目] set [系统接口]='个人所得税' where [工资帐套]='生产人员' and [序号]=5"_s);
    insertFormula(db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]='生产人员' and [序号]=5"_s).toLongLong(),
                  u"工资1"_s);
    std::unique_ptr<Db> other = testDb().connectAgain();
    openMonth(u"2024-06"_s, [&] {
        EXPECT_EQ(sheet->taxThreshold(), u"5000"_s);
        other->exec(u"update [系统信息] set [起征额]=500"_s);
        chooseMonth("2024-06");
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton12");
        EXPECT_EQ(script.last().text, u"2024-06工资计算完毕！"_s);
    });
    // (1000.5 - 500) * 3% in the first bracket; against 5000 the tax would be 0.
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资5"_s},
                        u"where [工资帐套]='生产人员' and [所属月份]='2024-06' order by [员工编号]"_s),
              (QStringList{u"A001|15.015"_s, u"A002|15.015"_s, u"A004|15.015"_s}));
}

TEST_P(SalarySheetWindow, ThePrintsShowThePrintWindowAndTheQueryStripNeedsThePrintRight)
{
    auto *print = windows->as<TfrmselPrintGz>(u"TfrmselPrintGz"_s);
    ASSERT_NE(print, nullptr);
    openMonth(u"2024-06"_s, [this, print] {
        for (const auto &[button, caption, title] :
             {std::tuple{"SpeedButton6", "打印工资条", "【生产人员】2024-06工资条"},
              std::tuple{"SpeedButton9", "打印工资表", "【生产人员】2024-06工资表"}}) {
            QString shown;
            whenShown(print, [&shown, print] {
                shown = print->windowTitle() + u"|"_s + print->Edit1()->text();
                print->close();
            });
            click(sheet, button);
            EXPECT_EQ(shown, QString::fromUtf8(caption) + u"|"_s + QString::fromUtf8(title)) << button;
        }
        // The query strip's prints and export ask for the print right first.
        sheet->setListMode(ListMode::lmQuery);
        dm.op.rightPrint = false;
        for (const char *button : {"SpeedButton17", "SpeedButton18", "SpeedButton19"}) {
            script.clear();
            click(sheet, button);
            EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s}) << button;
            EXPECT_FALSE(print->isVisible());
        }
    });
}

} // namespace
