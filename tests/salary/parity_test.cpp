// One number domain on both engines: a small company is run through every
// month-wide action on a local file and on the server side by side, and
// every stored numeric cell of the two monthly sheets must be equal, as must
// every refusal's text. The company has 8-decimal piece rates, sums and
// products that are exactly half-way between two stored values (which the
// local file computes in binary a little below the half), and daily and
// piece-rate values beyond what the sheets' columns hold.
#include "attendance/attendancequery.h"
#include "attendance/sheetruns.h"
#include "frame/query/sheetquery.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/textutil.h"
#include "salary/payroll/interfacedata.h"
#include "salary/payroll/salarycalc.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/salarymonths.h"

#include "support/dbtest.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace engineparity {
namespace {

const QString kParityMonth = u"2024-05"_s;
const QString kParitySet = u"计件人员"_s;
const QString kParityScope = u"总公司"_s;
const QString kParityOperator = u"admin"_s;

void addEmployees(Db &db)
{
    for (const auto &[no, name, pay] : {std::tuple{"E01", "张三", 3000.5}, std::tuple{"E02", "李四", 4100.25},
                                        std::tuple{"E03", "王五", 2800.0}})
        db.exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,?,?)"_s,
                {QString::fromLatin1(no), QString::fromUtf8(name), u"总公司\\生产部"_s, pay});
}

// The attendance items: two entered ones summed from the daily records, two
// computed products that are exactly half-way at four decimals.
void addAttendance(Db &db)
{
    const auto item = [&db](int number, const QString &name, const QString &type, const QVariant &formula) {
        db.exec(u"insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型],[公式]) values (?,?,?,?,?)"_s,
                {number, name, true, type, formula});
    };
    item(1, u"出勤"_s, u"平时录入项目"_s, {});
    item(2, u"加班"_s, u"平时录入项目"_s, {});
    // 21.71*19.15*8.5 = 3533.84525 and 13.61*19.77*19.5 = 5246.85915.
    item(12, u"乘积"_s, u"自动计算项目"_s, u"(考勤9*考勤11)*(考勤11-考勤7)"_s);
    item(13, u"折算"_s, u"自动计算项目"_s, u"考勤6*(19.77*考勤8)"_s);
    // The columns the batch modify writes, as the items its dialog offers.
    item(16, u"半数"_s, u"平时录入项目"_s, {});
    item(19, u"立方"_s, u"平时录入项目"_s, {});
    AttendanceSheet::addJoiners(db, kParityMonth, kParityScope);
    db.exec(u"update [考勤管理] set [考勤6]=13.61,[考勤7]=10.65,[考勤8]=19.5,[考勤9]=21.71,[考勤11]=19.15,"
              "[考勤17]=1.0003,[考勤18]=100000"_s);
    const auto record = [&db](const char *employee, const QString &name, double value) {
        db.exec(u"insert into [考勤信息] ([员工编号],[所属部门],[考勤项目],[项目数值],[所属月份],[考勤日期]) "
                  "values (?,?,?,?,?,?)"_s,
                {QString::fromLatin1(employee), u"总公司\\生产部"_s, name, value, kParityMonth, u"2024-05-10"_s});
    };
    // 3.30005 and 1.00005: half-way at four decimals.
    record("E01", u"出勤"_s, 1.10005);
    record("E01", u"出勤"_s, 2.2);
    for (int i = 0; i < 3; ++i)
        record("E02", u"出勤"_s, 0.33335);
    record("E02", u"加班"_s, 0.12345678);
    record("E02", u"加班"_s, 0.11154321);
}

// The salary set: 计件 and 基本工资 from their interfaces, 实发 = 计件+100 at
// two decimals; the month's rows.
void addSalary(Db &db)
{
    db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kParitySet, false});
    db.exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
              "select ?,[编号],[姓名],[所属部门] from [人事档案]"_s,
            {kParitySet});
    for (const auto &[number, name, decimals, source] :
         {std::tuple{1, "计件", 6, "计件工资"}, std::tuple{2, "基本工资", 2, "基本工资"}, std::tuple{3, "实发", 2, "无"},
          std::tuple{4, "考勤折算", 2, "无"}, std::tuple{12, "半数", 6, "无"}, std::tuple{13, "立方", 6, "无"}})
        db.exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[系统接口]) values (?,?,?,?,?)"_s,
                {kParitySet, number, QString::fromUtf8(name), decimals, QString::fromUtf8(source)});
    for (const auto &[number, formula] : {std::pair{3, "工资1+100"}, std::pair{4, "考勤12*2"}}) {
        const QVariant item = db.scalar(u"select [id] from [工资帐套项目] where [工资帐套]=? and [序号]=?"_s,
                                        {kParitySet, number});
        db.exec(u"insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,?,?)"_s,
                {item, QString::fromUtf8(formula), QString::fromUtf8(formula), QString(), QString()});
    }
    ASSERT_EQ(SalaryMonths::create(db, kParitySet, kParityMonth), 3);
    db.exec(u"update [工资管理] set [工资11]=35.746283,[工资10]=100000"_s);
    // Piece rates of eight decimals: E01's amounts sum to 1.2349996.
    for (const auto &[employee, price, quantity] :
         {std::tuple{"E01", 0.12345678, 1.0}, std::tuple{"E01", 0.11154321, 1.0}, std::tuple{"E01", 0.99999961, 1.0},
          std::tuple{"E02", 0.33333333, 3.0}})
        db.exec(u"insert into [计件工资档案] ([员工编号],[所属月份],[单价],[数量],[金额]) values (?,?,?,?,?)"_s,
                {QString::fromLatin1(employee), kParityMonth, price, quantity, price * quantity});
}

// What one engine did: every refusal's text, in order, whether each refusal
// left the sheets as they were, and the sheets' numeric cells at the end.
struct EngineRun {
    QStringList refusals;
    QStringList changedByRefusal;
    QMap<QString, QStringList> cells;
};

QStringList numericCells(Db &db, const QString &table, const QString &prefix, const QString &key)
{
    QStringList columns;
    for (int n = 1; n <= 60; ++n)
        columns << u"["_s + prefix + QString::number(n) + u"]"_s;
    const Rows rows = db.query(u"select "_s + key + QLatin1Char(',') + columns.join(QLatin1Char(',')) + u" from ["_s + table
                                   + u"] order by "_s + key,
                               {}, u"read the sheet's numbers"_s);
    QStringList out;
    for (const QVariantList &r : rows.data) {
        QStringList cells{r.at(0).toString()};
        for (qsizetype i = 1; i < r.size(); ++i)
            cells << (r.at(i).isNull() ? u"<null>"_s : QString::number(r.at(i).toDouble(), 'g', 17));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QMap<QString, QStringList> sheets(Db &db)
{
    return {{u"考勤管理"_s, numericCells(db, u"考勤管理"_s, u"考勤"_s, u"[员工编号]"_s)},
            {u"工资管理"_s, numericCells(db, u"工资管理"_s, u"工资"_s, u"[员工编号]"_s)}};
}

// Runs `action`, which must be refused: its text, and a note when the
// sheets changed.
void refused(Db &db, EngineRun &run, const QString &what, const std::function<void()> &action)
{
    const QMap<QString, QStringList> before = sheets(db);
    try {
        action();
        run.refusals << what + u"：没有拒绝"_s;
    } catch (const DbError &e) {
        run.refusals << what + u"："_s + e.message();
    }
    if (sheets(db) != before)
        run.changedByRefusal << what;
}

EngineRun runEverything(Db &db)
{
    EngineRun run;
    addEmployees(db);
    addAttendance(db);
    addSalary(db);

    // 数据汇总: a daily value no attendance column holds, then without it.
    db.exec(u"insert into [考勤信息] ([员工编号],[所属部门],[考勤项目],[项目数值],[所属月份]) values (?,?,?,?,?)"_s,
            {u"E03"_s, u"总公司\\生产部"_s, u"加班"_s, 10000000000000000.0, kParityMonth});
    refused(db, run, u"数据汇总"_s, [&] { AttendanceSheet::summarise(db, kParityMonth, kParityScope); });
    db.exec(u"delete from [考勤信息] where [员工编号]='E03'"_s);
    AttendanceSheet::summarise(db, kParityMonth, kParityScope);

    // 考勤计算, then the attendance sheet's batch modify: a half-way
    // product, and a product beyond the columns refused.
    AttendanceSheet::compute(db, kParityMonth);
    const SheetQuerySpec attendance = attendanceQuerySpec();
    SheetAssignments half(attendance);
    EXPECT_FALSE(half.add(u"半数"_s, u"考勤16"_s, u"考勤17*1.5"_s));
    SheetBatch::modifyAll(db, attendance, half.rows(), kParityScope);
    SheetAssignments huge(attendance);
    EXPECT_FALSE(huge.add(u"立方"_s, u"考勤19"_s, u"考勤18*考勤18*考勤18"_s));
    refused(db, run, u"考勤批量修改"_s, [&] { SheetBatch::modifyAll(db, attendance, huge.rows(), kParityScope); });

    // 接口数据: an amount beyond the salary columns, then without it.
    db.exec(u"insert into [计件工资档案] ([员工编号],[所属月份],[单价],[数量],[金额]) values (?,?,?,?,?)"_s,
            {u"E03"_s, kParityMonth, 100000000.0, 1000000.0, 100000000000000.0});
    refused(db, run, u"接口数据"_s,
            [&] { SalaryInterface::run(db, kParitySet, kParityMonth, kParityOperator); });
    db.exec(u"delete from [计件工资档案] where [员工编号]='E03'"_s);
    SalaryInterface::run(db, kParitySet, kParityMonth, kParityOperator);

    // 工资计算, then the salary sheet's batch modify: 35.746283*1.5 is
    // 53.6194245, half-way at six decimals; a product beyond the columns.
    SalaryCalculation::run(db, kParitySet, kParityMonth, u"5000"_s);
    const SheetQuerySpec salary = salaryQuerySpec(kParitySet);
    SheetAssignments salaryHalf(salary);
    EXPECT_FALSE(salaryHalf.add(u"半数"_s, u"工资12"_s, u"工资11*1.5"_s));
    SheetBatch::modifyAll(db, salary, salaryHalf.rows(), kParityScope);
    SheetAssignments salaryHuge(salary);
    EXPECT_FALSE(salaryHuge.add(u"立方"_s, u"工资13"_s, u"工资10*工资10*工资10"_s));
    refused(db, run, u"工资批量修改"_s, [&] { SheetBatch::modifyAll(db, salary, salaryHuge.rows(), kParityScope); });

    run.cells = sheets(db);
    return run;
}

TEST(EngineParity, EveryMonthWideRunStoresTheSameNumbersAndRefusesAlikeOnBothEngines)
{
    if (!TestDatabase::pgConfigured())
        GTEST_SKIP() << "KORVAN_TEST_PG is not set";
    TestDatabase file(Engine::Sqlite);
    TestDatabase server(Engine::Postgres);
    ASSERT_TRUE(file.available() && server.available());
    const EngineRun onFile = runEverything(file.db());
    const EngineRun onServer = runEverything(server.db());

    EXPECT_EQ(onFile.refusals, onServer.refusals);
    EXPECT_EQ(onFile.refusals,
              (QStringList{u"数据汇总：考勤数据汇总失败，没有保存任何数据：考勤项目【加班】员工【E03】的汇总结果超出允许的范围（整数部分最多15位）。"_s,
                           u"考勤批量修改：修改内容【立方】员工【E01】的计算结果超出允许的范围（整数部分最多15位），没有修改任何数据！"_s,
                           u"接口数据：取得工资接口数据失败，没有保存任何数据：工资项目【计件】（计件工资）员工【E03】的金额超出允许的范围（整数部分最多13位）。"_s,
                           u"工资批量修改：修改内容【立方】员工【E01】的计算结果超出允许的范围（整数部分最多13位），没有修改任何数据！"_s}));
    EXPECT_TRUE(onFile.changedByRefusal.isEmpty()) << onFile.changedByRefusal.join(u", "_s).toStdString();
    EXPECT_TRUE(onServer.changedByRefusal.isEmpty()) << onServer.changedByRefusal.join(u", "_s).toStdString();
    for (const QString &table : onServer.cells.keys()) {
        const QStringList fileRows = onFile.cells.value(table);
        const QStringList serverRows = onServer.cells.value(table);
        ASSERT_EQ(fileRows.size(), serverRows.size()) << table.toStdString();
        for (qsizetype i = 0; i < fileRows.size(); ++i)
            EXPECT_EQ(fileRows.at(i), serverRows.at(i)) << table.toStdString();
    }

    // The values worked out by hand, on the server's exact decimals.
    const auto cell = [&](const QString &table, const QString &employee, const QString &column) {
        return file.db()
            .scalar(u"select ["_s + column + u"] from ["_s + table + u"] where [员工编号]=?"_s, {employee})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(cell(u"考勤管理"_s, u"E01"_s, u"考勤1"_s), 3.3001);
    EXPECT_DOUBLE_EQ(cell(u"考勤管理"_s, u"E02"_s, u"考勤1"_s), 1.0001);
    EXPECT_DOUBLE_EQ(cell(u"考勤管理"_s, u"E01"_s, u"考勤12"_s), 3533.8453);
    EXPECT_DOUBLE_EQ(cell(u"考勤管理"_s, u"E01"_s, u"考勤13"_s), 5246.8592);
    EXPECT_DOUBLE_EQ(cell(u"考勤管理"_s, u"E01"_s, u"考勤16"_s), 1.5005);
    EXPECT_DOUBLE_EQ(cell(u"工资管理"_s, u"E01"_s, u"工资1"_s), 1.235);
    EXPECT_DOUBLE_EQ(cell(u"工资管理"_s, u"E01"_s, u"工资3"_s), 101.24);
    EXPECT_DOUBLE_EQ(cell(u"工资管理"_s, u"E01"_s, u"工资4"_s), 7067.69);
    EXPECT_DOUBLE_EQ(cell(u"工资管理"_s, u"E01"_s, u"工资12"_s), 53.619425);
}

// The local file's rounding against the server's round() of the exact
// decimal: half-way values at every scale from 0 to 6, negative ones, ones
// a computation in binary puts a little below the half, and values near
// 10^13.
TEST(EngineParity, TheLocalFileRoundsAsTheServersExactDecimals)
{
    if (!TestDatabase::pgConfigured())
        GTEST_SKIP() << "KORVAN_TEST_PG is not set";
    TestDatabase file(Engine::Sqlite);
    TestDatabase server(Engine::Postgres);
    ASSERT_TRUE(file.available() && server.available());
    const struct {
        const char *exact;
        double value;
        int scale;
    } cases[] = {
        {"2.5", 2.5, 0},
        {"-2.5", -2.5, 0},
        {"0.5", 0.5, 0},
        {"0.15", 0.15, 1},
        {"-0.45", -0.45, 1},
        {"1.005", 1.005, 2},
        {"-1.005", -1.005, 2},
        {"2.675", 2.675, 2},
        {"1.0005", 1.0005, 3},
        {"-8.0045", -8.0045, 3},
        {"1.00005", 1.00005, 4},
        {"3533.84525", (21.71 * 19.15) * (19.15 - 10.65), 4},
        {"-3533.84525", -((21.71 * 19.15) * (19.15 - 10.65)), 4},
        {"5246.85915", 13.61 * (19.77 * 19.5), 4},
        {"1.50045", 1.0003 * 1.5, 4},
        {"3.30005", 1.10005 + 2.2, 4},
        {"0.000015", 0.000015, 5},
        {"-123.456785", -123.456785, 5},
        {"0.0000005", 0.0000005, 6},
        {"-0.0000025", -0.0000025, 6},
        {"53.6194245", 35.746283 * 1.5, 6},
        {"1.2349996", 0.12345678 + 0.11154321 + 0.99999961, 6},
        {"9999999999999.5", 9999999999999.5, 0},
        {"-1234567890123.45", -1234567890123.45, 1},
        {"1234567890123.455", 1234567890123.455, 2},
        {"999999999999.9995", 999999999999.9995, 3},
        {"9999999999999.25", 9999999999999.25, 1},
        {"0.12345649", 0.12345649, 6},
        {"-5.55449", -5.55449, 3},
        {"12.3449", 12.3449, 2},
        {"7", 7, 3},
    };
    for (const auto &c : cases) {
        const QString exact = QString::fromLatin1(c.exact);
        const double want = server.db()
                                .scalar(u"select cast(round(cast(? as numeric),?) as text)"_s, {exact, c.scale})
                                .toString()
                                .toDouble();
        EXPECT_EQ(roundedToScale(c.value, c.scale), want) << c.exact << " at " << c.scale;
        const QVariant stored = file.db().scalar(u"select korvan_stored(?,?)"_s, {c.value, c.scale});
        EXPECT_EQ(stored.toDouble(), want) << c.exact << " stored at " << c.scale;
    }
}

} // namespace
} // namespace engineparity
