// 接口数据 of the salary sheet: every interface item of the set filled for
// the chosen month from its source, the day counts around a confirmation,
// the refusals, a failure midway and two operators' runs side by side.
#include "setup_fixture.h"
#include "support/updatelog.h"

#include "frame/records/refusal.h"
#include "frame/shell/framewindows.h"
#include "salary/payroll/interfacedata.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/salarymonths.h"
#include "frame/records/monthlysheetpart.h"

#include <QComboBox>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The items of 生产人员 by 序号 and their interfaces.
const struct {
    int number;
    const char *name;
    const char *source;
} kItems[] = {
    {1, "基本工资", "基本工资"},        {2, "计件", "计件工资"},           {3, "罚款", "惩罚金额"},
    {4, "奖励", "奖励金额"},            {5, "考核", "考核分值"},           {6, "医保", "医疗保险"},
    {7, "天数", "当月实际天数"},        {8, "工作日1", "工作日天数不含周日"}, {9, "工作日2", "工作日天数不含周六"},
    {10, "工作日3", "工作日天数不含周六日"}, {11, "工作日4", "工作日天数含周六日"}, {12, "试用1", "试用期天数不含周日"},
    {13, "试用2", "试用期天数不含周六"}, {14, "试用3", "试用期天数不含周六日"}, {15, "试用4", "试用期天数含周六日"},
    {16, "计时", "计时工资"},           {17, "提成", "提成工资"},          {18, "其他", "无"},
};

// Set 生产人员 with A001 and A002 (生产部) and A004 (销售部, outside admin's
// scope), its month 2024-06 with every item at -1, and the sources of June
// (and of May, which must not count).
class SalaryInterfaceData : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        registerFrameWindows(*windows);
        for (const auto &[no, name, department, pay] :
             {std::tuple{"A001", "张三", "总公司\\生产部", 3000}, std::tuple{"A002", "李四", "总公司\\生产部", 3500},
              std::tuple{"A004", "赵六", "总公司\\销售部", 4000}})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,?,?)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name), QString::fromUtf8(department), pay});
        insertSet(u"生产人员"_s);
        db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                    "select '生产人员',[编号],[姓名],[所属部门] from [人事档案]"_s);
        // Stored in reverse: the run takes them by 序号.
        for (int i = int(std::size(kItems)) - 1; i >= 0; --i)
            db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                        "values ('生产人员',?,?,2,70,?,?)"_s,
                      {kItems[i].number, QString::fromUtf8(kItems[i].name), true, QString::fromUtf8(kItems[i].source)});
        ASSERT_EQ(SalaryMonths::create(db(), u"生产人员"_s, u"2024-06"_s), 3);
        QString allMinusOne;
        for (int n = 1; n <= 60; ++n)
            allMinusOne += u"%1[工资%2]=-1"_s.arg(n > 1 ? u","_s : QString()).arg(n);
        db().exec(u"update [工资管理] set "_s + allMinusOne);

        for (const auto &[no, month, amount] : {std::tuple{"A001", "2024-06", 10.0}, std::tuple{"A001", "2024-06", 37.5},
                                                std::tuple{"A004", "2024-06", 5.0}, std::tuple{"A002", "2024-05", 99.0}})
            db().exec(u"insert into [计件工资档案] ([员工编号],[所属月份],[金额]) values (?,?,?)"_s,
                      {QString::fromLatin1(no), QString::fromLatin1(month), amount});
        db().exec(u"insert into [计时工资档案] ([员工编号],[所属月份],[金额]) values ('A002','2024-06',12.25)"_s);
        db().exec(u"insert into [提成工资档案] ([员工编号],[所属月份],[提成金额]) values ('A001','2024-06',600)"_s);
        for (const auto &[no, kind, amount, month] :
             {std::tuple{"A001", "惩罚", -20.0, "2024-06"}, std::tuple{"A001", "惩罚", 15.0, "2024-06"},
              std::tuple{"A001", "奖励", 100.0, "2024-06"}, std::tuple{"A001", "奖励", -30.0, "2024-06"},
              std::tuple{"A002", "奖励", 50.0, "2024-05"}})
            db().exec(u"insert into [奖惩管理] ([员工编号],[奖惩类型],[奖惩金额],[所属月份]) values (?,?,?,?)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(kind), amount, QString::fromLatin1(month)});
        // A001's assessments: 编号 2 then 1 in key order gives the later row (90).
        db().exec(u"insert into [考核管理] ([员工编号],[考核分值],[所属月份]) values ('A001',85,'2024-06')"_s);
        db().exec(u"insert into [考核管理] ([员工编号],[考核分值],[所属月份]) values ('A001',90,'2024-06')"_s);
        for (const auto &[no, state, amount, month] :
             {std::tuple{"A001", "投保中", 80.0, "2024-01"}, std::tuple{"A001", "投保中", 20.5, "2024-06"},
              std::tuple{"A001", "退保中", 999.0, "2024-06"}, std::tuple{"A002", "投保中", 60.0, "2023-12"}})
            db().exec(u"insert into [保险管理] ([员工编号],[保险类型],[保险状态],[个人支付金额],[所属月份]) values (?,'医疗保险',?,?,?)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(state), amount, QString::fromLatin1(month)});
        // A004 (outside the scope) confirmed on 2024-06-12, A002 on the 1st, A001 in May.
        for (const auto &[no, day] :
             {std::tuple{"A004", "2024-06-12"}, std::tuple{"A002", "2024-06-01"}, std::tuple{"A001", "2024-05-20"}})
            db().exec(u"insert into [员工转正] ([员工编号],[转正时间]) values (?,?)"_s, {QString::fromLatin1(no), QString::fromLatin1(day)});
        sheet = windows->as<TfrmGongzi>(u"TfrmGongzi"_s);
        ASSERT_NE(sheet, nullptr);
    }
    // The sheet of 生产人员 on 2024-06, `act` run while it shows.
    void withSheet(const std::function<void()> &act)
    {
        whenShown(sheet, [this, act] {
            act();
            sheet->close();
        });
        openSalaryMonth(windows->context(), u"生产人员"_s, u"2024-06"_s);
    }
    // Items 1 .. 17 of an employee's row, as text.
    QString items(const char *number)
    {
        QStringList columns;
        for (int n = 1; n <= 18; ++n)
            columns << u"[工资%1]"_s.arg(n);
        const Rows r = db().query(u"select "_s + columns.join(u","_s) + u" from [工资管理] where [员工编号]=?"_s,
                                  {QString::fromLatin1(number)});
        QStringList out;
        for (const QVariant &v : r.data.at(0))
            out << QString::number(v.toDouble(), 'g', 10);
        return out.join(u" "_s);
    }

    TfrmGongzi *sheet = nullptr;
};
KORVAN_ENGINES(SalaryInterfaceData);

TEST_P(SalaryInterfaceData, EveryInterfaceItemIsFilledFromItsSourceForTheSetsMonth)
{
    withSheet([this] {
        const int index = sheet->sheet()->monthCombo()->findText(u"2024-06"_s);
        sheet->sheet()->monthCombo()->setCurrentIndex(index);
        script.answer(Prompt::Answer::Yes);
        click(sheet, "SpeedButton10");
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定取得【2024-06】工资接口数据？"_s, u"操作完毕！"_s}));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    });
    //         基本  计件 罚款 奖励 考核 医保 天数 工作日(4)     试用期(4)   计时   提成 无
    EXPECT_EQ(items("A001"), u"3000 47.5 35 70 90 100.5 30 25 25 20 30 -1 -1 -1 -1 -1 600 -1"_s);
    EXPECT_EQ(items("A002"), u"3500 -1 -1 -1 -1 60 30 25 25 20 30 0 0 0 0 12.25 -1 -1"_s);
    EXPECT_EQ(items("A004"), u"4000 5 -1 -1 -1 -1 30 16 16 13 19 9 9 7 11 -1 -1 -1"_s);
}

TEST_P(SalaryInterfaceData, DayCountsFollowTheCalendar)
{
    const struct {
        int year;
        const char *mm;
        const char *days;
    } months[] = {{2024, "02", "29"}, {2100, "02", "28"}, {2000, "02", "29"}, {2024, "04", "30"},
                  {2024, "01", "31"}, {2024, "12", "31"}, {2024, "13", "29"}};
    for (const auto &m : months)
        EXPECT_EQ(SalaryInterface::getMonthDay(m.year, QString::fromLatin1(m.mm)), QString::fromLatin1(m.days)) << m.year << m.mm;

    using W = SalaryInterface::Week;
    const QDate first(2024, 6, 1), confirmed(2024, 6, 12), last(2024, 6, 30);
    const struct {
        W week;
        int month, from, before;
    } weeks[] = {{W::NoSunday, 25, 16, 9}, {W::NoSaturday, 25, 16, 9}, {W::Weekdays, 20, 13, 7}, {W::EveryDay, 30, 19, 11}};
    for (const auto &w : weeks) {
        EXPECT_EQ(SalaryInterface::countDays(first, last, w.week), w.month);
        EXPECT_EQ(SalaryInterface::countDays(confirmed, last, w.week), w.from);
        EXPECT_EQ(SalaryInterface::countDays(first, confirmed.addDays(-1), w.week), w.before);
        EXPECT_EQ(SalaryInterface::countDays(first, first.addDays(-1), w.week), 0);
    }
}

TEST_P(SalaryInterfaceData, ARefusalOrAFailureMidwayLeavesTheMonthAsItWas)
{
    const QStringList before = tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资2"_s, u"工资3"_s}, u"order by [编号]"_s);
    withSheet([this, &before] {
        sheet->sheet()->monthCombo()->setCurrentIndex(-1);
        click(sheet, "SpeedButton10");
        EXPECT_EQ(script.texts(), QStringList{u"请选择工资月份！"_s});
        sheet->sheet()->monthCombo()->setCurrentIndex(sheet->sheet()->monthCombo()->findText(u"2024-06"_s));

        // The third item (罚款) is refused by the database.
        {
            DbRefusal refusal(db(), u"工资管理"_s, u"update"_s, u"new.\"工资3\" = 35"_s, u"罚款被拒绝"_s);
            script.clear();
            script.answer(Prompt::Answer::Yes);
            click(sheet, "SpeedButton10");
            ASSERT_EQ(script.shown().size(), 2);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
            EXPECT_TRUE(script.last().text.contains(u"罚款被拒绝"_s));
            refusal.lift();
        }
        EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资2"_s, u"工资3"_s}, u"order by [编号]"_s), before);
        EXPECT_EQ(db().scalar(u"select count(*) from [工资临时表]"_s).toInt(), 0);

        // Locked since the sheet was shown.
        SalaryMonths::table(u"生产人员"_s).setLocked(db(), u"2024-06"_s, true);
        script.clear();
        click(sheet, "SpeedButton10");
        EXPECT_EQ(script.texts(), QStringList{u"当前月份工资已经锁定！"_s});
        // No answer: nothing.
        SalaryMonths::table(u"生产人员"_s).setLocked(db(), u"2024-06"_s, false);
        script.clear();
        script.answer(Prompt::Answer::No);
        click(sheet, "SpeedButton10");
        EXPECT_EQ(script.shown().size(), 1);
    });
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资2"_s, u"工资3"_s}, u"order by [编号]"_s), before);
}

// Amounts are stored as the salary columns keep them on both engines; an
// amount beyond them refuses the run naming the item and the employee, and
// nothing is written.
TEST_P(SalaryInterfaceData, AmountsRoundAsTheColumnsAndOneOutOfRangeRefusesTheRun)
{
    db().exec(u"delete from [计件工资档案]"_s);
    for (const double amount : {0.12345678, 0.11154321, 0.99999961})
        db().exec(u"insert into [计件工资档案] ([员工编号],[所属月份],[金额]) values ('A001','2024-06',?)"_s, {amount});
    SalaryInterface::run(db(), u"生产人员"_s, u"2024-06"_s, u"admin"_s);
    EXPECT_DOUBLE_EQ(
        db().scalar(u"select [工资2] from [工资管理] where [员工编号]='A001' and [所属月份]='2024-06'"_s).toDouble(), 1.235);

    db().exec(u"insert into [计件工资档案] ([员工编号],[所属月份],[金额]) values ('A002','2024-06',?)"_s,
              {100000000000000.0});
    const QStringList before = tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资2"_s, u"工资3"_s}, u"order by [编号]"_s);
    try {
        SalaryInterface::run(db(), u"生产人员"_s, u"2024-06"_s, u"admin"_s);
        ADD_FAILURE() << "the run went through";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"取得工资接口数据失败，没有保存任何数据：工资项目【计件】（计件工资）员工【A002】的金额"
                                 "超出允许的范围（整数部分最多13位）。"_s);
    }
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资2"_s, u"工资3"_s}, u"order by [编号]"_s), before);
    EXPECT_EQ(db().scalar(u"select count(*) from [工资临时表]"_s).toInt(), 0);
}

// Only the set's members are gathered: amounts of an employee outside the
// set, however large, neither refuse the run nor reach its rows.
TEST_P(SalaryInterfaceData, AmountsOfAnEmployeeOutsideTheSetPlayNoPart)
{
    const double huge = 100000000000000.0; // beyond the scratch column's 13 integer digits
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values ('B001','王五','总公司\\生产部',?)"_s,
              {huge});
    for (const char *table : {"计件工资档案", "计时工资档案"})
        db().exec(u"insert into ["_s + QString::fromUtf8(table) + u"] ([员工编号],[所属月份],[金额]) values ('B001','2024-06',?)"_s,
                  {huge});
    db().exec(u"insert into [提成工资档案] ([员工编号],[所属月份],[提成金额]) values ('B001','2024-06',?)"_s, {huge});
    db().exec(u"insert into [奖惩管理] ([员工编号],[奖惩类型],[奖惩金额],[所属月份]) values ('B001','奖励',?,'2024-06')"_s,
              {huge});
    db().exec(u"insert into [考核管理] ([员工编号],[考核分值],[所属月份]) values ('B001',?,'2024-06')"_s, {huge});
    db().exec(u"insert into [保险管理] ([员工编号],[保险类型],[保险状态],[个人支付金额],[所属月份]) "
                "values ('B001','医疗保险','投保中',?,'2024-06')"_s,
              {huge});
    // B001 is a member of another set in the same month.
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号]) values ('其他帐套','2024-06','B001')"_s);
    const QStringList otherSet = tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资2"_s, u"工资6"_s},
                                           u"where [工资帐套]='其他帐套'"_s);

    SalaryInterface::run(db(), u"生产人员"_s, u"2024-06"_s, u"admin"_s);

    EXPECT_EQ(items("A001"), u"3000 47.5 35 70 90 100.5 30 25 25 20 30 -1 -1 -1 -1 -1 600 -1"_s);
    EXPECT_EQ(items("A002"), u"3500 -1 -1 -1 -1 60 30 25 25 20 30 0 0 0 0 12.25 -1 -1"_s);
    EXPECT_EQ(items("A004"), u"4000 5 -1 -1 -1 -1 30 16 16 13 19 9 9 7 11 -1 -1 -1"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [工资管理] where [工资帐套]='生产人员'"_s).toInt(), 3);
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资2"_s, u"工资6"_s},
                        u"where [工资帐套]='其他帐套'"_s),
              otherSet);
    EXPECT_EQ(db().scalar(u"select count(*) from [工资临时表]"_s).toInt(), 0);
}

TEST_P(SalaryInterfaceData, AnotherOperatorsScratchRowsNeitherMixInNorVanish)
{
    // Another operator's run has gathered its amounts and not yet copied them.
    db().exec(u"insert into [工资临时表] ([员工编号],[工资金额],[opr]) values ('A002',777,'lisi'),('A001',888,'lisi')"_s);
    SalaryInterface::run(db(), u"生产人员"_s, u"2024-06"_s, u"admin"_s);
    EXPECT_EQ(items("A001").section(u" "_s, 0, 2), u"3000 47.5 35"_s);
    EXPECT_EQ(items("A002").section(u" "_s, 0, 2), u"3500 -1 -1"_s);
    EXPECT_EQ(tableRows(db(), u"工资临时表"_s, {u"员工编号"_s, u"工资金额"_s, u"opr"_s}, u"order by [opr],[员工编号]"_s),
              (QStringList{u"A001|888|lisi"_s, u"A002|777|lisi"_s}));
}

// Two items of one column: the later one's amount where it has one, the
// earlier one's elsewhere, as the items run one after the other leave it.
// Every row of the month is written once, and no scratch row stays.
TEST_P(SalaryInterfaceData, TwoItemsOfOneColumnAndEachRowWrittenOnce)
{
    db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                "values ('生产人员',2,'计时2',2,70,?,'计时工资')"_s,
              {true});
    logSalaryRowWrites(db());
    SalaryInterface::run(db(), u"生产人员"_s, u"2024-06"_s, u"admin"_s);
    EXPECT_EQ(items("A001").section(u" "_s, 0, 1), u"3000 47.5"_s);
    EXPECT_EQ(items("A002").section(u" "_s, 0, 1), u"3500 12.25"_s);
    EXPECT_EQ(items("A004").section(u" "_s, 0, 1), u"4000 5"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [写入]"_s).toInt(), 3);
    EXPECT_EQ(db().scalar(u"select count(distinct [编号]) from [写入]"_s).toInt(), 3);
    EXPECT_EQ(db().scalar(u"select count(*) from [工资临时表]"_s).toInt(), 0);
    // Fetched again unchanged, the server writes no row (each would be a new
    // row version the table keeps until it is vacuumed).
    db().exec(u"delete from [写入]"_s);
    SalaryInterface::run(db(), u"生产人员"_s, u"2024-06"_s, u"admin"_s);
    EXPECT_EQ(items("A002").section(u" "_s, 0, 1), u"3500 12.25"_s);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(db().scalar(u"select count(*) from [写入]"_s).toInt(), 0);
    }
}

} // namespace
