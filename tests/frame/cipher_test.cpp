#include "frame/cipher.h"

#include "platform/text/textutil.h"

#include <gtest/gtest.h>

TEST(Cipher, KnownVectors)
{
    EXPECT_EQ(encryptStr(QString()), QString());
    EXPECT_EQ(decryptStr(QString()), QString());
    EXPECT_EQ(encryptStr(QStringLiteral("admin")), QStringLiteral("CE5C71A59C586178BF6D9B1C98854D21"));
    EXPECT_EQ(encryptStr(QStringLiteral("管理员")), QStringLiteral("A1624AD6C4C268B7C292B92DDE525BFB"));
}

TEST(Cipher, BlockLengths)
{
    EXPECT_EQ(encryptStr(QStringLiteral("0123456789abcdef")).size(), 32);
    EXPECT_EQ(encryptStr(QStringLiteral("0123456789abcdefg")).size(), 64);
    // A Chinese character counts two bytes: 8 of them fill one block.
    EXPECT_EQ(encryptStr(QStringLiteral("一二三四五六七八")).size(), 32);
    EXPECT_EQ(encryptStr(QStringLiteral("一二三四五六七八a")).size(), 64);
}

TEST(Cipher, RoundTripKeepsPaddingUntilTrimmed)
{
    const QString plain = QStringLiteral(" 口令 pw ");
    const QString back = decryptStr(encryptStr(plain));
    EXPECT_EQ(back.size() > plain.size(), true);
    EXPECT_TRUE(back.startsWith(plain));
    EXPECT_EQ(trimText(back), QStringLiteral("口令 pw"));
}

TEST(Cipher, LowerCaseCipherDecryptsAlike)
{
    const QString upper = encryptStr(QStringLiteral("admin"));
    EXPECT_EQ(decryptStr(upper.toLower()), decryptStr(upper));
    EXPECT_NE(upper.toLower(), upper);
}

TEST(Cipher, TrailingZerosInTheLastBlockDoNotChangeTheCipher)
{
    EXPECT_EQ(encryptStr(QString::fromLatin1("ab\0", 3)), encryptStr(QStringLiteral("ab")));
}

TEST(Cipher, BadCipherTexts)
{
    try {
        decryptStr(QString(30, QLatin1Char('A')));
        FAIL();
    } catch (const EAESError &e) {
        EXPECT_STREQ(e.what(), "Invalid buffer size for decryption");
    }
    // An odd length reads its last digit alone: 31 digits are 16 bytes.
    EXPECT_NO_THROW(decryptStr(QString(31, QLatin1Char('A'))));
    EXPECT_THROW(decryptStr(QStringLiteral("ZZ") + QString(30, QLatin1Char('A'))), EConvertError);
}
