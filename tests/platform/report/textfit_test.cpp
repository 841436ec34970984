// Printed texts that do not fit their cells end in "…": grid printing, table
// templates and cards alike. Texts that fit are printed as they are.
#include "reporttestsupport.h"

#include "platform/report/preparedreport.h"
#include "platform/report/reportrender.h"
#include "platform/report/textfit.h"

#include <gtest/gtest.h>

namespace {

const QString kSales = QStringLiteral("总公司\\销售部");
const QString kEast = QStringLiteral("总公司\\销售部\\华东");
const QString kSecond = QStringLiteral("总公司\\销售部二");
const QString kEllipsis = QStringLiteral("…");

// Three employees of 总公司\销售部 and of the two departments whose paths
// start the same way; the department column is `departmentPx` wide.
GridSnapshot departmentGrid(int departmentPx)
{
    GridSnapshot grid;
    grid.columns = {
        {QStringLiteral("姓名"), QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("所属部门"), QString(), false, departmentPx, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("基本工资"), QStringLiteral("￥,0.00;-￥,0.00"), true, 70, Qt::AlignRight | Qt::AlignVCenter},
    };
    grid.rows = {{QStringLiteral("李明"), kSales, 1000.0},
                 {QStringLiteral("王强"), kEast, 1234567.5},
                 {QStringLiteral("张伟"), kSecond, 5.0}};
    return grid;
}

// The text item printed right after the one reading `name` on page 0: the
// next cell of that row.
const DrawItem *cellAfter(const ReportDocument &doc, const QString &name, int step = 1)
{
    const QList<DrawItem> &items = doc.pages.at(0).items;
    for (qsizetype i = 0; i + step < items.size(); ++i)
        if (items.at(i).kind == DrawItem::Kind::Text && items.at(i).text == name)
            return &items.at(i + step);
    ADD_FAILURE() << "no row " << name.toStdString();
    return nullptr;
}

// `printed` is `full` cut short and marked: it ends in "…", what it shows
// starts `full`, and it fits where it was printed.
void expectCut(const DrawItem *printed, const QString &full)
{
    ASSERT_NE(printed, nullptr);
    const QString text = printed->text;
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.endsWith(kEllipsis));
    EXPECT_TRUE(full.startsWith(text.chopped(1)));
    EXPECT_EQ(fittedText(text, printed->font, printed->textRect().size(), printed->wrap), text) << "does not fit";
}

} // namespace

TEST(TextFit, GridPrintMarksDepartmentPathsCutByANarrowColumn)
{
    ReportFolder folder;
    // 84 px: 总公司\销售部 just fits, the longer paths used to print cut to it.
    const ReportDocument doc =
        prepareGridReport(departmentGrid(84), QStringLiteral("部门名单"), ReportFolder::printDate()).document;
    ASSERT_EQ(doc.pageCount(), 1);

    EXPECT_EQ(cellAfter(doc, QStringLiteral("李明"))->text, kSales);
    const DrawItem *east = cellAfter(doc, QStringLiteral("王强"));
    const DrawItem *second = cellAfter(doc, QStringLiteral("张伟"));
    expectCut(east, kEast);
    expectCut(second, kSecond);
    // Neither reads as the department itself any more.
    EXPECT_NE(east->text, kSales);
    EXPECT_NE(second->text, kSales);

    // Money stays right-aligned; only the amount too wide for its column is cut.
    EXPECT_EQ(cellAfter(doc, QStringLiteral("李明"), 2)->text, QStringLiteral("￥1,000.00"));
    EXPECT_EQ(cellAfter(doc, QStringLiteral("张伟"), 2)->text, QStringLiteral("￥5.00"));
    const DrawItem *large = cellAfter(doc, QStringLiteral("王强"), 2);
    expectCut(large, QStringLiteral("￥1,234,567.50"));
    EXPECT_EQ(large->align & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Titles, headers, page numbers and the saved table keep their full texts.
    for (const QString &text : {QStringLiteral("部门名单"), ReportFolder::printDate(), QStringLiteral("所属部门"),
                                QStringLiteral("第 1 页 / 共 1 页")})
        EXPECT_EQ(countOnPage(doc, 0, text), 1) << text.toStdString();
    ASSERT_TRUE(doc.table.has_value());
    EXPECT_EQ(doc.table->rows.at(1).at(1).toString(), kEast);
}

TEST(TextFit, TemplateColumnsCutOnlyWhatDoesNotFit)
{
    ReportFolder folder;
    ReportTemplate tpl = gridPrintTemplate(departmentGrid(84), QStringLiteral("部门名单"), QString());
    tpl.table.columns[1].width = 26; // mm: room for 总公司\销售部二, not for 总公司\销售部\华东
    const ReportDocument doc = layoutReport(tpl, SnapshotData(departmentGrid(84)));

    EXPECT_EQ(cellAfter(doc, QStringLiteral("李明"))->text, kSales);
    EXPECT_EQ(cellAfter(doc, QStringLiteral("张伟"))->text, kSecond);
    const DrawItem *east = cellAfter(doc, QStringLiteral("王强"));
    expectCut(east, kEast);
    EXPECT_NE(east->text, kSecond);
}

TEST(TextFit, CardMemosKeepTheLinesThatShowAndCutTheLast)
{
    ReportFolder folder;
    const QString memo = QStringLiteral("二〇一五年入职销售部，先后负责华东、华南两个大区的渠道开发与客户维护，"
                                        "连续三年获评优秀员工，二〇二二年调任总公司销售部副经理。");
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.card.height = 40;
    CardItem field = placedItem(CardItemKind::Field, QStringLiteral("所属部门"), QRectF(0, 0, 30, 9.5));
    field.align = Qt::AlignLeft | Qt::AlignTop;
    tpl.card.items = {field};

    GridSnapshot grid = departmentGrid(84);
    grid.rows = {{QStringLiteral("王强"), memo, 1.0}, {QStringLiteral("李明"), QStringLiteral("良好"), 1.0},
                 {QStringLiteral("张伟"), QStringLiteral("甲\n乙"), 1.0}};
    const ReportDocument doc = layoutReport(tpl, SnapshotData(grid));
    const QStringList texts = pageTexts(doc, 0);
    ASSERT_EQ(texts.size(), 3);

    // Two lines show: the first as the painter breaks it, the second cut.
    const QStringList lines = texts.at(0).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << texts.at(0).toStdString();
    EXPECT_TRUE(memo.startsWith(lines.at(0)));
    EXPECT_TRUE(lines.at(1).endsWith(kEllipsis));
    EXPECT_TRUE(memo.startsWith(lines.at(0) + lines.at(1).chopped(1)));
    EXPECT_GT(lines.at(1).size(), 1);
    const DrawItem &printed = doc.pages.at(0).items.at(0);
    EXPECT_EQ(fittedText(printed.text, printed.font, printed.textRect().size(), true), printed.text);

    // Memos that fit, line breaks included, are printed as they are.
    EXPECT_EQ(texts.at(1), QStringLiteral("良好"));
    EXPECT_EQ(texts.at(2), QStringLiteral("甲\n乙"));
}

TEST(TextFit, SingleTextsAndNarrowBoxes)
{
    const FontSpec font;
    const struct {
        QString text;
        double width;
        bool wrap;
        QString expected; // empty: cut and marked
    } cases[] = {
        {kSales, 40, false, kSales},
        {QStringLiteral("标题\n第二行"), 40, false, QStringLiteral("标题\n第二行")},
        {kEast, 15, false, {}},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 15, true, {}}, // a word longer than its line
        {kEast, 1, false, kEllipsis},                                   // not even a character fits
        {QString(), 1, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString fitted = fittedText(c.text, font, QSizeF(c.width, 30), c.wrap);
        if (c.expected.isEmpty() && !c.text.isEmpty()) {
            EXPECT_TRUE(fitted.endsWith(kEllipsis)) << fitted.toStdString();
            EXPECT_TRUE(c.text.startsWith(fitted.chopped(1)));
        } else {
            EXPECT_EQ(fitted, c.expected);
        }
    }
}

TEST(TextFit, LineBreaksBecomeBlanksInACellOfOneLine)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("第一行\n第二行\n第三行"), QStringLiteral("第一行 第二行 第三行")},
        {QStringLiteral("第一行\r\n第二行\r\n第三行"), QStringLiteral("第一行 第二行 第三行")},
        {QStringLiteral("第一行\r第二行") + QChar(QChar::LineSeparator) + QStringLiteral("第三行"),
         QStringLiteral("第一行 第二行 第三行")},
        {QStringLiteral("空行\n\n之后"), QStringLiteral("空行  之后")},
        {QStringLiteral("段落") + QChar(QChar::ParagraphSeparator), QStringLiteral("段落 ")},
        {QStringLiteral("一行\t到底"), QStringLiteral("一行\t到底")},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oneLineText(c.text), c.expected) << c.text.toStdString();
}

TEST(TextFit, AListCellWithLineBreaksPrintsOnItsOwnLine)
{
    ReportFolder folder;
    const QString lines = QStringLiteral("第一行\n第二行\n第三行");
    const QString shown = QStringLiteral("第一行 第二行 第三行");
    GridSnapshot grid;
    grid.columns = {
        {QStringLiteral("操作员"), QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("操作\n内容"), QString(), false, 300, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("备注"), QString(), false, 60, Qt::AlignLeft | Qt::AlignVCenter},
    };
    grid.rows = {{QStringLiteral("李明"), lines, lines},
                 {QStringLiteral("王强"), QStringLiteral("第一行\r\n第二行\r\n第三行"), QStringLiteral("短")}};
    const ReportDocument doc = prepareGridReport(grid, QStringLiteral("操作日志"), ReportFolder::printDate()).document;
    ASSERT_EQ(doc.pageCount(), 1);

    // The caption stands on its line too.
    EXPECT_EQ(countOnPage(doc, 0, QStringLiteral("操作 内容")), 1);
    for (const QString &name : {QStringLiteral("李明"), QStringLiteral("王强")}) {
        SCOPED_TRACE(name.toStdString());
        const DrawItem *nameCell = cellAfter(doc, name, 0);
        const DrawItem *wide = cellAfter(doc, name, 1);
        ASSERT_NE(wide, nullptr);
        // The whole text on the row's one line, inside the row's borders.
        EXPECT_EQ(wide->text, shown);
        EXPECT_EQ(wide->rect.top(), nameCell->rect.top());
        EXPECT_EQ(wide->rect.height(), nameCell->rect.height());
    }
    // A narrow cell shows the beginning, on one line, ending in "…".
    const DrawItem *narrow = cellAfter(doc, QStringLiteral("李明"), 2);
    expectCut(narrow, shown);
    EXPECT_FALSE(narrow->text.contains(QLatin1Char('\n')));
    EXPECT_EQ(cellAfter(doc, QStringLiteral("王强"), 2)->text, QStringLiteral("短"));

    // The table saved from the preview keeps the text as it is.
    ASSERT_TRUE(doc.table.has_value());
    EXPECT_EQ(doc.table->rows.at(0).at(1).toString(), lines);

    // The PDF reads the three lines' words as one line.
    const QString path = folder.path(QStringLiteral("操作日志.pdf"));
    ASSERT_EQ(writePdf(doc, path), QString());
    const QString text = pdfText(path, 1);
    EXPECT_EQ(text.count(shown), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(narrow->text)) << text.toStdString();
}

TEST(TextFit, ThePdfShowsTheMarks)
{
    ReportFolder folder;
    const ReportDocument doc =
        prepareGridReport(departmentGrid(84), QStringLiteral("部门名单"), ReportFolder::printDate()).document;
    const QString path = folder.path(QStringLiteral("部门名单.pdf"));
    ASSERT_EQ(writePdf(doc, path), QString());
    const QString text = pdfText(path, 1);
    EXPECT_TRUE(text.contains(cellAfter(doc, QStringLiteral("王强"))->text)) << text.toStdString();
    EXPECT_TRUE(text.contains(cellAfter(doc, QStringLiteral("张伟"))->text));
    EXPECT_FALSE(text.contains(kEast));
}
