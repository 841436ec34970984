#pragma once

#include <QByteArray>
#include <QString>

// Conversion between the program's strings and the GBK code page (936) used by
// every text that leaves the program: cache files, exports, cipher input.
namespace Gbk {

// Characters GBK cannot represent become '?'.
QByteArray encode(const QString &text);

// Byte sequences that are not valid GBK become U+FFFD.
QString decode(const QByteArray &bytes);

} // namespace Gbk
