#include "renshiJmDlg.h"

#include "renshiJm.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void showError(const DbError &e)
{
    KorvanApplication::showFailure(e);
}

QList<GridColumn> editorColumns()
{
    const QString yes = QStringLiteral("是");
    const QString no = QStringLiteral("否");
    return {
        GridColumn{.field = QStringLiteral("列名"), .title = QStringLiteral("列名"), .width = 110, .readOnly = true,
                   .color = winColor(13106424)},
        GridColumn{.field = QStringLiteral("标题名"), .title = QStringLiteral("标题名"), .width = 150},
        GridColumn{.field = QStringLiteral("顺序号"), .title = QStringLiteral("顺序号"), .width = 60},
        GridColumn{.field = QStringLiteral("宽度"), .title = QStringLiteral("宽度"), .width = 60,
                   .pickList = RenshiJm::widthChoices()},
        GridColumn{.field = QStringLiteral("是否显示"), .title = QStringLiteral("是否显示"), .width = 70, .pickList = {yes, no}},
        GridColumn{.field = QStringLiteral("查询依据"), .title = QStringLiteral("查询依据"), .width = 70},
    };
}

} // namespace

TfrmRenshiJm::TfrmRenshiJm(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_rs(ctx.dm.db())
    , m_check(ctx.dm.db())
{
    setObjectName(QStringLiteral("TfrmRenshiJm"));
    setWindowTitle(QStringLiteral("人事档案_界面控制"));
    setFixedSize(600, 520);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    m_rs.setObjectName(QStringLiteral("ADOQuery1"));
    m_check.setObjectName(QStringLiteral("ADOQuery2"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(buildToolbar());
    auto *fixed = new QLabel(QStringLiteral("【列名】为系统数据库字段，为不可修改项目。"), this);
    fixed->setObjectName(QStringLiteral("Label1"));
    auto *own = new QLabel(QStringLiteral("【标题名】为用户自定义项目，可修改，可设置宽度，设置是否显示。"), this);
    own->setObjectName(QStringLiteral("Label2"));
    column->addWidget(fixed);
    column->addWidget(own);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setRecordSet(&m_rs);
    m_grid->setColumns(editorColumns());
    m_grid->setReadOnly(false);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));
    column->addWidget(m_grid, 1);

    connect(&m_rs, &RecordSet::currentChanged, this, &TfrmRenshiJm::refuseNewRow);
    connect(&m_rs, &RecordSet::stateChanged, this, &TfrmRenshiJm::refuseNewRow);
}

TfrmRenshiJm::~TfrmRenshiJm() = default;

QWidget *TfrmRenshiJm::buildToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Image1"));
    auto *row = new QHBoxLayout(bar);
    struct Button {
        const char *name;
        const char *caption;
        void (TfrmRenshiJm::*action)();
    };
    const Button buttons[] = {
        {"SpeedButton1", "全显示", &TfrmRenshiJm::showAll},       {"SpeedButton2", "全不显示", &TfrmRenshiJm::hideAll},
        {"SpeedButton4", "反选", &TfrmRenshiJm::invert},          {"SpeedButton3", "恢复默认", &TfrmRenshiJm::restoreTitles},
        {"SpeedButton5", "刷新数据", &TfrmRenshiJm::reload},
    };
    for (const Button &spec : buttons) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(spec.name));
        b->setText(QString::fromUtf8(spec.caption));
        b->setAutoRaise(true);
        b->setMinimumSize(63, 40);
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, spec.action);
    }
    row->addStretch();
    return bar;
}

void TfrmRenshiJm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reload();
}

void TfrmRenshiJm::reload()
{
    try {
        m_rs.close();
        m_rs.open(RenshiJm::editSql());
    } catch (const DbError &e) {
        showError(e);
    }
}

void TfrmRenshiJm::refuseNewRow()
{
    if (m_refusing || m_rs.state() != RecordSet::State::Insert)
        return;
    const QScopedValueRollback guard(m_refusing, true);
    m_rs.cancel();
}

void TfrmRenshiJm::applyBulk(RenshiJm::Bulk action)
{
    if (!m_rs.isOpen())
        return;
    try {
        RenshiJm::applyToEveryRow(m_rs, action);
    } catch (const DbError &e) {
        showError(e);
    }
}

void TfrmRenshiJm::showAll()
{
    applyBulk(RenshiJm::Bulk::ShowAll);
}

void TfrmRenshiJm::hideAll()
{
    applyBulk(RenshiJm::Bulk::HideAll);
}

void TfrmRenshiJm::invert()
{
    applyBulk(RenshiJm::Bulk::Invert);
}

void TfrmRenshiJm::restoreTitles()
{
    applyBulk(RenshiJm::Bulk::RestoreTitles);
}

bool TfrmRenshiJm::canClose()
{
    if (m_rs.isEditing()) {
        const Prompt::Answer a = prompt().ask(QStringLiteral("数据已经修改，是否保存所做的修改？"), QStringLiteral("确认"),
                                              Prompt::Buttons::YesNo, Prompt::Icon::Information);
        if (a == Prompt::Answer::Yes) {
            try {
                m_rs.post();
            } catch (const DbError &e) {
                showError(e);
                return false;
            }
        } else {
            m_rs.cancel();
        }
    }
    try {
        if (RenshiJm::shownCount(m_check) < RenshiJm::kMinShown) {
            prompt().message(QStringLiteral("列至少要有3行显示！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
            return false;
        }
    } catch (const DbError &e) {
        showError(e);
        return false;
    }
    return true;
}

void TfrmRenshiJm::done(int result)
{
    if (isVisible() && !canClose())
        return;
    QDialog::done(result);
}
