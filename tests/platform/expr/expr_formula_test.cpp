// Attendance and salary formulas in the grammar: item names translated into
// their columns, the SQL a formula becomes, what a formula refuses, and
// names qualified by their table.
#include "formulaoptions.h"
#include "platform/expr/expr.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace expr;

namespace {

using Names = QList<std::pair<QString, QString>>;

// As the attendance formulas have it: whole literals written as decimals.
Options lateness()
{
    // The first argument opens the refusals, as in "公式【迟到】有误：". The resolver decides which names
    // exist: the cases below have 考勤60 accepted and 考勤61 refused.
    Options o = formulaOptions(u"公式【迟到】"_s, attendanceColumn);
    // A literal 2 is emitted as 2.0, which keeps the server from calculating in its integer types.
    o.decimalLiterals = true;
    return o;
}

// Conditions over the employee file, which know the post by its table.
Options withTables()
{
    // No subject is set, so refusals start with the default 查询条件有误.
    Options o;
    // The resolver is handed the qualified name joined by a point and without brackets, so
    // [人事档案].[职务] and 人事档案.职务 arrive alike. Returning nullopt makes the grammar refuse the name as
    // unknown.
    o.resolveName = [](const QString &name) -> std::optional<QString> {
        if (name == u"人事档案.职务"_s || name == u"姓名"_s || name == u"职务"_s)
            return name;
        return std::nullopt;
    };
    return o;
}

} // namespace

TEST(ExprFormulas, TranslateNamesReplacesTheLongestNameInOnePass)
{
    // 迟到 is the beginning of 迟到次数, so the longer name has to be tried first. Otherwise 迟到次数*2
    // would be read as 迟到 with 次数 left over.
    const Names items = {{u"迟到"_s, u"考勤1"_s},
                         {u"早退"_s, u"考勤2"_s},
                         {u"迟到次数"_s, u"考勤3"_s}};
    // Names that occur inside the tokens and inside each other: each place
    // is replaced once and the pass never reads its own tokens again.
    Names greedy = items;
    // With these two, a pass that read its own output would spoil it: 迟到+1 must give 考勤1+考勤5, and
    // the 1 inside the new 考勤1 must not be replaced again.
    greedy.append({u"勤"_s, u"考勤4"_s});
    greedy.append({u"1"_s, u"考勤5"_s});
    // For a name listed twice, the first entry wins.
    const Names tie = {{u"迟到"_s, u"考勤7"_s}, {u"迟到"_s, u"考勤8"_s}};
    // An empty name would match at any position, so it has to be skipped.
    const Names withEmpty = {{QString(), u"考勤9"_s}, {u"迟到"_s, u"考勤1"_s}};
    // Text in single quotes is left alone, with '' read as a quote inside it, and an unclosed
    // quote protects the rest of the formula. In 迟到迟到次数早退 the names run together into one longer
    // word that is no item, so nothing is replaced.
    const struct {
        const char *text;
        const Names &names;
        const char *translated;
    } cases[] = {
        {"迟到+早退", items, "考勤1+考勤2"},
        {"(迟到+早退)*0.5", items, "(考勤1+考勤2)*0.5"},
        {"迟到次数*2", items, "考勤3*2"},
        {"迟到迟到次数早退", items, "迟到迟到次数早退"},
        {"考勤3+1", items, "考勤3+1"},
        {"考勤3+1", greedy, "考勤3+考勤5"},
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
    // 项目1天 and 项目12天 agree up to the digit, so a match has to run to the closing 天 before it
    // counts.
    for (int i = 1; i <= 120; ++i)
        names.append({u"项目%1天"_s.arg(i), u"考勤%1"_s.arg(i)});
    QString text;
    QString expected;
    for (int i = 1; i <= 120; ++i) {
        // One arg() call fills the three %1 places, as they carry the same number. The quoted one
        // keeps its item name in the expected text.
        text += u"项目%1天*2+'项目%1天'+(项目%1天-1)/2+"_s.arg(i);
        expected += u"考勤%1*2+'项目%1天'+(考勤%1-1)/2+"_s.arg(i);
    }
    // The beginning of 项目12天 without its last character. A partial match at the very end of the
    // text must be left as typed.
    text += u"项目12"_s;
    expected += u"项目12"_s;
    ASSERT_GT(text.size(), 3000);
    EXPECT_EQ(translateNames(text, names), expected);
}

TEST(ExprFormulas, FormulasBecomeSqlWithSafeDivision)
{
    // The emitted division tests its divisor first and gives 0 when it is 0. The factor 1.0 makes
    // the division a decimal one, so 7/2 is 3.5 and not 3. The divisor's SQL therefore appears
    // twice in the statement.
    const struct {
        const char *text;
        const char *sql;
    } cases[] = {
        {"考勤1/考勤2", "case when ([考勤2])=0 then 0 else ([考勤1])*1.0/([考勤2]) end"},
        {"(考勤1+考勤2)*0.5", "([考勤1] + [考勤2]) * 0.5"},
        // Whole numbers are written as decimals, round's digits excepted.
        {"[考勤1]*2-考勤60", "[考勤1] * 2.0 - [考勤60]"},
        {"round(考勤1/3,2)", "round(case when (3.0)=0 then 0 else ([考勤1])*1.0/(3.0) end,2)"},
        {"iif(考勤2>1,考勤1,0)", "iif([考勤2]>1.0,[考勤1],0.0)"},
        {"-考勤2+1", "-[考勤2] + 1.0"},
        {"abs(考勤3-考勤1)", "abs([考勤3] - [考勤1])"},
        {"考勤1*考勤2/考勤3", "case when ([考勤3])=0 then 0 else ([考勤1] * [考勤2])*1.0/([考勤3]) end"},
        {"3.5+.5+5.", "3.5 + .5 + 5."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sql(QString::fromUtf8(c.text), lateness()), QString::fromUtf8(c.sql));
    }
    // Without decimal literals, numbers stay as written.
    EXPECT_EQ(sql(u"[考勤1]*2-考勤60"_s, formulaOptions(u"公式【迟到】"_s, attendanceColumn)), u"[考勤1] * 2 - [考勤60]"_s);
    // The operands are inserted as text, and the brackets keep a sum such as a+b together as one
    // operand.
    EXPECT_EQ(safeDivision(u"a"_s, u"b"_s), u"case when (b)=0 then 0 else (a)*1.0/(b) end"_s);
    // Columns are listed in order of first use and without repeats: 考勤2, 考勤1, 考勤2 gives two
    // entries.
    EXPECT_EQ(parse(u"考勤2+考勤1*考勤2"_s, lateness()).columns(), (QStringList{u"考勤2"_s, u"考勤1"_s}));
}

TEST(ExprFormulas, FormulasRefuseWhatIsNotACalculation)
{
    // Positions count characters from 1, not UTF-8 bytes: in 考勤1--考勤2 the comment sign is at 4.
    // When an operand has the wrong type, the position is the start of that operand, so (考勤1>3)*10
    // points to 1 and not to the "*".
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
    // The subject is used exactly as given, without adding 公式 or the 【】 brackets.
    EXPECT_EQ(refusal(u"'a'"_s, formulaOptions(u"考勤公式"_s, attendanceColumn)),
              u"考勤公式有误：公式中不能使用文字“'a'”（第1个字符）"_s);
}

// An SQL update computes its right-hand sides from the row as it was before the statement. An
// assignment that reads a column written earlier in the same group would get the old value, so it
// opens a new group. Writing the same column twice splits the group as well.
TEST(ExprFormulas, AssignmentsShareAStatementUntilOneReadsWhatTheGroupWrites)
{
    // Each assignment "target=formula"; the groups as "0,1|2".
    const struct {
        // In the case with groups "0|1|2,3", 考勤4 reads 考勤3 and 考勤5 reads 考勤4, so both start a new
        // statement; 考勤6 reads just 考勤1 and joins the last. An assignment reading its own target,
        // 考勤5=考勤5+1, needs no split, because the old value is the one it wants.
        QStringList assignments;
        const char *groups;
    } cases[] = {
        {{}, ""},
        {{u"考勤3=考勤1+考勤2"_s}, "0"},
        {{u"考勤3=考勤1+考勤2"_s, u"考勤4=考勤1*2"_s, u"考勤5=考勤2-1"_s}, "0,1,2"},
        {{u"考勤3=考勤1+考勤2"_s, u"考勤4=考勤3*2"_s}, "0|1"},
        {{u"考勤4=考勤3*2"_s, u"考勤3=考勤1+考勤2"_s}, "0,1"},
        {{u"考勤5=考勤5+1"_s}, "0"},
        {{u"考勤3=考勤1"_s, u"考勤5=考勤5+1"_s, u"考勤6=考勤5"_s}, "0,1|2"},
        {{u"考勤3=考勤1"_s, u"考勤3=考勤2"_s}, "0|1"},
        {{u"考勤3=考勤1"_s, u"考勤4=考勤3"_s, u"考勤5=考勤4"_s, u"考勤6=考勤1"_s}, "0|1|2,3"},
        {{u"考勤3=考勤1"_s, u"考勤4=考勤2"_s, u"考勤5=iif(考勤2>0,考勤4,0)"_s, u"考勤6=考勤3"_s}, "0,1|2,3"},
        {{u"考勤3=1"_s, u"考勤4=考勤3"_s, u"考勤3=考勤4"_s}, "0|1|2"},
        {{u"考勤10=考勤1/考勤2"_s, u"考勤11=round(考勤10,2)"_s, u"考勤12=考勤2"_s}, "0|1,2"},
    };
    const Options options = lateness();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.assignments.join(QLatin1Char(';')).toStdString());
        QList<Assignment> assignments;
        for (const QString &a : c.assignments) {
            // Splits at the first "=", so the target is what stands before it and any later "="
            // stays in the formula.
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            // Grouping needs the target and the columns read; the formula's SQL plays no part.
            assignments.append({a.left(eq), parse(a.mid(eq + 1), options).columns()});
        }
        QStringList groups;
        // The groups hold positions in the assignment list, in their original order, so running
        // them one after the other keeps the sequence of the formulas.
        for (const QList<int> &g : statementGroups(assignments)) {
            QStringList indexes;
            for (int i : g)
                indexes.append(QString::number(i));
            groups.append(indexes.join(QLatin1Char(',')));
        }
        EXPECT_EQ(groups.join(QLatin1Char('|')), QString::fromUtf8(c.groups));
    }
    // Latin letters of column names compare without regard to case.
    EXPECT_EQ(statementGroups({{u"Total"_s, {u"a"_s}}, {u"b"_s, {u"TOTAL"_s}}}).size(), 2);
}

TEST(ExprFormulas, NamesQualifiedByTheirTable)
{
    // Brackets may stand around either part, around both or around none, and spaces just inside
    // them are dropped. The output brackets table and column separately, since [人事档案.职务] would be
    // the name of a single column.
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
    // columns() gives names without brackets but keeps the table, in the form the resolver
    // returned.
    EXPECT_EQ(parse(u"姓名<>'x' or [人事档案].职务='组长'"_s, withTables()).columns(),
              (QStringList{u"姓名"_s, u"人事档案.职务"_s}));
    // A plain name stands for the column as it is, "." and all.
    EXPECT_EQ(sql(u"[a.b]=1"_s, Options{}), u"[a.b]=1"_s);
}

TEST(ExprFormulas, QualifiedNamesAreRefusedWhereTheyAreNotWrittenWhole)
{
    const QString form = u"，应写成 表名.字段名（如 人事档案.职务）"_s;
    // Where a point is wrong, the position is that of the offending point: in a.b.c it is the
    // second one, at 4. For a space next to the point it is the point as well, so 人事档案 .职务 gives 6
    // and 人事档案. 职务 gives 5.
    const struct {
        const char *text;
        QString message;
    } cases[] = {
        {"人事档案.性别='男'", u"未知的字段“人事档案.性别”（第1个字符）"_s},
        {"a..b=1", u"“.”后面缺少字段名"_s + form + u"（第2个字符）"_s},
        {"a.=1", u"“.”后面缺少字段名"_s + form + u"（第2个字符）"_s},
        {"人事档案.", u"“.”后面缺少字段名"_s + form + u"（第5个字符）"_s},
        {"a.5=1", u"“.”后面缺少字段名"_s + form + u"（第2个字符）"_s},
        {"a.[]=1", u"“.”后面缺少字段名"_s + form + u"（第2个字符）"_s},
        {".a=1", u"“.”前面缺少表名"_s + form + u"（第1个字符）"_s},
        {"a.b.c=1", u"名称中只能有一个“.”"_s + form + u"（第4个字符）"_s},
        {"人事档案.职务.x=1", u"名称中只能有一个“.”"_s + form + u"（第8个字符）"_s},
        {"人事档案 .职务='组长'", u"表名、“.”和字段名之间不能有空格（第6个字符）"_s},
        {"人事档案. 职务='组长'", u"表名、“.”和字段名之间不能有空格（第5个字符）"_s},
        {"职务=1.2.3", u"数字格式不正确：“1.2.3”（第4个字符）"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusal(QString::fromUtf8(c.text), withTables()), u"查询条件有误："_s + c.message);
    }
    // Without a resolver the grammar knows no tables.
    EXPECT_EQ(refusal(u"人事档案.职务='组长'"_s), u"查询条件有误：不允许使用符号“.”（第5个字符）"_s);
    // Numbers keep their point.
    EXPECT_EQ(sql(u"职务>3.5 or 职务<.5 or 职务=0.25"_s, withTables()),
              u"[职务]>3.5 or [职务]<.5 or [职务]=0.25"_s);
}

TEST(ExprFormulas, NamesAreWholeTokens)
{
    // 加班%1 and 事假(天) contain characters that are operators or brackets to the grammar, so these
    // names must be replaced before the formula is parsed.
    const Names shifts = {{u"夜班"_s, u"考勤3"_s},
                          {u"夜班二"_s, u"考勤4"_s},
                          {u"加班%1"_s, u"考勤5"_s},
                          {u"事假(天)"_s, u"考勤6"_s}};
    // 考勤 and 工资 are also how the column names begin. Replacing them inside 考勤1 would give 考勤21, a
    // different column.
    const Names named = {{u"考勤"_s, u"考勤2"_s}, {u"工资"_s, u"工资3"_s}};
    // Brackets delimit a name without being part of it, so [夜班] becomes [考勤3] while [夜班2] stays. A
    // digit directly after a name blocks the match even if the name ends in a digit itself, as
    // 加班%12 shows.
    const struct {
        const char *text;
        const Names &names;
        const char *translated;
    } cases[] = {
        {"夜班*2", shifts, "考勤3*2"},
        {"夜班二*1.5", shifts, "考勤4*1.5"},
        // A name running on into digits or letters is no name: left as typed,
        // for the grammar to refuse as unknown.
        {"夜班2*1.5", shifts, "夜班2*1.5"},
        {"夜班二2+夜班x", shifts, "夜班二2+夜班x"},
        {"[夜班]+[夜班2]", shifts, "[考勤3]+[夜班2]"},
        {"加班%1*2+事假(天)", shifts, "考勤5*2+考勤6"},
        {"加班%12", shifts, "加班%12"},
        // An item named like the columns' prefix leaves the columns alone.
        {"考勤1+考勤3", named, "考勤1+考勤3"},
        {"考勤+1", named, "考勤2+1"},
        {"[工资1]+工资", named, "[工资1]+工资3"},
        {"考勤3+1", shifts, "考勤3+1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(translateNames(QString::fromUtf8(c.text), c.names), QString::fromUtf8(c.translated));
    }
    const Options options = formulaOptions(u"公式【夜班费】"_s, attendanceColumn);
    // parseTyped translates and parses in one call. These options leave decimalLiterals unset, so
    // the 2 is not written as 2.0.
    EXPECT_EQ(parseTyped(u"夜班*2+夜班二*1.5"_s, shifts, options).sql(), u"[考勤3] * 2 + [考勤4] * 1.5"_s);
    EXPECT_EQ(refusal(translateNames(u"夜班2*1.5"_s, shifts), options),
              u"公式【夜班费】有误：未知的字段“夜班2”（第1个字符）"_s);
}

TEST(ExprFormulas, RefusalsPointIntoTheTypedText)
{
    // The replacements are longer than the names, 4 characters for 2 and 3 for 1, so a position in
    // the translated text must be mapped back. In 夜班*早*夜班2 the unknown name is at 10 after
    // translation but at 6 as typed.
    const Names shifts = {{u"夜班"_s, u"考勤32"_s}, {u"早"_s, u"考勤1"_s}};
    const Options options = formulaOptions(u"公式【夜班费】"_s, attendanceColumn);
    const struct {
        const char *typed;
        const char *message;
    } cases[] = {
        // "--" is the 5th character typed, the 10th of 考勤32+考勤1--1.
        {"夜班+早--1", "公式【夜班费】有误：不允许出现注释“--”（第5个字符）"},
        {"夜班*早*夜班2", "公式【夜班费】有误：未知的字段“夜班2”（第6个字符）"},
        {"(夜班+早", "公式【夜班费】有误：括号不配对，缺少右括号“)”（在末尾）"},
        {"早+夜班+", "公式【夜班费】有误：内容不完整，缺少字段、数值或条件（在末尾）"},
        {"夜班 夜班", "公式【夜班费】有误：多余的内容“夜班”，两个条件之间请用 and 或 or 连接（第4个字符）"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        try {
            parseTyped(QString::fromUtf8(c.typed), shifts, options);
            // Without this line a formula that is wrongly accepted would pass, because the check
            // on the message sits in the catch block.
            ADD_FAILURE() << "accepted";
        } catch (const ExprError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // The optional last argument receives the translated text, which is what the grammar actually
    // read.
    QString translated;
    parseTyped(u"夜班+早"_s, shifts, options, &translated);
    EXPECT_EQ(translated, u"考勤32+考勤1"_s);
}

TEST(ExprFormulas, FieldsHaveKinds)
{
    // Salary formulas and conditions over the employee file: 身份证号 and
    // 职务 are text, 年龄 a number, 出生日期 a date.
    const auto kinds = [](const QString &column) {
        // Tested by ending, so the plain and the qualified name get the same kind. Text and date
        // must be settled before the prefix test below, which would make 人事档案.职务 a number.
        if (column.endsWith(u"身份证号"_s) || column.endsWith(u"职务"_s))
            return ValueKind::Text;
        if (column.endsWith(u"出生日期"_s))
            return ValueKind::Date;
        // Any is for columns of unknown kind.
        return column.startsWith(u"人事档案."_s) || column.startsWith(u"考勤"_s) ? ValueKind::Number
                                                                                                          : ValueKind::Any;
    };
    const auto known = [](const QString &name) -> std::optional<QString> {
        if (attendanceColumn(name))
            return name;
        for (const char *field : {"身份证号", "职务", "年龄", "出生日期"}) {
            // The plain and the qualified spelling both resolve to the qualified column. The
            // messages still quote what was typed, so -职务 is refused with 字段“职务”.
            if (name == QString::fromUtf8(field) || name == u"人事档案."_s + QString::fromUtf8(field))
                return u"人事档案."_s + QString::fromUtf8(field);
        }
        return std::nullopt;
    };
    Options formulas = formulaOptions(u"公式【补贴】"_s, known);
    // With the kinds known, a formula can be refused for calculating with text or a date, or for
    // having a result that is not a number.
    formulas.kindOf = kinds;
    Options conditions;
    // The whole subject, since conditions are set up here without formulaOptions.
    conditions.subject = u"计算条件【补贴】"_s;
    conditions.resolveName = known;
    conditions.kindOf = kinds;
    // The digits of round must be a whole literal from 0 to 10, so a column, 2.5 and -1 get the
    // same message. Leading zeros do not count towards the 15 digits: 000999999999999999.5 has 18
    // characters before the point but 15 digits that matter, and is accepted. A text field may
    // still be tested inside a formula, as in iif(职务 is null,0,年龄), because it does not enter the
    // result.
    const struct {
        const char *text;
        bool condition;
        const char *message; // empty: accepted
    } cases[] = {
        {"人事档案.身份证号/1000", false, "公式【补贴】有误：字段“人事档案.身份证号”是文字，不能参与计算（第1个字符）"},
        {"-职务", false, "公式【补贴】有误：字段“职务”是文字，不能参与计算（第2个字符）"},
        {"职务", false, "公式【补贴】有误：公式的结果必须是数值，字段“职务”是文字（第1个字符）"},
        {"abs(出生日期)", false, "公式【补贴】有误：函数“abs”的第1个参数不能是日期（字段“出生日期”是日期），应写成 abs(数值)（第5个字符）"},
        {"iif(年龄>50,职务,0)", false, "公式【补贴】有误：函数“iif”的两个值类型不同：字段“职务”是文字，“0”是数值（第14个字符）"},
        {"年龄*2+考勤1", false, ""},
        {"iif(职务 is null,0,年龄)", false, ""},
        {"round(考勤1,考勤2)", false, "公式【补贴】有误：函数“round”的第2个参数必须是0到10之间的整数（保留的小数位数），应写成 round(数值,小数位数)（第11个字符）"},
        {"round(考勤1,2.5)", false, "公式【补贴】有误：函数“round”的第2个参数必须是0到10之间的整数（保留的小数位数），应写成 round(数值,小数位数)（第11个字符）"},
        {"round(考勤1,-1)", false, "公式【补贴】有误：函数“round”的第2个参数必须是0到10之间的整数（保留的小数位数），应写成 round(数值,小数位数)（第11个字符）"},
        {"round(考勤1,2)", false, ""},
        {"考勤1*1e308*10", false, "公式【补贴】有误：数字“1e308”不能写成指数形式，请写成普通数字，如 1000 或 0.5（第5个字符）"},
        {"考勤1*1E3", false, "公式【补贴】有误：数字“1E3”不能写成指数形式，请写成普通数字，如 1000 或 0.5（第5个字符）"},
        {"考勤1*9999999999999999", false, "公式【补贴】有误：数字“9999999999999999”超出允许的范围（整数部分最多15位）（第5个字符）"},
        {"考勤1*000999999999999999.5", false, ""},
        {"人事档案.职务>5", true, "计算条件【补贴】有误：比较“>”两边的类型不同：字段“人事档案.职务”是文字，“5”是数值（第8个字符）"},
        {"年龄='50'", true, "计算条件【补贴】有误：比较“=”两边的类型不同：字段“年龄”是数值，“'50'”是文字（第3个字符）"},
        {"人事档案.职务='经理' and 年龄>50", true, ""},
        {"出生日期>'1980-01-01' and 职务 in ('经理','组长')", true, ""},
        {"职务 in ('经理',3)", true, "计算条件【补贴】有误：“in”两边的类型不同：字段“职务”是文字，“3”是数值（第13个字符）"},
        {"年龄 like '5%'", true, "计算条件【补贴】有误：“like”只能用于文字，字段“年龄”是数值（第1个字符）"},
        {"职务 like '经%'", true, ""},
        {"出生日期>年龄", true, "计算条件【补贴】有误：比较“>”两边的类型不同：字段“出生日期”是日期，字段“年龄”是数值（第5个字符）"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The flag picks the rules: as a formula the text must give a number, as a condition it
        // must be true or false. An accepted text gives an empty refusal.
        EXPECT_EQ(refusal(QString::fromUtf8(c.text), c.condition ? conditions : formulas), QString::fromUtf8(c.message));
    }
}
