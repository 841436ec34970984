#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// The string cipher of operator passwords and of the stored server password:
// AES-128, ECB, zero padding, upper-case hex text, with a fixed key. The
// plain text is taken as its GBK bytes.
class EAESError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cipher text with a pair that is not hexadecimal.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString encryptStr(const QString &s);

// The deciphered text including the zero bytes that padded the last block;
// callers wanting the plain text apply trimText. Throws EAESError when the
// byte count is not a multiple of 16, EConvertError on a non-hex pair.
QString decryptStr(const QString &s);

// The most characters a password may have so that its cipher text fits a
// column of `cipherLength` characters, whatever its characters: the cipher
// text takes two hex digits for each byte of the GBK text padded to whole
// blocks of 16 bytes, and a character takes at most two GBK bytes. A column
// of 255 characters holds 7 blocks (224 digits): 112 bytes, 56 characters.
int passwordLength(int cipherLength);

// The most characters of an operator's password, whose cipher text
// [管理员].[密码] holds: 56.
int operatorPasswordLength();

// Why `password` cannot become an operator's password, naming the field:
//   "【新密码】的内容超过 56 个字符，不能保存！"
//   "【新密码】含有不能保存的控制字符！", "【新密码】含有不完整的字符，不能保存！"
//   "【新密码】含有不能保存的字符“😀”！"   (a character GBK cannot hold,
//                                          which the cipher would turn into '?')
// nullopt when it can.
std::optional<QString> operatorPasswordProblem(const QString &field, const QString &password);
