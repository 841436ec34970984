// Templates printed over the rows of a record set on both engines: values,
// the photo view "Picture1", the current row, and what a missing template prints.
#include "reporttestsupport.h"
#include "support/dbtest.h"

#include "platform/media/jpeg.h"
#include "platform/report/frmyulan.h"
#include "platform/report/reportframe.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportrender.h"
#include "platform/report/templatefile.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Gives a 40 by 50 image in a single colour, so a sample taken from its middle tells which
// employee's photo it is, whatever the scaling.
QImage solid(const QColor &colour)
{
    QImage image(40, 50, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// Compares channel by channel and lets each differ by up to 39, because the photos are stored as
// JPEG, which does not bring a colour back exactly. Red, blue and white stay well apart: pure red
// and pure blue differ by 255 in two channels.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// Three employees, the middle one without a photo, read through one record set ordered by 编号, so
// record numbers 1, 2 and 3 stand for 001, 002 and 003.
class RecordSetReport : public DbTest {
protected:
    void prepare() override
    {
        const struct {
            const char *no;
            const char *name;
            const char *born;
            double pay;
            // An invalid colour stands for an employee without a photo.
            QColor photo;
        } people[] = {{"001", "张三", "1990-03-04", 3200.5, Qt::red}, {"002", "李四", "1985-12-01", 2800, QColor()},
                      {"003", "王五", "1979-07-15", 4100, Qt::blue}};
        for (const auto &p : people) {
            db().exec(u"insert into [人事档案] ([编号],[姓名],[出生日期],[基本工资],[简历],[所属部门]) "
                                     "values (?,?,?,?,?,?)"_s,
                      {QString::fromUtf8(p.no), QString::fromUtf8(p.name), QString::fromUtf8(p.born), p.pay,
                       u"2008年毕业于华南理工大学。"_s, u"总公司\\销售部"_s});
            // Only 001 and 003 get an image. 002 keeps the Image value the insert left, which is
            // the case of a row with nothing to draw.
            if (p.photo.isValid())
                db().exec(u"update [人事档案] set [Image]=? where [编号]=?"_s,
                          {Jpeg::encode(solid(p.photo)), QString::fromUtf8(p.no)});
        }
        // Opened only after the inserts and photo updates, so the rows it reads already hold them.
        rows = std::make_unique<RecordSet>(db());
        rows->open(u"select * from [人事档案] order by [编号]"_s);
    }
    void TearDown() override
    {
        // The record set was made on db(), so it has to go before the base class takes its part
        // down. Left to the destructor, it would outlive that step.
        rows.reset();
        DbTest::TearDown();
    }

    ReportFolder folder;
    std::unique_ptr<RecordSet> rows;
};
KORVAN_ENGINES(RecordSetReport);

// Lays a card out for every row and checks the photo twice: as an item in the document and as
// pixels on the painted page.
TEST_P(RecordSetReport, CardPictureOneShowsTheRowsPhoto)
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.card.height = 60;
    tpl.card.items = {placedItem(CardItemKind::Field, u"姓名"_s, QRectF(0, 0, 50, 8)),
                      photoItem(QRectF(100, 0, 40, 50))};
    // The current row is put in the middle, so a walk over the rows that ended on the first or
    // last one without going back would be noticed below.
    rows->setRecNo(2);

    const ReportDocument doc = layoutReport(tpl, RecordSetData(*rows));
    EXPECT_EQ(rows->recNo(), 2); // reading the photos leaves the current row where it was

    const QColor expected[] = {Qt::red, QColor(), Qt::blue};
    // These point at items inside the document's pages, so they are good only while those pages
    // are held.
    QList<const DrawItem *> pictures;
    for (const ReportPage &page : doc.pages)
        for (const DrawItem &item : page.items)
            if (item.kind == DrawItem::Kind::Picture)
                pictures.append(&item);
    // The row without a photo still yields a picture item, so the count follows the rows and the
    // list can be compared with the colours by index.
    ASSERT_EQ(pictures.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures.at(i)->text, u"Picture1"_s);
        // The image is null exactly where the colour is invalid: for index 1, isNull() is true and
        // so is !isValid().
        EXPECT_EQ(pictures.at(i)->image.isNull(), !expected[i].isValid());
    }

    // On the painted page the photo's box shows the photo's colour.
    constexpr double k = 4; // pixels per millimetre
    // Item rectangles are in millimetres, so each point is multiplied by k to find its pixel: the
    // 40 mm wide box covers 160 pixels. Only page 0 is painted, so the first two cards must both
    // lie on it.
    const QImage page = renderPage(doc, 0, k);
    const QPointF centre = pictures.at(0)->rect.center() * k;
    EXPECT_TRUE(near(page.pixelColor(centre.toPoint()), Qt::red)) << page.pixelColor(centre.toPoint()).name().toStdString();
    const QPointF empty = pictures.at(1)->rect.center() * k;
    // Bare paper is compared exactly, as no JPEG has touched it.
    EXPECT_EQ(page.pixelColor(empty.toPoint()), QColor(Qt::white));
}

// Unlike the plain card template above, this one prints the current row alone, so one page comes
// out and the other employees must be missing from it.
TEST_P(RecordSetReport, ShippedCurrentCardPrintsTheCurrentEmployeeWithPhoto)
{
    folder.copyShipped(u"dangAnKaC"_s);
    rows->setRecNo(3);
    // Starts as false so that the check below proves the call set it, and that the template came
    // from the copied file and not from a fallback.
    bool fromFile = false;
    const ReportTemplate tpl = listReportTemplate(u"dangAnKaC"_s, *rows, nullptr, {}, &fromFile);
    ASSERT_TRUE(fromFile);
    const ReportDocument doc = layoutReport(tpl, RecordSetData(*rows));

    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = pageTexts(doc, 0);
    EXPECT_TRUE(texts.contains(u"王五"_s));
    EXPECT_FALSE(texts.contains(u"张三"_s));
    EXPECT_TRUE(texts.contains(u"1979-07-15"_s));
    EXPECT_TRUE(texts.contains(u"2008年毕业于华南理工大学。"_s));
    EXPECT_TRUE(texts.contains(ReportFolder::printDate()));
    bool photo = false;
    // Samples the middle of the 40 by 50 source image. The flag stays false when there is no such
    // item, so a missing picture fails the test as a wrong colour does.
    for (const DrawItem &item : doc.pages.at(0).items)
        if (item.kind == DrawItem::Kind::Picture && item.text == u"Picture1"_s)
            photo = near(item.image.pixelColor(20, 25), Qt::blue);
    EXPECT_TRUE(photo);
}

// Relies on the page's texts coming in reading order, row after row, to find cells by their
// distance from the first one.
TEST_P(RecordSetReport, TableOverRowsFormatsDatesMoneyAndSums)
{
    ReportTemplate tpl = listTemplate(u"工资"_s, QString());
    // Each column gives field, caption, width, alignment, format, footer kind and footer text. The
    // money format has one section for positive and one for negative amounts.
    tpl.table.columns = {{u"姓名"_s, u"姓名"_s, 30, Qt::AlignLeft, {}, ColumnFooter::Count, {}},
                         {u"出生日期"_s, u"出生日期"_s, 30, Qt::AlignLeft, {}, ColumnFooter::None, {}},
                         {u"基本工资"_s, u"基本工资"_s, 30, Qt::AlignRight,
                          u"￥,0.00;-￥,0.00"_s, ColumnFooter::Sum, {}}};
    const ReportDocument doc = layoutReport(tpl, RecordSetData(*rows));
    const QStringList texts = pageTexts(doc, 0);
    const qsizetype first = texts.indexOf(u"张三"_s);
    ASSERT_GE(first, 0);
    EXPECT_EQ(texts.mid(first, 3), (QStringList{u"张三"_s, u"1990-03-04"_s, u"￥3,200.50"_s}));
    // Three rows of three cells put the footer nine texts after the first cell. It holds the count
    // 3, an empty text for the column without a footer, and 3200.50 + 2800 + 4100 = 10,100.50.
    EXPECT_EQ(texts.mid(first + 9, 3), (QStringList{u"3"_s, QString(), u"￥10,100.50"_s}));
    // Saved as a workbook the money stays a number.
    ASSERT_TRUE(doc.table.has_value());
    EXPECT_DOUBLE_EQ(doc.table->rows.at(0).at(2).toDouble(), 3200.5);
}

// Prints twice in a row, first from a saved template and then under a name that has no file, to
// show that the second print takes nothing over from the first.
TEST_P(RecordSetReport, MissingTemplatePrintsTheGridsVisibleColumnsNotThePreviousReport)
{
    DataGrid grid;
    grid.setRecordSet(rows.get());
    // The fifth value is the column's visibility: 身份证号 is hidden and must not reach the fallback
    // report.
    grid.setColumns({{u"编号"_s, u"员工编号"_s, 70, {}, true, GridColumn::Footer::Text, u"合计"_s},
                     {u"姓名"_s, u"员工姓名"_s, 80, {}, true, GridColumn::Footer::Count, {}},
                     {u"身份证号"_s, u"身份证号"_s, 120, {}, false, GridColumn::Footer::None, {}},
                     {u"基本工资"_s, u"基本工资"_s, 90, u"0.00"_s, true,
                      GridColumn::Footer::Sum, {}}});
    // A first print from a template of its own ...
    ReportTemplate other = listTemplate(u"培训报表"_s, QString());
    other.table.columns = {{u"所属部门"_s, u"部门"_s, 50, Qt::AlignLeft, {}, ColumnFooter::None, {}}};
    ASSERT_EQ(saveTemplate(other, templatePath(u"peixun"_s)), QString());

    ScriptedPrompt script;
    QStringList seen[2];
    int preview = 0;
    for (const QString &name : {u"peixun"_s, u"nosuchreport"_s}) {
        // Queued before the preview is opened, because the call below does not come back until the
        // window is closed. The timer fires in the event loop run meanwhile, reads the pages and
        // closes the window. The index is captured by reference and still names this print, as it
        // is raised only after the call.
        QTimer::singleShot(0, [&] {
            TfrmYulan *window = PreviewCall::window();
            // A failure here leaves only the lambda, not the test.
            ASSERT_NE(window, nullptr);
            for (int p = 0; p < window->pageCount(); ++p)
                seen[preview] += pageTexts(window->document(), p);
            window->close();
        });
        PreviewCall::templateReport(name, *rows, &grid, u"员工名单"_s);
        ++preview;
    }
    EXPECT_TRUE(seen[0].contains(u"培训报表"_s));
    EXPECT_TRUE(seen[0].contains(u"部门"_s));

    // ... then one whose template is missing: the grid's columns, nothing of the first.
    const QStringList &texts = seen[1];
    EXPECT_TRUE(texts.contains(u"员工名单"_s));
    for (const QString &title : {u"员工编号"_s, u"员工姓名"_s, u"基本工资"_s})
        EXPECT_TRUE(texts.contains(title)) << title.toStdString();
    EXPECT_FALSE(texts.contains(u"身份证号"_s));
    EXPECT_FALSE(texts.contains(u"培训报表"_s));
    EXPECT_FALSE(texts.contains(u"部门"_s));
    EXPECT_TRUE(texts.contains(u"合计"_s));
    // The grid's own format 0.00 applies to the sum too, hence no thousands separator.
    EXPECT_TRUE(texts.contains(u"10100.50"_s));
    // A missing template is an ordinary case and raises no message, unlike an unreadable one.
    EXPECT_TRUE(script.shown().isEmpty());
}

// Checks that the report follows the grid as the user has arranged it, with hidden columns left
// out and rows in the sorted order.
TEST_P(RecordSetReport, ADataGridPrintsItsVisibleColumnsInItsOrder)
{
    DataGrid grid;
    grid.setRecordSet(rows.get());
    grid.setColumns({{u"编号"_s, u"编号"_s, 70, {}, true, GridColumn::Footer::None, {}},
                     {u"身份证号"_s, u"身份证号"_s, 120, {}, true, GridColumn::Footer::None, {}},
                     {u"姓名"_s, u"姓名"_s, 80, {}, true, GridColumn::Footer::None, {}}});
    // Columns count from 1 here: 2 is 身份证号 and 3 is 姓名.
    grid.setColumnVisible(2, false);
    grid.clickTitle(3);
    // The first click sorts upwards, the second turns it round: 王 (U+738B), 李 (U+674E), 张
    // (U+5F20).
    grid.clickTitle(3); // names descending, by code point
    const ReportDocument doc =
        prepareGridReport(grid.snapshot(), u"人事档案报表"_s, printDateHeader()).document;

    const QStringList texts = pageTexts(doc, 0);
    EXPECT_TRUE(texts.contains(ReportFolder::printDate()));
    EXPECT_FALSE(texts.contains(u"身份证号"_s));
    const qsizetype titles = texts.indexOf(u"编号"_s);
    ASSERT_GE(titles, 0);
    // Two titles and three rows of two cells make eight texts. The record set itself runs from 001
    // up, so 003 coming first shows that the sort was taken over.
    EXPECT_EQ(texts.mid(titles, 8), (QStringList{u"编号"_s, u"姓名"_s, u"003"_s,
                                                 u"王五"_s, u"002"_s, u"李四"_s,
                                                 u"001"_s, u"张三"_s}));
}

// With no grid passed in, the fallback columns have to come from the record set's own fields.
TEST_P(RecordSetReport, AnUnreadableTemplateIsReportedAndTheGridPrinted)
{
    QFile file(templatePath(u"broken"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    ScriptedPrompt script;
    // Starts as true, so the check below proves that the call cleared it.
    bool fromFile = true;
    const ReportTemplate tpl = listReportTemplate(u"broken"_s, *rows, nullptr, u"名单"_s, &fromFile);
    EXPECT_FALSE(fromFile);
    EXPECT_EQ(tpl.title, u"名单"_s);
    EXPECT_TRUE(std::any_of(tpl.table.columns.begin(), tpl.table.columns.end(),
                            [](const TableColumn &c) { return c.field == u"姓名"_s; }));
    // The photo field cannot be printed as a text column. Its name is compared without regard to
    // case, so no spelling of it slips through.
    EXPECT_FALSE(std::any_of(tpl.table.columns.begin(), tpl.table.columns.end(),
                             [](const TableColumn &c) { return c.field.compare(u"Image"_s, Qt::CaseInsensitive) == 0; }));
    ASSERT_EQ(script.shown().size(), 1);
    // Only the start is compared, since the reason for the failure follows it.
    EXPECT_TRUE(script.last().text.startsWith(u"报表模板【broken】无法读取："_s));
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
}

// The plan's job report lays out the second data source, the current plan's jobs.
TEST_P(RecordSetReport, TheJobReportPrintsTheDetailRows)
{
    folder.copyShipped(u"zpjhxx"_s);
    db().exec(u"insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (7,'总公司\\生产部','工人',3)"_s);
    RecordSet jobs(db());
    // The 7 matches the zpid inserted above, so exactly this plan's job is read.
    jobs.open(u"select * from [招聘计划详细] where [zpid]=?"_s, {7});
    bool fromFile = false;
    const ReportTemplate tpl = listReportTemplate(u"zpjhxx"_s, *rows, nullptr, {}, &fromFile);
    ASSERT_TRUE(fromFile);
    // Addresses are compared, because what matters is which record set is chosen and not what it
    // holds. Without detail rows the choice falls back to the main ones.
    EXPECT_EQ(&PreviewCall::templateSource(tpl, *rows, &jobs), &jobs);
    EXPECT_EQ(&PreviewCall::templateSource(tpl, *rows, nullptr), rows.get());
    const QStringList texts = pageTexts(layoutReport(tpl, RecordSetData(jobs)), 0);
    EXPECT_TRUE(texts.contains(u"工人"_s));
    EXPECT_TRUE(texts.contains(u"总公司\\生产部"_s));
    const ReportTemplate plans = listReportTemplate(u"zpjh"_s, *rows, nullptr, {}, &fromFile);
    // The jobs are on offer here too, yet the main rows are used: the choice depends on the
    // template, not on whether detail rows were given.
    EXPECT_EQ(&PreviewCall::templateSource(plans, *rows, &jobs), rows.get());
}

} // namespace
