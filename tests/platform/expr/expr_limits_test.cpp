// The grammar's bounds on length and nesting: texts beyond them are refused
// with a message naming the text, texts at them are read, and the deepest
// trees the bounds allow are parsed, emitted and destroyed on a small stack.
#include "formulaoptions.h"
#include "platform/db/sqliteparser.h"
#include "platform/expr/expr.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace expr;

namespace {

QString repeated(const char *piece, int times)
{
    return QString::fromUtf8(piece).repeated(times);
}

// `inner` inside `depth` pairs of parentheses.
QString parenthesised(const QString &inner, int depth)
{
    return QString(depth, QLatin1Char('(')) + inner + QString(depth, QLatin1Char(')'));
}

QString tooLong(qsizetype characters)
{
    return u"查询条件有误：内容过长，共%1个字符，最多允许4000个字符"_s.arg(characters);
}

QString tooDeep(int character)
{
    return u"查询条件有误：嵌套层数过多，括号、函数、not 和正负号最多嵌套25层（第%1个字符）"_s.arg(character);
}

} // namespace

TEST(ExprLimits, TextsBeyondTheBoundsAreRefusedWithTheirMessage)
{
    const QString literal100k = u"姓名='"_s + QString(99995, QLatin1Char('x')) + QLatin1Char('\'');
    ASSERT_EQ(literal100k.size(), 100000);
    const struct {
        QString text;
        QString message;
    } cases[] = {
        // Pasted walls of parentheses and other long texts: refused by length.
        {parenthesised(u"1=1"_s, 8000), tooLong(16003)},
        {literal100k, tooLong(100000)},
        {QString(100000, QLatin1Char('(')), tooLong(100000)},
        {repeated("性别='男' and ", 400) + u"1=1"_s, tooLong(4403)},
        // One level too deep, within the length: refused where it opens.
        {parenthesised(u"性别='男'"_s, 26), tooDeep(26)},
        {parenthesised(u"1=1"_s, 1990), tooDeep(26)},
        {repeated("not ", 26) + u"1=1"_s, tooDeep(101)},
        {u"1="_s + repeated("- ", 1500) + u"1"_s, tooDeep(53)},
        {repeated("abs(", 26) + u"1"_s + QString(26, QLatin1Char(')')) + u"=1"_s, tooDeep(101)},
        {u"年龄>0 and "_s + repeated("(-", 13) + u"1"_s + QString(13, QLatin1Char(')')) + u"=1"_s,
         tooDeep(35)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        EXPECT_EQ(refusal(c.text), c.message);
        EXPECT_THROW(conditionSql(c.text), ExprError);
    }
}

TEST(ExprLimits, FormulasAreNamedInTheRefusal)
{
    EXPECT_EQ(refusal(u"基本工资+"_s + parenthesised(u"1"_s, 3000), formula()),
              u"公式【应发工资】有误：内容过长，共6006个字符，最多允许4000个字符"_s);
    EXPECT_EQ(refusal(u"基本工资+"_s + parenthesised(u"1"_s, 26), formula()),
              u"公式【应发工资】有误：嵌套层数过多，括号、函数、not 和正负号最多嵌套25层（第31个字符）"_s);
    try {
        parse(parenthesised(u"1=1"_s, 26));
        FAIL() << "not refused";
    } catch (const ExprError &e) {
        EXPECT_EQ(e.position(), 25);
        EXPECT_EQ(e.detail(), u"嵌套层数过多，括号、函数、not 和正负号最多嵌套25层"_s);
    }
}

TEST(ExprLimits, TextsAtTheBoundsAreRead)
{
    // 25 levels of each kind, and of all kinds mixed.
    const QString parens = parenthesised(u"性别='男'"_s, kMaxNesting);
    EXPECT_EQ(conditionSql(parens), parenthesised(u"[性别]='男'"_s, kMaxNesting));
    EXPECT_EQ(conditionSql(repeated("not ", kMaxNesting) + u"a=1"_s), repeated("not ", kMaxNesting) + u"[a]=1"_s);
    const QString calls = repeated("abs(", kMaxNesting) + u"x"_s + QString(kMaxNesting, QLatin1Char(')'));
    EXPECT_EQ(parse(calls, formula()).sql(), repeated("abs(", kMaxNesting) + u"[x]"_s + QString(kMaxNesting, QLatin1Char(')')));
    const QString mixed = repeated("not (", 8) + repeated("abs(-", 4) + u"abs(1"_s + QString(5, QLatin1Char(')'))
        + u"=1"_s + QString(8, QLatin1Char(')'));
    EXPECT_EQ(refusal(mixed), QString());
    EXPECT_NE(refusal(u"not "_s + mixed), QString());

    // Exactly 4000 characters; a character outside the basic plane counts once.
    const QString field = u"姓名='"_s;
    const QString fits = field + QString(kMaxTextLength - 5, QLatin1Char('x')) + QLatin1Char('\'');
    ASSERT_EQ(fits.size(), kMaxTextLength);
    EXPECT_EQ(refusal(fits), QString());
    EXPECT_EQ(refusal(fits + QLatin1Char(' ')), tooLong(4001));
    const QString wide = QString::fromUtf8("\xF0\xA0\x80\x80"); // 𠀀, two UTF-16 units
    const QString fitsWide = field + wide.repeated(kMaxTextLength - 5) + QLatin1Char('\'');
    ASSERT_EQ(fitsWide.size(), 2 * kMaxTextLength - 5);
    EXPECT_EQ(refusal(fitsWide), QString());
    EXPECT_EQ(refusal(field + wide.repeated(kMaxTextLength) + QLatin1Char('\'')), tooLong(4005));
}

// The deepest trees the text's length allows come from long chains
// (a+b+c+...), which the parser reads in loops; the tree is measured and
// destroyed without recursion, and its SQL is refused beyond kMaxDepth
// operations, which SQLite would refuse where the server runs it. All of it
// must stay far inside a small thread stack.
TEST(ExprLimits, TheDeepestTreesFitOnASmallStackAndDeepSqlIsRefused)
{
    const QString chain = repeated("1+", 1998) + u"1=1"_s;
    const QString logic = repeated("a=1 or ", 570) + u"a=1"_s;
    const QString nestedChains = parenthesised(repeated("1-", 900) + u"1"_s, kMaxNesting) + u"=1"_s;
    const QString atTheBound = repeated("1+", kMaxDepth - 2) + u"1=1"_s;
    const QString divisions = repeated("(1/", kMaxNesting - 1) + u"1"_s + QString(kMaxNesting - 1, QLatin1Char(')'));
    const QString texts[] = {chain, logic, nestedChains, atTheBound};
    for (const QString &text : texts)
        ASSERT_LE(text.size(), kMaxTextLength);

    QStringList outcomes;
    QThread *thread = QThread::create([&] {
        for (const QString &text : texts) {
            try {
                outcomes.append(parse(text).sql());
            } catch (const ExprError &e) {
                outcomes.append(e.message());
            }
        }
        outcomes.append(refusal(divisions, formulaOptions(u"公式【迟到】"_s, {})));
    });
    thread->setStackSize(512 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait());
    delete thread;

    const QString tooComplex = u"查询条件有误：内容过于复杂，运算的层数或数量超出了允许的范围，请简化"_s;
    ASSERT_EQ(outcomes.size(), 5);
    EXPECT_EQ(outcomes.at(0), tooComplex);
    EXPECT_EQ(outcomes.at(1), tooComplex);
    EXPECT_EQ(outcomes.at(2), tooComplex);
    EXPECT_EQ(outcomes.at(3), repeated("1 + ", kMaxDepth - 2) + u"1=1"_s);
    // Each safe division writes its divisor twice: divisions inside
    // divisors would double the SQL at every level.
    EXPECT_EQ(outcomes.at(4), u"公式【迟到】有误：内容过于复杂，运算的层数或数量超出了允许的范围，请简化"_s);
}

// A run that writes one formula's value in place of a column inside another
// bounds what it writes by the depth measured on the trees: never less than
// the depth SQLite's parser gives the SQL (which it refuses beyond 1000),
// and the same for the plain operations, whatever is written for a name.
TEST(ExprLimits, TheMeasuredDepthIsNeverLessThanSqlitesNorMoreForPlainOperations)
{
    const Options attendance = formulaOptions(u"公式【迟到】"_s, attendanceColumn);
    const struct {
        QString text;
        Options options;
        bool exact;
    } cases[] = {
        {u"考勤1+1+2*考勤2-考勤3"_s, attendance, true},
        {u"round(abs(-考勤1),2)*iif(考勤2>1 and 考勤3<=2,考勤4,-考勤5)"_s, attendance, true},
        {u"iif(not 考勤1 in (1,-2) or 考勤2 is not null,考勤3,0)"_s, attendance, true},
        {u"考勤1/考勤2"_s, attendance, false},
        {u"1/(考勤1+考勤2+考勤3)"_s, attendance, false},
        {u"((考勤1+(考勤2)))*2"_s, attendance, false},
        {u"姓名 not like '张%' and 年龄 not in (-1,2) and not 年龄 is null"_s, Options(), true},
        {u"年龄 in (-1) or 年龄=-3"_s, Options(), true},
    };
    // A name written as a sum nine levels deep.
    const QString deepName = u"("_s + u"1+"_s.repeated(8) + u"1)"_s;
    ASSERT_EQ(SqliteParser::depth(deepName), 9);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Expression parsed = parse(c.text, c.options);
        const int plain = parsed.size([](const QString &column) { return SqlSize{1, column.size() + 2}; }).depth;
        const int written = parsed.size([&](const QString &) { return SqlSize{9, deepName.size()}; }).depth;
        const int sqlitePlain = SqliteParser::depth(parsed.sql());
        const int sqliteWritten = SqliteParser::depth(parsed.sql([&](const QString &) { return deepName; }));
        EXPECT_GE(plain, sqlitePlain);
        EXPECT_GE(written, sqliteWritten);
        if (c.exact) {
            EXPECT_EQ(plain, sqlitePlain);
            EXPECT_EQ(written, sqliteWritten);
        }
    }
}

TEST(ExprLimits, SqliteMeasuresTheDepthOfAnExpression)
{
    EXPECT_EQ(SqliteParser::depth(u"1"_s), 1);
    EXPECT_EQ(SqliteParser::depth(u"(((1)))"_s), 1);
    EXPECT_EQ(SqliteParser::depth(u"[考勤1]+1+2"_s), 3);
    EXPECT_EQ(SqliteParser::depth(u"cast(abs(x) as real)"_s), 3);
    EXPECT_EQ(SqliteParser::depth(u"case when a=0 then 0 else b end"_s), 3);
    // Beyond SQLite's bound: one more than the bound.
    EXPECT_EQ(SqliteParser::depth(u"1"_s + u"+1"_s.repeated(1500)), 1001);
    // The bound is left as it was.
    EXPECT_EQ(SqliteParser::depth(u"1"_s + u"+1"_s.repeated(999)), 1000);
}
