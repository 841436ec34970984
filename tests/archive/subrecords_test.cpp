// The history pages of the record form as plain logic: which table and
// module each page uses, the values a row added from the form starts with,
// and the queries of a page.
#include "affairs/navigators.h"
#include "archive/subrecords.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {


// Lets the tables below hold plain const char literals and turns them into QString at the point of
// comparison.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps the order and any repeated field, so comparing the result with a list checks the column
// order as well as the set of columns.
QStringList fieldsOf(const FieldValues &values)
{
    QStringList out;
    for (const auto &[field, value] : values)
        out << field;
    return out;
}

// The first match wins. A field that is not there gives a marker text instead of an empty
// QVariant, so an absent field fails against every value expected below and shows as absent in the
// failure message.
QVariant valueOf(const FieldValues &values, const QString &field)
{
    for (const auto &[f, value] : values) {
        if (f == field)
            return value;
    }
    return QVariant(u"<absent>"_s);
}

// The title must be one that pageTitled finds, because the pointer is dereferenced after the check
// to hand back a reference.
const SubRecords::Page &page(const char *title)
{
    const SubRecords::Page *p = SubRecords::pageTitled(u8(title));
    EXPECT_NE(p, nullptr) << title;
    return *p;
}

// Every member holds a different text, so a value written to the wrong column fails the
// comparison. The department is a full path with its levels joined by a backslash.
const SubRecords::Identity kWho{.number = u8("1001"),
                                .name = u8("张三"),
                                .department = u8("总公司\\生产部"),
                                .duty = u8("经理"),
                                .rank = u8("工程师"),
                                .trade = u8("电工"),
                                .level = u8("一级"),
                                .idNumber = u8("110101199003071234")};

TEST(SubRecordPages, TwelvePagesInTabOrderWithTheirTablesAndModules)
{
    const QList<SubRecords::Page> &pages = SubRecords::pages();
    // Stops the test on a wrong count, before the titles are compared one by one in tab order.
    ASSERT_EQ(pages.size(), 12);
    QStringList titles;
    for (const SubRecords::Page &p : pages)
        titles << p.title;
    EXPECT_EQ(titles, (QStringList{u8("社会关系"), u8("工作经历"), u8("学习经历"), u8("奖励处分"), u8("职称评定"),
                                   u8("证照资料"), u8("调动记录"), u8("合同信息"), u8("保险记录"), u8("培训记录"),
                                   u8("奖惩记录"), u8("考核记录")}));
    struct Case {
        const char *title, *table, *window, *add, *change;
        bool affairs;
    };
    // A page's title and its table are not always the same text: 证照资料 reads 证照管理 and 合同信息 reads
    // 合同管理, while 社会关系 is both. In these rows the affairs flag is set for the five pages whose
    // table differs from the title.
    const Case cases[] = {
        {"社会关系", "社会关系", "TfrmShgx", "添加社会关系", "修改社会关系", false},
        {"职称评定", "职称评定", "TfrmZcpd", "添加职称评定", "修改信息", false},
        {"证照资料", "证照管理", "TfrmZhengZhao", "添加证照", "修改证照资料", true},
        {"调动记录", "员工调动", "TfrmDiaoDong", "添加员工调动", "修改员工调动", true},
        {"合同信息", "合同管理", "TfrmHeTong", "新签合同", "修改合同", true},
        {"培训记录", "培训管理", "TfrmPeiXun", "添加单个人员培训", "修改单个人员培训", true},
        {"考核记录", "考核管理", "TfrmKaohe", "添加考核", "修改考核", true},
    };
    for (const Case &c : cases) {
        const SubRecords::Page &p = page(c.title);
        EXPECT_EQ(p.table, u8(c.table)) << c.title;
        EXPECT_EQ(p.window, u8(c.window)) << c.title;
        EXPECT_EQ(p.addCaption, u8(c.add)) << c.title;
        EXPECT_EQ(p.editCaption, u8(c.change)) << c.title;
        EXPECT_EQ(p.affairs, c.affairs) << c.title;
    }
    // Other titles of the record form and the empty title have no page. The lookup answers nullptr
    // for them instead of some default page.
    for (const char *other : {"员工基本信息", "自定义项目", "个人简历", "附件", ""})
        EXPECT_EQ(SubRecords::pageTitled(u8(other)), nullptr) << other;
}

TEST(SubRecordPages, PageDefaultsFollowTheDayTheRowIsAdded)
{
    struct Case {
        const char *table;
        QDate today;
        const char *field;
        QVariant expected;
    };
    const QDate endOfJanuary(2024, 1, 31);
    // Contract end dates are the start plus the term, less one day: 2024-01-31 plus 3 months is
    // 2024-04-30, giving 04-29, and 2023-11-30 plus 3 months is 2024-02-29, giving 02-28. The
    // insurance end is one year on with no day taken off, so 2024-01-31 gives 2025-01-31 and
    // 2024-02-29 gives 2025-02-28.
    const Case cases[] = {
        // Months keep the day or take the last day of a shorter month.
        {"合同管理", endOfJanuary, "试用到期时间", u8("2024-04-29")},
        {"合同管理", endOfJanuary, "到期时间", u8("2025-01-30")},
        {"合同管理", QDate(2023, 11, 30), "试用到期时间", u8("2024-02-28")},
        {"合同管理", QDate(2024, 2, 29), "到期时间", u8("2025-02-27")},
        {"合同管理", endOfJanuary, "签约时间", u8("2024-01-31")},
        {"合同管理", endOfJanuary, "试用生效时间", u8("2024-01-31")},
        {"合同管理", endOfJanuary, "生效时间", u8("2024-01-31")},
        {"合同管理", endOfJanuary, "是否转正", u8("否")},
        {"合同管理", endOfJanuary, "试用期限", 3},
        {"合同管理", endOfJanuary, "合同期限", 12},
        {"合同管理", endOfJanuary, "试用期基本工资", 0},
        {"合同管理", endOfJanuary, "转正后基本工资", 0},
        {"保险管理", endOfJanuary, "失效时间", u8("2025-01-31")},
        {"保险管理", QDate(2024, 2, 29), "失效时间", u8("2025-02-28")},
        {"保险管理", endOfJanuary, "登记时间", u8("2024-01-31")},
        {"保险管理", endOfJanuary, "生效时间", u8("2024-01-31")},
        {"保险管理", endOfJanuary, "保险金额", 0},
        {"保险管理", endOfJanuary, "保险周期", 0},
        {"保险管理", endOfJanuary, "个人支付金额", 0},
        {"保险管理", endOfJanuary, "单位支付金额", 0},
        {"证照管理", endOfJanuary, "取证日期", u8("2024-01-31")},
        {"证照管理", endOfJanuary, "证照期限", 0},
        {"员工调动", endOfJanuary, "原基本工资", 3500.5},
        {"员工调动", endOfJanuary, "新基本工资", 0},
        {"员工调动", endOfJanuary, "调动时间", u8("2024-01-31")},
        {"培训管理", endOfJanuary, "培训费用", 0},
        {"培训管理", endOfJanuary, "授课时数", 0},
        {"培训管理", endOfJanuary, "起始时间", u8("2024-01-31")},
        {"培训管理", endOfJanuary, "结束时间", u8("2024-01-31")},
        {"奖惩管理", endOfJanuary, "奖惩金额", 0},
        {"奖惩管理", endOfJanuary, "奖惩日期", u8("2024-01-31")},
        {"考核管理", endOfJanuary, "考核分值", 0},
        {"考核管理", endOfJanuary, "考核日期", u8("2024-01-31")},
    };
    for (const Case &c : cases) {
        // The salary 3500.5 goes in for each table, yet only 原基本工资 of 员工调动 is expected to carry
        // it. The contract's two salary fields still start at 0.
        const FieldValues values = SubRecords::pageDefaults(u8(c.table), c.today, 3500.5, affairsStartingValues());
        EXPECT_EQ(valueOf(values, u8(c.field)), c.expected) << c.table << " " << c.field;
    }
    // Ten and seven are the numbers of contract and insurance fields listed in the cases above, so
    // these sizes show that no further field is filled in.
    EXPECT_EQ(SubRecords::pageDefaults(u8("合同管理"), endOfJanuary, 0, affairsStartingValues()).size(), 10);
    EXPECT_EQ(SubRecords::pageDefaults(u8("保险管理"), endOfJanuary, 0, affairsStartingValues()).size(), 7);
    // These five tables have no starting values of their own, so a row added to them begins with
    // the employee's identity alone.
    for (const char *none : {"社会关系", "工作经历", "学习经历", "奖励处分", "职称评定"})
        EXPECT_TRUE(SubRecords::pageDefaults(u8(none), endOfJanuary, 0, affairsStartingValues()).isEmpty()) << none;
}

TEST(SubRecordPages, ANewRowTakesTheIdentityThenTheJobColumnsThenTheDefaults)
{
    const QDate today(2024, 1, 31);
    struct Case {
        const char *title;
        QStringList fields;
    };
    // Field order matters here. 社会关系 stops after number, name and department. 调动记录 stores
    // department and duty under 原部门 and 原职务 and takes no rank, trade, level or ID number. 考核记录 and
    // 培训记录 take all eight identity fields, then the defaults of their table.
    const Case cases[] = {
        {"社会关系", {u8("员工编号"), u8("员工姓名"), u8("所属部门")}},
        {"职称评定", {u8("员工编号"), u8("员工姓名"), u8("所属部门")}},
        {"调动记录",
         {u8("员工编号"), u8("员工姓名"), u8("原部门"), u8("原职务"), u8("原基本工资"), u8("新基本工资"), u8("调动时间")}},
        {"考核记录",
         {u8("员工编号"), u8("员工姓名"), u8("所属部门"), u8("职务"), u8("职称"), u8("工种"), u8("等级"), u8("身份证号"),
          u8("考核分值"), u8("考核日期")}},
        {"培训记录",
         {u8("员工编号"), u8("员工姓名"), u8("所属部门"), u8("职务"), u8("职称"), u8("工种"), u8("等级"), u8("身份证号"),
          u8("培训费用"), u8("授课时数"), u8("起始时间"), u8("结束时间")}},
    };
    for (const Case &c : cases) {
        const FieldValues values = SubRecords::newRowValues(page(c.title), kWho, today, 4200, affairsStartingValues());
        EXPECT_EQ(fieldsOf(values), c.fields) << c.title;
    }

    // The field names were checked above; this checks that the old-value columns of a transfer are
    // filled from the employee's present department, duty and salary.
    const FieldValues transfer = SubRecords::newRowValues(page("调动记录"), kWho, today, 4200, affairsStartingValues());
    EXPECT_EQ(valueOf(transfer, u8("原部门")), kWho.department);
    EXPECT_EQ(valueOf(transfer, u8("原职务")), kWho.duty);
    EXPECT_EQ(valueOf(transfer, u8("原基本工资")), 4200);

    const FieldValues contract = SubRecords::newRowValues(page("合同信息"), kWho, today, 4200, affairsStartingValues());
    const std::pair<const char *, QString> identity[] = {
        {"员工编号", kWho.number}, {"员工姓名", kWho.name}, {"所属部门", kWho.department}, {"职务", kWho.duty},
        {"职称", kWho.rank},      {"工种", kWho.trade},    {"等级", kWho.level},          {"身份证号", kWho.idNumber}};
    for (const auto &[field, value] : identity)
        EXPECT_EQ(valueOf(contract, u8(field)), value) << field;
    // Eight identity fields plus the ten contract defaults. A field present in both groups, or one
    // left out, would change the sum.
    EXPECT_EQ(contract.size(), 8 + 10);
}

TEST(SubRecordPages, QueriesOfAPage)
{
    // Only the beginning is compared: the employee number is a bound parameter, and a further
    // condition follows the "and".
    EXPECT_TRUE(SubRecords::employeeRowsSql(u8("社会关系"), u8("总公司")).startsWith(u8("select * from [社会关系] where [员工编号]=? and ")));
    // The employee number '0' stands for nobody, so the query yields the table's columns without
    // rows as long as no employee has that number.
    EXPECT_EQ(SubRecords::emptyListSql(u8("合同管理")), u8("select * from [合同管理] where [员工编号]='0'"));
    // The row key is a number and is written straight into the text, unlike the employee number
    // above, which is bound.
    EXPECT_EQ(SubRecords::rowByKeySql(u8("保险管理"), 42), u8("select * from [保险管理] where [编号]=42"));
}

} // namespace
