#include "fenxiWp.h"

#include "itemstats.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/previewcall.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("物品分类统计");

} // namespace

TfrmFenxiWp::TfrmFenxiWp(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_rs(ctx.dm.db())
    , m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("frmFenxiWp"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(420, 440);
    m_rs.setObjectName(QStringLiteral("ADOQuery1"));
    m_rs.setColumnKinds({{QStringLiteral("数量合计"), QStringLiteral("number")}, {QStringLiteral("金额合计"), QStringLiteral("money")}});

    using S = QString;
    m_grid->setObjectName(S("DBGridEh1"));
    m_grid->setRecordSet(&m_rs);
    m_grid->setColumns({
        GridColumn{.field = S("物品类型"), .title = S("物品类型"), .width = 120, .footer = GridColumn::Footer::Count},
        GridColumn{.field = S("数量合计"), .title = S("数量合计"), .width = 80, .footer = GridColumn::Footer::Sum,
                   .textColor = Qt::blue, .bold = true},
        GridColumn{.field = S("金额合计"), .title = S("金额合计"), .width = 130, .format = S("￥,0.00"),
                   .footer = GridColumn::Footer::Sum, .textColor = Qt::red, .bold = true},
    });
    m_grid->setRowNumbersVisible(false);
    m_grid->setReadOnly(true);
    m_grid->setFooterVisible(true);
    m_grid->setFindEnabled(true);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    // Odd rows striped, no column of its own colour.
    m_grid->model()->setFirstColColor(QColor());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildBanner());
    layout->addWidget(m_grid, 1);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmFenxiWp::~TfrmFenxiWp() = default;

QWidget *TfrmFenxiWp::buildBanner()
{
    auto *banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(kCaption, banner);
    title->setObjectName(QStringLiteral("Image1"));
    QFont big = title->font();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: navy"));
    row->addWidget(title);
    row->addStretch();
    const auto add = [&](const char *name, const char *caption, QStyle::StandardPixmap icon, void (TfrmFenxiWp::*slot)()) {
        QToolButton *b = addBarButton(banner, QString::fromLatin1(name), QString::fromUtf8(caption), QSize(63, 46));
        b->setIcon(style()->standardIcon(icon));
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    add("SpeedButton10", "报表打印", QStyle::SP_FileDialogDetailedView, &TfrmFenxiWp::SpeedButton10Click);
    m_exportButton = add("SpeedButton7", "导出数据", QStyle::SP_DialogSaveButton, &TfrmFenxiWp::SpeedButton7Click);
    m_exportButton->setToolTip(QStringLiteral("导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"));
    add("SpeedButton8", "关闭窗口", QStyle::SP_DialogCloseButton, &TfrmFenxiWp::SpeedButton8Click);
    m_exportMenu = exportMenu(this, QStringLiteral("PopupMenu1"), [this](ExportFormat f) { exportList(f); });
    return banner;
}

void TfrmFenxiWp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmFenxiWp::FormShow()
{
    m_rs.close();
    try {
        m_rs.open(itemTypeTotalsSql());
    } catch (const DbError &e) {
        // The window stays open with an empty list.
        KorvanApplication::showError(e.message());
    }
}

void TfrmFenxiWp::SpeedButton7Click()
{
    popupUnder(m_exportButton, m_exportMenu);
}

void TfrmFenxiWp::exportList(ExportFormat format)
{
    ::exportGrid(m_grid->snapshot(kCaption), format, this);
}

void TfrmFenxiWp::SpeedButton10Click()
{
    PreviewCall::headedGridReport(m_grid->snapshot(kCaption), kCaption, this);
}

void TfrmFenxiWp::SpeedButton8Click()
{
    done(QDialog::Rejected);
}
