#include "workbookole.h"
#include "workbookparts.h"

#include "platform/text/gbk.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

// The first worksheet of a BIFF workbook (.xls, Excel 5.0 to 2003): the
// "Workbook" (or "Book") stream of its compound file, read record by record.
// Only the records that hold values become cells, so a sheet costs its
// filled cells, whatever range its DIMENSION record declares. Numbers in a
// date or time format read as 'yyyy-MM-dd', 'yyyy-MM-dd hh:mm:ss' or
// 'hh:mm:ss', as in a .xlsx; booleans as TRUE and FALSE.
namespace workbookparts {

namespace {

enum : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kCodePage = 0x0042,
    kDateMode = 0x0022,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kNumber = 0x0203,
    kRk = 0x027E,
    kMulRk = 0x00BD,
    kLabelSst = 0x00FD,
    kLabel = 0x0204,
    kRString = 0x00D6,
    kBoolErr = 0x0205,
    kFormula = 0x0006,
    kString = 0x0207,
    // Records that may stand between a FORMULA and the STRING of its text.
    kShrFmla = 0x04BC,
    kArray = 0x0221,
    kTable = 0x0236,
};
constexpr qint64 kMaxRecord = 8224;

// The records of the stream from an offset, read through a window of the
// stream so that a record costs no read of its own.
class Records {
public:
    Records(CompoundStream &stream, qint64 at)
        : m_stream(stream), m_at(at)
    {
    }

    // The next record into type() and body(); false at the stream's end or
    // at a record that cannot be (then broken() is true).
    bool next()
    {
        const QByteArray head = bytes(m_at, 4);
        if (head.size() < 4)
            return false;
        m_type = qFromLittleEndian<quint16>(head.constData());
        const qint64 size = qFromLittleEndian<quint16>(head.constData() + 2);
        m_body = size > kMaxRecord ? QByteArray() : bytes(m_at + 4, size);
        if (m_body.size() != size) {
            m_broken = true;
            return false;
        }
        m_at += 4 + size;
        return true;
    }
    quint16 type() const { return m_type; }
    const QByteArray &body() const { return m_body; }
    bool broken() const { return m_broken; }
    qint64 position() const { return m_at; }
    void seek(qint64 at) { m_at = at; }

private:
    QByteArray bytes(qint64 at, qint64 length)
    {
        if (at < m_windowAt || at + length > m_windowAt + m_window.size()) {
            m_windowAt = at;
            m_window = m_stream.read(at, std::min(std::max<qint64>(length, 64 * 1024), m_stream.size() - at));
        }
        return m_window.mid(at - m_windowAt, length);
    }

    CompoundStream &m_stream;
    qint64 m_at;
    qint64 m_windowAt = 0;
    QByteArray m_window;
    quint16 m_type = 0;
    QByteArray m_body;
    bool m_broken = false;
};

double f64(const QByteArray &b, qint64 at)
{
    double value = 0;
    if (at + 8 <= b.size())
        std::memcpy(&value, b.constData() + at, 8); // little-endian, as the machine
    return value;
}

// An RK number: 30 bits of an integer or of a double's high half, perhaps
// divided by 100.
double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, 8);
    }
    return (rk & 0x01) ? value / 100 : value;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return u"#NULL!"_s;
    case 0x07: return u"#DIV/0!"_s;
    case 0x0F: return u"#VALUE!"_s;
    case 0x17: return u"#REF!"_s;
    case 0x1D: return u"#NAME?"_s;
    case 0x24: return u"#NUM!"_s;
    case 0x2A: return u"#N/A"_s;
    default: return {}; // no error Excel knows
    }
}

// The name Qt's decoders know a Windows code page by (BIFF5 keeps its
// texts in the workbook's code page); empty for one it does not know.
const char *codePageName(quint16 codePage)
{
    switch (codePage) {
    case 367: case 20127: return "US-ASCII";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1200: return "UTF-16LE";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: case 32769: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return "";
    }
}

// What the workbook's globals say about reading its cells.
struct Globals {
    bool biff8 = true;
    quint16 codePage = 1252;
    bool date1904 = false;
    QHash<int, NumberKind> formats; // custom number formats by id
    QList<quint16> xfFormats;       // the number format of each cell format
    QList<quint32> shared;          // the kept text of each shared text
    bool sharedRead = false;        // the shared string table was met
    std::optional<qint64> sheetAt;  // the first worksheet's BOF

    // Text in the workbook's code page (BIFF5 strings); nullopt for bytes
    // the code page does not read.
    std::optional<QString> decode(const QByteArray &bytes) const
    {
        if (codePage == 936)
            return Gbk::decode(bytes);
        QStringDecoder decoder(codePageName(codePage));
        QString text = decoder.decode(bytes);
        if (!decoder.isValid() || decoder.hasError())
            return std::nullopt;
        return text;
    }
    NumberKind kindOf(quint16 xf) const
    {
        if (xf >= xfFormats.size())
            return NumberKind::Number;
        const int id = xfFormats.at(xf);
        return formats.value(id, builtinFormatKind(id));
    }
};

// `count` characters at `at` of `b`: one byte each (the high bytes left out)
// or UTF-16LE; fewer when the record ends first. `at` moves past them.
QString characters(const QByteArray &b, qint64 &at, qint64 count, bool high)
{
    const qint64 width = high ? 2 : 1;
    count = std::max<qint64>(0, std::min(count, (std::max<qint64>(b.size(), at) - at) / width));
    const char *p = b.constData() + at;
    at += count * width;
    if (!high)
        return QString::fromLatin1(p, count);
    QString out(count, Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        out[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
    return out;
}

// A string of a cell record from `at`: BIFF8's unicode string (16-bit
// length, flags), BIFF5's bytes in the code page (16-bit length); nullopt
// when the record ends before the characters it declares.
std::optional<QString> recordString(const QByteArray &b, qint64 at, const Globals &g)
{
    if (at + (g.biff8 ? 3 : 2) > b.size())
        return std::nullopt;
    const qint64 count = littleU16(b, at);
    if (!g.biff8)
        return at + 2 + count <= b.size() ? g.decode(b.mid(at + 2, count)) : std::nullopt;
    const quint8 flags = quint8(b.at(at + 2));
    qint64 from = at + 3 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    QString text = characters(b, from, count, flags & 0x01);
    if (text.size() != count)
        return std::nullopt;
    return text;
}

// The shared string table, which goes on in CONTINUE records: a string's
// characters may break at a record's end, and the next record then starts
// with the flags byte of the rest.
class SharedStrings {
public:
    explicit SharedStrings(Records &records)
        : m_records(records), m_body(records.body())
    {
    }

    // The next string; nullopt when the records end first. Past `most`
    // characters the rest is read but left out.
    std::optional<QString> next(qsizetype most)
    {
        const std::optional<QByteArray> head = take(3);
        if (!head)
            return std::nullopt;
        qint64 count = littleU16(*head, 0);
        quint8 flags = quint8(head->at(2));
        const std::optional<QByteArray> runs = (flags & 0x08) ? take(2) : QByteArray(2, 0);
        const std::optional<QByteArray> ext = (flags & 0x04) ? take(4) : QByteArray(4, 0);
        if (!runs || !ext)
            return std::nullopt;
        QString text;
        while (count > 0) {
            if (m_at >= m_body.size()) {
                if (!nextBody() || m_body.isEmpty())
                    return std::nullopt;
                flags = (flags & ~0x01) | (quint8(m_body.at(0)) & 0x01);
                m_at = 1;
            }
            const qint64 before = count;
            const QString piece = characters(m_body, m_at, count, flags & 0x01);
            count -= piece.size();
            if (text.size() <= most)
                text += QStringView(piece).left(most + 1 - text.size());
            if (count == before && m_at < m_body.size())
                return std::nullopt; // half a character at the record's end
        }
        if (!take(4 * qint64(littleU16(*runs, 0)) + qint64(littleU32(*ext, 0))))
            return std::nullopt;
        return text;
    }

private:
    bool nextBody()
    {
        const qint64 at = m_records.position();
        if (!m_records.next() || m_records.type() != kContinue) {
            m_records.seek(at);
            return false;
        }
        m_body = m_records.body();
        m_at = 0;
        return true;
    }
    // `n` bytes, across record ends.
    std::optional<QByteArray> take(qint64 n)
    {
        QByteArray out;
        while (out.size() < n) {
            if (m_at >= m_body.size() && !nextBody())
                return std::nullopt;
            const qint64 piece = std::min(n - out.size(), m_body.size() - m_at);
            out += m_body.mid(m_at, piece);
            m_at += piece;
        }
        return out;
    }

    Records &m_records;
    QByteArray m_body;
    qint64 m_at = 8; // after the total and unique counts
};

// The workbook globals, up to their EOF.
bool readGlobals(Records &records, const WorkbookReader::Limits &limits, SheetCells &cells, Globals &g,
                 ReadFailure *failure)
{
    const auto beyond = [&](const QString &reason) {
        *failure = {ReadFailure::Kind::BeyondLimits, reason};
        return false;
    };
    const auto damaged = [&](const QString &reason) {
        *failure = {ReadFailure::Kind::Damaged, reason};
        return false;
    };
    bool ended = false;
    while (records.next()) {
        if (records.type() == kEof) {
            ended = true;
            break;
        }
        const QByteArray &b = records.body();
        switch (records.type()) {
        case kFilePass:
            *failure = {ReadFailure::Kind::Damaged, u"工作簿设有密码，无法读取！"_s};
            return false;
        case kCodePage:
            g.codePage = littleU16(b, 0);
            // BIFF5 keeps its texts in this code page: one no decoder reads
            // would turn them into other characters.
            if (!g.biff8 && !QStringDecoder(codePageName(g.codePage)).isValid())
                return damaged(u"工作簿的文字使用代码页%1，无法按原样读取！"_s.arg(g.codePage));
            break;
        case kDateMode:
            g.date1904 = littleU16(b, 0) == 1;
            break;
        case kFormat: {
            const QString code = g.biff8 ? recordString(b, 2, g).value_or(QString())
                                         : g.decode(b.mid(3, b.size() > 2 ? quint8(b.at(2)) : 0)).value_or(QString());
            g.formats.insert(littleU16(b, 0), formatCodeKind(code));
            break;
        }
        case kXf:
            if (g.xfFormats.size() >= limits.styles)
                return beyond(u"工作簿中的单元格格式多于%1个！"_s.arg(limits.styles));
            g.xfFormats.append(littleU16(b, 2));
            break;
        case kBoundSheet:
            if (!g.sheetAt && b.size() >= 6 && quint8(b.at(5)) == 0)
                g.sheetAt = littleU32(b, 0);
            break;
        case kSst: {
            // A second table would renumber the texts the cells name.
            if (g.sharedRead)
                return damaged(u"工作簿中有两个共享文字表，无法确定单元格引用的文字！"_s);
            g.sharedRead = true;
            const qint64 unique = littleU32(b, 4);
            SharedStrings strings(records);
            for (qint64 i = 0; i < unique; ++i) {
                if (g.shared.size() >= limits.sharedStrings)
                    return beyond(u"工作簿中的文字多于%1条！"_s.arg(limits.sharedStrings));
                // A text cut short, or missing though the table counts it, would
                // leave every cell that names it empty.
                const std::optional<QString> text = strings.next(limits.cellChars);
                if (!text)
                    return damaged(u"共享文字表已损坏：应有%1条文字，第%2条不完整或缺失！"_s.arg(unique).arg(i + 1));
                if (text->size() > limits.cellChars)
                    return beyond(longSharedText(i, limits));
                const std::optional<quint32> number = cells.keep(*text, u"工作簿中的第%1条文字"_s.arg(i + 1));
                if (!number) {
                    *failure = cells.failure();
                    return false;
                }
                g.shared.append(*number);
            }
            break;
        }
        default:
            break;
        }
    }
    if (!ended && !records.broken())
        return damaged(u"工作簿的全局记录没有结束记录，文件不完整！"_s);
    return true;
}

// The first worksheet's values into `cells`.
bool readSheetRecords(Records &records, const Globals &g, SheetCells &cells, ReadFailure *failure)
{
    const auto number = [&](quint16 xf, double value) {
        const NumberKind kind = g.kindOf(xf);
        if (kind != NumberKind::Number) {
            const QString date = serialText(value, kind, g.date1904);
            if (!date.isEmpty())
                return date;
        }
        return numberText(value);
    };
    const auto damaged = [&](const QString &reason) {
        *failure = {ReadFailure::Kind::Damaged, reason};
        return false;
    };
    // A value record too short for its value, or a number that is none.
    const auto brokenCell = [&](quint16 row, quint16 column) {
        return damaged(u"工作表的单元格%1的记录已损坏！"_s.arg(cellName(row, column)));
    };
    // A value record whose value is none Excel writes: a type or an error
    // code it does not know.
    const auto unknownValue = [&](quint16 row, quint16 column) {
        return damaged(u"工作表的单元格%1的值无法识别，记录已损坏！"_s.arg(cellName(row, column)));
    };
    // A formula whose text follows in the next STRING record, by its cell.
    bool stringPending = false;
    quint16 pendingRow = 0;
    quint16 pendingColumn = 0;
    bool ended = false;
    while (records.next()) {
        if (records.type() == kEof) {
            ended = true;
            break;
        }
        const QByteArray &b = records.body();
        const quint16 row = littleU16(b, 0);
        const quint16 column = littleU16(b, 2);
        // A formula's text comes in the STRING record right after it (after
        // the shared or array formula it uses, if any): any other record
        // means it is missing, and the cell would read as empty.
        if (stringPending && records.type() != kString && records.type() != kShrFmla
            && records.type() != kArray && records.type() != kTable)
            return damaged(u"工作表的单元格%1是公式，它的文字结果缺失，记录已损坏！"_s.arg(
                cellName(pendingRow, pendingColumn)));
        bool kept = true;
        switch (records.type()) {
        case kNumber:
            if (b.size() < 14 || !std::isfinite(f64(b, 6)))
                return brokenCell(row, column);
            kept = cells.put(row, column, number(littleU16(b, 4), f64(b, 6)));
            break;
        case kRk:
            if (b.size() < 10 || !std::isfinite(rkValue(littleU32(b, 6))))
                return brokenCell(row, column);
            kept = cells.put(row, column, number(littleU16(b, 4), rkValue(littleU32(b, 6))));
            break;
        case kMulRk: {
            // Row, first column, 6 bytes a value, last column: at least one
            // value, and as many as the columns it names.
            const qint64 values = (b.size() - 6) / 6;
            if (b.size() < 12 || (b.size() - 6) % 6 != 0 || littleU16(b, b.size() - 2) != column + values - 1)
                return brokenCell(row, column);
            for (qint64 i = 0; i < values; ++i) {
                if (!std::isfinite(rkValue(littleU32(b, 4 + 6 * i + 2))))
                    return brokenCell(row, quint16(column + i));
            }
            for (qint64 at = 4, c = column; kept && at + 6 <= b.size() - 2; at += 6, ++c)
                kept = cells.put(row, c, number(littleU16(b, at), rkValue(littleU32(b, at + 2))));
            break;
        }
        case kLabelSst: {
            if (b.size() < 10)
                return brokenCell(row, column);
            const quint32 index = littleU32(b, 6);
            if (index >= quint32(g.shared.size()))
                return damaged(u"工作表的单元格%1引用的第%2条共享文字不存在！"_s.arg(cellName(row, column))
                                   .arg(qint64(index) + 1));
            kept = cells.place(row, column, g.shared.at(index));
            break;
        }
        case kLabel:
        case kRString: {
            const std::optional<QString> text = recordString(b, 6, g);
            if (!text)
                return brokenCell(row, column);
            kept = cells.put(row, column, *text);
            break;
        }
        case kBoolErr: {
            // A boolean (0 or 1) or an error code (flag 1).
            if (b.size() < 8)
                return brokenCell(row, column);
            const quint8 value = quint8(b.at(6));
            const quint8 isError = quint8(b.at(7));
            if (isError > 1 || (isError ? errorText(value).isEmpty() : value > 1))
                return unknownValue(row, column);
            kept = cells.put(row, column, isError ? errorText(value) : (value ? u"TRUE"_s : u"FALSE"_s));
            break;
        }
        case kFormula:
            if (b.size() < 14)
                return brokenCell(row, column);
            if (littleU16(b, 12) != 0xFFFF) {
                if (!std::isfinite(f64(b, 6)))
                    return brokenCell(row, column);
                kept = cells.put(row, column, number(littleU16(b, 4), f64(b, 6)));
            } else {
                // The result's type: a text (in the STRING record that
                // follows), a boolean, an error, or the empty text.
                const quint8 value = quint8(b.at(8));
                switch (quint8(b.at(6))) {
                case 0:
                    stringPending = true;
                    pendingRow = row;
                    pendingColumn = column;
                    break;
                case 1:
                    if (value > 1)
                        return unknownValue(row, column);
                    kept = cells.put(row, column, value ? u"TRUE"_s : u"FALSE"_s);
                    break;
                case 2:
                    if (errorText(value).isEmpty())
                        return unknownValue(row, column);
                    kept = cells.put(row, column, errorText(value));
                    break;
                case 3:
                    break;
                default:
                    return unknownValue(row, column);
                }
            }
            break;
        case kString:
            if (stringPending) {
                const std::optional<QString> text = recordString(b, 0, g);
                if (!text)
                    return brokenCell(pendingRow, pendingColumn);
                kept = cells.put(pendingRow, pendingColumn, *text);
            }
            stringPending = false;
            break;
        default:
            break;
        }
        if (!kept) {
            *failure = cells.failure();
            return false;
        }
    }
    if (!ended && !records.broken())
        return damaged(u"工作表没有结束记录，文件不完整！"_s);
    if (stringPending)
        return damaged(u"工作表的单元格%1是公式，它的文字结果缺失，记录已损坏！"_s.arg(
            cellName(pendingRow, pendingColumn)));
    return true;
}

} // namespace

std::optional<WorkbookReader> readXls(const QString &path, const WorkbookReader::Limits &limits,
                                      ReadFailure *failure)
{
    const auto damaged = [&](const QString &reason) -> std::optional<WorkbookReader> {
        *failure = {ReadFailure::Kind::Damaged, reason};
        return std::nullopt;
    };
    std::optional<CompoundStream> stream = CompoundStream::open(path, {u"Workbook"_s, u"Book"_s});
    if (!stream)
        return std::nullopt;
    Records records(*stream, 0);
    if (!records.next() || records.type() != kBof || littleU16(records.body(), 2) != 0x0005)
        return std::nullopt; // no BIFF5 or BIFF8 workbook globals
    Globals globals;
    const quint16 version = littleU16(records.body(), 0);
    if (version != 0x0600 && version != 0x0500)
        return damaged(u"不支持这种版本的 Excel 工作簿（请另存为 .xlsx 或 Excel 97-2003 工作簿）！"_s);
    globals.biff8 = version == 0x0600;
    SheetCells cells(limits);
    if (!readGlobals(records, limits, cells, globals, failure))
        return std::nullopt;
    if (records.broken())
        return damaged(u"工作簿的记录已损坏！"_s);
    if (!globals.sheetAt)
        return damaged(u"工作簿中没有工作表！"_s);
    cells.setDate1904(globals.date1904);
    records.seek(*globals.sheetAt);
    if (!records.next() || records.type() != kBof)
        return damaged(u"无法读取第一个工作表！"_s);
    if (!readSheetRecords(records, globals, cells, failure))
        return std::nullopt;
    if (records.broken())
        return damaged(u"工作表的记录已损坏！"_s);
    if (!cells.sort()) {
        *failure = cells.failure();
        return std::nullopt;
    }
    return cells.take();
}

} // namespace workbookparts
