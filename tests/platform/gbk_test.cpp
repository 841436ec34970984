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

TEST(TextUtil, TrimsControlCharactersAndBlanks)
{
    EXPECT_EQ(trimText(QString::fromLatin1(" pw\0\0\0", 6)), QStringLiteral("pw"));
    EXPECT_EQ(trimText(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    EXPECT_EQ(trimText(QString()), QString());
}
