/*
 * Runs the employee record window on an archive record set it does not own. showRecord puts the
 * row into edit, or takes a new one, bindArchive ties the boxes to its columns, and exec shows the
 * window. Typing, the ID number, the card reader and the photo change the row in memory; save,
 * saveAndContinue and leaveRow store it through saveEmployee, and afterSave turns the outcome into
 * page and focus. The record set can be destroyed while bound, which clears m_archive, so the
 * commands test that pointer first.
 */
#include "addRenShiDlg.h"

#include "addRenShiParts.h"

#include "archivelabels.h"
#include "archivereports.h"
#include "idcardread.h"
#include "employeesave.h"
#include "idnumber.h"

#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/inputDateDlg.h"
#include "frame/dialogs/setNumLengthDlg.h"
#include "frame/dialogs/showPicDlg.h"
#include "frame/dialogs/zhaoxiangDlg.h"
#include "frame/dictionary.h"
#include "frame/dm.h"
#include "frame/pinyin.h"
#include "frame/shell/modules.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"
#include "platform/text/apppaths.h"
#include "platform/ui/binders.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>

using namespace Qt::StringLiterals;

using namespace AddRenShi;

namespace {

// Unscoped, so the values convert to the int that move takes.
enum Move { First, Prior, Next, Last };

// The Enter chain: Enter in an edit, or a choice in a combo
// box, moves the focus on.
const std::pair<const char *, const char *> kChain[] = {
    {"编号", "姓名"},
    {"曾用名", "英文名"},
    {"英文名", "身份证号"},
    {"性别", "民族"},
    {"民族", "政治面貌"},
    {"政治面貌", "婚否"},
    {"婚否", "第一学历"},
    {"第一学历", "第一学历专业"},
    {"第一学历专业", "第一学历毕业院校"},
    {"第一学历毕业院校", "第二学历"},
    {"第二学历", "第二学历专业"},
    {"第二学历专业", "第二学历毕业院校"},
    {"第二学历毕业院校", "学位"},
    {"学位", "毕业时间"},
    {"电脑水平", "外语种类1"},
    {"外语种类1", "外语水平1"},
    {"外语水平1", "外语种类2"},
    {"外语种类2", "外语水平2"},
    {"外语水平2", "外语种类3"},
    {"外语种类3", "外语水平3"},
    {"外语水平3", "住房情况"},
    {"住房情况", "常住人口"},
    {"常住人口", "外籍人士"},
    {"外籍人士", "联系电话"},
    {"联系电话", "手机号码"},
    {"手机号码", "电子邮件"},
    {"电子邮件", "家庭地址"},
    {"家庭地址", "特长"},
    {"职称", "职务"},
    {"职务", "等级"},
    {"等级", "在职类别"},
    {"在职类别", "工种"},
    {"工种", "参加工作时间"},
    {"银行账号", "基本工资"},
    // The résumé memo lies on the page 个人简历, which is shown for it.
    {"基本工资", "简历"},
};

// Indexed by the argument of printCard, which also picks the print menu's action for the title.
// The templates and the menu's actions must stay in the same order: 1 is dangAnKaBC and the second
// action.
const QString kTemplates[] = {u"dangAnKaC"_s, u"dangAnKaBC"_s, u"jiuzhi"_s};

// Null and empty text come out the same, so a column that goes from null to "" does not count as
// changed.
QString shown(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}
} // namespace

TfrmAddRenShi::TfrmAddRenShi(ShellContext &ctx, StartingValuesByTable startingValues, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_startingValues(std::move(startingValues))
{
    setObjectName(u"frmAddRenShi"_s);
    setWindowTitle(u"添加新员工"_s);
    setWithoutCloseButton(this);
    setFont(QFont(u"宋体"_s, 9));
    resize(752, 553);
    // The pages come first: connectChain looks the boxes up in m_fields, and the connections below
    // need m_pages and m_printMenu.
    buildPages();
    connectChain();

    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &TfrmAddRenShi::Action3Execute);
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, &TfrmAddRenShi::saveAndContinue);
    auto *f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, &TfrmAddRenShi::save);
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmAddRenShi::PageControl1Change);
    // The hook is looked up whenever the menu opens, so one that is set after this window was made
    // still enables the items.
    connect(m_printMenu, &QMenu::aboutToShow, this, [this] {
        const bool wired = static_cast<bool>(RecordServices::current().printReport);
        for (QAction *a : m_printMenu->actions())
            a->setEnabled(wired);
    });
}

TfrmAddRenShi::~TfrmAddRenShi()
{
    // The record set is not owned and may live on after the window, so the bindings to it are
    // taken down here.
    unbind();
}

void TfrmAddRenShi::connectChain()
{
    for (const auto &[from, to] : kChain) {
        QWidget *source = m_fields.value(QString::fromUtf8(from));
        m_enterNext.insert(source, QString::fromUtf8(to));
        // Line edits get their Enter through eventFilter. A combo also moves on when an entry is
        // chosen; activated fires for the operator's choice and not for a change by code, so
        // loading a row leaves the focus alone.
        if (auto *combo = qobject_cast<QComboBox *>(source))
            connect(combo, &QComboBox::activated, this, [this, combo] { enterPressed(combo); });
    }
}

bool TfrmAddRenShi::adding() const
{
    return m_archive && m_archive->state() == RecordSet::State::Insert;
}

void TfrmAddRenShi::showRecord(RecordSet &archive)
{
    // A row the caller has already started as an insert is shown as a new employee. Otherwise the
    // current row is put into edit, and a closed or empty set shows no window at all.
    if (archive.state() == RecordSet::State::Insert) {
        setWindowTitle(u"添加新员工"_s);
    } else {
        if (!archive.isOpen() || archive.isEmpty())
            return;
        archive.edit();
        setWindowTitle(u"修改员工资料"_s);
    }
    bindArchive(archive);
    exec();
}

void TfrmAddRenShi::bindArchive(RecordSet &archive)
{
    // Binding the same set again keeps the present bindings; connecting a second time would run
    // the handlers below twice for one keystroke.
    if (m_archive == &archive)
        return;
    unbind();
    m_archive = &archive;
    m_bindings = new FieldBindings(&archive, this);
    // A box whose name is no column of the set simply stays unbound.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (archive.hasField(it.key()))
            m_bindings->bind(it.value(), it.key());
    }
    if (archive.hasField(u"Image"_s))
        m_bindings->bind(m_photo, u"Image"_s);
    // A record set that goes away takes its bindings with it at once; the
    // set of bindings, whose slot this is, goes a moment later.
    connect(&archive, &QObject::destroyed, m_bindings, [this] {
        qDeleteAll(m_bindings->bindings());
        m_bindings->deleteLater();
        m_bindings = nullptr;
        m_archive = nullptr;
    });

    // After the bindings, so that the typed value is in the row already.
    for (const char *date : {"出生日期", "参加工作时间", "调入时间"}) {
        // textEdited fires for the operator's typing and not for setText, so loading a row does
        // not recompute the years. With m_bindings as context, the connection ends when the
        // bindings are deleted.
        const QString field = QString::fromUtf8(date);
        connect(static_cast<QLineEdit *>(m_fields.value(field)), &QLineEdit::textEdited, m_bindings, [this, field] {
            if (m_archive)
                updateYears(*m_archive, field);
        });
    }
    connect(static_cast<QLineEdit *>(m_fields.value(u"姓名"_s)), &QLineEdit::textEdited, m_bindings,
            [this](const QString &name) {
                // recNo is 0 when there is no current row. The pinyin code follows the name at
                // each keystroke.
                if (m_archive && m_archive->recNo() > 0)
                    m_archive->setValue(u"拼音"_s, getPyCode(name));
            });
    // A typed ID number waits for its derivation until Enter, leaving the
    // box or a save; another row starts without one waiting.
    m_idTyped = false;
    connect(static_cast<QLineEdit *>(m_fields.value(u"身份证号"_s)), &QLineEdit::textEdited, m_bindings,
            [this] { m_idTyped = true; });
    connect(&archive, &RecordSet::currentChanged, m_bindings, [this] { m_idTyped = false; });
}

void TfrmAddRenShi::unbind()
{
    if (m_bindings) {
        // The single bindings go before the object that lists them. Deleting that object also cuts
        // the connections made with it as context, including the one to the set's destroyed
        // signal.
        qDeleteAll(m_bindings->bindings());
        delete m_bindings;
        m_bindings = nullptr;
    }
    m_archive = nullptr;
}

int TfrmAddRenShi::exec()
{
    // Without an open set and a current row the boxes would have nothing to show, so the caller
    // gets Rejected, as after a cancel.
    if (!m_archive || !m_archive->isOpen() || m_archive->recNo() == 0) {
        sayNotAvailable(u"添加新人员"_s);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TfrmAddRenShi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAddRenShi::FormShow()
{
    try {
        for (QWidget *w : std::as_const(m_fields)) {
            auto *combo = qobject_cast<QComboBox *>(w);
            if (!combo || !combo->property(kDictionary).isValid())
                continue;
            // Refilling changes the combo's text and index. With its signals blocked, nothing
            // connected to it can take that for an entry by the operator.
            const QSignalBlocker quiet(combo);
            initZd(m_ctx.dm, combo, combo->property(kDictionary).toString());
        }
        initLabel(m_ctx.dm.db(), this);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取下拉列表和标签失败。"_s);
    }
    // Loaded after the lists, since refilling a combo can lose the value it showed. This also runs
    // when reading the lists failed, because the catch above ends there.
    if (m_bindings)
        m_bindings->loadAll();
    const bool wired = static_cast<bool>(RecordServices::current().printReport);
    for (QAction *a : m_printMenu->actions())
        a->setEnabled(wired);
    showFirstPage();
    focusField(u"编号"_s);
    // Comes last, so that the row as the operator first sees it is what later counts as untouched.
    handOver();
}

void TfrmAddRenShi::showFirstPage()
{
    // currentChanged is not sent when page 0 is already showing, so the panel is hidden here
    // explicitly.
    m_pages->setCurrentIndex(0);
    m_subPanel->hide();
}

void TfrmAddRenShi::focusField(const QString &field, bool select)
{
    // A name without a box is ignored. With select, the old text is marked so that typing replaces
    // it.
    QWidget *w = m_fields.value(field);
    if (!w)
        return;
    w->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(w); edit && select)
        edit->selectAll();
}

// The sub-record panel covers a history page while it is shown, and shows
// that page's rows read afresh.
void TfrmAddRenShi::PageControl1Change(int index)
{
    if (!activeSubPage()) {
        m_subPanel->hide();
        return;
    }
    QWidget *page = m_pages->widget(index);
    // There is one panel for all the history pages. Adding it to this page's layout takes it away
    // from the page that had it before.
    page->layout()->addWidget(m_subPanel);
    m_subPanel->show();
    pageRef();
}

void TfrmAddRenShi::Action3Execute()
{
    // F2 goes round the first three pages, 0 to 1 to 2 and back to 0, as (2 + 1) % 3 is 0. On a
    // later page it does nothing.
    const int index = m_pages->currentIndex();
    if (index <= 2)
        m_pages->setCurrentIndex((index + 1) % 3);
}

void TfrmAddRenShi::keyPressEvent(QKeyEvent *event)
{
    // Enter moves along the chain (eventFilter); it never presses a button
    // that does not have the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QPushButton *>(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmAddRenShi::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // This box and the department box do not start a step in kChain: Enter derives or
            // opens the picker here, and those methods move the focus themselves. Returning true
            // keeps the key from the box.
            if (w == m_fields.value(u"身份证号"_s)) {
                idNumberEnter();
                return true;
            }
            if (w == m_fields.value(u"所属部门"_s)) {
                chooseDepartment();
                return true;
            }
            if (m_enterNext.contains(w)) {
                enterPressed(w);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && w == m_fields.value(u"身份证号"_s)) {
        // Leaving the box by Tab or a click derives as Enter does; a message
        // box or another window taking the focus is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Reasons such as a popup or a change of the active window are not in this list. The event
        // is watched without being consumed, so the box still gets it.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason)
            deriveTypedIdNumber();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (w == m_fields.value(u"编号"_s)) {
            autoNumber();
            return true;
        }
        if (w == m_fields.value(u"所属部门"_s)) {
            chooseDepartment();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAddRenShi::enterPressed(QWidget *from)
{
    const QString next = m_enterNext.value(from);
    if (next.isEmpty())
        return;
    // The page is turned first, so that the memo is visible when it takes the focus.
    if (next == u"简历"_s)
        m_pages->setCurrentIndex(2);
    focusField(next);
}

void TfrmAddRenShi::pickDateFor(QLineEdit *edit)
{
    auto *dialog = m_ctx.windows.as<TfrmInputDate>(u"TfrmInputDate"_s);
    if (!dialog || !m_archive || m_archive->recNo() == 0)
        return;
    pickDate(*dialog, edit);
}

void TfrmAddRenShi::autoNumber()
{
    if (!m_archive || !m_archive->isEditing())
        return;
    try {
        // m_numbering travels with the row to saveEmployee and records where the number came from:
        // here the automatic one, not a filled gap.
        m_numbering.gapFilled = false;
        m_numbering.automatic = Numbering::getNum(m_ctx.dm.db());
        // Reached just when getNum succeeded, so after a failure the row still has its old number,
        // as the message says.
        m_archive->setValue(u"编号"_s, m_numbering.automatic);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"取得自动编号失败，编号没有改变。"_s);
    }
}

void TfrmAddRenShi::autoGapNumber()
{
    if (!m_archive || !m_archive->isEditing())
        return;
    try {
        // A gap number is not the automatic one, so the remembered automatic number is dropped.
        m_numbering.gapFilled = true;
        m_numbering.automatic.clear();
        const QString gap = Numbering::getBuNum(m_ctx.dm.db());
        if (gap.isEmpty())
            prompt().message(u"无需补号！"_s, u"提示"_s, Prompt::Icon::Information);
        else
            m_archive->setValue(u"编号"_s, gap);
        // A "gap" equal to the next automatic number is no gap. If the next number is 5, a
        // returned 3 keeps gapFilled set, while a returned 5 clears it.
        if (gap == Numbering::getNum(m_ctx.dm.db()))
            m_numbering.gapFilled = false;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"取得补号失败，编号没有改变。"_s);
    }
}

void TfrmAddRenShi::setNumberWidth()
{
    // The number widths are a setting of the whole program.
    if (!checkRight(m_ctx.dm.op, &OperatorState::rightSysSet))
        return;
    if (auto *dialog = m_ctx.windows.as<TfrmSetNumLength>(u"TfrmSetNumLength"_s))
        dialog->exec();
}

void TfrmAddRenShi::initNumberValue()
{
    // Any answer other than Yes leaves the counter as it is.
    if (prompt().ask(u"操作后将会使编号值初始化为１，是否确定？"_s, u"确认"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        Numbering::initNum(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"编号值初始化失败，编号值没有改变。"_s);
    }
}

void TfrmAddRenShi::deriveTypedIdNumber()
{
    auto *edit = static_cast<QLineEdit *>(m_fields.value(u"身份证号"_s));
    // Only a number typed since the row came up, and only a valid one: a
    // refused number is said on Enter, not each time the box is left.
    if (!m_idTyped || !m_archive || !m_archive->isEditing()
        || IdNumber::parse(edit->text()).verdict != IdNumber::Parts::Verdict::Ok)
        return;
    // Cleared before the work starts, so a focus change meanwhile does not derive a second time.
    // After a failure the number has to be typed again, or Enter pressed, for another try.
    m_idTyped = false;
    try {
        ::idNumberEnter(m_ctx.dm.db(), *m_archive, edit->text());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"根据身份证号填写资料失败，资料没有改变。"_s);
    }
}

void TfrmAddRenShi::idNumberEnter()
{
    auto *edit = static_cast<QLineEdit *>(m_fields.value(u"身份证号"_s));
    if (!m_archive || m_archive->recNo() == 0)
        return;
    // Unlike leaving the box, Enter derives even when nothing was typed since the row came up, and
    // it passes on an invalid number too, so that the operator hears of the refusal.
    m_idTyped = false;
    IdEnterOutcome outcome = IdEnterOutcome::Nothing;
    try {
        // The leading :: picks the free function; without it the name would mean this method.
        outcome = ::idNumberEnter(m_ctx.dm.db(), *m_archive, edit->text());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"根据身份证号填写资料失败，资料没有改变。"_s);
        return;
    }
    // A refused number is marked for retyping, a derived one moves on to 民族, and Nothing leaves
    // the focus where it is.
    if (outcome == IdEnterOutcome::Refused) {
        edit->selectAll();
        edit->setFocus();
    } else if (outcome == IdEnterOutcome::Derived) {
        focusField(u"民族"_s);
    }
}

void TfrmAddRenShi::chooseDepartment()
{
    if (!m_archive || m_archive->recNo() == 0)
        return;
    auto *picker = m_ctx.windows.as<TfrmDepart>(u"TfrmDepart"_s);
    if (!picker)
        return;
    const std::optional<QString> department = picker->choose();
    // m_archive is tested again because the picker runs its own event loop, in which the record
    // set can be destroyed and the pointer cleared.
    if (!department || !m_archive)
        return;
    m_archive->setValue(u"所属部门"_s, *department);
    focusField(u"职称"_s);
}

void TfrmAddRenShi::saveAndContinue()
{
    if (!m_archive)
        return;
    // F3 leaves the focus where it is: a number typed there is derived first.
    deriveTypedIdNumber();
    // With this command a successful save may already have begun the next employee, which
    // afterSave recognises by adding().
    afterSave(saveEmployee(m_ctx.dm, *m_archive, m_numbering, SaveCommand::SaveAndContinue));
}

void TfrmAddRenShi::save()
{
    if (!m_archive)
        return;
    deriveTypedIdNumber();
    afterSave(saveEmployee(m_ctx.dm, *m_archive, m_numbering, SaveCommand::Save));
}

void TfrmAddRenShi::afterSave(SaveOutcome outcome)
{
    // The refusals return to the first page before setting the focus, so that the box in question
    // is visible whichever page the save was started from.
    switch (outcome) {
    case SaveOutcome::MissingNumber:
        showFirstPage();
        focusField(u"编号"_s);
        break;
    case SaveOutcome::MissingName:
        showFirstPage();
        focusField(u"姓名"_s);
        break;
    case SaveOutcome::MissingDepartment:
        showFirstPage();
        focusField(u"所属部门"_s);
        break;
    case SaveOutcome::NumberTaken:
        showFirstPage();
        focusField(u"编号"_s, true);
        // The taken number is selected, so typing replaces it at once.
        break;
    case SaveOutcome::FreshRow:
        showFirstPage();
        focusField(u"编号"_s);
        // The fresh row becomes the new baseline, and closing it untouched asks nothing.
        handOver();
        break;
    case SaveOutcome::Saved:
        // The automatic number was used up by this save.
        m_numbering.automatic.clear();
        if (adding()) { // F3 started the next employee
            showFirstPage();
            focusField(u"编号"_s);
            handOver();
        }
        break;
    // These outcomes keep page, focus and typed values as they are.
    case SaveOutcome::Nothing:
    case SaveOutcome::Declined:
    case SaveOutcome::Failed:
        break;
    }
}

bool TfrmAddRenShi::hasPendingChanges() const
{
    if (!m_archive || !m_archive->isEditing())
        return false;
    for (const QString &field : m_archive->fieldNames()) {
        if (m_archive->isBlobField(field))
            continue;
        // Both sides are compared as text against the stored value, so a box that was changed and
        // then set back counts as unchanged.
        if (shown(m_archive->value(field)) != shown(m_archive->oldValue(field)))
            return true;
    }
    return false;
}

QStringList TfrmAddRenShi::pendingValues() const
{
    QStringList values;
    if (!m_archive || m_archive->recNo() == 0)
        return values;
    for (const QString &field : m_archive->fieldNames()) {
        // Blobs enter the snapshot as a hash, which spares a copy of the picture. dropsTyping
        // compares two snapshots position by position, so both rely on fieldNames keeping its
        // order.
        values << (m_archive->isBlobField(field) ? QString::number(qHash(m_archive->blob(field)))
                                                  : shown(m_archive->value(field)));
    }
    return values;
}

void TfrmAddRenShi::handOver()
{
    // The snapshot matters for new rows alone; a stored row is compared with its old values in
    // hasPendingChanges.
    m_handedOver = adding() ? pendingValues() : QStringList();
}

bool TfrmAddRenShi::dropsTyping() const
{
    if (!m_archive || !m_archive->isEditing())
        return false;
    // A new row counts as typed once it differs from the row handed over;
    // a stored row once it differs from what is stored.
    return adding() ? pendingValues() != m_handedOver : hasPendingChanges();
}

// Moving away from a row being edited: unchanged, it is left as it was;
// changed, the operator saves it with all the checks (Yes), drops the
// changes (No) or stays (Cancel). The archive never commits a row on its own.
bool TfrmAddRenShi::leaveRow()
{
    // True means the row may be left. m_archive must be set, which move has checked before
    // calling.
    if (!m_archive->isEditing())
        return true;
    if (!hasPendingChanges()) {
        m_archive->cancel();
        return true;
    }
    switch (prompt().ask(u"数据还没有保存，是否保存当前员工资料？"_s, u"确认"_s,
                         Prompt::Buttons::YesNoCancel, Prompt::Icon::Question)) {
    case Prompt::Answer::Yes: {
        const SaveOutcome outcome = saveEmployee(m_ctx.dm, *m_archive, m_numbering, SaveCommand::Save);
        afterSave(outcome);
        // Just a completed save lets the row go. After a refusal afterSave has already put the
        // focus on the box to correct, and moving on would take the operator away from it.
        return outcome == SaveOutcome::Saved;
    }
    case Prompt::Answer::No:
        m_archive->cancel();
        return true;
    case Prompt::Answer::Ok:
    case Prompt::Answer::Cancel:
        break;
    }
    return false;
}

void TfrmAddRenShi::move(int how)
{
    // A new row has to be saved or cancelled before the window can move to another one.
    if (!m_archive || m_archive->recNo() == 0 || adding())
        return;
    const int at = m_archive->recNo();
    // recNo counts from 1. The ends are tested before leaveRow, so pressing Next on row 5 of 5
    // neither asks about changes nor ends the edit.
    if ((how == First || how == Prior) && at == 1)
        return;
    if ((how == Next || how == Last) && at == m_archive->recordCount())
        return;
    if (!leaveRow())
        return;
    switch (how) {
    case First:
        m_archive->first();
        break;
    case Prior:
        m_archive->prior();
        break;
    case Next:
        m_archive->next();
        break;
    case Last:
        m_archive->last();
        break;
    }
    // The history page showing still has the previous employee's rows, so they are read again.
    pageRef();
}

void TfrmAddRenShi::firstRow()
{
    move(First);
}

void TfrmAddRenShi::priorRow()
{
    move(Prior);
}

void TfrmAddRenShi::nextRow()
{
    move(Next);
}

void TfrmAddRenShi::lastRow()
{
    move(Last);
}

void TfrmAddRenShi::printCard(int which)
{
    // which indexes both kTemplates and the menu's actions, so it must lie in 0 to 2. A new
    // employee has no stored row yet and is not printed.
    if (which < 0 || which > 2 || !m_archive || m_archive->recNo() == 0 || adding())
        return;
    const auto &print = RecordServices::current().printReport;
    if (!print)
        return;
    // Card 1 alone is read again before printing, and not while the row is being edited; then it
    // prints as it stands.
    if (which == 1 && !m_archive->isEditing()) {
        setEnabled(false);
        try {
            requeryForPrint(*m_archive, true);
        } catch (const DbError &e) {
            // The window is enabled again on the failure path as well, and before the message;
            // otherwise it would stay locked after a failed read.
            setEnabled(true);
            KorvanApplication::showFailure(e, u"读取要打印的员工资料失败。"_s);
            return;
        }
        setEnabled(true);
    }
    // No grid: a missing template prints the current row under the item's title.
    print(*m_archive, kTemplates[which], nullptr, m_printMenu->actions().at(which)->text());
}

void TfrmAddRenShi::editRow()
{
    // After a move the row is in browse state, so code that writes to it calls this first. A row
    // already in edit or insert is left alone.
    if (m_archive && m_archive->state() == RecordSet::State::Browse && m_archive->recNo() > 0)
        m_archive->edit();
}

bool TfrmAddRenShi::storePhotoFile(const QString &path)
{
    // The file is read and checked before the row is touched, so a refused picture neither changes
    // the photo nor starts an edit.
    const Jpeg::Taken photo = Jpeg::readFile(path);
    if (!photo.ok()) {
        prompt().message(photo.message(), u"提示"_s, Prompt::Icon::Exclamation);
        return false;
    }
    editRow();
    m_bindings->setPicture(u"Image"_s, photo.bytes);
    return true;
}

void TfrmAddRenShi::selectPhoto()
{
    if (!m_archive || m_archive->recNo() == 0)
        return;
    const QString path = prompt().openFile(u"选择照片"_s, AppPaths::file(u"photo"_s), photoFileFilter());
    // A cancelled file dialog gives an empty path and changes nothing.
    if (!path.isEmpty())
        storePhotoFile(path);
}

void TfrmAddRenShi::zoomPhoto()
{
    if (!m_archive || m_archive->recNo() == 0)
        return;
    if (auto *viewer = m_ctx.windows.as<TfrmshowPic>(u"TfrmshowPic"_s)) {
        viewer->setFromRecord(*m_archive);
        viewer->exec();
    }
}

void TfrmAddRenShi::clearPhoto()
{
    if (!m_archive || m_archive->recNo() == 0)
        return;
    editRow();
    // A row without a photo does not get an empty one written over it.
    if (!m_archive->blob(u"Image"_s).isEmpty())
        m_bindings->setPicture(u"Image"_s, QByteArray());
}

void TfrmAddRenShi::openCamera()
{
    auto *camera = m_ctx.windows.as<TfrmZhaoxiang>(u"TfrmZhaoxiang"_s);
    if (!camera || !m_archive)
        return;
    CameraTarget target;
    // The name is read when the camera window asks for it, so typing done after the window opened
    // still counts.
    target.name = [this] {
        const auto *name = qobject_cast<QLineEdit *>(fieldWidget(u"姓名"_s));
        return name ? name->text() : QString();
    };
    target.photo = m_photo;
    target.rows = m_archive;
    target.blobField = u"Image"_s;
    camera->prepare(TfrmZhaoxiang::Use::Employee, target);
    camera->move(0, 0);
    // Shown without waiting, so both windows can be used together. The camera holds pointers to
    // this window's photo box and record set, which is why hideEvent closes it.
    camera->show();
}

void TfrmAddRenShi::hideEvent(QHideEvent *event)
{
    // Asked first, so that hiding this window does not request a camera window that was not
    // created.
    if (m_ctx.windows.isCreated(u"TfrmZhaoxiang"_s)) {
        auto *camera = m_ctx.windows.as<TfrmZhaoxiang>(u"TfrmZhaoxiang"_s);
        if (camera && camera->isVisible())
            camera->close();
    }
    QDialog::hideEvent(event);
}

void TfrmAddRenShi::browseAttachment(int n)
{
    if (!m_archive || m_archive->recNo() == 0)
        return;
    // The edit starts before the dialog. If that is cancelled the row stays in edit without a
    // change, and leaveRow or reject then ends it without a question.
    editRow();
    const QString path = prompt().openFile(u"打开"_s, QString(), QString());
    // The path is stored, not the file's content; n = 2 writes to 附件2.
    if (!path.isEmpty())
        m_archive->setValue(u"附件%1"_s.arg(n), path);
}

void TfrmAddRenShi::readIdCard()
{
    if (!m_archive || m_archive->recNo() == 0)
        return;
    // The port, once tried, is closed when `card` goes, whatever happens below.
    IdCardRead card(idCardReader());
    const IdCardRead::Result result = card.run([] { QApplication::beep(); });
    if (result != IdCardRead::Result::Read) {
        // Some results carry no message; those end the read silently.
        const QString message = IdCardRead::message(result);
        if (!message.isEmpty())
            prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    // r refers into card, which therefore has to live until the end of the method.
    const IdCardRecord &r = card.record();
    const std::pair<const char *, QString> fields[] = {
        {"姓名", r.name},        {"身份证号", r.idNumber}, {"性别", r.sex},       {"民族", r.nation},
        {"出生日期", r.birthDate}, {"家庭地址", r.address},  {"照片", r.photoFile}};
    editRow();
    for (const auto &[field, value] : fields)
        m_archive->setValue(QString::fromUtf8(field), value);
    // 照片 has received the file's path above; this puts the picture itself into Image. If it is
    // refused, the texts read from the card stay in the row for the operator to save or drop.
    if (!storePhotoFile(r.photoFile))
        return;
    // With the focus here, Enter runs the derivation for the number from the card, as
    // idNumberEnter does not ask whether it was typed.
    focusField(u"身份证号"_s);
}

void TfrmAddRenShi::reject()
{
    // Esc and closing the window both arrive here through QDialog. Any answer other than Yes keeps
    // the window open and the typing in place.
    if (m_archive && m_archive->isEditing()) {
        // A row as the form handed it over closes without a question.
        if (dropsTyping()
            && prompt().ask(u"数据还没有保存，是否确定关闭窗口？"_s, u"确认"_s, Prompt::Buttons::YesNo,
                            Prompt::Icon::Exclamation)
                != Prompt::Answer::Yes)
            return;
        // Ends the edit or drops the new row, so the caller gets its record set back without a
        // pending change.
        m_archive->cancel();
    }
    QDialog::reject();
}

void registerArchiveRecordForm(WindowRegistry &windows, const StartingValuesByTable &startingValues)
{
    // The factory captures the values by copy, because it may run long after the argument is gone;
    // registerProgramWindows passes a temporary.
    windows.add(u"TfrmAddRenShi"_s,
                [startingValues](ShellContext &ctx) { return new TfrmAddRenShi(ctx, startingValues); });
}
