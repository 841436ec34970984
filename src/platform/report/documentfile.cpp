#include "documentfile.h"

#include "reportjson.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const QString kFormat = QStringLiteral("korvan-prepared-report");
constexpr int kVersion = 1;

const char *const kKinds[] = {"text", "box", "line", "picture"};

QJsonArray rectJson(const QRectF &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QRectF rectFrom(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

QJsonObject itemJson(const DrawItem &item)
{
    QJsonObject o{{QStringLiteral("kind"), QLatin1String(kKinds[static_cast<int>(item.kind)])},
                  {QStringLiteral("rect"), rectJson(item.rect)}};
    if (item.kind == DrawItem::Kind::Text) {
        o.insert(QStringLiteral("text"), item.text);
        o.insert(QStringLiteral("font"), ReportJson::font(item.font));
        o.insert(QStringLiteral("align"), static_cast<int>(item.align));
        o.insert(QStringLiteral("wrap"), item.wrap);
        if (item.number)
            o.insert(QStringLiteral("number"), true);
    }
    if (item.frame)
        o.insert(QStringLiteral("frame"), true);
    if (item.shape != BoxShape::Rectangle)
        o.insert(QStringLiteral("shape"), static_cast<int>(item.shape));
    if (item.clip.isValid())
        o.insert(QStringLiteral("clip"), rectJson(item.clip));
    if (item.fill.isValid())
        o.insert(QStringLiteral("fill"), ReportJson::color(item.fill));
    o.insert(QStringLiteral("lineWidth"), item.lineWidth);
    o.insert(QStringLiteral("lineColor"), ReportJson::color(item.lineColor));
    if (!item.image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        item.image.save(&buffer, "PNG");
        o.insert(QStringLiteral("image"), QString::fromLatin1(png.toBase64()));
    }
    return o;
}

DrawItem itemFrom(const QJsonObject &o)
{
    DrawItem item;
    const QString kind = o.value(QStringLiteral("kind")).toString();
    for (int k = 0; k < 4; ++k)
        if (kind == QLatin1String(kKinds[k]))
            item.kind = static_cast<DrawItem::Kind>(k);
    item.rect = rectFrom(o.value(QStringLiteral("rect")));
    item.text = o.value(QStringLiteral("text")).toString();
    item.font = ReportJson::font(o.value(QStringLiteral("font")));
    item.align = Qt::Alignment(o.value(QStringLiteral("align")).toInt(static_cast<int>(item.align)));
    item.wrap = o.value(QStringLiteral("wrap")).toBool();
    item.number = o.value(QStringLiteral("number")).toBool();
    item.frame = o.value(QStringLiteral("frame")).toBool();
    const int shape = o.value(QStringLiteral("shape")).toInt();
    if (shape > 0 && shape <= static_cast<int>(BoxShape::Diamond))
        item.shape = static_cast<BoxShape>(shape);
    if (o.contains(QStringLiteral("clip")))
        item.clip = rectFrom(o.value(QStringLiteral("clip")));
    item.fill = ReportJson::color(o.value(QStringLiteral("fill")));
    item.lineWidth = o.value(QStringLiteral("lineWidth")).toDouble(item.lineWidth);
    item.lineColor = ReportJson::color(o.value(QStringLiteral("lineColor")), item.lineColor);
    const QString image = o.value(QStringLiteral("image")).toString();
    if (!image.isEmpty())
        item.image = QImage::fromData(QByteArray::fromBase64(image.toLatin1()), "PNG");
    return item;
}

} // namespace

QString preparedReportExtension()
{
    return QStringLiteral(".kpr");
}

QString savePreparedReport(const ReportDocument &doc, const QString &path)
{
    QJsonArray pages;
    for (qsizetype p = 0; p < doc.pages.size(); ++p) {
        const std::shared_ptr<const ReportPage> page = doc.pages.page(p);
        QJsonArray items;
        for (const DrawItem &item : page->items)
            items.append(itemJson(item));
        pages.append(QJsonObject{{QStringLiteral("items"), items}});
    }
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("title"), doc.title},
                           {QStringLiteral("page"), ReportJson::page(doc.page)},
                           {QStringLiteral("pages"), pages}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

std::optional<ReportDocument> loadPreparedReport(const QString &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return fail(QStringLiteral("文件不是已生成的报表"));
    if (root.value(QStringLiteral("version")).toInt() > kVersion)
        return fail(QStringLiteral("报表文件的版本较新，无法打开"));
    ReportDocument doc;
    doc.title = root.value(QStringLiteral("title")).toString();
    doc.page = ReportJson::page(root.value(QStringLiteral("page")));
    for (const QJsonValue &p : root.value(QStringLiteral("pages")).toArray()) {
        ReportPage page;
        for (const QJsonValue &i : p.toObject().value(QStringLiteral("items")).toArray())
            page.items.append(itemFrom(i.toObject()));
        doc.pages.append(page);
    }
    return doc;
}
