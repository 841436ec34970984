/*
 * Computes staff turnover per department for a range of days and charts the current row. runStat
 * checks the dates, gets the counts from departmentTurnover and passes them to writeTurnover,
 * whose callback opens the grid's record set; the resulting currentChanged signal leads to the
 * charts. The two rate formulas live in the database: editFormula reads one, lets the operator
 * change it in a modal editor and stores it, and rows already shown keep their rates until the
 * next run. The department column's title records which view the rows belong to, and rowColour
 * depends on it.
 */
#include "fenxiLd.h"

#include "deprows.h"
#include "fenxiLdGs.h"
#include "statcontrols.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/text/clock.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QToolButton>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Kind = StatChart::Kind;

const int kShaded = 16711407;  // $00FEFEEF
const int kCompany = 13106424; // $00C7FCF8
// The turnover line is drawn in green.
const QColor kLineGreen(0, 128, 0);

StatFormConfig ldConfig()
{
    StatFormConfig c;
    c.caption = u"人员流动分析"_s;
    c.printHeader = u"人员流动分析"_s;
    c.runButton = true;
    c.chartPrintButton = false;
    // DataSource1DataChange loops over chart indexes 0 to 2, so its bound must follow the number
    // of entries here.
    c.charts = {
        {u"柱形图统计"_s, u"Chart2"_s, Kind::Bar, u"柱形图统计"_s, u"打印圆柱形"_s},
        {u"圆饼图统计"_s, u"Chart3"_s, Kind::Pie, u"圆饼图统计"_s, u"打印圆饼图"_s},
        {u"线形图统计"_s, u"Chart1"_s, Kind::Line, u"线形图统计"_s, u"打印线形图"_s, kLineGreen},
    };
    return c;
}

} // namespace

TfrmFenxiLd::TfrmFenxiLd(ShellContext &ctx, QWidget *parent)
    : StatForm(ctx, ldConfig(), parent)
{
    setObjectName(u"frmFenxiLd"_s);

    // The options and the range before 开始统计.
    QWidget *bar = bannerWidget();
    m_firstLevel = new QRadioButton(u"按一级部门"_s, bar);
    m_firstLevel->setObjectName(u"RadioButton1"_s);
    m_firstLevel->setChecked(true);
    m_expanded = new QRadioButton(u"按展开部门"_s, bar);
    m_expanded->setObjectName(u"RadioButton2"_s);
    auto *fromLabel = new QLabel(u"统计时间段从"_s, bar);
    fromLabel->setObjectName(u"Label1"_s);
    m_from = dateBox(bar, "DateTimePicker1");
    auto *toLabel = new QLabel(u"到"_s, bar);
    toLabel->setObjectName(u"Label2"_s);
    m_to = dateBox(bar, "DateTimePicker2");
    // Each insertion pushes the run button one place right. With the button at 2, the six widgets
    // take 2 to 7 and the button ends at 8, which is why its index is looked up again before the
    // formula buttons go in at 9 and 10.
    int at = banner()->indexOf(runButton());
    for (QWidget *w : std::initializer_list<QWidget *>{m_firstLevel, m_expanded, fromLabel, m_from, toLabel, m_to})
        banner()->insertWidget(at++, w);
    connect(runButton(), &QToolButton::clicked, this, &TfrmFenxiLd::runStat);
    // 新进率公式 and 离职率公式 after 开始统计.
    at = banner()->indexOf(runButton()) + 1;
    for (const auto &[name, rate] : {std::pair{"SpeedButton3", TurnoverFormula::kIntake},
                                     std::pair{"SpeedButton4", TurnoverFormula::kLeaving}}) {
        QToolButton *b = addButton(QString::fromLatin1(name), rate + u"公式"_s);
        // Taking the button off the layout does not delete it; it only frees it to be placed again
        // right after the run button.
        banner()->removeWidget(b);
        banner()->insertWidget(at++, b);
        // The rate is captured by value, because the list this loop walks is gone by the time a
        // button is clicked.
        connect(b, &QToolButton::clicked, this, [this, rate = rate] { editFormula(rate); });
    }

    const auto count = [](const char *field) {
        return GridColumn{.field = QString::fromUtf8(field), .title = QString::fromUtf8(field), .width = 70};
    };
    // The rates with their two decimals ("300.00", "37.50"), as the run rounds them.
    const auto rate = [](const char *field) {
        return GridColumn{.field = QString::fromUtf8(field), .title = QString::fromUtf8(field), .width = 70,
                          .format = kStatAmountFormat, .alignment = Qt::AlignRight | Qt::AlignVCenter};
    };
    grid()->setColumns({
        GridColumn{.field = u"所属部门"_s, .title = kFirstLevelView, .width = 200},
        count("月初人数"), count("入职人数"), count("复职人数"), count("离职人数"), count("调入人数"), count("调出人数"),
        count("月末人数"), rate("新进率"), rate("离职率"),
    });
    // With title sorting off the rows stay in the [编号] order of the query, so the company row
    // keeps its place.
    grid()->setTitleSortEnabled(false);
    setStatFooter(false);
    // Added after the frame's shading, so this colouring is the one shown.
    grid()->addColorRule([this](const RecordSet &, int row) {
        // An invalid colour from rowColour means a plain row. It becomes the palette's base colour
        // here, so that such a row also gets an explicit background over the frame's own shading.
        const QColor c = rowColour(row);
        return RowStyle{c.isValid() ? c : QPalette().color(QPalette::Base), {}};
    });

    connect(&recordSet(), &RecordSet::currentChanged, this, &TfrmFenxiLd::DataSource1DataChange);
    setWindowState(Qt::WindowMaximized);
}

TfrmFenxiLd::~TfrmFenxiLd() = default;

void TfrmFenxiLd::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    FormShow();
}

// On the 15th of a month the range runs from the 1st to the 15th; on the 1st both boxes hold the
// same day.
void TfrmFenxiLd::FormShow()
{
    m_firstLevel->setChecked(true);
    const QDate today = Clock::today();
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
}

// The company row is tested first, so its colour holds in both views. The expanded view shades by
// depth in the department path, while the first-level view alternates: rows 0 and 2 are shaded, 1
// and 3 are plain.
QColor TfrmFenxiLd::rowColour(int row) const
{
    const RecordSet *rs = grid()->recordSet();
    const QString dep = rs ? rs->valueAt(row, u"所属部门"_s).toString() : QString();
    if (dep == kCompanyRow)
        return winColor(kCompany);
    if (grid()->columnTitle(1) == kExpandedView)
        return getCishu(u"\\"_s, dep) == 1 ? winColor(kShaded) : QColor();
    return row % 2 == 0 ? winColor(kShaded) : QColor();
}

void TfrmFenxiLd::runStat()
{
    Db &db = m_ctx.dm.db();
    const QString opr = m_ctx.dm.op.oprName;
    // Read once, so that the statistics and the column title set later agree on the view.
    const bool expand = m_expanded->isChecked();
    // An unusable range ends the run here, before the wait window opens or a table is touched.
    const auto dates = requireDateRange(m_from, u"开始日期"_s, m_to, u"结束日期"_s);
    if (!dates)
        return;
    std::optional<WaitWindow> wait(std::in_place, this);
    wait->setMaximum(100);
    wait->setPosition(0);
    QStringList failures;
    try {
        const auto [deps, rows] = departmentTurnover(db, expand, dates->first, dates->second);
        wait->setPosition(60);
        // The department rows, the counts and the rates replaced together,
        // in one run, and shown as it wrote them.
        failures = writeTurnover(db, opr, deps, rows, [&](RowReader &shown) {
            // The title changes only when the new rows are at hand. An error before this point
            // leaves the old title with the old rows, and rowColour goes on shading them by the
            // right rule.
            grid()->setColumnTitle(1, expand ? kExpandedView : kFirstLevelView);
            recordSet().open(turnoverTable().selectSql(u"[编号]"_s), {opr}, shown);
        });
    } catch (const DbError &e) {
        wait.reset();
        KorvanApplication::showFailure(e, u"统计失败，列表是空的。"_s);
        return;
    }
    // A rate whose formula fails says so; the other is still computed.
    if (!failures.isEmpty()) {
        wait.reset();
        for (const QString &message : std::as_const(failures))
            prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
    }
    // The window is already gone if a formula failed, and an empty optional must not be
    // dereferenced.
    if (wait)
        wait->setPosition(100);
}

// Looks among the shell's registered windows first, then among this form's children by object
// name. The second search finds the dialog an earlier editFormula created, since its constructor
// sets that name; null means there is none yet.
TfrmfenxiLdGs *TfrmFenxiLd::editor()
{
    if (auto *e = m_ctx.windows.as<TfrmfenxiLdGs>(u"TfrmfenxiLdGs"_s))
        return e;
    return findChild<TfrmfenxiLdGs *>(u"TfrmfenxiLdGs"_s);
}

void TfrmFenxiLd::editFormula(const QString &rate)
{
    Db &db = m_ctx.dm.db();
    QString formula;
    try {
        formula = TurnoverFormula::read(db, rate);
    } catch (const DbError &e) {
        // Leaving here keeps the editor from opening with a blank text that would then be stored
        // over a formula that could not be read.
        KorvanApplication::showFailure(e, u"读取【%1】的公式失败。"_s.arg(rate));
        return;
    }
    TfrmfenxiLdGs *dialog = editor();
    if (!dialog)
        dialog = new TfrmfenxiLdGs(db, this);
    // A reused dialog still holds the text of the rate edited last, so both the name and the
    // formula are replaced before it is shown.
    dialog->setRate(rate, formula);
    dialog->exec();
    // Stored however the editor was closed, as typed and trimmed.
    try {
        TurnoverFormula::store(db, rate, dialog->formula());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"保存【%1】的公式失败，没有保存任何内容。"_s.arg(rate));
        return;
    }
    prompt().message(u"设置成功！"_s, u"提示"_s, Prompt::Icon::Information);
}

void TfrmFenxiLd::DataSource1DataChange()
{
    RecordSet &rs = recordSet();
    for (int i = 0; i < 3; ++i)
        chart(i)->clear();
    if (!rs.isOpen() || rs.isEmpty() || rs.state() == RecordSet::State::Insert || rs.recNo() < 1)
        return;
    QList<std::pair<QString, double>> points;
    for (const QString &field : TurnoverFormula::countNames())
        points.append({field, rs.value(field).toDouble()});
    for (int i = 0; i < 3; ++i)
        chart(i)->setPoints(points);
}
