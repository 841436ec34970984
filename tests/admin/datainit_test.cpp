// 数据初始化: the emptying of the business data as a plain function and the
// dialog TfrmInit driven through its widgets, on both engines.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"

#include "admin/datainit.h"
#include "admin/initDlg.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/schema.h"
#include "platform/ui/scriptedprompt.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using Icon = Prompt::Icon;

// Settings that the initialisation keeps.
const QStringList kKeptTables = {u"管理员"_s,       u"部门设置"_s, u"人事档案界面"_s,
                                 u"综合查询条件"_s, u"公司信息"_s, u"职务"_s,
                                 u"总工龄"_s};

// A value a column of `kind` takes.
QVariant sampleValue(const QString &kind, int n)
{
    if (kind == QLatin1String("text") || kind == QLatin1String("memo"))
        return QString::number(n);
    if (kind == QLatin1String("date"))
        return u"2024-01-02"_s;
    if (kind == QLatin1String("timestamp"))
        return u"2024-01-02 08:00:00"_s;
    if (kind == QLatin1String("boolean"))
        return true;
    // The remaining kinds take the plain integer.
    return n;
}

// Inserts a row into `table`: its required columns, or its first column
// that the database does not number itself.
void seedRow(Db &db, const QString &table, int n)
{
    const TableDef *def = shippedSchema().table(table);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(def, nullptr) << table.toStdString();
    QStringList columns;
    QVariantList values;
    for (const ColumnDef &c : def->columns) {
        // An autokey column is left out even when required, since the database numbers it.
        if (c.notNull && c.kind != QLatin1String("autokey")) {
            columns << u"[%1]"_s.arg(c.name);
            values << sampleValue(c.kind, n);
        }
    }
    // Runs only for a table without required columns: the check at the top of the loop stops it as
    // soon as one column is chosen, so exactly one is filled.
    for (const ColumnDef &c : def->columns) {
        if (!columns.isEmpty())
            break;
        if (c.kind != QLatin1String("autokey") && c.kind != QLatin1String("blob")) {
            columns << u"[%1]"_s.arg(c.name);
            values << sampleValue(c.kind, n);
        }
    }
    // One placeholder per chosen column keeps the marks in step with the bound values; three
    // columns give ?,?,?.
    QStringList marks(columns.size(), u"?"_s);
    db.exec(u"insert into [%1] (%2) values (%3)"_s.arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
}

// Gives each table to be emptied one row, sets the counter to 57 and remembers the row counts of
// the kept tables, so that a test can ask afterwards for either the untouched or the emptied state
// as a whole.
class DataInitTest : public DataModuleTest {
protected:
    void prepare() override
    {
        int n = 1;
        // The running number gives each table a different sample value, from 1 upwards in list
        // order.
        for (const QString &table : DataInit::kTables)
            seedRow(db(), table, n++);
        db().exec(u"insert into [综合查询条件] ([条件名称],[条件内容]) values (?,?)"_s,
                  {u"在职"_s, u"[状态]='在职'"_s});
        seedRow(db(), u"职务"_s, 1);
        seedRow(db(), u"总工龄"_s, 1);
        // 57 differs from the restart value 1, so a counter that was not reset, or was reset by a
        // run that should have been undone, shows.
        db().exec(u"update [系统信息] set [编号值]=57"_s);
        // Counted last, so that the rows just inserted into the kept tables are included.
        for (const QString &table : kKeptTables)
            kept.insert(table, count(table));
    }

    int count(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }
    int counter() { return db().scalar(u"select [编号值] from [系统信息]"_s).toInt(); }
    void expectKept()
    {
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            EXPECT_EQ(count(it.key()), it.value()) << it.key().toStdString();
            // A kept table that was empty from the start would compare equal, 0 with 0, and prove
            // nothing.
            EXPECT_GT(it.value(), 0) << it.key().toStdString();
        }
    }
    // Every one of the 46 tables (but `missing`) still holds its row.
    void expectUntouched(const QString &missing = {})
    {
        for (const QString &table : DataInit::kTables) {
            // Counting a dropped table would itself raise a database error, so it is passed over.
            if (table != missing) {
                EXPECT_EQ(count(table), 1) << table.toStdString();
            }
        }
        EXPECT_EQ(counter(), 57);
        expectKept();
    }
    void expectEmptied()
    {
        for (const QString &table : DataInit::kTables)
            EXPECT_EQ(count(table), 0) << table.toStdString();
        EXPECT_EQ(counter(), 1);
        // The counter's row must survive: the run sets its value back to 1 but neither removes the
        // row nor adds another.
        EXPECT_EQ(db().scalar(u"select count(*) from [系统信息]"_s).toInt(), 1);
        expectKept();
    }
    void dropTable(const QString &table)
    {
        db().execRaw(u"drop table \"%1\""_s.arg(table));
    }

    QHash<QString, int> kept;
};

TEST(DataInitTables, FortySixDistinctTablesOfTheSchemaInTheirOrder)
{
    // The size is asserted first because the fixed positions below index into the list.
    ASSERT_EQ(DataInit::kTables.size(), 46);
    EXPECT_EQ(QSet<QString>(DataInit::kTables.cbegin(), DataInit::kTables.cend()).size(), 46);
    for (const QString &table : DataInit::kTables)
        EXPECT_NE(shippedSchema().table(table), nullptr) << table.toStdString();
    // Spot checks at positions 0, 14, 34 and 45 catch a table inserted, removed or moved between
    // them.
    EXPECT_EQ(DataInit::kTables.first(), u"本单位工龄"_s);
    EXPECT_EQ(DataInit::kTables.at(14), u"人事档案"_s);
    EXPECT_EQ(DataInit::kTables.at(34), u"历史记录"_s);
    EXPECT_EQ(DataInit::kTables.last(), u"职称评定"_s);
    EXPECT_EQ(DataInit::deleteStatement(u"好友"_s), u"delete from 好友"_s);
    // A table in both lists would have to be emptied and kept at once, and expectEmptied could not
    // hold.
    for (const QString &table : kKeptTables)
        EXPECT_FALSE(DataInit::kTables.contains(table)) << table.toStdString();
}

TEST_P(DataInitTest, RunEmptiesTheBusinessDataAndRestartsTheCounter)
{
    DataInit::run(db());
    expectEmptied();
}

TEST_P(DataInitTest, MissingTableEmptiesNothingAndKeepsTheCounter)
{
    // The last table: the 45 deletes before it are undone with it.
    const QString missing = u"职称评定"_s;
    dropTable(missing);
    try {
        DataInit::run(db());
        // Reached only when the run raised nothing; without it a silent success would skip the
        // check in the handler.
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    expectUntouched(missing);
}

// ---- the dialog

class InitDialog : public DataInitTest {
protected:
    void prepare() override
    {
        DataInitTest::prepare();
        windows = std::make_unique<WindowRegistry>(dm);
        registerDataInit(*windows);
        dialog = windows->as<TfrmInit>(u"TfrmInit"_s);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        // The windows were built on the data module, so they are destroyed before the base class
        // takes the database down.
        windows.reset();
        DbTest::TearDown();
    }
    QCheckBox *consent() const { return child<QCheckBox>(dialog, "CheckBox1"); }
    QPushButton *runButton() const { return child<QPushButton>(dialog, "BitBtn1"); }
    // The answer to the question must be queued before this call, because the question comes up
    // during the click on the button. The click on the box toggles it, so the dialog has to start
    // unticked.
    void consentAndRun()
    {
        showActive(dialog);
        consent()->click();
        ASSERT_TRUE(runButton()->isEnabled());
        runButton()->click();
    }

    std::unique_ptr<WindowRegistry> windows;
    TfrmInit *dialog = nullptr;
    ScriptedPrompt prompts;
};

TEST_P(InitDialog, ButtonFollowsTheConsentAndEveryShowingStartsUnticked)
{
    // The first showing is left with the box ticked, so the second one proves that showing the
    // dialog clears it.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        showActive(dialog);
        EXPECT_EQ(dialog->windowTitle(), u"数据初始化"_s);
        EXPECT_FALSE(consent()->isChecked());
        EXPECT_FALSE(runButton()->isEnabled());
        consent()->click();
        EXPECT_TRUE(runButton()->isEnabled());
        consent()->click();
        EXPECT_FALSE(runButton()->isEnabled());
        consent()->click();
        child<QPushButton>(dialog, "BitBtn2")->click();
        EXPECT_FALSE(dialog->isVisible());
    }
    // Neither ticking nor leaving by BitBtn2 asks or reports anything.
    EXPECT_TRUE(prompts.shown().isEmpty());
    expectUntouched();
}

TEST_P(InitDialog, NoChangesNothing)
{
    prompts.answer(Prompt::Answer::No);
    consentAndRun();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(prompts.last().text, u"是否继续进行【数据初始化】？"_s);
    EXPECT_EQ(prompts.last().caption, u"确认"_s);
    EXPECT_EQ(prompts.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
    EXPECT_TRUE(dialog->isVisible());
    expectUntouched();
}

TEST_P(InitDialog, YesEmptiesTheTablesAndCloses)
{
    prompts.answer(Prompt::Answer::Yes);
    consentAndRun();
    // The question comes first and the success message second, so last() is the message.
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.last().text, u"数据初始化成功！"_s);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_EQ(prompts.last().icon, Icon::Information);
    EXPECT_FALSE(dialog->isVisible());
    expectEmptied();
}

TEST_P(InitDialog, MissingTableShowsTheDatabaseMessageAndKeepsEveryRow)
{
    dropTable(u"招聘录用"_s);
    prompts.answer(Prompt::Answer::Yes);
    consentAndRun();
    // The question, then the error box in place of the success message.
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_EQ(prompts.last().icon, Icon::Error);
    EXPECT_TRUE(prompts.last().text.contains(u"招聘录用"_s)) << prompts.last().text.toStdString();
    EXPECT_FALSE(prompts.texts().contains(u"数据初始化成功！"_s));
    // After a failure the dialog stays open, whereas a successful run closes it.
    EXPECT_TRUE(dialog->isVisible());
    expectUntouched(u"招聘录用"_s);
}

// Each fixture class needs its own instantiation: InitDialog does not take over that of its base.
// The plain TEST above needs none, as it only looks at the lists and the schema.
KORVAN_ENGINES(DataInitTest);
KORVAN_ENGINES(InitDialog);

} // namespace
