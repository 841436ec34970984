// Saving prepared reports in the types the preview offers.
#include "reporttestsupport.h"

#include "platform/report/preparedreport.h"
#include "platform/report/reportfiles.h"
#include "platform/report/reportframe.h"
#include "platform/text/gbk.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened is recorded as a failure, but the test runs on and the caller gets
// an empty array.
QByteArray contents(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A page built in code: a pay slip's caption line over its value line.
ReportDocument slipPage()
{
    // Only the title and the page are filled in, no table, so a saver has nothing but the
    // positions of the cells to find the lines by. Each cell is 30 wide and 5 high: the captions
    // at top 100 end where the values at 105 begin, and the lefts 20 and 50 are shared by both
    // lines.
    ReportDocument slips;
    slips.title = u"工资条"_s;
    slips.pages.append(ReportPage());
    slips.pages[0].addCell(QRectF(20, 100, 30, 5), u"员工姓名"_s, FontSpec(), Qt::AlignCenter);
    slips.pages[0].addCell(QRectF(50, 100, 30, 5), u"实发工资"_s, FontSpec(), Qt::AlignCenter);
    slips.pages[0].addCell(QRectF(20, 105, 30, 5), u"张三"_s, FontSpec(), Qt::AlignCenter);
    slips.pages[0].addCell(QRectF(50, 105, 30, 5), u"3200.00"_s, FontSpec(), Qt::AlignCenter);
    return slips;
}

TEST(ReportFiles, TheExtensionChoosesTheType)
{
    // A name whose ending is not on offer has no type, and its target gets ".pdf" added at the
    // end, not put in place of the ending: "名单.xls" becomes "名单.xls.pdf". A known ending is
    // matched without regard to case and kept as typed, as "名单.XLSX" shows.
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
    EXPECT_EQ(reportSaveFilter(), u"PDF 文件 (*.pdf);;Excel 文件 (*.xlsx);;网页文件 (*.htm);;文本文件 (*.txt);;报表文件 (*.kpr)"_s);
}

TEST(ReportFiles, TablesAndCardsAreSavedInEveryType)
{
    ReportFolder folder;
    // Row index 4 is 张三, so his number is 0005 and his pay 1000 + 4.
    const ReportDocument table = prepareGridReport(staffGrid(30, 4), u"人事档案报表"_s, printDateHeader()).document;
    const ReportDocument slips = slipPage();

    for (const ReportDocument *doc : {&table, &slips}) {
        // The leading bytes tell the containers apart: an .xlsx file is a ZIP archive, which
        // starts with "PK", and a .kpr file starts as a JSON object. The .htm and .txt files are
        // judged by their decoded text below.
        const struct {
            const char *file;
            QByteArray start;
        } cases[] = {{"r.pdf", "%PDF"}, {"r.xlsx", "PK"}, {"r.htm", QByteArray()}, {"r.txt", QByteArray()}, {"r.kpr", "{"}};
        for (const auto &c : cases) {
            const QString path = folder.path(QString::fromLatin1(c.file));
            ASSERT_EQ(saveReportFile(*doc, path), QString()) << c.file;
            EXPECT_TRUE(contents(path).startsWith(c.start)) << c.file;
        }
        const QString text = Gbk::decode(contents(folder.path(u"r.txt"_s)));
        const QString page = Gbk::decode(contents(folder.path(u"r.htm"_s)));
        EXPECT_TRUE(text.contains(u"张三"_s));
        EXPECT_TRUE(page.contains(u"张三"_s));
        EXPECT_TRUE(pdfText(folder.path(u"r.pdf"_s)).contains(u"张三"_s));
    }
    // A table keeps its columns and rows; a page of cells gives its lines.
    const QStringList tableLines = Gbk::decode(contents(folder.path(u"r.txt"_s))).split(u"\r\n"_s);
    EXPECT_EQ(tableLines.value(1), u"员工姓名\t实发工资"_s);
    EXPECT_EQ(tableLines.value(2), u"张三\t3200.00"_s);
    // Saved under a name of its own because r.txt has been overwritten by the slips.
    ASSERT_EQ(saveReportFile(table, folder.path(u"t.txt"_s)), QString());
    const QStringList rows = Gbk::decode(contents(folder.path(u"t.txt"_s))).split(u"\r\n"_s);
    EXPECT_EQ(rows.value(0), u"编号\t姓名\t所属部门\t基本工资"_s);
    EXPECT_EQ(rows.value(5), u"0005\t张三\t总公司\\销售部\t￥1,004.00"_s);
}

TEST(ReportFiles, AFolderThatIsMissingIsReported)
{
    ReportFolder folder;
    const ReportDocument doc = prepareGridReport(staffGrid(2), u"名单"_s, printDateHeader()).document;
    // path() only joins names, so the folder "none" is never created and each of these types has
    // to return an error text.
    for (const char *file : {"none/r.pdf", "none/r.xlsx", "none/r.kpr"})
        EXPECT_FALSE(saveReportFile(doc, folder.path(QString::fromLatin1(file))).isEmpty()) << file;
}

} // namespace
