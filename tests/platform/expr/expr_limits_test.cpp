// The grammar's bounds on length and nesting: texts beyond them are refused
// with a message naming the text, texts at them are read, and the deepest
// trees the bounds allow are parsed, emitted and destroyed on a small stack.
#include "formulaoptions.h"
#include "platform/expr/expr.h"

#include <QThread>

#include <gtest/gtest.h>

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
    return QStringLiteral("查询条件有误：内容过长，共%1个字符，最多允许4000个字符").arg(characters);
}

QString tooDeep(int character)
{
    return QStringLiteral("查询条件有误：嵌套层数过多，括号、函数、not 和正负号最多嵌套25层（第%1个字符）").arg(character);
}

} // namespace

TEST(ExprLimits, TextsBeyondTheBoundsAreRefusedWithTheirMessage)
{
    const QString literal100k = QStringLiteral("姓名='") + QString(99995, QLatin1Char('x')) + QLatin1Char('\'');
    ASSERT_EQ(literal100k.size(), 100000);
    const struct {
        QString text;
        QString message;
    } cases[] = {
        // Pasted walls of parentheses and other long texts: refused by length.
        {parenthesised(QStringLiteral("1=1"), 8000), tooLong(16003)},
        {literal100k, tooLong(100000)},
        {QString(100000, QLatin1Char('(')), tooLong(100000)},
        {repeated("性别='男' and ", 400) + QStringLiteral("1=1"), tooLong(4403)},
        // One level too deep, within the length: refused where it opens.
        {parenthesised(QStringLiteral("性别='男'"), 26), tooDeep(26)},
        {parenthesised(QStringLiteral("1=1"), 1990), tooDeep(26)},
        {repeated("not ", 26) + QStringLiteral("1=1"), tooDeep(101)},
        {QStringLiteral("1=") + repeated("- ", 1500) + QStringLiteral("1"), tooDeep(53)},
        {repeated("abs(", 26) + QStringLiteral("1") + QString(26, QLatin1Char(')')) + QStringLiteral("=1"), tooDeep(101)},
        {QStringLiteral("年龄>0 and ") + repeated("(-", 13) + QStringLiteral("1") + QString(13, QLatin1Char(')')) + QStringLiteral("=1"),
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
    EXPECT_EQ(refusal(QStringLiteral("基本工资+") + parenthesised(QStringLiteral("1"), 3000), formula()),
              QStringLiteral("公式【应发工资】有误：内容过长，共6006个字符，最多允许4000个字符"));
    EXPECT_EQ(refusal(QStringLiteral("基本工资+") + parenthesised(QStringLiteral("1"), 26), formula()),
              QStringLiteral("公式【应发工资】有误：嵌套层数过多，括号、函数、not 和正负号最多嵌套25层（第31个字符）"));
    try {
        parse(parenthesised(QStringLiteral("1=1"), 26));
        FAIL() << "not refused";
    } catch (const ExprError &e) {
        EXPECT_EQ(e.position(), 25);
        EXPECT_EQ(e.detail(), QStringLiteral("嵌套层数过多，括号、函数、not 和正负号最多嵌套25层"));
    }
}

TEST(ExprLimits, TextsAtTheBoundsAreRead)
{
    // 25 levels of each kind, and of all kinds mixed.
    const QString parens = parenthesised(QStringLiteral("性别='男'"), kMaxNesting);
    EXPECT_EQ(conditionSql(parens), parenthesised(QStringLiteral("[性别]='男'"), kMaxNesting));
    EXPECT_EQ(conditionSql(repeated("not ", kMaxNesting) + QStringLiteral("a=1")), repeated("not ", kMaxNesting) + QStringLiteral("[a]=1"));
    const QString calls = repeated("abs(", kMaxNesting) + QStringLiteral("x") + QString(kMaxNesting, QLatin1Char(')'));
    EXPECT_EQ(parse(calls, formula()).sql(), repeated("abs(", kMaxNesting) + QStringLiteral("[x]") + QString(kMaxNesting, QLatin1Char(')')));
    const QString mixed = repeated("not (", 8) + repeated("abs(-", 4) + QStringLiteral("abs(1") + QString(5, QLatin1Char(')'))
        + QStringLiteral("=1") + QString(8, QLatin1Char(')'));
    EXPECT_EQ(refusal(mixed), QString());
    EXPECT_NE(refusal(QStringLiteral("not ") + mixed), QString());

    // Exactly 4000 characters; a character outside the basic plane counts once.
    const QString field = QStringLiteral("姓名='");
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
    const QString chain = repeated("1+", 1998) + QStringLiteral("1=1");
    const QString logic = repeated("a=1 or ", 570) + QStringLiteral("a=1");
    const QString nestedChains = parenthesised(repeated("1-", 900) + QStringLiteral("1"), kMaxNesting) + QStringLiteral("=1");
    const QString atTheBound = repeated("1+", kMaxDepth - 2) + QStringLiteral("1=1");
    const QString divisions = repeated("(1/", kMaxNesting - 1) + QStringLiteral("1") + QString(kMaxNesting - 1, QLatin1Char(')'));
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
        outcomes.append(refusal(divisions, formulaOptions(QStringLiteral("公式【迟到】"), {})));
    });
    thread->setStackSize(512 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait());
    delete thread;

    const QString tooComplex = QStringLiteral("查询条件有误：内容过于复杂，运算的层数或数量超出了允许的范围，请简化");
    ASSERT_EQ(outcomes.size(), 5);
    EXPECT_EQ(outcomes.at(0), tooComplex);
    EXPECT_EQ(outcomes.at(1), tooComplex);
    EXPECT_EQ(outcomes.at(2), tooComplex);
    EXPECT_EQ(outcomes.at(3), repeated("1 + ", kMaxDepth - 2) + QStringLiteral("1=1"));
    // Each safe division writes its divisor twice: divisions inside
    // divisors would double the SQL at every level.
    EXPECT_EQ(outcomes.at(4), QStringLiteral("公式【迟到】有误：内容过于复杂，运算的层数或数量超出了允许的范围，请简化"));
}
