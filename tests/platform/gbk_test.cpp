/*
 * Checks the GBK and GB18030 codecs against known byte sequences and by round trip, and trimText
 * against blanks and control characters. GBK loses what it has no code for, writing '?' instead,
 * and firstUnencodable tells which character comes first; GB18030 must give every sample back
 * unchanged and match GBK byte for byte on text both can hold.
 */
#include "platform/text/gbk.h"
#include "platform/text/textutil.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Gbk, RoundTripsChineseText)
{
    const QString text = u"总公司\\销售部 A1"_s;
    const QByteArray bytes = Gbk::encode(text);
    EXPECT_EQ(bytes.left(2), QByteArray("\xD7\xDC")); // 总
    // Three Chinese characters at two bytes each, one backslash, three more characters, then the
    // blank and A1: 6 + 1 + 6 + 3 = 16.
    EXPECT_EQ(bytes.size(), 3 * 2 + 1 + 3 * 2 + 3);
    EXPECT_EQ(Gbk::decode(bytes), text);
}

TEST(Gbk, ReplacesWhatGbkCannotHold)
{
    // The emoji is two UTF-16 units in the QString, yet it must give one '?', not two.
    EXPECT_EQ(Gbk::encode(u"a\U0001F600b"_s), QByteArray("a?b"));
    EXPECT_EQ(Gbk::decode(QByteArray("a\x81")), u"a\uFFFD"_s);
}

TEST(Gbk, NamesTheFirstCharacterItCannotHold)
{
    const struct {
        QString text;
        QString missing;
    } cases[] = {
        {u"张三 A001,|#"_s, QString()},
        {QString(), QString()},
        {u"\U00020000明"_s, u"\U00020000"_s},
        {u"李\U0001F600四\U00020000"_s, u"\U0001F600"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Gbk::firstUnencodable(c.text), c.missing) << c.text.toStdString();
}

TEST(Gb18030, HoldsEveryCharacter)
{
    const QString texts[] = {
        u"总公司\\\U00020000部"_s, // 𠀀, outside GBK
        u"a\U0001F600b €"_s,
        u"O'Neil 张三\r\n"_s,
        QString(),
    };
    for (const QString &text : texts)
        EXPECT_EQ(Gb18030::decode(Gb18030::encode(text)), text) << text.toStdString();
    // 𠀀 is the four-byte sequence 95 32 82 36; the rest as in GBK.
    EXPECT_EQ(Gb18030::encode(u"总\U00020000"_s), QByteArray("\xD7\xDC\x95\x32\x82\x36"));
    EXPECT_EQ(Gb18030::decode(QByteArray("a\x81")), u"a\uFFFD"_s);
}

TEST(Gb18030, ReadsGbkTextUnchanged)
{
    const QString text = u"总公司\\销售部\t职务 A1 ０１"_s;
    EXPECT_EQ(Gb18030::decode(Gbk::encode(text)), text);
    EXPECT_EQ(Gb18030::encode(text), Gbk::encode(text));
}

TEST(TextUtil, TrimsControlCharactersAndBlanks)
{
    // The explicit length 6 keeps the three NULs in the string.
    EXPECT_EQ(trimText(QString::fromLatin1(" pw\0\0\0", 6)), u"pw"_s);
    EXPECT_EQ(trimText(u"\t a b \r\n"_s), u"a b"_s);
    EXPECT_EQ(trimText(QString()), QString());
}
