#include "workbookparts.h"

#include "platform/text/textutil.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <cmath>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

// The first worksheet of an Office Open XML workbook (.xlsx): the zip parts
// [Content_Types].xml, xl/workbook.xml (the first sheet and the date
// system), its relations (the sheet's part), xl/sharedStrings.xml and
// xl/styles.xml (which cells show dates), read with QXmlStreamReader. Every
// part read must be well-formed XML without a document type declaration: a
// part that is not is damage, and the workbook is refused rather than read
// in part.
namespace workbookparts {

namespace {

const QString relationshipsNs =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;

// One part of the archive, unpacked as it is read: a QXmlStreamReader pulls
// it piece by piece, so no part is ever held whole. Reading stops with an
// error (and problem() says why) past the limits' unpacked size or packing
// ratio, whatever sizes the archive's directory declares, and at a stretch
// between two tags longer than the limits take: the parser would hold such a
// stretch (a 60 MB cell, 60 MB of blanks) whole, twice its size.
ReadFailure ratioRefusal(const QString &name, const WorkbookReader::Limits &limits)
{
    return {ReadFailure::Kind::BeyondLimits,
            u"压缩包中的【%1】解压后超过压缩大小的%2倍，不是正常的工作簿！"_s
                .arg(name, QString::number(limits.partRatio))};
}

class ZipPart : public QIODevice {
public:
    ZipPart(zip_file_t *file, const QString &name, qint64 packedBytes, const WorkbookReader::Limits &limits)
        : m_file(file), m_name(name), m_packedBytes(std::max<qint64>(packedBytes, 1)), m_limits(limits)
    {
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~ZipPart() override
    {
        zip_fclose(m_file);
    }
    ZipPart(const ZipPart &) = delete;
    ZipPart &operator=(const ZipPart &) = delete;

    bool isSequential() const override { return true; }
    // Empty while the part reads well.
    const ReadFailure &problem() const { return m_problem; }
    bool failed() const { return !m_problem.reason.isEmpty(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (failed())
            return -1;
        const zip_int64_t got = zip_fread(m_file, data, static_cast<zip_uint64_t>(maxSize));
        if (got < 0) {
            m_problem = {ReadFailure::Kind::Damaged, u"压缩包中的【%1】已损坏！"_s.arg(m_name)};
            return -1;
        }
        m_unpacked += got;
        if (m_unpacked > m_limits.partBytes) {
            m_problem = {ReadFailure::Kind::BeyondLimits,
                         u"压缩包中的【%1】解压后大于%2 MB！"_s
                             .arg(m_name, QString::number(m_limits.partBytes / (1024 * 1024)))};
            return -1;
        }
        if (m_unpacked > m_limits.partRatioFrom && m_unpacked / m_packedBytes > m_limits.partRatio) {
            m_problem = ratioRefusal(m_name, m_limits);
            return -1;
        }
        const auto *bytes = static_cast<const char *>(data);
        if (!followDepth(bytes, got)) {
            m_problem = {ReadFailure::Kind::Damaged,
                         u"压缩包中的【%1】的元素嵌套多于%2层，不是正常的工作簿！"_s
                             .arg(m_name, QString::number(m_limits.elementDepth))};
            return -1;
        }
        const void *tag = got > 0 ? memrchr(bytes, '<', static_cast<size_t>(got)) : nullptr;
        m_stretch = tag ? got - 1 - (static_cast<const char *>(tag) - bytes) : m_stretch + got;
        // A comment, CDATA section or instruction is one stretch for the
        // parser, whatever '<' it holds.
        if (m_scan == Scan::Other)
            m_stretch = std::max(m_stretch, m_otherBytes);
        if (m_stretch > m_limits.stretchBytes) {
            m_problem = {ReadFailure::Kind::BeyondLimits,
                         u"压缩包中的【%1】有一段内容多于%2 MB，不是正常的工作簿！"_s
                             .arg(m_name, QString::number(m_limits.stretchBytes / (1024 * 1024))),
                         true};
            return -1;
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Follows how deep the elements nest, byte by byte across reads: an
    // opening tag goes one deeper, a closing or empty one back; comments,
    // processing instructions, CDATA and quoted attribute values are passed
    // over. False once deeper than the limits take. (The parser itself
    // judges whether the part is well-formed.)
    bool followDepth(const char *bytes, qint64 count)
    {
        for (qint64 i = 0; i < count; ++i) {
            const char c = bytes[i];
            switch (m_scan) {
            case Scan::Text:
                if (c == '<')
                    m_scan = Scan::TagStart;
                break;
            case Scan::TagStart:
                if (c == '/') {
                    --m_depth;
                    m_scan = Scan::Tag;
                } else if (c == '?' || c == '!') {
                    m_scan = Scan::Other;
                    m_tail.clear();
                    m_otherBytes = 0;
                    m_close = c == '?' ? "?>" : "";
                } else {
                    if (++m_depth > m_limits.elementDepth)
                        return false;
                    m_scan = Scan::Tag;
                }
                m_last = c;
                break;
            case Scan::Tag:
                if (c == '"' || c == '\'') {
                    m_quote = c;
                    m_scan = Scan::Quoted;
                } else if (c == '>') {
                    if (m_last == '/')
                        --m_depth;
                    m_scan = Scan::Text;
                }
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                    m_last = c;
                break;
            case Scan::Quoted:
                if (c == m_quote)
                    m_scan = Scan::Tag;
                break;
            case Scan::Other:
                // "<!--" ends at "-->", "<![CDATA[" at "]]>", "<?" at "?>",
                // a declaration at ">".
                m_tail += c;
                ++m_otherBytes;
                if (m_close.isEmpty() && m_tail.size() >= 2) {
                    m_close = m_tail.startsWith("--") ? "-->" : m_tail.startsWith("[C") ? "]]>" : ">";
                    if (m_close == ">" && m_tail.endsWith('>'))
                        m_scan = Scan::Text;
                } else if (!m_close.isEmpty() && m_tail.endsWith(m_close)
                           && (m_close != "-->" || m_otherBytes >= 5)) {
                    m_scan = Scan::Text;
                }
                if (m_tail.size() > 3 && m_scan != Scan::Text)
                    m_tail.remove(0, m_tail.size() - 3);
                break;
            }
        }
        return true;
    }

    enum class Scan { Text, TagStart, Tag, Quoted, Other };
    Scan m_scan = Scan::Text;
    int m_depth = 0;
    char m_last = 0;
    char m_quote = 0;
    QByteArray m_tail;  // the last bytes of a comment, CDATA or instruction
    QByteArray m_close; // what ends it
    qint64 m_otherBytes = 0;
    zip_file_t *m_file;
    QString m_name;
    qint64 m_packedBytes;
    qint64 m_unpacked = 0;
    qint64 m_stretch = 0; // bytes since the last '<'
    const WorkbookReader::Limits &m_limits;
    ReadFailure m_problem;
};

// Closes the archive however reading ends.
struct ZipArchive {
    zip_t *archive = nullptr;
    WorkbookReader::Limits limits;
    ~ZipArchive()
    {
        if (archive)
            zip_discard(archive);
    }

    // The part `name`, ready to be read; null when the archive has no such
    // part (with `failure` left empty) or it cannot be unpacked (with
    // `failure` naming it and why). A part whose directory entry declares a
    // size or packing ratio beyond the limits is refused before anything is
    // unpacked; one that declares less is still stopped as it unpacks.
    std::unique_ptr<ZipPart> part(const QString &name, ReadFailure *failure) const
    {
        // A part listed in the directory that cannot be unpacked is damage,
        // never a part the workbook does without.
        const auto cannotUnpack = [&](int code) {
            QString why;
            switch (code) {
            case ZIP_ER_COMPNOTSUPP:
                why = u"使用了不支持的压缩方式"_s;
                break;
            case ZIP_ER_ENCRNOTSUPP:
            case ZIP_ER_NOPASSWD:
            case ZIP_ER_WRONGPASSWD:
                why = u"已加密"_s;
                break;
            default:
                why = u"文件头已损坏"_s;
                break;
            }
            *failure = {ReadFailure::Kind::Damaged, u"压缩包中的【%1】无法解压（%2），不是正常的工作簿！"_s.arg(name, why)};
        };
        const QByteArray key = name.toUtf8();
        zip_int64_t index = zip_name_locate(archive, key.constData(), 0);
        if (index < 0)
            index = zip_name_locate(archive, key.constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return nullptr;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
            cannotUnpack(zip_error_code_zip(zip_get_error(archive)));
            return nullptr;
        }
        const qint64 packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(stat.comp_size) : 0;
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(limits.partBytes)) {
            *failure = {ReadFailure::Kind::BeyondLimits,
                        u"压缩包中的【%1】解压后大于%2 MB！"_s
                            .arg(name, QString::number(limits.partBytes / (1024 * 1024)))};
            return nullptr;
        }
        if ((stat.valid & ZIP_STAT_SIZE) && static_cast<qint64>(stat.size) > limits.partRatioFrom
            && static_cast<qint64>(stat.size) / std::max<qint64>(packed, 1) > limits.partRatio) {
            *failure = ratioRefusal(name, limits);
            return nullptr;
        }
        zip_file_t *file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            cannotUnpack(zip_error_code_zip(zip_get_error(archive)));
            return nullptr;
        }
        return std::make_unique<ZipPart>(file, name, packed, limits);
    }
};

bool isTrue(QStringView value)
{
    return value == u"1" || value == u"true";
}

// The next token of a part. A document type declaration, where entities
// could be declared and expanded into any amount of text, has no place in a
// workbook part: it stops reading as damage.
QXmlStreamReader::TokenType nextToken(QXmlStreamReader &reader)
{
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token != QXmlStreamReader::DTD)
        return token;
    reader.raiseError(u"DTD"_s);
    return QXmlStreamReader::Invalid;
}

// Why the part `name` did not parse; the parser's own words follow the
// Chinese sentence.
ReadFailure damagedPart(const QString &name, const QXmlStreamReader &reader)
{
    if (reader.error() == QXmlStreamReader::CustomError)
        return {ReadFailure::Kind::Damaged,
                u"压缩包中的【%1】含有文档类型定义（DTD），不是正常的工作簿！"_s.arg(name)};
    return {ReadFailure::Kind::Damaged,
            u"压缩包中的【%1】已损坏，不是正确的 XML（第%2行：%3）！"_s
                .arg(name, QString::number(reader.lineNumber()), reader.errorString())};
}

// How reading a part went.
enum class PartRead { Absent, Read, Failed };

// Reads the part `name` with `read`, which pulls its tokens with nextToken()
// and returns false (with `failure` set) at a limit of its own. A part the
// archive lacks is Absent; one that cannot be unpacked, stopped at a limit,
// broke while unpacking or is no well-formed XML is Failed with `failure` saying
// why, and `onStretch` (when given) may then name what the over-long stretch
// was in.
template <typename Read>
PartRead readPart(const ZipArchive &zip, const QString &name, ReadFailure *failure, Read read,
                  const std::function<void(ReadFailure *)> &onStretch = {})
{
    const std::unique_ptr<ZipPart> part = zip.part(name, failure);
    if (!part)
        return failure->reason.isEmpty() ? PartRead::Absent : PartRead::Failed;
    QXmlStreamReader reader(part.get());
    const bool ok = read(reader);
    if (part->failed()) {
        *failure = part->problem();
        if (failure->longStretch && onStretch)
            onStretch(failure);
        return PartRead::Failed;
    }
    if (!ok)
        return PartRead::Failed;
    if (reader.hasError()) {
        *failure = damagedPart(name, reader);
        return PartRead::Failed;
    }
    return PartRead::Read;
}

// Reads every token: parts whose content is not needed must still parse.
bool readThrough(QXmlStreamReader &reader)
{
    while (!reader.atEnd())
        nextToken(reader);
    return true;
}

struct WorkbookPart {
    QString sheetRelation; // the r:id of the first sheet
    bool date1904 = false;
    // The workbook asks to be calculated in full when opened: its writer
    // did not calculate its formulas, and the results it saved (none, or a
    // 0 in place of each) are no results.
    bool calculateOnLoad = false;
    bool found = false;
};

void readWorkbookPart(QXmlStreamReader &reader, WorkbookPart *out)
{
    while (!reader.atEnd()) {
        if (nextToken(reader) != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"workbookPr") {
            out->date1904 = isTrue(reader.attributes().value(u"date1904"_s));
        } else if (reader.name() == u"calcPr") {
            out->calculateOnLoad = isTrue(reader.attributes().value(u"fullCalcOnLoad"_s));
        } else if (reader.name() == u"sheet" && !out->found) {
            const QXmlStreamAttributes attributes = reader.attributes();
            QString id = attributes.value(relationshipsNs, u"id"_s).toString();
            if (id.isEmpty()) {
                for (const QXmlStreamAttribute &a : attributes) {
                    if (a.name() == u"id")
                        id = a.value().toString();
                }
            }
            out->sheetRelation = id;
            out->found = true;
        }
    }
}

// The part a relation of xl/workbook.xml points at, as a path in the zip;
// the whole part is read, so damage after the relation is seen too.
QString relationTarget(QXmlStreamReader &reader, const QString &id)
{
    QString out;
    while (!reader.atEnd()) {
        if (nextToken(reader) != QXmlStreamReader::StartElement || reader.name() != u"Relationship"
            || !out.isEmpty())
            continue;
        if (reader.attributes().value(u"Id"_s) != id)
            continue;
        const QString target = reader.attributes().value(u"Target"_s).toString();
        out = target.startsWith(u'/') ? QDir::cleanPath(target.mid(1)) : QDir::cleanPath(u"xl/"_s + target);
    }
    return out;
}

// The text of the current <si> or <is>: its <t>, or the <t> of its rich-text
// runs, leaving out phonetic guides (<rPh>). Past `most` characters the
// rest is left out, so a caller sees the text is too long without it being
// held whole.
QString stringItem(QXmlStreamReader &reader, qsizetype most)
{
    const QString end = reader.name().toString();
    QString text;
    int phonetic = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == u"rPh") {
                ++phonetic;
            } else if (reader.name() == u"t" && phonetic == 0) {
                const QString run = reader.readElementText();
                if (text.size() <= most)
                    text += QStringView(run).left(most + 1 - text.size());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (reader.name() == u"rPh")
                --phonetic;
            else if (reader.name() == end)
                break;
        }
    }
    return text;
}

// The shared texts, kept in `cells` once each; `numbers` gets the number of
// each in order. False (with `failure` set) past the limits' count of
// shared texts, a text's length or the texts' bytes.
bool readSharedStrings(QXmlStreamReader &reader, const WorkbookReader::Limits &limits, SheetCells &cells,
                       QList<quint32> *numbers, ReadFailure *failure)
{
    while (!reader.atEnd()) {
        if (nextToken(reader) != QXmlStreamReader::StartElement || reader.name() != u"si")
            continue;
        if (numbers->size() >= limits.sharedStrings) {
            *failure = {ReadFailure::Kind::BeyondLimits, u"工作簿中的文字多于%1条！"_s.arg(limits.sharedStrings)};
            return false;
        }
        const QString text = stringItem(reader, limits.cellChars);
        if (reader.hasError())
            return true; // the part broke inside the text: nothing of it is kept
        if (text.size() > limits.cellChars) {
            *failure = {ReadFailure::Kind::BeyondLimits, longSharedText(numbers->size(), limits)};
            return false;
        }
        const std::optional<quint32> number = cells.keep(text, u"工作簿中的第%1条文字"_s.arg(numbers->size() + 1));
        if (!number) {
            *failure = cells.failure();
            return false;
        }
        numbers->append(*number);
    }
    return true;
}

// What each cell style (the index a cell's s attribute names) shows numbers
// as; false (with `failure` set) past the limits' count of formats.
bool readStyles(QXmlStreamReader &reader, const WorkbookReader::Limits &limits, QList<NumberKind> *out,
                ReadFailure *failure)
{
    QHash<int, NumberKind> customFormats;
    QList<int> styleFormats;
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = nextToken(reader);
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == u"numFmt")
                customFormats.insert(attributes.value(u"numFmtId"_s).toInt(),
                                     formatCodeKind(attributes.value(u"formatCode"_s).toString()));
            else if (reader.name() == u"cellXfs")
                inCellXfs = true;
            else if (reader.name() == u"xf" && inCellXfs)
                styleFormats.append(attributes.value(u"numFmtId"_s).toInt());
            if (customFormats.size() > limits.styles || styleFormats.size() > limits.styles) {
                *failure = {ReadFailure::Kind::BeyondLimits, u"工作簿中的单元格格式多于%1个！"_s.arg(limits.styles)};
                return false;
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    out->reserve(styleFormats.size());
    for (const int id : std::as_const(styleFormats))
        out->append(customFormats.value(id, builtinFormatKind(id)));
    return true;
}

// "BC12" -> 0-based row 11, column 54; false when it is no cell reference.
// References beyond any sheet still read (saturating far out), so that the
// cell is refused by the limits rather than put somewhere else.
bool parseReference(QStringView ref, qint64 *row, qint64 *column)
{
    constexpr qint64 far = qint64(1) << 40;
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        c = std::min(far, c * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1));
        ++i;
    }
    qint64 r = 0;
    qsizetype digits = 0;
    for (; i < ref.size() && ref.at(i).unicode() >= u'0' && ref.at(i).unicode() <= u'9'; ++i, ++digits)
        r = std::min(far, r * 10 + (ref.at(i).unicode() - u'0'));
    if (c == 0 || digits == 0 || i != ref.size() || r < 1)
        return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

struct SheetContext {
    QList<quint32> sharedStrings; // the kept text of each shared text
    bool hasSharedStrings = false; // the workbook has a shared-text part
    QList<NumberKind> styles;
    bool date1904 = false;
    bool calculateOnLoad = false; // the saved formula results are none
    qsizetype cellChars = 0;
};

// A cell's value: a shared text (by its kept number) or a text of its own;
// or why the cell cannot be read (a shared text that is not there, a
// number that is none), in words that follow the cell's name.
struct CellValue {
    std::optional<quint32> shared = {};
    QString text = {};
    QString damage = {};
};

// Whether `value` is a whole number written out in digits, a sign perhaps
// before them ("-110101199001011234"), with no point or exponent.
bool wholeDigits(QStringView value)
{
    value = value.trimmed();
    if (value.startsWith(u'-') || value.startsWith(u'+'))
        value = value.mid(1);
    return !value.isEmpty()
        && std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The value of the current <c> element.
CellValue cellValue(QXmlStreamReader &reader, const SheetContext &context)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString type = attributes.value(u"t"_s).toString();
    const int style = attributes.value(u"s"_s).toInt();
    QString value;
    QString inlineText;
    bool hasInline = false;
    bool hasValue = false;
    bool hasFormula = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == u"v") {
                value = reader.readElementText();
                hasValue = true;
            } else if (reader.name() == u"is") {
                inlineText = stringItem(reader, context.cellChars);
                hasInline = true;
            } else {
                // The formula; its saved result is in <v>.
                hasFormula = hasFormula || reader.name() == u"f";
                reader.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == u"c") {
            break;
        }
    }
    // A formula is read as the result its workbook saved. A writer that does
    // not calculate saves none (no <v>, an empty one where the result is no
    // text) or asks for the workbook to be calculated when opened: the cell
    // would read as empty or 0, so it is refused instead.
    if (hasFormula && (!hasValue || context.calculateOnLoad || (value.isEmpty() && type != u"str")))
        return {.damage = u"是公式，文件中没有保存计算结果：请用电子表格程序打开并保存后再导入"_s};
    if (type == u"inlineStr")
        return {.text = hasInline ? inlineText : value};
    if (type == u"s") {
        bool ok = false;
        const qint64 index = value.trimmed().toLongLong(&ok);
        if (!ok || index < 0)
            return {.damage = u"应为共享文字的序号，却是【%1】"_s.arg(value.left(40))};
        if (index >= context.sharedStrings.size())
            return {.damage = context.hasSharedStrings ? u"引用的第%1条共享文字不存在"_s.arg(index + 1)
                                                       : u"引用了共享文字，但工作簿中没有共享文字表"_s};
        return {.shared = context.sharedStrings.at(index)};
    }
    if (type == u"b")
        return {.text = isTrue(value) ? u"TRUE"_s : u"FALSE"_s};
    if (type == u"str" || type == u"e" || type == u"d") // "d": an ISO date written as text by some producers
        return {.text = value};
    if (value.isEmpty())
        return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return {.text = value};
    if (!std::isfinite(number))
        return {.damage = u"中的数值【%1】不是数"_s.arg(value.left(40))};
    // A whole number written with more digits than a double holds (an
    // identity card number of 18 digits) is kept as its digits: read as a
    // double it would end in other digits. Where a number is wanted, the
    // import refuses it by its significant digits.
    if (wholeDigits(value) && significantDigits(value) > kDoubleSignificantDigits)
        return {.text = value.trimmed()};
    const NumberKind kind = context.styles.value(style, NumberKind::Number);
    if (kind != NumberKind::Number) {
        const QString date = serialText(number, kind, context.date1904);
        if (!date.isEmpty())
            return {.text = date};
    }
    return {.text = numberText(number)};
}

// Where reading a sheet is: the last row and column met, and whether it is
// inside a cell (whose text may be what stopped the part).
struct SheetPlace {
    qint64 row = -1;
    qint64 column = -1;
    bool inCell = false;
};

// The sheet's values into `cells`; false with `failure` set when a value
// lies beyond the limits. Row and column numbers are kept as 64-bit counts:
// a row numbered 2000000000 is only a number here, nothing is made for the
// rows before it.
bool readSheet(QXmlStreamReader &reader, const SheetContext &context, SheetCells &cells, SheetPlace &at,
               ReadFailure *failure)
{
    while (!reader.atEnd()) {
        if (nextToken(reader) != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"row") {
            const QStringView number = reader.attributes().value(u"r"_s);
            bool ok = false;
            const qint64 r = number.toLongLong(&ok);
            at.row = ok && r >= 1 ? r - 1 : at.row + 1;
            at.column = -1;
        } else if (reader.name() == u"c") {
            qint64 r = at.row;
            qint64 c = at.column + 1;
            parseReference(reader.attributes().value(u"r"_s), &r, &c);
            at = {std::max(at.row, r), c, true};
            const CellValue value = cellValue(reader, context);
            if (reader.hasError())
                return true; // the part broke inside the cell: nothing of it is kept
            at.inCell = false;
            if (!value.damage.isEmpty()) {
                *failure = {ReadFailure::Kind::Damaged, u"工作表的单元格%1%2！"_s.arg(cellName(r, c), value.damage)};
                return false;
            }
            const bool kept = value.shared ? cells.place(r, c, *value.shared) : cells.put(r, c, value.text);
            if (!kept) {
                *failure = cells.failure();
                return false;
            }
        }
    }
    return true;
}

// What the zip at `path` declares of its central directory, read before the
// zip library reads the directory itself: how many files it holds and how
// many bytes their entries take.
struct ZipDirectory {
    qint64 entries = 0;
    qint64 bytes = 0;
};

// The directory declared by the end of central directory record at `end` of
// `tail` (the file's last bytes), through its Zip64 record for more than
// 65535 files.
std::optional<ZipDirectory> declaredDirectory(QFile &file, const QByteArray &tail, qsizetype end)
{
    if (end + 22 > tail.size())
        return std::nullopt;
    ZipDirectory directory{littleU16(tail, end + 10), littleU32(tail, end + 12)};
    if (directory.entries != 0xFFFF && directory.bytes != 0xFFFFFFFF)
        return directory;
    // Zip64: a locator right before the record gives where its own record is.
    if (end < 20 || tail.mid(end - 20, 4) != QByteArrayView("PK\x06\x07", 4))
        return directory;
    const quint64 at = quint64(littleU32(tail, end - 20 + 8)) | (quint64(littleU32(tail, end - 20 + 12)) << 32);
    if (at > quint64(file.size()) || !file.seek(qint64(at)))
        return std::nullopt;
    const QByteArray record = file.read(56);
    if (record.size() < 56 || !record.startsWith(QByteArrayView("PK\x06\x06", 4)))
        return std::nullopt;
    const auto u64 = [&](int from) {
        const quint64 v = quint64(littleU32(record, from)) | (quint64(littleU32(record, from + 4)) << 32);
        return qint64(std::min<quint64>(v, quint64(std::numeric_limits<qint64>::max())));
    };
    return ZipDirectory{u64(32), u64(40)};
}

// The largest directory any end record in the zip's last bytes declares: a
// record inside the comment may be a decoy speaking of a few files before
// the real one, and the zip library may take either; nullopt when there is
// no such record to read.
std::optional<ZipDirectory> zipDirectory(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The record is 22 bytes and a comment of up to 65535 after it.
    const qint64 tailSize = std::min<qint64>(file.size(), 22 + 65535);
    if (!file.seek(file.size() - tailSize))
        return std::nullopt;
    const QByteArray tail = file.read(tailSize);
    std::optional<ZipDirectory> largest;
    for (qsizetype end = tail.indexOf(QByteArrayView("PK\x05\x06", 4)); end >= 0;
         end = tail.indexOf(QByteArrayView("PK\x05\x06", 4), end + 1)) {
        if (const std::optional<ZipDirectory> d = declaredDirectory(file, tail, end)) {
            if (!largest)
                largest = d;
            largest->entries = std::max(largest->entries, d->entries);
            largest->bytes = std::max(largest->bytes, d->bytes);
        }
    }
    return largest;
}

} // namespace

std::optional<WorkbookReader> readXlsx(const QString &path, const WorkbookReader::Limits &limits,
                                       ReadFailure *failure)
{
    // The zip library keeps an entry for every file, and reads the whole
    // directory, before anything is read.
    if (const std::optional<ZipDirectory> directory = zipDirectory(path)) {
        if (directory->entries > limits.zipEntries) {
            *failure = {ReadFailure::Kind::BeyondLimits,
                        u"压缩包中有%1个文件，多于%2个，不是正常的工作簿！"_s.arg(directory->entries).arg(limits.zipEntries)};
            return std::nullopt;
        }
        if (directory->bytes > limits.zipDirectoryBytes) {
            *failure = {ReadFailure::Kind::BeyondLimits,
                        u"压缩包的文件目录大于%1 MB，不是正常的工作簿！"_s.arg(limits.zipDirectoryBytes / (1024 * 1024))};
            return std::nullopt;
        }
    }
    ZipArchive zip;
    zip.limits = limits;
    int code = 0;
    zip.archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip.archive)
        return std::nullopt;
    WorkbookPart workbook;
    switch (readPart(zip, u"xl/workbook.xml"_s, failure, [&](QXmlStreamReader &reader) {
        readWorkbookPart(reader, &workbook);
        return true;
    })) {
    case PartRead::Absent:
        return std::nullopt;
    case PartRead::Failed:
        return std::nullopt;
    case PartRead::Read:
        break;
    }
    if (!workbook.found) {
        *failure = {ReadFailure::Kind::Damaged, u"工作簿中没有工作表！"_s};
        return std::nullopt;
    }
    if (readPart(zip, u"[Content_Types].xml"_s, failure, readThrough) == PartRead::Failed)
        return std::nullopt;
    QString sheetPath;
    if (readPart(zip, u"xl/_rels/workbook.xml.rels"_s, failure, [&](QXmlStreamReader &reader) {
            sheetPath = relationTarget(reader, workbook.sheetRelation);
            return true;
        }) == PartRead::Failed)
        return std::nullopt;
    SheetCells cells(limits);
    cells.setDate1904(workbook.date1904);
    SheetContext context;
    context.date1904 = workbook.date1904;
    context.calculateOnLoad = workbook.calculateOnLoad;
    context.cellChars = limits.cellChars;
    const auto stringsRead = [&](QXmlStreamReader &reader) {
        return readSharedStrings(reader, limits, cells, &context.sharedStrings, failure);
    };
    // A stretch too long for the parser inside the shared texts is a text
    // too long for a cell: the one after those read.
    const auto longString = [&](ReadFailure *f) { f->reason = longSharedText(context.sharedStrings.size(), limits); };
    switch (readPart(zip, u"xl/sharedStrings.xml"_s, failure, stringsRead, longString)) {
    case PartRead::Failed:
        return std::nullopt;
    case PartRead::Read:
        context.hasSharedStrings = true;
        break;
    case PartRead::Absent:
        break;
    }
    if (readPart(zip, u"xl/styles.xml"_s, failure,
                 [&](QXmlStreamReader &reader) { return readStyles(reader, limits, &context.styles, failure); })
        == PartRead::Failed)
        return std::nullopt;
    if (sheetPath.isEmpty()) {
        *failure = {ReadFailure::Kind::Damaged, u"找不到第一个工作表！"_s};
        return std::nullopt;
    }
    SheetPlace at;
    const auto longCell = [&](ReadFailure *f) {
        if (at.inCell) {
            cells.refuseLongText(at.row, at.column);
            f->reason = cells.refusal();
        }
    };
    switch (readPart(zip, sheetPath, failure,
                     [&](QXmlStreamReader &reader) { return readSheet(reader, context, cells, at, failure); },
                     longCell)) {
    case PartRead::Absent:
        *failure = {ReadFailure::Kind::Damaged, u"找不到第一个工作表！"_s};
        return std::nullopt;
    case PartRead::Failed:
        return std::nullopt;
    case PartRead::Read:
        break;
    }
    if (!cells.sort()) {
        *failure = cells.failure();
        return std::nullopt;
    }
    return cells.take();
}

} // namespace workbookparts
