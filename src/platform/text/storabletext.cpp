/*
 * Finds characters that must not be stored or searched for, and turns texts and their faults into
 * readable messages. firstFaultyCharacter is the central scan: textFault and both problem
 * functions run it after their length check, and the messages are worded from its result.
 * visibleText applies the same character tests to display, and quotedValue shortens a value before
 * passing it there. The scans walk UTF-16 units and join surrogate pairs into one code point.
 */
#include "storabletext.h"

using namespace Qt::StringLiterals;

namespace {

bool isControl(char32_t ch, bool memo)
{
    if (ch < 0x20)
        return !(memo && (ch == u'\t' || ch == u'\n' || ch == u'\r'));
    return (ch >= 0x7F && ch <= 0x9F) || ch == 0x2028 || ch == 0x2029;
}

bool isNoncharacter(char32_t ch)
{
    // The mask drops the plane and the lowest bit, so 0x1FFFE and 0x1FFFF both become 0xFFFE and
    // match, while 0xFFFD becomes 0xFFFC and does not.
    return (ch >= 0xFDD0 && ch <= 0xFDEF) || (ch & 0xFFFE) == 0xFFFE;
}

} // namespace

qsizetype codePointCount(const QString &text)
{
    // Starts from the unit count and takes one off per complete pair: "a𠀀" has 3 units and counts
    // 2.
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

std::optional<FaultyCharacter> firstFaultyCharacter(const QString &text, bool memo)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(ch, text.at(i + 1));
            // The position reported for a pair is that of its high surrogate.
            if (isNoncharacter(code))
                return FaultyCharacter{TextFault::Noncharacter, i, code};
            ++i; // the pair is one character, never a control character
            continue;
        }
        // Complete pairs were consumed above, so a surrogate that gets here has no partner.
        if (ch.isSurrogate())
            return FaultyCharacter{TextFault::BrokenCharacter, i, code};
        if (isControl(code, memo))
            return FaultyCharacter{TextFault::ControlCharacter, i, code};
        if (isNoncharacter(code))
            return FaultyCharacter{TextFault::Noncharacter, i, code};
    }
    return std::nullopt;
}

QString characterCode(char32_t code)
{
    return u"U+"_s + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

namespace {

bool tooLong(const QString &text, int maxLength)
{
    // A text never has more code points than units, so the full count runs only when the units
    // exceed the limit. With a limit of 2, "𠀀𠀀" has 4 units but 2 characters and passes.
    return maxLength > 0 && text.size() > maxLength && codePointCount(text) > maxLength;
}

} // namespace

QString faultyCharacterName(const FaultyCharacter &faulty)
{
    const QString code = u"（"_s + characterCode(faulty.code) + u"）"_s;
    switch (faulty.fault) {
    case TextFault::BrokenCharacter:
        return u"不完整的字符"_s + code;
    case TextFault::Noncharacter:
        return u"非字符"_s + code;
    default:
        return u"控制字符"_s + code;
    }
}

QString visibleText(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        char32_t code = ch.unicode();
        qsizetype units = 1;
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(ch, text.at(i + 1));
            units = 2;
        }
        const bool blank = code == U'\t' || code == U'\n' || code == U'\r';
        // This is stricter than the storage rule: a zero-width space passes firstFaultyCharacter
        // but is not printable, so it is shown as its code.
        if (blank || (QChar::isPrint(code) && !isControl(code, true) && !isNoncharacter(code)))
            shown += QStringView(text).mid(i, units);
        else
            shown += QLatin1Char('<') + characterCode(code) + QLatin1Char('>');
        // Skips the second half of a pair; the loop itself adds the other step.
        i += units - 1;
    }
    return shown;
}

QString quotedValue(const QString &value)
{
    qsizetype end = value.size();
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value.at(i).unicode();
        if (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029) {
            end = i;
            break;
        }
    }
    qsizetype cut = 0;
    // Moves by whole characters, so the cut never splits a pair, and stops at the first line break
    // if that comes sooner.
    for (int characters = 0; cut < end && characters < kQuotedValueLength; ++characters) {
        const bool pair = value.at(cut).isHighSurrogate() && cut + 1 < end && value.at(cut + 1).isLowSurrogate();
        cut += pair ? 2 : 1;
    }
    // Codes are written after the cut, so the limit counts characters of the value and the result
    // can be longer: one NUL becomes the eight characters "<U+0000>".
    const QString shown = visibleText(value.left(cut));
    // Compared with the full size rather than `end`, so text dropped after a line break is marked
    // too: "abc\ndef" has cut 3 of 7 and shows "abc…".
    return cut < value.size() ? shown + QChar(0x2026) : shown;
}

TextFault textFault(const QString &text, int maxLength, bool memo)
{
    if (tooLong(text, maxLength))
        return TextFault::TooLong;
    const std::optional<FaultyCharacter> faulty = firstFaultyCharacter(text, memo);
    return faulty ? faulty->fault : TextFault::None;
}

std::optional<QString> storableTextProblem(const QString &field, const QString &text, int maxLength, bool memo)
{
    // Length is tested first, as in textFault, so both report the same problem for a text that is
    // too long and faulty.
    if (tooLong(text, maxLength))
        return u"【%1】的内容超过 %2 个字符，不能保存！"_s.arg(field, QString::number(maxLength));
    const std::optional<FaultyCharacter> faulty = firstFaultyCharacter(text, memo);
    if (!faulty)
        return std::nullopt;
    switch (faulty->fault) {
    case TextFault::BrokenCharacter:
        return u"【%1】含有不完整的字符，不能保存！"_s.arg(field);
    case TextFault::Noncharacter:
        return u"【%1】含有不能保存的%2！"_s.arg(field, faultyCharacterName(*faulty));
    default:
        return u"【%1】含有不能保存的控制字符！"_s.arg(field);
    }
}

std::optional<QString> searchTextProblem(const QString &field, const QString &text, int maxLength)
{
    if (tooLong(text, maxLength))
        return u"【%1】的查询内容超过 %2 个字符，不能查询！"_s.arg(field, QString::number(maxLength));
    // Searches pass false for memo, so a tab or line break is refused here even though a memo may
    // store it.
    const std::optional<FaultyCharacter> faulty = firstFaultyCharacter(text, false);
    if (!faulty)
        return std::nullopt;
    switch (faulty->fault) {
    case TextFault::BrokenCharacter:
        return u"【%1】的查询内容含有不完整的字符，不能查询！"_s.arg(field);
    case TextFault::Noncharacter:
        return u"【%1】的查询内容含有%2，不能查询！"_s.arg(field, faultyCharacterName(*faulty));
    default:
        return u"【%1】的查询内容含有控制字符，不能查询！"_s.arg(field);
    }
}
