/*
 * Turns report templates into JSON objects and back, and reads and writes them as files. Each part
 * of a template (band, column, card item) has a pair of overloads with one name, one building JSON
 * and one reading it, so a key changed in one must change in the other. Loading goes from a
 * size-limited read through the JSON parser to templateFromJson, whose exceptions end up as an
 * error text; saving runs templateToJson and writes the bytes in one go. Enum values travel as
 * words through the tables below, which serve both directions.
 */
#include "templatefile.h"

#include "reportjson.h"
#include "tablelayout.h"

#include "platform/text/apppaths.h"
#include "platform/text/boundedfile.h"
#include "platform/text/guardedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using namespace ReportJson;

// Pairs an enum value with its word in the file. nameOf and valueOf search the same table, so what
// one writes the other reads.
template <typename E>
struct Names {
    E value;
    const char *name;
};

// The words in these tables are part of the file format: change one and templates already saved
// with it are refused by valueOf. A new enum value needs its entry here before it can be saved.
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
    // Reached when the value has no entry in its table. The file then gets an empty word, which
    // valueOf refuses on the next load.
    return {};
}

// The value named by `key` of `o`; `fallback` when absent; an unknown name throws.
template <typename E, size_t N>
E valueOf(const Names<E> (&names)[N], const QJsonObject &o, const char *key, E fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // An explicit null counts as absent; every other value has to match a word in the table.
    if (v.isUndefined() || v.isNull())
        return fallback;
    // toString gives an empty string for a number, flag or object, so "rows": 3 matches nothing
    // and ends in the exception, shown there with an empty value.
    for (const auto &n : names)
        if (v.toString() == QLatin1String(n.name))
            return n.value;
    // toStdString encodes the message as UTF-8; loadTemplate decodes it the same way, so the
    // Chinese text survives the trip through std::exception.
    throw std::runtime_error(u"“%1”的值“%2”无法识别"_s.arg(QLatin1String(key), v.toString()).toStdString());
}

QJsonObject band(const BandText &b)
{
    return {{u"left"_s, b.left},
            {u"center"_s, b.center},
            {u"right"_s, b.right},
            {u"font"_s, font(b.font)}};
}

// A missing band becomes an empty object here, giving three empty texts and passing an absent font
// on together with the default.
BandText band(const QJsonValue &value, const FontSpec &defaultFont)
{
    const QJsonObject o = value.toObject();
    return {o.value(u"left"_s).toString(), o.value(u"center"_s).toString(),
            o.value(u"right"_s).toString(), font(o.value(u"font"_s), defaultFont)};
}

QJsonObject column(const TableColumn &c)
{
    return {{u"field"_s, c.field},     {u"caption"_s, c.caption},
            {u"width"_s, c.width},     {u"align"_s, horizontal(c.align)},
            {u"format"_s, c.format},   {u"footer"_s, nameOf(kFooters, c.footer)},
            {u"footerText"_s, c.footerText}};
}

TableColumn column(const QJsonObject &o)
{
    TableColumn c;
    c.field = o.value(u"field"_s).toString();
    // The caption falls back to the field name only when the key is absent or not a string; a
    // caption saved as "" stays empty.
    c.caption = o.value(u"caption"_s).toString(c.field);
    c.width = o.value(u"width"_s).toDouble(c.width);
    // Columns store only a horizontal alignment, so the vertical word is passed empty, with the
    // column's own default as the fallback.
    c.align = alignment(o.value(u"align"_s).toString(), QString(), c.align);
    c.format = o.value(u"format"_s).toString();
    c.footer = valueOf(kFooters, o, "footer", ColumnFooter::None);
    c.footerText = o.value(u"footerText"_s).toString();
    return c;
}

QJsonObject item(const CardItem &i)
{
    // The key that holds i.text depends on the kind: "text" for a Text item, "field" for the
    // others.
    QJsonObject o{{u"type"_s, nameOf(kItemKinds, i.kind)},
                  {u"name"_s, i.name},
                  {i.kind == CardItemKind::Text ? u"text"_s : u"field"_s, i.text},
                  {u"x"_s, i.rect.x()},
                  {u"y"_s, i.rect.y()},
                  {u"width"_s, i.rect.width()},
                  {u"height"_s, i.rect.height()},
                  {u"font"_s, font(i.font)},
                  {u"align"_s, horizontal(i.align)},
                  {u"valign"_s, vertical(i.align)},
                  {u"frame"_s, i.frame},
                  {u"lineWidth"_s, i.lineWidth}};
    // An empty format is left out, and the missing key reads back as an empty format.
    if (!i.format.isEmpty())
        o.insert(u"format"_s, i.format);
    if (i.fill.isValid())
        o.insert(u"fill"_s, color(i.fill));
    return o;
}

CardItem item(const QJsonObject &o)
{
    CardItem i;
    // The kind must be read first, as it decides which key fills i.text. With "type": "field" and
    // "field": "姓名" the text becomes 姓名, and a "text" key beside it is ignored.
    i.kind = valueOf(kItemKinds, o, "type", CardItemKind::Text);
    i.name = o.value(u"name"_s).toString();
    i.text = o.value(i.kind == CardItemKind::Text ? u"text"_s : u"field"_s).toString();
    i.format = o.value(u"format"_s).toString();
    i.rect = QRectF(o.value(u"x"_s).toDouble(), o.value(u"y"_s).toDouble(),
                    o.value(u"width"_s).toDouble(), o.value(u"height"_s).toDouble());
    i.font = font(o.value(u"font"_s));
    i.align = alignment(o.value(u"align"_s).toString(), o.value(u"valign"_s).toString(), i.align);
    i.frame = o.value(u"frame"_s).toBool();
    i.fill = color(o.value(u"fill"_s));
    i.lineWidth = o.value(u"lineWidth"_s).toDouble(i.lineWidth);
    return i;
}

// Keeps the order of the list, which for columns is their order in the table. Callers pass a
// lambda because column and item are overloaded, and a bare name would not tell the compiler which
// one F is.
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
    QJsonObject table{{u"rowHeight"_s, tpl.table.rowHeight},
                            {u"frames"_s, tpl.table.frames},
                            {u"headerFill"_s, color(tpl.table.headerFill)},
                            {u"headerFont"_s, font(tpl.table.headerFont)},
                            {u"bodyFont"_s, font(tpl.table.bodyFont)},
                            {u"columns"_s, array(tpl.table.columns, [](const TableColumn &c) { return column(c); })}};
    // Written even when none: a file without it has its key columns found
    // from its columns (namingColumns).
    table.insert(u"keyColumns"_s, tpl.table.keyColumns);
    const QJsonObject card{{u"height"_s, tpl.card.height},
                           {u"gap"_s, tpl.card.gap},
                           {u"pageBreak"_s, tpl.card.pageBreak},
                           {u"items"_s, array(tpl.card.items, [](const CardItem &i) { return item(i); })}};
    QJsonObject o{{u"title"_s, tpl.title},
                  {u"titleFont"_s, font(tpl.titleFont)},
                  {u"pageHeader"_s, band(tpl.pageHeader)},
                  {u"pageFooter"_s, band(tpl.pageFooter)},
                  {u"page"_s, page(tpl.page)},
                  {u"rows"_s, nameOf(kRowRanges, tpl.rows)},
                  {u"layout"_s, nameOf(kLayouts, tpl.kind)}};
    if (!tpl.source.isEmpty())
        o.insert(u"source"_s, tpl.source);
    // Only the part that matches the layout is written. A card template's table settings are
    // therefore not kept in the file, and come back as defaults after a load.
    o.insert(tpl.kind == LayoutKind::Table ? u"table"_s : u"card"_s,
             tpl.kind == LayoutKind::Table ? table : card);
    return o;
}

// Starts from a default ReportTemplate and overwrites what the object holds. Unknown keys are
// ignored, and a row height, gap or flag that is missing or of the wrong JSON type keeps its
// default; an unknown word for an enum throws instead.
ReportTemplate templateFromJson(const QJsonObject &o)
{
    ReportTemplate tpl;
    tpl.title = o.value(u"title"_s).toString();
    tpl.titleFont = font(o.value(u"titleFont"_s), tpl.titleFont);
    tpl.pageHeader = band(o.value(u"pageHeader"_s), tpl.pageHeader.font);
    tpl.pageFooter = band(o.value(u"pageFooter"_s), tpl.pageFooter.font);
    tpl.page = page(o.value(u"page"_s));
    tpl.rows = valueOf(kRowRanges, o, "rows", RowRange::All);
    tpl.source = o.value(u"source"_s).toString();
    tpl.kind = valueOf(kLayouts, o, "layout", LayoutKind::Table);

    // A missing table gives an empty object, so the lines below then keep the defaults and add no
    // columns.
    const QJsonObject table = o.value(u"table"_s).toObject();
    tpl.table.rowHeight = table.value(u"rowHeight"_s).toDouble(tpl.table.rowHeight);
    tpl.table.frames = table.value(u"frames"_s).toBool(tpl.table.frames);
    tpl.table.headerFill = color(table.value(u"headerFill"_s), tpl.table.headerFill);
    tpl.table.headerFont = font(table.value(u"headerFont"_s), tpl.table.headerFont);
    tpl.table.bodyFont = font(table.value(u"bodyFont"_s), tpl.table.bodyFont);
    for (const QJsonValue &c : table.value(u"columns"_s).toArray())
        tpl.table.columns.append(column(c.toObject()));
    // Has to follow the loop above, since namingColumns looks at the columns just read. A key that
    // is present always wins: 0 means no key columns, -2 is raised to 0, and a value that is not a
    // whole number also gives 0. Without the key, columns 部门, 姓名, 电话 give 2.
    tpl.table.keyColumns = table.contains(u"keyColumns"_s) ? std::max(table.value(u"keyColumns"_s).toInt(0), 0)
                                                          : namingColumns(tpl.table.columns);

    const QJsonObject card = o.value(u"card"_s).toObject();
    tpl.card.height = card.value(u"height"_s).toDouble(tpl.card.height);
    tpl.card.gap = card.value(u"gap"_s).toDouble(tpl.card.gap);
    tpl.card.pageBreak = card.value(u"pageBreak"_s).toBool(tpl.card.pageBreak);
    for (const QJsonValue &i : card.value(u"items"_s).toArray())
        tpl.card.items.append(item(i.toObject()));
    return tpl;
}

QString templatePath(const QString &name)
{
    return AppPaths::file(u"report/"_s + name + u".json"_s);
}

// Ends in one of three ways: tpl is set, missing is true, or error holds the reason. A caller can
// thus tell an absent file from a damaged one.
TemplateLoad loadTemplate(const QString &path)
{
    TemplateLoad load;
    const BoundedFile file = readBoundedFile(path, FileCaps::reportTemplate);
    switch (file.status) {
    case BoundedFile::Status::Missing:
        load.missing = true;
        return load;
    case BoundedFile::Status::Unreadable:
        load.error = u"文件无法打开（%1）"_s.arg(file.error);
        return load;
    case BoundedFile::Status::TooLarge:
        load.error = u"文件大于%1，不是报表模板，已忽略"_s.arg(capText(FileCaps::reportTemplate));
        return load;
    case BoundedFile::Status::Read:
        break;
    }
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(file.bytes, &parse);
    // Valid JSON can still be an array at the top level, which has no parse error but is no
    // template either; the two cases get different messages.
    if (parse.error != QJsonParseError::NoError || !json.isObject()) {
        load.error = parse.error != QJsonParseError::NoError
            ? u"文件不是正确的 JSON（第 %1 个字符处：%2）"_s.arg(QString::number(parse.offset), parse.errorString())
            : u"文件内容不是报表模板"_s;
        return load;
    }
    // When templateFromJson throws, the assignment never happens and tpl stays empty, so no
    // half-read template reaches the caller.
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
        return u"无法建立文件夹【%1】"_s.arg(QDir::toNativeSeparators(target.absolutePath()));
    GuardedSaveFile file(path);
    const QByteArray bytes = QJsonDocument(templateToJson(tpl)).toJson(QJsonDocument::Indented);
    // The order matters: commit is reached only after the file opened and every byte was accepted.
    // A short write counts as a failure and returns before the commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}
