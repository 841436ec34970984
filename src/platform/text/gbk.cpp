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

// One converter to GBK per thread, opened once: the check below runs for
// every value of a list.
class GbkChecker {
public:
    GbkChecker()
        : m_cd(iconv_open("GBK", "UTF-32LE"))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert from UTF-32LE to GBK");
    }
    ~GbkChecker() { iconv_close(m_cd); }
    GbkChecker(const GbkChecker &) = delete;
    GbkChecker &operator=(const GbkChecker &) = delete;

    // The position (in code points) of the first character without a GBK
    // form, or -1.
    qsizetype firstFailure(const QList<uint> &ucs4)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *inPtr = reinterpret_cast<char *>(const_cast<uint *>(ucs4.constData()));
        size_t inLeft = static_cast<size_t>(ucs4.size()) * sizeof(uint);
        const char *start = inPtr;
        char buffer[1024];
        while (inLeft > 0) {
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) && errno != E2BIG)
                return static_cast<qsizetype>((inPtr - start) / static_cast<qsizetype>(sizeof(uint)));
        }
        return -1;
    }

private:
    iconv_t m_cd;
};

} // namespace

namespace Gbk {

QByteArray encode(const QString &text)
{
    return fromText("GBK", text);
}

QString firstUnencodable(const QString &text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return {};
    thread_local GbkChecker checker;
    const QList<uint> ucs4 = text.toUcs4();
    const qsizetype at = checker.firstFailure(ucs4);
    if (at < 0)
        return {};
    const char32_t ch = ucs4.at(at);
    return QString::fromUcs4(&ch, 1);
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
