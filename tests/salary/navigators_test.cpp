// The salary page and its six sub-pages as an operator uses them: every
// entry with its label and right, the history lines, the sheet entries
// through the set chooser, and the strip of the host page.
#include "setup_fixture.h"

#include "frame/query/sheetFindDlg.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "platform/ui/datagrid.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/gongziMonth.h"
#include "salary/setup/salarymonths.h"
#include "salary/setup/setchooser.h"
#include "salary/setup/setmembers.h"
#include "frame/records/monthlysheetpart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

using Right = bool OperatorState::*;

// Set 生产人员 (password abc) with items 基本工资 (序号 1) and 实发工资 (序号 7)
// and a month 2024-06 of A001 (生产部) and A004 (销售部, outside the scope).
class SalaryPages : public SalarySetup {
protected:
    // Builds the fixture in dependency order: the base setup, the employees, the set, its items,
    // its members copied from the employee table, and last the month made from all of these. A
    // step moved ahead of the one it reads from would leave the tables it fills empty or
    // incomplete.
    void prepare() override
    {
        SalarySetup::prepare();
        registerFrameWindows(*windows);
        for (const auto &[no, department] : {std::pair{"A001", "总公司\\生产部"}, std::pair{"A004", "总公司\\销售部"}})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"_s,
                      {QString::fromLatin1(no), QString::fromLatin1(no), QString::fromUtf8(department)});
        insertSet(u"生产人员"_s);
        // There is no where clause, so every set in the table gets the password. A second set
        // added to this fixture before this line would be locked too.
        db().exec(u"update [工资帐套] set [启用密码]=?,[密码]='abc'"_s, {true});
        // 实发工资 (7) goes in before 基本工资 (1) so that insertion order and 序号 order differ. The query
        // test expects 基本工资 first, which a list in insertion order would not give.
        insertItem(u"生产人员"_s, 7, u"实发工资"_s);
        insertItem(u"生产人员"_s, 1, u"基本工资"_s);
        // The select has no filter, so both employees become members. A004 must be in the set for
        // the scope to have something to hold back: a sheet that lists A001 alone then shows
        // filtering by department, not a missing member.
        db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                    "select '生产人员',[编号],[姓名],[所属部门] from [人事档案]"_s);
        SalaryMonths::create(db(), u"生产人员"_s, u"2024-06"_s);
        chooser = windows->as<TfrmGongziOpen>(u"TfrmGongziOpen"_s);
        pass = windows->as<TfrmInputPass>(u"TfrmInputPass"_s);
        sheet = windows->as<TfrmGongzi>(u"TfrmGongzi"_s);
        // The tests use these pointers without checking them again, so a failed lookup has to be
        // caught here.
        ASSERT_TRUE(chooser && pass && sheet);
    }
    NavigatorPanel *page(const char *name) { return windows->as<NavigatorPanel>(QString::fromLatin1(name)); }
    // Ordering by sid keeps the lines in the order they were written, so comparing with an earlier
    // list plus the new lines checks the number, the text and the order at once.
    QStringList history() { return tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s); }
    void noRights()
    {
        for (Right r : {&OperatorState::rightGzSet, &OperatorState::rightGzZt, &OperatorState::rightGzMan,
                        &OperatorState::rightGzFind})
            dm.op.*r = false;
    }
    // The chooser answered with 生产人员, the password typed when asked.
    void choose(bool expectPassword)
    {
        // This arms the answer and opens nothing itself, so call it before the clickEntry() it is
        // meant for. The handler for the password window is armed inside the chooser's handler,
        // ahead of the BitBtn1 click that leads to that window.
        whenShown(chooser, [this, expectPassword] {
            // Item 0 is 生产人员 as long as the fixture has a single set; another set could change
            // which one is picked.
            chooser->ListView1()->setCurrentItem(chooser->ListView1()->topLevelItem(0));
            if (expectPassword) {
                whenShown(pass, [this] {
                    typeInto(pass->Edit1(), u"abc"_s);
                    child<QPushButton>(pass, "BitBtn1")->click();
                });
            }
            child<QPushButton>(chooser, "BitBtn1")->click();
        });
    }
    QStringList listed() const
    {
        // Reads the record set behind the grid, in its own order, with one entry per row. An
        // employee with rows in two months would therefore be listed twice; the fixture has one
        // month.
        QStringList out;
        for (int r = 0; r < sheet->recordSet().recordCount(); ++r)
            out << sheet->recordSet().valueAt(r, u"员工编号"_s).toString();
        return out;
    }

    TfrmGongziOpen *chooser = nullptr;
    TfrmInputPass *pass = nullptr;
    TfrmGongzi *sheet = nullptr;
};
KORVAN_ENGINES(SalaryPages);

TEST_P(SalaryPages, EveryEntryCarriesItsLabelAndAsksItsRight)
{
    // Each row is keyed by page and image name, the same name clickEntry() takes. The right is a
    // pointer to member, so one value serves both for comparing with the entry's spec and for
    // switching that right off in dm.op.
    const struct {
        const char *page;
        const char *image;
        const char *caption;
        Right right;
    } entries[] = {
        {"TfrmSunGzSet", "Image2", "所得税设置", &OperatorState::rightGzSet},
        {"TfrmSunGzSet", "Image3", "起征额设置", &OperatorState::rightGzSet},
        {"TfrmSunGzSet", "Image8", "员工账号设置", &OperatorState::rightGzSet},
        {"TfrmSunGzZt", "Image1", "建立工资帐套", &OperatorState::rightGzZt},
        {"TfrmSunGzZt", "Image8", "设置帐套项目", &OperatorState::rightGzZt},
        {"TfrmSunGzZt", "Image4", "设置帐套人员", &OperatorState::rightGzZt},
        {"TfrmSungzMan", "Image1", "管理工资月份", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "Image8", "工资档案管理", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "Image5", "工资档案查询", &OperatorState::rightGzFind},
        {"TfrmSungzMan", "Image7", "工资档案报表", &OperatorState::rightGzFind},
        {"TfrmSungzMan", "Image4", "工资汇总统计", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "Image6", "平均工资统计", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "Image9", "工资项目统计", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "Image10", "工资构成分析", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "Image11", "工资增长分析", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "Image12", "银行代发", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "Image14", "帐套合并统计", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "N1", "相同工资项目－帐套合并统计", &OperatorState::rightGzMan},
        {"TfrmSungzMan", "N3", "不同工资项目－帐套合并统计", &OperatorState::rightGzMan},
        {"TfrmSunGzjj", "Image1", "设置计件产品", &OperatorState::rightGzMan},
        {"TfrmSunGzjj", "Image4", "设置计件工序", &OperatorState::rightGzMan},
        {"TfrmSunGzjj", "Image8", "计件工资管理", &OperatorState::rightGzMan},
        {"TfrmSunGzjj", "Image7", "计件工资查询", &OperatorState::rightGzFind},
        {"TfrmSunGzjj", "Image9", "计件工资报表", &OperatorState::rightGzFind},
        {"TfrmSunGzjj", "Image6", "计件工资分析", &OperatorState::rightGzMan},
        {"TfrmsungzJs", "Image1", "设置计时工序", &OperatorState::rightGzMan},
        {"TfrmsungzJs", "Image8", "计时工资管理", &OperatorState::rightGzMan},
        {"TfrmsungzJs", "Image7", "计时工资查询", &OperatorState::rightGzFind},
        {"TfrmsungzJs", "Image9", "计时工资报表", &OperatorState::rightGzFind},
        {"TfrmsungzJs", "Image6", "计时工资分析", &OperatorState::rightGzMan},
        {"TfrmSunGzTc", "Image1", "设置提成项目", &OperatorState::rightGzMan},
        {"TfrmSunGzTc", "Image8", "提成工资管理", &OperatorState::rightGzMan},
        {"TfrmSunGzTc", "Image7", "提成工资查询", &OperatorState::rightGzFind},
        {"TfrmSunGzTc", "Image9", "提成工资报表", &OperatorState::rightGzFind},
        {"TfrmSunGzTc", "Image6", "提成工资分析", &OperatorState::rightGzMan},
    };
    // The loop further down only looks up rows of the table, so an entry missing from the table
    // would go unnoticed. The count closes that gap: 3+3+13+6+5+5 = 35 entries on the six pages. A
    // new entry needs a new row here.
    int total = 0;
    for (const char *name : {"TfrmSunGzSet", "TfrmSunGzZt", "TfrmSungzMan", "TfrmSunGzjj", "TfrmsungzJs", "TfrmSunGzTc"})
        total += int(page(name)->spec().entries.size());
    EXPECT_EQ(total, int(std::size(entries)));
    // Taken once for the whole loop: after all the refused clicks the history must still equal
    // this list.
    const QStringList before = history();
    for (const auto &e : entries) {
        const std::string label = std::string(e.page) + " " + e.image;
        NavigatorPanel *p = page(e.page);
        const auto &specs = p->spec().entries;
        const auto it = std::find_if(specs.cbegin(), specs.cend(), [&](const ModuleEntry &m) { return m.image == QString::fromLatin1(e.image); });
        // Has to stop the test rather than just record a failure, because the iterator is
        // dereferenced on the next line.
        ASSERT_NE(it, specs.cend()) << label;
        EXPECT_EQ(it->caption, QString::fromUtf8(e.caption)) << label;
        // The whole list is compared, so an entry that asks a second right besides the expected
        // one fails as well.
        EXPECT_EQ(it->rights, QList<Right>{e.right}) << label;
        // Every right but its own: refused, nothing opened, nothing written.
        for (Right r : {&OperatorState::rightGzSet, &OperatorState::rightGzZt, &OperatorState::rightGzMan,
                        &OperatorState::rightGzFind})
            dm.op.*r = r != e.right;
        // Cleared for each entry so that texts() holds the message of this click alone; otherwise
        // the refusals would pile up and the one-element comparison would fail from the second
        // entry on.
        script.clear();
        EXPECT_EQ(p->clickEntry(QString::fromLatin1(e.image)), OpenOutcome::NoRight) << label;
        EXPECT_EQ(script.texts(), QStringList{u"您没有操作此功能的权限！"_s}) << label;
        // For the entries that start with the chooser, this shows that the right is asked before
        // the operator gets to pick a set.
        EXPECT_FALSE(chooser->isVisible());
    }
    EXPECT_EQ(history(), before);
    // 银行代发 and 帐套合并统计 have no item of the main menu; the others' items reach their entries.
    for (const MenuRow &row : mainMenuRows()) {
        if (row.page && QString::fromLatin1(row.page) == u"TfrmSungzMan"_s) {
            EXPECT_NE(QString::fromLatin1(row.entry), u"Image12"_s) << row.name;
        }
    }
}

TEST_P(SalaryPages, TheSheetEntriesGoThroughTheChooserAndOnlyManagementAsksThePassword)
{
    // Both rights are needed: Image8 asks rightGzMan, while Image7 and Image5 ask rightGzFind.
    dm.op.rightGzMan = true;
    dm.op.rightGzFind = true;
    NavigatorPanel *management = page("TfrmSungzMan");
    // Stays the baseline to the end of the test. Of the three sheet entries opened below, 工资档案管理
    // alone adds a line, so the last check expects the same single addition as the first.
    const QStringList before = history();

    // A cancelled chooser: nothing opens, nothing is written.
    whenShown(chooser, [this] { child<QPushButton>(chooser, "BitBtn2")->click(); });
    management->clickEntry(u"Image8"_s);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(history(), before);

    // 工资档案管理: the password, then the scope's rows of every month, editable.
    choose(true);
    QString shown;
    // The state is joined into one string while the sheet is still open, as
    // title|employees|mode|month, and then the sheet is closed. The expected text ends in a bare
    // "|" because no month is selected. The string is reused by the later steps; a sheet that
    // failed to appear would leave the previous title in it, and the comparison would fail.
    whenShown(sheet, [&] {
        shown = sheet->windowTitle() + u"|"_s + listed().join(u","_s) + u"|"_s + (sheet->isManageMode() ? u"manage"_s : u"read"_s)
            + u"|"_s + sheet->sheet()->selectedMonth();
        sheet->close();
    });
    // The handlers for the chooser, the password and the sheet are all armed by now, since this
    // one click runs through the three windows.
    management->clickEntry(u"Image8"_s);
    EXPECT_EQ(shown, u"【生产人员】工资档案管理|A001|manage|"_s);
    EXPECT_EQ(history(), before + QStringList{u"进入【工资档案管理】"_s});

    // 工资档案报表: no password, read-only.
    choose(false);
    whenShown(sheet, [&] {
        shown = sheet->windowTitle() + u"|"_s + listed().join(u","_s) + u"|"_s
            + (sheet->grid()->isReadOnly() ? u"read"_s : u"edit"_s);
        sheet->close();
    });
    management->clickEntry(u"Image7"_s);
    EXPECT_EQ(shown, u"【生产人员】工资档案报表|A001|read"_s);

    // 工资档案查询: no password; the builder offers the set's items by 序号.
    auto *builder = windows->as<SheetFindDialog>(u"TfrmFindGz"_s);
    choose(false);
    QStringList items;
    // Second window of the query path: chooser, then builder, then sheet. The builder is filled
    // with 基本工资 >= 0 and the months 2024-01 to 2024-12, a range that takes in the fixture's
    // 2024-06, so A001's row is expected in the result.
    whenShown(builder, [&] {
        QComboBox *combo = child<QComboBox>(builder, "ComboBox3");
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        const int index = combo->findText(u"基本工资"_s);
        combo->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user. It is emitted by hand so that whatever the dialog ties to that signal runs; the
        // operator box below needs the same.
        Q_EMIT combo->activated(index);
        QComboBox *op = child<QComboBox>(builder, "ComboBox5");
        op->setCurrentIndex(op->findText(u">="_s));
        Q_EMIT op->activated(op->currentIndex());
        typeInto(child<QLineEdit>(builder, "Edit2"), u"0"_s);
        child<QAbstractButton>(builder, "SpeedButton2")->click();
        // The values are typed into the line edits, so these boxes must stay editable: lineEdit()
        // is null on a combo box that is not.
        for (const auto &[box, text] : {std::pair{"ComboBox7", "2024"}, std::pair{"ComboBox8", "01"},
                                        std::pair{"ComboBox9", "2024"}, std::pair{"ComboBox11", "12"}})
            typeInto(child<QComboBox>(builder, box)->lineEdit(), QString::fromLatin1(text));
        child<QAbstractButton>(builder, "BitBtn1")->click();
    });
    whenShown(sheet, [&] {
        shown = sheet->windowTitle() + u"|"_s + listed().join(u","_s) + u"|"_s
            + (sheet->grid()->isReadOnly() ? u"read"_s : u"edit"_s);
        sheet->close();
    });
    management->clickEntry(u"Image5"_s);
    EXPECT_EQ(items, (QStringList{u"基本工资"_s, u"实发工资"_s}));
    EXPECT_EQ(shown, u"【生产人员】工资档案查询|A001|read"_s);
    EXPECT_EQ(history(), before + QStringList{u"进入【工资档案管理】"_s});
}

TEST_P(SalaryPages, TheHostPageDocksOnePageAtATime)
{
    auto *host = windows->as<HostPage>(u"TfrmSunGz"_s);
    ASSERT_NE(host, nullptr);
    // Called directly, as the test does not dock the host page itself. The next check shows that
    // it leaves 工资管理 docked before any button is pressed.
    host->beforeDock();
    EXPECT_EQ(host->dockedSubPage(), u"TfrmSungzMan"_s);
    QStringList order;
    // findChildren() searches recursively and also returns tool buttons inside the docked page,
    // hence the filter on the name. The expected order is that of the strip, not of the numbers:
    // SpeedButton3 comes last, after SpeedButton6.
    for (QToolButton *b : host->findChildren<QToolButton *>())
        if (b->objectName().startsWith(u"SpeedButton"_s))
            order << b->objectName() + u"="_s + b->text().trimmed();
    EXPECT_EQ(order, (QStringList{u"SpeedButton1=【工资设置】"_s, u"SpeedButton2=【工资帐套】"_s, u"SpeedButton4=【计件工资】"_s,
                                  u"SpeedButton5=【计时工资】"_s, u"SpeedButton6=【提成工资】"_s, u"SpeedButton3=【工资管理】"_s}));
    // 工资管理 is docked at this point, and its button is SpeedButton3. Red on SpeedButton1 is
    // therefore not a mark of the docked page.
    EXPECT_TRUE(host->findChild<QToolButton *>(u"SpeedButton1"_s)->styleSheet().contains(u"red"_s));
    EXPECT_TRUE(host->findChild<QToolButton *>(u"SpeedButton4"_s)->styleSheet().contains(u"navy"_s));
    // Remembered to show that pressing the button of the page already docked keeps the same window
    // instead of making a new one.
    QWidget *shown = windows->window(u"TfrmSungzMan"_s);
    host->findChild<QToolButton *>(u"SpeedButton3"_s)->click();
    EXPECT_EQ(windows->window(u"TfrmSungzMan"_s), shown);
    host->findChild<QToolButton *>(u"SpeedButton4"_s)->click();
    EXPECT_EQ(host->dockedSubPage(), u"TfrmSunGzjj"_s);
    // isHidden() asks whether the page itself was hidden. A check on isVisible() would prove
    // nothing here, as that is also false when the host is not on screen.
    EXPECT_TRUE(shown->isHidden());
}

TEST_P(SalaryPages, MembersAndMonthsOpenFromTheirPages)
{
    dm.op.rightGzZt = true;
    dm.op.rightGzMan = true;
    const QStringList before = history();
    auto *members = windows->as<TfrmSetGzztYG>(u"TfrmSetGzztYG"_s);
    // The handler closes the window as soon as it appears. Shown is thus the outcome of a window
    // that opened and was closed again, not of one still on screen.
    whenShown(members, [members] { members->close(); });
    EXPECT_EQ(page("TfrmSunGzZt")->clickEntry(u"Image4"_s), OpenOutcome::Shown);
    EXPECT_EQ(history(), before);
    auto *months = windows->as<TfrmGongziMonth>(u"TfrmGongziMonth"_s);
    whenShown(months, [months] { months->close(); });
    EXPECT_EQ(page("TfrmSungzMan")->clickEntry(u"Image1"_s), OpenOutcome::Shown);
    // The members window left no line in the history, so the month window's entry is the single
    // addition to the list taken at the start.
    EXPECT_EQ(history(), before + QStringList{u"进入【工资月份管理】"_s});
}

} // namespace
