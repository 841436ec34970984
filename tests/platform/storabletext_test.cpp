// The one rule for text that goes into a text column or a search of one.
#include "platform/text/storabletext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kNonBmp = QString::fromUcs4(U"\U00020000"); // 𠀀, two UTF-16 units
const QString kEmoji = QString::fromUcs4(U"\U0001F600");   // 😀, two UTF-16 units
const QChar kHigh(0xD840);                                  // the first half of 𠀀
const QChar kLow(0xDC00);                                   // its second half

TEST(StorableText, CountsCodePointsNotUtf16Units)
{
    EXPECT_EQ(codePointCount(QString()), 0);
    EXPECT_EQ(codePointCount(u"张三"_s), 2);
    EXPECT_EQ(kNonBmp.size(), 2);
    EXPECT_EQ(codePointCount(kNonBmp), 1);
    // Five UTF-16 units, 2 + 1 + 2, but three characters.
    EXPECT_EQ(codePointCount(kNonBmp + u"a"_s + kNonBmp), 3);
    EXPECT_EQ(codePointCount(kEmoji), 1);
    // An unpaired surrogate is one character.
    EXPECT_EQ(codePointCount(QString(QChar(0xD840)) + u"a"_s), 2);
    // The low half comes first, so the two do not pair up and count as two.
    EXPECT_EQ(codePointCount(QString(QChar(0xDC00)) + QString(QChar(0xD840))), 2);
}

TEST(StorableText, TableOfCases)
{
    // Each row gives a text, its limit, whether the column is a memo, and the one fault expected.
    // The memo rows pass 0, which sets no limit. A memo lets tab, carriage return and line feed
    // through and refuses the other control characters just as a text does. Length is judged
    // before content: 60 NULs against a limit of 50 are TooLong. Among faulty characters the first
    // one decides, so a lone low half followed by a NUL is BrokenCharacter.
    const struct {
        const char *name;
        QString text;
        int maxLength;
        bool memo;
        TextFault fault;
    } cases[] = {
        {"empty", QString(), 50, false, TextFault::None},
        {"exactly the length", QString(50, QChar(0x5F20)), 50, false, TextFault::None},
        {"one more than the length", QString(51, QChar(0x5F20)), 50, false, TextFault::TooLong},
        {"non-BMP characters up to the length", kNonBmp.repeated(50), 50, false, TextFault::None},
        {"non-BMP characters past the length", kNonBmp.repeated(51), 50, false, TextFault::TooLong},
        {"a million characters", QString(1000000, QLatin1Char('x')), 255, false, TextFault::TooLong},
        {"no limit", QString(100000, QLatin1Char('x')), 0, true, TextFault::None},
        {"NUL in a text", u"张"_s + QChar(0) + u"三"_s, 50, false, TextFault::ControlCharacter},
        {"NUL in a memo", u"a"_s + QChar(0), 0, true, TextFault::ControlCharacter},
        {"tab in a text", u"a\tb"_s, 50, false, TextFault::ControlCharacter},
        {"line feed in a text", u"a\nb"_s, 50, false, TextFault::ControlCharacter},
        {"carriage return in a text", u"a\rb"_s, 50, false, TextFault::ControlCharacter},
        {"tab and line breaks in a memo", u"第一行\r\n\t第二行\n"_s, 0, true, TextFault::None},
        {"escape in a memo", u"a\x1b"_s, 0, true, TextFault::ControlCharacter},
        {"unit separator", u"a\x1f"_s, 50, false, TextFault::ControlCharacter},
        {"delete", u"a\x7f"_s, 50, false, TextFault::ControlCharacter},
        {"blank, tilde, no-break space and the replacement character pass", u" ~\u00A0\uFFFD"_s, 50, false,
         TextFault::None},
        {"a zero-width space and private use pass", u"a\u200B\uE000"_s, 50, false, TextFault::None},
        {"the first C1 control", u"a"_s + QChar(0x80), 50, false, TextFault::ControlCharacter},
        {"NEL in a memo", u"第一行\u0085第二行"_s, 0, true, TextFault::ControlCharacter},
        {"CSI", u"a\u009B31m"_s, 50, false, TextFault::ControlCharacter},
        {"the last C1 control", u"a"_s + QChar(0x9F), 50, false, TextFault::ControlCharacter},
        {"a line separator in a memo", u"a\u2028b"_s, 0, true, TextFault::ControlCharacter},
        {"a paragraph separator", u"a\u2029b"_s, 50, false, TextFault::ControlCharacter},
        {"U+FFFE", u"a\uFFFE"_s, 50, false, TextFault::Noncharacter},
        {"U+FFFF in a memo", u"a\uFFFF"_s, 0, true, TextFault::Noncharacter},
        {"U+FDD0", u"\uFDD0"_s, 50, false, TextFault::Noncharacter},
        {"a noncharacter outside the basic plane", u"a"_s + QString::fromUcs4(U"\U0001FFFE"), 50, false,
         TextFault::Noncharacter},
        {"both faults: the length first", QString(60, QChar(0)), 50, false, TextFault::TooLong},
        {"a lone high surrogate at the end", u"张三"_s + kHigh, 50, false, TextFault::BrokenCharacter},
        {"a lone high surrogate before a letter", QString(kHigh) + u"a"_s, 50, false, TextFault::BrokenCharacter},
        {"a lone low surrogate", u"a"_s + kLow + u"b"_s, 50, false, TextFault::BrokenCharacter},
        {"a pair the wrong way round", QString(kLow) + kHigh, 50, false, TextFault::BrokenCharacter},
        {"two high surrogates", QString(kHigh) + kHigh + kLow, 50, false, TextFault::BrokenCharacter},
        {"a lone surrogate in a memo", u"第一行\n"_s + kHigh, 0, true, TextFault::BrokenCharacter},
        {"a surrogate and a control character: the first met", QString(kLow) + QChar(0), 50, false, TextFault::BrokenCharacter},
        {"a proper pair: 𠀀", u"张"_s + kNonBmp + u"三"_s, 3, false, TextFault::None},
        {"a proper pair: an emoji", kEmoji + kEmoji, 2, false, TextFault::None},
        {"proper pairs counted once each", kEmoji.repeated(3), 2, false, TextFault::TooLong},
    };
    for (const auto &c : cases) {
        // Names the row in the output, as the loop runs them all through the same line.
        SCOPED_TRACE(c.name);
        // Length counts characters, not units: three emoji are six units but three characters, one
        // over a limit of 2, while two of them fit exactly.
        EXPECT_EQ(textFault(c.text, c.maxLength, c.memo), c.fault);
    }
}

// The first refused character, where it stands and what it is, as messages
// name it; and texts shown with what cannot be seen written by its code.
TEST(StorableText, TheFirstFaultyCharacterIsNamedByItsCode)
{
    // The position is an index in UTF-16 units, not in characters: after 𠀀, which takes units 0
    // and 1, the line separator stands at 2. In the memo row the tab at 0 is allowed and skipped,
    // so the fault is the U+0085 at 2. The code in the name has at least four digits and grows
    // where needed, as in U+10FFFF.
    const struct {
        const char *name;
        QString text;
        bool memo;
        TextFault fault;
        qsizetype position;
        const char *named;
    } cases[] = {
        {"NUL", u"张"_s + QChar(0) + u"三"_s, false, TextFault::ControlCharacter, 1, "控制字符（U+0000）"},
        {"a tab in a text", u"a\tb"_s, false, TextFault::ControlCharacter, 1, "控制字符（U+0009）"},
        {"NEL after a tab in a memo", u"\ta\u0085"_s, true, TextFault::ControlCharacter, 2, "控制字符（U+0085）"},
        {"CSI", u"\u009B"_s, false, TextFault::ControlCharacter, 0, "控制字符（U+009B）"},
        {"a line separator after 𠀀", kNonBmp + u"\u2028"_s, false, TextFault::ControlCharacter, 2,
         "控制字符（U+2028）"},
        {"half of a character", u"ab"_s + kHigh, false, TextFault::BrokenCharacter, 2, "不完整的字符（U+D840）"},
        {"U+FFFE", u"\uFFFE"_s, true, TextFault::Noncharacter, 0, "非字符（U+FFFE）"},
        {"U+10FFFF", u"x"_s + QString::fromUcs4(U"\U0010FFFF"), false, TextFault::Noncharacter, 1,
         "非字符（U+10FFFF）"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FaultyCharacter> faulty = firstFaultyCharacter(c.text, c.memo);
        // Must hold before the lines below read through the optional.
        ASSERT_TRUE(faulty.has_value());
        EXPECT_EQ(faulty->fault, c.fault);
        EXPECT_EQ(faulty->position, c.position);
        EXPECT_EQ(faultyCharacterName(*faulty), QString::fromUtf8(c.named));
    }
    // A memo with line breaks, a tab and a proper pair has no faulty character, which is told by
    // an empty optional.
    EXPECT_EQ(firstFaultyCharacter(u"第一行\r\n\t"_s + kEmoji, true), std::nullopt);

    EXPECT_EQ(visibleText(u"销售"_s + QChar(0) + u"部"_s), u"销售<U+0000>部"_s);
    // Visibility is a wider question than the fault: U+200B may be stored, yet it is written by
    // its code here because a reader could not see it.
    EXPECT_EQ(visibleText(u"工资\u200B\u2028"_s + kLow), u"工资<U+200B><U+2028><U+DC00>"_s);
    // Tab and line breaks stay as they are, although a text column would refuse them.
    EXPECT_EQ(visibleText(u"a\tb\r\n\uFFFE"_s), u"a\tb\r\n<U+FFFE>"_s);
    // An ordinary blank, a no-break space and whole pairs come back unchanged.
    EXPECT_EQ(visibleText(u"张 三\u00A0"_s + kNonBmp + kEmoji), u"张 三\u00A0"_s + kNonBmp + kEmoji);
}

// A value a message quotes: one line of it at most, whole characters, the
// invisible ones named.
TEST(StorableText, AQuotedValueIsOneLineAtMost)
{
    // Forty characters is the longest value quoted in full. A 41st is replaced by the ellipsis, so
    // the quoted text never has more than 40 characters of the value in these rows.
    const QString forty(40, QChar(u'长'));
    // The value is also cut at its first line break, whether CR LF, LF or U+2028, and the ellipsis
    // appears even when nothing follows the break. The limit counts characters: 39 letters and 𠀀
    // are 40 characters in 41 units and are quoted whole.
    const struct {
        QString value;
        QString quoted;
    } cases[] = {
        {u"总公司\\销售部"_s, u"总公司\\销售部"_s},
        {QString(), QString()},
        {forty, forty},
        {forty + u"长"_s, forty + u"…"_s},
        {QString(32767, QChar(u'长')), forty + u"…"_s},
        {u"第一行\r\n第二行"_s, u"第一行…"_s},
        {u"第一行\n"_s, u"第一行…"_s},
        {u"甲\u2028乙"_s, u"甲…"_s},
        {u"销售"_s + QChar(0) + u"部"_s, u"销售<U+0000>部"_s},
        // Never half of a character: 𠀀 is the 40th character, whole.
        {QString(39, QChar(u'a')) + kNonBmp + u"b"_s, QString(39, QChar(u'a')) + kNonBmp + u"…"_s},
        {QString(39, QChar(u'a')) + kNonBmp, QString(39, QChar(u'a')) + kNonBmp},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quotedValue(c.value), c.quoted) << c.value.left(50).toStdString();
}

TEST(StorableText, MessagesNameTheField)
{
    // No value means the text may be stored; otherwise the result is the complete message, with
    // the field name in its brackets. The last two arguments are the limit and the memo flag, as
    // for textFault.
    EXPECT_EQ(storableTextProblem(u"员工姓名"_s, u"张三"_s, 50, false), std::nullopt);
    EXPECT_EQ(storableTextProblem(u"员工姓名"_s, QString(51, QLatin1Char('x')), 50, false),
              u"【员工姓名】的内容超过 50 个字符，不能保存！"_s);
    EXPECT_EQ(storableTextProblem(u"员工姓名"_s, u"a"_s + QChar(0), 50, false),
              u"【员工姓名】含有不能保存的控制字符！"_s);
    EXPECT_EQ(storableTextProblem(u"备注"_s, u"a\tb\r\nc"_s, 0, true), std::nullopt);
    EXPECT_EQ(storableTextProblem(u"员工姓名"_s, u"张"_s + kHigh, 50, false),
              u"【员工姓名】含有不完整的字符，不能保存！"_s);
    EXPECT_EQ(storableTextProblem(u"备注"_s, QString(kLow), 0, true),
              u"【备注】含有不完整的字符，不能保存！"_s);
    // Two characters in four units, so a limit of 2 is just met.
    EXPECT_EQ(storableTextProblem(u"员工姓名"_s, kEmoji + kNonBmp, 2, false), std::nullopt);
    EXPECT_EQ(storableTextProblem(u"备注"_s, u"a\u2029b"_s, 0, true), u"【备注】含有不能保存的控制字符！"_s);
    // For a noncharacter the message gives its code, while the messages for control and broken
    // characters go without one.
    EXPECT_EQ(storableTextProblem(u"员工姓名"_s, u"张\uFFFE"_s, 50, false),
              u"【员工姓名】含有不能保存的非字符（U+FFFE）！"_s);

    // A search has a limit but no memo flag, so the tab that a memo could store is refused below.
    // The wording speaks of searching where the other function speaks of saving.
    EXPECT_EQ(searchTextProblem(u"姓名"_s, u"张"_s, 50), std::nullopt);
    EXPECT_EQ(searchTextProblem(u"姓名"_s, QString(1000000, QLatin1Char('x')), 50),
              u"【姓名】的查询内容超过 50 个字符，不能查询！"_s);
    EXPECT_EQ(searchTextProblem(u"姓名"_s, u"a\tb"_s, 50),
              u"【姓名】的查询内容含有控制字符，不能查询！"_s);
    EXPECT_EQ(searchTextProblem(u"姓名"_s, QString(kLow) + u"三"_s, 50),
              u"【姓名】的查询内容含有不完整的字符，不能查询！"_s);
    // The pair counts as one character here too, so a limit of 1 lets it through.
    EXPECT_EQ(searchTextProblem(u"姓名"_s, kNonBmp, 1), std::nullopt);
    EXPECT_EQ(searchTextProblem(u"姓名"_s, u"张\u0085"_s, 50), u"【姓名】的查询内容含有控制字符，不能查询！"_s);
    EXPECT_EQ(searchTextProblem(u"姓名"_s, u"\uFFFF"_s, 50), u"【姓名】的查询内容含有非字符（U+FFFF），不能查询！"_s);
}

} // namespace
