// The salary account sets as an operator keeps them: the list TfrmSetGzzt
// opened from the salary page's registry, its dialog TfrmAddGzzt adding and
// changing sets, and 删除帐套 taking a set with everything filed under it.
#include "setup_fixture.h"

#include "../frame/records/refusal.h"
#include "frame/records/codetableeditor.h"
#include "frame/shell/navigatorpanel.h"
#include "platform/ui/datagrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

class SalarySets : public SalarySetup {
protected:
    CodeTableEditor *list() { return open<CodeTableEditor>("TfrmSetGzzt"); }
    // The sets whose 启用密码 is ticked.
    QStringList lockedSets()
    {
        return tableRows(db(), S("工资帐套"), {S("工资帐套")}, S("where [启用密码]=? order by [sid]"), {true});
    }
    static QLineEdit *line(CodeItemDialog *d, const char *column) { return qobject_cast<QLineEdit *>(d->box(S::fromUtf8(column))); }
};
KORVAN_ENGINES(SalarySets);

TEST_P(SalarySets, TheListShowsTheSetsInTheOrderEntered)
{
    insertSet(S("管理人员"));
    insertSet(S("生产人员"));
    CodeTableEditor *e = list();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), S("设置工资帐套"));
    DataGrid *grid = e->grid();
    EXPECT_EQ(grid->columnTitle(1), S("帐套编号"));
    EXPECT_EQ(grid->columnTitle(2), S("帐套名称"));
    EXPECT_EQ(grid->columnWidth(2), 120);
    EXPECT_EQ(grid->columnWidth(4), 300);
    EXPECT_EQ(grid->columns().at(1).color, QColor(0xFD, 0xF7, 0xC6));
    EXPECT_EQ(grid->footerText(1), S("合计"));
    EXPECT_EQ(grid->footerText(2), S("2"));
    EXPECT_EQ(grid->cellText(0, 2), S("管理人员"));
    EXPECT_EQ(grid->cellText(1, 2), S("生产人员"));

    // Every showing reads the rows again.
    e->hide();
    insertSet(S("销售人员"));
    e->show();
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

// 添加帐套 as a table of what the operator types and what the dialog says.
TEST_P(SalarySets, TheDialogAddsSetsAndRefusesWhatCannotBeSaved)
{
    CodeTableEditor *e = list();
    CodeItemDialog *dialog = e->itemDialog();
    struct Case {
        const char *name;
        bool locked;
        const char *password;
        const char *message;
        Prompt::Icon icon;
        const char *focus; // empty: the dialog closed
    };
    const Case cases[] = {
        {"  ", false, "", "帐套名称必须填写！", Prompt::Icon::Exclamation, "工资帐套"},
        {"生产人员", true, "   ", "选择了启用密码，请输入帐套密码！", Prompt::Icon::Exclamation, "密码"},
        {"生产人员", false, "", "操作成功！", Prompt::Icon::Information, ""},
        {"生产人员", false, "", "帐套名称已经存在！", Prompt::Icon::Exclamation, "工资帐套"},
        {"王's班组", true, "a'1 ", "操作成功！", Prompt::Icon::Information, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        script.clear();
        bool stillOpen = false;
        whenShown(
            dialog,
            [&] {
                EXPECT_EQ(dialog->windowTitle(), S("添加工资帐套"));
                EXPECT_TRUE(dialog->box(S("工资帐套"))->isVisible());
                EXPECT_TRUE(dialog->box(S("帐套编号"))->isVisible());
                EXPECT_EQ(line(dialog, "密码")->echoMode(), QLineEdit::Password);
                auto *locked = qobject_cast<QCheckBox *>(dialog->box(S("启用密码")));
                EXPECT_FALSE(locked->isChecked()) << "a new set starts unlocked";
                typeInto(line(dialog, "工资帐套"), S::fromUtf8(c.name));
                typeInto(line(dialog, "帐套编号"), S("01"));
                if (c.locked)
                    locked->click();
                typeInto(line(dialog, "密码"), S::fromUtf8(c.password));
                click(dialog, "BitBtn1");
                if (*c.focus) {
                    EXPECT_EQ(dialog->focusWidget(), dialog->box(S::fromUtf8(c.focus)));
                    EXPECT_EQ(e->recordSet().state(), RecordSet::State::Insert) << "the row stays pending";
                }
            },
            &stillOpen);
        click(e, "SpeedButton1");
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().text, S::fromUtf8(c.message));
        EXPECT_EQ(script.last().icon, c.icon);
        EXPECT_EQ(stillOpen, *c.focus != 0);
    }
    EXPECT_EQ(tableRows(db(), S("工资帐套"), {S("工资帐套"), S("帐套编号"), S("密码")}, S("order by [sid]")),
              (QStringList{S("生产人员|01|<null>"), S("王's班组|01|a'1 ")}));
    EXPECT_EQ(lockedSets(), QStringList{S("王's班组")});
    EXPECT_EQ(e->grid()->cellText(1, 2), S("王's班组"));
}

TEST_P(SalarySets, ModifyingChangesNeitherTheNameNorTheNumber)
{
    db().exec(S("insert into [工资帐套] ([帐套编号],[工资帐套],[启用密码]) values ('07','生产人员',?)"), {false});
    CodeTableEditor *e = list();
    CodeItemDialog *dialog = e->itemDialog();
    bool driven = false;
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), S("修改信息"));
        EXPECT_FALSE(dialog->box(S("工资帐套"))->isVisible());
        EXPECT_FALSE(dialog->box(S("帐套编号"))->isVisible());
        EXPECT_TRUE(dialog->box(S("密码"))->isVisible());
        qobject_cast<QCheckBox *>(dialog->box(S("启用密码")))->click();
        typeInto(line(dialog, "密码"), S("123"));
        auto *memo = qobject_cast<QPlainTextEdit *>(dialog->box(S("备注说明")));
        memo->setPlainText(S("一线员工"));
        click(dialog, "BitBtn1");
        driven = true;
    });
    Q_EMIT e->grid()->rowDoubleClicked(0);
    ASSERT_TRUE(driven);
    EXPECT_EQ(script.last().text, S("操作成功！"));
    EXPECT_EQ(tableRows(db(), S("工资帐套"), {S("帐套编号"), S("工资帐套"), S("密码"), S("备注说明")}),
              QStringList{S("07|生产人员|123|一线员工")});
    EXPECT_EQ(lockedSets(), QStringList{S("生产人员")});
}

// 删除帐套 asks twice; only two Yes delete, and then the set's rows of every
// table go in one transaction.
TEST_P(SalarySets, DeletingASetTakesItsRowsInOneTransaction)
{
    for (const S &set : {S("王's班组"), S("管理人员")}) {
        insertSet(set);
        insertFormula(insertItem(set, 1, S("基本工资")), S("100"));
        insertMemberAndSalary(set, S("001"));
    }
    const QStringList before = allRows();
    CodeTableEditor *e = list();

    struct Case {
        QList<Prompt::Answer> answers;
        int questions;
    };
    const Case refused[] = {{{Prompt::Answer::No}, 1}, {{Prompt::Answer::Yes, Prompt::Answer::No}, 2}};
    for (const Case &c : refused) {
        script.clear();
        for (Prompt::Answer a : c.answers)
            script.answer(a);
        click(e, "SpeedButton3");
        EXPECT_EQ(script.shown().size(), c.questions);
        EXPECT_EQ(allRows(), before);
    }
    EXPECT_EQ(script.shown().at(0).text,
              S("是否确定删除工资帐套[王's班组]？所有属于工资帐套[王's班组]的工资信息都将被删除！"));
    EXPECT_EQ(script.shown().at(0).caption, S("删除确认"));
    EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(script.shown().at(1).text, S("请再次确认是否删除？"));
    EXPECT_EQ(script.shown().at(1).caption, S("提示"));
    EXPECT_EQ(script.shown().at(1).icon, Prompt::Icon::Question);

    // The database refuses the last delete: nothing is deleted, its words are shown.
    {
        DbRefusal refusal(db(), S("工资管理"), S("delete"), S("1=1"), S("salary rows are kept"));
        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::Yes);
        click(e, "SpeedButton3");
        EXPECT_EQ(allRows(), before);
        EXPECT_TRUE(script.last().text.contains(S("salary rows are kept"))) << script.last().text.toStdString();
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        refusal.lift();
    }

    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    click(e, "SpeedButton3");
    for (const char *table : {"工资帐套", "工资帐套项目", "工资帐套员工", "工资管理"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(countOf(table, S("王's班组")), 0);
        EXPECT_EQ(countOf(table, S("管理人员")), 1);
    }
    EXPECT_EQ(db().scalar(S("select count(*) from [工资计算公式]")).toInt(), 2) << "the formulas stay";
    EXPECT_EQ(e->grid()->model()->rowCount(), 1);
    EXPECT_EQ(e->grid()->cellText(0, 2), S("管理人员"));

    // The last set deleted, 删除帐套 on the empty list asks nothing.
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    click(e, "SpeedButton3");
    script.clear();
    click(e, "SpeedButton3");
    EXPECT_TRUE(script.shown().isEmpty());
}

// The salary page's 工资帐套设置 opens the list.
TEST_P(SalarySets, ThePageOpensTheList)
{
    dm.op.rightGzZt = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunGzZt"));
    ASSERT_NE(page, nullptr);
    auto *e = windows->as<CodeTableEditor>(S("TfrmSetGzzt"));
    ASSERT_NE(e, nullptr);
    whenShown(e, [] {});
    EXPECT_EQ(page->clickEntry(S("Image1")), OpenOutcome::Shown);
}

} // namespace
