// The salary account sets as an operator keeps them: the list TfrmSetGzzt
// opened from the salary page's registry, its dialog TfrmAddGzzt adding and
// changing sets, and 删除帐套 taking a set with everything filed under it.
#include "setup_fixture.h"

#include "support/refusedcharacters.h"

#include "../frame/records/refusal.h"
#include "frame/records/codetableeditor.h"
#include "frame/shell/navigatorpanel.h"
#include "platform/ui/datagrid.h"
#include "salary/payroll/salarysheet.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// The tests work the list and its dialog through their widgets, then read the tables back through
// db() to see what was stored.
class SalarySets : public SalarySetup {
protected:
    CodeTableEditor *list() { return open<CodeTableEditor>("TfrmSetGzzt"); }
    // The sets whose 启用密码 is ticked.
    QStringList lockedSets()
    {
        // True is bound as a parameter because the engines need not spell a boolean literal alike.
        // The [sid] order gives the names in the order the sets were inserted.
        return tableRows(db(), u"工资帐套"_s, {u"工资帐套"_s}, u"where [启用密码]=? order by [sid]"_s, {true});
    }
    // The box is found by its column name, and the cast gives null for a box that is no QLineEdit,
    // so 启用密码 and 备注说明 are cast to their own types where they are used.
    static QLineEdit *line(CodeItemDialog *d, const char *column) { return qobject_cast<QLineEdit *>(d->box(QString::fromUtf8(column))); }
};
KORVAN_ENGINES(SalarySets);

TEST_P(SalarySets, TheListShowsTheSetsInTheOrderEntered)
{
    insertSet(u"管理人员"_s);
    insertSet(u"生产人员"_s);
    CodeTableEditor *e = list();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), u"设置工资帐套"_s);
    DataGrid *grid = e->grid();
    EXPECT_EQ(grid->columnTitle(1), u"帐套编号"_s);
    EXPECT_EQ(grid->columnTitle(2), u"帐套名称"_s);
    EXPECT_EQ(grid->columnWidth(2), 120);
    EXPECT_EQ(grid->columnWidth(4), 300);
    // columns() leaves out the row-number column that the grid counts as 0, so at(1) is the column
    // addressed as 2 in the calls above, 帐套名称.
    EXPECT_EQ(grid->columns().at(1).color, QColor(0xFD, 0xF7, 0xC6));
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    EXPECT_EQ(grid->footerText(2), u"2"_s);
    EXPECT_EQ(grid->cellText(0, 2), u"管理人员"_s);
    EXPECT_EQ(grid->cellText(1, 2), u"生产人员"_s);

    // Every showing reads the rows again.
    e->hide();
    // The row goes in while the list is hidden with two rows read, so only a fresh read on show()
    // can make the count 3.
    insertSet(u"销售人员"_s);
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
    // The order matters, since the cases share one table: the third adds 生产人员, and that row is
    // what makes the fourth a duplicate. The first two show that a name or password of spaces
    // alone counts as not filled in.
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
        // The steps have to be in place before SpeedButton1 is clicked below, because showing the
        // dialog is what sets them off. stillOpen then tells whether the dialog was still up when
        // they had finished.
        whenShown(
            dialog,
            [&] {
                EXPECT_EQ(dialog->windowTitle(), u"添加工资帐套"_s);
                EXPECT_TRUE(dialog->box(u"工资帐套"_s)->isVisible());
                EXPECT_TRUE(dialog->box(u"帐套编号"_s)->isVisible());
                EXPECT_EQ(line(dialog, "密码")->echoMode(), QLineEdit::Password);
                auto *locked = qobject_cast<QCheckBox *>(dialog->box(u"启用密码"_s));
                // The second case ticks this box and is refused, so the third also proves that
                // nothing of an abandoned row carries over into the next one.
                EXPECT_FALSE(locked->isChecked()) << "a new set starts unlocked";
                typeInto(line(dialog, "工资帐套"), QString::fromUtf8(c.name));
                typeInto(line(dialog, "帐套编号"), u"01"_s);
                if (c.locked)
                    locked->click();
                typeInto(line(dialog, "密码"), QString::fromUtf8(c.password));
                click(dialog, "BitBtn1");
                if (*c.focus) {
                    EXPECT_EQ(dialog->focusWidget(), dialog->box(QString::fromUtf8(c.focus)));
                    EXPECT_EQ(e->recordSet().state(), RecordSet::State::Insert) << "the row stays pending";
                }
            },
            &stillOpen);
        click(e, "SpeedButton1");
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.last().icon, c.icon);
        EXPECT_EQ(stillOpen, *c.focus != 0);
    }
    // Five cases leave two rows, as the refused ones wrote nothing. The quotes in the second set's
    // name and password and the space at the password's end come back as typed.
    EXPECT_EQ(tableRows(db(), u"工资帐套"_s, {u"工资帐套"_s, u"帐套编号"_s, u"密码"_s}, u"order by [sid]"_s),
              (QStringList{u"生产人员|01|<null>"_s, u"王's班组|01|a'1 "_s}));
    EXPECT_EQ(lockedSets(), QStringList{u"王's班组"_s});
    EXPECT_EQ(e->grid()->cellText(1, 2), u"王's班组"_s);
}

// A set name holding a character the engines would not store as typed is
// refused at the name's box by the one text rule; no set is added. A name
// stored before the rule held it never reaches a statement's text either.
TEST_P(SalarySets, ASetNameTheEnginesWouldNotStoreAsTypedIsRefused)
{
    CodeTableEditor *e = list();
    CodeItemDialog *dialog = e->itemDialog();
    for (const RefusedCharacter &c : kRefusedCharacters) {
        SCOPED_TRACE(c.what);
        script.clear();
        // The character sits between two words, so trimming the ends of the name could not remove
        // it and hide the refusal.
        const QString typed = u"生产"_s + c.text() + u"人员"_s;
        bool stillOpen = false;
        whenShown(
            dialog,
            [&] {
                // Pasted: no key types these characters.
                QGuiApplication::clipboard()->setText(typed);
                line(dialog, "工资帐套")->selectAll();
                line(dialog, "工资帐套")->paste();
                click(dialog, "BitBtn1");
                EXPECT_EQ(dialog->focusWidget(), dialog->box(u"工资帐套"_s));
                EXPECT_EQ(line(dialog, "工资帐套")->text(), typed) << "the box keeps what was typed";
            },
            &stillOpen);
        click(e, "SpeedButton1");
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().text, c.refusalOf(u"工资帐套"_s));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(db().scalar(u"select count(*) from [工资帐套]"_s).toInt(), 0);
    }

    // insertSet() writes with a bound value and no dialog, so it can store the name that the
    // dialog refuses above.
    insertSet(u"生产\u0085人员"_s);
    // salaryQuerySpec() has to throw, and FAIL() is reached only if it returns. The expected
    // message spells the character out as U+0085 instead of printing it.
    try {
        salaryQuerySpec(u"生产\u0085人员"_s);
        FAIL() << "quoted into a statement";
    } catch (const DbError &refused) {
        EXPECT_EQ(refused.message(), u"文字“生产<U+0085>人员”含有不能写入数据库的控制字符（U+0085），操作没有执行！"_s);
    }
}

TEST_P(SalarySets, ModifyingChangesNeitherTheNameNorTheNumber)
{
    db().exec(u"insert into [工资帐套] ([帐套编号],[工资帐套],[启用密码]) values ('07','生产人员',?)"_s, {false});
    CodeTableEditor *e = list();
    CodeItemDialog *dialog = e->itemDialog();
    // Stays false if the double click opens no dialog; the checks inside would then not have run,
    // and the test must not pass without them.
    bool driven = false;
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"修改信息"_s);
        EXPECT_FALSE(dialog->box(u"工资帐套"_s)->isVisible());
        EXPECT_FALSE(dialog->box(u"帐套编号"_s)->isVisible());
        EXPECT_TRUE(dialog->box(u"密码"_s)->isVisible());
        qobject_cast<QCheckBox *>(dialog->box(u"启用密码"_s))->click();
        typeInto(line(dialog, "密码"), u"123"_s);
        auto *memo = qobject_cast<QPlainTextEdit *>(dialog->box(u"备注说明"_s));
        memo->setPlainText(u"一线员工"_s);
        click(dialog, "BitBtn1");
        driven = true;
    });
    Q_EMIT e->grid()->rowDoubleClicked(0);
    ASSERT_TRUE(driven);
    EXPECT_EQ(script.last().text, u"操作成功！"_s);
    EXPECT_EQ(tableRows(db(), u"工资帐套"_s, {u"帐套编号"_s, u"工资帐套"_s, u"密码"_s, u"备注说明"_s}),
              QStringList{u"07|生产人员|123|一线员工"_s});
    EXPECT_EQ(lockedSets(), QStringList{u"生产人员"_s});
}

// 删除帐套 asks twice; only two Yes delete, and then the set's rows of every
// table go in one transaction.
TEST_P(SalarySets, DeletingASetTakesItsRowsInOneTransaction)
{
    // Both sets get a row in each of the tables, so the second shows what the delete must spare.
    // 王's班组 goes in first and so stands in the first row, the one the clicks on 删除帐套 act on; its
    // quote also tries the delete statements.
    for (const QString &set : {u"王's班组"_s, u"管理人员"_s}) {
        insertSet(set);
        insertFormula(insertItem(set, 1, u"基本工资"_s), u"100"_s);
        insertMemberAndSalary(set, u"001"_s);
    }
    const QStringList before = allRows();
    CodeTableEditor *e = list();

    struct Case {
        QList<Prompt::Answer> answers;
        int questions;
    };
    // No to the first question ends the run after one prompt, while Yes and then No takes it to
    // the second.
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
              u"是否确定删除工资帐套[王's班组]？所有属于工资帐套[王's班组]的工资信息都将被删除！"_s);
    EXPECT_EQ(script.shown().at(0).caption, u"删除确认"_s);
    EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(script.shown().at(1).text, u"请再次确认是否删除？"_s);
    EXPECT_EQ(script.shown().at(1).caption, u"提示"_s);
    EXPECT_EQ(script.shown().at(1).icon, Prompt::Icon::Question);

    // The database refuses the last delete: nothing is deleted, its words are shown.
    {
        // The condition 1=1 refuses the delete of whichever salary row comes up. As allRows()
        // still equals before, any deletes made ahead of it in the other tables were undone with
        // it.
        DbRefusal refusal(db(), u"工资管理"_s, u"delete"_s, u"1=1"_s, u"salary rows are kept"_s);
        script.clear();
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::Yes);
        click(e, "SpeedButton3");
        EXPECT_EQ(allRows(), before);
        EXPECT_TRUE(script.last().text.contains(u"salary rows are kept"_s)) << script.last().text.toStdString();
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        refusal.lift();
    }

    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    click(e, "SpeedButton3");
    for (const char *table : {"工资帐套", "工资帐套项目", "工资帐套员工", "工资管理"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(countOf(table, u"王's班组"_s), 0);
        EXPECT_EQ(countOf(table, u"管理人员"_s), 1);
    }
    // One formula was inserted for each of the two sets, so 2 means the deleted set's formula is
    // still there. Formulas are filed by item id in [gsid], not by set name, which is why
    // countOf() cannot count them.
    EXPECT_EQ(db().scalar(u"select count(*) from [工资计算公式]"_s).toInt(), 2) << "the formulas stay";
    EXPECT_EQ(e->grid()->model()->rowCount(), 1);
    EXPECT_EQ(e->grid()->cellText(0, 2), u"管理人员"_s);

    // The last set deleted, 删除帐套 on the empty list asks nothing.
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    click(e, "SpeedButton3");
    // Drops the prompts of the delete just made, so that the empty check covers only the click on
    // the empty list.
    script.clear();
    click(e, "SpeedButton3");
    EXPECT_TRUE(script.shown().isEmpty());
}

// The salary page's 工资帐套设置 opens the list.
TEST_P(SalarySets, ThePageOpensTheList)
{
    dm.op.rightGzZt = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunGzZt"_s);
    ASSERT_NE(page, nullptr);
    auto *e = windows->as<CodeTableEditor>(u"TfrmSetGzzt"_s);
    ASSERT_NE(e, nullptr);
    // There are no steps to run in the list; what the test checks is the outcome that clickEntry()
    // reports.
    whenShown(e, [] {});
    EXPECT_EQ(page->clickEntry(u"Image1"_s), OpenOutcome::Shown);
}

} // namespace
