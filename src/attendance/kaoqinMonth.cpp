#include "kaoqinMonth.h"

#include "attendancemonths.h"
#include "attendancesheet.h"

#include "frame/dialogs/newMonthDlg.h"
#include "frame/dm.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

bool confirmed(const QString &question, const QString &caption, Prompt::Icon icon)
{
    return prompt().ask(question, caption, Prompt::Buttons::YesNo, icon) == Prompt::Answer::Yes;
}

} // namespace

TfrmKaoqinMonth::TfrmKaoqinMonth(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmKaoqinMonth"));
    setWindowTitle(QStringLiteral("考勤月份"));

    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("考勤月份"), QStringLiteral("状态")});
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 60);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    const struct {
        const char *name;
        const char *caption;
        void (TfrmKaoqinMonth::*click)();
    } kButtons[] = {
        {"BitBtn1", "新建考勤月份", &TfrmKaoqinMonth::BitBtn1Click},
        {"BitBtn2", "打开考勤信息", &TfrmKaoqinMonth::BitBtn2Click},
        {"BitBtn3", "删除考勤信息", &TfrmKaoqinMonth::BitBtn3Click},
        {"BitBtn4", "锁定考勤月份", &TfrmKaoqinMonth::BitBtn4Click},
        {"BitBtn5", "解锁考勤月份", &TfrmKaoqinMonth::BitBtn5Click},
        {"BitBtn6", "关闭当前操作", &TfrmKaoqinMonth::BitBtn6Click},
    };
    auto *buttons = new QVBoxLayout;
    for (const auto &b : kButtons) {
        QPushButton *button = dialogButton(this, b.name, QString::fromUtf8(b.caption));
        connect(button, &QPushButton::clicked, this, b.click);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(330, 300);

    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmKaoqinMonth::BitBtn2Click);
}

void TfrmKaoqinMonth::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    showMonth();
}

void TfrmKaoqinMonth::showMonth()
{
    m_list->clear();
    QList<AttendanceMonths::Listed> months;
    try {
        months = AttendanceMonths::list(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showError(e.message());
        return;
    }
    for (const AttendanceMonths::Listed &m : months)
        m_list->addTopLevelItem(new QTreeWidgetItem({m.month, AttendanceMonths::statusText(m.locked)}));
}

QString TfrmKaoqinMonth::chosenMonth(const QString &refusal) const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        prompt().message(refusal, kCaption, Prompt::Icon::Exclamation);
        return {};
    }
    return selected.first()->text(0);
}

void TfrmKaoqinMonth::BitBtn1Click()
{
    auto *picker = m_ctx.windows.as<TfrmNewMonth>(QStringLiteral("TfrmNewMonth"));
    if (!picker) {
        sayNotAvailable(QStringLiteral("新建月份"));
        return;
    }
    picker->exec();
    if (!picker->isOk)
        return;
    const QString month = picker->selMonth();
    if (!confirmed(QStringLiteral("即将新建考勤月份【%1】，是否继续？").arg(month), kCaption, Prompt::Icon::Question))
        return;
    std::optional<int> created;
    try {
        created = AttendanceMonths::create(m_ctx.dm.db(), month, m_ctx.dm.op.depRight);
    } catch (const DbError &e) {
        KorvanApplication::showError(e.message());
        return;
    }
    if (!created) {
        prompt().message(QStringLiteral("%1考勤月份已经建立！").arg(month), kCaption, Prompt::Icon::Exclamation);
        return;
    }
    showMonth();
}

void TfrmKaoqinMonth::BitBtn2Click()
{
    const QString month = chosenMonth(QStringLiteral("请选中要打开的月份！"));
    if (month.isEmpty())
        return;
    try {
        openAttendanceSheet(m_ctx, month);
    } catch (const DbError &e) {
        KorvanApplication::showError(e.message());
    }
}

void TfrmKaoqinMonth::BitBtn3Click()
{
    const QString month = chosenMonth(QStringLiteral("请选中要删除的月份！"));
    if (month.isEmpty())
        return;
    if (!confirmed(QStringLiteral("是否确定删除[%1]考勤信息？").arg(month), QStringLiteral("删除确认"),
                   Prompt::Icon::Exclamation))
        return;
    try {
        AttendanceMonths::remove(m_ctx.dm.db(), month);
    } catch (const DbError &e) {
        KorvanApplication::showError(e.message());
        return;
    }
    showMonth();
}

void TfrmKaoqinMonth::BitBtn4Click()
{
    setLock(true);
}

void TfrmKaoqinMonth::BitBtn5Click()
{
    setLock(false);
}

void TfrmKaoqinMonth::setLock(bool locked)
{
    const QString month = chosenMonth(locked ? QStringLiteral("请选中要锁定的考勤月份！") : QStringLiteral("请选中要解锁的考勤月份！"));
    if (month.isEmpty())
        return;
    const QString question = locked ? QStringLiteral("是否确定锁定【%1】考勤信息？锁定之后将不能在修改！")
                                    : QStringLiteral("是否确定解锁【%1】考勤信息？解锁之后将允许修改！");
    if (!confirmed(question.arg(month), QStringLiteral("确认"), Prompt::Icon::Exclamation))
        return;
    try {
        if (locked)
            AttendanceMonths::lock(m_ctx.dm.db(), month);
        else
            AttendanceMonths::unlock(m_ctx.dm.db(), month);
    } catch (const DbError &e) {
        KorvanApplication::showError(e.message());
        return;
    }
    prompt().message((locked ? QStringLiteral("【%1】考勤锁定成功！") : QStringLiteral("【%1】考勤解锁成功！")).arg(month), kCaption,
                     Prompt::Icon::Information);
    showMonth();
}

void TfrmKaoqinMonth::BitBtn6Click()
{
    close();
}

void registerAttendanceMonths(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmKaoqinMonth"), [](ShellContext &ctx) { return new TfrmKaoqinMonth(ctx); });
}
