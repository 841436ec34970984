// The workbook import into the archive, the attendance sheet and the salary
// sheet: the rules on both engines, then the window as the archive opens it.
#include "frame/daoru/daoru.h"
#include "frame/deppath.h"
#include "frame/dialogs/importrows.h"

#include "frame/frame_fixture.h"
#include "platform/db/dberror.h"
#include "platform/workbook/workbookreader.h"
#include "support/workbookzip.h"

#include <QTemporaryDir>


#include <thread>

using namespace Qt::StringLiterals;

namespace {

using DaoRu::Outcome;
using DaoRu::Target;

// The scope of an operator who manages the whole company.
const QString kWholeCompany = u"总公司"_s;

QStringList S(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

WorkbookReader book(std::initializer_list<QStringList> rows)
{
    return WorkbookReader::fromCells(QList<QStringList>(rows));
}

TEST(DaoRuDepartment, CellsArePutBelowTheRoot)
{
    const struct {
        const char *cell;
        const char *stored;
    } cases[] = {
        {"销售部", "总公司\\销售部"},
        {"总公司\\销售部", "总公司\\销售部"},
        {"总公司", "总公司"},
        {"", "总公司"},
        // Only the root itself or a path below it counts as inside.
        {"总公司二\\销售部", "总公司\\总公司二\\销售部"},
        {"分厂\\总公司", "总公司\\分厂\\总公司"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(departmentUnderRoot(u"总公司"_s, QString::fromUtf8(c.cell)), QString::fromUtf8(c.stored))
            << c.cell;
}

class DaoRuImport : public DataModuleTest {
protected:
    void prepare() override
    {
        insertDepartmentPaths(db(), {u"总公司\\销售部"_s, u"总公司\\生产部\\一组"_s});
    }
    // The employees 1001 .. 1005 the sheets' rows are about, in the root
    // department: a row with an empty department cell lands there too.
    void hireSheetEmployees()
    {
        for (int n = 1001; n <= 1005; ++n)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,'总公司')"_s,
                      {QString::number(n), u"员工"_s + QString::number(n)});
    }
    int count(const char *table)
    {
        return db().scalar(u"select count(*) from [%1]"_s.arg(QString::fromUtf8(table))).toInt();
    }
    QVariant archive(const char *number, const char *column)
    {
        return db().scalar(u"select [%1] from [人事档案] where [编号]=?"_s.arg(QString::fromUtf8(column)),
                           {QString::fromUtf8(number)});
    }
    void addAttendanceItem(int number, const char *name)
    {
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目]) values (?,?)"_s, {number, QString::fromUtf8(name)});
    }
    void addSalaryItem(const char *set, int number, const char *name)
    {
        db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目]) values (?,?,?)"_s,
                  {QString::fromUtf8(set), number, QString::fromUtf8(name)});
    }
};
KORVAN_ENGINES(DaoRuImport);

TEST_P(DaoRuImport, ArchiveWithoutTheDepartmentTitleWritesNothing)
{
    const Outcome o = DaoRu::importRows(db(), Target::archive(), kWholeCompany, book({S({"编号", "姓名", "部门"}), S({"2001", "张三", "销售部"})}));
    EXPECT_EQ(o.status, Outcome::Status::NoDepartmentColumn);
    EXPECT_EQ(o.text(), u"Excel中未发现【所属部门】列，请更改Excel文件！"_s);
    EXPECT_EQ(count("人事档案"), 0);

    // The department column is found by its title, whatever the title is.
    db().exec(u"update [人事档案界面] set [标题名]='部门' where [列名]='所属部门'"_s);
    EXPECT_TRUE(DaoRu::importRows(db(), Target::archive(), kWholeCompany, book({S({"编号", "姓名", "部门"}), S({"2001", "张三", "销售部"})})).ok());
    EXPECT_EQ(archive("2001", "所属部门").toString(), u"总公司\\销售部"_s);
}

// What the import does not take is said, and what it does not understand
// is refused for what it is: a value far out under no header is no row
// (never a row refused for a department it does not name), a column the
// archive does not take is named in the success message, and a department
// cell that names no department is refused as such before its scope.
TEST_P(DaoRuImport, WhatTheImportDoesNotTakeIsSaid)
{
    QList<QStringList> far{S({"编号", "姓名", "所属部门"}), S({"2001", "张三", "销售部"})};
    while (far.size() < 65536)
        far.append(QStringList());
    far.last() = QStringList(256);
    far.last().last() = u"x"_s;
    const struct {
        const char *what;
        QList<QStringList> rows;
        bool ok;
        QString text;
    } cases[] = {
        {"a value under no header in IV65536", far, true, u"导入全部数据成功！"_s},
        {"a column the archive does not take",
         {S({"编号", "姓名", "所属部门", "简历"}), S({"2001", "张三", "销售部", "很长的经历"})}, true,
         u"导入全部数据成功！以下列没有导入（不是可导入的项目或与前面的列同名）：第4列【简历】"_s},
        {"a department path with a leading backslash",
         {S({"编号", "姓名", "所属部门"}), S({"2001", "张三", "\\总公司\\销售部"})}, false,
         u"导入全部数据不成功！错误原因为：【第2行3列：【所属部门】“\\总公司\\销售部”不是部门设置中的部门，"
         "没有导入任何数据】"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(u"delete from [人事档案]"_s);
        const Outcome o = DaoRu::importRows(db(), Target::archive(), kWholeCompany, WorkbookReader::fromCells(c.rows));
        EXPECT_EQ(o.ok(), c.ok);
        EXPECT_EQ(o.text(), c.text);
        EXPECT_EQ(count("人事档案"), c.ok ? 1 : 0);
    }
}

TEST_P(DaoRuImport, ArchiveHeadersAreTitlesLandingInTheirColumnsTrimmed)
{
    db().exec(u"update [人事档案界面] set [标题名]='员工姓名' where [列名]='姓名'"_s);
    const auto columns = DaoRu::columns(db(), Target::archive());
    const auto hidden = std::find_if(columns.begin(), columns.end(),
                                     [](const DaoRu::Column &c) { return c.name == u"健康状况"_s; });
    ASSERT_NE(hidden, columns.end()) << "hidden columns are offered too";
    EXPECT_EQ(columns.first().name, u"编号"_s);

    const Outcome o = DaoRu::importRows(
        db(), Target::archive(), kWholeCompany,
        book({S({" 编号 ", "员工姓名", "所属部门", "健康状况", "姓名", "不存在的列", "员工姓名"}),
              S({" 2001 ", "  张三 ", "销售部", " 良好 ", "不用", "x", "第二个"}),
              S({"2002", "李四", "总公司\\生产部", "", "", "", ""}),
              S({"2003", "王五", "", "", "", "", ""})}));
    ASSERT_TRUE(o.ok()) << o.text().toStdString();
    EXPECT_EQ(o.text(), u"导入全部数据成功！以下列没有导入（不是可导入的项目或与前面的列同名）："
                         "第5列【姓名】、第6列【不存在的列】、第7列【员工姓名】"_s);
    EXPECT_EQ(o.rows, 3);
    EXPECT_EQ(count("人事档案"), 3);
    EXPECT_EQ(archive("2001", "姓名").toString(), u"张三"_s);
    EXPECT_EQ(archive("2001", "健康状况").toString(), u"良好"_s);
    EXPECT_EQ(archive("2001", "所属部门").toString(), u"总公司\\销售部"_s);
    EXPECT_EQ(archive("2002", "所属部门").toString(), u"总公司\\生产部"_s);
    EXPECT_EQ(archive("2003", "所属部门").toString(), u"总公司"_s);
    // No numbering, no defaults of the record form.
    EXPECT_TRUE(archive("2003", "性别").isNull());
}

// The archive's date columns take the dates people type and serial days.
TEST_P(DaoRuImport, DatesInTheFormsPeopleTypeAreStoredAsDates)
{
    const Outcome o = DaoRu::importRows(db(), Target::archive(), kWholeCompany,
                                        book({S({"编号", "所属部门", "出生日期"}), S({"2001", "销售部", "1990/3/7"}),
                                              S({"2002", "销售部", "1990年3月7日"}), S({"2003", "销售部", "32939"}),
                                              S({"2004", "销售部", "1990.3.7"})}));
    ASSERT_TRUE(o.ok()) << o.text().toStdString();
    for (const char *number : {"2001", "2002", "2003", "2004"})
        EXPECT_EQ(archive(number, "出生日期").toDate(), QDate(1990, 3, 7)) << number;
}

TEST_P(DaoRuImport, ACellItsColumnRefusesNamesRowAndCellAndWritesNothing)
{
    const struct {
        const char *header;
        QString value;
        const char *message;
    } cases[] = {
        {"年龄", u"三十"_s, "【年龄】必须输入数字！"},
        {"出生日期", u"2024-02-30"_s, "【出生日期】不是正确的日期！"},
        {"出生日期", u"1990年3月"_s, "【出生日期】不是正确的日期！"},
        {"姓名", QString(51, QLatin1Char('x')), nullptr},
    };
    for (const auto &c : cases) {
        const Outcome o = DaoRu::importRows(db(), Target::archive(), kWholeCompany,
                                            book({S({"编号", "所属部门", c.header}), S({"2001", "销售部", ""}),
                                                  QStringList{u"2002"_s, u"销售部"_s, c.value},
                                                  S({"2003", "销售部", ""})}));
        ASSERT_EQ(o.status, Outcome::Status::RowFailed) << c.header;
        EXPECT_EQ(o.row, 3);
        EXPECT_EQ(o.column, 3);
        EXPECT_TRUE(o.text().startsWith(u"导入全部数据不成功！错误原因为：【第3行3列："_s)) << o.text().toStdString();
        if (c.message)
            EXPECT_EQ(o.text(), u"导入全部数据不成功！错误原因为：【第3行3列：%1】"_s.arg(QString::fromUtf8(c.message)));
        else
            EXPECT_TRUE(o.message.contains(u"姓名"_s)) << o.message.toStdString();
        EXPECT_EQ(count("人事档案"), 0) << c.header;
    }
    // A duplicate employee number fails at its row; the first row goes too.
    const Outcome twice = DaoRu::importRows(
        db(), Target::archive(), kWholeCompany, book({S({"编号", "所属部门"}), S({"2001", "销售部"}), S({"2001", "销售部"})}));
    EXPECT_EQ(twice.status, Outcome::Status::RowFailed);
    EXPECT_EQ(twice.row, 3);
    EXPECT_EQ(count("人事档案"), 0);
}

TEST_P(DaoRuImport, AnEmptyNumberIsRefusedNamingItsRowAndColumnBeforeAnythingIsWritten)
{
    const struct {
        const char *what;
        QList<QStringList> rows;
        const char *text;
    } cases[] = {
        {"an empty cell", {S({"姓名", "编号", "所属部门"}), S({"张三", "2001", "销售部"}), S({"李四", "  ", "销售部"})},
         "导入全部数据不成功！错误原因为：【第3行2列：【编号】不能为空！】"},
        {"no number column", {S({"姓名", "所属部门"}), S({"张三", "销售部"})},
         "导入全部数据不成功！错误原因为：【第2行：【编号】不能为空！】"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = DaoRu::importRows(db(), Target::archive(), kWholeCompany, WorkbookReader::fromCells(c.rows));
        EXPECT_EQ(o.status, Outcome::Status::RowFailed);
        EXPECT_EQ(o.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(count("人事档案"), 0);
    }
    // The number is named by the title the workbook carries.
    db().exec(u"update [人事档案界面] set [标题名]='工号' where [列名]='编号'"_s);
    const Outcome o = DaoRu::importRows(db(), Target::archive(), kWholeCompany,
                                        book({S({"工号", "所属部门"}), S({"", "销售部"})}));
    EXPECT_EQ(o.text(), u"导入全部数据不成功！错误原因为：【第2行1列：【工号】不能为空！】"_s);
}

TEST_P(DaoRuImport, AttendanceItemsFillTheirColumnsInTheOpenMonth)
{
    hireSheetEmployees();
    addAttendanceItem(1, "病假");
    addAttendanceItem(3, "迟到");
    const auto columns = DaoRu::columns(db(), Target::attendance(u"2024-05"_s));
    QStringList names;
    for (const auto &c : columns)
        names << c.title + QLatin1Char('=') + c.name;
    EXPECT_EQ(names, S({"所属月份=所属月份", "员工编号=员工编号", "员工姓名=员工姓名", "所属部门=所属部门", "病假=考勤1",
                        "迟到=考勤3", "职称=职称", "职务=职务", "工种=工种", "等级=等级", "身份证号=身份证号"}));

    db().exec(u"update [人事档案] set [所属部门]='总公司\\生产部' where [编号]='1001'"_s);
    const Outcome o = DaoRu::importRows(db(), Target::attendance(u"2024-05"_s), kWholeCompany,
                                        book({S({"所属月份", "员工编号", "所属部门", "迟到"}), S({"2024-5", "1001", "生产部", "2"}),
                                              S({"", "1002", "", " 1.5 "})}));
    ASSERT_TRUE(o.ok()) << o.text().toStdString();
    const Rows rows = db().query(u"select [员工编号],[所属月份],[考勤3],[所属部门],[锁定] from [考勤管理] order by [员工编号]"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"所属月份"_s).toString(), u"2024-05"_s);
    EXPECT_EQ(rows.value(1, u"所属月份"_s).toString(), u"2024-05"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"考勤3"_s).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"考勤3"_s).toDouble(), 1.5);
    EXPECT_EQ(rows.value(0, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
    EXPECT_EQ(rows.value(1, u"所属部门"_s).toString(), u"总公司"_s);
    EXPECT_FALSE(rows.value(0, u"锁定"_s).toBool());

    // Without a month column the rows take the open month.
    ASSERT_TRUE(DaoRu::importRows(db(), Target::attendance(u"2024-05"_s), kWholeCompany,
                                  book({S({"员工编号", "所属部门"}), S({"1003", ""})}))
                    .ok());
    EXPECT_EQ(db().scalar(u"select [所属月份] from [考勤管理] where [员工编号]='1003'"_s).toString(),
              u"2024-05"_s);
}

// An 18-digit identity card number a .xlsx holds as a number is stored with
// all its digits in the text column; the same digits in an attendance item
// (a number column) refuse the import at their cell, and nothing is written.
TEST_P(DaoRuImport, LongDigitsOfAWorkbookAreKeptOrRefused)
{
    hireSheetEmployees();
    addAttendanceItem(1, "事假");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"身份证.xlsx"_s);
    const auto sheet = [&](const QByteArray &header, const QByteArray &value) {
        writeZip(path, {
            {"xl/workbook.xml", R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
            {"xl/worksheets/sheet1.xml",
             R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)" + header
                 + R"(</t></is></c><c r="B1" t="inlineStr"><is><t>所属部门</t></is></c><c r="C1" t="inlineStr"><is><t>)"
                 + (header == "编号" ? QByteArray("身份证号") : QByteArray("事假"))
                 + R"(</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>2001</t></is></c><c r="B2" t="inlineStr"><is><t>销售部</t></is></c><c r="C2"><v>)"
                 + value + "</v></c></row></sheetData></worksheet>"},
        });
        QString error;
        std::optional<WorkbookReader> read = WorkbookReader::open(path, &error);
        EXPECT_TRUE(read) << error.toStdString();
        return read.value_or(WorkbookReader::fromCells({}));
    };
    const Outcome kept = DaoRu::importRows(db(), Target::archive(), kWholeCompany,
                                           sheet("编号", "110101199001011234"));
    ASSERT_TRUE(kept.ok()) << kept.text().toStdString();
    EXPECT_EQ(archive("2001", "身份证号").toString(), u"110101199001011234"_s);

    const Outcome refused = DaoRu::importRows(db(), Target::attendance(u"2024-05"_s), kWholeCompany,
                                              sheet("员工编号", "110101199001011234"));
    ASSERT_EQ(refused.status, Outcome::Status::RowFailed) << refused.text().toStdString();
    EXPECT_EQ(refused.row, 2);
    EXPECT_EQ(refused.column, 3);
    EXPECT_EQ(refused.text(), u"导入全部数据不成功！错误原因为：【第2行3列：【事假】超出允许的范围（整数部分最多15位）！】"_s);
    EXPECT_EQ(count("考勤管理"), 0);
}

TEST_P(DaoRuImport, AttendanceRowsOfAnotherOrABadMonthFailAtTheirCell)
{
    hireSheetEmployees();
    addAttendanceItem(3, "迟到");
    for (const char *month : {"2024-04", "2024-13", "五月"}) {
        const Outcome o = DaoRu::importRows(db(), Target::attendance(u"2024-05"_s), kWholeCompany,
                                            book({S({"员工编号", "所属部门", "所属月份"}), S({"1001", "", "2024-05"}),
                                                  QStringList{u"1002"_s, QString(), QString::fromUtf8(month)}}));
        ASSERT_EQ(o.status, Outcome::Status::RowFailed) << month;
        EXPECT_TRUE(o.text().startsWith(u"导入全部数据不成功！错误原因为：【第3行3列："_s)) << o.text().toStdString();
        EXPECT_EQ(count("考勤管理"), 0) << month;
    }
}

// A locked month takes no imported row; another month, or another set's
// month, is not this month.
TEST_P(DaoRuImport, ALockedMonthRefusesTheImportWhole)
{
    hireSheetEmployees();
    const QString locked = db().dialect().boolLiteral(true);
    db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[锁定]) values ('2024-05','1001',"_s + locked + u")"_s);
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[锁定]) values ('A','2024-05','1001',"_s + locked
              + u")"_s);
    const WorkbookReader rows = book({S({"员工编号", "所属部门"}), S({"1002", ""}), S({"1003", ""})});
    const struct {
        Target target;
        const char *table;
        const char *message; // empty: imported
    } cases[] = {
        {Target::attendance(u"2024-05"_s), "考勤管理", "当前考勤月份已经锁定！"},
        {Target::salary(u"2024-05"_s, u"A"_s), "工资管理", "当前月份工资已经锁定！"},
        {Target::attendance(u"2024-06"_s), "考勤管理", ""},
        {Target::salary(u"2024-05"_s, u"B"_s), "工资管理", ""},
    };
    for (const auto &c : cases) {
        const int before = count(c.table);
        const Outcome o = DaoRu::importRows(db(), c.target, kWholeCompany, rows);
        if (*c.message) {
            EXPECT_EQ(o.status, Outcome::Status::MonthLocked) << c.target.month.toStdString();
            EXPECT_EQ(o.text(), QString::fromUtf8(c.message));
            EXPECT_EQ(count(c.table), before);
        } else {
            EXPECT_TRUE(o.ok()) << o.text().toStdString();
            EXPECT_EQ(count(c.table), before + 2);
        }
    }
}

// A lock another workstation sets while the import is being read is seen:
// the import waits for the lock's transaction and then refuses.
TEST_P(DaoRuImport, ALockSetByAnotherWorkstationMeanwhileRefusesTheImport)
{
    hireSheetEmployees();
    db().exec(u"insert into [考勤管理] ([所属月份],[员工编号]) values ('2024-05','1001')"_s);
    std::unique_ptr<Db> other = testDb().connectAgain();
    const MonthTable months(u"考勤管理"_s);
    Outcome outcome;
    std::thread importing;
    {
        Transaction tx(*other);
        months.serialize(*other, u"2024-05"_s);
        other->exec(u"update [考勤管理] set [锁定]=? where [所属月份]='2024-05'"_s, {true});
        importing = std::thread([&] {
            std::unique_ptr<Db> third = testDb().connectAgain();
            outcome = DaoRu::importRows(*third, Target::attendance(u"2024-05"_s), kWholeCompany,
                                        book({S({"员工编号", "所属部门"}), S({"1002", ""})}));
        });
        waitForLockWaiter(*other);
        tx.commit();
    }
    importing.join();
    EXPECT_EQ(outcome.status, Outcome::Status::MonthLocked);
    EXPECT_EQ(count("考勤管理"), 1);
}

// An operator scoped to one department imports nothing when a row lies
// outside it: he is told the first such row and how many there are.
TEST_P(DaoRuImport, RowsOutsideTheOperatorsScopeRefuseTheImport)
{
    const QString production = u"总公司\\生产部"_s;
    const struct {
        Target target;
        const char *table;
    } cases[] = {{Target::archive(), "人事档案"}, {Target::attendance(u"2024-05"_s), "考勤管理"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        db().exec(u"delete from [人事档案]"_s);
        const char *number = c.target.kind == DaoRu::Kind::Archive ? "编号" : "员工编号";
        // A sheet's rows are about employees of the archive, where their
        // cells place them.
        if (c.target.kind != DaoRu::Kind::Archive) {
            db().exec(u"insert into [人事档案] ([编号],[所属部门]) values ('2001','总公司\\生产部\\一组'),"
                      "('2002','总公司\\销售部'),('2003','总公司\\生产部'),('2004','总公司')"_s);
        }
        const Outcome o = DaoRu::importRows(db(), c.target, production,
                                            book({S({number, "所属部门"}), S({"2001", "生产部\\一组"}), S({"2002", "销售部"}),
                                                  S({"2003", "生产部"}), S({"2004", "总公司"})}));
        EXPECT_EQ(o.status, Outcome::Status::RowFailed);
        EXPECT_EQ(o.row, 3);
        EXPECT_EQ(o.column, 2);
        EXPECT_EQ(o.text(), u"导入全部数据不成功！错误原因为：【第3行2列：所属部门【总公司\\销售部】不在您的管理范围内，"
                                           "共有2行不在您的管理范围内，没有导入任何数据】"_s);
        EXPECT_EQ(count(c.table), 0);
        // Inside the scope the same rows go in.
        EXPECT_TRUE(DaoRu::importRows(db(), c.target, production,
                                      book({S({number, "所属部门"}), S({"2001", "生产部\\一组"}), S({"2003", "生产部"})}))
                        .ok());
        EXPECT_EQ(count(c.table), 2);
    }
}

// A month sheet's row is about an employee of the archive within the
// operator's scope as the archive holds him, whatever department its own
// cell names: 一组's operator cannot file 销售部's OUT1 under 一组, nor a
// number the archive does not hold; an empty department cell takes the
// employee's department. 销售部's operator then imports OUT1's row himself.
TEST_P(DaoRuImport, ASheetRowIsAboutAnEmployeeTheOperatorsScopeHolds)
{
    const QString group = u"总公司\\生产部\\一组"_s;
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('OUT1','叶外','总公司\\销售部'),('IN1','甲乙',?)"_s,
              {group});
    addAttendanceItem(1, "事假");
    addSalaryItem("A", 1, "事假");
    const struct {
        Target target;
        const char *table;
    } sheets[] = {{Target::attendance(u"2024-05"_s), "考勤管理"}, {Target::salary(u"2024-05"_s, u"A"_s), "工资管理"}};
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.table);
        const QStringList header = S({"员工编号", "员工姓名", "所属部门", "事假"});
        const struct {
            QStringList row;
            int column;
            const char *reason;
        } refused[] = {
            {S({"OUT1", "叶外", "总公司\\生产部\\一组", "9"}), 1,
             "所属部门【总公司\\销售部】不在您的管理范围内，共有1行不在您的管理范围内，没有导入任何数据"},
            {S({"OUT1", "叶外", "", "9"}), 0,
             "所属部门【总公司\\销售部】不在您的管理范围内，共有1行不在您的管理范围内，没有导入任何数据"},
            {S({"NOPE", "无人", "总公司\\生产部\\一组", "9"}), 1, "员工编号【NOPE】不在人事档案中，没有导入任何数据"},
        };
        for (const auto &c : refused) {
            const Outcome o = DaoRu::importRows(db(), sheet.target, group, book({header, S({"IN1", "甲乙", "", "1"}), c.row}));
            EXPECT_EQ(o.status, Outcome::Status::RowFailed) << c.reason;
            const QString cell = c.column == 0 ? QString() : QString::number(c.column) + u"列"_s;
            EXPECT_EQ(o.text(), u"导入全部数据不成功！错误原因为：【第3行%1：%2】"_s.arg(cell, QString::fromUtf8(c.reason)));
            EXPECT_EQ(count(sheet.table), 0);
        }
        // The empty cell takes the employee's department.
        const Outcome own = DaoRu::importRows(db(), sheet.target, group, book({header, S({"IN1", "甲乙", "", "1"})}));
        ASSERT_TRUE(own.ok()) << own.text().toStdString();
        EXPECT_EQ(db().scalar(u"select [所属部门] from [%1] where [员工编号]='IN1'"_s.arg(QString::fromUtf8(sheet.table)))
                      .toString(),
                  group);
        // OUT1's own operator finds no row of him left behind.
        const Outcome sales = DaoRu::importRows(db(), sheet.target, u"总公司\\销售部"_s,
                                                book({header, S({"OUT1", "叶外", "", "9"})}));
        ASSERT_TRUE(sales.ok()) << sales.text().toStdString();
        EXPECT_EQ(sales.text(), u"导入全部数据成功！"_s);
        EXPECT_EQ(db().scalar(u"select [所属部门] from [%1] where [员工编号]='OUT1'"_s.arg(QString::fromUtf8(sheet.table)))
                      .toString(),
                  u"总公司\\销售部"_s);
    }
}

// Every import into a month's records files a row under the department the
// archive holds for its employee, read inside the import: the attendance
// and salary sheets' imports, and the module lists' import into the daily
// attendance records and the wage entries. 生产部's clerk imports IN2 of
// 二组: a cell naming 二组 (or nothing) files him there, one naming 一组 or no
// department at all refuses the workbook; a row about nobody, or about a
// number the archive does not hold, refuses it too. The scope is judged on
// the archive's department, never the cell's.
TEST_P(DaoRuImport, EveryRowAboutAnEmployeeIsFiledUnderHisDepartment)
{
    const QString group1 = u"总公司\\生产部\\一组"_s;
    const QString group2 = u"总公司\\生产部\\二组"_s;
    insertDepartmentPaths(db(), {group2});
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('IN1','甲',?),('IN2','乙',?),"
              "('OUT1','叶外','总公司\\销售部')"_s,
              {group1, group2});
    const QString clerk = u"总公司\\生产部"_s;
    // Each door: its table, whether a workbook must have a department column
    // (the sheets' import), and the message the operator is shown.
    struct Door {
        const char *table;
        bool sheet;
        std::function<std::pair<bool, QString>(const WorkbookReader &)> import;
    };
    const auto sheetImport = [&](const Target &target) {
        return [this, target, clerk](const WorkbookReader &b) {
            const Outcome o = DaoRu::importRows(db(), target, clerk, b);
            return std::pair{o.ok(), o.text()};
        };
    };
    const auto listImport = [&](const QString &table) {
        return [this, table, clerk](const WorkbookReader &b) {
            const ImportResult r = importRows(db(), table, clerk, b);
            return std::pair{r.ok, r.message()};
        };
    };
    const Door doors[] = {
        {"考勤管理", true, sheetImport(Target::attendance(u"2024-05"_s))},
        {"工资管理", true, sheetImport(Target::salary(u"2024-05"_s, u"A"_s))},
        {"考勤信息", false, listImport(u"考勤信息"_s)},
        {"计件工资档案", false, listImport(u"计件工资档案"_s)},
        // Records of no month follow the employee's department as well: a
        // transfer moves them with him.
        {"合同管理", false, listImport(u"合同管理"_s)},
        {"社会关系", false, listImport(u"社会关系"_s)},
    };
    const QStringList header = S({"员工编号", "员工姓名", "所属部门"});
    const QString refused = u"导入全部数据不成功！错误原因为："_s;
    const struct {
        const char *what;
        QList<QStringList> rows; // below the header; IN1's row first
        const char *text;        // nullptr: imported, IN2 filed under 二组
    } cases[] = {
        {"the cell names his department", {S({"IN1", "甲", "生产部\\一组"}), S({"IN2", "乙", "生产部\\二组"})}, nullptr},
        {"the cell names it from the root", {S({"IN1", "甲", ""}), S({"IN2", "乙", "总公司\\生产部\\二组"})}, nullptr},
        {"an empty cell", {S({"IN1", "甲", "生产部\\一组"}), S({"IN2", "乙", " "})}, nullptr},
        {"the cell names another department",
         {S({"IN1", "甲", "生产部\\一组"}), S({"IN2", "乙", "生产部\\一组"})},
         "【第3行3列：【所属部门】“总公司\\生产部\\一组”不是员工【IN2】在人事档案中的所属部门【总公司\\生产部\\二组】，"
         "没有导入任何数据】"},
        {"the cell names no department",
         {S({"IN1", "甲", "生产部\\一组"}), S({"IN2", "乙", "生产部\\三组"})},
         "【第3行3列：【所属部门】“总公司\\生产部\\三组”不是员工【IN2】在人事档案中的所属部门【总公司\\生产部\\二组】，"
         "没有导入任何数据】"},
        {"an employee outside the scope, the cell naming a department inside",
         {S({"IN1", "甲", "生产部\\一组"}), S({"OUT1", "叶外", "生产部\\二组"})},
         "【第3行1列：所属部门【总公司\\销售部】不在您的管理范围内，共有1行不在您的管理范围内，没有导入任何数据】"},
        {"an empty number", {S({"IN1", "甲", "生产部\\一组"}), S({" ", "乙", "生产部\\二组"})},
         "【第3行1列：【员工编号】不能为空！】"},
        {"a number the archive does not hold", {S({"IN1", "甲", "生产部\\一组"}), S({"NOPE", "无人", "生产部\\二组"})},
         "【第3行1列：员工编号【NOPE】不在人事档案中，没有导入任何数据】"},
    };
    for (const Door &door : doors) {
        const QString table = QString::fromUtf8(door.table);
        const auto departmentOf = [&](const char *number) {
            return db().scalar(u"select [所属部门] from [%1] where [员工编号]=?"_s.arg(table), {QString::fromUtf8(number)})
                .toString();
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(door.table) + " / " + c.what);
            db().exec(u"delete from [%1]"_s.arg(table));
            QList<QStringList> cells{header};
            cells += c.rows;
            const auto [ok, text] = door.import(WorkbookReader::fromCells(cells));
            if (!c.text) {
                ASSERT_TRUE(ok) << text.toStdString();
                EXPECT_EQ(text, u"导入全部数据成功！"_s);
                EXPECT_EQ(departmentOf("IN1"), group1);
                EXPECT_EQ(departmentOf("IN2"), group2);
            } else {
                EXPECT_FALSE(ok);
                EXPECT_EQ(text, refused + QString::fromUtf8(c.text));
                EXPECT_EQ(count(door.table), 0);
            }
        }
        // A workbook without a number column is about nobody; one without a
        // department column files its rows under the archive's departments,
        // where the sheets' import, as documented, wants the column.
        SCOPED_TRACE(door.table);
        db().exec(u"delete from [%1]"_s.arg(table));
        auto [ok, text] = door.import(book({S({"员工姓名", "所属部门"}), S({"甲", "生产部\\一组"})}));
        EXPECT_EQ(text, refused + u"【第2行：【员工编号】不能为空！】"_s);
        std::tie(ok, text) = door.import(book({S({"员工编号", "员工姓名"}), S({"IN1", "甲"}), S({"IN2", "乙"})}));
        if (door.sheet) {
            EXPECT_EQ(text, u"Excel中未发现【所属部门】列，请更改Excel文件！"_s);
            EXPECT_EQ(count(door.table), 0);
        } else {
            ASSERT_TRUE(ok) << text.toStdString();
            EXPECT_EQ(departmentOf("IN1"), group1);
            EXPECT_EQ(departmentOf("IN2"), group2);
        }
    }
}

// A month holds one row per employee: a row of an employee the month has
// already (from the sheet or earlier in the workbook) fails its row, and the
// import writes nothing.
TEST_P(DaoRuImport, AnEmployeeAlreadyInTheMonthIsNotAddedTwice)
{
    hireSheetEmployees();
    addAttendanceItem(1, "迟到");
    db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[考勤1]) values ('2024-05','1001',1)"_s);
    const Target may = Target::attendance(u"2024-05"_s);
    Outcome o = DaoRu::importRows(db(), may, kWholeCompany,
                                  book({S({"员工编号", "所属部门", "迟到"}), S({"1002", "", "2"}), S({"1001", "", "3"})}));
    EXPECT_EQ(o.status, Outcome::Status::RowFailed);
    EXPECT_EQ(o.row, 3);
    EXPECT_EQ(o.column, 1) << "the employee's number";
    EXPECT_EQ(o.message, u"员工【1001】在【2024-05】的考勤记录已经存在，不能重复导入！"_s);
    EXPECT_EQ(count("考勤管理"), 1);

    // Twice in one workbook, a blank row between: the second row is named
    // at its number, and the row that brought the employee in.
    o = DaoRu::importRows(db(), may, kWholeCompany,
                          book({S({"所属部门", "迟到", "员工编号"}), S({"", "2", "1002"}), S({"", "", ""}),
                                S({"", "3", "1002"})}));
    EXPECT_EQ(o.text(), u"导入全部数据不成功！错误原因为：【第4行3列：员工【1002】在【2024-05】的考勤记录已经在第2行导入，"
                        "不能重复导入！】"_s);
    EXPECT_EQ(count("考勤管理"), 1);

    // Another month, or another set of the salary sheet, is another row.
    EXPECT_TRUE(DaoRu::importRows(db(), Target::attendance(u"2024-06"_s), kWholeCompany,
                                  book({S({"员工编号", "所属部门"}), S({"1001", ""})}))
                    .ok());
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号]) values ('A','2024-05','1001')"_s);
    o = DaoRu::importRows(db(), Target::salary(u"2024-05"_s, u"A"_s), kWholeCompany,
                          book({S({"员工编号", "所属部门"}), S({"1001", ""})}));
    EXPECT_EQ(o.message, u"员工【1001】在【2024-05】的工资记录已经存在，不能重复导入！"_s);
    EXPECT_TRUE(DaoRu::importRows(db(), Target::salary(u"2024-05"_s, u"B"_s), kWholeCompany,
                                  book({S({"员工编号", "所属部门"}), S({"1001", ""})}))
                    .ok());
}

TEST_P(DaoRuImport, SalaryOffersTheOpenSetsItemsAndRefusesAnotherSet)
{
    hireSheetEmployees();
    addSalaryItem("A", 1, "基本工资");
    addSalaryItem("A", 4, "奖金");
    addSalaryItem("B", 2, "提成");
    const Target target = Target::salary(u"2024-05"_s, u"A"_s);
    QStringList names;
    for (const auto &c : DaoRu::columns(db(), target))
        names << c.title + QLatin1Char('=') + c.name;
    EXPECT_EQ(names, S({"工资帐套=工资帐套", "所属月份=所属月份", "员工编号=员工编号", "员工姓名=员工姓名", "所属部门=所属部门",
                        "基本工资=工资1", "奖金=工资4", "职称=职称", "职务=职务", "工种=工种", "等级=等级", "身份证号=身份证号",
                        "银行账号=银行账号"}));

    const Outcome bad = DaoRu::importRows(db(), target, kWholeCompany,
                                          book({S({"员工编号", "所属部门", "工资帐套", "基本工资", "提成"}),
                                                S({"1001", "", "A", "3000", "5"}), S({"1002", "", "B", "3000", "5"})}));
    ASSERT_EQ(bad.status, Outcome::Status::RowFailed);
    EXPECT_EQ(bad.row, 3);
    EXPECT_EQ(bad.column, 3);
    EXPECT_EQ(count("工资管理"), 0);

    const Outcome o = DaoRu::importRows(db(), target, kWholeCompany,
                                        book({S({"员工编号", "所属部门", "工资帐套", "基本工资", "提成", "奖金"}),
                                              S({"1001", "", "A", "3000", "5", "x"}), S({"1002", "", "", "2500", "", ""})}));
    ASSERT_EQ(o.status, Outcome::Status::RowFailed) << "奖金 x is no number";
    EXPECT_EQ(o.text(), u"导入全部数据不成功！错误原因为：【第2行6列：【奖金】必须输入数字！】"_s);

    ASSERT_TRUE(DaoRu::importRows(db(), target, kWholeCompany,
                                  book({S({"员工编号", "所属部门", "工资帐套", "基本工资", "提成"}),
                                        S({"1001", "", "A", "3000", "5"}), S({"1002", "", "", "2500", ""})}))
                    .ok());
    const Rows rows = db().query(u"select [工资帐套],[所属月份],[工资1],[工资2] from [工资管理] order by [员工编号]"_s);
    ASSERT_EQ(rows.size(), 2);
    for (qsizetype r = 0; r < 2; ++r) {
        EXPECT_EQ(rows.value(r, u"工资帐套"_s).toString(), u"A"_s);
        EXPECT_EQ(rows.value(r, u"所属月份"_s).toString(), u"2024-05"_s);
        EXPECT_DOUBLE_EQ(rows.value(r, u"工资2"_s).toDouble(), 0.0) << "another set's item is not offered";
    }
    EXPECT_DOUBLE_EQ(rows.value(1, u"工资1"_s).toDouble(), 2500.0);
}

// A refused value of an attendance or salary item names the item as the
// operator calls it, never its numbered column.
TEST_P(DaoRuImport, ARefusedItemValueNamesTheItemsTitle)
{
    hireSheetEmployees();
    addAttendanceItem(1, "事假");
    addSalaryItem("A", 2, "岗位津贴");
    const struct {
        Target target;
        const char *item;
        const char *text;
    } cases[] = {
        {Target::attendance(u"2024-05"_s), "事假", "导入全部数据不成功！错误原因为：【第3行3列：【事假】必须输入数字！】"},
        {Target::salary(u"2024-05"_s, u"A"_s), "岗位津贴",
         "导入全部数据不成功！错误原因为：【第3行3列：【岗位津贴】必须输入数字！】"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        const Outcome o = DaoRu::importRows(db(), c.target, kWholeCompany,
                                            book({S({"员工编号", "所属部门", c.item}), S({"1001", "", "1.5"}),
                                                  S({"1002", "", "半天"})}));
        EXPECT_EQ(o.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(count(c.target.kind == DaoRu::Kind::Salary ? "工资管理" : "考勤管理"), 0);
    }
}

// An archive row's department cell must name a department that exists, as
// a typed one must; the cell is named by the header the operator gave it.
// (A sheet's row takes its employee's department: a cell naming another
// refuses it whether that department exists or not.)
TEST_P(DaoRuImport, AnUnknownDepartmentIsRefusedNamingItsRowAndCell)
{
    db().exec(u"update [人事档案界面] set [标题名]='部门' where [列名]='所属部门'"_s);
    const struct {
        const char *cell;
        const char *text; // nullptr: imported
    } cases[] = {
        {"不存在部", "导入全部数据不成功！错误原因为：【第3行2列：【部门】“不存在部”不是部门设置中的部门，没有导入任何数据】"},
        {"\\总公司\\不存在部",
         "导入全部数据不成功！错误原因为：【第3行2列：【部门】“\\总公司\\不存在部”不是部门设置中的部门，没有导入任何数据】"},
        {"总公司\\不存在部",
         "导入全部数据不成功！错误原因为：【第3行2列：【部门】“总公司\\不存在部”不是部门设置中的部门，没有导入任何数据】"},
        {"生产部\\一组", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        const Outcome o = DaoRu::importRows(db(), Target::archive(), kWholeCompany,
                                            book({S({"编号", "部门"}), S({"2001", "销售部"}),
                                                  QStringList{u"2002"_s, QString::fromUtf8(c.cell)}}));
        if (c.text) {
            EXPECT_EQ(o.text(), QString::fromUtf8(c.text));
            EXPECT_EQ(count("人事档案"), 0);
        } else {
            ASSERT_TRUE(o.ok()) << o.text().toStdString();
            EXPECT_EQ(archive("2002", "所属部门").toString(), u"总公司\\生产部\\一组"_s);
        }
    }
}

// A refusal quotes a cell by its first line, cut to a line's length: a cell
// may hold 32,767 characters.
TEST_P(DaoRuImport, ARefusalQuotesALongCellByOneLineOfIt)
{
    hireSheetEmployees();
    const QString longCell(32767, QChar(u'长'));
    const QString shown = QString(40, QChar(u'长')) + u"…"_s;
    const struct {
        Target target;
        QStringList header;
        QStringList row;
        QString text;
    } cases[] = {
        {Target::archive(), S({"编号", "所属部门"}), {u"2001"_s, longCell},
         u"导入全部数据不成功！错误原因为：【第2行2列：【所属部门】“"_s + shown
             + u"”不是部门设置中的部门，没有导入任何数据】"_s},
        {Target::archive(), S({"编号", "所属部门"}), {u"2001"_s, u"不存在部\n第二行"_s},
         u"导入全部数据不成功！错误原因为：【第2行2列：【所属部门】“不存在部…”不是部门设置中的部门，没有导入任何数据】"_s},
        {Target::attendance(u"2024-05"_s), S({"员工编号", "所属部门"}), {longCell, u"销售部"_s},
         u"导入全部数据不成功！错误原因为：【第2行1列：员工编号【"_s + QString(40, QChar(u'长'))
             + u"…】不在人事档案中，没有导入任何数据】"_s},
        {Target::attendance(u"2024-05"_s), S({"所属月份", "员工编号", "所属部门"}), {longCell, u"1001"_s, u"总公司"_s},
         u"导入全部数据不成功！错误原因为：【第2行1列：【所属月份】不是正确的月份（"_s + QString(40, QChar(u'长'))
             + u"…）！】"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(60).toStdString());
        const char *table = c.target.kind == DaoRu::Kind::Archive ? "人事档案" : "考勤管理";
        const int before = count(table);
        const Outcome o = DaoRu::importRows(db(), c.target, kWholeCompany, book({c.header, c.row}));
        EXPECT_EQ(o.text(), c.text);
        EXPECT_EQ(count(table), before);
    }
}

// A wholly blank row, between rows or one a far cell of blanks stretches the
// sheet to, is no row: for an operator of the whole company as for a scoped
// one the filled rows import, and a refusal counts filled rows alone.
TEST_P(DaoRuImport, BlankRowsAreNoRows)
{
    const QList<QStringList> filled = {S({"编号", "姓名", "所属部门"}), S({"2001", "张三", "生产部\\一组"}),
                                       S({" ", "", ""}), S({"2002", "李四", "生产部\\一组"})};
    const QList<QStringList> far = withFarBlankCell(filled, 65534, 3);
    for (const QString &scope : {kWholeCompany, u"总公司\\生产部\\一组"_s}) {
        for (const auto &[what, cells] : {std::pair{"a blank middle row", filled}, std::pair{"a far blank cell", far}}) {
            SCOPED_TRACE(scope.toStdString() + " / " + what);
            db().exec(u"delete from [人事档案]"_s);
            const WorkbookReader rows = WorkbookReader::fromCells(cells);
            ASSERT_EQ(rows.rowCount(), cells.size());
            const Outcome o = DaoRu::importRows(db(), Target::archive(), scope, rows);
            ASSERT_TRUE(o.ok()) << o.text().toStdString();
            EXPECT_EQ(o.rows, 2);
            EXPECT_EQ(count("人事档案"), 2);
        }
    }
    QList<QStringList> outside = far;
    outside[3] = S({"2002", "李四", "销售部"});
    const Outcome o = DaoRu::importRows(db(), Target::archive(), u"总公司\\生产部\\一组"_s, WorkbookReader::fromCells(outside));
    EXPECT_EQ(o.text(), u"导入全部数据不成功！错误原因为：【第4行3列：所属部门【总公司\\销售部】不在您的管理范围内，"
                        "共有1行不在您的管理范围内，没有导入任何数据】"_s);
}

} // namespace
