/*
 * Turns text into upper-case hex cipher text and back, and works out how long an operator's
 * password may be. Both directions share runAes, which handles whole 16-byte blocks only:
 * encryptStr pads the GBK bytes with zeros beforehand, and decryptStr checks the byte count. The
 * length limit follows from the width of the column that stores the cipher text.
 */
#include "cipher.h"

#include "platform/db/schema.h"
#include "platform/text/gbk.h"
#include "platform/text/storabletext.h"

#include <openssl/evp.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Only the first 16 bytes of the key text take part.
constexpr char kKeyText[] = "mqv508172pxtyrewuioghbncvkzlqae";

QByteArray runAes(const QByteArray &in, bool encrypt)
{
    unsigned char key[16] = {};
    for (int i = 0; i < 16 && kKeyText[i]; ++i)
        key[i] = static_cast<unsigned char>(kKeyText[i]);

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        throw EAESError("AES initialisation failed");
    // With the library's own padding off, input that is not a multiple of 16 bytes makes the final
    // call fail.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);

    // One block more than the input leaves room for what the update and final calls may write; the
    // buffer is then cut to the bytes written.
    QByteArray out(in.size() + 16, '\0');
    int len = 0;
    int total = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                         reinterpret_cast<const unsigned char *>(in.constData()), static_cast<int>(in.size())) != 1)
        throw EAESError("AES failed");
    total = len;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) != 1)
        throw EAESError("AES failed");
    total += len;
    out.resize(total);
    return out;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString encryptStr(const QString &s)
{
    QByteArray plain = Gbk::encode(s);
    if (plain.isEmpty())
        return {};
    // Text of 5 bytes gets 11 zeros and becomes 32 hex digits. Text that already fills its blocks
    // gets no extra block.
    const qsizetype rest = plain.size() % 16;
    if (rest != 0)
        plain.append(16 - rest, '\0');
    return QString::fromLatin1(runAes(plain, true).toHex().toUpper());
}

QString decryptStr(const QString &s)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < s.size(); i += 2) {
        // An odd last digit forms a byte by itself: "ABC" gives AB and 0C.
        const qsizetype len = std::min<qsizetype>(2, s.size() - i);
        int value = 0;
        for (qsizetype j = 0; j < len; ++j) {
            const int d = hexDigit(s.at(i + j));
            if (d < 0)
                throw EConvertError(u"'%1' is not a valid integer value"_s.arg(s.mid(i, len)).toStdString());
            value = value * 16 + d;
        }
        bytes.append(static_cast<char>(value));
    }
    if (bytes.isEmpty())
        return {};
    if (bytes.size() % 16 != 0)
        throw EAESError("Invalid buffer size for decryption");
    return Gbk::decode(runAes(bytes, false));
}

int passwordLength(int cipherLength)
{
    constexpr int kBlock = 16;
    // The order of the divisions matters, as it drops partial blocks: 50 characters hold 25 bytes,
    // so 1 block, 16 bytes, and 8 characters at two bytes each.
    const int bytes = cipherLength / 2 / kBlock * kBlock;
    return bytes / 2;
}

int operatorPasswordLength()
{
    return passwordLength(textLength(u"管理员"_s, u"密码"_s));
}

std::optional<QString> operatorPasswordProblem(const QString &field, const QString &password)
{
    if (const std::optional<QString> problem = storableTextProblem(field, password, operatorPasswordLength(), false))
        return problem;
    // Checked after the length and control characters, so those problems are named first.
    const QString unencodable = Gbk::firstUnencodable(password);
    if (!unencodable.isEmpty())
        return u"【%1】含有不能保存的字符“%2”！"_s.arg(field, unencodable);
    return std::nullopt;
}
