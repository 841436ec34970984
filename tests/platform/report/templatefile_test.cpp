// Templates as JSON files under report/.
#include "reporttestsupport.h"

#include "platform/report/preparedreport.h"
#include "platform/report/previewcall.h"
#include "platform/report/templatefile.h"
#include "platform/ui/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Many of the values differ from the defaults, such as RowRange::Current where a plain template
// has All, so a key lost in saving makes the comparison fail. The columns use the three footers
// Text, Sum and Count once each.
ReportTemplate tableTemplate()
{
    ReportTemplate tpl = listTemplate(u"培训报表"_s, u"打印日期：[Date]"_s);
    tpl.pageHeader.center = u"【培训】"_s;
    tpl.pageFooter.left = u"[Title]"_s;
    tpl.rows = RowRange::Current;
    tpl.source = u"detail"_s;
    tpl.table.columns = {
        {u"员工姓名"_s, u"姓名"_s, 22.5, Qt::AlignLeft, {}, ColumnFooter::Text, u"合计"_s},
        {u"培训费用"_s, u"费用"_s, 30, Qt::AlignRight, u"￥,0.00;-￥,0.00"_s,
         ColumnFooter::Sum, {}},
        {u"培训内容"_s, u"内容"_s, 60, Qt::AlignHCenter, {}, ColumnFooter::Count, {}},
    };
    return tpl;
}

// Has items of the kinds Text, Field, Picture and Line, with frame, fill, font, alignment and line
// width each changed on at least one of them.
ReportTemplate cardTemplate()
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.title = u"员工档案卡"_s;
    tpl.page.margins = QMarginsF(15, 12, 15, 12);
    tpl.card.height = 130;
    tpl.card.gap = 4;
    tpl.card.pageBreak = true;
    CardItem label = placedItem(CardItemKind::Text, u"姓名"_s, QRectF(0, 0, 25, 8));
    label.frame = true;
    label.fill = QColor(0xf0, 0xf0, 0xf0);
    label.align = Qt::AlignHCenter | Qt::AlignVCenter;
    CardItem name = placedItem(CardItemKind::Field, u"姓名"_s, QRectF(25, 0, 40, 8));
    name.font = FontSpec{u"黑体"_s, 11, true, true, QColor(0x33, 0x66, 0x99)};
    const CardItem photo = photoItem(QRectF(150, 0, 30, 40));
    // A line is given by its rectangle: with a height of 0 it runs level across 180 mm. It has no
    // text.
    CardItem line = placedItem(CardItemKind::Line, QString(), QRectF(0, 45, 180, 0));
    line.lineWidth = 0.5;
    CardItem resume = placedItem(CardItemKind::Field, u"简历"_s, QRectF(0, 50, 180, 70));
    resume.align = Qt::AlignLeft | Qt::AlignTop;
    tpl.card.items = {label, name, photo, line, resume};
    return tpl;
}

TEST(TemplateFile, TablesAndCardsComeBackAsTheyWereSaved)
{
    ReportFolder folder;
    for (const ReportTemplate &tpl : {tableTemplate(), cardTemplate()}) {
        // Both templates go to the same path, so the second save must replace the first file
        // completely.
        const QString path = folder.path(u"report/t.json"_s);
        ASSERT_EQ(saveTemplate(tpl, path), QString());
        const TemplateLoad load = loadTemplate(path);
        ASSERT_TRUE(load.tpl.has_value()) << load.error.toStdString();
        EXPECT_TRUE(*load.tpl == tpl);
        // The same round trip without a file, which tells a fault in the JSON conversion from one
        // in reading or writing.
        EXPECT_TRUE(templateFromJson(templateToJson(tpl)) == tpl);
    }
}

TEST(TemplateFile, NamesLiveInTheProgramsReportFolder)
{
    ReportFolder folder;
    EXPECT_EQ(templatePath(u"peixun"_s), folder.path(u"report/peixun.json"_s));
    // With the folder gone, saveTemplate has to create it again before it can write.
    QDir(folder.path(u"report"_s)).removeRecursively();
    EXPECT_EQ(saveTemplate(tableTemplate(), templatePath(u"peixun"_s)), QString());
    EXPECT_TRUE(loadTemplate(templatePath(u"peixun"_s)).tpl.has_value());
}

TEST(TemplateFile, AMissingFileIsNoErrorAndABrokenOneSaysWhy)
{
    ReportFolder folder;
    // A load has three outcomes: a template, a missing file without an error text, or an error
    // text. Callers can therefore fall back quietly when there is simply no file.
    const TemplateLoad missing = loadTemplate(folder.path(u"report/none.json"_s));
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(missing.tpl.has_value());
    EXPECT_TRUE(missing.error.isEmpty());

    // The first content breaks off in mid-object and is reported with a position (第…); the second
    // is valid JSON but no object. In the other three a single value is unknown, and the message
    // has to name that value.
    const struct {
        QByteArray content;
        QString errorPart;
    } cases[] = {
        {"{ \"title\": ", u"第"_s},
        {"[1, 2]", u"不是报表模板"_s},
        {R"({"layout": "chart"})", u"chart"_s},
        {R"({"layout": "table", "table": {"columns": [{"field": "a", "footer": "avg"}]}})", u"avg"_s},
        {R"({"layout": "card", "card": {"items": [{"type": "circle"}]}})", u"circle"_s},
    };
    for (const auto &c : cases) {
        const QString path = folder.path(u"report/bad.json"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        // Closed before loading, so that the buffered bytes are in the file when it is read.
        file.close();
        const TemplateLoad load = loadTemplate(path);
        // The file is there, so a broken one must not be taken for a missing one.
        EXPECT_FALSE(load.missing);
        EXPECT_FALSE(load.tpl.has_value()) << c.content.toStdString();
        EXPECT_TRUE(load.error.contains(c.errorPart)) << load.error.toStdString();
    }
}

// A template is read with a cap of 4 MB: a larger file is not read at all,
// the operator is told it was ignored, and printing goes on with the
// default layout. A file that is no JSON says so in Chinese first, with the
// parser's words after.
TEST(TemplateFile, AnOversizedTemplateIsIgnoredWithANoticeAndPrintingGoesOn)
{
    ReportFolder folder;
    const QString path = templatePath(u"peixun"_s);
    ASSERT_EQ(saveTemplate(tableTemplate(), path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Spaces after a JSON document are allowed, so the file would still parse; its size alone, 4
    // MB of spaces plus the template, is what gets it refused.
    file.write(QByteArray(4 * 1024 * 1024, ' '));
    file.close();
    const TemplateLoad load = loadTemplate(path);
    EXPECT_FALSE(load.missing);
    EXPECT_FALSE(load.tpl.has_value());
    EXPECT_EQ(load.error, u"文件大于4 MB，不是报表模板，已忽略"_s);

    // Has to exist before namedTemplate is called, as it takes the notice that would otherwise go
    // to the operator and keeps its text for the check below.
    ScriptedPrompt script;
    ReportTemplate fallback;
    fallback.title = u"默认"_s;
    // Starts as true, so the check for false shows that namedTemplate really set it.
    bool fromFile = true;
    EXPECT_EQ(namedTemplate(u"peixun"_s, fallback, &fromFile).title, u"默认"_s);
    EXPECT_FALSE(fromFile);
    EXPECT_EQ(script.texts(), QStringList{u"报表模板【peixun】无法读取：文件大于4 MB，不是报表模板，已忽略"_s});

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These are 11 characters, and the parser only fails where the text ends, hence the 11 in the
    // expected message.
    file.write("{ \"title\": ");
    file.close();
    EXPECT_TRUE(loadTemplate(path).error.startsWith(u"文件不是正确的 JSON（第 11 个字符处："_s))
        << loadTemplate(path).error.toStdString();
}

TEST(TemplateFile, AbsentKeysKeepTheirDefaults)
{
    const ReportTemplate tpl = templateFromJson(
        QJsonDocument::fromJson(R"({"title": "通讯录", "table": {"columns": [{"field": "姓名"}]}})").object());
    EXPECT_EQ(tpl.title, u"通讯录"_s);
    EXPECT_EQ(tpl.kind, LayoutKind::Table);
    EXPECT_EQ(tpl.rows, RowRange::All);
    EXPECT_TRUE(tpl.page == PageSetup());
    ASSERT_EQ(tpl.table.columns.size(), 1);
    // A column without a caption takes its field name as the title.
    EXPECT_EQ(tpl.table.columns.at(0).caption, u"姓名"_s);
    EXPECT_DOUBLE_EQ(tpl.table.columns.at(0).width, TableColumn().width);
}

// The key columns a table prints again on each page across: as the file
// says, or, when it says nothing, the leading columns up to the employee's
// number or name among the first three.
TEST(TemplateFile, KeyColumnsAreTheFilesOrThoseThatNameTheRow)
{
    // The count runs up to and including the last naming column: 保险状态, 员工编号, 员工姓名 gives 3 although
    // the first names nobody. The caption counts as well as the field, as Memo1 with the caption
    // 编号 shows. 姓名 in fourth place comes too late and gives 0. A number in the file wins, even 0
    // over columns that would otherwise count.
    const struct {
        const char *table;
        int keys;
    } cases[] = {
        {R"({"columns": [{"field": "员工编号"}, {"field": "员工姓名"}, {"field": "所属部门"}]})", 2},
        {R"({"columns": [{"field": "保险状态"}, {"field": "员工编号"}, {"field": "员工姓名"}, {"field": "失效时间"}]})", 3},
        {R"({"columns": [{"field": "Memo1", "caption": "编号"}, {"field": "部门"}]})", 1},
        {R"({"columns": [{"field": "日期"}, {"field": "主题"}, {"field": "内容"}, {"field": "姓名"}]})", 0},
        {R"({"keyColumns": 0, "columns": [{"field": "编号"}, {"field": "姓名"}]})", 0},
        {R"({"keyColumns": 1, "columns": [{"field": "会议名称"}, {"field": "会议主题"}]})", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QJsonObject table = QJsonDocument::fromJson(QByteArray(c.table)).object();
        const ReportTemplate tpl = templateFromJson(QJsonObject{{u"table"_s, table}});
        EXPECT_EQ(tpl.table.keyColumns, c.keys);
        // Saved and read again, the file says how many.
        const QJsonObject saved = templateToJson(tpl);
        // The fallback of -1 tells an absent key from a saved 0. The 0 has to be written out, or
        // reading the file again would work the count out anew from the columns.
        EXPECT_EQ(saved.value(u"table"_s).toObject().value(u"keyColumns"_s).toInt(-1), c.keys);
        EXPECT_EQ(templateFromJson(saved).table.keyColumns, c.keys);
    }
}

TEST(TemplateFile, ShippedTemplatesAllLoad)
{
    const QStringList files = QDir(QStringLiteral(KORVAN_REPORT_DIR)).entryList({u"*.json"_s});
    // Without this check a wrong folder would give an empty list, and the loop would pass without
    // having loaded anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        const TemplateLoad load = loadTemplate(QStringLiteral(KORVAN_REPORT_DIR "/") + file);
        // Not fatal, so one run names each template that fails to load.
        EXPECT_TRUE(load.tpl.has_value()) << file.toStdString() << ": " << load.error.toStdString();
    }
}

} // namespace
