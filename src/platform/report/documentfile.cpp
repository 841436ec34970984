/*
 * Writes a laid-out report as one compact JSON file and reads it back. The root object holds a
 * format name, a version, the title, the page setup and a list of drawing items for each page;
 * loading checks size, syntax, format name and version, in that order, before it builds a
 * document. itemJson and itemFrom are a pair, so a key added to one needs its counterpart in the
 * other. Failures come back as text, returned by the saving function and passed through the error
 * pointer by the loading one.
 */
#include "documentfile.h"

#include "reportjson.h"

#include "platform/text/boundedfile.h"
#include "platform/text/guardedfile.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString kFormat = u"korvan-prepared-report"_s;
constexpr int kVersion = 1;

// Indexed by DrawItem::Kind when writing and searched when reading, so the order must follow the
// enum and the count must match the 4 in itemFrom.
const char *const kKinds[] = {"text", "box", "line", "picture"};

QJsonArray rectJson(const QRectF &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QRectF rectFrom(const QJsonValue &v)
{
    // Reading past the end of a QJsonArray gives an undefined value, which converts to 0, so [5,
    // 6] becomes a rectangle at 5, 6 without size.
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

QJsonObject itemJson(const DrawItem &item)
{
    QJsonObject o{{u"kind"_s, QLatin1String(kKinds[static_cast<int>(item.kind)])},
                  {u"rect"_s, rectJson(item.rect)}};
    if (item.kind == DrawItem::Kind::Text) {
        o.insert(u"text"_s, item.text);
        o.insert(u"font"_s, ReportJson::font(item.font));
        o.insert(u"align"_s, static_cast<int>(item.align));
        o.insert(u"wrap"_s, item.wrap);
        // Flags are written only when set, since a missing key reads as false.
        if (item.number)
            o.insert(u"number"_s, true);
    }
    if (item.frame)
        o.insert(u"frame"_s, true);
    if (item.shape != BoxShape::Rectangle)
        o.insert(u"shape"_s, static_cast<int>(item.shape));
    // A QRectF is valid only with a width and height above 0; without the key itemFrom leaves the
    // clip as a new item has it.
    if (item.clip.isValid())
        o.insert(u"clip"_s, rectJson(item.clip));
    if (item.fill.isValid())
        o.insert(u"fill"_s, ReportJson::color(item.fill));
    o.insert(u"lineWidth"_s, item.lineWidth);
    o.insert(u"lineColor"_s, ReportJson::color(item.lineColor));
    // JSON has no binary type, so the picture is stored as PNG bytes in Base64. That is plain
    // ASCII and passes the Latin-1 conversions unchanged.
    if (!item.image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        item.image.save(&buffer, "PNG");
        o.insert(u"image"_s, QString::fromLatin1(png.toBase64()));
    }
    return o;
}

DrawItem itemFrom(const QJsonObject &o)
{
    DrawItem item;
    const QString kind = o.value(u"kind"_s).toString();
    // A missing or unknown name matches nothing and leaves the kind of a new DrawItem.
    for (int k = 0; k < 4; ++k)
        if (kind == QLatin1String(kKinds[k]))
            item.kind = static_cast<DrawItem::Kind>(k);
    item.rect = rectFrom(o.value(u"rect"_s));
    item.text = o.value(u"text"_s).toString();
    item.font = ReportJson::font(o.value(u"font"_s));
    item.align = Qt::Alignment(o.value(u"align"_s).toInt(static_cast<int>(item.align)));
    item.wrap = o.value(u"wrap"_s).toBool();
    item.number = o.value(u"number"_s).toBool();
    item.frame = o.value(u"frame"_s).toBool();
    const int shape = o.value(u"shape"_s).toInt();
    // Numbers outside 1 to Diamond keep the default shape, so no invalid enum value can arise. A
    // shape placed after Diamond in the enum has to raise this bound.
    if (shape > 0 && shape <= static_cast<int>(BoxShape::Diamond))
        item.shape = static_cast<BoxShape>(shape);
    if (o.contains(u"clip"_s))
        item.clip = rectFrom(o.value(u"clip"_s));
    item.fill = ReportJson::color(o.value(u"fill"_s));
    item.lineWidth = o.value(u"lineWidth"_s).toDouble(item.lineWidth);
    item.lineColor = ReportJson::color(o.value(u"lineColor"_s), item.lineColor);
    const QString image = o.value(u"image"_s).toString();
    // Data that cannot be decoded gives a null image, so a damaged picture does not stop the rest
    // of the load.
    if (!image.isEmpty())
        item.image = QImage::fromData(QByteArray::fromBase64(image.toLatin1()), "PNG");
    return item;
}

} // namespace

QString preparedReportExtension()
{
    return u".kpr"_s;
}

QString savePreparedReport(const ReportDocument &doc, const QString &path)
{
    QJsonArray pages;
    for (qsizetype p = 0; p < doc.pages.size(); ++p) {
        const std::shared_ptr<const ReportPage> page = doc.pages.page(p);
        QJsonArray items;
        for (const DrawItem &item : page->items)
            items.append(itemJson(item));
        pages.append(QJsonObject{{u"items"_s, items}});
    }
    const QJsonObject root{{u"format"_s, kFormat},
                           {u"version"_s, kVersion},
                           {u"title"_s, doc.title},
                           {u"page"_s, ReportJson::page(doc.page)},
                           {u"pages"_s, pages}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    GuardedSaveFile file(path);
    // The order matters: commit is reached only when the file opened and all bytes were written,
    // so a short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

std::optional<ReportDocument> loadPreparedReport(const QString &path, QString *error)
{
    // Each refusal below becomes a single return; callers may pass no error pointer.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const BoundedFile file = readBoundedFile(path, FileCaps::preparedReport);
    switch (file.status) {
    case BoundedFile::Status::Missing:
        return fail(u"文件不存在"_s);
    case BoundedFile::Status::Unreadable:
        return fail(u"文件无法打开（%1）"_s.arg(file.error));
    case BoundedFile::Status::TooLarge:
        return fail(u"文件大于%1，不是已生成的报表"_s.arg(capText(FileCaps::preparedReport)));
    case BoundedFile::Status::Read:
        break;
    }
    QJsonParseError parse;
    const QJsonObject root = QJsonDocument::fromJson(file.bytes, &parse).object();
    // Tested before the format, because a syntax error also leaves root empty and would otherwise
    // get the less exact message. Valid JSON that is not an object fails at the format test.
    if (parse.error != QJsonParseError::NoError)
        return fail(u"文件不是已生成的报表（第 %1 个字符处：%2）"_s.arg(QString::number(parse.offset), parse.errorString()));
    if (root.value(u"format"_s).toString() != kFormat)
        return fail(u"文件不是已生成的报表"_s);
    // A missing version reads as 0 and passes; only a number above kVersion is refused.
    if (root.value(u"version"_s).toInt() > kVersion)
        return fail(u"报表文件的版本较新，无法打开"_s);
    ReportDocument doc;
    doc.title = root.value(u"title"_s).toString();
    doc.page = ReportJson::page(root.value(u"page"_s));
    for (const QJsonValue &p : root.value(u"pages"_s).toArray()) {
        ReportPage page;
        // Values of the wrong JSON type read as empty arrays or objects, so they give empty pages
        // or items with default values instead of an error.
        for (const QJsonValue &i : p.toObject().value(u"items"_s).toArray())
            page.items.append(itemFrom(i.toObject()));
        doc.pages.append(page);
    }
    return doc;
}
