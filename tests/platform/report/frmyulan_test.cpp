// The print preview driven as an operator drives it.
#include "reporttestsupport.h"

#include "platform/report/documentfile.h"
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/report/reportview.h"
#include "platform/ui/scriptedprompt.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test calls open() first, since the window does not exist before that and the other helpers
// use it unchecked. The buttons are then clicked as a user would, with the answers to any dialogs
// queued in the script beforehand.
class Preview : public ::testing::Test {
protected:
    void open(const GridSnapshot &grid)
    {
        window = std::make_unique<TfrmYulan>();
        window->setReport(prepareGridReport(grid, u"人事档案报表"_s, printDateHeader()));
        window->show();
        // Positions and sizes are compared later on, so the window has to be on screen before a
        // test goes on. An ASSERT in a helper leaves only the helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // A missing button is reported under its name, but nullptr is still returned, so the caller
    // has to allow for it.
    QToolButton *button(const char *name) const
    {
        auto *b = window->findChild<QToolButton *>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    QString pageLabel() const { return window->findChild<QLabel *>(u"pageLabel"_s)->text(); }
    // Finds an entry by its visible text, so a changed caption fails here, with the text it looked
    // for.
    QAction *zoomItem(const QString &text) const
    {
        for (QAction *a : window->zoomMenu()->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    // Members are destroyed in reverse order, so the window goes first, while the script and the
    // folder it may use are still there.
    ReportFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<TfrmYulan> window;
};

TEST_F(Preview, WindowHasItsCaptionButtonsAndZoomMenu)
{
    open(staffGrid(3));
    EXPECT_EQ(window->objectName(), u"TfrmYulan"_s);
    EXPECT_EQ(window->windowTitle(), u"打印预览"_s);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_NE(window->findChild<QWidget *>(u"Image1"_s), nullptr);
    EXPECT_EQ(window->preview()->objectName(), u"frPreview1"_s);

    const struct {
        const char *name;
        const char *caption;
        const char *hint;
    } buttons[] = {{"SpeedButton1", "100%", ""},   {"SpeedButton2", "页宽", ""},  {"SpeedButton3", "首页", ""},
                   {"SpeedButton4", "上页", ""},   {"SpeedButton5", "下页", ""},  {"SpeedButton10", "末页", ""},
                   {"SpeedButton6", "打开", ""},   {"SpeedButton7", "保存", "保存报表到文本文件｜网页文件｜ＥＸＣＥＬ"},
                   {"SpeedButton9", "查找", ""},   {"SpeedButton12", "设置", "设置打印机"},
                   {"SpeedButton8", "打印", "开始打印"}, {"SpeedButton11", "关闭", ""}};
    // Starts below any valid position, so the first button passes even at x = 0.
    int left = -1;
    for (const auto &b : buttons) {
        QToolButton *tool = button(b.name);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(tool->toolTip(), QString::fromUtf8(b.hint)) << b.name;
        EXPECT_GT(tool->x(), left) << b.name; // left to right in this order
        left = tool->x();
    }

    QStringList items;
    // Separators are written as "-", so that the position of the dividing line is compared along
    // with the captions.
    for (QAction *a : window->zoomMenu()->actions())
        items.append(a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(window->zoomMenu()->objectName(), u"PopupMenu1"_s);
    EXPECT_EQ(items, (QStringList{u"200%"_s, u"150%"_s, u"100%"_s, u"75%"_s,
                                  u"50%"_s, u"25%"_s, u"10%"_s, u"-"_s,
                                  u"一页"_s, u"双页"_s}));
}

TEST_F(Preview, ButtonsBrowseThePages)
{
    open(staffGrid(120));
    const int pages = window->pageCount();
    // The steps below go forward to a third page, so a shorter report would not exercise them.
    ASSERT_GE(pages, 3);
    EXPECT_EQ(pageLabel(), u"第 1 页 / 共 %1 页"_s.arg(pages));

    // Pages count from zero here and from one in the label. The steps go 0, 1, 2, 1, last, then
    // try to pass the end and stay there, go back to 0 and try to pass the start, which leaves
    // page 0 in place.
    const struct {
        const char *button;
        int page;
    } steps[] = {{"SpeedButton5", 1}, {"SpeedButton5", 2}, {"SpeedButton4", 1}, {"SpeedButton10", pages - 1},
                 {"SpeedButton5", pages - 1}, {"SpeedButton3", 0}, {"SpeedButton4", 0}};
    for (const auto &s : steps) {
        click(window.get(), s.button);
        EXPECT_EQ(window->currentPage(), s.page) << s.button;
        EXPECT_EQ(pageLabel(), u"第 %1 页 / 共 %2 页"_s.arg(s.page + 1).arg(pages)) << s.button;
    }
}

TEST_F(Preview, ZoomMenuAndFitsSetTheScale)
{
    open(staffGrid(40));
    ReportView *view = window->preview();
    EXPECT_EQ(view->zoomPercent(), 100);
    click(window.get(), "SpeedButton1"); // the zoom menu opens under the button
    EXPECT_TRUE(window->zoomMenu()->isVisible());
    // The menu's position is in screen coordinates, so the button's lower edge is mapped to the
    // screen before the two are compared.
    EXPECT_NEAR(window->zoomMenu()->y(), button("SpeedButton1")->mapToGlobal(QPoint(0, button("SpeedButton1")->height())).y(), 2);
    window->zoomMenu()->close();
    // 100 is left out because it is the scale the window opens with, so choosing it first would
    // prove nothing.
    for (int zoom : {200, 150, 75, 50, 25, 10}) {
        zoomItem(u"%1%"_s.arg(zoom))->trigger();
        EXPECT_EQ(view->zoomPercent(), zoom);
    }
    click(window.get(), "SpeedButton2");
    EXPECT_EQ(view->fit(), ReportView::Fit::PageWidth);
    // In page width mode the scale follows from the viewport, so the width of the page is checked
    // rather than a percentage.
    EXPECT_NEAR(view->pageRect(0).width(), view->viewport()->width() - 24, 2);

    zoomItem(u"一页"_s)->trigger();
    EXPECT_LE(view->pageRect(0).height(), view->viewport()->height());
    zoomItem(u"双页"_s)->trigger();
    // Two pages side by side share their top edge, and the second begins to the right of the
    // first.
    EXPECT_EQ(view->pageRect(1).top(), view->pageRect(0).top());
    EXPECT_GT(view->pageRect(1).left(), view->pageRect(0).right());
}

TEST_F(Preview, FindGoesToThePageThatHoldsTheText)
{
    open(staffGrid(120, 95));
    const int expected = pageHolding(window->document(), u"张三"_s);
    // The window opens on page 0, so the text has to be on a later page for the search to show
    // that it moves.
    ASSERT_GT(expected, 0);

    // The answer is queued before the click, because the click itself opens the input dialog and
    // needs a reply at once.
    script.answerText(u"张三"_s);
    click(window.get(), "SpeedButton9");
    EXPECT_EQ(window->currentPage(), expected);
    EXPECT_EQ(window->preview()->highlightedPage(), expected);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Input);
    EXPECT_EQ(script.last().caption, u"查找"_s);

    script.answerText(u"李雷"_s);
    click(window.get(), "SpeedButton9");
    // A search without a match leaves the page where the last one put it. The message about it is
    // then the last prompt shown, not the input dialog that came before.
    EXPECT_EQ(window->currentPage(), expected);
    EXPECT_EQ(script.last().text, u"没有找到【李雷】！"_s);
    EXPECT_EQ(script.last().caption, u"查找"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
}

TEST_F(Preview, SavedPdfHasThePreviewsPagesWithHeaderAndTitlesOnEach)
{
    open(staffGrid(120));
    const QString path = folder.path(u"名单.pdf"_s);
    // Typed without an extension, while the file checked below is 名单.pdf, so saving has to add the
    // ending and name the full path in its message.
    script.answerText(folder.path(u"名单"_s));
    click(window.get(), "SpeedButton7");
    EXPECT_EQ(script.last().text, u"报表保存成功！路径为【%1】"_s.arg(path));

    ASSERT_EQ(pdfPageCount(path), window->pageCount());
    // The helper that reads the PDF counts pages from one, unlike the pages of the document.
    for (int p = 1; p <= window->pageCount(); ++p) {
        SCOPED_TRACE(p);
        const QString text = pdfText(path, p);
        EXPECT_TRUE(text.contains(ReportFolder::printDate())) << text.toStdString();
        for (const QString &title : {u"编号"_s, u"姓名"_s, u"所属部门"_s, u"基本工资"_s})
            EXPECT_TRUE(text.contains(title)) << title.toStdString();
        // The report title stands on the first page only, whereas the date and the column titles
        // are repeated on each.
        EXPECT_EQ(text.contains(u"人事档案报表"_s), p == 1);
    }
    // The last of the 120 employees must be on the last page, which shows that the end of the list
    // was not cut off.
    EXPECT_TRUE(pdfText(path, window->pageCount()).contains(u"员工120"_s));
}

TEST_F(Preview, SavedReportOpensAgainAsItWas)
{
    open(staffGrid(60, 7));
    // A copy, not a reference, so it keeps the old pages when the window is given another report.
    const ReportDocument before = window->document();
    script.answerText(folder.path(u"a.kpr"_s));
    click(window.get(), "SpeedButton7");
    // Empties the window, so that the pages found after opening can only have come from the file.
    window->setReport(preparePages(ReportDocument()));
    ASSERT_EQ(window->pageCount(), 0);

    script.answerText(folder.path(u"a.kpr"_s));
    click(window.get(), "SpeedButton6");
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::OpenFile);
    ASSERT_EQ(window->pageCount(), before.pageCount());
    EXPECT_TRUE(window->document().pages == before.pages);

    script.answerText(folder.path(u"a.pdf"_s)); // not a prepared report
    click(window.get(), "SpeedButton6");
    EXPECT_TRUE(script.last().text.startsWith(u"报表文件【%1】无法打开："_s.arg(folder.path(u"a.pdf"_s))));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // A file that cannot be opened leaves the report already shown in place.
    EXPECT_EQ(window->pageCount(), before.pageCount());
}

TEST_F(Preview, PageSetupLaysTheReportOutAgain)
{
    open(staffGrid(120));
    const int landscape = window->pageCount();
    // Only the orientation of this copy is changed, so paper and margins stay as they were and the
    // fewer pages come from the turn alone.
    PageSetup portrait = window->document().page;
    portrait.orientation = QPageLayout::Portrait;
    window->applyPageSetup(portrait);
    EXPECT_LT(window->pageCount(), landscape); // taller pages hold more rows
    EXPECT_EQ(window->document().page.orientation, QPageLayout::Portrait);
    // Laying out again must lose or repeat no row at the end: the last employee appears exactly
    // once, on the last page.
    EXPECT_EQ(countOnPage(window->document(), window->pageCount() - 1, u"员工120"_s), 1);

    // Pages built in code keep their layout and only change paper.
    ReportDocument pages;
    pages.pages.append(ReportPage());
    pages.pages.last().addText(QRectF(10, 10, 50, 8), u"工资条"_s, FontSpec());
    window->setReport(preparePages(pages));
    PageSetup a5;
    a5.paper = QPageSize::A5;
    window->applyPageSetup(a5);
    EXPECT_EQ(window->document().page.paper, QPageSize::A5);
    // A grid report was divided into pages anew above, but here the single page must be equal to
    // the one built by hand, though the paper is now A5.
    EXPECT_TRUE(window->document().pages == pages.pages);
}

TEST_F(Preview, PrintsAllPagesOrTheChosenRange)
{
    open(staffGrid(120));
    // From and to count from one, and a 0 in from means that no range is set. The second case
    // prints pages 2 and 3 and so gives two pages.
    const struct {
        int from;
        int to;
        int pages;
    } cases[] = {{0, 0, window->pageCount()}, {2, 3, 2}};
    for (const auto &c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        const QString path = folder.path(u"printed%1.pdf"_s.arg(c.from));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (c.from > 0)
            printer.setPageRanges(QPageRanges::fromString(u"%1-%2"_s.arg(c.from).arg(c.to)));
        ASSERT_TRUE(window->printTo(printer));
        EXPECT_EQ(pdfPageCount(path), c.pages);
        if (c.from > 0) {
            // Page 2 of the report has index 1 and becomes page 1 of the printed file. Finding its
            // first employee there shows that the range started at the right page and not just
            // that the count fits.
            const QString firstName = pageTexts(window->document(), c.from - 1).filter(u"员工"_s).first();
            EXPECT_TRUE(pdfText(path, 1).contains(firstName));
        }
    }
}

TEST(PreviewCall, EachPrintHasItsOwnWindowAndNoneRemains)
{
    ReportFolder folder;
    // Guarded pointers turn null when their window is deleted, so they can still be asked after
    // the call that owned it has returned.
    QList<QPointer<TfrmYulan>> windows;
    for (int print = 0; print < 2; ++print) {
        // Queued before the report is called, because that call does not return until its window
        // is closed. The timer fires in the event loop running meanwhile, checks the window and
        // closes it by its own button.
        QTimer::singleShot(0, [&] {
            TfrmYulan *window = PreviewCall::window();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->isModal());
            windows.append(window);
            QTest::mouseClick(window->findChild<QToolButton *>(u"SpeedButton11"_s), Qt::LeftButton);
        });
        PreviewCall::gridReport(staffGrid(5), u"人事档案报表"_s, printDateHeader());
        EXPECT_EQ(PreviewCall::window(), nullptr);
    }
    // Shows that the queued function ran both times; without it the null checks below would have
    // nothing to look at.
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows.at(0).isNull());
    EXPECT_TRUE(windows.at(1).isNull());
    // The list of top-level widgets includes hidden ones, so a preview that was closed but not
    // deleted would be found here.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmYulan *>(w), nullptr);
}

} // namespace
