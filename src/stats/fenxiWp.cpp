#include "fenxiWp.h"

#include "itemstats.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

using S = QString;

StatFormConfig itemStatsConfig(const ShellContext &ctx)
{
    StatFormConfig config;
    config.caption = S("物品分类统计");
    config.printHeader = config.caption;
    config.printButton = S("报表打印");
    config.exportMenu = S("PopupMenu1");
    config.oddRowColour = ctx.dm.oddRowColor;
    config.fixedSize = QSize(420, 440);
    return config;
}

} // namespace

TfrmFenxiWp::TfrmFenxiWp(ShellContext &ctx, QWidget *parent)
    : StatForm(ctx, itemStatsConfig(ctx), parent)
{
    setObjectName(S("frmFenxiWp"));
    recordSet().setColumnKinds({{S("数量合计"), S("number")}, {S("金额合计"), S("money")}});
    grid()->setColumns({
        GridColumn{.field = S("物品类型"), .title = S("物品类型"), .width = 120, .footer = GridColumn::Footer::Count},
        GridColumn{.field = S("数量合计"), .title = S("数量合计"), .width = 80, .footer = GridColumn::Footer::Sum,
                   .textColor = Qt::blue, .bold = true},
        GridColumn{.field = S("金额合计"), .title = S("金额合计"), .width = 130, .format = S("￥,0.00"),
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
    recordSet().close();
    try {
        recordSet().open(itemTypeTotalsSql());
    } catch (const DbError &e) {
        // The window stays open with an empty list.
        KorvanApplication::showFailure(e);
    }
}
