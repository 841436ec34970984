// The menu's own maintenance commands: 更新远程数据 empties the cache folder
// down/ and makes the next tree read the database; 升级软件 adds each missing
// column of older databases on both engines in one transaction.
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "frame/dmtrees.h"
#include "frame/login.h"
#include "frame/shell/maintenancecommands.h"
#include "frame/treecache.h"
#include "platform/db/schema.h"
#include "platform/ui/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <QUuid>

namespace {

void writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// ---- 更新远程数据

class CacheFolder : public ::testing::Test {
protected:
    TempProgramFolder program;
    ScriptedPrompt script;
};

TEST_F(CacheFolder, FilesAndSubfoldersGoAndTheFolderIsThereAgainEmpty)
{
    const QString down = program.path(QStringLiteral("down"));
    writeFile(down + QStringLiteral("/tree.txt"));
    writeFile(down + QStringLiteral("/tree2.txt"));
    writeFile(down + QStringLiteral("/民族.txt"));
    writeFile(down + QStringLiteral("/.hidden"));
    writeFile(down + QStringLiteral("/sub/a.txt"));
    writeFile(down + QStringLiteral("/sub/deeper/b.txt"));
    program.makeFolder(QStringLiteral("down/empty"));
    // A link inside the cache is removed as a link; what it points to stays.
    const QString outside = program.path(QStringLiteral("keep/kept.txt"));
    writeFile(outside);
    ASSERT_TRUE(QFile::link(program.path(QStringLiteral("keep")), down + QStringLiteral("/linked")));

    refreshRemoteData();

    EXPECT_TRUE(QFileInfo(down).isDir());
    EXPECT_TRUE(entries(down).isEmpty()) << entries(down).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(QFile::exists(outside));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("操作成功! "));
    EXPECT_EQ(script.last().caption, QStringLiteral("系统提示 "));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
}

TEST_F(CacheFolder, AMissingFolderIsCreated)
{
    refreshRemoteData();
    EXPECT_TRUE(QFileInfo(program.path(QStringLiteral("down"))).isDir());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("操作成功! "));
}

TEST_F(CacheFolder, APlaceThatTakesNoFolderIsReportedWithoutSuccess)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        const char *cause;
    };
    const QString down = program.path(QStringLiteral("down"));
    const Case cases[] = {
        {"a file named down", [&] { writeFile(down, "not a folder"); }, "同名的文件已存在"},
        {"a program folder under a file",
         [&] {
             writeFile(program.path(QStringLiteral("plain")));
             AppPaths::setProgramFolder(program.path(QStringLiteral("plain/program")));
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        c.arrange();
        EXPECT_TRUE(recreateCacheFolder().has_value());
        refreshRemoteData();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_TRUE(script.last().text.startsWith(QStringLiteral("无法创建文件夹 "))) << script.last().text.toStdString();
        EXPECT_TRUE(script.last().text.contains(QString::fromUtf8(c.cause)));
        EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        EXPECT_FALSE(script.texts().contains(QStringLiteral("操作成功! ")));
    }
    EXPECT_TRUE(QFileInfo(down).isFile()) << "a file of the operator's is never deleted in place of the folder";
}

class CacheRefresh : public DataModuleTest {
protected:
    void prepare() override
    {
        program = std::make_unique<TempProgramFolder>();
        ASSERT_EQ(logIn(dm, QStringLiteral("admin"), QStringLiteral("admin")), LoginVerdict::Ok);
    }
    void TearDown() override
    {
        program.reset();
        DataModuleTest::TearDown();
    }
    std::unique_ptr<TempProgramFolder> program;
    ScriptedPrompt script;
};
KORVAN_ENGINES(CacheRefresh);

TEST_P(CacheRefresh, TheNextTreeLoadReadsTheDepartments)
{
    dm.saveCache = 1;
    TreeNode stale{QStringLiteral("旧公司"), 1, {}};
    stale.children.push_back(TreeNode{QStringLiteral("旧部门"), 1, {}});
    program->makeFolder(QStringLiteral("down"));
    writeTreeFile(depTreeCacheFile(), {stale});
    insertDepartment(db(), rootDepartmentId(db()), QStringLiteral("新部门"), 9);

    QTreeWidget tree;
    loadDepTree(dm, &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("旧公司")) << "the cache is read while it is there";

    refreshRemoteData();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("操作成功! ")});
    EXPECT_FALSE(QFile::exists(depTreeCacheFile()));

    loadDepTree(dm, &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("总公司"));
    QStringList children;
    for (int i = 0; i < root->childCount(); ++i)
        children << root->child(i)->text(0);
    EXPECT_TRUE(children.contains(QStringLiteral("新部门"))) << children.join(QLatin1Char(',')).toStdString();
    // With the cache on, the whole-company tree is written again.
    ASSERT_TRUE(QFile::exists(depTreeCacheFile()));
    EXPECT_EQ(readTreeFile(depTreeCacheFile()).front().text, QStringLiteral("总公司"));
}

// ---- 升级软件

TEST(UpgradeColumns, EveryColumnIsOfTheShippedSchemaInTheDocumentedOrder)
{
    QStringList names;
    for (const UpgradeColumn &u : upgradeColumns()) {
        names << u.table + QLatin1Char('.') + u.column;
        const TableDef *table = shippedSchema().table(u.table);
        ASSERT_NE(table, nullptr) << u.table.toStdString();
        EXPECT_NE(table->column(u.column), nullptr) << u.column.toStdString();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("证照管理.image"), QStringLiteral("管理员.一级部门"),
                                  QStringLiteral("管理员.打印导出"), QStringLiteral("人事档案.拼音"),
                                  QStringLiteral("员工复职.拼音"), QStringLiteral("员工离职.拼音"),
                                  QStringLiteral("部门设置.宽度"), QStringLiteral("部门设置.高度"),
                                  QStringLiteral("部门设置.颜色"), QStringLiteral("部门设置.形状"),
                                  QStringLiteral("部门设置.顺序号"), QStringLiteral("部门设置.部门文档"),
                                  QStringLiteral("工资临时表.顺序")}));
}

TEST(UpgradeColumns, AnAddedColumnIsDefinedAsTheSchemaCreatesIt)
{
    const ColumnDef *print = shippedSchema().table(QStringLiteral("管理员"))->column(QStringLiteral("打印导出"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(addColumnDdl(QStringLiteral("管理员"), *print, Engine::Postgres),
              QStringLiteral("alter table \"管理员\" add column \"打印导出\" boolean default false"));
    EXPECT_EQ(addColumnDdl(QStringLiteral("管理员"), *print, Engine::Sqlite),
              QStringLiteral("alter table \"管理员\" add column \"打印导出\" INTEGER default 0"));
    const ColumnDef *pinyin = shippedSchema().table(QStringLiteral("人事档案"))->column(QStringLiteral("拼音"));
    ASSERT_NE(pinyin, nullptr);
    EXPECT_EQ(addColumnDdl(QStringLiteral("人事档案"), *pinyin, Engine::Postgres),
              QStringLiteral("alter table \"人事档案\" add column \"拼音\" varchar(50)"));
}

class Upgrade : public DataModuleTest {
protected:
    void dropColumns(const QList<UpgradeColumn> &columns)
    {
        for (const UpgradeColumn &u : columns) {
            // SQLite drops no indexed column; the server drops the index with it.
            if (engine() == Engine::Sqlite && u.table == QStringLiteral("人事档案") && u.column == QStringLiteral("拼音"))
                db().execRaw(QStringLiteral("drop index \"ix_人事档案_拼音\""));
            db().execRaw(QStringLiteral("alter table \"%1\" drop column \"%2\"").arg(schemaName(u.table), schemaName(u.column)));
        }
        ASSERT_EQ(missingUpgradeColumns(db()), columns);
    }
    QList<UpgradeColumn> only(const QStringList &departmentColumns)
    {
        QList<UpgradeColumn> out;
        for (const QString &c : departmentColumns)
            out.append({QStringLiteral("部门设置"), c});
        return out;
    }
    // The departments with their order, by name.
    QMap<QString, QVariant> departmentOrder()
    {
        QMap<QString, QVariant> out;
        const Rows rows = db().query(QStringLiteral("select [分类名称],[顺序号] from [部门设置]"));
        for (const QVariantList &r : rows.data)
            out.insert(r.at(0).toString(), r.at(1));
        return out;
    }
    // The column's type as the engine reports it.
    static QString declaredType(Db &on, const UpgradeColumn &u)
    {
        if (on.engine() == Engine::Sqlite) {
            const Rows rows = on.query(QStringLiteral("select name, type from pragma_table_info('%1')").arg(schemaName(u.table)));
            for (const QVariantList &r : rows.data) {
                if (r.at(0).toString() == schemaName(u.column))
                    return r.at(1).toString();
            }
            return {};
        }
        const Rows rows = on.query(QStringLiteral("select data_type, character_maximum_length, column_default "
                                                  "from information_schema.columns where table_name=? and column_name=?"),
                                   {schemaName(u.table), schemaName(u.column)});
        if (rows.isEmpty())
            return {};
        return rows.data.first().at(0).toString() + QLatin1Char('/') + rows.data.first().at(1).toString()
            + QLatin1Char('/') + rows.data.first().at(2).toString();
    }
    void expectOnly(const QString &text, Prompt::Icon icon)
    {
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(script.last().text.contains(text)) << script.last().text.toStdString();
        EXPECT_EQ(script.last().icon, icon);
    }

    ScriptedPrompt script;
};
KORVAN_ENGINES(Upgrade);

TEST_P(Upgrade, AnOldDatabaseGetsEveryColumnAndItsDepartmentsAnOrder)
{
    dropColumns(upgradeColumns());
    const int root = rootDepartmentId(db());
    db().exec(QStringLiteral("insert into [部门设置] ([父号],[分类名称]) values (?,?)"), {root, QStringLiteral("生产部")});

    upgradeDatabase(db());

    expectOnly(QStringLiteral("升级完毕！"), Prompt::Icon::Information);
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_TRUE(missingUpgradeColumns(db()).isEmpty());
    EXPECT_TRUE(checkDatabase(db()).isEmpty()) << checkDatabase(db()).join(QLatin1Char('\n')).toStdString();
    for (const QVariant &order : departmentOrder())
        EXPECT_EQ(order.toInt(), 1);

    // Typed as a database created from the schema on the same engine.
    TestDatabase fresh(engine());
    ASSERT_TRUE(fresh.available());
    for (const UpgradeColumn &u : upgradeColumns()) {
        SCOPED_TRACE((u.table + QLatin1Char('.') + u.column).toStdString());
        const QString type = declaredType(db(), u);
        EXPECT_FALSE(type.isEmpty());
        EXPECT_EQ(type, declaredType(fresh.db(), u));
    }
    // The new columns take their values.
    db().exec(QStringLiteral("update [管理员] set [一级部门]=?,[打印导出]=? where [用户名]='admin'"),
              {QStringLiteral("生产部"), true});
    EXPECT_EQ(db().scalar(QStringLiteral("select [打印导出] from [管理员] where [用户名]='admin'")).toBool(), true);
    db().exec(QStringLiteral("update [证照管理] set [image]=?"), {QByteArray("\x00\x01", 2)});
}

TEST_P(Upgrade, OnlySomeDepartmentColumnsMissingAreAddedAndTheOrderIsSet)
{
    const int root = rootDepartmentId(db());
    insertDepartment(db(), root, QStringLiteral("生产部"), 7);
    dropColumns(only({QStringLiteral("顺序号"), QStringLiteral("部门文档")}));

    upgradeDatabase(db());

    expectOnly(QStringLiteral("升级完毕！"), Prompt::Icon::Information);
    EXPECT_TRUE(checkDatabase(db()).isEmpty());
    const QMap<QString, QVariant> order = departmentOrder();
    EXPECT_EQ(order.size(), 2);
    for (const QVariant &v : order)
        EXPECT_EQ(v.toInt(), 1) << "the dropped order comes back empty and is set to 1";
}

TEST_P(Upgrade, ASecondRunChangesNothing)
{
    dropColumns(upgradeColumns());
    upgradeDatabase(db());
    const QMap<QString, QVariant> orderBefore = departmentOrder();
    QStringList typesBefore;
    for (const UpgradeColumn &u : upgradeColumns())
        typesBefore << declaredType(db(), u);
    script.clear();

    EXPECT_TRUE(upgradeSchemaColumns(db()).isEmpty());
    upgradeDatabase(db());

    expectOnly(QStringLiteral("升级完毕！"), Prompt::Icon::Information);
    EXPECT_EQ(departmentOrder(), orderBefore);
    QStringList typesAfter;
    for (const UpgradeColumn &u : upgradeColumns())
        typesAfter << declaredType(db(), u);
    EXPECT_EQ(typesAfter, typesBefore);
}

TEST_P(Upgrade, ARefusalHalfWayLeavesTheDatabaseAsItWas)
{
    dropColumns(upgradeColumns());
    // The columns go in, then the department update is refused: every
    // column added before it goes back out with it.
    DbRefusal refusal(db(), schemaName(QStringLiteral("部门设置")), QStringLiteral("update"), QStringLiteral("1=1"),
                      QStringLiteral("部门设置拒绝修改"));

    upgradeDatabase(db());

    expectOnly(QStringLiteral("部门设置拒绝修改"), Prompt::Icon::Error);
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(missingUpgradeColumns(db()), upgradeColumns());

    refusal.lift();
    script.clear();
    upgradeDatabase(db());
    expectOnly(QStringLiteral("升级完毕！"), Prompt::Icon::Information);
    EXPECT_TRUE(missingUpgradeColumns(db()).isEmpty());
}

TEST_P(Upgrade, AnAlterTheDatabaseRefusesShowsItsMessageAndChangesNothing)
{
    const QList<UpgradeColumn> dropped = only({QStringLiteral("顺序号"), QStringLiteral("部门文档")});
    dropColumns(dropped);
    if (engine() == Engine::Sqlite) {
        // The connection may read but write nothing, schema changes included.
        db().execRaw(QStringLiteral("pragma query_only = 1"));
        upgradeDatabase(db());
        db().execRaw(QStringLiteral("pragma query_only = 0"));
        expectOnly(QStringLiteral("readonly"), Prompt::Icon::Error);
        EXPECT_EQ(missingUpgradeColumns(db()), dropped);
        return;
    }
    // A login that may change rows but owns no table, so it may alter none.
    const QString role = QStringLiteral("korvan_clerk_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    db().execRaw(QStringLiteral("create role %1 login password 'clerk'").arg(role));
    db().execRaw(QStringLiteral("grant select, insert, update, delete on all tables in schema public to %1").arg(role));
    PgParams clerkParams = testDb().pgParams();
    clerkParams.user = role;
    clerkParams.password = QStringLiteral("clerk");
    {
        auto clerk = Db::openPostgres(clerkParams);
        upgradeDatabase(*clerk);
    }
    db().execRaw(QStringLiteral("drop owned by %1").arg(role));
    db().execRaw(QStringLiteral("drop role %1").arg(role));
    expectOnly(QStringLiteral("must be owner"), Prompt::Icon::Error);
    EXPECT_EQ(missingUpgradeColumns(db()), dropped);
}

} // namespace
