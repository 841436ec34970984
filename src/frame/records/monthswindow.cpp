/*
 * Lists the months of a monthly table with their lock and runs the actions on them, leaving the
 * table, the making of a month and its sheet to the subclass. An action asks ready() first; those
 * on an existing month then take it from the selected row, and all but opening ask for
 * confirmation before the database is touched. MonthTable does the deleting and locking in its own
 * transactions. No month state is kept here besides the list itself, so the list is read again
 * after a change.
 */
#include "monthswindow.h"

#include "frame/dialogs/newMonthDlg.h"
#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/windowflags.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

// Any answer other than Yes counts as a refusal, including a prompt dismissed without choosing.
bool confirmed(const QString &question, const QString &caption, Prompt::Icon icon)
{
    return prompt().ask(question, caption, Prompt::Buttons::YesNo, icon) == Prompt::Answer::Yes;
}

} // namespace

MonthsWindow::MonthsWindow(ShellContext &ctx, MonthsWindowSpec spec, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_spec(std::move(spec))
    , m_list(new QTreeWidget(this))
    , m_top(new QVBoxLayout)
{
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.caption);

    m_list->setObjectName(u"ListView1"_s);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({m_spec.monthTitle, u"状态"_s});
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 60);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    using A = MonthsWindowSpec::Action;
    auto *buttons = new QVBoxLayout;
    for (const MonthsWindowSpec::Button &b : std::as_const(m_spec.buttons)) {
        // The Latin-1 bytes are a temporary that lives only until this statement ends, so the name
        // pointer is good for the call and no longer.
        QPushButton *button = dialogButton(this, b.objectName.toLatin1().constData(), b.caption);
        // Each Action needs a case below: the pointer starts null and is connected right after the
        // switch, which has no default.
        void (MonthsWindow::*click)() = nullptr;
        switch (b.action) {
        case A::Create: click = &MonthsWindow::newMonth; break;
        case A::Open: click = &MonthsWindow::openMonth; break;
        case A::Delete: click = &MonthsWindow::deleteMonth; break;
        case A::Lock: click = &MonthsWindow::lockMonth; break;
        case A::Unlock: click = &MonthsWindow::unlockMonth; break;
        case A::Close: click = &MonthsWindow::closeWindow; break;
        }
        connect(button, &QPushButton::clicked, this, click);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    // Still empty at this point; a subclass fills it through topArea(), and its controls then
    // appear above the list and the buttons.
    layout->addLayout(m_top);
    layout->addLayout(body, 1);
    resize(330, 300);
    fixDialogSize(this);

    // The slot takes no item and goes by the selection, so a double click passes the same ready()
    // and selection checks as the open button.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &MonthsWindow::openMonth);
}

void MonthsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first listing waits for the showing because it calls months(), a pure virtual that
    // cannot be reached from this class's constructor.
    showMonth();
}

void MonthsWindow::showMonth()
{
    // Cleared before anything can return early, so without a table or after a failed read the list
    // is empty, as the failure text says, and shows no outdated months.
    m_list->clear();
    const std::optional<MonthTable> table = months();
    if (!table)
        return;
    QList<MonthListing> listed;
    try {
        listed = table->list(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取月份失败，列表是空的。"_s);
        return;
    }
    // Column 0 must hold the bare month, because chosenMonth() reads it back as the key for the
    // database.
    for (const MonthListing &m : std::as_const(listed))
        m_list->addTopLevelItem(new QTreeWidgetItem({m.month, monthStatusText(m.locked)}));
}

// An empty result tells the caller to stop and say nothing more: either the refusal has been said
// here, or the list is empty and the spec wants silence.
QString MonthsWindow::chosenMonth(const QString &refusal) const
{
    if (m_spec.emptyListDoesNothing && m_list->topLevelItemCount() == 0)
        return {};
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        prompt().message(refusal, kCaption, Prompt::Icon::Exclamation);
        return {};
    }
    // A month with mixed locks has two lines, but both give the same text, so an action from
    // either line concerns the whole month.
    return selected.first()->text(0);
}

void MonthsWindow::newMonth()
{
    if (!ready())
        return;
    auto *picker = m_ctx.windows.as<TfrmNewMonth>(u"TfrmNewMonth"_s);
    if (!picker) {
        sayNotAvailable(u"新建月份"_s);
        return;
    }
    // The month is made before the picker closes: a month that exists or a
    // failure leaves the picker open on the month chosen.
    QString month;
    // The lambda's result tells the picker how the attempt ended: declined at the question,
    // refused by an existing month or an error, or done. The month is captured by reference
    // because the message after the picker needs it.
    picker->execWriting([&] {
        month = picker->selMonth();
        if (!confirmed(m_spec.createQuestion.arg(month), kCaption, Prompt::Icon::Question))
            return PickerCall::Write::Declined;
        std::optional<int> created;
        try {
            // The wait window ends with the try block, on return as on an exception, so it is gone
            // before a failure or the existing-month message is shown.
            WaitWindow wait(this);
            context().dm.db().keepStatistics();
            created = createMonth(month);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, failedAction(u"新建月份【"_s + month + u"】"_s));
            return PickerCall::Write::Refused;
        }
        // Tests whether there is a value, not its size: a month created with a count of 0 is still
        // a success, and only nullopt means it existed.
        if (!created) {
            prompt().message(m_spec.existsMessage.arg(month), kCaption, Prompt::Icon::Exclamation);
            return PickerCall::Write::Refused;
        }
        return PickerCall::Write::Done;
    });
    if (!picker->isOk)
        return;
    // The passed-by text travels in the same message as createdMessage, so a spec that leaves
    // createdMessage empty silences both.
    const QString passedBy = createdPassedBy();
    if (!m_spec.createdMessage.isEmpty())
        prompt().message(m_spec.createdMessage.arg(month) + (passedBy.isEmpty() ? QString() : u"\n"_s + passedBy), kCaption,
                         Prompt::Icon::Information);
    showMonth();
}

void MonthsWindow::openMonth()
{
    if (!ready())
        return;
    const QString month = chosenMonth(m_spec.openRefusal);
    if (!month.isEmpty())
        showSheet(month);
}

void MonthsWindow::deleteMonth()
{
    if (!ready())
        return;
    const QString month = chosenMonth(m_spec.deleteRefusal);
    if (month.isEmpty())
        return;
    if (!confirmed(m_spec.deleteQuestion.arg(month), u"删除确认"_s, Prompt::Icon::Exclamation))
        return;
    try {
        // Takes locked rows too. The count is not looked at: a month another workstation has
        // already deleted removes 0 rows and simply drops out of the new listing.
        months()->remove(m_ctx.dm.db(), month);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedAction(u"删除月份【"_s + month + u"】"_s));
        return;
    }
    showMonth();
}

void MonthsWindow::lockMonth()
{
    setLock(true);
}

void MonthsWindow::unlockMonth()
{
    setLock(false);
}

// Shared by both lock slots; the flag picks the texts as well as the state written, so each pair
// in the spec must be filled for a window offering both buttons.
void MonthsWindow::setLock(bool locked)
{
    if (!ready())
        return;
    const QString month = chosenMonth(locked ? m_spec.lockRefusal : m_spec.unlockRefusal);
    if (month.isEmpty())
        return;
    if (!confirmed((locked ? m_spec.lockQuestion : m_spec.unlockQuestion).arg(month), u"确认"_s,
                   Prompt::Icon::Exclamation))
        return;
    try {
        months()->setLocked(m_ctx.dm.db(), month, locked);
    } catch (const DbError &e) {
        // Nothing was changed: say which state the month is left in, the
        // engine's words after that.
        const QString left = (locked ? u"【%1】仍未锁定！"_s : u"【%1】仍然锁定！"_s).arg(month);
        if (dynamic_cast<const EngineError *>(&e))
            KorvanApplication::showFailure(e, (locked ? u"锁定月份【"_s : u"解锁月份【"_s) + month + u"】失败，"_s + left);
        else
            KorvanApplication::showError(e.message() + QLatin1Char('\n') + left);
        // Listed again after a failure too, so that the status column shows what the database now
        // holds rather than what was last read.
        showMonth();
        return;
    }
    // The number of rows written is ignored, so locking a month that is already locked writes 0
    // rows and still reports success.
    prompt().message((locked ? m_spec.lockedMessage : m_spec.unlockedMessage).arg(month), kCaption,
                     Prompt::Icon::Information);
    showMonth();
}
