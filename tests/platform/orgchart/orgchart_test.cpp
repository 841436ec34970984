// The organisation chart layer: shapes and colours from the table's values,
// the tree built from rows, the layout, the drawing, the printed pages and
// the view driven with the mouse.
#include "platform/orgchart/orgchartview.h"
#include "platform/orgchart/orgprint.h"
#include "platform/report/reportrender.h"
#include "platform/ui/recordsetmodel.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a row with the size, shape and colour left unset, so that a test sets just what it is
// about. An omitted order stays a Null QVariant, which sorts differently from 0 or 1.
OrgRow row(int id, int parent, const QString &text, QVariant order = {})
{
    OrgRow r;
    r.id = id;
    r.parent = parent;
    r.text = text;
    r.order = order;
    return r;
}

// A root (1) with three children (2, 3, 4); 3 has two children (5, 6).
OrgTree sampleTree()
{
    return OrgTree::fromRows({row(1, 0, u"总公司"_s), row(2, 1, u"办公室"_s, 1),
                              row(3, 1, u"生产部"_s, 2), row(4, 1, u"销售部"_s, 3),
                              row(5, 3, u"一车间"_s, 1), row(6, 3, u"二车间"_s, 2)});
}

// The layout takes the set of expanded boxes; passing the ids of the whole tree leaves nothing
// collapsed.
QSet<int> all(const OrgTree &tree)
{
    const QList<int> ids = tree.ids();
    return QSet<int>(ids.cbegin(), ids.cend());
}

TEST(OrgChartValues, ShapeNamesAndColours)
{
    // Names match whatever their case. An unknown or empty name falls back to the rectangle, so a
    // bad value in the table still gives a box that can be drawn.
    const struct {
        const char *name;
        BoxShape shape;
    } shapes[] = {{"rectangle", BoxShape::Rectangle}, {"ROUND RECT", BoxShape::RoundRect},
                  {"Ellipse", BoxShape::Ellipse},     {"Diamond", BoxShape::Diamond},
                  {"Hexagon", BoxShape::Rectangle},   {"", BoxShape::Rectangle}};
    for (const auto &s : shapes)
        EXPECT_EQ(static_cast<BoxShape>(GetShape(QString::fromUtf8(s.name))), s.shape) << s.name;
    EXPECT_EQ(GetNodeAlign(u"center"_s), 1);
    EXPECT_EQ(GetNodeAlign(u"Middle"_s), 0);

    // The integers keep red in the lowest byte and blue in the third, the reverse of the usual RGB
    // order: 255 is red and 16711680 (0xFF0000) is blue. Both directions are checked so that a
    // stored colour survives a round trip.
    const struct {
        int value;
        QColor color;
    } colours[] = {{255, Qt::red}, {16711680, Qt::blue}, {16777215, Qt::white}};
    for (const auto &c : colours) {
        EXPECT_EQ(winColor(c.value), c.color) << c.value;
        EXPECT_EQ(winColorValue(c.color), c.value) << c.value;
    }
}

TEST(OrgChartValues, UnreadableValuesKeepTheDefaults)
{
    OrgRow styled = row(1, 0, u"总公司"_s);
    styled.width = 120;
    // The height cannot be read as a number. It falls back to the default by itself, while the
    // width of 120 on the same row is kept.
    styled.height = u"abc"_s;
    styled.shape = u"ellipse"_s;
    styled.color = 255;
    OrgRow bare = row(2, 1, u"办公室"_s);
    const OrgTree tree = OrgTree::fromRows({styled, bare});
    EXPECT_EQ(tree.node(1).size, QSizeF(120, kDefaultNodeHeight));
    EXPECT_EQ(tree.node(1).shape, BoxShape::Ellipse);
    EXPECT_EQ(tree.node(1).color, QColor(Qt::red));
    EXPECT_EQ(tree.node(2).size, QSizeF(kDefaultNodeWidth, kDefaultNodeHeight));
    EXPECT_EQ(tree.node(2).shape, BoxShape::Rectangle);
    EXPECT_EQ(tree.node(2).color, QColor(Qt::white));
}

TEST(OrgChartTree, SiblingOrderAndLoops)
{
    // Null order first, then 顺序号, then ID; 7 and 8 are each other's
    // parents, 9 its own, 10 hangs under a missing parent: none is drawn.
    const OrgTree tree = OrgTree::fromRows(
        {row(1, 0, u"总公司"_s), row(4, 1, u"丁"_s, 1), row(3, 1, u"丙"_s, 1),
         row(2, 1, u"乙"_s, 5), row(5, 1, u"戊"_s), row(7, 8, u"环甲"_s),
         row(8, 7, u"环乙"_s), row(9, 9, u"自己"_s), row(10, 99, u"孤儿"_s)});
    // Box 5 has no order and comes first, 3 and 4 share order 1 and are sorted by ID, and 2 with
    // order 5 comes last.
    EXPECT_EQ(tree.node(1).children, (QList<int>{5, 3, 4, 2}));
    EXPECT_EQ(tree.ids(), (QList<int>{1, 5, 3, 4, 2}));
    // Nine rows went in; the loop 7-8, the self-parent 9 and the orphan 10 are dropped, which
    // leaves five.
    EXPECT_EQ(tree.size(), 5);
    // A box counts as within itself, and the relation runs upwards from the first id to the
    // second, so 1 is not within 3.
    EXPECT_TRUE(tree.isWithin(3, 1));
    EXPECT_TRUE(tree.isWithin(3, 3));
    EXPECT_FALSE(tree.isWithin(1, 3));

    // A loop through a top-level box: each box once.
    const OrgTree looped = OrgTree::fromRows({row(1, 0, u"甲"_s), row(2, 1, u"乙"_s),
                                              row(1, 2, u"甲"_s), row(3, 2, u"丙"_s)});
    EXPECT_EQ(looped.ids(), (QList<int>{1, 2, 3}));
}

TEST(OrgChartLayout, ChildrenBelowAndRotatedToTheRight)
{
    const OrgTree tree = OrgTree::fromRows({row(1, 0, u"总公司"_s), row(2, 1, u"甲"_s, 1),
                                            row(3, 1, u"乙"_s, 2), row(4, 1, u"丙"_s, 3)});
    // The first number is the gap between siblings: boxes 60 wide with a gap of 20 stand 80 apart.
    // The bounds follow from it: 3*60 + 2*20 = 220 wide, and two levels of 50 with 20 between them
    // make 120 high.
    const OrgLayout down = layoutOrgChart(tree, {20, 20, false}, all(tree));
    const QRectF root = down.boxes.value(1);
    EXPECT_EQ(root.size(), QSizeF(60, 50));
    for (int id : {2, 3, 4})
        EXPECT_DOUBLE_EQ(down.boxes.value(id).top(), root.bottom() + 20) << id;
    EXPECT_DOUBLE_EQ(down.boxes.value(3).left() - down.boxes.value(2).left(), 80);
    EXPECT_DOUBLE_EQ(down.boxes.value(4).left() - down.boxes.value(3).left(), 80);
    EXPECT_DOUBLE_EQ(root.center().x(), down.boxes.value(3).center().x());
    EXPECT_EQ(down.connectors.size(), 3);
    EXPECT_EQ(down.bounds, QRectF(0, 0, 220, 120));
    // Each connector runs from the root's bottom to a child's top.
    EXPECT_EQ(down.connectors.at(0).first(), QPointF(root.center().x(), root.bottom()));
    EXPECT_EQ(down.connectors.at(0).last(), QPointF(down.boxes.value(2).center().x(), down.boxes.value(2).top()));

    // With the flag set the levels run to the right and siblings are stacked, so their distance
    // comes from the height: 50 + 20 = 70.
    const OrgLayout right = layoutOrgChart(tree, {20, 20, true}, all(tree));
    const QRectF rotatedRoot = right.boxes.value(1);
    for (int id : {2, 3, 4})
        EXPECT_DOUBLE_EQ(right.boxes.value(id).left(), rotatedRoot.right() + 20) << id;
    EXPECT_DOUBLE_EQ(right.boxes.value(3).top() - right.boxes.value(2).top(), 70);
    EXPECT_DOUBLE_EQ(rotatedRoot.center().y(), right.boxes.value(3).center().y());

    // Changing the first gap to 40 widens the sibling distance to 60 + 40 = 100.
    const OrgLayout wide = layoutOrgChart(tree, {40, 20, false}, all(tree));
    EXPECT_DOUBLE_EQ(wide.boxes.value(3).left() - wide.boxes.value(2).left(), 100);
}

TEST(OrgChartLayout, CollapsedBoxesHideTheirSubtrees)
{
    const OrgTree tree = sampleTree();
    QSet<int> expanded = all(tree);
    // Collapsing 3 takes away 5 and 6 with their two connectors but keeps 3 itself, so the three
    // lines from the root remain.
    expanded.remove(3);
    const OrgLayout layout = layoutOrgChart(tree, {}, expanded);
    EXPECT_TRUE(layout.boxes.contains(3));
    EXPECT_FALSE(layout.boxes.contains(5));
    EXPECT_FALSE(layout.boxes.contains(6));
    EXPECT_EQ(layout.connectors.size(), 3);

    // An empty expanded set still shows the root, since a top-level box has no parent that could
    // hide it.
    const OrgLayout rootsOnly = layoutOrgChart(tree, {}, {});
    EXPECT_EQ(rootsOnly.boxes.keys(), QList<int>{1});
    EXPECT_TRUE(rootsOnly.connectors.isEmpty());

    // A wide parent over narrow children keeps them centred under it.
    OrgRow wideRoot = row(1, 0, u"总公司"_s);
    // The root is 300 wide and its child 60, so here the parent sets the width of the chart and
    // the child has to be shifted to the middle.
    wideRoot.width = 300;
    const OrgTree wide = OrgTree::fromRows({wideRoot, row(2, 1, u"甲"_s)});
    const OrgLayout w = layoutOrgChart(wide, {}, all(wide));
    EXPECT_DOUBLE_EQ(w.boxes.value(2).center().x(), w.boxes.value(1).center().x());
}

TEST(OrgChartDrawing, BoxesCarryTheirShapeSizeAndColour)
{
    OrgRow styled = row(1, 0, u"总公司"_s);
    styled.width = 120;
    styled.shape = u"Ellipse"_s;
    styled.color = 16711680;
    const OrgTree tree = OrgTree::fromRows({styled, row(2, 1, u"办公室"_s)});
    const OrgLayout layout = layoutOrgChart(tree, {}, all(tree));
    OrgChartLook look;
    look.threeD = true;
    const ReportPage page = drawOrgChart(tree, layout, look);

    QList<DrawItem> boxes;
    for (const DrawItem &item : page.items) {
        // Shadows are boxes as well and are told apart only by their grey fill. They are left out
        // here so that the indexes below follow the tree's order.
        if (item.kind == DrawItem::Kind::Box && item.fill != QColor(128, 128, 128))
            boxes.append(item);
    }
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0).shape, BoxShape::Ellipse);
    // The layout works in pixels and the drawn page in millimetres, so widths are compared after
    // conversion.
    EXPECT_DOUBLE_EQ(boxes.at(0).rect.width(), pxToMm(120));
    EXPECT_EQ(boxes.at(0).fill, QColor(Qt::blue));
    EXPECT_EQ(boxes.at(1).shape, BoxShape::Rectangle);
    EXPECT_DOUBLE_EQ(boxes.at(1).rect.width(), pxToMm(60));
    // Two shadows for the 3D look; white text on the blue box.
    const auto shadows = std::count_if(page.items.cbegin(), page.items.cend(), [](const DrawItem &i) {
        return i.kind == DrawItem::Kind::Box && i.fill == QColor(128, 128, 128);
    });
    EXPECT_EQ(shadows, 2);
    for (const DrawItem &item : page.items) {
        if (item.kind == DrawItem::Kind::Text && item.text == u"总公司"_s) {
            EXPECT_EQ(item.font.color, QColor(Qt::white));
        }
    }
}

// Text items of every page, and whether every item lies within `area`.
QStringList textsOf(const ReportDocument &doc)
{
    QStringList out;
    for (const ReportPage &page : doc.pages) {
        for (const DrawItem &item : page.items) {
            if (item.kind == DrawItem::Kind::Text)
                out.append(item.text);
        }
    }
    return out;
}

bool withinArea(const ReportPage &page, const QRectF &area)
{
    for (const DrawItem &item : page.items) {
        // A clipped item shows nothing outside its clip, so the clip is what must fit. Other
        // rectangles are normalized because a line drawn up or to the left has a negative size,
        // and 0.01 mm is allowed for rounding.
        const QRectF r = item.clip.isValid() ? item.clip : item.rect.normalized();
        const QRectF inside = area.adjusted(-0.01, -0.01, 0.01, 0.01);
        if (!inside.contains(r.topLeft()) || !inside.contains(r.bottomRight()))
            return false;
    }
    return true;
}

TEST(OrgChartPrint, TheWholeTreeFitsTheMarginsOfAnyPaper)
{
    // Boxes 2 to 10 hang under the root. For the rest (i % 9) + 2 gives a parent from 2 to 10, for
    // example 11 goes under 4, so no row is an orphan and 40 texts are expected.
    QList<OrgRow> rows{row(1, 0, u"总公司"_s)};
    for (int i = 2; i <= 40; ++i)
        rows.append(row(i, i <= 10 ? 1 : (i % 9) + 2, u"部门%1"_s.arg(i), i));
    const OrgTree tree = OrgTree::fromRows(rows);
    const PageSetup setup = orgChartPageSetup();
    EXPECT_EQ(setup.margins, QMarginsF(25.4, 10, 25.4, 25.4));

    PreparedReport report = prepareOrgChartReport(tree, {}, {}, setup, {});
    ASSERT_EQ(report.document.pageCount(), 1);
    EXPECT_EQ(textsOf(report.document).size(), 40);
    EXPECT_TRUE(withinArea(report.document.pages.first(), setup.printable()));

    PageSetup portrait = setup;
    portrait.orientation = QPageLayout::Portrait;
    portrait.paper = QPageSize::A3;
    // The prepared report lays the chart out again for the new paper instead of reusing the pages
    // of the first setup, so the result has to fit the A3 portrait margins.
    const ReportDocument other = report.relayout(portrait);
    EXPECT_EQ(other.page, portrait);
    EXPECT_TRUE(withinArea(other.pages.first(), portrait.printable()));

    // At 300 % the chart spreads over several pages, each cut at the margins
    // and numbered; a title stands over the chart on every page.
    const OrgPrintOptions big{false, 300, u"本公司组织机构"_s};
    const ReportDocument tiled = orgChartPages(tree, {}, {}, setup, big);
    ASSERT_GT(tiled.pageCount(), 1);
    for (const ReportPage &page : tiled.pages) {
        // The title is the first item of a page and the page number the last. Code that adds items
        // to a page has to keep them there, as the slice below depends on it.
        EXPECT_EQ(page.items.first().text, u"本公司组织机构"_s);
        EXPECT_TRUE(page.items.last().text.startsWith(u"第 "_s));
        // The slice drops the title and the page number, so that just the pieces of the chart are
        // held to the printable area.
        EXPECT_TRUE(withinArea(ReportPage{page.items.mid(1, page.items.size() - 2)}, setup.printable()));
    }
    EXPECT_EQ(tiled.pages.last().items.last().text,
              u"第 %1 页 / 共 %1 页"_s.arg(tiled.pageCount()));
}

TEST(OrgChartPrint, ShapesSurviveAPdfAndAPicture)
{
    OrgRow styled = row(1, 0, u"总公司"_s);
    styled.shape = u"Diamond"_s;
    styled.color = 255;
    const OrgTree tree = OrgTree::fromRows({styled, row(2, 1, u"办公室"_s)});
    const ReportDocument doc = orgChartPages(tree, {}, {}, orgChartPageSetup(), {});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"chart.pdf"_s);
    // writePdf returns an error text, and an empty one means success.
    EXPECT_EQ(writePdf(doc, pdf), QString());
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // The diamond's corners stay white paper, its centre is red.
    const QImage image = renderPage(doc, 0, 4);
    QRectF diamond;
    for (const DrawItem &item : doc.pages.first().items) {
        if (item.kind == DrawItem::Kind::Box && item.shape == BoxShape::Diamond)
            diamond = item.rect;
    }
    ASSERT_TRUE(diamond.isValid());
    // Three pixels in from the corner lies inside the bounding box but outside the diamond; a
    // plain rectangle would be red there. The second point is a quarter of the way down the middle
    // axis, where the diamond already reaches a quarter of the box's width to either side.
    const QPointF corner = diamond.topLeft() * 4 + QPointF(3, 3);
    const QPointF inside = QPointF(diamond.center().x(), diamond.top() + diamond.height() / 4) * 4;
    EXPECT_EQ(image.pixelColor(corner.toPoint()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(inside.toPoint()), QColor(Qt::red));
}

// Shows the six-box sample tree in a real window and records what the view signals, so a test acts
// with the mouse and then reads the two lists. GoogleTest builds a new fixture for each test, so
// no click or drop carries over.
class ChartView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(600, 400);
        view.setTree(sampleTree());
        view.expandAll();
        view.show();
        // Positions and mouse events need a window that is on screen. A failed ASSERT in SetUp
        // also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QObject::connect(&view, &OrgChartView::boxClicked, [this](int id) { clicked.append(id); });
        QObject::connect(&view, &OrgChartView::boxDropped, [this](int id, int target) { drops.append({id, target}); });
    }

    void drag(int from, int to)
    {
        // A scroll area gets its mouse events through its viewport, and boxInView is used in the
        // same coordinates.
        QWidget *vp = view.viewport();
        const QPoint start = view.boxInView(from).center();
        const QPoint end = view.boxInView(to).center();
        QTest::mousePress(vp, Qt::LeftButton, {}, start);
        // The first move covers 10 pixels across and 10 down, past Qt's default drag distance of
        // 10, so a drag can begin before the pointer jumps to the target.
        QTest::mouseMove(vp, start + QPoint(10, 10));
        QTest::mouseMove(vp, end);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, end);
    }

    OrgChartView view;
    QList<int> clicked;
    QList<std::pair<int, int>> drops;
};

TEST_F(ChartView, ClicksReportTheBoxAndDropsOnlyWhereAllowed)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.boxInView(4).center());
    EXPECT_EQ(clicked, QList<int>{4});

    drag(2, 3); // dragging is off
    EXPECT_TRUE(drops.isEmpty());
    EXPECT_FALSE(view.dragging());

    view.setCanDrag(true);
    drag(2, 3);
    EXPECT_EQ(drops, (QList<std::pair<int, int>>{{2, 3}}));
    drops.clear();
    // Box 5 hangs under 3, so accepting this drop would make a loop that cuts both off from the
    // root. The view has to refuse it before it signals anything.
    drag(3, 5); // onto its own child
    drag(3, 3); // onto itself
    EXPECT_TRUE(drops.isEmpty());
    EXPECT_FALSE(view.dragging());
}

TEST_F(ChartView, ButtonsExpandAndCollapse)
{
    view.setShowButtons(true);
    // The position is worked out anew on each call, because collapsing lays the chart out again
    // and box 3 with its button may move.
    const auto button = [this] {
        return view.mapFromScene(expandButtonRect(view.chartLayout().boxes.value(3), false).center());
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button());
    EXPECT_FALSE(view.isExpanded(3));
    EXPECT_FALSE(view.chartLayout().boxes.contains(5));
    EXPECT_TRUE(clicked.isEmpty()); // a button is not a box
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button());
    EXPECT_TRUE(view.chartLayout().boxes.contains(5));

    view.collapseAll();
    EXPECT_EQ(view.chartLayout().boxes.size(), 1);
    view.expandAll();
    EXPECT_EQ(view.chartLayout().boxes.size(), 6);
}

TEST_F(ChartView, ZoomAndTheVisiblePicture)
{
    QList<OrgRow> rows{row(1, 0, u"总公司"_s)};
    // The 29 children are at least 29*60 = 1740 pixels wide in a view of 600, so fitting them has
    // to bring the scale below 1.
    for (int i = 2; i <= 30; ++i)
        rows.append(row(i, 1, u"部门%1"_s.arg(i), i));
    view.setTree(OrgTree::fromRows(rows));
    view.expandAll();
    view.setZoomToFit(true);
    EXPECT_LT(view.transform().m11(), 1.0);
    // The viewport is mapped back to the scene to see what is really visible; one unit on each
    // side is allowed for rounding to whole pixels.
    const QRectF shown = view.mapToScene(view.viewport()->rect()).boundingRect();
    EXPECT_TRUE(shown.adjusted(-1, -1, 1, 1).contains(view.chartLayout().bounds));
    view.setZoomToFit(false);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 1.0);

    const QImage image = view.visibleImage();
    // The picture has the size of the viewport, not of the whole chart.
    EXPECT_EQ(image.size(), view.viewport()->size());
}

} // namespace
