// Saving prepared reports in the types the preview offers.
#include "reporttestsupport.h"

#include "platform/report/preparedreport.h"
#include "platform/report/reportfiles.h"
#include "platform/report/reportframe.h"
#include "platform/text/gbk.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A page built in code: a pay slip's caption line over its value line.
ReportDocument slipPage()
{
    ReportDocument slips;
    slips.title = QStringLiteral("工资条");
    slips.pages.append(ReportPage());
    slips.pages[0].addCell(QRectF(20, 100, 30, 5), QStringLiteral("员工姓名"), FontSpec(), Qt::AlignCenter);
    slips.pages[0].addCell(QRectF(50, 100, 30, 5), QStringLiteral("实发工资"), FontSpec(), Qt::AlignCenter);
    slips.pages[0].addCell(QRectF(20, 105, 30, 5), QStringLiteral("张三"), FontSpec(), Qt::AlignCenter);
    slips.pages[0].addCell(QRectF(50, 105, 30, 5), QStringLiteral("3200.00"), FontSpec(), Qt::AlignCenter);
    return slips;
}

TEST(ReportFiles, TheExtensionChoosesTheType)
{
    const struct {
        const char *chosen;
        const char *target;
        std::optional<ReportFileType> type;
    } cases[] = {
        {"名单.pdf", "名单.pdf", ReportFileType::Pdf},   {"名单.XLSX", "名单.XLSX", ReportFileType::Excel},
        {"名单.htm", "名单.htm", ReportFileType::Web},   {"名单.html", "名单.html", ReportFileType::Web},
        {"名单.txt", "名单.txt", ReportFileType::Text},  {"名单.kpr", "名单.kpr", ReportFileType::Prepared},
        {"名单", "名单.pdf", std::nullopt},              {"名单.xls", "名单.xls.pdf", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(reportFileType(QString::fromUtf8(c.chosen)), c.type) << c.chosen;
        EXPECT_EQ(reportSaveTarget(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.target));
    }
    EXPECT_EQ(reportSaveFilter(), QStringLiteral("PDF 文件 (*.pdf);;Excel 文件 (*.xlsx);;网页文件 (*.htm);;文本文件 (*.txt);;报表文件 (*.kpr)"));
}

TEST(ReportFiles, TablesAndCardsAreSavedInEveryType)
{
    ReportFolder folder;
    const ReportDocument table = prepareGridReport(staffGrid(30, 4), QStringLiteral("人事档案报表"), printDateHeader()).document;
    const ReportDocument slips = slipPage();

    for (const ReportDocument *doc : {&table, &slips}) {
        const struct {
            const char *file;
            QByteArray start;
        } cases[] = {{"r.pdf", "%PDF"}, {"r.xlsx", "PK"}, {"r.htm", QByteArray()}, {"r.txt", QByteArray()}, {"r.kpr", "{"}};
        for (const auto &c : cases) {
            const QString path = folder.path(QString::fromLatin1(c.file));
            ASSERT_EQ(saveReportFile(*doc, path), QString()) << c.file;
            EXPECT_TRUE(contents(path).startsWith(c.start)) << c.file;
        }
        const QString text = Gbk::decode(contents(folder.path(QStringLiteral("r.txt"))));
        const QString page = Gbk::decode(contents(folder.path(QStringLiteral("r.htm"))));
        EXPECT_TRUE(text.contains(QStringLiteral("张三")));
        EXPECT_TRUE(page.contains(QStringLiteral("张三")));
        EXPECT_TRUE(pdfText(folder.path(QStringLiteral("r.pdf"))).contains(QStringLiteral("张三")));
    }
    // A table keeps its columns and rows; a page of cells gives its lines.
    const QStringList tableLines = Gbk::decode(contents(folder.path(QStringLiteral("r.txt")))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(tableLines.value(1), QStringLiteral("员工姓名\t实发工资"));
    EXPECT_EQ(tableLines.value(2), QStringLiteral("张三\t3200.00"));
    ASSERT_EQ(saveReportFile(table, folder.path(QStringLiteral("t.txt"))), QString());
    const QStringList rows = Gbk::decode(contents(folder.path(QStringLiteral("t.txt")))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(rows.value(0), QStringLiteral("编号\t姓名\t所属部门\t基本工资"));
    EXPECT_EQ(rows.value(5), QStringLiteral("0005\t张三\t总公司\\销售部\t￥1,004.00"));
}

TEST(ReportFiles, AFolderThatIsMissingIsReported)
{
    ReportFolder folder;
    const ReportDocument doc = prepareGridReport(staffGrid(2), QStringLiteral("名单"), printDateHeader()).document;
    for (const char *file : {"none/r.pdf", "none/r.xlsx", "none/r.kpr"})
        EXPECT_FALSE(saveReportFile(doc, folder.path(QString::fromLatin1(file))).isEmpty()) << file;
}

} // namespace
