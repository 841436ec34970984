#pragma once

#include <QString>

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
