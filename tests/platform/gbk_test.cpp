#include "platform/text/gbk.h"
#include "platform/text/textutil.h"

#include <gtest/gtest.h>

TEST(Gbk, RoundTripsChineseText)
{
    const QString text = QStringLiteral("总公司\\销售部 A1");
    const QByteArray bytes = Gbk::encode(text);
    EXPECT_EQ(bytes.left(2), QByteArray("\xD7\xDC")); // 总
    EXPECT_EQ(bytes.size(), 3 * 2 + 1 + 3 * 2 + 3);
    EXPECT_EQ(Gbk::decode(bytes), text);
}

TEST(Gbk, ReplacesWhatGbkCannotHold)
{
    EXPECT_EQ(Gbk::encode(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
    EXPECT_EQ(Gbk::decode(QByteArray("a\x81")), QStringLiteral("a\uFFFD"));
}

TEST(Gbk, NamesTheFirstCharacterItCannotHold)
{
    const struct {
        QString text;
        QString missing;
    } cases[] = {
        {QStringLiteral("张三 A001,|#"), QString()},
        {QString(), QString()},
        {QStringLiteral("\U00020000明"), QStringLiteral("\U00020000")},
        {QStringLiteral("李\U0001F600四\U00020000"), QStringLiteral("\U0001F600")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Gbk::firstUnencodable(c.text), c.missing) << c.text.toStdString();
}

TEST(Gb18030, HoldsEveryCharacter)
{
    const QString texts[] = {
        QStringLiteral("总公司\\\U00020000部"), // 𠀀, outside GBK
        QStringLiteral("a\U0001F600b €"),
        QStringLiteral("O'Neil 张三\r\n"),
        QString(),
    };
    for (const QString &text : texts)
        EXPECT_EQ(Gb18030::decode(Gb18030::encode(text)), text) << text.toStdString();
    // 𠀀 is the four-byte sequence 95 32 82 36; the rest as in GBK.
    EXPECT_EQ(Gb18030::encode(QStringLiteral("总\U00020000")), QByteArray("\xD7\xDC\x95\x32\x82\x36"));
    EXPECT_EQ(Gb18030::decode(QByteArray("a\x81")), QStringLiteral("a\uFFFD"));
}

TEST(Gb18030, ReadsGbkTextUnchanged)
{
    const QString text = QStringLiteral("总公司\\销售部\t职务 A1 ０１");
    EXPECT_EQ(Gb18030::decode(Gbk::encode(text)), text);
    EXPECT_EQ(Gb18030::encode(text), Gbk::encode(text));
}

TEST(TextUtil, TrimsControlCharactersAndBlanks)
{
    EXPECT_EQ(trimText(QString::fromLatin1(" pw\0\0\0", 6)), QStringLiteral("pw"));
    EXPECT_EQ(trimText(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    EXPECT_EQ(trimText(QString()), QString());
}
