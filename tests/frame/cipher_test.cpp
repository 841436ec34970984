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

TEST(Cipher, APasswordOfTheLimitFitsItsColumnWhateverItsCharacters)
{
    EXPECT_EQ(passwordLength(255), 56);
    EXPECT_EQ(passwordLength(32), 8);
    EXPECT_EQ(passwordLength(31), 0);
    EXPECT_EQ(operatorPasswordLength(), 56);
    // Two GBK bytes a character: 56 fit in 224 digits, 57 would take 256.
    EXPECT_EQ(encryptStr(QString(56, QChar(0x5BC6))).size(), 224);
    EXPECT_GT(encryptStr(QString(57, QChar(0x5BC6))).size(), 255);
    EXPECT_LE(encryptStr(QString(56, QLatin1Char('p'))).size(), 255);
}

TEST(Cipher, APasswordThatCannotBeStoredIsNamed)
{
    const struct {
        const char *what;
        QString password;
        const char *message; // nullptr: it can be stored
    } cases[] = {
        {"56 Chinese characters", QString(56, QChar(0x5BC6)), nullptr},
        {"blanks kept", QStringLiteral(" pw "), nullptr},
        {"57 letters", QString(57, QLatin1Char('p')), "【新密码】的内容超过 56 个字符，不能保存！"},
        {"a control character", QStringLiteral("p\tw"), "【新密码】含有不能保存的控制字符！"},
        {"half a character", QStringLiteral("pw") + QChar(0xD83D), "【新密码】含有不完整的字符，不能保存！"},
        {"a character GBK cannot hold", QStringLiteral("pw") + QString::fromUcs4(U"\U00020000"),
         "【新密码】含有不能保存的字符“\U00020000”！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> problem = operatorPasswordProblem(QStringLiteral("新密码"), c.password);
        if (c.message) {
            EXPECT_EQ(problem, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(problem, std::nullopt);
        }
    }
}
