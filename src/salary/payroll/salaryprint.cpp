/*
 * Runs the salary sheet's print window over rows lent by the caller. printSalary looks the window
 * up, lets prepare fix the set, title and buttons, hands over the rows and shows it modally. The
 * list is filled through listRows, which reads m_set, so prepare has to come before the showing.
 * The table goes out as a snapshot of the grid; the slips go from the ticked rows through
 * slipColumns and slipDocument to PaySlip, which gets the page, the ￥ choice and the same rows.
 */
#include "salaryprint.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/report/previewcall.h"
#include "platform/text/textutil.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/datagrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kWindow = u"TfrmselPrintGz"_s;
constexpr int kItemColumns = 60;

// The fallback paper of the pay slips when report/gongzi.json is missing:
// A4 landscape, no side margins (the blocks keep PaySlip::kMargin themselves).
ReportTemplate slipFallback()
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.page.paper = QPageSize::A4;
    // slipPage overwrites this with the radio buttons' choice, so of the fallback only paper and
    // margins reach the slips.
    tpl.page.orientation = QPageLayout::Landscape;
    // QMarginsF takes left, top, right, bottom: with 0 at the sides the printable width is the
    // paper's whole width, 297 mm for landscape A4 and 210 mm upright.
    tpl.page.margins = QMarginsF(0, 10, 0, 10);
    return tpl;
}

// The grid: the sheet's columns but 备注 and 签名, which [工资管理] lacks;
// its footer "合计", the row count and the items' sums.
QList<GridColumn> gridColumns()
{
    // No Db is passed on here, so the item columns come from prefix and count alone and the set
    // may be left empty.
    SelPrint::SheetColumns sheet = SalaryPrint::columns(QString());
    sheet.trailing.clear();
    QList<GridColumn> columns = SelPrint::sheetGridColumns(sheet);
    for (GridColumn &column : columns) {
        if (column.field == u"所属月份"_s) {
            column.footer = GridColumn::Footer::Text;
            column.footerText = u"合计"_s;
        } else if (column.field == u"员工编号"_s) {
            column.footer = GridColumn::Footer::Count;
        } else if (column.field.startsWith(u"工资"_s)) {
            // The prefix test reaches the item columns and nothing else, since no leading field
            // begins with 工资. A leading 工资帐套 would get a sum as its footer.
            column.footer = GridColumn::Footer::Sum;
        }
    }
    return columns;
}

} // namespace

namespace SalaryPrint {

SelPrint::SheetColumns columns(const QString &set)
{
    return SelPrint::SheetColumns{
        .leading = {{u"所属月份"_s}, {u"员工编号"_s}, {u"员工姓名"_s}, {u"所属部门"_s, 210, 210},
                    {u"职称"_s}, {u"职务"_s}, {u"工种"_s}, {u"等级"_s}, {u"身份证号"_s, 120, 120}},
        .itemsSql = u"select * from [工资帐套项目] where [工资帐套]=? order by [序号]"_s,
        .itemParams = {set},
        .itemNameColumn = u"工资项目"_s,
        .itemWidthColumn = u"显示宽度"_s,
        .itemDecimalsColumn = u"小数位数"_s,
        .itemPrefix = u"工资"_s,
        .itemCount = kItemColumns,
        .trailing = {{u"备注"_s}, {u"签名"_s}},
    };
}

QString title(SalaryPrintKind kind, const QString &set, const QString &month)
{
    // The three-argument arg fills the places in a single pass, so a set name that itself holds
    // "%2" stays as it is. Set A, month M and Slips give "【A】M工资条".
    return u"【%1】%2%3"_s.arg(set, month, kind == SalaryPrintKind::Slips ? u"工资条"_s : u"工资表"_s);
}

GridBands tableBands(const QString &title)
{
    return GridBands{.centre = title, .right = u" \n打印日期：[Date]\n "_s, .footer = u"Page. [Page]"_s};
}

} // namespace SalaryPrint

TfrmselPrintGz::TfrmselPrintGz(ShellContext &ctx, QWidget *parent)
    : TfrmSelPrint(ctx, SelPrint::Setup{}, parent)
    , m_title(new QLineEdit(this))
    , m_landscape(new QRadioButton(u"横向打印"_s, this))
    , m_portrait(new QRadioButton(u"竖向打印"_s, this))
    , m_yuan(new QCheckBox(u"打印人民币符号￥"_s, this))
    , m_slipOptions(new QWidget(this))
{
    // The listRows lambda reads m_set when it is called, not now, so one Setup serves whichever
    // set prepare names later.
    SelPrint::Setup setup{.objectName = kWindow,
                          .caption = u"打印工资条"_s,
                          .reportTitle = {},
                          .listRows = [this](Db &db) { return listRows(db); },
                          .gridColumns = gridColumns(),
                          .hiddenFirst = SelPrint::sheetItemFields(SalaryPrint::columns(QString())),
                          .untickedAtShow = {4, 5, 6, 7, 8},
                          .listDecimals = true,
                          .gridName = u"DBGridEh1"_s,
                          .adjustCaption = u"调整格式(&T)"_s,
                          .printCaption = u"打印工资表"_s};
    setSetup(std::move(setup));

    m_title->setObjectName(u"Edit1"_s);
    m_landscape->setObjectName(u"RadioButton1"_s);
    m_portrait->setObjectName(u"RadioButton2"_s);
    m_yuan->setObjectName(u"CheckBox1"_s);
    m_landscape->setChecked(true);
    m_yuan->setChecked(true);
    m_slipOptions->setObjectName(u"slipOptions"_s);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(u"报表标题："_s, this));
    titleRow->addWidget(m_title, 1);
    sideColumn()->insertLayout(0, titleRow);

    // Putting the layout on m_slipOptions makes the two radio buttons and the check box its
    // children: the buttons stay one exclusive pair, and prepare shows or hides the three with one
    // call.
    auto *options = new QVBoxLayout(m_slipOptions);
    options->setContentsMargins(0, 0, 0, 0);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_landscape);
    orientation->addWidget(m_portrait);
    options->addLayout(orientation);
    options->addWidget(m_yuan);
    sideColumn()->addWidget(m_slipOptions);

    // prepare finds these two buttons by their object names, so a rename has to be made there too.
    auto *multiRow = dialogButton(this, "BitBtn3", u"打印工资条（分行显示）"_s);
    auto *singleRow = dialogButton(this, "BitBtn4", u"打印工资条（单行显示）"_s);
    sideColumn()->addWidget(multiRow);
    sideColumn()->addWidget(singleRow);
    connect(multiRow, &QPushButton::clicked, this, &TfrmselPrintGz::printMultiRowSlips);
    connect(singleRow, &QPushButton::clicked, this, &TfrmselPrintGz::printSingleRowSlips);
}

QList<SelPrint::ListRow> TfrmselPrintGz::listRows(Db &db)
{
    const QList<SelPrint::ListRow> rows = SelPrint::sheetListRows(db, SalaryPrint::columns(m_set));
    // The items' numbers show with their decimals, as on the sheet.
    QList<GridColumn> columns = grid()->columns();
    // Clears the formats left by the set listed before. If that set gave 工资5 two decimals and this
    // one has no 工资5, the old pattern would otherwise stay.
    for (GridColumn &column : columns) {
        if (column.field.startsWith(u"工资"_s))
            column.format.clear();
    }
    for (const SelPrint::ListRow &row : rows) {
        if (row.column.startsWith(u"工资"_s)) {
            for (GridColumn &column : columns) {
                if (column.field == row.column)
                    column.format = decimalPattern(row.decimals);
            }
        }
    }
    // columns is a copy of the grid's list, so the new formats count only once it is put back.
    grid()->setColumns(columns);
    return rows;
}

void TfrmselPrintGz::prepare(SalaryPrintKind kind, const QString &set, const QString &month)
{
    m_set = set;
    const bool slips = kind == SalaryPrintKind::Slips;
    m_title->setText(SalaryPrint::title(kind, set, month));
    // The title reads whole: the side column widens for it.
    showWhole(m_title, m_title->text());
    setWindowTitle(slips ? u"打印工资条"_s : u"打印工资表"_s);
    // Each call sets the visibility of all three buttons and the options, so nothing remains from
    // an earlier call with the other kind: Slips shows BitBtn3, BitBtn4 and the options, Table
    // shows BitBtn1.
    findChild<QPushButton *>(u"BitBtn1"_s)->setVisible(!slips);
    findChild<QPushButton *>(u"BitBtn3"_s)->setVisible(slips);
    findChild<QPushButton *>(u"BitBtn4"_s)->setVisible(slips);
    m_slipOptions->setVisible(slips);
}

QList<PaySlip::Column> TfrmselPrintGz::slipColumns() const
{
    QList<PaySlip::Column> out;
    for (const SelPrint::ListRow &row : tickedRows()) {
        // A width the list does not hold as a whole number prints as 0 wide.
        const int width = SelPrint::parseWidth(row.width).value_or(0);
        out.append(PaySlip::Column{row.title, width, row.column, row.decimals});
    }
    return out;
}

PageSetup TfrmselPrintGz::slipPage() const
{
    PageSetup page = namedTemplate(u"gongzi"_s, slipFallback()).page;
    page.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return page;
}

ReportDocument TfrmselPrintGz::slipDocument(PaySlip::Layout layout) const
{
    const PageSetup page = slipPage();
    // Measured after slipPage has applied the chosen orientation, since turning the paper changes
    // the width the blocks have to fit.
    const int pageWidth = PaySlip::mmToUnits(page.printable().width());
    // Gives rows something to bind to when no data set is set. It has to live as long as that
    // reference, so it is declared before it in the same scope.
    RecordSet none(context().dm.db());
    const RecordSet &rows = dataSet() ? *dataSet() : none;
    const PaySlip::Block block =
        PaySlip::layoutBlockFor(slipColumns(), layout, pageWidth, m_yuan->isChecked(), rows);
    return PaySlip::slipPages(block, rows, m_title->text(), page);
}

void TfrmselPrintGz::preview()
{
    const QString title = m_title->text();
    PreviewCall::gridReport(grid()->snapshot(title), SalaryPrint::tableBands(title), this, PreviewBanner::Reduced);
}

void TfrmselPrintGz::printMultiRowSlips()
{
    PreviewCall::pagesReport(slipDocument(PaySlip::Layout::MultiRow), this);
}

void TfrmselPrintGz::printSingleRowSlips()
{
    PreviewCall::pagesReport(slipDocument(PaySlip::Layout::SingleRow), this);
}

void registerSalaryPrint(WindowRegistry &windows)
{
    windows.add(kWindow, [](ShellContext &ctx) { return new TfrmselPrintGz(ctx); });
}

// rows is lent, not copied: the window works on its address while it is shown, so it has to
// outlive exec. When the window cannot be had, the call ends without a message.
void printSalary(ShellContext &ctx, RecordSet &rows, const QString &set, const QString &month, SalaryPrintKind kind)
{
    auto *window = ctx.windows.as<TfrmselPrintGz>(kWindow);
    if (!window)
        return;
    window->prepare(kind, set, month);
    window->setDataSet(&rows);
    window->exec();
}
