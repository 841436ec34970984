#include "storabletext.h"

using namespace Qt::StringLiterals;

namespace {

bool isControl(char16_t ch, bool memo)
{
    if (ch == 0x7F)
        return true;
    if (ch >= 0x20)
        return false;
    return !(memo && (ch == u'\t' || ch == u'\n' || ch == u'\r'));
}

} // namespace

qsizetype codePointCount(const QString &text)
{
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

TextFault textFault(const QString &text, int maxLength, bool memo)
{
    if (maxLength > 0 && text.size() > maxLength && codePointCount(text) > maxLength)
        return TextFault::TooLong;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate()) {
            if (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())
                return TextFault::BrokenCharacter;
            ++i; // the pair is one character, never a control character
            continue;
        }
        if (ch.isLowSurrogate())
            return TextFault::BrokenCharacter;
        if (isControl(ch.unicode(), memo))
            return TextFault::ControlCharacter;
    }
    return TextFault::None;
}

std::optional<QString> storableTextProblem(const QString &field, const QString &text, int maxLength, bool memo)
{
    switch (textFault(text, maxLength, memo)) {
    case TextFault::None:
        return std::nullopt;
    case TextFault::TooLong:
        return u"【%1】的内容超过 %2 个字符，不能保存！"_s.arg(field, QString::number(maxLength));
    case TextFault::ControlCharacter:
        return u"【%1】含有不能保存的控制字符！"_s.arg(field);
    case TextFault::BrokenCharacter:
        return u"【%1】含有不完整的字符，不能保存！"_s.arg(field);
    }
    return std::nullopt;
}

std::optional<QString> searchTextProblem(const QString &field, const QString &text, int maxLength)
{
    switch (textFault(text, maxLength, false)) {
    case TextFault::None:
        return std::nullopt;
    case TextFault::TooLong:
        return u"【%1】的查询内容超过 %2 个字符，不能查询！"_s.arg(field, QString::number(maxLength));
    case TextFault::ControlCharacter:
        return u"【%1】的查询内容含有控制字符，不能查询！"_s.arg(field);
    case TextFault::BrokenCharacter:
        return u"【%1】的查询内容含有不完整的字符，不能查询！"_s.arg(field);
    }
    return std::nullopt;
}
