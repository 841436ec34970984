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

using namespace Qt::StringLiterals;

namespace {

// Creates the parent folders as needed and writes one byte unless told otherwise. The file is
// closed when f goes out of scope, so the content is on disk for the caller. A failed ASSERT
// leaves this helper but not the calling test.
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// Hidden and system entries are listed too, so nothing left behind goes unnoticed. A folder that
// does not exist also gives an empty list, so a caller has to check its existence separately.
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
    const QString down = program.path(u"down"_s);
    // The cache gets one of each kind of entry: plain files, a name outside ASCII, a hidden file,
    // nested folders with files, and an empty folder.
    writeFile(down + u"/tree.txt"_s);
    writeFile(down + u"/tree2.txt"_s);
    writeFile(down + u"/民族.txt"_s);
    writeFile(down + u"/.hidden"_s);
    writeFile(down + u"/sub/a.txt"_s);
    writeFile(down + u"/sub/deeper/b.txt"_s);
    program.makeFolder(u"down/empty"_s);
    // A link inside the cache is removed as a link; what it points to stays.
    const QString outside = program.path(u"keep/kept.txt"_s);
    writeFile(outside);
    // The link points to the folder keep/, so a removal that walked into it would delete kept.txt.
    ASSERT_TRUE(QFile::link(program.path(u"keep"_s), down + u"/linked"_s));

    refreshRemoteData();

    // Checked before the contents, because entries() is empty for a missing folder as well.
    EXPECT_TRUE(QFileInfo(down).isDir());
    EXPECT_TRUE(entries(down).isEmpty()) << entries(down).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(QFile::exists(outside));
    ASSERT_EQ(script.shown().size(), 1);
    // The text and the caption both end in a blank, and the comparison is exact.
    EXPECT_EQ(script.last().text, u"操作成功! "_s);
    EXPECT_EQ(script.last().caption, u"系统提示 "_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
}

TEST_F(CacheFolder, AMissingFolderIsCreated)
{
    refreshRemoteData();
    EXPECT_TRUE(QFileInfo(program.path(u"down"_s)).isDir());
    // The operator gets the same single success message whether or not there was a cache to empty.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"操作成功! "_s);
}

TEST_F(CacheFolder, APlaceThatTakesNoFolderIsReportedWithoutSuccess)
{
    // Each case pairs a way to block the folder with a piece of the message that is expected for
    // it.
    struct Case {
        const char *what;
        std::function<void()> arrange;
        const char *cause;
    };
    // Taken before any case runs, so it still names the place under the first program folder after
    // the second case has moved the program folder. The last check of the test relies on that.
    const QString down = program.path(u"down"_s);
    const Case cases[] = {
        {"a file named down", [&] { writeFile(down, "not a folder"); }, "同名的文件已存在"},
        {"a program folder under a file",
         [&] {
             writeFile(program.path(u"plain"_s));
             AppPaths::setProgramFolder(program.path(u"plain/program"_s));
         },
         ""},
    };
    // The order of the cases matters: the second moves the program folder, after which a file at
    // down would no longer be in the way.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        c.arrange();
        // A value in the result means failure. This call shows no box of its own, since exactly
        // one is counted after the command below, and it must leave the obstacle in place for that
        // command to meet.
        EXPECT_TRUE(recreateCacheFolder().has_value());
        refreshRemoteData();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_TRUE(script.last().text.startsWith(u"无法创建文件夹 "_s)) << script.last().text.toStdString();
        EXPECT_TRUE(script.last().text.contains(QString::fromUtf8(c.cause)));
        EXPECT_EQ(script.last().caption, u"错误"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        EXPECT_FALSE(script.texts().contains(u"操作成功! "_s));
    }
    EXPECT_TRUE(QFileInfo(down).isFile()) << "a file of the operator's is never deleted in place of the folder";
}

// Runs the refresh against a real database and a temporary program folder together, to show that
// the next tree comes from the tables and not from the cache file.
class CacheRefresh : public DataModuleTest {
protected:
    void prepare() override
    {
        // The temporary folder is in place before the login, so from then on cache paths lead into
        // it.
        program = std::make_unique<TempProgramFolder>();
        ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
    }
    void TearDown() override
    {
        program.reset();
        DataModuleTest::TearDown();
    }
    // Held by pointer so that TearDown() can end it before the base fixture is torn down; a plain
    // member would last until the fixture object is destroyed.
    std::unique_ptr<TempProgramFolder> program;
    ScriptedPrompt script;
};
KORVAN_ENGINES(CacheRefresh);

TEST_P(CacheRefresh, TheNextTreeLoadReadsTheDepartments)
{
    // With this set, the first load below takes the tree from the file, and the load after the
    // refresh writes the file again.
    dm.saveCache = 1;
    // The names in the file differ from those in the database, so the text of the root tells where
    // a tree came from: 旧公司 from the file, 总公司 from the tables.
    TreeNode stale{u"旧公司"_s, 1, {}};
    stale.children.push_back(TreeNode{u"旧部门"_s, 1, {}});
    program->makeFolder(u"down"_s);
    writeTreeFile(depTreeCacheFile(), {stale});
    // This department exists in the database alone, so it can appear in the tree only after a real
    // read.
    insertDepartment(db(), rootDepartmentId(db()), u"新部门"_s, 9);

    QTreeWidget tree;
    loadDepTree(dm, &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), u"旧公司"_s) << "the cache is read while it is there";

    refreshRemoteData();
    EXPECT_EQ(script.texts(), QStringList{u"操作成功! "_s});
    EXPECT_FALSE(QFile::exists(depTreeCacheFile()));

    // The same widget is loaded a second time. A single top-level item afterwards shows that
    // loading replaces the old nodes instead of adding to them.
    loadDepTree(dm, &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), u"总公司"_s);
    QStringList children;
    for (int i = 0; i < root->childCount(); ++i)
        children << root->child(i)->text(0);
    EXPECT_TRUE(children.contains(u"新部门"_s)) << children.join(QLatin1Char(',')).toStdString();
    // With the cache on, the whole-company tree is written again.
    ASSERT_TRUE(QFile::exists(depTreeCacheFile()));
    // Checking the root's name shows that the file now holds the database's tree and not the stale
    // one.
    EXPECT_EQ(readTreeFile(depTreeCacheFile()).front().text, u"总公司"_s);
}

// ---- 升级软件

TEST(UpgradeColumns, EveryColumnIsOfTheShippedSchemaInTheDocumentedOrder)
{
    QStringList names;
    for (const UpgradeColumn &u : upgradeColumns()) {
        // The names are collected as table.column in list order, so the comparison at the end
        // checks the content, the number and the order at once.
        names << u.table + QLatin1Char('.') + u.column;
        const TableDef *table = shippedSchema().table(u.table);
        // This must stop the test, because the next line uses the pointer.
        ASSERT_NE(table, nullptr) << u.table.toStdString();
        EXPECT_NE(table->column(u.column), nullptr) << u.column.toStdString();
    }
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(names, (QStringList{u"证照管理.image"_s, u"管理员.一级部门"_s,
                                  u"管理员.打印导出"_s, u"人事档案.拼音"_s,
                                  u"员工复职.拼音"_s, u"员工离职.拼音"_s,
                                  u"部门设置.宽度"_s, u"部门设置.高度"_s,
                                  u"部门设置.颜色"_s, u"部门设置.形状"_s,
                                  u"部门设置.顺序号"_s, u"部门设置.部门文档"_s,
                                  u"工资临时表.顺序"_s}));
}

TEST(UpgradeColumns, AnAddedColumnIsDefinedAsTheSchemaCreatesIt)
{
    // A yes/no column with a default shows the difference between the engines: PostgreSQL gets
    // boolean with false, SQLite gets INTEGER with 0.
    const ColumnDef *print = shippedSchema().table(u"管理员"_s)->column(u"打印导出"_s);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(addColumnDdl(u"管理员"_s, *print, Engine::Postgres),
              u"alter table \"管理员\" add column \"打印导出\" boolean default false"_s);
    EXPECT_EQ(addColumnDdl(u"管理员"_s, *print, Engine::Sqlite),
              u"alter table \"管理员\" add column \"打印导出\" INTEGER default 0"_s);
    // A text column with a length and no default: the length goes into the type, and no default
    // clause is written.
    const ColumnDef *pinyin = shippedSchema().table(u"人事档案"_s)->column(u"拼音"_s);
    ASSERT_NE(pinyin, nullptr);
    EXPECT_EQ(addColumnDdl(u"人事档案"_s, *pinyin, Engine::Postgres),
              u"alter table \"人事档案\" add column \"拼音\" varchar(50)"_s);
}

// Each test takes a database with the current schema, drops parts of it to make it look older,
// upgrades it and compares the result with the schema.
class Upgrade : public DataModuleTest {
protected:
    // Turns the test database into an older one. The final check compares lists, so the columns
    // must be passed in the order in which missingUpgradeColumns() reports them.
    void dropColumns(const QList<UpgradeColumn> &columns)
    {
        for (const UpgradeColumn &u : columns) {
            // SQLite drops no indexed column; the server drops the index with it.
            if (engine() == Engine::Sqlite && u.table == u"人事档案"_s && u.column == u"拼音"_s)
                db().execRaw(u"drop index \"ix_人事档案_拼音\""_s);
            db().execRaw(u"alter table \"%1\" drop column \"%2\""_s.arg(schemaName(u.table), schemaName(u.column)));
        }
        ASSERT_EQ(missingUpgradeColumns(db()), columns);
    }
    // Builds the column list for 部门设置 alone, so only({顺序号, 部门文档}) gives two entries, both on that
    // table.
    QList<UpgradeColumn> only(const QStringList &departmentColumns)
    {
        QList<UpgradeColumn> out;
        for (const QString &c : departmentColumns)
            out.append({u"部门设置"_s, c});
        return out;
    }
    // The departments with their order, by name.
    QMap<QString, QVariant> departmentOrder()
    {
        // Keyed by name, so two results can be compared whatever order the rows come in. An order
        // that is null in the database counts as 0 in toInt() and so fails a check for 1.
        QMap<QString, QVariant> out;
        const Rows rows = db().query(u"select [分类名称],[顺序号] from [部门设置]"_s);
        for (const QVariantList &r : rows.data)
            out.insert(r.at(0).toString(), r.at(1));
        return out;
    }
    // The column's type as the engine reports it.
    static QString declaredType(Db &on, const UpgradeColumn &u)
    {
        // SQLite reports the declared type by itself. The database is a parameter so that the
        // upgraded one and a fresh one can be asked in the same way.
        if (on.engine() == Engine::Sqlite) {
            const Rows rows = on.query(u"select name, type from pragma_table_info('%1')"_s.arg(schemaName(u.table)));
            for (const QVariantList &r : rows.data) {
                if (r.at(0).toString() == schemaName(u.column))
                    return r.at(1).toString();
            }
            // An empty string means that the table has no such column.
            return {};
        }
        const Rows rows = on.query(u"select data_type, character_maximum_length, column_default "
                                                  "from information_schema.columns where table_name=? and column_name=?"_s,
                                   {schemaName(u.table), schemaName(u.column)});
        if (rows.isEmpty())
            return {};
        // Joins type, length and default, with nothing where the server reports null: 打印导出 gives
        // "boolean//false" and 拼音 gives "character varying/50/".
        return rows.data.first().at(0).toString() + QLatin1Char('/') + rows.data.first().at(1).toString()
            + QLatin1Char('/') + rows.data.first().at(2).toString();
    }
    // Expects exactly one box since the script was last cleared, so a test that upgrades twice has
    // to clear it in between. The text needs only to contain the given words, which leaves room
    // for the engine's own wording around them.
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
    // Inserted after the columns are gone, as a row of an older database would be, so it has no
    // order until the upgrade gives it one.
    db().exec(u"insert into [部门设置] ([父号],[分类名称]) values (?,?)"_s, {root, u"生产部"_s});

    upgradeDatabase(db());

    expectOnly(u"升级完毕！"_s, Prompt::Icon::Information);
    EXPECT_EQ(script.last().caption, u"提示"_s);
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
        // Needed beside the comparison, because a column missing from both databases would give
        // two equal empty strings.
        EXPECT_FALSE(type.isEmpty());
        EXPECT_EQ(type, declaredType(fresh.db(), u));
    }
    // The new columns take their values.
    db().exec(u"update [管理员] set [一级部门]=?,[打印导出]=? where [用户名]='admin'"_s,
              {u"生产部"_s, true});
    EXPECT_EQ(db().scalar(u"select [打印导出] from [管理员] where [用户名]='admin'"_s).toBool(), true);
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end. No value is read back; what counts is that the column accepts binary data.
    db().exec(u"update [证照管理] set [image]=?"_s, {QByteArray("\x00\x01", 2)});
}

TEST_P(Upgrade, OnlySomeDepartmentColumnsMissingAreAddedAndTheOrderIsSet)
{
    const int root = rootDepartmentId(db());
    // The department starts with order 7, which is lost when the column is dropped. The upgrade
    // cannot bring it back and sets 1.
    insertDepartment(db(), root, u"生产部"_s, 7);
    dropColumns(only({u"顺序号"_s, u"部门文档"_s}));

    upgradeDatabase(db());

    expectOnly(u"升级完毕！"_s, Prompt::Icon::Information);
    EXPECT_TRUE(checkDatabase(db()).isEmpty());
    const QMap<QString, QVariant> order = departmentOrder();
    // The two are the root department and 生产部, so the root's order is checked as well.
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
    // The first upgrade has left its own success box, which expectOnly() would otherwise count.
    script.clear();

    // Called directly first, it has nothing to add and shows no box, so the one box expected below
    // belongs to upgradeDatabase().
    EXPECT_TRUE(upgradeSchemaColumns(db()).isEmpty());
    upgradeDatabase(db());

    expectOnly(u"升级完毕！"_s, Prompt::Icon::Information);
    // An order that is already set stays as it is on a second run.
    EXPECT_EQ(departmentOrder(), orderBefore);
    QStringList typesAfter;
    for (const UpgradeColumn &u : upgradeColumns())
        typesAfter << declaredType(db(), u);
    EXPECT_EQ(typesAfter, typesBefore);
}

TEST_P(Upgrade, AnOldDatabaseGetsTheMonthAndEmployeeKeysOfItsMonthTables)
{
    const QStringList tables = {u"考勤管理"_s, u"计件工资档案"_s, u"计时工资档案"_s, u"提成工资档案"_s};
    // Spells the name out by hand as ix_, table, month column and employee column joined by
    // underscores. Inside this test the lambda hides the function indexName() that the next test
    // uses.
    const auto indexName = [](const QString &table) {
        return u"ix_"_s + schemaName(table) + u"_"_s + schemaName(u"所属月份"_s) + u"_"_s + schemaName(u"员工编号"_s);
    };
    const auto hasIndex = [&](const QString &name) {
        // Each engine keeps its list of indexes in a catalog of its own, so the statement differs
        // while the parameter is the same.
        const QString sql = engine() == Engine::Sqlite
            ? u"select count(*) from sqlite_master where type='index' and name=?"_s
            : u"select count(*) from pg_indexes where indexname=?"_s;
        return db().scalar(sql, {name}).toInt() == 1;
    };
    for (const QString &table : tables) {
        // Makes sure that the new database has the index under this name, so that finding it after
        // the upgrade means it was created again.
        ASSERT_TRUE(hasIndex(indexName(table))) << table.toStdString();
        db().execRaw(u"drop index \"%1\""_s.arg(indexName(table)));
    }
    db().exec(u"insert into [考勤管理] ([员工编号],[所属月份]) values ('0001','2026-11')"_s);

    upgradeDatabase(db());

    expectOnly(u"升级完毕！"_s, Prompt::Icon::Information);
    for (const QString &table : tables)
        EXPECT_TRUE(hasIndex(indexName(table))) << table.toStdString();
    // The row was there before the upgrade, and building the index must not lose it.
    EXPECT_EQ(db().scalar(u"select count(*) from [考勤管理]"_s).toInt(), 1);
}

// The month-only indexes of an older database give way to the (month,
// employee) indexes: after the upgrade, and again after a second one, the
// catalog lists for each month table exactly the indexes a new database has.
TEST_P(Upgrade, TheMonthOnlyIndexesGiveWayToTheMonthAndEmployeeKeys)
{
    const QStringList tables = {u"考勤管理"_s, u"计件工资档案"_s, u"计时工资档案"_s, u"提成工资档案"_s, u"考核管理"_s};
    // The schema's indexes of a table, as the catalog lists them.
    const auto catalog = [this](const QString &table) {
        // The prefix test leaves out indexes the engine makes itself, such as those behind primary
        // keys. It uses substr because an underscore in a like pattern would match any character.
        const QString sql = engine() == Engine::Sqlite
            ? u"select name from sqlite_master where type='index' and tbl_name=? and substr(name,1,3)='ix_'"_s
            : u"select indexname from pg_indexes where schemaname=current_schema() and tablename=? "
                "and substr(indexname,1,3)='ix_'"_s;
        QStringList names;
        for (const QVariantList &r : db().query(sql, {schemaName(table)}).data)
            names << r.at(0).toString();
        // Sorted here and in shipped(), since the catalog and the schema need not list the indexes
        // in the same order.
        names.sort();
        return names;
    };
    const auto shipped = [](const QString &table) {
        QStringList names;
        for (const IndexDef &ix : shippedSchema().indexes) {
            if (ix.table == table)
                names << indexName(ix);
        }
        names.sort();
        return names;
    };
    // Builds the old index's name with the program's own naming function, from a definition that
    // has the month as its single column.
    const auto monthOnly = [](const QString &table) { return indexName(IndexDef{table, {u"所属月份"_s}}); };
    // One old index is to be replaced for each of the five tables, so a table added to that list
    // has to be added to this test too.
    ASSERT_EQ(replacedIndexes().size(), tables.size());
    for (const QString &table : tables) {
        // A database the schema tool creates has none of them.
        EXPECT_EQ(catalog(table), shipped(table)) << table.toStdString();
        EXPECT_FALSE(shipped(table).contains(monthOnly(table))) << table.toStdString();
        EXPECT_TRUE(shipped(table).contains(indexName(IndexDef{table, {u"所属月份"_s, u"员工编号"_s}})));
        // An older database: the month-only index, and the new key missing
        // on the first two tables.
        db().execRaw(indexDdl(IndexDef{table, {u"所属月份"_s}}, false));
        // This gives two starting points: 考勤管理 and 计件工资档案 need the new index created and the old
        // one dropped, while the other three hold both and only lose the old one.
        if (table == tables.at(0) || table == tables.at(1))
            db().execRaw(u"drop index \"%1\""_s.arg(indexName(IndexDef{table, {u"所属月份"_s, u"员工编号"_s}})));
    }
    db().exec(u"insert into [考勤管理] ([员工编号],[所属月份]) values ('0001','2026-11')"_s);

    // The second run starts from the upgraded database and must find nothing to change.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        script.clear();
        upgradeDatabase(db());
        expectOnly(u"升级完毕！"_s, Prompt::Icon::Information);
        for (const QString &table : tables)
            EXPECT_EQ(catalog(table), shipped(table)) << table.toStdString();
    }
    EXPECT_EQ(db().scalar(u"select count(*) from [考勤管理] where [所属月份]='2026-11'"_s).toInt(), 1);
}

TEST_P(Upgrade, ARefusalHalfWayLeavesTheDatabaseAsItWas)
{
    dropColumns(upgradeColumns());
    // The columns go in, then the department update is refused: every
    // column added before it goes back out with it.
    DbRefusal refusal(db(), schemaName(u"部门设置"_s), u"update"_s, u"1=1"_s,
                      u"部门设置拒绝修改"_s);

    // The refusal covers updates of 部门设置 on every row, so the columns can still be added and the
    // failure comes at the step that fills in the order.
    upgradeDatabase(db());

    expectOnly(u"部门设置拒绝修改"_s, Prompt::Icon::Error);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    // The full list is missing again, so columns on other tables, such as 证照管理.image, were taken
    // back along with those of 部门设置.
    EXPECT_EQ(missingUpgradeColumns(db()), upgradeColumns());

    // Once the cause is gone, the same connection upgrades normally, so the failed run left
    // nothing half done or still open.
    refusal.lift();
    script.clear();
    upgradeDatabase(db());
    expectOnly(u"升级完毕！"_s, Prompt::Icon::Information);
    EXPECT_TRUE(missingUpgradeColumns(db()).isEmpty());
}

TEST_P(Upgrade, AnAlterTheDatabaseRefusesShowsItsMessageAndChangesNothing)
{
    const QList<UpgradeColumn> dropped = only({u"顺序号"_s, u"部门文档"_s});
    dropColumns(dropped);
    // The engines need different means to make an alter fail: SQLite has no logins, so there the
    // connection itself is barred from writing.
    if (engine() == Engine::Sqlite) {
        // The connection may read but write nothing, schema changes included.
        db().execRaw(u"pragma query_only = 1"_s);
        upgradeDatabase(db());
        // The setting belongs to the connection and would stay on for whatever uses it next.
        db().execRaw(u"pragma query_only = 0"_s);
        // This is part of SQLite's own message, "attempt to write a readonly database", which
        // reaches the operator.
        expectOnly(u"readonly"_s, Prompt::Icon::Error);
        EXPECT_EQ(missingUpgradeColumns(db()), dropped);
        return;
    }
    // A login that may change rows but owns no table, so it may alter none.
    const QString role = u"korvan_clerk_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // A PostgreSQL role belongs to the whole server and not to one database, so the random part of
    // the name keeps runs on the same server from colliding.
    db().execRaw(u"create role %1 login password 'clerk'"_s.arg(role));
    // These rights cover rows only. Altering a table takes its owner, which no grant here makes
    // the clerk.
    db().execRaw(u"grant select, insert, update, delete on all tables in schema public to %1"_s.arg(role));
    PgParams clerkParams = testDb().pgParams();
    clerkParams.user = role;
    clerkParams.password = u"clerk"_s;
    {
        // The upgrade runs on the clerk's own connection, which closes at the end of this block,
        // before the role is removed.
        auto clerk = Db::openPostgres(clerkParams);
        upgradeDatabase(*clerk);
    }
    // Takes back the granted rights first, because the server will not drop a role that still
    // holds any.
    db().execRaw(u"drop owned by %1"_s.arg(role));
    db().execRaw(u"drop role %1"_s.arg(role));
    expectOnly(u"must be owner"_s, Prompt::Icon::Error);
    // Read through the owner's connection: both columns are still missing, so the refused alter
    // left the table as it was.
    EXPECT_EQ(missingUpgradeColumns(db()), dropped);
}

} // namespace
