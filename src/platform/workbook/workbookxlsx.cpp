#include "workbookparts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// The first worksheet of an Office Open XML workbook (.xlsx): the zip parts
// xl/workbook.xml (the first sheet and the date system), its relations (the
// sheet's part), xl/sharedStrings.xml and xl/styles.xml (which cells show
// dates), read with QXmlStreamReader.
namespace workbookparts {

namespace {

const QString relationshipsNs =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;

// One part of the archive, unpacked as it is read: a QXmlStreamReader pulls
// it piece by piece, so no part is ever held whole. Reading stops with an
// error (and problem() says why) past the limits' unpacked size or packing
// ratio, whatever sizes the archive's directory declares.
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
            m_problem = {ReadFailure::Kind::BeyondLimits,
                         u"压缩包中的【%1】解压后超过压缩大小的%2倍，不是正常的工作簿！"_s
                             .arg(m_name, QString::number(m_limits.partRatio))};
            return -1;
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *m_file;
    QString m_name;
    qint64 m_packedBytes;
    qint64 m_unpacked = 0;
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
    // part or it cannot be opened. A part whose directory entry declares a
    // size beyond the limits is refused before anything is unpacked.
    std::unique_ptr<ZipPart> part(const QString &name, ReadFailure *failure) const
    {
        const QByteArray key = name.toUtf8();
        zip_int64_t index = zip_name_locate(archive, key.constData(), 0);
        if (index < 0)
            index = zip_name_locate(archive, key.constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return nullptr;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
            return nullptr;
        const qint64 packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(stat.comp_size) : 0;
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(limits.partBytes)) {
            *failure = {ReadFailure::Kind::BeyondLimits,
                        u"压缩包中的【%1】解压后大于%2 MB！"_s
                            .arg(name, QString::number(limits.partBytes / (1024 * 1024)))};
            return nullptr;
        }
        zip_file_t *file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (!file)
            return nullptr;
        return std::make_unique<ZipPart>(file, name, packed, limits);
    }
};

bool isTrue(QStringView value)
{
    return value == u"1" || value == u"true";
}

struct WorkbookPart {
    QString sheetRelation; // the r:id of the first sheet
    bool date1904 = false;
};

std::optional<WorkbookPart> readWorkbookPart(QIODevice *xml)
{
    WorkbookPart out;
    bool found = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"workbookPr") {
            out.date1904 = isTrue(reader.attributes().value(u"date1904"_s));
        } else if (reader.name() == u"sheet" && !found) {
            const QXmlStreamAttributes attributes = reader.attributes();
            QString id = attributes.value(relationshipsNs, u"id"_s).toString();
            if (id.isEmpty()) {
                for (const QXmlStreamAttribute &a : attributes) {
                    if (a.name() == u"id")
                        id = a.value().toString();
                }
            }
            out.sheetRelation = id;
            found = true;
        }
    }
    if (reader.hasError() || !found)
        return std::nullopt;
    return out;
}

// The part a relation of xl/workbook.xml points at, as a path in the zip.
QString relationTarget(QIODevice *xml, const QString &id)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship")
            continue;
        if (reader.attributes().value(u"Id"_s) != id)
            continue;
        QString target = reader.attributes().value(u"Target"_s).toString();
        if (target.startsWith(u'/'))
            return QDir::cleanPath(target.mid(1));
        return QDir::cleanPath(u"xl/"_s + target);
    }
    return {};
}

// The text of the current <si> or <is>: its <t>, or the <t> of its rich-text
// runs, leaving out phonetic guides (<rPh>).
QString stringItem(QXmlStreamReader &reader)
{
    const QString end = reader.name().toString();
    QString text;
    int phonetic = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == u"rPh")
                ++phonetic;
            else if (reader.name() == u"t" && phonetic == 0)
                text += reader.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (reader.name() == u"rPh")
                --phonetic;
            else if (reader.name() == end)
                break;
        }
    }
    return text;
}

// The shared texts, or nullopt when there are more than the limits take.
std::optional<QStringList> readSharedStrings(QIODevice *xml, qsizetype most)
{
    QStringList out;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"si") {
            if (out.size() >= most)
                return std::nullopt;
            out.append(stringItem(reader));
        }
    }
    return out;
}

// What each cell style (the index a cell's s attribute names) shows numbers as.
QList<NumberKind> readStyles(QIODevice *xml)
{
    QHash<int, QString> customFormats;
    QList<int> styleFormats;
    bool inCellXfs = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == u"numFmt")
                customFormats.insert(attributes.value(u"numFmtId"_s).toInt(),
                                     attributes.value(u"formatCode"_s).toString());
            else if (reader.name() == u"cellXfs")
                inCellXfs = true;
            else if (reader.name() == u"xf" && inCellXfs)
                styleFormats.append(attributes.value(u"numFmtId"_s).toInt());
        } else if (token == QXmlStreamReader::EndElement && reader.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    QList<NumberKind> out;
    out.reserve(styleFormats.size());
    for (const int id : std::as_const(styleFormats)) {
        const auto custom = customFormats.constFind(id);
        out.append(custom != customFormats.cend() ? formatCodeKind(*custom) : builtinFormatKind(id));
    }
    return out;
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
    QStringList sharedStrings;
    QList<NumberKind> styles;
    bool date1904 = false;
};

// The text of the current <c> element.
QString cellText(QXmlStreamReader &reader, const SheetContext &context)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString type = attributes.value(u"t"_s).toString();
    const int style = attributes.value(u"s"_s).toInt();
    QString value;
    QString inlineText;
    bool hasInline = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == u"v") {
                value = reader.readElementText();
            } else if (reader.name() == u"is") {
                inlineText = stringItem(reader);
                hasInline = true;
            } else {
                reader.skipCurrentElement(); // the formula; its cached value is in <v>
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == u"c") {
            break;
        }
    }
    if (type == u"inlineStr")
        return hasInline ? inlineText : value;
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok ? context.sharedStrings.value(index) : QString();
    }
    if (type == u"b")
        return isTrue(value) ? u"TRUE"_s : u"FALSE"_s;
    if (type == u"str" || type == u"e")
        return value;
    if (value.isEmpty())
        return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    if (type == u"d") // an ISO date written as text by some producers
        return value;
    const NumberKind kind = context.styles.value(style, NumberKind::Number);
    if (kind != NumberKind::Number) {
        const QString date = serialText(number, kind, context.date1904);
        if (!date.isEmpty())
            return date;
    }
    return numberText(number);
}

// The sheet's values into `cells`; false with `failure` set when the sheet
// is damaged or a value lies beyond the limits. Row and column numbers are
// kept as 64-bit counts: a row numbered 2000000000 is only a number here,
// nothing is made for the rows before it.
bool readSheet(QIODevice *xml, const SheetContext &context, SheetCells &cells, ReadFailure *failure)
{
    QXmlStreamReader reader(xml);
    qint64 row = -1;
    qint64 column = -1;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"row") {
            const QStringView number = reader.attributes().value(u"r"_s);
            bool ok = false;
            const qint64 r = number.toLongLong(&ok);
            row = ok && r >= 1 ? r - 1 : row + 1;
            column = -1;
        } else if (reader.name() == u"c") {
            qint64 r = row;
            qint64 c = column + 1;
            parseReference(reader.attributes().value(u"r"_s), &r, &c);
            row = std::max(row, r);
            column = c;
            if (!cells.put(r, c, cellText(reader, context))) {
                *failure = {ReadFailure::Kind::BeyondLimits, cells.refusal()};
                return false;
            }
        }
    }
    if (reader.hasError()) {
        *failure = {ReadFailure::Kind::Damaged, u"工作表内容已损坏（%1）！"_s.arg(reader.errorString())};
        return false;
    }
    return true;
}

} // namespace

std::optional<WorkbookReader> readXlsx(const QString &path, const WorkbookReader::Limits &limits,
                                       ReadFailure *failure)
{
    ZipArchive zip;
    zip.limits = limits;
    int code = 0;
    zip.archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip.archive)
        return std::nullopt;
    // A part that stopped at a limit or broke says so; otherwise `fallback`.
    const auto partFailed = [&](const ZipPart *part, ReadFailure fallback) -> std::optional<WorkbookReader> {
        *failure = part && part->failed() ? part->problem() : fallback;
        return std::nullopt;
    };
    std::optional<WorkbookPart> workbook;
    {
        const std::unique_ptr<ZipPart> xml = zip.part(u"xl/workbook.xml"_s, failure);
        if (!xml)
            return std::nullopt;
        workbook = readWorkbookPart(xml.get());
        if (!workbook)
            return partFailed(xml.get(), {ReadFailure::Kind::Damaged, u"工作簿中没有工作表！"_s});
    }
    QString sheetPath;
    if (const std::unique_ptr<ZipPart> rels = zip.part(u"xl/_rels/workbook.xml.rels"_s, failure)) {
        sheetPath = relationTarget(rels.get(), workbook->sheetRelation);
        if (rels->failed())
            return partFailed(rels.get(), {});
    }
    if (failure->kind == ReadFailure::Kind::BeyondLimits)
        return std::nullopt;
    const ReadFailure noSheet{ReadFailure::Kind::Damaged, u"找不到第一个工作表！"_s};
    std::unique_ptr<ZipPart> sheetXml = sheetPath.isEmpty() ? nullptr : zip.part(sheetPath, failure);
    if (!sheetXml)
        return failure->kind == ReadFailure::Kind::BeyondLimits ? std::nullopt : partFailed(nullptr, noSheet);
    SheetContext context;
    context.date1904 = workbook->date1904;
    if (const std::unique_ptr<ZipPart> strings = zip.part(u"xl/sharedStrings.xml"_s, failure)) {
        std::optional<QStringList> shared = readSharedStrings(strings.get(), limits.sharedStrings);
        if (strings->failed())
            return partFailed(strings.get(), {});
        if (!shared)
            return partFailed(nullptr, {ReadFailure::Kind::BeyondLimits,
                                        u"工作簿中的文字多于%1条！"_s.arg(limits.sharedStrings)});
        context.sharedStrings = std::move(*shared);
    }
    if (const std::unique_ptr<ZipPart> styles = zip.part(u"xl/styles.xml"_s, failure)) {
        context.styles = readStyles(styles.get());
        if (styles->failed())
            return partFailed(styles.get(), {});
    }
    if (failure->kind == ReadFailure::Kind::BeyondLimits)
        return std::nullopt;
    SheetCells cells(limits);
    cells.setDate1904(workbook->date1904);
    const bool read = readSheet(sheetXml.get(), context, cells, failure);
    if (sheetXml->failed())
        return partFailed(sheetXml.get(), {});
    if (!read)
        return std::nullopt;
    return cells.take();
}

} // namespace workbookparts
