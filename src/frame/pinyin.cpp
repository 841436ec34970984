/*
 * Turns a text into initials by encoding it to GBK bytes, classing them by numeric position in a
 * range table, and decoding the collected bytes again.
 */
#include "pinyin.h"

#include "platform/text/gbk.h"

namespace {

// Area-position code ranges (area * 100 + position) of the first-level
// characters, by initial. I, U and V start no syllable: their rows never match.
struct InitialRange {
    char letter;
    int low;
    int high;
};

constexpr InitialRange kInitials[] = {
    {'A', 1601, 1636}, {'B', 1637, 1832}, {'C', 1833, 2077}, {'D', 2078, 2273}, {'E', 2274, 2301},
    {'F', 2302, 2432}, {'G', 2433, 2593}, {'H', 2594, 2786}, {'I', 9999, 0},    {'J', 2787, 3105},
    {'K', 3106, 3211}, {'L', 3212, 3471}, {'M', 3472, 3634}, {'N', 3635, 3722}, {'O', 3723, 3729},
    {'P', 3730, 3857}, {'Q', 3858, 4026}, {'R', 4027, 4085}, {'S', 4086, 4389}, {'T', 4390, 4557},
    {'U', 9999, 0},    {'V', 9999, 0},    {'W', 4558, 4683}, {'X', 4684, 4924}, {'Y', 4925, 5248},
    {'Z', 5249, 5589},
};

} // namespace

QString getPyCode(const QString &s)
{
    const QByteArray in = Gbk::encode(s);
    QByteArray out;
    out.reserve(in.size());
    qsizetype i = 0;
    while (i < in.size()) {
        const int b1 = static_cast<unsigned char>(in.at(i));
        const int b2 = i + 1 < in.size() ? static_cast<unsigned char>(in.at(i + 1)) : 0;
        // A pair whose second byte is below 160 goes out in two turns, one byte each. A lone last
        // byte gets b2 = 0 and is copied here too.
        if (b1 < 160 || b2 < 160) {
            out.append(static_cast<char>(b1));
            ++i;
            continue;
        }
        // Bytes 176 and 161 give 16 * 100 + 1 = 1601, the first code of row A.
        const int code = (b1 - 160) * 100 + (b2 - 160);
        // A code in no row appends nothing, yet its two bytes are consumed.
        for (const auto &r : kInitials) {
            if (r.low <= code && code <= r.high) {
                out.append(r.letter);
                break;
            }
        }
        i += 2;
    }
    return Gbk::decode(out);
}
