/*
 * Lists the office-item types with their summed quantity and amount, on top of the shared
 * statistics frame. The constructor sets up the frame, the column kinds and the grid once and
 * reads no rows. The rows come from FormShow, which showEvent calls at each showing, so reopening
 * the window runs the query again.
 */
#include "fenxiWp.h"

#include "itemstats.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

StatFormConfig itemStatsConfig(const ShellContext &ctx)
{
    StatFormConfig config;
    config.caption = u"物品分类统计"_s;
    config.printHeader = config.caption;
    config.printButton = u"报表打印"_s;
    config.exportMenu = u"PopupMenu1"_s;
    config.oddRowColour = ctx.dm.oddRowColor;
    config.fixedSize = QSize(420, 440);
    return config;
}

} // namespace

TfrmFenxiWp::TfrmFenxiWp(ShellContext &ctx, QWidget *parent)
    : StatForm(ctx, itemStatsConfig(ctx), parent)
{
    setObjectName(u"frmFenxiWp"_s);
    // The grid columns below use these same two field names, so a renamed field has to change in
    // both places.
    recordSet().setColumnKinds({{u"数量合计"_s, u"number"_s}, {u"金额合计"_s, u"money"_s}});
    grid()->setColumns({
        GridColumn{.field = u"物品类型"_s, .title = u"物品类型"_s, .width = 120, .footer = GridColumn::Footer::Count},
        GridColumn{.field = u"数量合计"_s, .title = u"数量合计"_s, .width = 80, .footer = GridColumn::Footer::Sum,
                   .textColor = Qt::blue, .bold = true},
        GridColumn{.field = u"金额合计"_s, .title = u"金额合计"_s, .width = 130, .format = u"￥,0.00"_s,
                   .footer = GridColumn::Footer::Sum, .textColor = Qt::red, .bold = true},
    });
    grid()->setFindEnabled(true);
    grid()->setFooterColor(QColor());
    setStatFooter(true);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmFenxiWp::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    FormShow();
}

void TfrmFenxiWp::FormShow()
{
    // Closed before the query, so that a failed open cannot leave the rows of an earlier showing
    // in the list.
    recordSet().close();
    try {
        recordSet().open(itemTypeTotalsSql());
    } catch (const DbError &e) {
        // The window stays open with an empty list.
        KorvanApplication::showFailure(e, u"统计失败，列表是空的。"_s);
    }
}
