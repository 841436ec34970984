#include "gbk.h"

#include <QList>

#include <iconv.h>

#include <algorithm>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace {

// One conversion through iconv; `replacement` is written for every input unit
// that cannot be converted, and `unitSize` input bytes are skipped for it.
QByteArray convert(const char *to, const char *from, const QByteArray &in,
                   const QByteArray &replacement, size_t unitSize)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);

    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char buffer[1024];
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: an input unit that has no counterpart.
            out.append(replacement);
            size_t skip = std::min(unitSize, inLeft);
            inPtr += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

// Converting from UTF-32 lets an unconvertible character be skipped as one unit.
QByteArray fromText(const char *to, const QString &text)
{
    const QList<uint> ucs4 = text.toUcs4();
    const QByteArray in(reinterpret_cast<const char *>(ucs4.constData()),
                        static_cast<qsizetype>(ucs4.size() * sizeof(uint)));
    return convert(to, "UTF-32LE", in, QByteArrayLiteral("?"), 4);
}

QString toText(const char *from, const QByteArray &bytes)
{
    return QString::fromUtf8(convert("UTF-8", from, bytes, QByteArrayLiteral("\xEF\xBF\xBD"), 1));
}

} // namespace

namespace Gbk {

QByteArray encode(const QString &text)
{
    return fromText("GBK", text);
}

QString decode(const QByteArray &bytes)
{
    return toText("GBK", bytes);
}

} // namespace Gbk

namespace Gb18030 {

QByteArray encode(const QString &text)
{
    return fromText("GB18030", text);
}

QString decode(const QByteArray &bytes)
{
    return toText("GB18030", bytes);
}

} // namespace Gb18030
