// What the grammar refuses, and the message it gives, one row per case.
#include "platform/expr/expr.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace expr;

namespace {

// Both strings are UTF-8 in the source and are decoded before use, so a row can be written as the
// operator would see it.
struct Refused {
    const char *text;
    const char *message;
};

} // namespace

// Messages are compared whole, so a changed wording, subject or place fails the row. Places count
// characters from 1. A problem past the last character reads 在末尾, and a blank text gets no place
// at all.
TEST(ExprRefusals, EachRefusalNamesTheProblemAndItsPlace)
{
    // An unclosed quote is named ahead of a grammar problem standing before it. In 姓名='O'Neil' the
    // literal closes at character 6 and the stray Neil starts at 7, yet the row expects 11, where
    // the last quote opens a literal that nothing closes.
    const Refused cases[] = {
        {"性别='男'; drop table [人事档案]", "查询条件有误：不允许出现分号“;”（第7个字符）"},
        {"性别='男' -- 注释", "查询条件有误：不允许出现注释“--”（第8个字符）"},
        {"性别='男' /* x */", "查询条件有误：不允许出现注释“/*”（第8个字符）"},
        {"性别='男' /* x", "查询条件有误：不允许出现注释“/*”（第8个字符）"},
        {"编号 in (select 编号 from 人事档案)", "查询条件有误：不允许出现子查询或其他语句“select”（第8个字符）"},
        {"exists (select 1)", "查询条件有误：不允许出现子查询或其他语句“exists”（第1个字符）"},
        {"(select 1)=1", "查询条件有误：不允许出现子查询或其他语句“select”（第2个字符）"},
        {"a=1 union select 1", "查询条件有误：不允许出现子查询或其他语句“union”（第5个字符）"},
        {"1=1) or (1=1", "查询条件有误：括号不配对，多了一个右括号“)”（第4个字符）"},
        {"(1=1", "查询条件有误：括号不配对，缺少右括号“)”（在末尾）"},
        {"姓名='O'Neil'", "查询条件有误：文字缺少结尾的单引号“'”（第11个字符）"},
        {"姓名='abc", "查询条件有误：文字缺少结尾的单引号“'”（第4个字符）"},
        {"姓名=\"李\"", "查询条件有误：不允许使用双引号，文字请用单引号括起，如 '男'（第4个字符）"},
        {"[姓名='x'", "查询条件有误：字段名缺少结尾的方括号“]”（第1个字符）"},
        {"", "查询条件有误：内容为空"},
        {"   ", "查询条件有误：内容为空"},
        {"姓名", "查询条件有误：不是一个完整的条件（如 性别='男'）（第1个字符）"},
        {"性别='男' 年龄>=30", "查询条件有误：多余的内容“年龄”，两个条件之间请用 and 或 or 连接（第8个字符）"},
        {"性别='男' and", "查询条件有误：内容不完整，缺少字段、数值或条件（在末尾）"},
        {"and 性别='男'", "查询条件有误：关键字“and”前面缺少字段、数值或条件（第1个字符）"},
        {"年龄 and 性别='男'", "查询条件有误：“and”的左边必须是条件（如 性别='男'），不能是数值或文字（第1个字符）"},
        {"1<a<3", "查询条件有误：比较不能连写，请用 and 连接两个比较（第4个字符）"},
        {"a=?", "查询条件有误：不允许出现参数“?”（第3个字符）"},
        {"a=1.2.3", "查询条件有误：数字格式不正确：“1.2.3”（第3个字符）"},
        {"a||'x'='y'", "查询条件有误：不允许使用符号“||”（第2个字符）"},
        {"a.b=1", "查询条件有误：不允许使用符号“.”（第2个字符）"},
        {"@@version=1", "查询条件有误：无法识别的名称“@@version”（第1个字符）"},
        {"a between 1 and 2", "查询条件有误：不支持关键字“between”（第3个字符）"},
        {"case when a=1 then 1 end=1", "查询条件有误：不支持关键字“case”（第1个字符）"},
        {"a=null", "查询条件有误：null 只能写在 is null 或 is not null 中（第3个字符）"},
        {"a is 1", "查询条件有误：“is”后面只能是 null 或 not null（第6个字符）"},
        {"a in (b)", "查询条件有误：“in”的括号中只能是文字或数字（第7个字符）"},
        {"a in 'x'", "查询条件有误：“in”后面应是括号中的值，如 in ('男','女')（第6个字符）"},
        {"a in ('x' 'y')", "查询条件有误：“in”的值之间请用逗号分隔，并以右括号“)”结束（第11个字符）"},
        {"sleep(5)=0", "查询条件有误：不支持的函数“sleep”（第1个字符）"},
        {"left(a)='x'", "查询条件有误：函数“left”的参数个数不对，应写成 left(字段,长度)（第1个字符）"},
        {"left(a,1", "查询条件有误：函数“left”缺少右括号“)”（在末尾）"},
        {"()", "查询条件有误：括号中没有内容（第2个字符）"},
        {"(a=1)+1=2", "查询条件有误：“+”的左边必须是字段、数值或文字，不能是条件（第1个字符）"},
        {"a like (b=1)", "查询条件有误：“like”的右边必须是字段、数值或文字，不能是条件（第8个字符）"},
        {"[]=1", "查询条件有误：方括号中缺少字段名（第1个字符）"},
        {"a=1]", "查询条件有误：不允许使用符号“]”（第4个字符）"},
        {"a%2=1", "查询条件有误：不允许使用符号“%”（第2个字符）"},
        // The first problem in the order of the text is the one named.
        {"select * from [人事档案] where [姓名] like :d0", "查询条件有误：不允许出现子查询或其他语句“select”（第1个字符）"},
        {"a=1) or (b=:x", "查询条件有误：括号不配对，多了一个右括号“)”（第4个字符）"},
        {"a=:x or b='", "查询条件有误：文字缺少结尾的单引号“'”（第11个字符）"},
    };
    for (const Refused &c : cases) {
        // The rows share one EXPECT line, so the trace is what tells which text failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusal(QString::fromUtf8(c.text)), QString::fromUtf8(c.message));
    }
}

TEST(ExprRefusals, FormulasAreNamedInTheirMessages)
{
    // The subject replaces 查询条件 at the head of the message. Type::Value turns the demand on the
    // whole text round: 基本工资>3, fine as a condition, is refused here from its first character.
    Options o;
    o.subject = u"公式【应发工资】"_s;
    o.result = Type::Value;
    EXPECT_EQ(refusal(u"基本工资>3"_s, o), u"公式【应发工资】有误：应为一个数值或文字，而不是条件（第1个字符）"_s);
    EXPECT_EQ(refusal(u"基本工资;"_s, o), u"公式【应发工资】有误：不允许出现分号“;”（第5个字符）"_s);
    // The place is that of the argument and not of the function: in iif(a, 1, 2) the a is
    // character 5.
    EXPECT_EQ(refusal(u"iif(a, 1, 2)"_s, o),
              u"公式【应发工资】有误：函数“iif”的第1个参数必须是条件（如 性别='男'），不能是数值或文字（第5个字符）"_s);
}

TEST(ExprRefusals, TheErrorCarriesItsParts)
{
    try {
        // Calls parse directly because the parts are read from the exception, while refusal gives
        // the finished message.
        parse(u"1=1) or (1=1"_s);
        // Without this line a text that is wrongly accepted would pass the test, since the checks
        // below run only in the handler.
        FAIL() << "not refused";
    } catch (const ExprError &e) {
        // The detail is the bare problem, without the subject in front or the place behind.
        EXPECT_EQ(e.detail(), u"括号不配对，多了一个右括号“)”"_s);
        // The position counts from 0 and the message from 1: the stray parenthesis has index 3
        // here and is 第4个字符 in the table above.
        EXPECT_EQ(e.position(), 3);
    }
}

// A character the text rule of the boxes refuses is refused wherever it
// stands (in a literal, a name, between tokens), before any other problem,
// and named by its code, so that the operator sees what cannot be seen.
TEST(ExprRefusals, CharactersTheBoxesRefuseAreNamedByTheirCode)
{
    // QString keeps its length apart from its content, so the text goes on after U+0000 and the
    // parser gets the characters behind it too.
    const QString nul(QChar(0));
    // The first half of a surrogate pair; with no second half after it, it stands for no
    // character.
    const QString half(QChar(0xD83D));
    const struct {
        const char *what;
        QString text;
        bool formula; // a salary formula, whose literals are refused anyway
        QString message;
    } cases[] = {
        {"NUL in a literal", u"姓名='张"_s + nul + u"三'"_s, false,
         u"查询条件有误：不允许使用控制字符（U+0000）（第6个字符）"_s},
        {"half a character in a literal", u"姓名='"_s + half + u"'"_s, false,
         u"查询条件有误：不允许使用不完整的字符（U+D83D）（第5个字符）"_s},
        {"NEL between two tokens", u"性别='男'\u0085and 年龄>1"_s, false,
         u"查询条件有误：不允许使用控制字符（U+0085）（第7个字符）"_s},
        {"CSI in a name", u"职务\u009B='x'"_s, false, u"查询条件有误：不允许使用控制字符（U+009B）（第3个字符）"_s},
        {"a line separator in a bracketed name", u"[职\u2028务]='x'"_s, false,
         u"查询条件有误：不允许使用控制字符（U+2028）（第3个字符）"_s},
        {"U+FFFE in a list of literals", u"职务 in ('a','\uFFFE')"_s, false,
         u"查询条件有误：不允许使用非字符（U+FFFE）（第13个字符）"_s},
        {"before a statement word", u"select "_s + nul, false,
         u"查询条件有误：不允许使用控制字符（U+0000）（第8个字符）"_s},
        {"NUL in a formula's literal", u"基本工资+'"_s + nul + u"'"_s, true,
         u"公式【应发工资】有误：不允许使用控制字符（U+0000）（第7个字符）"_s},
        {"a control character where a symbol would be", u"基本工资\u0001 2"_s, true,
         u"公式【应发工资】有误：不允许使用控制字符（U+0001）（第5个字符）"_s},
        {"U+FFFE in a formula's literal", u"iif(基本工资>0,'\uFFFE',0)"_s, true,
         u"公式【应发工资】有误：不允许使用非字符（U+FFFE）（第13个字符）"_s},
    };
    Options formula;
    formula.subject = u"公式【应发工资】"_s;
    formula.result = Type::Value;
    // With literals refused as such, the formula rows prove which check comes first. In 基本工资+'
    // followed by NUL the literal opens at character 6, but the message must name the NUL at 7.
    formula.allowText = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parse(c.text, c.formula ? formula : Options{});
            // FAIL leaves the whole test function, so the first row that is accepted also ends the
            // check of the rows after it.
            FAIL() << "not refused";
        } catch (const ExprError &e) {
            EXPECT_EQ(e.message(), c.message);
            // The reason lets a caller tell this kind of refusal from others without reading the
            // message text.
            EXPECT_EQ(e.reason(), ExprError::Reason::Character);
        }
    }

    // Tabs and line breaks are blanks, and stay in literals as typed.
    EXPECT_EQ(conditionSql(u"性别='男'\r\n\tand 备注='a\tb'"_s), u"[性别]='男' and [备注]='a\tb'"_s);
    // A name holding a character that shows nothing is quoted with its code.
    Options known;
    // Knows one name, and answers nullopt for others, which the parser reports as an unknown
    // field.
    known.resolveName = [](const QString &name) -> std::optional<QString> {
        return name == QLatin1String("工资") ? std::optional<QString>(name) : std::nullopt;
    };
    // U+200B is not refused as a character. It stays part of the name, so the three-character name
    // fails the comparison with 工资; without the code in the message the operator would see a name
    // that looks right.
    EXPECT_EQ(refusal(u"工资\u200B=1"_s, known), u"查询条件有误：未知的字段“工资<U+200B>”（第1个字符）"_s);
}
