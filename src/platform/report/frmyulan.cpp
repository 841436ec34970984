/*
 * Shows a prepared report and lets the user page, zoom, search, open, save, set up the page and
 * print. The dialog keeps the report in m_report and the view works on a pointer to its document,
 * so setReport and applyPageSetup, which change the report, pass the pointer again and forget the
 * last search hit. Paging and zooming are handed to the view, whose currentPageChanged signal
 * refreshes the page label. Some buttons are looked up again by object name, so the names given in
 * the constructor matter to the code below.
 */
#include "frmyulan.h"

#include "documentfile.h"
#include "printerchoice.h"
#include "reportfiles.h"
#include "reportrender.h"
#include "reportview.h"

#include "platform/text/apppaths.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/outputright.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBannerHeight = 70;
constexpr int kGlyph = 32;
const int kZooms[] = {200, 150, 100, 75, 50, 25, 10};

// The banner across the top of the window (`Image1`) that carries the buttons.
class Banner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
        sky.setColorAt(1, QColor(0xb9, 0xd1, 0xee));
        p.fillRect(rect(), sky);
        p.setPen(QColor(0x7f, 0x9d, 0xc4));
        // The last pixel row inside the widget: y = 69 on a banner 70 high.
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// Shared by all preview windows while the program runs. openReport and saveReport set it; until
// then dialogFolder gives the program folder.
QString lastFolder;

QString dialogFolder()
{
    return lastFolder.isEmpty() ? AppPaths::programFolder() : lastFolder;
}

} // namespace

TfrmYulan::TfrmYulan(QWidget *parent, PreviewBanner banner)
    : QDialog(parent)
    , m_view(new ReportView(this))
    , m_zoomMenu(new QMenu(this))
    , m_pageLabel(new QLabel(this))
    , m_banner(new Banner(this))
{
    setObjectName(u"TfrmYulan"_s);
    setWindowTitle(u"打印预览"_s);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);

    m_banner->setObjectName(u"Image1"_s);
    m_banner->setFixedHeight(kBannerHeight);
    // Must exist before the first addButton call, which adds to the banner's layout.
    auto *buttons = new QHBoxLayout(m_banner);
    buttons->setContentsMargins(6, 2, 6, 2);
    buttons->setSpacing(2);

    // The order of these calls is the order on the banner; the numbers in the names do not follow
    // it.
    connect(addButton("SpeedButton1", u"100%"_s, {}, ActionKind::ZoomIn),
            &QToolButton::clicked, this, [this] {
                auto *b = findChild<QToolButton *>(u"SpeedButton1"_s);
                // popup expects screen coordinates, so the button's lower left corner is converted
                // and the menu opens right beneath it.
                m_zoomMenu->popup(b->mapToGlobal(b->rect().bottomLeft()));
            });
    connect(addButton("SpeedButton2", u"页宽"_s, {}, ActionKind::ZoomOut),
            &QToolButton::clicked, this, &TfrmYulan::fitPageWidth);
    connect(addButton("SpeedButton3", u"首页"_s, {}, ActionKind::First),
            &QToolButton::clicked, this, &TfrmYulan::firstPage);
    connect(addButton("SpeedButton4", u"上页"_s, {}, ActionKind::Previous),
            &QToolButton::clicked, this, &TfrmYulan::priorPage);
    connect(addButton("SpeedButton5", u"下页"_s, {}, ActionKind::Next),
            &QToolButton::clicked, this, &TfrmYulan::nextPage);
    connect(addButton("SpeedButton10", u"末页"_s, {}, ActionKind::Last),
            &QToolButton::clicked, this, &TfrmYulan::lastPage);
    connect(addButton("SpeedButton6", u"打开"_s, {}, ActionKind::Open),
            &QToolButton::clicked, this, &TfrmYulan::openReport);
    connect(addButton("SpeedButton7", u"保存"_s, u"保存报表到文本文件｜网页文件｜ＥＸＣＥＬ"_s,
                      ActionKind::Save),
            &QToolButton::clicked, this, &TfrmYulan::saveReport);
    connect(addButton("SpeedButton9", u"查找"_s, {}, ActionKind::Find),
            &QToolButton::clicked, this, &TfrmYulan::find);
    // Each page is laid out at once when it is drawn, so a preview has no
    // job left running that 停止 could end: the grid preview shows it idle.
    addButton("SpeedButton13", u"停止"_s, {}, ActionKind::Cancel)->hide();
    connect(addButton("SpeedButton12", u"设置"_s, u"设置打印机"_s,
                      ActionKind::Settings),
            &QToolButton::clicked, this, &TfrmYulan::pageSetup);
    QToolButton *printButton = addButton("SpeedButton8", u"打印"_s, u"开始打印"_s, ActionKind::Print);
    connect(printButton, &QToolButton::clicked, this, &TfrmYulan::print);
    connect(addButton("SpeedButton11", u"关闭"_s, {}, ActionKind::Close),
            &QToolButton::clicked, this, &TfrmYulan::close);
    // Takes up the free width, which keeps the buttons at the left and pushes the page label to
    // the right edge.
    buttons->addStretch();
    m_pageLabel->setObjectName(u"pageLabel"_s);
    buttons->addWidget(m_pageLabel);

    buildZoomMenu();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_banner);
    layout->addWidget(m_view, 1);
    connect(m_view, &ReportView::currentPageChanged, this, &TfrmYulan::showPageNumber);
    resize(1000, 700);
    // Comes last because reduceBanner finds the buttons by name and needs them all in place.
    if (banner == PreviewBanner::Reduced)
        reduceBanner();
}

// Turns the full preview into the smaller form: another object name and title, seven buttons taken
// away and the idle 停止 button shown. Paging back and forth, printer settings, printing and closing
// stay available.
void TfrmYulan::reduceBanner()
{
    setObjectName(u"TfrmYulan2"_s);
    setWindowTitle(u"预览"_s);
    for (const char *name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton10", "SpeedButton6",
                             "SpeedButton7", "SpeedButton9"}) {
        // The result is used unchecked, so each name in the list must be one that the constructor
        // gave to addButton.
        auto *button = findChild<QToolButton *>(QString::fromLatin1(name));
        button->hide();
        // A hidden button would still react to click() from code; a disabled one does not.
        button->setEnabled(false);
    }
    findChild<QToolButton *>(u"SpeedButton13"_s)->show();
}

TfrmYulan::~TfrmYulan() = default;

QToolButton *TfrmYulan::addButton(const char *name, const QString &caption, const QString &hint, ActionKind icon)
{
    auto *button = new QToolButton(m_banner);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kGlyph, kGlyph));
    setActionIcon(button, icon);
    button->setMinimumWidth(48);
    m_banner->layout()->addWidget(button);
    return button;
}

void TfrmYulan::buildZoomMenu()
{
    m_zoomMenu->setObjectName(u"PopupMenu1"_s);
    // Each entry captures its own copy of the percentage, since the loop variable is gone by the
    // time the entry is chosen.
    for (int zoom : kZooms)
        m_zoomMenu->addAction(u"%1%"_s.arg(zoom), this, [this, zoom] { zoomTo(zoom); });
    m_zoomMenu->addSeparator();
    m_zoomMenu->addAction(u"一页"_s, this, &TfrmYulan::showOnePage);
    m_zoomMenu->addAction(u"双页"_s, this, &TfrmYulan::showTwoPages);
}

void TfrmYulan::setReport(PreparedReport report)
{
    m_report = std::move(report);
    // The hit holds page and item numbers of the previous report, so a repeated search must not
    // resume from it.
    m_lastHit = {};
    // The view gets the address of the member, so the new report has to be moved into m_report
    // first.
    m_view->setDocument(&m_report.document);
    // The page total can change while the current page number stays the same, so the label is
    // refreshed here as well.
    showPageNumber();
}

int TfrmYulan::currentPage() const
{
    return m_view->currentPage();
}

int TfrmYulan::pageCount() const
{
    return m_report.document.pageCount();
}

void TfrmYulan::showPageNumber()
{
    // Pages count from 0 in the code and from 1 on the label: page 0 of 3 reads 第 1 页 / 共 3 页. A
    // report without pages leaves the label blank.
    m_pageLabel->setText(pageCount() == 0 ? QString()
                                          : u"第 %1 页 / 共 %2 页"_s.arg(currentPage() + 1).arg(pageCount()));
}

void TfrmYulan::firstPage()
{
    m_view->setCurrentPage(0);
}

void TfrmYulan::priorPage()
{
    // On the first page this asks for page -1, and nextPage on the last one asks for pageCount().
    // The range is not checked here but left to the view.
    m_view->setCurrentPage(currentPage() - 1);
}

void TfrmYulan::nextPage()
{
    m_view->setCurrentPage(currentPage() + 1);
}

void TfrmYulan::lastPage()
{
    m_view->setCurrentPage(pageCount() - 1);
}

void TfrmYulan::zoomTo(int percent)
{
    m_view->setZoom(percent);
}

void TfrmYulan::fitPageWidth()
{
    m_view->setFit(ReportView::Fit::PageWidth);
}

void TfrmYulan::showOnePage()
{
    m_view->setFit(ReportView::Fit::OnePage);
}

void TfrmYulan::showTwoPages()
{
    m_view->setFit(ReportView::Fit::TwoPages);
}

void TfrmYulan::find()
{
    // The last text is offered again, so confirming it unchanged moves on from the last hit. An
    // empty answer ends without a search.
    const QString text = prompt().input(u"查找"_s, u"查找内容："_s, m_lastFind);
    if (!text.isEmpty())
        findText(text);
}

bool TfrmYulan::findText(const QString &text)
{
    // The same text after a hit continues from that hit, even if the user has paged elsewhere
    // since: a hit on page 2, item 5 passes 2 and 5. A new text, or one that was not found last
    // time, starts at the current page with -1 as the item.
    const bool again = text == m_lastFind && m_lastHit.found();
    const ReportDocument::Hit hit = again ? document().find(text, m_lastHit.page, m_lastHit.item)
                                          : document().find(text, currentPage(), -1);
    // Both are stored before the result is tested, so a failed search also clears the hit and the
    // next attempt starts from the current page.
    m_lastFind = text;
    m_lastHit = hit;
    if (!hit.found()) {
        prompt().message(u"没有找到【%1】！"_s.arg(text), u"查找"_s, Prompt::Icon::Information);
        return false;
    }
    // A hit carries only page and item numbers, so the rectangle is fetched from the page. That is
    // allowed only once found() has been tested.
    m_view->setHighlight(hit.page, document().pages.page(hit.page)->items.at(hit.item).rect);
    m_view->setCurrentPage(hit.page);
    return true;
}

void TfrmYulan::openReport()
{
    const QString path = prompt().openFile(u"打开报表"_s, dialogFolder(), reportOpenFilter());
    if (path.isEmpty())
        return;
    // Remembered as soon as a file is chosen, even if loading it then fails.
    lastFolder = QFileInfo(path).absolutePath();
    QString error;
    std::optional<ReportDocument> doc = loadPreparedReport(path, &error);
    if (!doc) {
        prompt().message(u"报表文件【%1】无法打开：%2"_s.arg(path, error), u"提示"_s,
                         Prompt::Icon::Exclamation);
        return;
    }
    // Reached only after a successful load, so a file that cannot be read leaves the current
    // report on show.
    setReport(preparePages(std::move(*doc)));
}

void TfrmYulan::saveReport()
{
    // Asked before the file dialog, so a user without the right is not made to pick a name first.
    if (!OutputRight::granted())
        return;
    const QString chosen = prompt().saveFile(u"保存报表"_s, dialogFolder(), reportSaveFilter());
    if (chosen.isEmpty())
        return;
    // From here on only the target is used, for the folder, the writing and the message, so the
    // user is told the path that was really written.
    const QString target = reportSaveTarget(chosen);
    lastFolder = QFileInfo(target).absolutePath();
    const QString error = saveReportFile(document(), target);
    if (!error.isEmpty()) {
        prompt().message(u"报表保存失败：%1"_s.arg(error), u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    prompt().message(u"报表保存成功！路径为【%1】"_s.arg(target), u"提示"_s,
                     Prompt::Icon::Information);
}

QPrinter &TfrmYulan::printer()
{
    // Created on first use and kept afterwards, so what is chosen in page setup still applies when
    // printing.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TfrmYulan::pageSetup()
{
    QPageLayout layout = document().page.paperLayout();
    layout.setMargins(document().page.margins);
    // The dialog edits the printer's own layout, so the printer first receives the report's paper
    // and margins. Cancelling leaves the report unchanged, though the printer keeps this layout.
    printer().setPageLayout(layout);
    QPageSetupDialog dialog(&printer(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PageSetup page = document().page.withPaperOf(printer().pageLayout());
    // Converts to millimetres whatever unit the dialog left the layout in.
    page.margins = printer().pageLayout().margins(QPageLayout::Millimeter);
    applyPageSetup(page);
}

void TfrmYulan::applyPageSetup(const PageSetup &page)
{
    // Noted before the document is replaced, so the view can be sent back to the same page number
    // afterwards.
    const int current = currentPage();
    // With a relayout function the pages are built anew for the paper, which can change their
    // number. Without one the finished pages stay as they are and only the page setup is replaced.
    if (m_report.relayout)
        m_report.document = m_report.relayout(page);
    else
        m_report.document.page = page;
    // A new layout can move items to other pages, so the old hit numbers no longer apply.
    m_lastHit = {};
    m_view->setDocument(&m_report.document);
    m_view->setCurrentPage(current);
    showPageNumber();
}

void TfrmYulan::print()
{
    // Works on the same printer object that pageSetup fills. The maximum keeps the page count
    // passed on at 1 or more for an empty report, and a false answer ends without printing.
    if (choosePrinter(printer(), this, std::max(pageCount(), 1)))
        printTo(printer());
}

// Takes any printer, so it does not depend on the choice made in print. On failure the user is
// told here, and the caller only needs the result.
bool TfrmYulan::printTo(QPrinter &target)
{
    if (printDocument(document(), target))
        return true;
    prompt().message(u"打印失败，请检查打印机设置。"_s, u"提示"_s, Prompt::Icon::Exclamation);
    return false;
}
