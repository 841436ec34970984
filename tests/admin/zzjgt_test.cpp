// The organisation chart window driven as a user drives it, on both engines:
// the side panel, the parameters, dragging, the bitmap and the print.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"
#include "support/previewcapture.h"

#include "admin/departments.h"
#include "admin/navigator.h"
#include "admin/orgchartrows.h"
#include "admin/zzjgt.h"
#include "admin/zzjgtSet.h"
#include "frame/login.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/orgchart/orgchartview.h"
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportrender.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/otherworkstation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using Icon = Prompt::Icon;

// Fixture for the chart window's tests. prepare() seeds five departments and a window registry,
// open() takes the chart window from it, and the helpers act on controls by object name or on
// boxes by department id. Most tests act through the window and then compare three places: the
// stored row, the chart's own tree and layout, and the prompts that `script` recorded.
class OrgChartWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        root = rootDepartmentId(db());
        office = insertDepartment(db(), root, u"办公室"_s, 1);
        plant = insertDepartment(db(), root, u"生产部"_s, 2);
        workshop = insertDepartment(db(), plant, u"一车间"_s, 1);
        // Order number 5 leaves a gap after 一车间's 1, so a department moved here must get 6.
        // Counting the children would give 3, and the drag test tells the two apart.
        secondShop = insertDepartment(db(), plant, u"二车间"_s, 5);
        // 生产部 keeps Null width and colour: it is drawn with the defaults.
        db().exec(u"update [部门设置] set [宽度]=60,[高度]=50,[形状]='Rectangle',[颜色]=16777215 "
                                 "where [ID]<>?"_s,
                  {plant});
        windows = std::make_unique<WindowRegistry>(dm);
        registerOrgChart(*windows);
    }
    void TearDown() override
    {
        // The registry was built on dm, so it goes before the base class tears its part down.
        windows.reset();
        DataModuleTest::TearDown();
    }

    // The registry hands back the same window on each call, so a test may close it, call open()
    // again and go on using its first pointer. preload() runs before show(), so a reopened window
    // has its chart built from the table again.
    TfrmZzjgt *open()
    {
        auto *w = windows->as<TfrmZzjgt>(u"TfrmZzjgt"_s);
        // A maximised window would not keep the size set next. The fixed size gives the mouse
        // helpers the same view on any screen.
        w->setWindowState(Qt::WindowNoState);
        w->resize(1000, 700);
        w->preload();
        w->show();
        // EXPECT and not ASSERT: GoogleTest's fatal checks return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    OrgChartView *chart(TfrmZzjgt *w) const { return child<OrgChartView>(w, "dxDbOrgChart1"); }
    // boxInView() answers in viewport coordinates, so the click goes to the viewport and not to
    // the view itself. The box must be laid out, which a box under a collapsed parent is not.
    void clickBox(TfrmZzjgt *w, int id) const
    {
        QTest::mouseClick(chart(w)->viewport(), Qt::LeftButton, {}, chart(w)->boxInView(id).center());
    }
    // Presses on one box and lets go on another. Both centres are read before the press, so the
    // drop point is where the target stood when the drag began.
    void drag(TfrmZzjgt *w, int from, int to) const
    {
        QWidget *vp = chart(w)->viewport();
        const QPoint start = chart(w)->boxInView(from).center();
        const QPoint end = chart(w)->boxInView(to).center();
        QTest::mousePress(vp, Qt::LeftButton, {}, start);
        // A short step comes before the jump to the target. Its 12 and 12 make 24 in Qt's
        // Manhattan length, above the default drag distance of 10, so it cannot pass for a click
        // with a shaking hand.
        QTest::mouseMove(vp, start + QPoint(12, 12));
        QTest::mouseMove(vp, end);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, end);
    }
    void retype(TfrmZzjgt *w, const char *name, const QString &text) const
    {
        QLineEdit *edit = child<QLineEdit>(w, name);
        // With the old text selected, the typed text replaces it; otherwise 120 typed into a box
        // holding 60 would be joined to it.
        edit->selectAll();
        typeText(edit, text);
    }
    // Reads the row from the table, past the window's record set, so an edit not yet posted does
    // not show. The tests index the result in the order of the select: 0 parent, 1 order number, 2
    // width, 3 height, 4 shape, 5 colour. An id without a row gives an empty list, on which at()
    // must not be called.
    QVariantList stored(int id)
    {
        const Rows rows = db().query(
            u"select [父号],[顺序号],[宽度],[高度],[形状],[颜色] from [部门设置] where [ID]=?"_s, {id});
        return rows.data.value(0);
    }
    // Runs 参数设置 and `act` on its dialog while it is open.
    void withSettings(TfrmZzjgt *w, const std::function<void(QDialog *)> &act)
    {
        auto *settings = windows->as<QDialog>(u"TfrmZzjgtSet"_s);
        // Set before the click, because the click is what opens the dialog. `act` has to end by
        // pressing one of the dialog's buttons: BitBtn2 applies the values, BitBtn1 drops them.
        whenShown(settings, [&] { act(settings); });
        click(w, "Button5");
    }

    int root = 0, office = 0, plant = 0, workshop = 0, secondShop = 0;
    // Held by pointer so that a test can put a new registry in its place, which stands for a new
    // start of the program.
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
    TempProgramFolder folder;
};
KORVAN_ENGINES(OrgChartWindow);

TEST_P(OrgChartWindow, ShowsEveryDepartmentExpandedWhateverTheScope)
{
    // The operator's scope is 总公司\办公室 alone. All five boxes are still expected: the root, its two
    // children and the two workshops.
    dm.op.depRight = u"总公司\\办公室"_s;
    TfrmZzjgt *w = open();
    EXPECT_EQ(w->windowTitle(), u"组织机构图"_s);
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox4")->isChecked());
    EXPECT_EQ(chart(w)->chartLayout().boxes.size(), 5);
    EXPECT_EQ(chart(w)->tree().node(root).children, (QList<int>{office, plant}));
    // 生产部 has no width: drawn 60 wide.
    EXPECT_EQ(chart(w)->chartLayout().boxes.value(plant).width(), 60);

    // Collapsed, the layout keeps the root's box only: it holds the boxes that are drawn, while
    // tree() holds the departments.
    child<QCheckBox>(w, "CheckBox4")->setChecked(false);
    EXPECT_EQ(chart(w)->chartLayout().boxes.size(), 1);
    child<QCheckBox>(w, "CheckBox2")->setChecked(true);
    EXPECT_TRUE(chart(w)->isRotated());
    child<QCheckBox>(w, "CheckBox1")->setChecked(true);
    EXPECT_TRUE(chart(w)->is3D());

    // The button's caption names what the next click will do, so it changes together with the
    // panel.
    click(w, "Button2");
    EXPECT_FALSE(child<QWidget>(w, "Panel2")->isVisible());
    EXPECT_EQ(child<QPushButton>(w, "Button2")->text(), u"显示编辑"_s);
    click(w, "Button2");
    EXPECT_TRUE(child<QWidget>(w, "Panel2")->isVisible());
    EXPECT_EQ(child<QPushButton>(w, "Button2")->text(), u"隐藏编辑"_s);
}

TEST_P(OrgChartWindow, TheSidePanelSavesWidthShapeAndColour)
{
    TfrmZzjgt *w = open();
    clickBox(w, office);
    EXPECT_EQ(child<QLineEdit>(w, "DBEdit1")->text(), u"办公室"_s);
    EXPECT_EQ(chart(w)->currentId(), office);

    retype(w, "DBEdit2", u"120"_s);
    child<QComboBox>(w, "DBComboBox1")->setCurrentText(u"Ellipse"_s);
    // The answer is queued first, since the colour prompt opens and is answered inside the click.
    script.answerColor(QColor(255, 0, 0));
    click(w, "Button1");
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Color);
    click(w, "BitBtn1");
    // The refusals of a bad size begin with the field's name in 【】, so no text with that bracket
    // means that none was raised.
    EXPECT_TRUE(script.texts().filter(u"【"_s).isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();

    const QVariantList row = stored(office);
    EXPECT_EQ(row.at(2).toInt(), 120);
    EXPECT_EQ(row.at(4).toString(), u"Ellipse"_s);
    // The colour is stored with red in the lowest byte, so pure red is 255. In the order of an RGB
    // hex value it would be 16711680.
    EXPECT_EQ(row.at(5).toInt(), 255);
    // Saving with the button changes the box at once, unlike a size posted by choosing another
    // box, which waits until the chart is built again.
    EXPECT_EQ(chart(w)->chartLayout().boxes.value(office).width(), 120);
    EXPECT_EQ(chart(w)->tree().node(office).shape, BoxShape::Ellipse);
    EXPECT_EQ(chart(w)->tree().node(office).color, QColor(Qt::red));

    // The grid paints the colour instead of its number.
    auto *grid = child<DataGrid>(w, "DBGrid1");
    const int colour = grid->columnOf(u"颜色"_s);
    // recNo() counts from 1 and the grid's rows from 0.
    const int r = w->recordSet().recNo() - 1;
    EXPECT_EQ(grid->cellBackground(r, colour), QColor(Qt::red));
    EXPECT_EQ(grid->cellText(r, colour), QString());
}

TEST_P(OrgChartWindow, ASizeThatIsNoWholeNumberIsRefused)
{
    TfrmZzjgt *w = open();
    clickBox(w, office);
    // Two kinds of bad input with a message each: "abc" is no number at all, while 12.5 is a
    // number but not a whole one.
    const struct {
        const char *field;
        const char *typed;
        const char *message;
    } cases[] = {{"DBEdit2", "abc", "【宽度】必须输入数字！"},
                 {"DBEdit3", "12.5", "【高度】必须输入整数！"}};
    for (const auto &c : cases) {
        retype(w, c.field, QString::fromUtf8(c.typed));
        click(w, "BitBtn1");
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.last().icon, Icon::Exclamation);
        // Choosing another box would post the row: refused too, and the
        // box stays chosen.
        clickBox(w, plant);
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
        // The refused post also stops the move to the other box. Chart and side panel both stay on
        // 办公室, so the bad value remains in front of the user who typed it.
        EXPECT_EQ(chart(w)->currentId(), office);
        EXPECT_EQ(child<QLineEdit>(w, "DBEdit1")->text(), u"办公室"_s);
        EXPECT_EQ(stored(office).at(2).toInt(), 60);
        EXPECT_EQ(stored(office).at(3).toInt(), 50);
        // Drops the refused edit. Left pending, the first case's "abc" would still be in the row
        // when the second case saves, and its message would get in the way.
        w->recordSet().cancel();
    }
}

TEST_P(OrgChartWindow, ATypedSizeIsPostedWhenAnotherBoxIsChosen)
{
    TfrmZzjgt *w = open();
    clickBox(w, office);
    retype(w, "DBEdit3", u"80"_s);
    clickBox(w, plant);
    EXPECT_EQ(child<QLineEdit>(w, "DBEdit1")->text(), u"生产部"_s);
    // No button was pressed: choosing 生产部 alone wrote the 80.
    EXPECT_EQ(stored(office).at(3).toInt(), 80);
    // The box changes when the chart is built again.
    EXPECT_EQ(chart(w)->chartLayout().boxes.value(office).height(), 50);
    w->close();
    open();
    EXPECT_EQ(chart(w)->chartLayout().boxes.value(office).height(), 80);
}

TEST_P(OrgChartWindow, ARefusedWriteIsShownAndChangesNothing)
{
    TfrmZzjgt *w = open();
    clickBox(w, office);
    // Lives to the end of the test, so both the save and the drag below meet it. The condition 1=1
    // covers every row of the table.
    DbRefusal refusal(db(), u"部门设置"_s, u"update"_s, u"1=1"_s,
                      u"departments locked"_s);
    retype(w, "DBEdit2", u"99"_s);
    click(w, "BitBtn1");
    EXPECT_TRUE(script.last().text.contains(u"departments locked"_s));
    EXPECT_EQ(stored(office).at(2).toInt(), 60);
    EXPECT_EQ(chart(w)->chartLayout().boxes.value(office).width(), 60);
    // The refused row is still being edited; cancelling it leaves the drag as the only write to be
    // refused below.
    w->recordSet().cancel();

    // Dragging is off at the start. Without this the drag would try no write, and there would be
    // nothing to refuse.
    withSettings(w, [&](QDialog *s) {
        child<QCheckBox>(s, "cbCanDrag")->setChecked(true);
        click(s, "BitBtn2");
    });
    // Empties the record so that a message found below can only come from the drag, not from the
    // refused save.
    script.clear();
    drag(w, office, plant);
    // Fatal, because last() needs at least one recorded prompt.
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.last().text.contains(u"departments locked"_s));
    EXPECT_EQ(script.last().icon, Icon::Error);
    EXPECT_EQ(stored(office).at(0).toInt(), root);
    // The chart's tree must not run ahead of the table: after a refused write the box is still
    // under the root in both.
    EXPECT_EQ(chart(w)->tree().node(office).parent, root);
}

// A box's size saved from the side panel holds the department tree as every
// change of it does: another workstation's change of the tree made as it is
// written (a department added, or the edited one moved) waits for it, and
// both are kept.
TEST_P(OrgChartWindow, ASizeSavedHoldsTheTreeAgainstAnotherWorkstationsChange)
{
    // Each case pairs a change made over a second connection with a check that it was kept. The
    // changes stay in the table, so the second case runs on a tree that already holds 新部门.
    const struct {
        const char *what;
        std::function<void(Db &)> theirs;
        std::function<void()> check;
    } cases[] = {
        {"a department added",
         [&](Db &other) { Departments::add(other, root, {.headcount = u"0"_s, .name = u"新部门"_s}); },
         [&] { EXPECT_EQ(db().scalar(u"select count(*) from [部门设置] where [分类名称]='新部门'"_s).toInt(), 1); }},
        {"the box moved",
         [&](Db &other) { EXPECT_EQ(moveDepartment(other, office, plant), MoveOutcome::Moved); },
         [&] { EXPECT_EQ(stored(office).at(0).toInt(), plant); }},
    };
    TfrmZzjgt *w = open();
    // Goes up before each use, so the cases save 101 and 102. The second cannot pass on the width
    // that the first one left behind.
    int width = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clickBox(w, office);
        retype(w, "DBEdit2", QString::number(++width));
        {
            // Set up before the click: it makes the other workstation's change at the first write
            // of the save, when the tree has to be held already.
            OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), c.theirs);
            click(w, "BitBtn1");
            // Fatal, because without that first write the other change never met the save and the
            // checks below would prove nothing.
            ASSERT_TRUE(meanwhile.reached());
            EXPECT_TRUE(meanwhile.waited());
            // Joined before the tables are read, so that the other change has ended and both
            // results can be seen.
            EXPECT_EQ(meanwhile.join(), std::nullopt);
        }
        EXPECT_EQ(stored(office).at(2).toInt(), width);
        c.check();
    }
}

TEST_P(OrgChartWindow, TheChartNamesNoDepartment)
{
    // The chart adds no box and its name box takes no typing: a name like
    // 生产部\一车间 can never reach the table through it.
    TfrmZzjgt *w = open();
    clickBox(w, office);
    QLineEdit *name = child<QLineEdit>(w, "DBEdit1");
    EXPECT_TRUE(name->isReadOnly());
    name->setFocus();
    typeText(name, u"\\一车间"_s);
    // Tries both ways that post a row, the save button and the choice of another box. Neither may
    // carry the typed text to the table.
    click(w, "BitBtn1");
    clickBox(w, plant);
    EXPECT_EQ(db().scalar(u"select [分类名称] from [部门设置] where [ID]=?"_s, {office}).toString(), u"办公室"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [部门设置]"_s).toInt(), 5);
    EXPECT_TRUE(script.texts().filter(u"【"_s).isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(OrgChartWindow, DraggingMovesABoxUnderAnotherWhenAllowed)
{
    TfrmZzjgt *w = open();
    // The same gesture as the one that succeeds below, so the setting alone makes the difference.
    drag(w, office, plant); // dragging is off
    EXPECT_FALSE(chart(w)->dragging());
    EXPECT_EQ(stored(office).at(0).toInt(), root);

    withSettings(w, [&](QDialog *s) {
        EXPECT_FALSE(child<QCheckBox>(s, "cbCanDrag")->isChecked());
        child<QCheckBox>(s, "cbCanDrag")->setChecked(true);
        click(s, "BitBtn2");
    });
    drag(w, office, plant);
    EXPECT_EQ(stored(office).at(0).toInt(), plant);
    EXPECT_EQ(stored(office).at(1).toInt(), 6); // after 二车间's 5
    // The moved box joins as the last child, which agrees with its new order number 6 after 1 and
    // 5.
    EXPECT_EQ(chart(w)->tree().node(plant).children, (QList<int>{workshop, secondShop, office}));

    // Onto its own child: nothing is written.
    drag(w, plant, workshop);
    EXPECT_EQ(stored(plant).at(0).toInt(), root);
    EXPECT_EQ(stored(workshop).at(0).toInt(), plant);
}

TEST_P(OrgChartWindow, ItsOwnSubtreeIsRefusedOnTheStoredRows)
{
    // The check runs on the stored rows, whatever a chart shows.
    EXPECT_EQ(moveDepartment(db(), plant, secondShop), MoveOutcome::IntoOwnSubtree);
    EXPECT_EQ(moveDepartment(db(), plant, plant), MoveOutcome::IntoOwnSubtree);
    // No department has this id; a missing target is told apart from a forbidden one.
    EXPECT_EQ(moveDepartment(db(), plant, 99999), MoveOutcome::Missing);
    EXPECT_EQ(stored(plant).at(0).toInt(), root);
    EXPECT_EQ(moveDepartment(db(), secondShop, root), MoveOutcome::Moved);
    EXPECT_EQ(stored(secondShop).at(0).toInt(), root);
    EXPECT_EQ(stored(secondShop).at(1).toInt(), 3); // after 生产部's 2
}

TEST_P(OrgChartWindow, ADepartmentIsNotMovedBesideOneOfItsName)
{
    // Two 一车间 under 生产部 would share one path.
    const int other = insertDepartment(db(), office, u"一车间"_s, 1);
    // The new 一车间 would meet the fixture's `workshop`, and both would be 总公司\生产部\一车间. Names need
    // to differ only among the children of one parent, so the move to the root below goes through.
    EXPECT_EQ(moveDepartment(db(), other, plant), MoveOutcome::NameTaken);
    EXPECT_EQ(stored(other).at(0).toInt(), office);
    EXPECT_EQ(moveDepartment(db(), other, root), MoveOutcome::Moved);
}

TEST_P(OrgChartWindow, SavesTheVisibleChartAsABitmap)
{
    TfrmZzjgt *w = open();
    // The bitmap shows what the view shows, not the whole chart, so its size is compared with the
    // viewport's.
    const QSize visible = chart(w)->viewport()->size();
    // One name lacks the extension and one has it. Both must end as tree.bmp, so the extension is
    // added only where it is missing.
    for (const char *name : {"tree", "tree.bmp"}) {
        script.answerText(folder.path(QString::fromLatin1(name)));
        click(w, "Button4");
        // The file prompt is still the last one after the save, so a bitmap written without
        // trouble brings no further message.
        EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::SaveFile);
        EXPECT_EQ(script.last().text, u"Bitmaps (*.bmp)"_s);
    }
    EXPECT_FALSE(QFile::exists(folder.path(u"tree.bmp.bmp"_s)));
    QImageReader reader(folder.path(u"tree.bmp"_s));
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    EXPECT_EQ(reader.read().size(), visible);

    // The folder missing/folder does not exist, so the file cannot be opened for writing and the
    // error message has to appear.
    script.answerText(folder.path(u"missing/folder/tree"_s));
    click(w, "Button4");
    EXPECT_TRUE(script.last().text.startsWith(u"图片文件【"_s));
    EXPECT_EQ(script.last().icon, Icon::Error);
}

TEST_P(OrgChartWindow, ParametersApplyAtOnceAndLastUntilTheProgramEnds)
{
    TfrmZzjgt *w = open();
    withSettings(w, [&](QDialog *s) {
        EXPECT_EQ(child<QSpinBox>(s, "seX")->value(), 20);
        EXPECT_EQ(child<QSpinBox>(s, "seY")->value(), 20);
        EXPECT_EQ(child<QSpinBox>(s, "seLineWidth")->value(), 1);
        child<QSpinBox>(s, "seX")->setValue(40);
        child<QSpinBox>(s, "seLineWidth")->setValue(3);
        child<QCheckBox>(s, "cbButtons")->setChecked(true);
        click(s, "BitBtn2");
    });
    const OrgLayout &layout = chart(w)->chartLayout();
    // The two workshops are neighbours under one parent, so the gap between their boxes is the
    // horizontal indent itself: 40 where it was 20.
    EXPECT_EQ(layout.boxes.value(secondShop).left() - layout.boxes.value(workshop).right(), 40);
    EXPECT_EQ(chart(w)->lineWidth(), 3);
    EXPECT_TRUE(chart(w)->showButtons());

    // The dialog opens with the values in force, 40 and not the default 20. Cancelling must leave
    // the 5 typed here without effect.
    withSettings(w, [&](QDialog *s) {
        EXPECT_EQ(child<QSpinBox>(s, "seX")->value(), 40);
        child<QSpinBox>(s, "seX")->setValue(5);
        click(s, "BitBtn1"); // 取消
    });
    EXPECT_EQ(chart(w)->indentX(), 40);

    w->close();
    // Closing the window does not lose the parameters; they last as long as the registry does.
    open();
    EXPECT_EQ(chart(w)->indentX(), 40);

    // A new start: the defaults again.
    windows = std::make_unique<WindowRegistry>(dm);
    registerOrgChart(*windows);
    TfrmZzjgt *fresh = open();
    EXPECT_EQ(chart(fresh)->indentX(), 20);
    EXPECT_EQ(chart(fresh)->indentY(), 20);
    EXPECT_FALSE(chart(fresh)->showButtons());
    EXPECT_FALSE(chart(fresh)->canDrag());
}

TEST_P(OrgChartWindow, PrintsEveryDepartmentWithinTheMargins)
{
    TfrmZzjgt *w = open();
    child<QCheckBox>(w, "CheckBox4")->setChecked(false); // collapsed on screen
    // previewOf() runs the click and hands back the document that it sent to the preview, so what
    // would be printed can be examined item by item.
    const ReportDocument doc = previewOf([&] { click(w, "N3"); });
    QStringList texts;
    for (const DrawItem &item : doc.pages.value(0).items) {
        if (item.kind == DrawItem::Kind::Text)
            texts << item.text;
        // normalized() turns a rectangle of negative width or height the right way round. Only the
        // centre is tested, and 0.01 of slack absorbs rounding.
        const QRectF r = item.rect.normalized();
        EXPECT_TRUE(doc.page.printable().adjusted(-0.01, -0.01, 0.01, 0.01).contains(r.center()));
    }
    // writePdf() returns the error's text, so an empty string means the file was written.
    EXPECT_EQ(writePdf(doc, folder.path(u"chart.pdf"_s)), QString());
    // Sorted because the order of drawing does not matter. The comparison then shows that each of
    // the five names is printed exactly once, though the screen shows the root alone.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{u"一车间"_s, u"二车间"_s, u"办公室"_s,
                                  u"总公司"_s, u"生产部"_s}));
    EXPECT_GT(QFileInfo(folder.path(u"chart.pdf"_s)).size(), 1000);
    // QMarginsF takes left, top, right, bottom, so the top margin is the one that is 10.
    EXPECT_EQ(w->pageSetup().margins, QMarginsF(25.4, 10, 25.4, 25.4));

    // The page setup and the print design are kept for the next print.
    PageSetup a3 = w->pageSetup();
    a3.paper = QPageSize::A3;
    w->applyPageSetup(a3);
    // The orientation comes with the print design and not with the page setup, so the report below
    // must combine what both calls left: A3 from one, Portrait from the other.
    w->applyPrintOptions(OrgPrintOptions{false, 600, u"组织机构"_s}, QPageLayout::Portrait);
    const PreparedReport report = w->chartReport();
    EXPECT_EQ(report.document.page.paper, QPageSize::A3);
    EXPECT_EQ(report.document.page.orientation, QPageLayout::Portrait);
    // With these options the chart runs over more than one page, so printTo() below has several
    // pages to print.
    EXPECT_GT(report.document.pageCount(), 1);

    QPrinter printer(QPrinter::HighResolution);
    // Output to a PDF file lets printTo() run on a machine that has no printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.path(u"printed.pdf"_s));
    EXPECT_TRUE(w->printTo(printer));
    EXPECT_GT(QFileInfo(folder.path(u"printed.pdf"_s)).size(), 1000);
}

TEST_P(OrgChartWindow, TheSettingsPageOpensTheChart)
{
    // The page is opened as a signed-in operator, and opening the chart from it also writes the
    // history row checked at the end.
    ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
    registerFrameWindows(*windows);
    registerAdminPages(*windows);
    auto *w = windows->as<TfrmZzjgt>(u"TfrmZzjgt"_s);
    int boxes = 0;
    // Set before the click and counted while the window is up. `boxes` starts at 0, so a window
    // that never showed would fail the check below.
    whenShown(w, [&] { boxes = static_cast<int>(chart(w)->chartLayout().boxes.size()); });
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunSz"_s);
    EXPECT_EQ(page->clickEntry(u"Image11"_s), OpenOutcome::Shown);
    EXPECT_EQ(boxes, 5);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]='进入【组织机构图】'"_s).toInt(), 1);
}

} // namespace
