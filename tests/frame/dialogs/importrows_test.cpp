// Appending workbook rows to a module table (importRows) on both engines:
// header matching, the department path under the root, the keys, and the
// all-or-nothing failure naming the row and cell.
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "frame/deppath.h"
#include "frame/dialogs/importrows.h"
#include "platform/workbook/workbookreader.h"

namespace {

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
    EXPECT_EQ(ImportResult().message(), QStringLiteral("导入全部数据成功！"));
    ImportResult failed;
    failed.ok = false;
    failed.failedRow = 3;
    failed.failedColumn = 2;
    failed.reason = QStringLiteral("【出生日期】不是正确的日期！");
    EXPECT_EQ(failed.message(), QStringLiteral("导入全部数据不成功！错误原因为：【第3行2列：【出生日期】不是正确的日期！】"));
    // A row the database refused has no cell to blame.
    failed.failedColumn = 0;
    failed.reason = QStringLiteral("保存这一行（员工编号：E1）时出错，没有导入任何数据。");
    EXPECT_EQ(failed.message(), QStringLiteral("导入全部数据不成功！错误原因为：【第3行：保存这一行（员工编号：E1）时出错，没有导入任何数据。】"));
}

class ImportRowsTest : public DataModuleTest {
protected:
    int count(const QString &table) { return db().scalar(QStringLiteral("select count(*) from [%1]").arg(table)).toInt(); }
    QStringList column(const QString &table, const QString &field, const QString &order)
    {
        QStringList out;
        const Rows rows = db().query(QStringLiteral("select [%1] from [%2] order by [%3]").arg(field, table, order));
        for (qsizetype r = 0; r < rows.size(); ++r)
            out << rows.value(r, field).toString();
        return out;
    }
};
KORVAN_ENGINES(ImportRowsTest);

TEST_P(ImportRowsTest, ColumnsInTableOrderWithoutHiddenKeys)
{
    const QStringList social = importColumns(db(), QStringLiteral("社会关系"));
    EXPECT_EQ(social.mid(0, 4), row({"编号", "员工编号", "员工姓名", "所属部门"}));
    const QStringList leavers = importColumns(db(), QStringLiteral("员工离职"));
    EXPECT_TRUE(leavers.contains(QStringLiteral("编号")));
    EXPECT_FALSE(leavers.contains(QStringLiteral("id"), Qt::CaseInsensitive));
    EXPECT_FALSE(importColumns(db(), QStringLiteral("员工复职")).contains(QStringLiteral("sid"), Qt::CaseInsensitive));
    // A visible auto-numbered key stays in the list; it is only never written.
    EXPECT_TRUE(importColumns(db(), QStringLiteral("人才储备")).contains(QStringLiteral("id"), Qt::CaseInsensitive));
}

TEST_P(ImportRowsTest, HeaderOnlyWorkbookImportsNothing)
{
    const auto result = importRows(db(), QStringLiteral("社会关系"), WorkbookReader::fromCells({row({"员工编号", "成员姓名"})}));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message(), QStringLiteral("导入全部数据成功！"));
    EXPECT_EQ(count(QStringLiteral("社会关系")), 0);
}

TEST_P(ImportRowsTest, DepartmentsUnderTheRootOnTheImportedRowsOnly)
{
    db().exec(QStringLiteral("insert into [社会关系] ([员工编号],[所属部门]) values ('OLD1','其他部')"));
    db().exec(QStringLiteral("insert into [社会关系] ([员工编号],[所属部门]) values ('OLD2',null)"));
    // A workbook 编号 is ignored: the table numbers its rows.
    const auto book = WorkbookReader::fromCells({row({"编号", "员工编号", "所属部门", "成员姓名"}),
                                                 row({"999", "E1", "销售部", "张一"}),
                                                 row({"999", "E2", "总公司\\销售部", "张二"}),
                                                 row({"999", "E3", "", "张三"})});
    std::vector<int> told;
    const auto result = importRows(db(), QStringLiteral("社会关系"), book, [&](int r) { told.push_back(r); });
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(told, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(column(QStringLiteral("社会关系"), QStringLiteral("所属部门"), QStringLiteral("员工编号")),
              row({"总公司\\销售部", "总公司\\销售部", "总公司", "其他部", ""}));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [社会关系] where [编号]=999")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(distinct [编号]) from [社会关系]")).toInt(), 5);
    // No 所属部门 column in the workbook: the rows get the root.
    ASSERT_TRUE(importRows(db(), QStringLiteral("社会关系"), WorkbookReader::fromCells({row({"员工编号"}), row({"E4"})})).ok);
    EXPECT_EQ(db().scalar(QStringLiteral("select [所属部门] from [社会关系] where [员工编号]='E4'")).toString(),
              QStringLiteral("总公司"));
}

TEST_P(ImportRowsTest, LeaversKeepTheImportedNumber)
{
    const auto book = WorkbookReader::fromCells({row({"编号", "姓名", "离职时间", "所属部门"}),
                                                 row({"000123", "王五", "2024-01-31", "生产部"})});
    ASSERT_TRUE(importRows(db(), QStringLiteral("员工离职"), book).ok);
    const Rows rows = db().query(QStringLiteral("select [编号],[姓名],[离职时间],[所属部门],[id] from [员工离职]"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("编号")).toString(), QStringLiteral("000123"));
    EXPECT_EQ(rows.value(0, QStringLiteral("所属部门")).toString(), QStringLiteral("总公司\\生产部"));
    EXPECT_FALSE(rows.value(0, QStringLiteral("id")).isNull());
    ASSERT_TRUE(importRows(db(), QStringLiteral("员工复职"), book).ok);
    EXPECT_EQ(db().scalar(QStringLiteral("select [编号] from [员工复职]")).toString(), QStringLiteral("000123"));
}

TEST_P(ImportRowsTest, TablesWithoutDepartmentGetNone)
{
    const auto book = WorkbookReader::fromCells({row({"ID", "姓名", "所属部门", "期待工资"}), row({"77", "赵六", "销售部", "3500"})});
    const auto result = importRows(db(), QStringLiteral("人才储备"), book);
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    const Rows rows = db().query(QStringLiteral("select [姓名],[期待工资],[id] from [人才储备]"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("姓名")).toString(), QStringLiteral("赵六"));
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("期待工资")).toDouble(), 3500.0);
    EXPECT_NE(rows.value(0, QStringLiteral("id")).toInt(), 77);
}

TEST_P(ImportRowsTest, FirstBadRowEndsTheImportAndNothingIsWritten)
{
    db().exec(QStringLiteral("insert into [社会关系] ([员工编号],[所属部门]) values ('OLD','其他部')"));
    QList<QStringList> cells = {row({"员工编号", "出生日期", "成员姓名"}), row({"E1", "1990-01-02", "甲"}),
                                row({"E2", "1990-02-30", "乙"}), row({"E3", "", "丙"}), row({"E4", "abc", "丁"})};
    auto result = importRows(db(), QStringLiteral("社会关系"), WorkbookReader::fromCells(cells));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message(), QStringLiteral("导入全部数据不成功！错误原因为：【第3行2列：【出生日期】不是正确的日期！】"));
    EXPECT_EQ(result.rows, 0);
    EXPECT_EQ(column(QStringLiteral("社会关系"), QStringLiteral("员工编号"), QStringLiteral("员工编号")), row({"OLD"}));
    // Corrected, the same workbook imports once.
    cells[2][1] = QStringLiteral("1990-02-28");
    cells[4][1] = QStringLiteral("1991-03-04");
    result = importRows(db(), QStringLiteral("社会关系"), WorkbookReader::fromCells(cells));
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    EXPECT_EQ(column(QStringLiteral("社会关系"), QStringLiteral("员工编号"), QStringLiteral("员工编号")),
              row({"E1", "E2", "E3", "E4", "OLD"}));
    EXPECT_EQ(db().scalar(QStringLiteral("select [出生日期] from [社会关系] where [员工编号]='E2'")).toDate(), QDate(1990, 2, 28));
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
        cells.append({QStringLiteral("E%1").arg(cells.size()), QString::fromUtf8(f.cell)});
    const ImportResult result = importRows(db(), QStringLiteral("社会关系"), WorkbookReader::fromCells(cells));
    ASSERT_TRUE(result.ok) << result.message().toStdString();
    for (size_t i = 0; i < std::size(forms); ++i) {
        const QVariant stored = db().scalar(QStringLiteral("select [出生日期] from [社会关系] where [员工编号]=?"),
                                            {QStringLiteral("E%1").arg(i + 1)});
        EXPECT_EQ(stored.toDate(), forms[i].stored) << forms[i].cell;
    }

    const char *const refused[] = {"1990年13月1日", "1990/2/30", "3月7日", "1990-3-7x", "-5", "1e5"};
    for (const char *text : refused) {
        const QList<QStringList> bad{row({"成员姓名", "出生日期", "员工编号"}), row({"甲", "1990/3/7", "F1"}),
                                     {QStringLiteral("乙"), QString::fromUtf8(text), QStringLiteral("F2")}};
        const ImportResult failed = importRows(db(), QStringLiteral("社会关系"), WorkbookReader::fromCells(bad));
        EXPECT_FALSE(failed.ok) << text;
        EXPECT_EQ(failed.message(), QStringLiteral("导入全部数据不成功！错误原因为：【第3行2列：【出生日期】不是正确的日期！】"))
            << text;
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [社会关系] where [员工编号]='F1'")).toInt(), 0) << text;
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
         {row({"员工编号", "成员姓名"}), row({"E1", "甲"}), {QStringLiteral("E2"), tooLong}},
         QStringLiteral("导入全部数据不成功！错误原因为：【第3行2列：")},
        {"人才储备",
         {row({"姓名", "期待工资", "年龄"}), row({"甲", "abc", "30"})},
         QStringLiteral("导入全部数据不成功！错误原因为：【第2行2列：【期待工资】必须输入数字！】")},
        {"人才储备",
         {row({"年龄", "姓名"}), row({"30.5", "甲"})},
         QStringLiteral("导入全部数据不成功！错误原因为：【第2行1列：【年龄】必须输入整数！】")},
    };
    for (const auto &c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const auto result = importRows(db(), table, WorkbookReader::fromCells(c.cells));
        EXPECT_FALSE(result.ok) << c.table;
        EXPECT_TRUE(result.message().startsWith(c.message)) << result.message().toStdString();
        EXPECT_EQ(count(table), 0) << c.table;
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.table) == QStringLiteral("社会关系") ? QStringLiteral("成员姓名") : QStringLiteral("【"))) << result.reason.toStdString();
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
        const ImportResult result = importRows(db(), QStringLiteral("物品管理"), WorkbookReader::fromCells(c.cells));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(count(QStringLiteral("物品管理")), 0);
    }
}

TEST_P(ImportRowsTest, ARowTheDatabaseRefusesIsNamedWithItsTextCutShort)
{
    // A refusal whose text runs on, as the server's listing of a row's values does.
    const QString longText = QStringLiteral("refused ") + QString(400, QLatin1Char('v'));
    DbRefusal refusal(db(), QStringLiteral("社会关系"), QStringLiteral("insert"), QStringLiteral("new.\"员工编号\"='E2'"), longText);
    const struct {
        const char *what;
        QString table;
        QList<QStringList> cells;
        const char *reason;
    } cases[] = {
        {"a second row of one number", QStringLiteral("物品管理"), {row({"物品编号", "物品名称"}), row({"A1", "笔"}), row({"A1", "纸"})},
         "保存这一行（物品编号：A1）时出错，没有导入任何数据。"},
        {"a long refusal", QStringLiteral("社会关系"), {row({"员工编号", "成员姓名"}), row({"E1", "甲"}), row({"E2", "乙"})},
         "保存这一行（员工编号：E2）时出错，没有导入任何数据。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = importRows(db(), c.table, WorkbookReader::fromCells(c.cells));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failedRow, 3);
        EXPECT_EQ(result.failedColumn, 0) << "the row, not a cell";
        const QStringList lines = result.reason.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << result.reason.toStdString();
        EXPECT_EQ(lines.first(), QString::fromUtf8(c.reason));
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("数据库信息："))) << result.reason.toStdString();
        EXPECT_LE(lines.last().size(), 6 + kReadableDetailLength);
        EXPECT_TRUE(result.message().startsWith(QStringLiteral("导入全部数据不成功！错误原因为：【第3行：保存这一行")));
        EXPECT_EQ(count(c.table), 0);
    }
    EXPECT_TRUE(importRows(db(), QStringLiteral("社会关系"), WorkbookReader::fromCells({row({"员工编号"}), row({"E2"})}))
                    .reason.endsWith(QChar(0x2026)));
}

} // namespace
