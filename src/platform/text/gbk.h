#pragma once

#include <QByteArray>
#include <QString>

// Conversion between the program's strings and the GBK code page (936) used by
// the texts that leave the program for others: exports, bank lists, cipher
// input.
namespace Gbk {

// Characters GBK cannot represent become '?'.
QByteArray encode(const QString &text);

// Byte sequences that are not valid GBK become U+FFFD.
QString decode(const QByteArray &bytes);

// The first character of `text` that GBK cannot hold (one or two UTF-16
// units, 𠀀 for example); an empty text when GBK holds every character.
// Texts that leave the program in GBK are checked with it first, so that
// none of them is written with '?' in place of a character.
QString firstUnencodable(const QString &text);

} // namespace Gbk

// GB18030, the superset of GBK that holds every Unicode character (𠀀 and
// the rest outside GBK as four-byte sequences; GBK text is GB18030 byte for
// byte). The program's own cache files (trees, dictionary lists) use it, so
// they lose no character and still read the GBK files written before.
namespace Gb18030 {

QByteArray encode(const QString &text);

// Byte sequences that are not valid GB18030 become U+FFFD.
QString decode(const QByteArray &bytes);

} // namespace Gb18030
