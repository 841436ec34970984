/*
 * Checks the text cipher used for operator passwords: encryptStr turns text into upper-case hex
 * digits, 32 for each 16-byte block, and decryptStr turns them back. Fixed vectors and block
 * counts come first, then round trips and malformed input. The last two tests tie the block
 * arithmetic to the width of the password column and to operatorPasswordProblem, which gives the
 * reason why a password cannot be stored.
 */
#include "frame/cipher.h"

#include "platform/text/textutil.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Cipher, KnownVectors)
{
    EXPECT_EQ(encryptStr(QString()), QString());
    EXPECT_EQ(decryptStr(QString()), QString());
    EXPECT_EQ(encryptStr(u"admin"_s), u"CE5C71A59C586178BF6D9B1C98854D21"_s);
    EXPECT_EQ(encryptStr(u"管理员"_s), u"A1624AD6C4C268B7C292B92DDE525BFB"_s);
}

TEST(Cipher, BlockLengths)
{
    // Exactly 16 bytes stay one block, with no extra block of padding; the 17th byte starts a
    // second one.
    EXPECT_EQ(encryptStr(u"0123456789abcdef"_s).size(), 32);
    EXPECT_EQ(encryptStr(u"0123456789abcdefg"_s).size(), 64);
    // A Chinese character counts two bytes: 8 of them fill one block.
    EXPECT_EQ(encryptStr(u"一二三四五六七八"_s).size(), 32);
    EXPECT_EQ(encryptStr(u"一二三四五六七八a"_s).size(), 64);
}

TEST(Cipher, RoundTripKeepsPaddingUntilTrimmed)
{
    // These 9 GBK bytes are filled up to 16, and decryptStr leaves the filling on; trimText takes
    // it off together with the outer blanks.
    const QString plain = u" 口令 pw "_s;
    const QString back = decryptStr(encryptStr(plain));
    EXPECT_EQ(back.size() > plain.size(), true);
    EXPECT_TRUE(back.startsWith(plain));
    EXPECT_EQ(trimText(back), u"口令 pw"_s);
}

TEST(Cipher, LowerCaseCipherDecryptsAlike)
{
    const QString upper = encryptStr(u"admin"_s);
    EXPECT_EQ(decryptStr(upper.toLower()), decryptStr(upper));
    EXPECT_NE(upper.toLower(), upper);
}

TEST(Cipher, TrailingZerosInTheLastBlockDoNotChangeTheCipher)
{
    // The explicit length 3 keeps the NUL in the text.
    EXPECT_EQ(encryptStr(QString::fromLatin1("ab\0", 3)), encryptStr(u"ab"_s));
}

TEST(Cipher, BadCipherTexts)
{
    // 30 digits make 15 bytes, no whole block. EXPECT_THROW alone would not check the message,
    // hence the try block.
    try {
        decryptStr(QString(30, QLatin1Char('A')));
        FAIL();
    } catch (const EAESError &e) {
        EXPECT_STREQ(e.what(), "Invalid buffer size for decryption");
    }
    // An odd length reads its last digit alone: 31 digits are 16 bytes.
    EXPECT_NO_THROW(decryptStr(QString(31, QLatin1Char('A'))));
    EXPECT_THROW(decryptStr(u"ZZ"_s + QString(30, QLatin1Char('A'))), EConvertError);
}

TEST(Cipher, APasswordOfTheLimitFitsItsColumnWhateverItsCharacters)
{
    // 255 digits hold 7 whole blocks of 32, so 7 * 16 = 112 bytes or 56 two-byte characters.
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
    // The limit counts characters, not bytes: 57 letters are refused although they would need only
    // 4 blocks, or 128 digits.
    const struct {
        const char *what;
        QString password;
        const char *message; // nullptr: it can be stored
    } cases[] = {
        {"56 Chinese characters", QString(56, QChar(0x5BC6)), nullptr},
        {"blanks kept", u" pw "_s, nullptr},
        {"57 letters", QString(57, QLatin1Char('p')), "【新密码】的内容超过 56 个字符，不能保存！"},
        {"a control character", u"p\tw"_s, "【新密码】含有不能保存的控制字符！"},
        {"half a character", u"pw"_s + QChar(0xD83D), "【新密码】含有不完整的字符，不能保存！"},
        {"a character GBK cannot hold", u"pw"_s + QString::fromUcs4(U"\U00020000"),
         "【新密码】含有不能保存的字符“\U00020000”！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> problem = operatorPasswordProblem(u"新密码"_s, c.password);
        if (c.message) {
            EXPECT_EQ(problem, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(problem, std::nullopt);
        }
    }
}
