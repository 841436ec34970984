/*
 * Runs the reminder window: it counts the reminder items for a reference date and lists the
 * records behind the current item. loadWindowData and refreshCounts both end in getTdata, which
 * computes the rows for the active tab, fills the summary and then lists the details once. After
 * that, a move in the summary reaches DataSource1DataChange through the currentChanged signal.
 * m_rowsPage and m_reference belong to the rows on show, so the detail query matches the count
 * even when the tab or the date boxes have moved on. Printing and exporting work on snapshots of
 * the grids.
 */
#include "tixingDlg.h"

#include "frame/dialogs/dialogrules.h"
#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "frame/shell/modules.h"
#include "frame/shell/pictures.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/text/clock.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using Reminders::Page;

const QString kCaption = u"提醒"_s;
// A count of the reminders that failed: the counts shown before stay.
const QString kCountFailed = u"刷新统计没有完成，提醒项目的统计保持原样。"_s;
// The background of the summary's rows with an odd record number.
constexpr int kOddRowColour = 13106424;

// Blue bold text of the summary's 数量 column.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        option->palette.setColor(QPalette::Text, Qt::blue);
        // The highlighted text colour is set too, so the count stays blue on the selected row.
        option->palette.setColor(QPalette::HighlightedText, Qt::blue);
    }
};

QComboBox *dateBox(const char *name, QWidget *parent, int width)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The box must be editable before the completer is removed, because only an editable combo box
    // has the line edit that carries a completer. NoInsert keeps typed text out of the list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A typed "1" stays 1: no inline completion to an item of the list.
    box->setCompleter(nullptr);
    box->setFixedWidth(width);
    QFont f = box->font();
    f.setBold(true);
    f.setPixelSize(16);
    box->setFont(f);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    pal.setColor(QPalette::ButtonText, Qt::blue);
    box->setPalette(pal);
    return box;
}

QLabel *boxLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(16);
    label->setFont(f);
    label->setStyleSheet(u"color: blue; background: transparent;"_s);
    return label;
}

QString twoDigits(int n)
{
    return QString::asprintf("%02d", n);
}

} // namespace

TfrmTixing::TfrmTixing(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_summary(ctx.dm.db())
    , m_details(ctx.dm.db())
{
    setObjectName(u"frmTixing"_s);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(692, 466);
    m_summary.setObjectName(u"ADOQuery1"_s);
    m_details.setObjectName(u"ADOQuery2"_s);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_s);
    m_tabs->setDocumentMode(true);
    // The order of the sheets must match the indexes in activePage: 0 basic, 1 attendance, 2
    // reward.
    const struct {
        const char *name;
        Page page;
    } sheets[] = {{"TabSheet1", Page::Basic}, {"TabSheet2", Page::Attendance}, {"TabSheet3", Page::Reward}};
    for (const auto &sheet : sheets) {
        auto *page = new QWidget(m_tabs);
        page->setObjectName(QString::fromLatin1(sheet.name));
        m_tabs->addTab(page, Reminders::pageCaption(sheet.page));
    }
    // The pages are empty, so only the tab bar is given height; the three tabs share the two grids
    // below.
    m_tabs->setFixedHeight(m_tabs->tabBar()->sizeHint().height());

    m_summaryGrid = new DataGrid(this);
    m_summaryGrid->setObjectName(u"DBGridEh1"_s);
    m_summaryGrid->setRecordSet(&m_summary);
    m_summaryGrid->setColumns({
        GridColumn{.field = u"提醒项目"_s, .title = u"提醒项目"_s, .width = 120},
        GridColumn{.field = u"数量"_s, .title = u"数量"_s, .width = 60},
    });
    m_summaryGrid->setReadOnly(true);
    // The two columns are all the summary shows: no row numbers.
    m_summaryGrid->setRowNumbersVisible(false);
    m_summaryGrid->model()->setOddRowColor(winColor(kOddRowColour));
    m_summaryGrid->view()->horizontalHeader()->hide();
    m_summaryGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the summary for the next box instead of stepping through the
    // cells of the current last row, which would scroll the summary down to it.
    m_summaryGrid->view()->setTabKeyNavigation(false);
    m_summaryGrid->view()->setItemDelegateForColumn(2, new AmountDelegate(m_summaryGrid));
    m_summaryGrid->setFixedWidth(225);

    m_detailGrid = new DataGrid(this);
    m_detailGrid->setObjectName(u"DBGridEh2"_s);
    m_detailGrid->setRecordSet(&m_details);
    m_detailGrid->setReadOnly(true);

    auto *grids = new QHBoxLayout;
    grids->setSpacing(0);
    grids->addWidget(m_summaryGrid);
    grids->addWidget(m_detailGrid, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopStrip());
    column->addWidget(m_tabs);
    column->addLayout(grids, 1);

    connect(&m_summary, &RecordSet::currentChanged, this, [this](int) { DataSource1DataChange(); });
    // Connected only now: adding the first tab already emits currentChanged, which would start a
    // count before buildTopStrip has made the date boxes.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });
}

TfrmTixing::~TfrmTixing() = default;

QWidget *TfrmTixing::buildTopStrip()
{
    auto *strip = new PictureBackground(u"report/top.jpg"_s, this);
    strip->setObjectName(u"Image1"_s);
    strip->setFixedHeight(57);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);

    m_year = dateBox("ComboBox1", strip, 72);
    for (int year = 2010; year >= 1930; --year)
        m_year->addItem(QString::number(year));
    m_month = dateBox("ComboBox2", strip, 52);
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(twoDigits(month));
    m_day = dateBox("ComboBox3", strip, 52);
    for (int day = 1; day <= 31; ++day)
        m_day->addItem(twoDigits(day));
    row->addWidget(m_year);
    row->addWidget(boxLabel(u"年"_s, strip));
    row->addWidget(m_month);
    row->addWidget(boxLabel(u"月"_s, strip));
    row->addWidget(m_day);
    row->addWidget(boxLabel(u"日"_s, strip));
    row->addStretch();

    // Makes one button of the strip, connects its click to the slot and returns it. The print and
    // export buttons are kept in members because their menus open under them.
    const auto add = [&](const char *name, const char *caption, ActionKind icon, void (TfrmTixing::*slot)()) {
        QToolButton *b = addBarButton(strip, QString::fromLatin1(name), QString::fromUtf8(caption));
        setActionIcon(b, icon);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    add("SpeedButton1", "刷新统计", ActionKind::Refresh, &TfrmTixing::refreshCounts);
    m_printButton = add("SpeedButton10", "报表打印", ActionKind::Print, &TfrmTixing::showPrintMenu);
    m_exportButton = add("SpeedButton7", "导出数据", ActionKind::Export, &TfrmTixing::showExportMenu);
    add("SpeedButton8", "关闭窗口", ActionKind::Close, &TfrmTixing::closeWindow);

    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"PopupMenu1"_s);
    QAction *n1 = m_printMenu->addAction(u"打印数据报表"_s, this, &TfrmTixing::printDetails);
    n1->setObjectName(u"N1"_s);
    QAction *n5 = m_printMenu->addAction(u"打印提醒项目"_s, this, &TfrmTixing::printItems);
    n5->setObjectName(u"N5"_s);
    m_exportMenu = exportMenu(this, u"PopupMenu5"_s, [this](ExportFormat f) { exportDetails(f); });
    return strip;
}

Page TfrmTixing::activePage() const
{
    switch (m_tabs->currentIndex()) {
    case 1:
        return Page::Attendance;
    case 2:
        return Page::Reward;
    default:
        return Page::Basic;
    }
}

void TfrmTixing::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Caught here, since an exception must not leave a Qt event handler; the window still opens
    // after the message.
    try {
        loadUnlessPreloaded();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, kCountFailed);
    }
    // Counted before the window showed (the launch protocol reads first), the
    // summary's current last row was scrolled into view as the grid appeared:
    // the summary is read from its first row.
    m_summaryGrid->view()->scrollToTop();
}

void TfrmTixing::loadWindowData()
{
    // Today is read once, so the boxes and the count use the same day even around midnight. 5
    // March 2024 shows as 2024, 03 and 05.
    const QDate today = Clock::today();
    m_year->setEditText(QString::asprintf("%04d", today.year()));
    m_month->setEditText(twoDigits(today.month()));
    m_day->setEditText(twoDigits(today.day()));
    // The lead days must be in place before getTdata, which hands them to the computation.
    // refreshCounts does not read them again, so a changed lead day takes effect when
    // loadWindowData next runs.
    m_lead = Reminders::LeadDays::read(m_ctx.dm.db());
    getTdata(today);
}

void TfrmTixing::getTdata(const QDate &date)
{
    const Page page = activePage();
    // The rows are computed in full before the summary is touched, so a failed computation leaves
    // the summary, m_rowsPage and m_reference in agreement with each other.
    QList<Reminders::Row> rows;
    if (page == Page::Basic) {
        rows = Reminders::compute(m_ctx.dm.db(), page, date, m_lead);
    } else {
        // The other two tabs report their progress in a wait window, which is destroyed at the end
        // of this block, before the summary is filled.
        WaitWindow wait(this);
        rows = Reminders::compute(m_ctx.dm.db(), page, date, m_lead, [&wait](int position, int maximum) {
            wait.setMaximum(maximum);
            wait.setPosition(position);
        });
        wait.setMaximum(100);
    }
    {
        // While the summary is refilled its current row changes; the flag makes
        // DataSource1DataChange ignore those signals instead of running a query for each. The
        // rollback resets it even when fillSummary throws.
        const QScopedValueRollback filling(m_filling, true);
        Reminders::fillSummary(m_summary, m_ctx.dm.op.oprName, rows);
    }
    // Set after the fill has succeeded and before the details are listed, because
    // DataSource1DataChange builds its query from both.
    m_reference = date;
    m_rowsPage = page;
    DataSource1DataChange();
    // The last row added stays current with its list beside, but the
    // summary is read from its first row.
    m_summaryGrid->view()->scrollToTop();
}

void TfrmTixing::refreshCounts()
{
    using DateEntry::Step;
    const DateEntry::Verdict verdict =
        DateEntry::check(m_year->currentText(), m_month->currentText(), m_day->currentText(), Clock::today());
    if (verdict.step != Step::Ok) {
        prompt().message(DateEntry::message(verdict.step), u"提示"_s, DateEntry::icon(verdict.step));
        // The year box takes the focus unless the verdict names the month or the day. A wrong
        // month or day is also selected, so that typing replaces it.
        QComboBox *focus = m_year;
        if (verdict.step == Step::NoMonth || verdict.step == Step::BadMonth)
            focus = m_month;
        else if (verdict.step == Step::NoDay || verdict.step == Step::BadDay)
            focus = m_day;
        if (verdict.step == Step::BadMonth || verdict.step == Step::BadDay)
            focus->lineEdit()->selectAll();
        focus->setFocus();
        return;
    }
    try {
        getTdata(verdict.date);
    } catch (const DbError &e) {
        // The counts shown before stay, with their records.
        KorvanApplication::showFailure(e, kCountFailed);
    }
}

void TfrmTixing::PageControl1Change()
{
    // When the date is refused, the tab has changed but the rows of the earlier tab stay on show.
    // That is why m_rowsPage is kept apart from activePage.
    refreshCounts();
}

QString TfrmTixing::currentItem() const
{
    // Record number 0 stands for no current row. The empty text returned then makes printDetails
    // and exportDetails fall back to the window's caption.
    if (!m_summary.isOpen() || m_summary.recNo() == 0)
        return {};
    return m_summary.value(u"提醒项目"_s).toString();
}

void TfrmTixing::DataSource1DataChange()
{
    if (m_filling)
        return;
    const QString item = currentItem();
    if (!m_summary.isOpen() || m_summary.isEmpty()) {
        // No row: no records either, rather than those of an earlier count.
        m_details.close();
        m_detailGrid->setColumnsFromFields();
        return;
    }
    const auto statement = Reminders::detail(m_rowsPage, item, m_reference, m_lead);
    if (!statement)
        return;
    try {
        m_details.open(statement->sql, statement->binds);
    } catch (const DbError &e) {
        m_detailGrid->setColumnsFromFields();
        KorvanApplication::showFailure(e, failedRead(item, false));
        return;
    }
    // The columns are rebuilt for each item because the detail statements can return different
    // fields. Widths are then fitted to the content, except for the basic items that
    // keepsDefaultWidths picks out.
    m_detailGrid->setColumnsFromFields();
    if (m_rowsPage != Page::Basic || !Reminders::keepsDefaultWidths(item))
        m_detailGrid->autoFitColumns();
}

void TfrmTixing::showPrintMenu()
{
    if (!checkPrintRight(m_ctx.dm.op))
        return;
    popupUnder(m_printButton, m_printMenu);
}

void TfrmTixing::printDetails()
{
    // Checked again although showPrintMenu has done so: this is a public slot and can run without
    // the menu.
    if (!checkPrintRight(m_ctx.dm.op))
        return;
    const QString item = currentItem();
    PreviewCall::gridReport(m_detailGrid->snapshot(item), item.isEmpty() ? kCaption : item, printDateHeader(), this);
}

void TfrmTixing::printItems()
{
    if (!checkPrintRight(m_ctx.dm.op))
        return;
    const QString title = u"提醒项目"_s;
    PreviewCall::gridReport(m_summaryGrid->snapshot(title), title, printDateHeader(), this);
}

void TfrmTixing::showExportMenu()
{
    // Exporting asks for the same right as printing.
    if (!checkPrintRight(m_ctx.dm.op))
        return;
    popupUnder(m_exportButton, m_exportMenu);
}

void TfrmTixing::exportDetails(ExportFormat format)
{
    if (!checkPrintRight(m_ctx.dm.op))
        return;
    const QString item = currentItem();
    ::exportGrid(m_detailGrid->snapshot(item.isEmpty() ? kCaption : item), format, this);
}

void TfrmTixing::closeWindow()
{
    // close() reaches done() through QDialog's close event and reject(), so formClose asks its
    // question on this path too.
    close();
}

void TfrmTixing::done(int result)
{
    // The question comes before QDialog::done hides the window. Esc, the title bar and the close
    // button all pass through here.
    formClose();
    QDialog::done(result);
}

void TfrmTixing::formClose()
{
    // Any answer but Yes stores false. A failure to store is reported, and the window closes all
    // the same.
    const bool again = prompt().ask(u"下次启动软件时是否继续显示【提醒】？"_s, u"确认"_s,
                                    Prompt::Buttons::YesNo, Prompt::Icon::Question)
        == Prompt::Answer::Yes;
    try {
        Reminders::setShowAtStart(m_ctx.dm.db(), again);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedAction(u"保存【下次启动软件时是否继续显示提醒】的选择"_s));
    }
}

void registerReminderCentre(WindowRegistry &windows)
{
    // Each call makes a new window without a parent. The constructor opens neither record set, so
    // the first count comes with loadWindowData.
    windows.add(u"TfrmTixing"_s, [](ShellContext &ctx) { return new TfrmTixing(ctx); });
}
