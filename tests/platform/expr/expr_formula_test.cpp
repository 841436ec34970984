// Attendance and salary formulas in the grammar: item names translated into
// their columns, the SQL a formula becomes, what a formula refuses, and
// names qualified by their table.
#include "formulaoptions.h"
#include "platform/expr/expr.h"

#include <gtest/gtest.h>

using namespace expr;

namespace {

using Names = QList<std::pair<QString, QString>>;

Options lateness()
{
    return formulaOptions(QStringLiteral("公式【迟到】"), attendanceColumn);
}

// Conditions over the employee file, which know the post by its table.
Options withTables()
{
    Options o;
    o.resolveName = [](const QString &name) -> std::optional<QString> {
        if (name == QStringLiteral("人事档案.职务") || name == QStringLiteral("姓名") || name == QStringLiteral("职务"))
            return name;
        return std::nullopt;
    };
    return o;
}

} // namespace

TEST(ExprFormulas, TranslateNamesReplacesTheLongestNameInOnePass)
{
    const Names items = {{QStringLiteral("迟到"), QStringLiteral("考勤1")},
                         {QStringLiteral("早退"), QStringLiteral("考勤2")},
                         {QStringLiteral("迟到次数"), QStringLiteral("考勤3")}};
    // Names that occur inside the tokens and inside each other: each place
    // is replaced once and the pass never reads its own tokens again.
    Names greedy = items;
    greedy.append({QStringLiteral("勤"), QStringLiteral("考勤4")});
    greedy.append({QStringLiteral("1"), QStringLiteral("考勤5")});
    const Names tie = {{QStringLiteral("迟到"), QStringLiteral("考勤7")}, {QStringLiteral("迟到"), QStringLiteral("考勤8")}};
    const Names withEmpty = {{QString(), QStringLiteral("考勤9")}, {QStringLiteral("迟到"), QStringLiteral("考勤1")}};
    const struct {
        const char *text;
        const Names &names;
        const char *translated;
    } cases[] = {
        {"迟到+早退", items, "考勤1+考勤2"},
        {"(迟到+早退)*0.5", items, "(考勤1+考勤2)*0.5"},
        {"迟到次数*2", items, "考勤3*2"},
        {"迟到迟到次数早退", items, "考勤1考勤3考勤2"},
        {"考勤3+1", items, "考勤3+1"},
        {"考勤3+1", greedy, "考考勤43+考勤5"},
        {"迟到+1", greedy, "考勤1+考勤5"},
        {"'迟到'+迟到", items, "'迟到'+考勤1"},
        {"'it''s 迟到'", items, "'it''s 迟到'"},
        {"迟到+'早退", items, "考勤1+'早退"},
        {"''+早退", items, "''+考勤2"},
        {"迟到", tie, "考勤7"},
        {"迟到+1", withEmpty, "考勤1+1"},
        {"迟到\n+早退\r\n*2", items, "考勤1\n+考勤2\r\n*2"},
        {"", items, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(translateNames(QString::fromUtf8(c.text), c.names), QString::fromUtf8(c.translated));
    }
}

TEST(ExprFormulas, TranslateNamesTakesASheetOfItems)
{
    // 120 items, many sharing their first characters, over a long formula.
    Names names;
    for (int i = 1; i <= 120; ++i)
        names.append({QStringLiteral("项目%1天").arg(i), QStringLiteral("考勤%1").arg(i)});
    QString text;
    QString expected;
    for (int i = 1; i <= 120; ++i) {
        text += QStringLiteral("项目%1天*2+'项目%1天'+(项目%1天-1)/2+").arg(i);
        expected += QStringLiteral("考勤%1*2+'项目%1天'+(考勤%1-1)/2+").arg(i);
    }
    text += QStringLiteral("项目12");
    expected += QStringLiteral("项目12");
    ASSERT_GT(text.size(), 3000);
    EXPECT_EQ(translateNames(text, names), expected);
}

TEST(ExprFormulas, FormulasBecomeSqlWithSafeDivision)
{
    const struct {
        const char *text;
        const char *sql;
    } cases[] = {
        {"考勤1/考勤2", "case when ([考勤2])=0 then 0 else ([考勤1])*1.0/([考勤2]) end"},
        {"(考勤1+考勤2)*0.5", "([考勤1] + [考勤2]) * 0.5"},
        {"[考勤1]*2-考勤60", "[考勤1] * 2 - [考勤60]"},
        {"round(考勤1/3,2)", "round(case when (3)=0 then 0 else ([考勤1])*1.0/(3) end,2)"},
        {"iif(考勤2>1,考勤1,0)", "iif([考勤2]>1,[考勤1],0)"},
        {"-考勤2+1", "-[考勤2] + 1"},
        {"abs(考勤3-考勤1)", "abs([考勤3] - [考勤1])"},
        {"考勤1*考勤2/考勤3", "case when ([考勤3])=0 then 0 else ([考勤1] * [考勤2])*1.0/([考勤3]) end"},
        {"3.5+.5", "3.5 + .5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sql(QString::fromUtf8(c.text), lateness()), QString::fromUtf8(c.sql));
    }
    EXPECT_EQ(safeDivision(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("case when (b)=0 then 0 else (a)*1.0/(b) end"));
    EXPECT_EQ(parse(QStringLiteral("考勤2+考勤1*考勤2"), lateness()).columns(), (QStringList{QStringLiteral("考勤2"), QStringLiteral("考勤1")}));
}

TEST(ExprFormulas, FormulasRefuseWhatIsNotACalculation)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"1;delete from 考勤管理", "公式【迟到】有误：不允许出现分号“;”（第2个字符）"},
        {"考勤1--考勤2", "公式【迟到】有误：不允许出现注释“--”（第4个字符）"},
        {"0 where 1=1", "公式【迟到】有误：不允许出现子查询或其他语句“where”（第3个字符）"},
        {"(select 1)", "公式【迟到】有误：不允许出现子查询或其他语句“select”（第2个字符）"},
        {"考勤61", "公式【迟到】有误：未知的字段“考勤61”（第1个字符）"},
        {"未知*2", "公式【迟到】有误：未知的字段“未知”（第1个字符）"},
        {"'a'", "公式【迟到】有误：公式中不能使用文字“'a'”（第1个字符）"},
        {"iif(考勤1>'a',1,0)", "公式【迟到】有误：公式中不能使用文字“'a'”（第9个字符）"},
        {"iif(考勤1 in ('a'),1,0)", "公式【迟到】有误：公式中不能使用文字“'a'”（第13个字符）"},
        {"(考勤1>3)*10", "公式【迟到】有误：“*”的左边必须是字段、数值或文字，不能是条件（第1个字符）"},
        {"考勤1>3", "公式【迟到】有误：应为一个数值或文字，而不是条件（第1个字符）"},
        {"left(考勤1,1)", "公式【迟到】有误：不支持的函数“left”（第1个字符）"},
        {"year(getdate())", "公式【迟到】有误：不支持的函数“year”（第1个字符）"},
        {"(考勤1+1", "公式【迟到】有误：括号不配对，缺少右括号“)”（在末尾）"},
        {"考勤管理.考勤1", "公式【迟到】有误：未知的字段“考勤管理.考勤1”（第1个字符）"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusal(QString::fromUtf8(c.text), lateness()), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(refusal(QStringLiteral("'a'"), formulaOptions(QStringLiteral("考勤公式"), attendanceColumn)),
              QStringLiteral("考勤公式有误：公式中不能使用文字“'a'”（第1个字符）"));
}

TEST(ExprFormulas, AssignmentsShareAStatementUntilOneReadsWhatTheGroupWrites)
{
    // Each assignment "target=formula"; the groups as "0,1|2".
    const struct {
        QStringList assignments;
        const char *groups;
    } cases[] = {
        {{}, ""},
        {{"考勤3=考勤1+考勤2"}, "0"},
        {{"考勤3=考勤1+考勤2", "考勤4=考勤1*2", "考勤5=考勤2-1"}, "0,1,2"},
        {{"考勤3=考勤1+考勤2", "考勤4=考勤3*2"}, "0|1"},
        {{"考勤4=考勤3*2", "考勤3=考勤1+考勤2"}, "0,1"},
        {{"考勤5=考勤5+1"}, "0"},
        {{"考勤3=考勤1", "考勤5=考勤5+1", "考勤6=考勤5"}, "0,1|2"},
        {{"考勤3=考勤1", "考勤3=考勤2"}, "0|1"},
        {{"考勤3=考勤1", "考勤4=考勤3", "考勤5=考勤4", "考勤6=考勤1"}, "0|1|2,3"},
        {{"考勤3=考勤1", "考勤4=考勤2", "考勤5=iif(考勤2>0,考勤4,0)", "考勤6=考勤3"}, "0,1|2,3"},
        {{"考勤3=1", "考勤4=考勤3", "考勤3=考勤4"}, "0|1|2"},
        {{"考勤10=考勤1/考勤2", "考勤11=round(考勤10,2)", "考勤12=考勤2"}, "0|1,2"},
    };
    const Options options = lateness();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.assignments.join(QLatin1Char(';')).toStdString());
        QList<Assignment> assignments;
        for (const QString &a : c.assignments) {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            assignments.append({a.left(eq), parse(a.mid(eq + 1), options).columns()});
        }
        QStringList groups;
        for (const QList<int> &g : statementGroups(assignments)) {
            QStringList indexes;
            for (int i : g)
                indexes.append(QString::number(i));
            groups.append(indexes.join(QLatin1Char(',')));
        }
        EXPECT_EQ(groups.join(QLatin1Char('|')), QString::fromUtf8(c.groups));
    }
    // Latin letters of column names compare without regard to case.
    EXPECT_EQ(statementGroups({{QStringLiteral("Total"), {QStringLiteral("a")}}, {QStringLiteral("b"), {QStringLiteral("TOTAL")}}}).size(), 2);
}

TEST(ExprFormulas, NamesQualifiedByTheirTable)
{
    const struct {
        const char *text;
        const char *sql;
    } cases[] = {
        {"人事档案.职务='组长'", "[人事档案].[职务]='组长'"},
        {"[人事档案].[职务]='组长'", "[人事档案].[职务]='组长'"},
        {"人事档案.[职务]='组长'", "[人事档案].[职务]='组长'"},
        {"[ 人事档案 ].职务='组长' and 姓名 like '李%'", "[人事档案].[职务]='组长' and [姓名] like '李%'"},
        {"职务='组长'", "[职务]='组长'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sql(QString::fromUtf8(c.text), withTables()), QString::fromUtf8(c.sql));
    }
    EXPECT_EQ(parse(QStringLiteral("姓名<>'x' or [人事档案].职务='组长'"), withTables()).columns(),
              (QStringList{QStringLiteral("姓名"), QStringLiteral("人事档案.职务")}));
    // A plain name stands for the column as it is, "." and all.
    EXPECT_EQ(sql(QStringLiteral("[a.b]=1"), Options{}), QStringLiteral("[a.b]=1"));
}

TEST(ExprFormulas, QualifiedNamesAreRefusedWhereTheyAreNotWrittenWhole)
{
    const QString form = QStringLiteral("，应写成 表名.字段名（如 人事档案.职务）");
    const struct {
        const char *text;
        QString message;
    } cases[] = {
        {"人事档案.性别='男'", QStringLiteral("未知的字段“人事档案.性别”（第1个字符）")},
        {"a..b=1", QStringLiteral("“.”后面缺少字段名") + form + QStringLiteral("（第2个字符）")},
        {"a.=1", QStringLiteral("“.”后面缺少字段名") + form + QStringLiteral("（第2个字符）")},
        {"人事档案.", QStringLiteral("“.”后面缺少字段名") + form + QStringLiteral("（第5个字符）")},
        {"a.5=1", QStringLiteral("“.”后面缺少字段名") + form + QStringLiteral("（第2个字符）")},
        {"a.[]=1", QStringLiteral("“.”后面缺少字段名") + form + QStringLiteral("（第2个字符）")},
        {".a=1", QStringLiteral("“.”前面缺少表名") + form + QStringLiteral("（第1个字符）")},
        {"a.b.c=1", QStringLiteral("名称中只能有一个“.”") + form + QStringLiteral("（第4个字符）")},
        {"人事档案.职务.x=1", QStringLiteral("名称中只能有一个“.”") + form + QStringLiteral("（第8个字符）")},
        {"人事档案 .职务='组长'", QStringLiteral("表名、“.”和字段名之间不能有空格（第6个字符）")},
        {"人事档案. 职务='组长'", QStringLiteral("表名、“.”和字段名之间不能有空格（第5个字符）")},
        {"职务=1.2.3", QStringLiteral("数字格式不正确：“1.2.3”（第4个字符）")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusal(QString::fromUtf8(c.text), withTables()), QStringLiteral("查询条件有误：") + c.message);
    }
    // Without a resolver the grammar knows no tables.
    EXPECT_EQ(refusal(QStringLiteral("人事档案.职务='组长'")), QStringLiteral("查询条件有误：不允许使用符号“.”（第5个字符）"));
    // Numbers keep their point.
    EXPECT_EQ(sql(QStringLiteral("职务>3.5 or 职务<.5 or 职务=0.25"), withTables()),
              QStringLiteral("[职务]>3.5 or [职务]<.5 or [职务]=0.25"));
}
