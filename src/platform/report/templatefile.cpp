#include "templatefile.h"

#include "reportjson.h"

#include "platform/text/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <stdexcept>

namespace {

using namespace ReportJson;

template <typename E>
struct Names {
    E value;
    const char *name;
};

constexpr Names<RowRange> kRowRanges[] = {
    {RowRange::All, "all"}, {RowRange::Current, "current"}, {RowRange::None, "none"}};
constexpr Names<ColumnFooter> kFooters[] = {
    {ColumnFooter::None, "none"}, {ColumnFooter::Text, "text"}, {ColumnFooter::Count, "count"}, {ColumnFooter::Sum, "sum"}};
constexpr Names<CardItemKind> kItemKinds[] = {{CardItemKind::Text, "text"},
                                              {CardItemKind::Field, "field"},
                                              {CardItemKind::Picture, "picture"},
                                              {CardItemKind::Line, "line"}};
constexpr Names<LayoutKind> kLayouts[] = {{LayoutKind::Table, "table"}, {LayoutKind::Card, "card"}};

template <typename E, size_t N>
QString nameOf(const Names<E> (&names)[N], E value)
{
    for (const auto &n : names)
        if (n.value == value)
            return QString::fromLatin1(n.name);
    return {};
}

// The value named by `key` of `o`; `fallback` when absent; an unknown name throws.
template <typename E, size_t N>
E valueOf(const Names<E> (&names)[N], const QJsonObject &o, const char *key, E fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    for (const auto &n : names)
        if (v.toString() == QLatin1String(n.name))
            return n.value;
    throw std::runtime_error(QStringLiteral("“%1”的值“%2”无法识别").arg(QLatin1String(key), v.toString()).toStdString());
}

QJsonObject band(const BandText &b)
{
    return {{QStringLiteral("left"), b.left},
            {QStringLiteral("center"), b.center},
            {QStringLiteral("right"), b.right},
            {QStringLiteral("font"), font(b.font)}};
}

BandText band(const QJsonValue &value, const FontSpec &defaultFont)
{
    const QJsonObject o = value.toObject();
    return {o.value(QStringLiteral("left")).toString(), o.value(QStringLiteral("center")).toString(),
            o.value(QStringLiteral("right")).toString(), font(o.value(QStringLiteral("font")), defaultFont)};
}

QJsonObject column(const TableColumn &c)
{
    return {{QStringLiteral("field"), c.field},     {QStringLiteral("caption"), c.caption},
            {QStringLiteral("width"), c.width},     {QStringLiteral("align"), horizontal(c.align)},
            {QStringLiteral("format"), c.format},   {QStringLiteral("footer"), nameOf(kFooters, c.footer)},
            {QStringLiteral("footerText"), c.footerText}};
}

TableColumn column(const QJsonObject &o)
{
    TableColumn c;
    c.field = o.value(QStringLiteral("field")).toString();
    c.caption = o.value(QStringLiteral("caption")).toString(c.field);
    c.width = o.value(QStringLiteral("width")).toDouble(c.width);
    c.align = alignment(o.value(QStringLiteral("align")).toString(), QString(), c.align);
    c.format = o.value(QStringLiteral("format")).toString();
    c.footer = valueOf(kFooters, o, "footer", ColumnFooter::None);
    c.footerText = o.value(QStringLiteral("footerText")).toString();
    return c;
}

QJsonObject item(const CardItem &i)
{
    QJsonObject o{{QStringLiteral("type"), nameOf(kItemKinds, i.kind)},
                  {QStringLiteral("name"), i.name},
                  {i.kind == CardItemKind::Text ? QStringLiteral("text") : QStringLiteral("field"), i.text},
                  {QStringLiteral("x"), i.rect.x()},
                  {QStringLiteral("y"), i.rect.y()},
                  {QStringLiteral("width"), i.rect.width()},
                  {QStringLiteral("height"), i.rect.height()},
                  {QStringLiteral("font"), font(i.font)},
                  {QStringLiteral("align"), horizontal(i.align)},
                  {QStringLiteral("valign"), vertical(i.align)},
                  {QStringLiteral("frame"), i.frame},
                  {QStringLiteral("lineWidth"), i.lineWidth}};
    if (!i.format.isEmpty())
        o.insert(QStringLiteral("format"), i.format);
    if (i.fill.isValid())
        o.insert(QStringLiteral("fill"), color(i.fill));
    return o;
}

CardItem item(const QJsonObject &o)
{
    CardItem i;
    i.kind = valueOf(kItemKinds, o, "type", CardItemKind::Text);
    i.name = o.value(QStringLiteral("name")).toString();
    i.text = o.value(i.kind == CardItemKind::Text ? QStringLiteral("text") : QStringLiteral("field")).toString();
    i.format = o.value(QStringLiteral("format")).toString();
    i.rect = QRectF(o.value(QStringLiteral("x")).toDouble(), o.value(QStringLiteral("y")).toDouble(),
                    o.value(QStringLiteral("width")).toDouble(), o.value(QStringLiteral("height")).toDouble());
    i.font = font(o.value(QStringLiteral("font")));
    i.align = alignment(o.value(QStringLiteral("align")).toString(), o.value(QStringLiteral("valign")).toString(), i.align);
    i.frame = o.value(QStringLiteral("frame")).toBool();
    i.fill = color(o.value(QStringLiteral("fill")));
    i.lineWidth = o.value(QStringLiteral("lineWidth")).toDouble(i.lineWidth);
    return i;
}

template <typename T, typename F>
QJsonArray array(const QList<T> &list, F toJson)
{
    QJsonArray out;
    for (const T &element : list)
        out.append(toJson(element));
    return out;
}

} // namespace

QJsonObject templateToJson(const ReportTemplate &tpl)
{
    const QJsonObject table{{QStringLiteral("rowHeight"), tpl.table.rowHeight},
                            {QStringLiteral("frames"), tpl.table.frames},
                            {QStringLiteral("headerFill"), color(tpl.table.headerFill)},
                            {QStringLiteral("headerFont"), font(tpl.table.headerFont)},
                            {QStringLiteral("bodyFont"), font(tpl.table.bodyFont)},
                            {QStringLiteral("columns"), array(tpl.table.columns, [](const TableColumn &c) { return column(c); })}};
    const QJsonObject card{{QStringLiteral("height"), tpl.card.height},
                           {QStringLiteral("gap"), tpl.card.gap},
                           {QStringLiteral("pageBreak"), tpl.card.pageBreak},
                           {QStringLiteral("items"), array(tpl.card.items, [](const CardItem &i) { return item(i); })}};
    QJsonObject o{{QStringLiteral("title"), tpl.title},
                  {QStringLiteral("titleFont"), font(tpl.titleFont)},
                  {QStringLiteral("pageHeader"), band(tpl.pageHeader)},
                  {QStringLiteral("pageFooter"), band(tpl.pageFooter)},
                  {QStringLiteral("page"), page(tpl.page)},
                  {QStringLiteral("rows"), nameOf(kRowRanges, tpl.rows)},
                  {QStringLiteral("layout"), nameOf(kLayouts, tpl.kind)}};
    if (!tpl.source.isEmpty())
        o.insert(QStringLiteral("source"), tpl.source);
    o.insert(tpl.kind == LayoutKind::Table ? QStringLiteral("table") : QStringLiteral("card"),
             tpl.kind == LayoutKind::Table ? table : card);
    return o;
}

ReportTemplate templateFromJson(const QJsonObject &o)
{
    ReportTemplate tpl;
    tpl.title = o.value(QStringLiteral("title")).toString();
    tpl.titleFont = font(o.value(QStringLiteral("titleFont")), tpl.titleFont);
    tpl.pageHeader = band(o.value(QStringLiteral("pageHeader")), tpl.pageHeader.font);
    tpl.pageFooter = band(o.value(QStringLiteral("pageFooter")), tpl.pageFooter.font);
    tpl.page = page(o.value(QStringLiteral("page")));
    tpl.rows = valueOf(kRowRanges, o, "rows", RowRange::All);
    tpl.source = o.value(QStringLiteral("source")).toString();
    tpl.kind = valueOf(kLayouts, o, "layout", LayoutKind::Table);

    const QJsonObject table = o.value(QStringLiteral("table")).toObject();
    tpl.table.rowHeight = table.value(QStringLiteral("rowHeight")).toDouble(tpl.table.rowHeight);
    tpl.table.frames = table.value(QStringLiteral("frames")).toBool(tpl.table.frames);
    tpl.table.headerFill = color(table.value(QStringLiteral("headerFill")), tpl.table.headerFill);
    tpl.table.headerFont = font(table.value(QStringLiteral("headerFont")), tpl.table.headerFont);
    tpl.table.bodyFont = font(table.value(QStringLiteral("bodyFont")), tpl.table.bodyFont);
    for (const QJsonValue &c : table.value(QStringLiteral("columns")).toArray())
        tpl.table.columns.append(column(c.toObject()));

    const QJsonObject card = o.value(QStringLiteral("card")).toObject();
    tpl.card.height = card.value(QStringLiteral("height")).toDouble(tpl.card.height);
    tpl.card.gap = card.value(QStringLiteral("gap")).toDouble(tpl.card.gap);
    tpl.card.pageBreak = card.value(QStringLiteral("pageBreak")).toBool(tpl.card.pageBreak);
    for (const QJsonValue &i : card.value(QStringLiteral("items")).toArray())
        tpl.card.items.append(item(i.toObject()));
    return tpl;
}

QString templatePath(const QString &name)
{
    return AppPaths::file(QStringLiteral("report/") + name + QStringLiteral(".json"));
}

TemplateLoad loadTemplate(const QString &path)
{
    TemplateLoad load;
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        load.missing = true;
        return load;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        load.error = file.errorString();
        return load;
    }
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !json.isObject()) {
        load.error = parse.error != QJsonParseError::NoError
            ? QStringLiteral("第 %1 个字符处：%2").arg(parse.offset).arg(parse.errorString())
            : QStringLiteral("文件内容不是报表模板");
        return load;
    }
    try {
        load.tpl = templateFromJson(json.object());
    } catch (const std::exception &e) {
        load.error = QString::fromUtf8(e.what());
    }
    return load;
}

QString saveTemplate(const ReportTemplate &tpl, const QString &path)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return QStringLiteral("无法建立文件夹【%1】").arg(QDir::toNativeSeparators(target.absolutePath()));
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(templateToJson(tpl)).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}
