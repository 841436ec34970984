// Appending workbook rows to a module table (importRows) on both engines:
// header matching, the department path under the root, the keys, and the
// all-or-nothing failure naming the row and cell.
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "frame/daoru/importsheet.h"
#include "frame/deppath.h"
#include "frame/dialogs/importrows.h"
#include "frame/deptree.h"
#include "frame/employeetables.h"
#include "frame/rowidentity.h"
#include "platform/db/recordset.h"
#include "platform/workbook/workbookreader.h"

using namespace Qt::StringLiterals;

namespace {

// The scope of an operator who manages the whole company.
const QString kWholeCompany = u"总公司"_s;
// A table whose rows keep the department their own cell names: a transfer
// row keeps the department of its day, whatever the archive holds now.
const QString kTransfers = u"员工调动"_s;

QStringList row(std::initializer_list<const char *> cells)
{
    QStringList out;
    for (const char *c : cells)
        out << QString::fromUtf8(c);
    return out;
}

TEST(ImportRules, HeadersMatchTrimmedIgnoringCaseFirstOccurrence)
{
    const QStringList fields = row({"zpid", "姓名", "备注", "编号"});
    const QStringList headers = row({"ZPID", " 姓名 ", "姓名", "Zpid", "其他"});
    EXPECT_EQ(headerColumns(fields, headers), (QList<int>{1, 2, 0, 0}));
    EXPECT_EQ(headerColumns(fields, {}), (QList<int>{0, 0, 0, 0}));
}

TEST(ImportRules, DepartmentCompletedUnderTheRoot)
{
    const struct {
        const char *root, *value, *stored;
    } cases[] = {
        {"总公司", "销售部", "总公司\\销售部"},
        {"总公司", "总公司\\销售部", "总公司\\销售部"},
        {"总公司", "", "总公司"},
        {"总公司", "总公司", "总公司"},
        {"总公司", "总公司二\\一组", "总公司\\总公司二\\一组"},
        {"总公司", "分部\\总公司", "总公司\\分部\\总公司"},
        {"", "销售部", "销售部"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(departmentUnderRoot(QString::fromUtf8(c.root), QString::fromUtf8(c.value)), QString::fromUtf8(c.stored))
            << c.root << " / " << c.value;
}

TEST(ImportRules, Messages)
{
    EXPECT_EQ(ImportResult().message(), u"导入全部数据成功！"_s);
    ImportResult failed;
    failed.ok = false;
    failed.failedRow = 3;
    failed.failedColumn = 2;
    failed.reason = u"【出生日期】不是正确的日期！"_s;
    EXPECT_EQ(failed.message(), u"导入全部数据不成功！错误原因为：【第3行2列：【出生日期】不是正确的日期！】"_s);
    // A row the database refused has no cell to blame.
    failed.failedColumn = 0;
    failed.reason = u"保存这一行（员工编号：E1）时出错，没有导入任何数据。"_s;
    EXPECT_EQ(failed.message(), u"导入全部数据不成功！错误原因为：【第3行：保存这一行（员工编号：E1）时出错，没有导入任何数据。】"_s);
}

class ImportRowsTest : public DataModuleTest {
protected:
    void prepare() override
    {
        insertDepartmentPaths(db(), {u"总公司\\销售部"_s, u"总公司\\生产部\\一组"_s});
        // The employees the workbooks name (E1 .. E8, F1, F2) work in
        // 总公司\生产部\一组: a row about one of them in a table of records
        // about an employee (社会关系) is filed under his department there.
        for (const char *number : {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "F1", "F2"})
            hire(QString::fromUtf8(number), u"总公司\\生产部\\一组"_s);
    }
    void hire(const QString &number, const QString &department)
    {
        db().exec(u"insert into [人事档案] ([编号],[所属部门]) values (?,?)"_s, {number, department});
    }
    int count(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }
    QStringList column(const QString &table, const QString &field, const QString &order)
    {
        QStringList out;
        const Rows rows = db().query(u"select [%1] from [%2] order by [%3]"_s.arg(field, table, order));
        for (qsizetype r = 0; r < rows.size(); ++r)
            out << rows.value(r, field).toString();
        return out;
    }
};
KORVAN_ENGINES(ImportRowsTest);

TEST_P(ImportRowsTest, ColumnsInTableOrderWithoutHiddenKeys)
{
    const QStringList social = importColumns(db(), u"社会关系"_s);
    EXPECT_EQ(social.mid(0, 4), row({"编号", "员工编号", "员工姓名", "所属部门"}));
    const QStringList leavers = importColumns(db(), u"员工离职"_s);
    EXPECT_TRUE(leavers.contains(u"编号"_s));
    EXPECT_FALSE(leavers.contains(u"id"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(importColumns(db(), u"员工复职"_s).contains(u"sid"_s, Qt::CaseInsensitive));
    // A visible auto-numbered key stays in the list; it is only never written.
    EXPECT_TRUE(importColumns(db(), u"人才储备"_s).contains(u"id"_s, Qt::CaseInsensitive));
}

TEST_P(ImportRowsTest, HeaderOnlyWorkbookImportsNothing)
{
    const auto result = importRows(db(), u"社会关系"_s, kWholeCompany, WorkbookReader::fromCells({row({"员工编号", "成员姓名"})}));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message(), u"导入全部数据成功！"_s);
    EXPECT_EQ(count(u"社会关系"_s), 0);
}

// A module table's import says which headers it took nothing from, skips a
// row with nothing under the headers it takes, and, in a table whose rows
// keep the department their cell names, refuses a department that does not
// exist as such before its scope.
TEST_P(ImportRowsTest, WhatTheImportDoesNotTakeIsSaid)
{
    const auto book = WorkbookReader::fromCells({row({"员工编号", "成员姓名", "备注说明"}), row({"E1", "张一", "x"}),
                                                 row({"", "", "只在没有导入的列里"})});
    const auto result = importRows(db(), u"社会关系"_s, kWholeCompany, book);
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    EXPECT_EQ(result.rows, 1);
    EXPECT_EQ(result.message(), u"导入全部数据成功！以下列没有导入（不是可导入的项目或与前面的列同名）：第3列【备注说明】"_s);

    const auto refused = importRows(db(), kTransfers, u"总公司\\生产部"_s,
                                    WorkbookReader::fromCells({row({"员工编号", "所属部门"}), row({"E2", "\\总公司\\销售部"})}));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message().contains(u"【所属部门】“\\总公司\\销售部”不是部门设置中的部门"_s)) << refused.message().toStdString();
    EXPECT_EQ(count(kTransfers), 0);
}

// A department cell of a table whose rows keep it is completed under the
// root on the imported rows only; an empty cell, or no column, gives the
// row its employee's department in the archive (D1 .. D4, in the root).
TEST_P(ImportRowsTest, DepartmentsUnderTheRootOnTheImportedRowsOnly)
{
    for (const QString &number : {u"D1"_s, u"D2"_s, u"D3"_s, u"D4"_s})
        hire(number, kWholeCompany);
    db().exec(u"insert into [员工调动] ([员工编号],[所属部门]) values ('OLD1','其他部')"_s);
    db().exec(u"insert into [员工调动] ([员工编号],[所属部门]) values ('OLD2',null)"_s);
    // A workbook 编号 is ignored: the table numbers its rows.
    const auto book = WorkbookReader::fromCells({row({"编号", "员工编号", "所属部门", "调动类型"}),
                                                 row({"999", "D1", "销售部", "调入"}),
                                                 row({"999", "D2", "总公司\\销售部", "调入"}),
                                                 row({"999", "D3", "", "调入"})});
    std::vector<int> told;
    const auto result = importRows(db(), kTransfers, kWholeCompany, book, [&](int r) { told.push_back(r); });
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(told, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(column(kTransfers, u"所属部门"_s, u"员工编号"_s),
              row({"总公司\\销售部", "总公司\\销售部", "总公司", "其他部", ""}));
    EXPECT_EQ(db().scalar(u"select count(*) from [员工调动] where [编号]=999"_s).toInt(), 0);
    EXPECT_EQ(db().scalar(u"select count(distinct [编号]) from [员工调动]"_s).toInt(), 5);
    // No 所属部门 column in the workbook: the rows get the root.
    ASSERT_TRUE(importRows(db(), kTransfers, kWholeCompany, WorkbookReader::fromCells({row({"员工编号"}), row({"D4"})})).ok);
    EXPECT_EQ(db().scalar(u"select [所属部门] from [员工调动] where [员工编号]='D4'"_s).toString(),
              u"总公司"_s);
}

// Every table whose rows are about an employee of the archive takes only
// rows about employees it holds, the transfers (whose rows keep their own
// department) as the records filed under the employee's: a number the
// archive does not hold, or none, refuses the whole workbook at that cell.
// The leavers' and the re-hired employees' tables keep any number.
TEST_P(ImportRowsTest, EveryTableAboutArchivedEmployeesRefusesAnUnknownNumber)
{
    const QString unknown = u"导入全部数据不成功！错误原因为：【第3行1列：员工编号【X9】不在人事档案中，没有导入任何数据】"_s;
    const QString missing = u"导入全部数据不成功！错误原因为：【第3行1列：【员工编号】不能为空！】"_s;
    const struct {
        QStringList row3; // 员工编号, 员工姓名
        const QString &told;
    } cases[] = {
        {row({"X9", "某人"}), unknown},
        {row({" X9 ", "某人"}), unknown},
        {row({"", "某人"}), missing},
    };
    for (const QString &table : EmployeeLinkedTables) {
        for (const auto &c : cases) {
            SCOPED_TRACE(table.toStdString() + " / " + c.row3.first().toStdString());
            db().exec(u"delete from [%1]"_s.arg(table));
            const ImportResult result = importRows(
                db(), table, kWholeCompany,
                WorkbookReader::fromCells({row({"员工编号", "员工姓名"}), row({"E1", "张一"}), c.row3}));
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.message(), c.told);
            EXPECT_EQ(count(table), 0);
        }
    }
    // The number the archive holds, typed with blanks, is stored as it holds it.
    for (const QString &table : {u"员工调动"_s, u"合同管理"_s, u"社会关系"_s}) {
        SCOPED_TRACE(table.toStdString());
        db().exec(u"delete from [%1]"_s.arg(table));
        const ImportResult result = importRows(db(), table, kWholeCompany,
                                               WorkbookReader::fromCells({row({"员工编号", "员工姓名"}), row({" E1 ", "张一"})}));
        ASSERT_TRUE(result.ok) << result.message().toStdString();
        EXPECT_EQ(column(table, u"员工编号"_s, u"员工编号"_s), row({"E1"}));
    }
    // Leavers and re-hired employees are not held by the archive.
    for (const QString &table : {u"员工离职"_s, u"员工复职"_s}) {
        SCOPED_TRACE(table.toStdString());
        const ImportResult result =
            importRows(db(), table, kWholeCompany, WorkbookReader::fromCells({row({"编号", "姓名"}), row({"X9", "某人"})}));
        ASSERT_TRUE(result.ok) << result.message().toStdString();
        EXPECT_EQ(count(table), 1);
    }
}

TEST_P(ImportRowsTest, LeaversKeepTheImportedNumber)
{
    const auto book = WorkbookReader::fromCells({row({"编号", "姓名", "离职时间", "所属部门"}),
                                                 row({"000123", "王五", "2024-01-31", "生产部"})});
    ASSERT_TRUE(importRows(db(), u"员工离职"_s, kWholeCompany, book).ok);
    const Rows rows = db().query(u"select [编号],[姓名],[离职时间],[所属部门],[id] from [员工离职]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"编号"_s).toString(), u"000123"_s);
    EXPECT_EQ(rows.value(0, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
    EXPECT_FALSE(rows.value(0, u"id"_s).isNull());
    ASSERT_TRUE(importRows(db(), u"员工复职"_s, kWholeCompany, book).ok);
    EXPECT_EQ(db().scalar(u"select [编号] from [员工复职]"_s).toString(), u"000123"_s);
}

// Each imported row and value is stored as a row saved on its own through
// a record set that reads it back stores it: texts of any character, numbers
// of every kind rounded as their column keeps them, dates, memos and empty
// cells.
TEST_P(ImportRowsTest, ImportedRowsStoreWhatEachRowSavedAloneStores)
{
    const QList<QStringList> cells = {
        row({"编号", "姓名", "年龄", "基本工资", "数字项目1", "出生日期", "简历", "所属部门", "电子邮件"}),
        row({"I1", "O'Neil \\ \"甲\" 😀", "34", "3000.12345", "0.1", "1990/3/7", "第一行\n第二行", "生产部", ""}),
        row({"I2", "", "-5", "-0.00005", "123456789.123456", "32939", "", "", "a@b.c"}),
        row({"I3", "  空格  ", "0", "99999999999.9999", "-0.0015", " 2000/12/31 ", "\t", "总公司\\销售部", " "}),
    };
    const WorkbookReader book = WorkbookReader::fromCells(cells);
    const ImportResult result = importRows(db(), u"人事档案"_s, kWholeCompany, book);
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    EXPECT_EQ(result.rows, 3);

    // The same cells, as the workbook hands them out, saved one row at a
    // time under other numbers.
    RecordSet alone(db());
    alone.open(u"select * from [人事档案] where 1=0"_s);
    for (int r = 1; r < cells.size(); ++r) {
        alone.append();
        for (int c = 0; c < cells.at(0).size(); ++c) {
            const QString field = cells.at(0).at(c);
            QString text = c == 0 ? u"R"_s + book.cell(r + 1, c + 1) : book.cell(r + 1, c + 1);
            if (field == u"所属部门"_s)
                text = departmentUnderRoot(readRootDep(db()), text);
            alone.setValue(field, importedValue(alone, field, text, false));
        }
        alone.post();
    }
    const Rows imported = db().query(u"select * from [人事档案] where [编号] like 'I%' order by [编号]"_s);
    const Rows saved = db().query(u"select * from [人事档案] where [编号] like 'R%' order by [编号]"_s);
    ASSERT_EQ(imported.size(), 3);
    ASSERT_EQ(saved.size(), 3);
    for (int r = 0; r < 3; ++r) {
        for (const QString &column : imported.columns) {
            if (column == u"编号"_s)
                continue;
            const QVariant a = imported.data.at(r).at(imported.columnIndex(column));
            const QVariant b = saved.data.at(r).at(saved.columnIndex(column));
            EXPECT_EQ(a.isNull(), b.isNull()) << column.toStdString() << " row " << r;
            EXPECT_EQ(a.toString(), b.toString()) << column.toStdString() << " row " << r;
        }
    }
    EXPECT_EQ(imported.value(0, u"姓名"_s).toString(), u"O'Neil \\ \"甲\" 😀"_s);
    EXPECT_EQ(imported.value(0, u"简历"_s).toString(), u"第一行\n第二行"_s);
    EXPECT_DOUBLE_EQ(imported.value(0, u"基本工资"_s).toDouble(), 3000.1235);
}

TEST_P(ImportRowsTest, TablesWithoutDepartmentGetNone)
{
    const auto book = WorkbookReader::fromCells({row({"ID", "姓名", "所属部门", "期待工资"}), row({"77", "赵六", "销售部", "3500"})});
    const auto result = importRows(db(), u"人才储备"_s, kWholeCompany, book);
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    const Rows rows = db().query(u"select [姓名],[期待工资],[id] from [人才储备]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"姓名"_s).toString(), u"赵六"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"期待工资"_s).toDouble(), 3500.0);
    EXPECT_NE(rows.value(0, u"id"_s).toInt(), 77);
}

TEST_P(ImportRowsTest, FirstBadRowEndsTheImportAndNothingIsWritten)
{
    db().exec(u"insert into [社会关系] ([员工编号],[所属部门]) values ('OLD','其他部')"_s);
    QList<QStringList> cells = {row({"员工编号", "出生日期", "成员姓名"}), row({"E1", "1990-01-02", "甲"}),
                                row({"E2", "1990-02-30", "乙"}), row({"E3", "", "丙"}), row({"E4", "abc", "丁"})};
    auto result = importRows(db(), u"社会关系"_s, kWholeCompany, WorkbookReader::fromCells(cells));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message(), u"导入全部数据不成功！错误原因为：【第3行2列：【出生日期】不是正确的日期！】"_s);
    EXPECT_EQ(result.rows, 0);
    EXPECT_EQ(column(u"社会关系"_s, u"员工编号"_s, u"员工编号"_s), row({"OLD"}));
    // Corrected, the same workbook imports once.
    cells[2][1] = u"1990-02-28"_s;
    cells[4][1] = u"1991-03-04"_s;
    result = importRows(db(), u"社会关系"_s, kWholeCompany, WorkbookReader::fromCells(cells));
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    EXPECT_EQ(column(u"社会关系"_s, u"员工编号"_s, u"员工编号"_s),
              row({"E1", "E2", "E3", "E4", "OLD"}));
    EXPECT_EQ(db().scalar(u"select [出生日期] from [社会关系] where [员工编号]='E2'"_s).toDate(), QDate(1990, 2, 28));
}

// A date column takes the dates people type and the workbook's serial days;
// another text refuses the import naming its row and column.
TEST_P(ImportRowsTest, DatesInTheFormsPeopleTypeAndSerialDays)
{
    const struct {
        const char *cell;
        QDate stored;
    } forms[] = {
        {"1990/3/7", QDate(1990, 3, 7)},      {"1990-3-7", QDate(1990, 3, 7)},
        {"1990.3.7", QDate(1990, 3, 7)},      {"1990年3月7日", QDate(1990, 3, 7)},
        {"32939", QDate(1990, 3, 7)},         {"1990-03-07 08:30:00", QDate(1990, 3, 7)},
        {" 2000/12/31 ", QDate(2000, 12, 31)}, {"", QDate()},
    };
    QList<QStringList> cells{row({"员工编号", "出生日期"})};
    for (const auto &f : forms)
        cells.append({u"E%1"_s.arg(cells.size()), QString::fromUtf8(f.cell)});
    const ImportResult result = importRows(db(), u"社会关系"_s, kWholeCompany, WorkbookReader::fromCells(cells));
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    for (size_t i = 0; i < std::size(forms); ++i) {
        const QVariant stored = db().scalar(u"select [出生日期] from [社会关系] where [员工编号]=?"_s,
                                            {u"E%1"_s.arg(i + 1)});
        EXPECT_EQ(stored.toDate(), forms[i].stored) << forms[i].cell;
    }

    const char *const refused[] = {"1990年13月1日", "1990/2/30", "3月7日", "1990-3-7x", "-5", "1e5"};
    for (const char *text : refused) {
        const QList<QStringList> bad{row({"成员姓名", "出生日期", "员工编号"}), row({"甲", "1990/3/7", "F1"}),
                                     {u"乙"_s, QString::fromUtf8(text), u"F2"_s}};
        const ImportResult failed = importRows(db(), u"社会关系"_s, kWholeCompany, WorkbookReader::fromCells(bad));
        EXPECT_FALSE(failed.ok) << text;
        EXPECT_EQ(failed.message(), u"导入全部数据不成功！错误原因为：【第3行2列：【出生日期】不是正确的日期！】"_s)
            << text;
        EXPECT_EQ(db().scalar(u"select count(*) from [社会关系] where [员工编号]='F1'"_s).toInt(), 0) << text;
    }
}

TEST_P(ImportRowsTest, CellsTheColumnRefusesNameRowAndCell)
{
    const QString tooLong(51, QChar(u'长'));
    const struct {
        const char *table;
        QList<QStringList> cells;
        QString message;
    } cases[] = {
        {"社会关系",
         {row({"员工编号", "成员姓名"}), row({"E1", "甲"}), {u"E2"_s, tooLong}},
         u"导入全部数据不成功！错误原因为：【第3行2列："_s},
        {"人才储备",
         {row({"姓名", "期待工资", "年龄"}), row({"甲", "abc", "30"})},
         u"导入全部数据不成功！错误原因为：【第2行2列：【期待工资】必须输入数字！】"_s},
        {"人才储备",
         {row({"年龄", "姓名"}), row({"30.5", "甲"})},
         u"导入全部数据不成功！错误原因为：【第2行1列：【年龄】必须输入整数！】"_s},
    };
    for (const auto &c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const auto result = importRows(db(), table, kWholeCompany, WorkbookReader::fromCells(c.cells));
        EXPECT_FALSE(result.ok) << c.table;
        EXPECT_TRUE(result.message().startsWith(c.message)) << result.message().toStdString();
        EXPECT_EQ(count(table), 0) << c.table;
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.table) == u"社会关系"_s ? u"成员姓名"_s : u"【"_s)) << result.reason.toStdString();
    }
}

TEST_P(ImportRowsTest, ARequiredColumnLeftEmptyIsRefusedNamingItsRowAndColumn)
{
    const struct {
        const char *what;
        QList<QStringList> cells;
        const char *message;
    } cases[] = {
        {"an empty cell", {row({"物品名称", "物品编号"}), row({"笔", "A1"}), row({"纸", " "})},
         "导入全部数据不成功！错误原因为：【第3行2列：【物品编号】不能为空！】"},
        {"no such column", {row({"物品名称"}), row({"笔"})}, "导入全部数据不成功！错误原因为：【第2行：【物品编号】不能为空！】"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = importRows(db(), u"物品管理"_s, kWholeCompany, WorkbookReader::fromCells(c.cells));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(count(u"物品管理"_s), 0);
    }
}

TEST_P(ImportRowsTest, ARowTheDatabaseRefusesIsNamedWithItsTextCutShort)
{
    // A refusal whose text runs on, as the server's listing of a row's values does.
    const QString longText = u"refused "_s + QString(400, QLatin1Char('v'));
    DbRefusal refusal(db(), u"社会关系"_s, u"insert"_s, u"new.\"员工编号\"='E2'"_s, longText);
    const struct {
        const char *what;
        QString table;
        QList<QStringList> cells;
        const char *reason;
    } cases[] = {
        {"a second row of one number", u"物品管理"_s, {row({"物品编号", "物品名称"}), row({"A1", "笔"}), row({"A1", "纸"})},
         "保存这一行（物品编号：A1）时出错，没有导入任何数据。"},
        {"a long refusal", u"社会关系"_s, {row({"员工编号", "成员姓名"}), row({"E1", "甲"}), row({"E2", "乙"})},
         "保存这一行（员工编号：E2）时出错，没有导入任何数据。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = importRows(db(), c.table, kWholeCompany, WorkbookReader::fromCells(c.cells));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failedRow, 3);
        EXPECT_EQ(result.failedColumn, 0) << "the row, not a cell";
        const QStringList lines = result.reason.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << result.reason.toStdString();
        EXPECT_EQ(lines.first(), QString::fromUtf8(c.reason));
        EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << result.reason.toStdString();
        EXPECT_LE(lines.last().size(), 6 + kReadableDetailLength);
        EXPECT_TRUE(result.message().startsWith(u"导入全部数据不成功！错误原因为：【第3行：保存这一行"_s));
        EXPECT_EQ(count(c.table), 0);
    }
    EXPECT_TRUE(importRows(db(), u"社会关系"_s, kWholeCompany, WorkbookReader::fromCells({row({"员工编号"}), row({"E2"})}))
                    .reason.endsWith(QChar(0x2026)));
}

// An operator scoped to 总公司\生产部\一组 imports into the module tables
// only rows of his departments: a row of another department, named by its
// cell or through its employee's archive row, refuses the whole workbook,
// naming the first such row and counting them; the same rows inside the
// scope import.
TEST_P(ImportRowsTest, RowsOutsideTheOperatorsScopeRefuseTheWholeImport)
{
    const QString group = u"总公司\\生产部\\一组"_s;
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('S1','销售员','总公司\\销售部'),"
              "('G1','组员','总公司\\生产部\\一组')"_s);
    const QString outsideCell = u"导入全部数据不成功！错误原因为：【第3行3列：所属部门【总公司\\销售部】不在您的管理范围内，"
                                "共有2行不在您的管理范围内，没有导入任何数据】"_s;
    for (const char *name : {"合同管理", "保险管理", "培训管理", "奖惩管理"}) {
        SCOPED_TRACE(name);
        const QString table = QString::fromUtf8(name);
        ImportResult result = importRows(db(), table, group,
                                         WorkbookReader::fromCells({row({"员工编号", "员工姓名", "所属部门"}),
                                                                    row({"G1", "组员", "生产部\\一组"}),
                                                                    row({"S1", "销售员", "销售部"}),
                                                                    row({"G1", "组员", "总公司\\生产部\\一组"}),
                                                                    row({"S1", "销售员", "总公司\\销售部"})}));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message(), outsideCell);
        EXPECT_EQ(count(table), 0);

        // Without a department cell the row is its employee's.
        result = importRows(db(), table, group,
                            WorkbookReader::fromCells({row({"员工编号", "员工姓名"}), row({"G1", "组员"}),
                                                       row({"S1", "销售员"})}));
        EXPECT_EQ(result.message(), u"导入全部数据不成功！错误原因为：【第3行：所属部门【总公司\\销售部】不在您的管理范围内，"
                                    "共有1行不在您的管理范围内，没有导入任何数据】"_s);
        EXPECT_EQ(count(table), 0);

        // A row about an employee outside the scope is outside it, whatever
        // department its own cell names.
        result = importRows(db(), table, group,
                            WorkbookReader::fromCells({row({"员工编号", "员工姓名", "所属部门"}),
                                                       row({"G1", "组员", "生产部\\一组"}),
                                                       row({"S1", "销售员", "生产部\\一组"})}));
        EXPECT_EQ(result.message(), u"导入全部数据不成功！错误原因为：【第3行1列：所属部门【总公司\\销售部】不在您的管理范围内，"
                                    "共有1行不在您的管理范围内，没有导入任何数据】"_s);
        EXPECT_EQ(count(table), 0);

        result = importRows(db(), table, group,
                            WorkbookReader::fromCells({row({"员工编号", "员工姓名", "所属部门"}),
                                                       row({"G1", "组员", "生产部\\一组"}), row({"G1", "组员", ""})}));
        ASSERT_TRUE(result.ok) << result.message().toStdString();
        EXPECT_EQ(result.rows, 2);
        EXPECT_EQ(column(table, u"所属部门"_s, u"编号"_s), QStringList({group, group}));
    }
}

// A department named by the cell of a table whose rows keep it must exist,
// as a typed one must; a path of existing departments under the root is
// fine.
TEST_P(ImportRowsTest, ADepartmentThatDoesNotExistIsRefusedNamingItsRowAndCell)
{
    const struct {
        const char *cell;
        const char *message; // nullptr: imported
    } cases[] = {
        {"不存在部", "导入全部数据不成功！错误原因为：【第3行2列：【所属部门】“不存在部”不是部门设置中的部门，没有导入任何数据】"},
        {"总公司\\生产部\\二组", "导入全部数据不成功！错误原因为：【第3行2列：【所属部门】“总公司\\生产部\\二组”不是部门设置中的部门，没有导入任何数据】"},
        {"生产部\\一组", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        db().exec(u"delete from [员工调动]"_s);
        const ImportResult result = importRows(
            db(), kTransfers, kWholeCompany,
            WorkbookReader::fromCells({row({"员工编号", "所属部门"}), row({"E1", "销售部"}), row({"E2", c.cell})}));
        if (c.message) {
            EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(count(kTransfers), 0);
        } else {
            EXPECT_TRUE(result.ok) << result.message().toStdString();
            EXPECT_EQ(count(kTransfers), 2);
        }
    }
}

// A wholly blank row, between rows or one a far cell of blanks stretches the
// sheet to, is no row: the filled rows import, for an operator of the whole
// company as for a scoped one, and a refusal counts and names filled rows
// alone by their sheet numbers; alike in a table of records filed under
// their employee's department and in one whose rows keep their cell's.
TEST_P(ImportRowsTest, BlankRowsAreNoRows)
{
    hire(u"S1"_s, u"总公司\\销售部"_s);
    const QList<QStringList> filled = {row({"员工编号", "所属部门", "备注"}), row({"E1", "生产部\\一组", "甲"}),
                                       row({"", " ", ""}), row({"E2", "生产部\\一组", "乙"})};
    const QList<QStringList> far = withFarBlankCell(filled, 65534, 2);
    // The row outside a scoped operator's departments: an employee of
    // 总公司\销售部 as the archive holds him, or a transfer row naming it
    // whoever it is about.
    const struct {
        QString table;
        const char *outside;
    } tables[] = {{u"社会关系"_s, "S1"}, {kTransfers, "E2"}};
    for (const auto &t : tables) {
        for (const QString &scope : {kWholeCompany, u"总公司\\生产部\\一组"_s}) {
            for (const auto &[what, cells] : {std::pair{"a blank middle row", filled}, std::pair{"a far blank cell", far}}) {
                SCOPED_TRACE(t.table.toStdString() + " / " + scope.toStdString() + " / " + what);
                const WorkbookReader book = WorkbookReader::fromCells(cells);
                ASSERT_EQ(book.rowCount(), cells.size());
                db().exec(u"delete from [%1]"_s.arg(t.table));
                std::vector<int> told;
                const ImportResult result = importRows(db(), t.table, scope, book, [&](int r) { told.push_back(r); });
                ASSERT_TRUE(result.ok) << result.message().toStdString();
                EXPECT_EQ(result.rows, 2);
                EXPECT_EQ(told, (std::vector<int>{2, 4}));
                EXPECT_EQ(column(t.table, u"备注"_s, u"员工编号"_s), row({"甲", "乙"}));
            }
        }
        // A refusal after a blank row names the sheet's row and counts filled rows.
        SCOPED_TRACE(t.table.toStdString());
        db().exec(u"delete from [%1]"_s.arg(t.table));
        QList<QStringList> outside = far;
        outside[3] = {QString::fromUtf8(t.outside), u"销售部"_s, u"乙"_s};
        const ImportResult result =
            importRows(db(), t.table, u"总公司\\生产部\\一组"_s, WorkbookReader::fromCells(outside));
        EXPECT_EQ(result.message(), u"导入全部数据不成功！错误原因为：【第4行2列：所属部门【总公司\\销售部】不在您的管理范围内，"
                                    "共有1行不在您的管理范围内，没有导入任何数据】"_s);
        EXPECT_EQ(count(t.table), 0);
    }
}

// The employees a sheet names are looked up in one statement, however many:
// the numbers of a sheet of the most rows a workbook holds (1,048,575 under
// its header), with a few of the archive's among them and one named twice.
TEST_P(ImportRowsTest, TheEmployeesOfASheetOfTheMostRowsAreLookedUpInOneStatement)
{
    hire(u"G'1 \\ \"乙\""_s, u"总公司\\销售部"_s);
    QStringList numbers;
    constexpr int kSheetRows = 1048575;
    numbers.reserve(kSheetRows);
    for (int i = 0; i < kSheetRows - 3; ++i)
        numbers << u"N%1"_s.arg(i);
    numbers << u"E1"_s << u"G'1 \\ \"乙\""_s << u"E1"_s;
    int statements = 0;
    db().setStatementObserver([&](const QString &, const QVariantList &) { ++statements; });
    const QHash<QString, QString> found = ImportSheet::archiveDepartments(db(), numbers);
    db().setStatementObserver({});
    EXPECT_EQ(statements, 1);
    EXPECT_EQ(found, (QHash<QString, QString>{{u"E1"_s, u"总公司\\生产部\\一组"_s}, {u"G'1 \\ \"乙\""_s, u"总公司\\销售部"_s}}));
    EXPECT_TRUE(ImportSheet::archiveDepartments(db(), {}).isEmpty());
}

// A workbook of many more rows than one statement of new rows carries (a
// thousand at most, as many as the engine's limit of bound values allows)
// goes in several statements: every cell is stored as typed, in sheet
// order, and a row the database refuses in the last statement is named by
// its sheet row (a blank row above it shifts the numbers) with nothing kept.
TEST_P(ImportRowsTest, ManyRowsGoInSeveralStatementsEachCellStoredAndARefusalNamedByItsSheetRow)
{
    constexpr int kRows = 10050;
    QList<QStringList> cells = {row({"员工编号", "成员姓名", "出生日期", "备注", "联系方式"})};
    QList<QStringList> expected;
    for (int i = 0; i < kRows; ++i) {
        if (i == 1)
            cells.append(row({"", "", "", "", ""})); // sheet row 3: no row
        const QDate born = QDate(1950, 1, 1).addDays(i % 20000);
        const QString number = u"E%1"_s.arg(i % 8 + 1);
        const QString name = u"成员%1 O'Neil \\ \"乙\" 😀"_s.arg(i);
        const QString note = i % 3 == 0 ? u"第%1行\n第二行"_s.arg(i) : u"  %1 "_s.arg(i);
        const QString phone = u"1380000%1"_s.arg(i % 10000, 4, 10, QLatin1Char('0'));
        cells.append({number, name, i % 2 ? born.toString(u"yyyy/M/d"_s) : born.toString(Qt::ISODate), note, phone});
        expected.append({number, name, born.toString(Qt::ISODate), note, phone, u"总公司\\生产部\\一组"_s});
    }
    const WorkbookReader book = WorkbookReader::fromCells(cells);
    ImportResult result = importRows(db(), u"社会关系"_s, kWholeCompany, book);
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    EXPECT_EQ(result.rows, kRows);
    const Rows stored =
        db().query(u"select [员工编号],[成员姓名],[出生日期],[备注],[联系方式],[所属部门] from [社会关系] order by [编号]"_s);
    ASSERT_EQ(stored.size(), kRows);
    int wrong = 0;
    for (int i = 0; i < kRows && wrong < 5; ++i) {
        QStringList got;
        for (const QVariant &v : stored.data.at(i))
            got << v.toString();
        got[2] = got.at(2).left(10);
        if (got != expected.at(i)) {
            ++wrong;
            ADD_FAILURE() << "row " << i << ": " << got.join(u" | "_s).toStdString() << " instead of "
                          << expected.at(i).join(u" | "_s).toStdString();
        }
    }

    // The refused row lies in the last statement; nothing of the workbook stays.
    db().exec(u"delete from [社会关系]"_s);
    constexpr int kRefused = kRows - 7; // data row, sheet row kRefused + 3
    cells[kRefused + 2][1] = u"拒绝"_s;
    DbRefusal refusal(db(), u"社会关系"_s, u"insert"_s, u"new.\"成员姓名\"='拒绝'"_s, u"refused"_s);
    result = importRows(db(), u"社会关系"_s, kWholeCompany, WorkbookReader::fromCells(cells));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedRow, kRefused + 3);
    EXPECT_EQ(result.failedColumn, 0);
    EXPECT_TRUE(result.reason.startsWith(u"保存这一行（员工编号：E%1）时出错，没有导入任何数据。"_s.arg(kRefused % 8 + 1)))
        << result.reason.toStdString();
    EXPECT_EQ(count(u"社会关系"_s), 0);
}

} // namespace
