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

namespace {

QImage solid(const QColor &colour)
{
    QImage image(40, 50, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

class RecordSetReport : public DbTest {
protected:
    void prepare() override
    {
        const struct {
            const char *no;
            const char *name;
            const char *born;
            double pay;
            QColor photo;
        } people[] = {{"001", "张三", "1990-03-04", 3200.5, Qt::red}, {"002", "李四", "1985-12-01", 2800, QColor()},
                      {"003", "王五", "1979-07-15", 4100, Qt::blue}};
        for (const auto &p : people) {
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[出生日期],[基本工资],[简历],[所属部门]) "
                                     "values (?,?,?,?,?,?)"),
                      {QString::fromUtf8(p.no), QString::fromUtf8(p.name), QString::fromUtf8(p.born), p.pay,
                       QStringLiteral("2008年毕业于华南理工大学。"), QStringLiteral("总公司\\销售部")});
            if (p.photo.isValid())
                db().exec(QStringLiteral("update [人事档案] set [Image]=? where [编号]=?"),
                          {Jpeg::encode(solid(p.photo)), QString::fromUtf8(p.no)});
        }
        rows = std::make_unique<RecordSet>(db());
        rows->open(QStringLiteral("select * from [人事档案] order by [编号]"));
    }
    void TearDown() override
    {
        rows.reset();
        DbTest::TearDown();
    }

    ReportFolder folder;
    std::unique_ptr<RecordSet> rows;
};
KORVAN_ENGINES(RecordSetReport);

TEST_P(RecordSetReport, CardPictureOneShowsTheRowsPhoto)
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.card.height = 60;
    tpl.card.items = {placedItem(CardItemKind::Field, QStringLiteral("姓名"), QRectF(0, 0, 50, 8)),
                      photoItem(QRectF(100, 0, 40, 50))};
    rows->setRecNo(2);

    const ReportDocument doc = layoutReport(tpl, RecordSetData(*rows));
    EXPECT_EQ(rows->recNo(), 2); // reading the photos leaves the current row where it was

    const QColor expected[] = {Qt::red, QColor(), Qt::blue};
    QList<const DrawItem *> pictures;
    for (const ReportPage &page : doc.pages)
        for (const DrawItem &item : page.items)
            if (item.kind == DrawItem::Kind::Picture)
                pictures.append(&item);
    ASSERT_EQ(pictures.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures.at(i)->text, QStringLiteral("Picture1"));
        EXPECT_EQ(pictures.at(i)->image.isNull(), !expected[i].isValid());
    }

    // On the painted page the photo's box shows the photo's colour.
    constexpr double k = 4; // pixels per millimetre
    const QImage page = renderPage(doc, 0, k);
    const QPointF centre = pictures.at(0)->rect.center() * k;
    EXPECT_TRUE(near(page.pixelColor(centre.toPoint()), Qt::red)) << page.pixelColor(centre.toPoint()).name().toStdString();
    const QPointF empty = pictures.at(1)->rect.center() * k;
    EXPECT_EQ(page.pixelColor(empty.toPoint()), QColor(Qt::white));
}

TEST_P(RecordSetReport, ShippedCurrentCardPrintsTheCurrentEmployeeWithPhoto)
{
    folder.copyShipped(QStringLiteral("dangAnKaC"));
    rows->setRecNo(3);
    bool fromFile = false;
    const ReportTemplate tpl = listReportTemplate(QStringLiteral("dangAnKaC"), *rows, nullptr, {}, &fromFile);
    ASSERT_TRUE(fromFile);
    const ReportDocument doc = layoutReport(tpl, RecordSetData(*rows));

    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = pageTexts(doc, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("王五")));
    EXPECT_FALSE(texts.contains(QStringLiteral("张三")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1979-07-15")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2008年毕业于华南理工大学。")));
    EXPECT_TRUE(texts.contains(ReportFolder::printDate()));
    bool photo = false;
    for (const DrawItem &item : doc.pages.at(0).items)
        if (item.kind == DrawItem::Kind::Picture && item.text == QStringLiteral("Picture1"))
            photo = near(item.image.pixelColor(20, 25), Qt::blue);
    EXPECT_TRUE(photo);
}

TEST_P(RecordSetReport, TableOverRowsFormatsDatesMoneyAndSums)
{
    ReportTemplate tpl = listTemplate(QStringLiteral("工资"), QString());
    tpl.table.columns = {{QStringLiteral("姓名"), QStringLiteral("姓名"), 30, Qt::AlignLeft, {}, ColumnFooter::Count, {}},
                         {QStringLiteral("出生日期"), QStringLiteral("出生日期"), 30, Qt::AlignLeft, {}, ColumnFooter::None, {}},
                         {QStringLiteral("基本工资"), QStringLiteral("基本工资"), 30, Qt::AlignRight,
                          QStringLiteral("￥,0.00;-￥,0.00"), ColumnFooter::Sum, {}}};
    const ReportDocument doc = layoutReport(tpl, RecordSetData(*rows));
    const QStringList texts = pageTexts(doc, 0);
    const qsizetype first = texts.indexOf(QStringLiteral("张三"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(texts.mid(first, 3), (QStringList{QStringLiteral("张三"), QStringLiteral("1990-03-04"), QStringLiteral("￥3,200.50")}));
    EXPECT_EQ(texts.mid(first + 9, 3), (QStringList{QStringLiteral("3"), QString(), QStringLiteral("￥10,100.50")}));
    // Saved as a workbook the money stays a number.
    ASSERT_TRUE(doc.table.has_value());
    EXPECT_DOUBLE_EQ(doc.table->rows.at(0).at(2).toDouble(), 3200.5);
}

TEST_P(RecordSetReport, MissingTemplatePrintsTheGridsVisibleColumnsNotThePreviousReport)
{
    DataGrid grid;
    grid.setRecordSet(rows.get());
    grid.setColumns({{QStringLiteral("编号"), QStringLiteral("员工编号"), 70, {}, true, GridColumn::Footer::Text, QStringLiteral("合计")},
                     {QStringLiteral("姓名"), QStringLiteral("员工姓名"), 80, {}, true, GridColumn::Footer::Count, {}},
                     {QStringLiteral("身份证号"), QStringLiteral("身份证号"), 120, {}, false, GridColumn::Footer::None, {}},
                     {QStringLiteral("基本工资"), QStringLiteral("基本工资"), 90, QStringLiteral("0.00"), true,
                      GridColumn::Footer::Sum, {}}});
    // A first print from a template of its own ...
    ReportTemplate other = listTemplate(QStringLiteral("培训报表"), QString());
    other.table.columns = {{QStringLiteral("所属部门"), QStringLiteral("部门"), 50, Qt::AlignLeft, {}, ColumnFooter::None, {}}};
    ASSERT_EQ(saveTemplate(other, templatePath(QStringLiteral("peixun"))), QString());

    ScriptedPrompt script;
    QStringList seen[2];
    int preview = 0;
    for (const QString &name : {QStringLiteral("peixun"), QStringLiteral("nosuchreport")}) {
        QTimer::singleShot(0, [&] {
            TfrmYulan *window = PreviewCall::window();
            ASSERT_NE(window, nullptr);
            for (int p = 0; p < window->pageCount(); ++p)
                seen[preview] += pageTexts(window->document(), p);
            window->close();
        });
        PreviewCall::templateReport(name, *rows, &grid, QStringLiteral("员工名单"));
        ++preview;
    }
    EXPECT_TRUE(seen[0].contains(QStringLiteral("培训报表")));
    EXPECT_TRUE(seen[0].contains(QStringLiteral("部门")));

    // ... then one whose template is missing: the grid's columns, nothing of the first.
    const QStringList &texts = seen[1];
    EXPECT_TRUE(texts.contains(QStringLiteral("员工名单")));
    for (const QString &title : {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("基本工资")})
        EXPECT_TRUE(texts.contains(title)) << title.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("身份证号")));
    EXPECT_FALSE(texts.contains(QStringLiteral("培训报表")));
    EXPECT_FALSE(texts.contains(QStringLiteral("部门")));
    EXPECT_TRUE(texts.contains(QStringLiteral("合计")));
    EXPECT_TRUE(texts.contains(QStringLiteral("10100.50")));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(RecordSetReport, ADataGridPrintsItsVisibleColumnsInItsOrder)
{
    DataGrid grid;
    grid.setRecordSet(rows.get());
    grid.setColumns({{QStringLiteral("编号"), QStringLiteral("编号"), 70, {}, true, GridColumn::Footer::None, {}},
                     {QStringLiteral("身份证号"), QStringLiteral("身份证号"), 120, {}, true, GridColumn::Footer::None, {}},
                     {QStringLiteral("姓名"), QStringLiteral("姓名"), 80, {}, true, GridColumn::Footer::None, {}}});
    grid.setColumnVisible(2, false);
    grid.clickTitle(3);
    grid.clickTitle(3); // names descending, by code point
    const ReportDocument doc =
        prepareGridReport(grid.snapshot(), QStringLiteral("人事档案报表"), printDateHeader()).document;

    const QStringList texts = pageTexts(doc, 0);
    EXPECT_TRUE(texts.contains(ReportFolder::printDate()));
    EXPECT_FALSE(texts.contains(QStringLiteral("身份证号")));
    const qsizetype titles = texts.indexOf(QStringLiteral("编号"));
    ASSERT_GE(titles, 0);
    EXPECT_EQ(texts.mid(titles, 8), (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("003"),
                                                 QStringLiteral("王五"), QStringLiteral("002"), QStringLiteral("李四"),
                                                 QStringLiteral("001"), QStringLiteral("张三")}));
}

TEST_P(RecordSetReport, AnUnreadableTemplateIsReportedAndTheGridPrinted)
{
    QFile file(templatePath(QStringLiteral("broken")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    ScriptedPrompt script;
    bool fromFile = true;
    const ReportTemplate tpl = listReportTemplate(QStringLiteral("broken"), *rows, nullptr, QStringLiteral("名单"), &fromFile);
    EXPECT_FALSE(fromFile);
    EXPECT_EQ(tpl.title, QStringLiteral("名单"));
    EXPECT_TRUE(std::any_of(tpl.table.columns.begin(), tpl.table.columns.end(),
                            [](const TableColumn &c) { return c.field == QStringLiteral("姓名"); }));
    EXPECT_FALSE(std::any_of(tpl.table.columns.begin(), tpl.table.columns.end(),
                             [](const TableColumn &c) { return c.field.compare(QStringLiteral("Image"), Qt::CaseInsensitive) == 0; }));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.startsWith(QStringLiteral("报表模板【broken】无法读取：")));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
}

// The plan's job report lays out the second data source, the current plan's jobs.
TEST_P(RecordSetReport, TheJobReportPrintsTheDetailRows)
{
    folder.copyShipped(QStringLiteral("zpjhxx"));
    db().exec(QStringLiteral("insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (7,'总公司\\生产部','工人',3)"));
    RecordSet jobs(db());
    jobs.open(QStringLiteral("select * from [招聘计划详细] where [zpid]=?"), {7});
    bool fromFile = false;
    const ReportTemplate tpl = listReportTemplate(QStringLiteral("zpjhxx"), *rows, nullptr, {}, &fromFile);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(&PreviewCall::templateSource(tpl, *rows, &jobs), &jobs);
    EXPECT_EQ(&PreviewCall::templateSource(tpl, *rows, nullptr), rows.get());
    const QStringList texts = pageTexts(layoutReport(tpl, RecordSetData(jobs)), 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("工人")));
    EXPECT_TRUE(texts.contains(QStringLiteral("总公司\\生产部")));
    const ReportTemplate plans = listReportTemplate(QStringLiteral("zpjh"), *rows, nullptr, {}, &fromFile);
    EXPECT_EQ(&PreviewCall::templateSource(plans, *rows, &jobs), rows.get());
}

} // namespace
