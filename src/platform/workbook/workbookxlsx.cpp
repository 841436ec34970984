#include "workbookparts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

// The first worksheet of an Office Open XML workbook (.xlsx): the zip parts
// xl/workbook.xml (the first sheet and the date system), its relations (the
// sheet's part), xl/sharedStrings.xml and xl/styles.xml (which cells show
// dates), read with QXmlStreamReader.
namespace workbookparts {

namespace {

const QString relationshipsNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Closes the archive however reading ends.
struct ZipArchive {
    zip_t *archive = nullptr;
    ~ZipArchive()
    {
        if (archive)
            zip_discard(archive);
    }

    // The whole part `name`; nullopt when the archive has no such part or it
    // cannot be read.
    std::optional<QByteArray> part(const QString &name) const
    {
        const QByteArray key = name.toUtf8();
        zip_int64_t index = zip_name_locate(archive, key.constData(), 0);
        if (index < 0)
            index = zip_name_locate(archive, key.constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
            return std::nullopt;
        zip_file_t *file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (!file)
            return std::nullopt;
        QByteArray data;
        char buffer[65536];
        zip_int64_t got = 0;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
            data.append(buffer, static_cast<qsizetype>(got));
        zip_fclose(file);
        if (got < 0)
            return std::nullopt;
        return data;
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

std::optional<WorkbookPart> readWorkbookPart(const QByteArray &xml)
{
    WorkbookPart out;
    bool found = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"workbookPr") {
            out.date1904 = isTrue(reader.attributes().value(QStringLiteral("date1904")));
        } else if (reader.name() == u"sheet" && !found) {
            const QXmlStreamAttributes attributes = reader.attributes();
            QString id = attributes.value(relationshipsNs, QStringLiteral("id")).toString();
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
QString relationTarget(const QByteArray &xml, const QString &id)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship")
            continue;
        if (reader.attributes().value(QStringLiteral("Id")) != id)
            continue;
        QString target = reader.attributes().value(QStringLiteral("Target")).toString();
        if (target.startsWith(u'/'))
            return QDir::cleanPath(target.mid(1));
        return QDir::cleanPath(QStringLiteral("xl/") + target);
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

QStringList readSharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"si")
            out.append(stringItem(reader));
    }
    return out;
}

// What each cell style (the index a cell's s attribute names) shows numbers as.
QList<NumberKind> readStyles(const QByteArray &xml)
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
                customFormats.insert(attributes.value(QStringLiteral("numFmtId")).toInt(),
                                     attributes.value(QStringLiteral("formatCode")).toString());
            else if (reader.name() == u"cellXfs")
                inCellXfs = true;
            else if (reader.name() == u"xf" && inCellXfs)
                styleFormats.append(attributes.value(QStringLiteral("numFmtId")).toInt());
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
bool parseReference(QStringView ref, int *row, int *column)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        c = c * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        if (c > 16384)
            return false;
        ++i;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > 1048576)
        return false;
    *row = r - 1;
    *column = static_cast<int>(c) - 1;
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
    const QString type = attributes.value(QStringLiteral("t")).toString();
    const int style = attributes.value(QStringLiteral("s")).toInt();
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
        return isTrue(value) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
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

std::optional<QList<QStringList>> readSheet(const QByteArray &xml, const SheetContext &context,
                                            QString *error)
{
    SheetCells cells;
    QXmlStreamReader reader(xml);
    int row = -1;
    int column = -1;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"row") {
            bool ok = false;
            const int r = reader.attributes().value(QStringLiteral("r")).toInt(&ok);
            row = ok && r >= 1 ? r - 1 : row + 1;
            column = -1;
        } else if (reader.name() == u"c") {
            int r = row;
            int c = column + 1;
            parseReference(reader.attributes().value(QStringLiteral("r")), &r, &c);
            row = std::max(row, r);
            column = c;
            cells.put(r, c, cellText(reader, context));
        }
    }
    if (reader.hasError()) {
        *error = QStringLiteral("工作表内容已损坏（%1）！").arg(reader.errorString());
        return std::nullopt;
    }
    return cells.rows();
}

} // namespace

std::optional<QList<QStringList>> readXlsx(const QString &path, QString *error)
{
    ZipArchive zip;
    int code = 0;
    zip.archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip.archive) {
        *error = QString();
        return std::nullopt;
    }
    const std::optional<QByteArray> workbookXml = zip.part(QStringLiteral("xl/workbook.xml"));
    if (!workbookXml) {
        *error = QString();
        return std::nullopt;
    }
    const std::optional<WorkbookPart> workbook = readWorkbookPart(*workbookXml);
    if (!workbook) {
        *error = QStringLiteral("工作簿中没有工作表！");
        return std::nullopt;
    }
    QString sheetPath;
    if (const auto rels = zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")))
        sheetPath = relationTarget(*rels, workbook->sheetRelation);
    const std::optional<QByteArray> sheetXml =
        sheetPath.isEmpty() ? std::nullopt : zip.part(sheetPath);
    if (!sheetXml) {
        *error = QStringLiteral("找不到第一个工作表！");
        return std::nullopt;
    }
    SheetContext context;
    context.date1904 = workbook->date1904;
    if (const auto strings = zip.part(QStringLiteral("xl/sharedStrings.xml")))
        context.sharedStrings = readSharedStrings(*strings);
    if (const auto styles = zip.part(QStringLiteral("xl/styles.xml")))
        context.styles = readStyles(*styles);
    return readSheet(*sheetXml, context, error);
}

} // namespace workbookparts
