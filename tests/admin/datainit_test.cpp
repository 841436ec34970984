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

namespace {

using Icon = Prompt::Icon;

// Settings that the initialisation keeps.
const QStringList kKeptTables = {QStringLiteral("管理员"),       QStringLiteral("部门设置"), QStringLiteral("人事档案界面"),
                                 QStringLiteral("综合查询条件"), QStringLiteral("公司信息"), QStringLiteral("职务"),
                                 QStringLiteral("总工龄")};

// A value a column of `kind` takes.
QVariant sampleValue(const QString &kind, int n)
{
    if (kind == QLatin1String("text") || kind == QLatin1String("memo"))
        return QString::number(n);
    if (kind == QLatin1String("date"))
        return QStringLiteral("2024-01-02");
    if (kind == QLatin1String("timestamp"))
        return QStringLiteral("2024-01-02 08:00:00");
    if (kind == QLatin1String("boolean"))
        return true;
    return n;
}

// Inserts a row into `table`: its required columns, or its first column
// that the database does not number itself.
void seedRow(Db &db, const QString &table, int n)
{
    const TableDef *def = shippedSchema().table(table);
    ASSERT_NE(def, nullptr) << table.toStdString();
    QStringList columns;
    QVariantList values;
    for (const ColumnDef &c : def->columns) {
        if (c.notNull && c.kind != QLatin1String("autokey")) {
            columns << QStringLiteral("[%1]").arg(c.name);
            values << sampleValue(c.kind, n);
        }
    }
    for (const ColumnDef &c : def->columns) {
        if (!columns.isEmpty())
            break;
        if (c.kind != QLatin1String("autokey") && c.kind != QLatin1String("blob")) {
            columns << QStringLiteral("[%1]").arg(c.name);
            values << sampleValue(c.kind, n);
        }
    }
    QStringList marks(columns.size(), QStringLiteral("?"));
    db.exec(QStringLiteral("insert into [%1] (%2) values (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
}

class DataInitTest : public DataModuleTest {
protected:
    void prepare() override
    {
        int n = 1;
        for (const QString &table : DataInit::kTables)
            seedRow(db(), table, n++);
        db().exec(QStringLiteral("insert into [综合查询条件] ([条件名称],[条件内容]) values (?,?)"),
                  {QStringLiteral("在职"), QStringLiteral("[状态]='在职'")});
        seedRow(db(), QStringLiteral("职务"), 1);
        seedRow(db(), QStringLiteral("总工龄"), 1);
        db().exec(QStringLiteral("update [系统信息] set [编号值]=57"));
        for (const QString &table : kKeptTables)
            kept.insert(table, count(table));
    }

    int count(const QString &table) { return db().scalar(QStringLiteral("select count(*) from [%1]").arg(table)).toInt(); }
    int counter() { return db().scalar(QStringLiteral("select [编号值] from [系统信息]")).toInt(); }
    void expectKept()
    {
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            EXPECT_EQ(count(it.key()), it.value()) << it.key().toStdString();
            EXPECT_GT(it.value(), 0) << it.key().toStdString();
        }
    }
    // Every one of the 46 tables (but `missing`) still holds its row.
    void expectUntouched(const QString &missing = {})
    {
        for (const QString &table : DataInit::kTables) {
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
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [系统信息]")).toInt(), 1);
        expectKept();
    }
    void dropTable(const QString &table)
    {
        db().execRaw(QStringLiteral("drop table \"%1\"").arg(table));
    }

    QHash<QString, int> kept;
};

TEST(DataInitTables, FortySixDistinctTablesOfTheSchemaInTheirOrder)
{
    ASSERT_EQ(DataInit::kTables.size(), 46);
    EXPECT_EQ(QSet<QString>(DataInit::kTables.cbegin(), DataInit::kTables.cend()).size(), 46);
    for (const QString &table : DataInit::kTables)
        EXPECT_NE(shippedSchema().table(table), nullptr) << table.toStdString();
    EXPECT_EQ(DataInit::kTables.first(), QStringLiteral("本单位工龄"));
    EXPECT_EQ(DataInit::kTables.at(14), QStringLiteral("人事档案"));
    EXPECT_EQ(DataInit::kTables.at(34), QStringLiteral("历史记录"));
    EXPECT_EQ(DataInit::kTables.last(), QStringLiteral("职称评定"));
    EXPECT_EQ(DataInit::deleteStatement(QStringLiteral("好友")), QStringLiteral("delete from 好友"));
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
    const QString missing = QStringLiteral("职称评定");
    dropTable(missing);
    try {
        DataInit::run(db());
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
        dialog = windows->as<TfrmInit>(QStringLiteral("TfrmInit"));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    QCheckBox *consent() const { return child<QCheckBox>(dialog, "CheckBox1"); }
    QPushButton *runButton() const { return child<QPushButton>(dialog, "BitBtn1"); }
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
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        showActive(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("数据初始化"));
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
    EXPECT_TRUE(prompts.shown().isEmpty());
    expectUntouched();
}

TEST_P(InitDialog, NoChangesNothing)
{
    prompts.answer(Prompt::Answer::No);
    consentAndRun();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(prompts.last().text, QStringLiteral("是否继续进行【数据初始化】？"));
    EXPECT_EQ(prompts.last().caption, QStringLiteral("确认"));
    EXPECT_EQ(prompts.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
    EXPECT_TRUE(dialog->isVisible());
    expectUntouched();
}

TEST_P(InitDialog, YesEmptiesTheTablesAndCloses)
{
    prompts.answer(Prompt::Answer::Yes);
    consentAndRun();
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.last().text, QStringLiteral("数据初始化成功！"));
    EXPECT_EQ(prompts.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(prompts.last().icon, Icon::Information);
    EXPECT_FALSE(dialog->isVisible());
    expectEmptied();
}

TEST_P(InitDialog, MissingTableShowsTheDatabaseMessageAndKeepsEveryRow)
{
    dropTable(QStringLiteral("招聘录用"));
    prompts.answer(Prompt::Answer::Yes);
    consentAndRun();
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(prompts.last().icon, Icon::Error);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("招聘录用"))) << prompts.last().text.toStdString();
    EXPECT_FALSE(prompts.texts().contains(QStringLiteral("数据初始化成功！")));
    EXPECT_TRUE(dialog->isVisible());
    expectUntouched(QStringLiteral("招聘录用"));
}

KORVAN_ENGINES(DataInitTest);
KORVAN_ENGINES(InitDialog);

} // namespace
