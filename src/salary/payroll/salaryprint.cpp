#include "salaryprint.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/report/previewcall.h"
#include "platform/text/textutil.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using S = QString;

const S kWindow = S("TfrmselPrintGz");
constexpr int kItemColumns = 60;

// The fallback paper of the pay slips when report/gongzi.json is missing:
// A4 landscape, no side margins (the blocks keep PaySlip::kMargin themselves).
ReportTemplate slipFallback()
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.page.paper = QPageSize::A4;
    tpl.page.orientation = QPageLayout::Landscape;
    tpl.page.margins = QMarginsF(0, 10, 0, 10);
    return tpl;
}

// The grid: the sheet's columns but 备注 and 签名, which [工资管理] lacks;
// its footer "合计", the row count and the items' sums.
QList<GridColumn> gridColumns()
{
    SelPrint::SheetColumns sheet = SalaryPrint::columns(QString());
    sheet.trailing.clear();
    QList<GridColumn> columns = SelPrint::sheetGridColumns(sheet);
    for (GridColumn &column : columns) {
        if (column.field == S("所属月份")) {
            column.footer = GridColumn::Footer::Text;
            column.footerText = S("合计");
        } else if (column.field == S("员工编号")) {
            column.footer = GridColumn::Footer::Count;
        } else if (column.field.startsWith(S("工资"))) {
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
        .leading = {{S("所属月份")}, {S("员工编号")}, {S("员工姓名")}, {S("所属部门"), 210, 210},
                    {S("职称")}, {S("职务")}, {S("工种")}, {S("等级")}, {S("身份证号"), 120, 120}},
        .itemsSql = S("select * from [工资帐套项目] where [工资帐套]=? order by [序号]"),
        .itemParams = {set},
        .itemNameColumn = S("工资项目"),
        .itemWidthColumn = S("显示宽度"),
        .itemDecimalsColumn = S("小数位数"),
        .itemPrefix = S("工资"),
        .itemCount = kItemColumns,
        .trailing = {{S("备注")}, {S("签名")}},
    };
}

QString title(SalaryPrintKind kind, const QString &set, const QString &month)
{
    return S("【%1】%2%3").arg(set, month, kind == SalaryPrintKind::Slips ? S("工资条") : S("工资表"));
}

GridBands tableBands(const QString &title)
{
    return GridBands{.centre = title, .right = S(" \n打印日期：[Date]\n "), .footer = S("Page. [Page]")};
}

} // namespace SalaryPrint

TfrmselPrintGz::TfrmselPrintGz(ShellContext &ctx, QWidget *parent)
    : TfrmSelPrint(ctx, SelPrint::Setup{}, parent)
    , m_title(new QLineEdit(this))
    , m_landscape(new QRadioButton(S("横向打印"), this))
    , m_portrait(new QRadioButton(S("竖向打印"), this))
    , m_yuan(new QCheckBox(S("打印人民币符号￥"), this))
    , m_slipOptions(new QWidget(this))
{
    SelPrint::Setup setup{.objectName = kWindow,
                          .caption = S("打印工资条"),
                          .reportTitle = {},
                          .listRows = [this](Db &db) { return listRows(db); },
                          .gridColumns = gridColumns(),
                          .hiddenFirst = SelPrint::sheetItemFields(SalaryPrint::columns(QString())),
                          .untickedAtShow = {4, 5, 6, 7, 8},
                          .listDecimals = true,
                          .gridName = S("DBGridEh1"),
                          .adjustCaption = S("调整格式(&T)"),
                          .printCaption = S("打印工资表")};
    setSetup(std::move(setup));

    m_title->setObjectName(S("Edit1"));
    m_landscape->setObjectName(S("RadioButton1"));
    m_portrait->setObjectName(S("RadioButton2"));
    m_yuan->setObjectName(S("CheckBox1"));
    m_landscape->setChecked(true);
    m_yuan->setChecked(true);
    m_slipOptions->setObjectName(S("slipOptions"));

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(S("报表标题："), this));
    titleRow->addWidget(m_title, 1);
    sideColumn()->insertLayout(0, titleRow);

    auto *options = new QVBoxLayout(m_slipOptions);
    options->setContentsMargins(0, 0, 0, 0);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_landscape);
    orientation->addWidget(m_portrait);
    options->addLayout(orientation);
    options->addWidget(m_yuan);
    sideColumn()->addWidget(m_slipOptions);

    auto *multiRow = dialogButton(this, "BitBtn3", S("打印工资条（分行显示）"));
    auto *singleRow = dialogButton(this, "BitBtn4", S("打印工资条（单行显示）"));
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
    for (GridColumn &column : columns) {
        if (column.field.startsWith(S("工资")))
            column.format.clear();
    }
    for (const SelPrint::ListRow &row : rows) {
        if (row.column.startsWith(S("工资"))) {
            for (GridColumn &column : columns) {
                if (column.field == row.column)
                    column.format = decimalPattern(row.decimals);
            }
        }
    }
    grid()->setColumns(columns);
    return rows;
}

void TfrmselPrintGz::prepare(SalaryPrintKind kind, const QString &set, const QString &month)
{
    m_set = set;
    const bool slips = kind == SalaryPrintKind::Slips;
    m_title->setText(SalaryPrint::title(kind, set, month));
    setWindowTitle(slips ? S("打印工资条") : S("打印工资表"));
    findChild<QPushButton *>(S("BitBtn1"))->setVisible(!slips);
    findChild<QPushButton *>(S("BitBtn3"))->setVisible(slips);
    findChild<QPushButton *>(S("BitBtn4"))->setVisible(slips);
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
    PageSetup page = namedTemplate(S("gongzi"), slipFallback()).page;
    page.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return page;
}

ReportDocument TfrmselPrintGz::slipDocument(PaySlip::Layout layout) const
{
    const PageSetup page = slipPage();
    const int pageWidth = PaySlip::mmToUnits(page.printable().width());
    const PaySlip::Block block = PaySlip::layoutBlock(slipColumns(), layout, pageWidth, m_yuan->isChecked());
    if (RecordSet *rows = dataSet())
        return PaySlip::slipPages(block, *rows, m_title->text(), page);
    RecordSet none(context().dm.db());
    return PaySlip::slipPages(block, none, m_title->text(), page);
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

void printSalary(ShellContext &ctx, RecordSet &rows, const QString &set, const QString &month, SalaryPrintKind kind)
{
    auto *window = ctx.windows.as<TfrmselPrintGz>(kWindow);
    if (!window)
        return;
    window->prepare(kind, set, month);
    window->setDataSet(&rows);
    window->exec();
}
