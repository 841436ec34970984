// The reminder centre: the counts and lists of its three pages without a
// window, and TfrmTixing driven through its widgets, on both engines.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"
#include "support/previewcapture.h"
#include "support/promptwhileothersact.h"
#include "support/recordsetrows.h"

#include "admin/reminders.h"
#include "admin/tixing.h"
#include "admin/tixingDlg.h"
#include "frame/login.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/gbk.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Icon = Prompt::Icon;
using Reminders::Page;

// The literals in these tests hold Chinese text as UTF-8 bytes. Decoding them here gives the same
// strings for SQL text, bound values and comparisons.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Records of the fifteen tables, written straight into the database.
class ReminderTest : public DataModuleTest {
protected:
    // No login is needed for the counts: the operator's name is set directly, and it is the name
    // stored("admin") looks for later. With the lead days at zero, a test has to raise just the
    // one it is about.
    void prepare() override
    {
        dm.op.oprName = s("admin");
        setLeadDays(0);
    }

    // Every lead day of [系统信息] set to `days`.
    void setLeadDays(int days)
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text,
        // while the number of days is bound.
        for (const QString &column : ReminderDaysColumns)
            db().exec(u"update [系统信息] set [%1]=?"_s.arg(column), {days});
    }
    void setLeadDay(const char *column, int days)
    {
        db().exec(u"update [系统信息] set [%1]=?"_s.arg(s(column)), {days});
    }
    // Read from the database at each call, so a setLeadDay() made earlier in a test takes effect
    // in the next count.
    Reminders::LeadDays lead() { return Reminders::LeadDays::read(db()); }

    // The dates are variants so that a test can leave one empty: a default QVariant is written as
    // null, as for the employees without a birthday.
    void employee(const char *no, const char *name, const QVariant &born, const QVariant &hired = {})
    {
        db().exec(s("insert into [人事档案] ([编号],[姓名],[出生日期],[调入时间]) values (?,?,?,?)"),
                  {s(no), s(name), born, hired});
    }
    // Dates that are not given go in as null, so a contract carries just the dates its test is
    // about and does not slip into the count of another row.
    void contract(const char *name, const char *term, const char *state, const QVariant &probationEnd,
                  const QVariant &end = {}, const QVariant &signedOn = {}, const char *confirmed = "否")
    {
        db().exec(s("insert into [合同管理] ([员工姓名],[有无期限],[合同状态],[试用到期时间],[到期时间],[签约时间],[是否转正]) "
                    "values (?,?,?,?,?,?,?)"),
                  {s(name), s(term), s(state), probationEnd, end, signedOn, s(confirmed)});
    }
    // Table and column names become part of the SQL text and the values are bound. Without
    // extraColumn one column is written and extra is ignored. With it a second column is filled,
    // for instance the 编号 of a leaver.
    void insert(const char *table, const char *column, const QVariant &value, const char *extraColumn = nullptr,
                const QVariant &extra = {})
    {
        if (extraColumn)
            db().exec(u"insert into [%1] ([%2],[%3]) values (?,?)"_s.arg(s(table), s(column), s(extraColumn)),
                      {value, extra});
        else
            db().exec(u"insert into [%1] ([%2]) values (?)"_s.arg(s(table), s(column)), {value});
    }
    void attendanceItem(int no, const char *name, const char *kind)
    {
        db().exec(s("insert into [考勤项目] ([序号],[考勤项目],[项目类型]) values (?,?,?)"), {no, s(name), s(kind)});
    }
    void attendance(const char *name, const char *item, const char *from, const char *to)
    {
        db().exec(s("insert into [考勤信息] ([员工姓名],[考勤项目],[起始日期],[结束日期]) values (?,?,?,?)"),
                  {s(name), s(item), s(from), s(to)});
    }
    void rewardItem(const char *name)
    {
        db().exec(s("insert into [奖惩项目] ([奖惩项目]) values (?)"), {s(name)});
    }
    void reward(const char *name, const char *item, const char *day)
    {
        db().exec(s("insert into [奖惩管理] ([员工姓名],[奖惩项目],[奖惩日期]) values (?,?,?)"), {s(name), s(item), s(day)});
    }

    // "item=amount" of every row.
    static QStringList amounts(const QList<Reminders::Row> &rows)
    {
        QStringList out;
        for (const Reminders::Row &r : rows)
            out << r.item + QLatin1Char('=') + r.amount();
        return out;
    }
    // Computes the whole page and picks one row. An unknown item gives an empty string, which
    // cannot be mistaken for a count of zero, since that reads "0人".
    QString amountOf(const QDate &day, const char *item)
    {
        for (const Reminders::Row &r : Reminders::basicRows(db(), day, lead()))
            if (r.item == s(item))
                return r.amount();
        return {};
    }
    // One column of the records behind a 基本信息提醒 row, in list order.
    QStringList listed(const QDate &day, const char *item, const char *column)
    {
        // The list comes from a statement of its own, not from the one that counted. Tests
        // therefore check both, so that a number and the records behind it cannot drift apart.
        const auto statement = Reminders::basicDetail(s(item), day, lead());
        EXPECT_TRUE(statement.has_value());
        QStringList out;
        const Rows rows = db().query(statement->sql, statement->binds);
        for (qsizetype i = 0; i < rows.size(); ++i)
            out << rows.value(i, s(column)).toString();
        return out;
    }
    // "item=amount" of the operator's rows of [提醒], sorted.
    QStringList stored(const QString &opr)
    {
        QStringList out;
        for (const QVariantList &r :
             db().query(s("select [提醒项目],[数量] from [提醒] where [opr]=?"), {opr}).data)
            out << r.at(0).toString() + QLatin1Char('=') + r.at(1).toString();
        // The query asks for no order, so the rows are sorted to make them comparable. The sort
        // goes by character code, which puts 乙 before 甲.
        out.sort();
        return out;
    }

    ScriptedPrompt prompts;
};

// ---- the counts without a window

class ReminderCounts : public ReminderTest {};
KORVAN_ENGINES(ReminderCounts);

// With empty tables the page still has its 24 rows: eight deadlines, eight for the day and the
// same eight for the month. A count of zero keeps its unit, 条 for the training, recruitment and
// title rows and 人 for the others.
TEST_P(ReminderCounts, TwentyFourRowsInOrderWithTheirUnits)
{
    const QStringList expected = {
        s("试用合同到期=0人"),   s("正式合同到期=0人"),     s("员工生日提醒=0人"),     s("证照到期提醒=0人"),
        s("保险到期提醒=0人"),   s("培训计划提醒=0条"),     s("招聘计划提醒=0条"),     s("职称申报提醒=0条"),
        s("今日新进人员=0人"),   s("今日离职人员=0人"),     s("今日复职人员=0人"),     s("今日新签合同=0人"),
        s("今日新签试用合同=0人"), s("今日新签正式合同=0人"), s("今日续签合同=0人"),     s("今日转正人员=0人"),
        s("本月新进人员=0人"),   s("本月离职人员=0人"),     s("本月复职人员=0人"),     s("本月新签合同=0人"),
        s("本月新签试用合同=0人"), s("本月新签正式合同=0人"), s("本月续签合同=0人"),     s("本月转正人员=0人"),
    };
    EXPECT_EQ(amounts(Reminders::basicRows(db(), QDate(2024, 3, 1), lead())), expected);
    QStringList names;
    for (const QString &line : expected)
        names << line.section(QLatin1Char('='), 0, 0);
    // basicItems() gives the names without counting, so its order has to match the rows of
    // basicRows(). The window test relies on this too.
    EXPECT_EQ(Reminders::basicItems(), names);
}

// Three days after 2024-12-29 is 2025-01-01. The birthday row matches the month and day of that
// one date, whatever the year of birth: 1990-01-01 and 2001-01-01 count, while 12-29 and 01-02 do
// not. It is a single day and not a span, otherwise the birthday on the reference day would count
// as well.
TEST_P(ReminderCounts, BirthdaysThreeDaysAfterTheYearsLastSundayFallOnTheFirstOfJanuary)
{
    setLeadDay("生日提醒", 3);
    employee("1001", "元旦甲", s("1990-01-01"));
    employee("1002", "元旦乙", s("2001-01-01"));
    employee("1003", "当天", s("1980-12-29"));
    employee("1004", "次日", s("1990-01-02"));
    // These two have no birthday and must not disturb the birthday count. Their hiring dates lie
    // on either side of the year's end, so the month row for December has to take the first and
    // leave the second.
    employee("1005", "无生日", QVariant(), s("2024-12-31"));
    employee("1006", "新年入职", QVariant(), s("2025-01-01"));
    const QDate day(2024, 12, 29);
    EXPECT_EQ(amountOf(day, "员工生日提醒"), s("2人"));
    // December's month ends with the year.
    EXPECT_EQ(amountOf(day, "本月新进人员"), s("1人"));
    EXPECT_EQ(listed(day, "员工生日提醒", "姓名"), (QStringList{s("元旦甲"), s("元旦乙")}));
}

// Ten days after 2024-03-01 is 2024-03-11. A probation ending on that day counts and one ending on
// 03-12 does not. There is no lower limit, so the one that ended in 2023 is still due. A contract
// without a term, or one already in force, is left out although its probation date lies within the
// range.
TEST_P(ReminderCounts, ProbationDueCountsEveryFixedTermContractOnProbationEndingByTheLeadDate)
{
    setLeadDay("合同试用到期", 10);
    contract("到期日", "有期限", "试用", s("2024-03-11"));
    contract("去年", "有期限", "试用", s("2023-06-30"));
    contract("次日", "有期限", "试用", s("2024-03-12"));
    contract("无期限", "无期限", "试用", s("2024-03-05"));
    contract("已生效", "有期限", "生效", s("2024-03-05"), s("2026-03-05"));
    const QDate day(2024, 3, 1);
    EXPECT_EQ(amountOf(day, "试用合同到期"), s("2人"));
    EXPECT_EQ(listed(day, "试用合同到期", "员工姓名"), (QStringList{s("到期日"), s("去年")}));
    // Its term is further away than the 30 days of 合同到期.
    EXPECT_EQ(amountOf(day, "正式合同到期"), s("0人"));
}

TEST_P(ReminderCounts, LeadDaysOfZeroCountUpToTheReferenceDate)
{
    const QDate day(2024, 3, 1);
    const QString d = s("2024-03-01");
    const QString next = s("2024-03-02");
    // Each table gets one record due on the reference day and one due a day later. With zero lead
    // days the first counts and the second does not, so a count of 1 shows that the limit includes
    // the day itself.
    for (const QString &end : {d, next}) {
        contract("正式", "有期限", "生效", QVariant(), end);
        insert("证照管理", "有无期限", s("有期限"), "到期日期", end);
        insert("保险管理", "失效时间", end);
        insert("培训计划", "起始时间", end);
        insert("职称评定", "下次申报时间", end);
    }
    // The status matters here as well as the date. 甲 and 乙 start on the day and count, 丙 is
    // finished and does not, and 丁 is approved but starts a day later, which gives 2条.
    db().exec(s("insert into [招聘计划] ([招聘计划],[计划状态],[开始日期]) values ('甲','等待审批',?),('乙','审批通过',?),"
                "('丙','已完成',?),('丁','审批通过',?)"),
              {d, d, d, next});
    employee("1001", "今天生日", s("1990-03-01"));
    employee("1002", "明天生日", s("1990-03-02"));
    // The first eight rows are the deadlines, the ones that depend on lead days. The day and month
    // rows after them have a test of their own.
    const QStringList due = amounts(Reminders::basicRows(db(), day, lead())).mid(0, 8);
    EXPECT_EQ(due, (QStringList{s("试用合同到期=0人"), s("正式合同到期=1人"), s("员工生日提醒=1人"), s("证照到期提醒=1人"),
                                s("保险到期提醒=1人"), s("培训计划提醒=1条"), s("招聘计划提醒=2条"), s("职称申报提醒=1条")}));
}

// For 2024-03-15 the hirings give one for the day and two for the month. The same day in 2023 must
// not count, so the year is compared along with the month, and 2024-04-01 falls just outside.
TEST_P(ReminderCounts, DayAndMonthRowsCountTheReferenceDayAndItsMonthOfItsYear)
{
    employee("1001", "今日", QVariant(), s("2024-03-15"));
    employee("1002", "本月", QVariant(), s("2024-03-01"));
    employee("1003", "去年同月", QVariant(), s("2023-03-15"));
    employee("1004", "下月", QVariant(), s("2024-04-01"));
    // Signed on the 15th and on the 2nd, these make one new contract today and two this month. The
    // split into 试用 and 正式 gives 1 and 0 for the day, then 1 and 1 for the month.
    contract("试用", "有期限", "试用", QVariant(), QVariant(), s("2024-03-15"), "否");
    contract("正式", "有期限", "生效", QVariant(), QVariant(), s("2024-03-02"), "是");
    insert("员工离职", "离职时间", s("2024-03-15"), "编号", s("2001"));
    // The 31st is later than the reference day and still belongs to the month row, because the
    // month is counted whole and not just up to the date.
    insert("员工复职", "复职时间", s("2024-03-31"), "编号", s("2002"));
    insert("合同续签", "续签时间", s("2024-03-15"));
    // The last day of February, one day before the month begins, so both 转正 rows stay at zero.
    insert("员工转正", "转正时间", s("2024-02-29"));
    const QStringList rows = amounts(Reminders::basicRows(db(), QDate(2024, 3, 15), lead())).mid(8);
    EXPECT_EQ(rows, (QStringList{s("今日新进人员=1人"), s("今日离职人员=1人"), s("今日复职人员=0人"), s("今日新签合同=1人"),
                                 s("今日新签试用合同=1人"), s("今日新签正式合同=0人"), s("今日续签合同=1人"),
                                 s("今日转正人员=0人"), s("本月新进人员=2人"), s("本月离职人员=1人"), s("本月复职人员=1人"),
                                 s("本月新签合同=2人"), s("本月新签试用合同=1人"), s("本月新签正式合同=1人"),
                                 s("本月续签合同=1人"), s("本月转正人员=0人")}));
    EXPECT_EQ(listed(QDate(2024, 3, 15), "本月新进人员", "姓名"), (QStringList{s("今日"), s("本月")}));
}

TEST_P(ReminderCounts, AttendancePageCountsTheDailyItemsRecordsSpanningTheDate)
{
    // Inserted out of order on purpose of the check below: the page lists items by 序号, so number 1
    // comes before number 2. The third is a 计算项目 and gets no row, even though a record for it
    // covers the date.
    attendanceItem(2, "加班", "平时录入项目");
    attendanceItem(1, "O'Neil假", "平时录入项目");
    attendanceItem(3, "出勤天数", "计算项目");
    // A record counts when the date lies between its two ends, both included. On 2024-03-01 甲 and
    // 乙 are absent, 丙 starts a day later, and 丁's overtime ended the day before, which leaves 加班
    // at zero.
    attendance("甲", "O'Neil假", "2024-02-28", "2024-03-02");
    attendance("乙", "O'Neil假", "2024-03-01", "2024-03-01");
    attendance("丙", "O'Neil假", "2024-03-02", "2024-03-05");
    attendance("丁", "加班", "2024-02-01", "2024-02-29");
    attendance("戊", "出勤天数", "2024-03-01", "2024-03-01");
    QList<QPair<int, int>> progress;
    const auto rows = Reminders::attendanceRows(db(), QDate(2024, 3, 1),
                                                [&](int position, int maximum) { progress.append({position, maximum}); });
    EXPECT_EQ(amounts(rows), (QStringList{s("O'Neil假=2人"), s("加班=0人")}));
    // The callback is told 0 of 2 before the first item and then once after each, so the bar ends
    // at its maximum.
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    // The apostrophe in the item's name has to survive both the count and the list, which it would
    // not if it were pasted into the SQL text as it stands.
    const auto detail = Reminders::detail(Page::Attendance, s("O'Neil假"), QDate(2024, 3, 1), lead());
    ASSERT_TRUE(detail);
    const Rows listedRows = db().query(detail->sql, detail->binds);
    ASSERT_EQ(listedRows.size(), 2);
    EXPECT_EQ(listedRows.value(0, s("员工姓名")).toString(), s("甲"));
    EXPECT_EQ(listedRows.value(1, s("员工姓名")).toString(), s("乙"));
}

// An item without a record on the date keeps its row with a zero, as 迟到罚款 does here. The 全勤奖 of
// 03-02 is left out, which makes 2 of 3, and the name with an apostrophe must work for the count
// and for the list.
TEST_P(ReminderCounts, RewardPageCountsEachItemsRecordsOfTheDate)
{
    rewardItem("全勤奖");
    rewardItem("迟到罚款");
    rewardItem("O'Neil奖");
    reward("甲", "全勤奖", "2024-03-01");
    reward("乙", "全勤奖", "2024-03-01");
    reward("丙", "全勤奖", "2024-03-02");
    reward("丁", "O'Neil奖", "2024-03-01");
    const auto rows = Reminders::rewardRows(db(), QDate(2024, 3, 1));
    EXPECT_EQ(amounts(rows), (QStringList{s("全勤奖=2人"), s("迟到罚款=0人"), s("O'Neil奖=1人")}));
    const auto detail = Reminders::detail(Page::Reward, s("O'Neil奖"), QDate(2024, 3, 1), lead());
    ASSERT_TRUE(detail);
    EXPECT_EQ(db().query(detail->sql, detail->binds).size(), 1);
}

TEST_P(ReminderCounts, TwoOperatorsComputingAtOnceEachKeepTheirOwnRows)
{
    rewardItem("全勤奖");
    reward("甲", "全勤奖", "2024-03-01");
    // Another workstation: its own connection to the same database.
    std::unique_ptr<Db> other = testDb().connectAgain();
    // Each record set works over its own connection while both write to [提醒]. What keeps the rows
    // apart is the operator's name passed to fillSummary().
    RecordSet mine(db());
    RecordSet theirs(*other);
    const QDate day(2024, 3, 1);
    Reminders::fillSummary(mine, s("admin"), Reminders::basicRows(db(), day, lead()));
    Reminders::fillSummary(theirs, s("张三"), Reminders::rewardRows(*other, day));
    EXPECT_EQ(stored(s("admin")).size(), 24);
    EXPECT_EQ(stored(s("张三")), QStringList{s("全勤奖=1人")});
    // A second run of the first operator replaces only its own rows.
    Reminders::fillSummary(mine, s("admin"), Reminders::rewardRows(db(), QDate(2024, 3, 2)));
    EXPECT_EQ(stored(s("admin")), QStringList{s("全勤奖=0人")});
    EXPECT_EQ(stored(s("张三")), QStringList{s("全勤奖=1人")});
    EXPECT_EQ(theirs.recordCount(), 1);
    EXPECT_EQ(mine.recordCount(), 1);
    // After a fill the last row is the current one. With one row that is number 1, and the window
    // test finds 24 after a full page.
    EXPECT_EQ(mine.recNo(), 1);
}

// The same operator refills on two workstations at once: the second refill
// waits for the first and replaces its rows, the two never mixed.
TEST_P(ReminderCounts, OneOperatorRefillingOnTwoWorkstationsKeepsOneSetOfRows)
{
    const TestDatabase &test = testDb();
    // Tells the main thread that the first refill is written but not yet committed, which is the
    // moment the second one must start.
    std::promise<void> filled;
    QString failure;
    // The thread opens a connection of its own, so that its transaction is separate from the one
    // the main thread uses through db().
    std::thread there([&] {
        try {
            auto db2 = test.connectAgain();
            RecordSet theirs(*db2);
            // Opened around fillSummary(), so its rows stay uncommitted and locked after it
            // returns. Without this outer transaction the first refill would be finished before
            // the second began, and nothing would have to wait.
            Transaction tx(*db2);
            Reminders::fillSummary(theirs, s("admin"), {{s("甲"), 1, s("人")}});
            filled.set_value();
            waitForLockWaiter(*db2);
            tx.commit();
        } catch (const DbError &error) {
            failure = error.message();
            filled.set_value();
        }
    });
    // Starting earlier could let this refill run first, and the final rows would then be those of
    // the thread.
    filled.get_future().wait();
    RecordSet mine(db());
    Reminders::fillSummary(mine, s("admin"), {{s("乙"), 2, s("条")}});
    // The thread writes failure without a lock, so it is read here only after the join.
    there.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The second refill ran after the first had committed and removed its row, so 甲 is gone. Both
    // rows together would mean that each had deleted before seeing the other's.
    EXPECT_EQ(stored(s("admin")), QStringList{s("乙=2条")});
}

TEST_P(ReminderCounts, RefusedRefillLeavesTheRowsAsTheyWere)
{
    RecordSet summary(db());
    Reminders::fillSummary(summary, s("admin"), {{s("甲"), 1, s("人")}, {s("乙"), 2, s("条")}});
    const QList<QVariantList> before = rowsOf(summary);
    // The refusal is tied to the second new row, 丁. By then the old rows have been replaced in
    // part and 丙 has gone in, so the refill has to be undone as a whole. The checks look at the
    // open record set and at the table, since either could be left half changed.
    DbRefusal refusal(db(), s("提醒"), u"insert"_s, u"new.\"提醒项目\"='丁'"_s, s("拒绝写入"));
    EXPECT_THROW(Reminders::fillSummary(summary, s("admin"), {{s("丙"), 3, s("人")}, {s("丁"), 4, s("人")}}), DbError);
    EXPECT_EQ(rowsOf(summary), before);
    EXPECT_EQ(stored(s("admin")), (QStringList{s("乙=2条"), s("甲=1人")}));
}

// ---- the window

class ReminderCentre : public ReminderTest {
protected:
    void prepare() override
    {
        // The base sets the operator and the lead days first. The clock is fixed before the window
        // is made, so that the window takes 2024-03-15 as today whenever the test runs.
        ReminderTest::prepare();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        // 三月甲 has a birthday and a hiring date on the fixed day, 三月乙 was hired earlier in the same
        // month, and 四月 is hired in the next. That gives one hiring today and two this month, and
        // one for each when a test moves the date to 2024-04-10.
        employee("1001", "三月甲", s("1990-03-15"), s("2024-03-15"));
        employee("1002", "三月乙", s("1991-05-01"), s("2024-03-02"));
        employee("1003", "四月", s("1992-05-01"), s("2024-04-10"));
        insert("员工转正", "转正时间", s("2024-03-10"), "员工姓名", s("转正者"));
        attendanceItem(1, "事假", "平时录入项目");
        attendance("甲", "事假", "2024-03-14", "2024-03-16");
        windows = std::make_unique<WindowRegistry>(dm);
        registerReminderCentre(*windows);
        form = windows->as<TfrmTixing>(u"TfrmTixing"_s);
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        // The windows go while the clock and the data module they work with are still there.
        windows.reset();
        clock.reset();
        ReminderTest::TearDown();
    }

    QComboBox *box(const char *name) const { return child<QComboBox>(form, name); }
    // Typing into the boxes counts nothing yet. The date is taken when the refresh button is
    // clicked or the tab changes.
    void setDate(const QString &year, const QString &month, const QString &day) const
    {
        box("ComboBox1")->setEditText(year);
        box("ComboBox2")->setEditText(month);
        box("ComboBox3")->setEditText(day);
    }
    // "item=amount" of the summary as the grid shows it.
    QStringList summaryShown() const
    {
        QStringList out;
        const DataGrid *grid = form->summaryGrid();
        // Reads the text of the cells, not the table, so a difference between the grid and [提醒]
        // would show.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->cellText(r, 1) + QLatin1Char('=') + grid->cellText(r, 2);
        return out;
    }
    QStringList detailColumn(const char *field) const
    {
        QStringList out;
        RecordSet &rs = form->details();
        // A closed record set gives an empty list.
        for (int r = 0; rs.isOpen() && r < rs.recordCount(); ++r)
            out << rs.valueAt(r, s(field)).toString();
        return out;
    }
    // Moving the summary's current record is enough to change the list beside it. Tests read
    // detailColumn() straight afterwards, without a click on the grid.
    void choose(const char *item) const { ASSERT_TRUE(form->summary().locate(s("提醒项目"), s(item))); }
    QString showAtStart()
    {
        return db().scalar(s("select [是否显示] from [系统信息]")).toString();
    }

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    TfrmTixing *form = nullptr;
};
KORVAN_ENGINES(ReminderCentre);

TEST_P(ReminderCentre, ShowingCountsTodayWithTheLastRowCurrentAndItsListShown)
{
    showActive(form);
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->windowTitle(), s("提醒"));
    EXPECT_EQ(box("ComboBox1")->currentText(), s("2024"));
    EXPECT_EQ(box("ComboBox2")->currentText(), s("03"));
    EXPECT_EQ(box("ComboBox3")->currentText(), s("15"));
    EXPECT_EQ(form->referenceDate(), QDate(2024, 3, 15));
    EXPECT_EQ(child<QTabWidget>(form, "PageControl1")->tabText(0), s("基本信息提醒"));

    const QStringList shown = summaryShown();
    ASSERT_EQ(shown.size(), 24);
    QStringList names;
    for (const QString &line : shown)
        names << line.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(names, Reminders::basicItems());
    EXPECT_TRUE(shown.contains(s("员工生日提醒=1人")));
    EXPECT_TRUE(shown.contains(s("今日新进人员=1人")));
    EXPECT_TRUE(shown.contains(s("本月新进人员=2人")));
    EXPECT_EQ(shown.last(), s("本月转正人员=1人"));
    // Filling leaves the last row current, so the first list shown is that of 本月转正人员 with its one
    // record, although nobody has chosen a row.
    EXPECT_EQ(form->summary().recNo(), 24);
    EXPECT_EQ(detailColumn("员工姓名"), QStringList{s("转正者")});
    // The list shows the table's columns under their names.
    EXPECT_EQ(form->detailGrid()->columnTitle(form->detailGrid()->columnOf(s("转正时间"))), s("转正时间"));
    // Only this operator's rows are in [提醒].
    EXPECT_EQ(stored(s("admin")).size(), 24);

    // 四月 was hired on 04-10 and is missing from the list, in line with the count of 2.
    choose("本月新进人员");
    EXPECT_EQ(detailColumn("姓名"), (QStringList{s("三月甲"), s("三月乙")}));
}

// The last row is current after a fill, and a table tends to scroll to its current row. The
// operator should still see the list from its beginning, so position and current record are
// checked separately after showing, refreshing and showing again.
TEST_P(ReminderCentre, TheSummaryOpensAtItsFirstRowWithTheLastRowCurrent)
{
    QTableView *view = form->summaryGrid()->view();
    const auto expectAtTop = [&](const char *when) {
        // Layout and scrolling may be queued, so the events are handled before the scroll bar is
        // read. The first check makes sure there is something to scroll: if all rows fitted, a
        // value of 0 would prove nothing.
        QCoreApplication::processEvents();
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << when << ": more rows than the grid shows";
        EXPECT_EQ(view->verticalScrollBar()->value(), 0) << when;
        EXPECT_EQ(view->rowAt(0), 0) << when;
        EXPECT_EQ(form->summary().recNo(), 24) << when;
    };
    showActive(form);
    expectAtTop("shown");
    // Moves the view away from the top, so that the refresh has to bring it back and not merely
    // leave it there.
    view->scrollToBottom();
    click(form, "SpeedButton1");
    expectAtTop("refreshed");
    view->scrollToBottom();
    form->hide();
    showActive(form);
    expectAtTop("shown again");
}

// The summary as the operator sees it on the main window: opened at login
// and from the bell (the data read before the window shows), then the focus
// moving into the summary, along the window with Tab and over to the closing
// question and back. Each time the row drawn at the top of the summary's
// viewport is read from the view itself.
TEST_P(ReminderCentre, TheShownSummaryDrawsItsFirstRowAtTheTopWhereverTheFocusGoes)
{
    // With 是 stored, the main window's timer opens the reminder by itself, which the first of the
    // two ways below needs.
    db().exec(s("update [系统信息] set [是否显示]='是'"));
    ASSERT_EQ(logIn(dm, s("admin"), s("admin")), LoginVerdict::Ok);
    // The frame's windows join the registry that already holds the reminder, so the main window
    // opens the very form the test is watching.
    registerFrameWindows(*windows);
    auto *main = windows->as<TfrmMain>(u"TfrmMain"_s);
    ASSERT_NE(main, nullptr);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    QTableView *view = form->summaryGrid()->view();
    // "when: the row drawn first" wherever it is not the summary's first row;
    // the summary is put back at its top after each, so every step is judged
    // on its own.
    QStringList wrong;
    const auto look = [&](const QString &when) {
        QCoreApplication::processEvents();
        const QModelIndex top = view->indexAt(QPoint(1, 1));
        // Column 1 holds the item and is on screen. Column 0 is hidden, and its empty rectangle
        // would have its corner at (0, 0), inside the viewport wherever the view stood.
        const QRect firstRow = view->visualRect(form->summaryGrid()->model()->index(0, 1));
        // Row 0 may be the one under the point and still be partly scrolled off. Its top edge then
        // lies above the viewport, which the second part of the condition catches.
        if (!top.isValid() || top.row() != 0 || !view->viewport()->rect().contains(firstRow.topLeft())) {
            wrong << when + s(": ") + (top.isValid() ? form->summaryGrid()->cellText(top.row(), 1) : s("(nothing)"));
            view->scrollToTop();
        }
    };
    // The closing question: a real box over the window takes the focus while
    // it is answered, and gives it back when it closes.
    PromptWhileOthersAct closing;
    closing.meanwhile = [&] {
        QDialog question(form);
        question.setWindowTitle(s("确认"));
        auto *yes = new QPushButton(s("是"), &question);
        yes->setDefault(true);
        // Shown without a loop of its own, so the code goes on while the box is open. The box is
        // destroyed at the end of this function, and the focus can return to the window before the
        // answer takes effect.
        question.show();
        question.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&question));
        yes->setFocus(Qt::ActiveWindowFocusReason);
        look(s("the question open"));
    };
    const struct {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        {"at login", [&] { main->timer1Tick(); }},
        {"from the bell", [&] { QTest::mouseClick(child<QWidget>(main, "Image10"), Qt::LeftButton); }},
    };
    for (const auto &way : ways) {
        const QString w = s(way.way) + s(", ");
        bool shown = false;
        // Set up before way.open(), because that call returns when the window has closed again.
        // The steps inside run while it is open, and the flag shows afterwards that they ran at
        // all.
        whenShown(form, [&] {
            shown = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            ASSERT_GT(view->verticalScrollBar()->maximum(), 0) << "more rows than the summary shows";
            look(w + s("shown"));
            view->setFocus(Qt::MouseFocusReason);
            look(w + s("the summary focused"));
            // Tab from the year box along the window, through the summary.
            // The bell's click may still hand the main window its activation
            // late: the form is made the active window again before keys drive it.
            QCoreApplication::processEvents();
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            box("ComboBox1")->setFocus(Qt::TabFocusReason);
            bool passedSummary = false;
            // Twelve steps are meant to carry the focus past the summary, and passedSummary
            // confirms that they did.
            for (int tab = 1; tab <= 12; ++tab) {
                QWidget *focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr);
                // Noted before the key is sent and compared with the focus afterwards. A Qt table
                // view uses Tab by default to go from cell to cell, which would keep the focus
                // inside the summary.
                const bool fromSummary = focused == view;
                QTest::keyClick(focused, Qt::Key_Tab);
                look(w + s("tab %1").arg(tab));
                passedSummary = passedSummary || (fromSummary && QApplication::focusWidget() != view);
            }
            EXPECT_TRUE(passedSummary) << way.way << ": Tab goes on from the summary to the next box";
            view->setFocus(Qt::TabFocusReason);
            // The answer has to be in place before the click, since the closing question is asked
            // during it.
            closing.answer(Prompt::Answer::Yes);
            click(form, "SpeedButton8");
            look(w + s("the question answered"));
        });
        way.open();
        EXPECT_TRUE(shown) << way.way;
        EXPECT_FALSE(form->isVisible()) << way.way;
        EXPECT_EQ(form->summary().recNo(), 24) << way.way << ": the last row stays current";
    }
    // The steps that went wrong are collected and reported together, so one failure does not hide
    // the later ones.
    EXPECT_EQ(wrong, QStringList()) << wrong.join(u'\n').toStdString();
    main->hide();
}

TEST_P(ReminderCentre, TheSummaryShowsTheItemAndItsCountOnly)
{
    showActive(form);
    const DataGrid *grid = form->summaryGrid();
    const QTableView *view = grid->view();
    // "title width" of every column on screen, left to right.
    QStringList shown;
    // Goes through the columns by their place on screen and turns each into its model column, so a
    // moved column would show up in the order. Hidden ones are skipped.
    for (int visual = 0; visual < view->horizontalHeader()->count(); ++visual) {
        const int c = view->horizontalHeader()->logicalIndex(visual);
        if (!view->isColumnHidden(c))
            shown << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() + QLatin1Char(' ')
                         + QString::number(view->columnWidth(c));
    }
    EXPECT_EQ(shown, (QStringList{s("提醒项目 120"), s("数量 60")}));
    // The header is not drawn, though the titles can still be read from the model, as done above.
    EXPECT_FALSE(view->horizontalHeader()->isVisible());
    EXPECT_TRUE(summaryShown().first().startsWith(s("试用合同到期=")));
}

TEST_P(ReminderCentre, RefreshCountsTheTypedDateAndTheMonthListsKeepItsMonth)
{
    showActive(form);
    // The month is typed without its leading zero and still has to be read as April.
    setDate(s("2024"), s("4"), s("10"));
    click(form, "SpeedButton1");
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(form->referenceDate(), QDate(2024, 4, 10));
    EXPECT_TRUE(summaryShown().contains(s("今日新进人员=1人")));
    EXPECT_TRUE(summaryShown().contains(s("本月新进人员=1人")));

    // Another month typed but not counted: the list still follows the count.
    box("ComboBox2")->setEditText(s("03"));
    choose("本月新进人员");
    EXPECT_EQ(detailColumn("姓名"), QStringList{s("四月")});
}

TEST_P(ReminderCentre, BadDatesAreReportedAndLeaveTheRowsAsTheyWere)
{
    showActive(form);
    const QList<QVariantList> before = rowsOf(form->summary());
    const QStringList storedBefore = stored(s("admin"));
    const struct {
        const char *year;
        const char *month;
        const char *day;
        const char *message;
        Icon icon;
        const char *focus;
    } cases[] = {
        {"", "03", "01", "请选择年！", Icon::Information, "ComboBox1"},
        {"2024", " ", "01", "请选择月！", Icon::Information, "ComboBox2"},
        {"2024", "03", "", "请选择日！", Icon::Information, "ComboBox3"},
        {"2024", "13", "01", "月份错误！", Icon::Information, "ComboBox2"},
        {"2024", "03", "32", "日错误！", Icon::Information, "ComboBox3"},
        {"2023", "02", "30", "非法日期，请重新输入！", Icon::Exclamation, "ComboBox1"},
    };
    // The cases follow the boxes from empty or blank to out of range. 2023-02-30 passes the limits
    // for month and day and fails only as a date, so it has its own message and icon and sends the
    // focus to the year box.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so that a size of 1 means one message for this click. After it
        // the rows, the table and the reference date must be those of the first count.
        prompts.clear();
        setDate(s(c.year), s(c.month), s(c.day));
        click(form, "SpeedButton1");
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, s(c.message));
        EXPECT_EQ(prompts.last().caption, s("提示"));
        EXPECT_EQ(prompts.last().icon, c.icon);
        EXPECT_TRUE(box(c.focus)->hasFocus());
        EXPECT_EQ(rowsOf(form->summary()), before);
        EXPECT_EQ(stored(s("admin")), storedBefore);
        EXPECT_EQ(form->referenceDate(), QDate(2024, 3, 15));
    }
}

TEST_P(ReminderCentre, TabChangeCountsItsPageAndABadDateShowsTheSameMessage)
{
    showActive(form);
    auto *tabs = child<QTabWidget>(form, "PageControl1");
    const QList<QVariantList> before = rowsOf(form->summary());
    box("ComboBox2")->setEditText(s("13"));
    // Changing the tab counts the new page, so it checks the date as the button does. With month
    // 13 the summary keeps the rows it had.
    tabs->setCurrentIndex(1);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, s("月份错误！"));
    EXPECT_EQ(rowsOf(form->summary()), before);

    box("ComboBox2")->setEditText(s("03"));
    // A tab widget reports a change only when the index differs. Going by way of page 2 makes the
    // next line a real change, whichever page was current after the refused one.
    tabs->setCurrentIndex(2);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(form->activePage(), Page::Attendance);
    EXPECT_EQ(summaryShown(), QStringList{s("事假=1人")});
    EXPECT_EQ(detailColumn("员工姓名"), QStringList{s("甲")});
    EXPECT_EQ(WaitWindow::openCount(), 0);
    // The attendance page has replaced the 24 rows of the first page, because an operator has one
    // set of rows in [提醒] for all three pages.
    EXPECT_EQ(stored(s("admin")), QStringList{s("事假=1人")});
}

TEST_P(ReminderCentre, RefusedCountKeepsTheRowsAndTheReferenceDate)
{
    showActive(form);
    const QList<QVariantList> before = rowsOf(form->summary());
    // 本月转正人员 is the last of the 24 items, so the refusal comes when the refill is as good as done,
    // the point where the most has to be taken back.
    DbRefusal refusal(db(), s("提醒"), u"insert"_s, u"new.\"提醒项目\"='本月转正人员'"_s,
                      s("拒绝写入"));
    setDate(s("2024"), s("04"), s("10"));
    click(form, "SpeedButton1");
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_TRUE(prompts.last().text.contains(s("拒绝写入"))) << prompts.last().text.toStdString();
    EXPECT_EQ(rowsOf(form->summary()), before);
    EXPECT_EQ(stored(s("admin")).size(), 24);
    // The date stays with the rows that were kept. If it moved to April, the month lists would no
    // longer match the counts shown.
    EXPECT_EQ(form->referenceDate(), QDate(2024, 3, 15));
}

TEST_P(ReminderCentre, PrintsTheListAndTheSummaryAndExportsTheList)
{
    dm.op.rightPrint = true;
    TempProgramFolder folder;
    showActive(form);
    // Picks a row with two records, which fixes what the report and the export below must contain.
    choose("本月新进人员");
    auto *menu = child<QMenu>(form, "PopupMenu1");
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{s("打印数据报表"), s("打印提醒项目")}));
    // Gathers the text of all pages and leaves out the other drawn items, so the checks do not
    // depend on the layout.
    const auto texts = [](const ReportDocument &doc) {
        QStringList out;
        for (const ReportPage &page : doc.pages)
            for (const DrawItem &item : page.items)
                if (item.kind == DrawItem::Kind::Text)
                    out << item.text;
        return out;
    };
    const QStringList list = texts(previewOf([&] { menu->actions().at(0)->trigger(); }));
    EXPECT_TRUE(list.contains(s("三月甲")));
    EXPECT_TRUE(list.contains(s("本月新进人员")));
    const QStringList items = texts(previewOf([&] { menu->actions().at(1)->trigger(); }));
    EXPECT_TRUE(items.contains(s("试用合同到期")));
    EXPECT_TRUE(items.contains(s("2人")));

    auto *exports = child<QMenu>(form, "PopupMenu5");
    const QString path = folder.path(s("提醒"));
    // The name is given without an extension, and the export adds .txt, as the file opened below
    // shows.
    prompts.answerText(path);
    for (QAction *a : exports->actions())
        if (a->text() == s("导出数据到文本文件(.txt)"))
            a->trigger();
    QFile file(path + u".txt"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is GBK with tabs between fields and CRLF line ends. Empty parts are dropped, so a
    // final line break adds nothing, and one header plus two employees makes three lines.
    const QStringList lines = Gbk::decode(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith(s("编号\t姓名")));
    EXPECT_TRUE(lines.at(1).startsWith(s("1001\t三月甲")));
}

TEST_P(ReminderCentre, ClosingAsksWhetherToShowAgainAtTheNextStart)
{
    // No comes first and Yes second, so the stored value has to change from 否 to 是 and the second
    // pass cannot succeed on a value left over. The window closes with either answer.
    for (const auto answer : {Prompt::Answer::No, Prompt::Answer::Yes}) {
        showActive(form);
        prompts.clear();
        prompts.answer(answer);
        click(form, "SpeedButton8");
        EXPECT_FALSE(form->isVisible());
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, s("下次启动软件时是否继续显示【提醒】？"));
        EXPECT_EQ(prompts.last().caption, s("确认"));
        EXPECT_EQ(prompts.last().buttons, Prompt::Buttons::YesNo);
        EXPECT_EQ(prompts.last().icon, Icon::Question);
        EXPECT_EQ(showAtStart(), answer == Prompt::Answer::Yes ? s("是") : s("否"));
    }
}

TEST_P(ReminderCentre, AfterNoTheNextStartOpensNoReminderButThePictureDoes)
{
    showActive(form);
    prompts.answer(Prompt::Answer::No);
    click(form, "SpeedButton8");
    // The setting is made through the window itself. Unless it really is 否, the silent timer below
    // would prove nothing.
    ASSERT_EQ(showAtStart(), s("否"));

    ASSERT_EQ(logIn(dm, s("admin"), s("admin")), LoginVerdict::Ok);
    registerFrameWindows(*windows);
    auto *main = windows->as<TfrmMain>(u"TfrmMain"_s);
    ASSERT_NE(main, nullptr);
    main->show();
    main->timer1Tick();
    EXPECT_FALSE(form->isVisible());

    bool shown = false;
    whenShown(form, [&] {
        shown = true;
        EXPECT_EQ(summaryShown().size(), 24);
    });
    // The picture opens the reminder whatever the setting says, which concerns the opening at the
    // start and not one the operator asks for.
    QTest::mouseClick(child<QWidget>(main, "Image10"), Qt::LeftButton);
    EXPECT_TRUE(shown);
    main->hide();
}

} // namespace
