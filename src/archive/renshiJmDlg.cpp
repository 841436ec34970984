/*
 * Runs the dialog in which the archive's column settings are edited. The grid works directly on
 * m_rs, and each toolbar button ends in applyBulk or reload, with database errors shown here
 * instead of leaving the slot. Insert rows are cancelled as soon as the record set reports them.
 * Closing goes through done and canClose, which settle the pending row first and then count the
 * shown columns as stored through m_check.
 */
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

using namespace Qt::StringLiterals;

namespace {

void showError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

// 列名 is the one read-only column, since it names the database field a row stands for. The widths
// offered come from RenshiJm, so the list has a single source.
QList<GridColumn> editorColumns()
{
    const QString yes = u"是"_s;
    const QString no = u"否"_s;
    return {
        GridColumn{.field = u"列名"_s, .title = u"列名"_s, .width = 110, .readOnly = true,
                   .color = winColor(13106424)},
        GridColumn{.field = u"标题名"_s, .title = u"标题名"_s, .width = 150},
        GridColumn{.field = u"顺序号"_s, .title = u"顺序号"_s, .width = 60},
        GridColumn{.field = u"宽度"_s, .title = u"宽度"_s, .width = 60,
                   .pickList = RenshiJm::widthChoices()},
        GridColumn{.field = u"是否显示"_s, .title = u"是否显示"_s, .width = 70, .pickList = {yes, no}},
        GridColumn{.field = u"查询依据"_s, .title = u"查询依据"_s, .width = 70},
    };
}

} // namespace

TfrmRenshiJm::TfrmRenshiJm(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_rs(ctx.dm.db())
    , m_check(ctx.dm.db())
{
    setObjectName(u"TfrmRenshiJm"_s);
    setWindowTitle(u"人事档案_界面控制"_s);
    setFixedSize(600, 520);
    // Without a primary screen, the position is left to the window system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    m_rs.setObjectName(u"ADOQuery1"_s);
    m_check.setObjectName(u"ADOQuery2"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(buildToolbar());
    auto *fixed = new QLabel(u"【列名】为系统数据库字段，为不可修改项目。"_s, this);
    fixed->setObjectName(u"Label1"_s);
    auto *own = new QLabel(u"【标题名】为用户自定义项目，可修改，可设置宽度，设置是否显示。"_s, this);
    own->setObjectName(u"Label2"_s);
    column->addWidget(fixed);
    column->addWidget(own);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    // The set is still closed at this point; the rows are first read in showEvent.
    m_grid->setRecordSet(&m_rs);
    m_grid->setColumns(editorColumns());
    m_grid->setReadOnly(false);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));
    column->addWidget(m_grid, 1);

    // Insert can show up through a move to another row as well as through a state change, so both
    // signals lead to the same check.
    connect(&m_rs, &RecordSet::currentChanged, this, &TfrmRenshiJm::refuseNewRow);
    connect(&m_rs, &RecordSet::stateChanged, this, &TfrmRenshiJm::refuseNewRow);
}

TfrmRenshiJm::~TfrmRenshiJm() = default;

QWidget *TfrmRenshiJm::buildToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"Image1"_s);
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
        // Object names are plain ASCII, but the captions are Chinese and must be decoded as UTF-8,
        // or the buttons would show garbage.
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
        m_rs.open(RenshiJm::editSql());
    } catch (const DbError &e) {
        showError(e, u"读取【人事档案界面】失败，列表是空的。"_s);
    }
}

void TfrmRenshiJm::refuseNewRow()
{
    if (m_refusing || m_rs.state() != RecordSet::State::Insert)
        return;
    // cancel() changes the state of the set and can signal back into this slot while it runs; the
    // flag stops that recursion and is reset on every way out.
    const QScopedValueRollback guard(m_refusing, true);
    m_rs.cancel();
}

void TfrmRenshiJm::applyBulk(RenshiJm::Bulk action)
{
    // After a failed reload the set may be closed, and then there are no rows to change.
    if (!m_rs.isOpen())
        return;
    try {
        RenshiJm::applyToEveryRow(m_rs, action);
    } catch (const DbError &e) {
        showError(e, u"修改全部行失败，没有保存任何内容。"_s);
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
    // The pending row has to be settled before the count, because shownCount reads the stored
    // table and would not see an unposted change. If the post fails, the dialog stays open with
    // the edit.
    if (m_rs.isEditing()) {
        const Prompt::Answer a = prompt().ask(u"数据已经修改，是否保存所做的修改？"_s, u"确认"_s,
                                              Prompt::Buttons::YesNo, Prompt::Icon::Information);
        if (a == Prompt::Answer::Yes) {
            try {
                m_rs.post();
            } catch (const DbError &e) {
                showError(e, u"保存【人事档案界面】失败，没有保存任何内容。"_s);
                return false;
            }
        } else {
            // Drops the edits of the current row only; rows posted earlier stay stored.
            m_rs.cancel();
        }
    }
    try {
        // With two columns shown the dialog stays open, with three it may close. A refusal here
        // does not undo a row posted just above, so the operator has to show more columns and
        // close again.
        if (RenshiJm::shownCount(m_check) < RenshiJm::kMinShown) {
            prompt().message(u"列至少要有3行显示！"_s, u"提示"_s, Prompt::Icon::Exclamation);
            return false;
        }
    } catch (const DbError &e) {
        showError(e, u"保存【人事档案界面】失败，没有保存任何内容。"_s);
        return false;
    }
    return true;
}

void TfrmRenshiJm::done(int result)
{
    // Returning without calling the base keeps the dialog open. A dialog that is not visible is
    // closed without the checks, so no prompt appears for it.
    if (isVisible() && !canClose())
        return;
    QDialog::done(result);
}
