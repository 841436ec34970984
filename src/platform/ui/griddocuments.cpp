#include "griddocuments.h"

#include "gridexport.h"

#include "platform/text/gbk.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QLatin1String kCrLf("\r\n");

// The GBK bytes of one character, empty when GBK has none. Remembered,
// since a grid repeats few distinct characters many times.
QByteArray gbkOf(char32_t ch, QHash<char32_t, QByteArray> &cache)
{
    auto it = cache.constFind(ch);
    if (it != cache.constEnd())
        return *it;
    const QByteArray bytes = Gbk::encode(QString::fromUcs4(&ch, 1));
    const QByteArray known = bytes == "?" ? QByteArray() : bytes;
    cache.insert(ch, known);
    return known;
}

// ---- text

bool breaksLine(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The text copied only when it holds a tab or line break.
QString flattened(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), breaksLine))
        return text;
    QString out = text;
    for (QChar &c : out) {
        if (breaksLine(c))
            c = QLatin1Char(' ');
    }
    return out;
}

// ---- HTML

QString htmlEscaped(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return out;
}

QString htmlAlign(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return u" align=\"right\""_s;
    if (alignment & Qt::AlignHCenter)
        return u" align=\"center\""_s;
    return {};
}

// Replaces every character GBK cannot hold by an HTML character reference.
QString withReferences(const QString &page)
{
    QHash<char32_t, QByteArray> cache;
    QString out;
    out.reserve(page.size());
    for (char32_t ch : page.toUcs4()) {
        if (ch >= 0x80 && gbkOf(ch, cache).isEmpty())
            out += u"&#%1;"_s.arg(static_cast<uint>(ch));
        else
            out += QString::fromUcs4(&ch, 1);
    }
    return out;
}

// ---- RTF

constexpr int kTwipsPerPixel = 15;

// Writes text for an RTF body: control characters escaped, everything
// beyond ASCII as \uN followed by its GBK bytes (or '?').
class RtfText {
public:
    void append(QByteArray &out, const QString &text)
    {
        for (char32_t ch : text.toUcs4()) {
            if (ch == '\\' || ch == '{' || ch == '}') {
                out += '\\';
                out += static_cast<char>(ch);
            } else if (ch == '\t') {
                out += "\\tab ";
            } else if (ch == '\n') {
                out += "\\line ";
            } else if (ch < 0x20) {
                continue;
            } else if (ch < 0x80) {
                out += static_cast<char>(ch);
            } else {
                appendUnicode(out, ch);
            }
        }
    }

private:
    void appendUnicode(QByteArray &out, char32_t ch)
    {
        QByteArray fallback = gbkOf(ch, m_cache);
        if (fallback.isEmpty())
            fallback = "?";
        // \uN counts its fallback in bytes given by \ucN; a character outside
        // the basic plane is written as its two UTF-16 halves.
        const QString units = QString::fromUcs4(&ch, 1);
        const int skip = units.size() == 1 ? static_cast<int>(fallback.size()) : 1;
        if (skip != m_skip) {
            out += "\\uc" + QByteArray::number(skip);
            m_skip = skip;
        }
        for (qsizetype i = 0; i < units.size(); ++i) {
            out += "\\u" + QByteArray::number(static_cast<qint16>(units.at(i).unicode()));
            if (units.size() == 1) {
                for (char b : fallback)
                    out += "\\'" + QByteArray::number(static_cast<uchar>(b), 16).rightJustified(2, '0');
            } else {
                out += '?';
            }
        }
    }

    QHash<char32_t, QByteArray> m_cache;
    int m_skip = 1;
};

QByteArray rtfRowStart(const GridSnapshot &grid, bool header)
{
    QByteArray out = "\\trowd\\trgaph60\\trleft0";
    if (header)
        out += "\\trhdr";
    int right = 0;
    for (const auto &column : grid.columns) {
        right += qMax(1, column.width) * kTwipsPerPixel;
        out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
               "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx"
            + QByteArray::number(right);
    }
    return out + "\r\n";
}

QByteArray rtfAlign(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return "\\qr";
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    return "\\ql";
}

} // namespace

namespace {

// A spreadsheet opening an exported file (text, HTML or RTF) runs a cell
// beginning with =, +, - or @
// as a formula; a text beginning so (a column title, a text cell) gets a
// leading apostrophe, which spreadsheets read as "this is text" and do not
// show.
QString guardedText(const QString &text)
{
    if (text.isEmpty() || !QStringView(u"=+-@").contains(text.front()))
        return text;
    return QLatin1Char('\'') + text;
}

// A cell as a text export writes it: a number in a number column ("-5") as
// it is, anything else guarded.
QString guardedCell(const GridSnapshot &grid, qsizetype row, qsizetype column, const QString &text)
{
    if (grid.columns.at(column).numeric) {
        bool ok = false;
        const double number = grid.rows.at(row).at(column).toDouble(&ok);
        if (ok && std::isfinite(number))
            return text;
    }
    return guardedText(text);
}

} // namespace

QByteArray gridToText(const GridSnapshot &grid, const TextExportOptions &options)
{
    QString out;
    QStringList cells;
    for (const auto &column : grid.columns)
        cells.append(guardedText(flattened(column.title)));
    out += cells.join(QLatin1Char('\t'));
    for (qsizetype r = 0; r < grid.rows.size(); ++r) {
        cells.clear();
        for (qsizetype c = 0; c < grid.columns.size(); ++c)
            cells.append(guardedCell(grid, r, c, flattened(grid.displayText(r, c))));
        out += kCrLf + cells.join(QLatin1Char('\t'));
    }
    if (options.breakAfterLastLine)
        out += kCrLf;
    const QByteArray bytes = Gbk::encode(out);
    // Encoding writes '?' for what GBK lacks; only then look for the character.
    if (options.refuseOutsideGbk && bytes.count('?') != out.count(QLatin1Char('?')))
        throw ExportError(u"字符“%1”不能以GBK编码写入文本文件"_s.arg(Gbk::firstUnencodable(out)));
    return bytes;
}

QByteArray gridToHtml(const GridSnapshot &grid)
{
    QString page;
    page += u"<html>\r\n<head>\r\n"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GBK\">\r\n"_s;
    page += u"<title>%1</title>\r\n</head>\r\n<body>\r\n"_s.arg(htmlEscaped(grid.title));
    page += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                           "style=\"border-collapse:collapse\">\r\n<tr>"_s;
    for (const auto &column : grid.columns)
        page += u"<th width=\"%1\">%2</th>"_s.arg(column.width).arg(htmlEscaped(guardedText(column.title)));
    page += u"</tr>\r\n"_s;
    for (qsizetype r = 0; r < grid.rows.size(); ++r) {
        page += u"<tr>"_s;
        for (qsizetype c = 0; c < grid.columns.size(); ++c) {
            const QString text = guardedCell(grid, r, c, grid.displayText(r, c));
            // An empty cell keeps its borders only with some content.
            page += u"<td%1>%2</td>"_s
                        .arg(htmlAlign(grid.columns.at(c).alignment),
                             text.isEmpty() ? u"&nbsp;"_s : htmlEscaped(text));
        }
        page += u"</tr>\r\n"_s;
    }
    page += u"</table>\r\n</body>\r\n</html>\r\n"_s;

    QByteArray bytes = Gbk::encode(page);
    // Encoding writes '?' for what GBK lacks; only then look character by character.
    if (bytes.count('?') != page.count(QLatin1Char('?')))
        bytes = Gbk::encode(withReferences(page));
    return bytes;
}

QByteArray gridToRtf(const GridSnapshot &grid)
{
    RtfText text;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\r\n"
                     "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n"
                     "\\viewkind4\\f0\\fs20\r\n";
    out += rtfRowStart(grid, true);
    for (const auto &column : grid.columns) {
        out += "\\pard\\intbl\\qc\\b ";
        text.append(out, guardedText(column.title));
        out += "\\b0\\cell\r\n";
    }
    out += "\\row\r\n";
    const QByteArray rowStart = rtfRowStart(grid, false);
    for (qsizetype r = 0; r < grid.rows.size(); ++r) {
        out += rowStart;
        for (qsizetype c = 0; c < grid.columns.size(); ++c) {
            out += "\\pard\\intbl" + rtfAlign(grid.columns.at(c).alignment) + ' ';
            text.append(out, guardedCell(grid, r, c, grid.displayText(r, c)));
            out += "\\cell\r\n";
        }
        out += "\\row\r\n";
    }
    out += "\\pard\\par\r\n}\r\n";
    return out;
}
