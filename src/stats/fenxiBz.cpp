/*
 * Compares establishment headcount with actual employees per department row and details the
 * selected row beside the charts. The run button calls runStat, which notes the chosen view and
 * retitles the department column; getData then computes the figures, rewrites the operator's rows
 * in two tables within one ScratchRun and opens the main record set from what that run reads back.
 * A change of the current row reaches DataSource1DataChange, which refills the caption, both
 * charts and the two small grids from that row. The column title doubles as state, since getData
 * tests it to set the footer.
 */
#include "fenxiBz.h"

#include "deprows.h"
#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/report/previewcall.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/waitwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Kind = StatChart::Kind;


StatFormConfig bzConfig()
{
    StatFormConfig c;
    c.caption = u"编制分析"_s;
    c.printHeader = u"部门编制分析"_s;
    c.runButton = true;
    // The side view addresses these as chart(0) and chart(1), so an entry added, dropped or moved
    // here needs a matching change in clearSideView and DataSource1DataChange.
    c.charts = {
        {u"柱形图统计"_s, u"Chart2"_s, Kind::Bar, u"柱形图统计人数"_s, u"打印圆柱形"_s},
        {u"圆饼图统计"_s, u"Chart3"_s, Kind::Pie, u"圆饼图统计人数"_s, u"打印圆饼图"_s},
    };
    return c;
}

// Field and title arrive as narrow literals holding Chinese text and are decoded as UTF-8, so the
// literals must be compiled in that encoding.
GridColumn sumColumn(const char *field, const char *title, int width = 70)
{
    return GridColumn{.field = QString::fromUtf8(field), .title = QString::fromUtf8(title), .width = width,
                      .footer = GridColumn::Footer::Sum};
}

} // namespace

TfrmFenxiBz::TfrmFenxiBz(ShellContext &ctx, QWidget *parent)
    : StatForm(ctx, bzConfig(), parent)
    , m_positions(ctx.dm.db())
    , m_actual(ctx.dm.db())
{
    setObjectName(u"frmFenxiBz"_s);
    m_positions.setObjectName(u"ADOQuery3"_s);
    m_actual.setObjectName(u"ADOQuery4"_s);

    // "分析类型：" with its choice, before the banner's buttons.
    auto *label = new QLabel(u"分析类型："_s, bannerWidget());
    label->setObjectName(u"Label1"_s);
    m_type = new QComboBox(bannerWidget());
    m_type->setObjectName(u"ComboBox1"_s);
    m_type->addItems({kFirstLevelView, kExpandedView});
    // The index is taken before anything is inserted. With the button at 2, the label takes 2, the
    // box takes 3 and the button moves on to 4.
    const int at = banner()->indexOf(runButton());
    banner()->insertWidget(at, label);
    banner()->insertWidget(at + 1, m_type);
    connect(runButton(), &QToolButton::clicked, this, &TfrmFenxiBz::runStat);

    QList<GridColumn> columns = {
        GridColumn{.field = u"部门名称"_s, .title = kFirstLevelView, .width = 200, .footer = GridColumn::Footer::Text,
                   .footerText = u"合计"_s},
        sumColumn("编制人数", "编制人数"),
        sumColumn("实际人数", "实际人数|合计"),
        sumColumn("男", "实际人数|男"),
        sumColumn("女", "实际人数|女"),
        sumColumn("超编人数", "超编人数"),
        sumColumn("缺编人数", "缺编人数"),
    };
    // The indexes count from 0 in the list above: 2 is the actual total, 5 the number over and 6
    // the number under establishment. A column inserted ahead of them shifts the colours onto the
    // wrong fields.
    columns[2].textColor = Qt::blue;
    columns[2].bold = true;
    columns[5].textColor = Qt::red;
    columns[5].bold = true;
    columns[6].textColor = Qt::darkGreen;
    columns[6].bold = true;
    grid()->setColumns(columns);

    // Panel4 with its two grids to the left of the chart pages.
    auto *split = qobject_cast<QSplitter *>(chartPages()->parentWidget());
    auto *lower = new QWidget(this);
    auto *row = new QHBoxLayout(lower);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buildSidePanel());
    // Adding the pages to this row gives them a new parent, so the splitter has to be looked up
    // before this point.
    row->addWidget(chartPages(), 1);
    if (split) {
        split->insertWidget(1, lower);
        // The grid takes the larger share of the height, in pixels as the
        // splitter weighs them: on a 1366x768 screen ten rows and the 合计
        // footer; the side grids with their footers and the charts take the
        // rest, and the operator may move the line.
        split->setStretchFactor(0, 11);
        split->setStretchFactor(1, 9);
        split->setSizes({550, 450});
    }

    // Connected after buildSidePanel, because the slot writes to m_panel, which is null until
    // then.
    connect(&recordSet(), &RecordSet::currentChanged, this, &TfrmFenxiBz::DataSource1DataChange);
    setWindowState(Qt::WindowMaximized);
}

TfrmFenxiBz::~TfrmFenxiBz() = default;

QWidget *TfrmFenxiBz::buildSidePanel()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    auto *headBar = new QWidget(side);
    auto *head = new QHBoxLayout(headBar);
    head->setContentsMargins(0, 0, 0, 0);
    m_panel = new QLabel(headBar);
    m_panel->setObjectName(u"Panel4"_s);
    m_panel->setAlignment(Qt::AlignCenter);
    QFont bold = m_panel->font();
    bold.setBold(true);
    m_panel->setFont(bold);
    head->addWidget(m_panel, 1);
    m_printButton = addBarButton(headBar, u"SpeedButton3"_s, u"打印"_s, QSize(50, 24));
    column->addWidget(headBar);

    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"PopupMenu2"_s);
    connect(m_printMenu->addAction(u"打印编制人数"_s), &QAction::triggered, this, &TfrmFenxiBz::printPositions);
    connect(m_printMenu->addAction(u"打印实际人数"_s), &QAction::triggered, this, &TfrmFenxiBz::printActual);
    connect(m_printButton, &QToolButton::clicked, this, [this] { popupUnder(m_printButton, m_printMenu); });

    // The count name serves as both field and title, so the query opened on each record set must
    // return 岗位名称 and a field of exactly that name. The lambda captures local widgets by reference
    // and must not outlive this function.
    const auto smallGrid = [&](const char *name, RecordSet &rs, const char *count, const QColor &colour) {
        auto *g = new DataGrid(side);
        g->setObjectName(QString::fromLatin1(name));
        g->setRecordSet(&rs);
        g->setRowNumbersVisible(false);
        g->setReadOnly(true);
        g->setColumns({GridColumn{.field = u"岗位名称"_s, .title = u"岗位名称"_s, .width = 100},
                       GridColumn{.field = QString::fromUtf8(count), .title = QString::fromUtf8(count), .width = 60,
                                  .footer = GridColumn::Footer::Sum, .textColor = colour, .bold = true}});
        g->setFooterVisible(true);
        column->addWidget(g, 1);
        return g;
    };
    m_positionGrid = smallGrid("DBGridEh2", m_positions, "编制人数", Qt::blue);
    m_actualGrid = smallGrid("DBGridEh3", m_actual, "实际人数", Qt::red);
    m_actual.setColumnKinds({{u"实际人数"_s, u"number"_s}});
    side->setMinimumWidth(200);
    return side;
}

// Qt also sends this event when a minimised window is restored, so the type box returns to its
// first entry then too. The rows and m_expand keep the last run's state until runStat is called
// again.
void TfrmFenxiBz::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    FormShow();
}

void TfrmFenxiBz::FormShow()
{
    m_type->setCurrentIndex(0);
}

// The flag and the title must both be set before getData, which takes the department depth from
// the flag and the footer choice from the title.
void TfrmFenxiBz::runStat()
{
    const QString choice = m_type->currentText();
    m_expand = choice == kExpandedView;
    grid()->setColumnTitle(1, choice);
    getData();
}

void TfrmFenxiBz::getData()
{
    Db &db = m_ctx.dm.db();
    const QString opr = m_ctx.dm.op.oprName;
    // Held in an optional so that the catch branch can destroy the window before the failure
    // message appears, instead of at the end of the function.
    std::optional<WaitWindow> wait(std::in_place, this);
    wait->setMaximum(100);
    wait->setPosition(0);
    try {
        // The department rows and the counts are replaced together, in one
        // run, and shown as it wrote them.
        const auto [deps, rows] = establishmentStats(db, m_expand);
        wait->setPosition(50);
        QList<QVariantList> values;
        values.reserve(rows.size());
        for (const EstablishmentRow &r : rows)
            values.append(establishmentValues(r));
        // The run starts only after the figures are computed and converted, so an error in
        // establishmentStats leaves both tables untouched.
        ScratchRun run(db, opr);
        run.replace(depNameTable(), depNameValues(deps));
        run.replace(establishmentTable(), values);
        run.writeAndRead(establishmentTable(), [&](RowReader &shown) {
            recordSet().open(establishmentTable().selectSql(u"[sid]"_s), {opr}, shown);
        });
    } catch (const DbError &e) {
        wait.reset();
        KorvanApplication::showFailure(e, u"统计失败，列表是空的。"_s);
        return;
    }
    wait->setPosition(80);
    // True for the first-level view and false for the expanded one, judged by the title runStat
    // has just set.
    setStatFooter(grid()->columnTitle(1) != kExpandedView);
    wait->setPosition(100);
}

QString TfrmFenxiBz::panelCaption() const
{
    return m_panel->text();
}

void TfrmFenxiBz::clearSideView()
{
    m_panel->clear();
    chart(0)->clear();
    chart(1)->clear();
    m_positions.close();
    m_actual.close();
}

// Without a usable current row (closed or empty set, a row being inserted, or a record number
// below 1) the whole side view is emptied, so nothing of the previous department remains.
void TfrmFenxiBz::DataSource1DataChange()
{
    RecordSet &rs = recordSet();
    if (!rs.isOpen() || rs.isEmpty() || rs.state() == RecordSet::State::Insert || rs.recNo() < 1) {
        clearSideView();
        return;
    }
    const QString path = rs.value(u"部门名称"_s).toString();
    m_panel->setText(u"【"_s + path + u"】"_s);
    QList<std::pair<QString, double>> points;
    for (const char *field : {"编制人数", "实际人数", "超编人数", "缺编人数"})
        points.append({QString::fromUtf8(field), rs.value(QString::fromUtf8(field)).toDouble()});
    // Both charts take the same four points. They and the caption are set before the queries run,
    // so they match the current row even if a query fails.
    chart(0)->setPoints(points);
    chart(1)->setPoints(points);
    try {
        m_positions.open(positionStaffSql(), {path});
        m_actual.open(actualStaffSql(m_ctx.dm.db().dialect(), path));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取部门【%1】的编制和实有人数失败，列表是空的。"_s.arg(path));
    }
}

void TfrmFenxiBz::printPositions()
{
    // The caption already carries the brackets, so a row with path A prints under "【A】 编制人数".
    const QString header = m_panel->text() + u" 编制人数"_s;
    PreviewCall::headedGridReport(m_positionGrid->snapshot(header), header, this);
}

void TfrmFenxiBz::printActual()
{
    const QString header = m_panel->text() + u" 实际人数"_s;
    PreviewCall::headedGridReport(m_actualGrid->snapshot(header), header, this);
}
