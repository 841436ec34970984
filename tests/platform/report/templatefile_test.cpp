// Templates as JSON files under report/.
#include "reporttestsupport.h"

#include "platform/report/preparedreport.h"
#include "platform/report/templatefile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

ReportTemplate tableTemplate()
{
    ReportTemplate tpl = listTemplate(QStringLiteral("培训报表"), QStringLiteral("打印日期：[Date]"));
    tpl.pageHeader.center = QStringLiteral("【培训】");
    tpl.pageFooter.left = QStringLiteral("[Title]");
    tpl.rows = RowRange::Current;
    tpl.source = QStringLiteral("detail");
    tpl.table.columns = {
        {QStringLiteral("员工姓名"), QStringLiteral("姓名"), 22.5, Qt::AlignLeft, {}, ColumnFooter::Text, QStringLiteral("合计")},
        {QStringLiteral("培训费用"), QStringLiteral("费用"), 30, Qt::AlignRight, QStringLiteral("￥,0.00;-￥,0.00"),
         ColumnFooter::Sum, {}},
        {QStringLiteral("培训内容"), QStringLiteral("内容"), 60, Qt::AlignHCenter, {}, ColumnFooter::Count, {}},
    };
    return tpl;
}

ReportTemplate cardTemplate()
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.title = QStringLiteral("员工档案卡");
    tpl.page.margins = QMarginsF(15, 12, 15, 12);
    tpl.card.height = 130;
    tpl.card.gap = 4;
    tpl.card.pageBreak = true;
    CardItem label = placedItem(CardItemKind::Text, QStringLiteral("姓名"), QRectF(0, 0, 25, 8));
    label.frame = true;
    label.fill = QColor(0xf0, 0xf0, 0xf0);
    label.align = Qt::AlignHCenter | Qt::AlignVCenter;
    CardItem name = placedItem(CardItemKind::Field, QStringLiteral("姓名"), QRectF(25, 0, 40, 8));
    name.font = FontSpec{QStringLiteral("黑体"), 11, true, true, QColor(0x33, 0x66, 0x99)};
    const CardItem photo = photoItem(QRectF(150, 0, 30, 40));
    CardItem line = placedItem(CardItemKind::Line, QString(), QRectF(0, 45, 180, 0));
    line.lineWidth = 0.5;
    CardItem resume = placedItem(CardItemKind::Field, QStringLiteral("简历"), QRectF(0, 50, 180, 70));
    resume.align = Qt::AlignLeft | Qt::AlignTop;
    tpl.card.items = {label, name, photo, line, resume};
    return tpl;
}

TEST(TemplateFile, TablesAndCardsComeBackAsTheyWereSaved)
{
    ReportFolder folder;
    for (const ReportTemplate &tpl : {tableTemplate(), cardTemplate()}) {
        const QString path = folder.path(QStringLiteral("report/t.json"));
        ASSERT_EQ(saveTemplate(tpl, path), QString());
        const TemplateLoad load = loadTemplate(path);
        ASSERT_TRUE(load.tpl.has_value()) << load.error.toStdString();
        EXPECT_TRUE(*load.tpl == tpl);
        EXPECT_TRUE(templateFromJson(templateToJson(tpl)) == tpl);
    }
}

TEST(TemplateFile, NamesLiveInTheProgramsReportFolder)
{
    ReportFolder folder;
    EXPECT_EQ(templatePath(QStringLiteral("peixun")), folder.path(QStringLiteral("report/peixun.json")));
    QDir(folder.path(QStringLiteral("report"))).removeRecursively();
    EXPECT_EQ(saveTemplate(tableTemplate(), templatePath(QStringLiteral("peixun"))), QString());
    EXPECT_TRUE(loadTemplate(templatePath(QStringLiteral("peixun"))).tpl.has_value());
}

TEST(TemplateFile, AMissingFileIsNoErrorAndABrokenOneSaysWhy)
{
    ReportFolder folder;
    const TemplateLoad missing = loadTemplate(folder.path(QStringLiteral("report/none.json")));
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(missing.tpl.has_value());
    EXPECT_TRUE(missing.error.isEmpty());

    const struct {
        QByteArray content;
        QString errorPart;
    } cases[] = {
        {"{ \"title\": ", QStringLiteral("第")},
        {"[1, 2]", QStringLiteral("不是报表模板")},
        {R"({"layout": "chart"})", QStringLiteral("chart")},
        {R"({"layout": "table", "table": {"columns": [{"field": "a", "footer": "avg"}]}})", QStringLiteral("avg")},
        {R"({"layout": "card", "card": {"items": [{"type": "circle"}]}})", QStringLiteral("circle")},
    };
    for (const auto &c : cases) {
        const QString path = folder.path(QStringLiteral("report/bad.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const TemplateLoad load = loadTemplate(path);
        EXPECT_FALSE(load.missing);
        EXPECT_FALSE(load.tpl.has_value()) << c.content.toStdString();
        EXPECT_TRUE(load.error.contains(c.errorPart)) << load.error.toStdString();
    }
}

TEST(TemplateFile, AbsentKeysKeepTheirDefaults)
{
    const ReportTemplate tpl = templateFromJson(
        QJsonDocument::fromJson(R"({"title": "通讯录", "table": {"columns": [{"field": "姓名"}]}})").object());
    EXPECT_EQ(tpl.title, QStringLiteral("通讯录"));
    EXPECT_EQ(tpl.kind, LayoutKind::Table);
    EXPECT_EQ(tpl.rows, RowRange::All);
    EXPECT_TRUE(tpl.page == PageSetup());
    ASSERT_EQ(tpl.table.columns.size(), 1);
    EXPECT_EQ(tpl.table.columns.at(0).caption, QStringLiteral("姓名"));
    EXPECT_DOUBLE_EQ(tpl.table.columns.at(0).width, TableColumn().width);
}

TEST(TemplateFile, ShippedTemplatesAllLoad)
{
    const QStringList files = QDir(QStringLiteral(KORVAN_REPORT_DIR)).entryList({QStringLiteral("*.json")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        const TemplateLoad load = loadTemplate(QStringLiteral(KORVAN_REPORT_DIR "/") + file);
        EXPECT_TRUE(load.tpl.has_value()) << file.toStdString() << ": " << load.error.toStdString();
    }
}

} // namespace
