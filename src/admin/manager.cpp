/*
 * Runs the operator form on one record set, m_rs, which the user list, the bound edits and the
 * right boxes all show. Adding or editing puts a row into a pending state and opens the form for
 * input; saving hands the texts to saveOperator, and its outcome decides whether the form returns
 * to browsing. Two states run side by side: m_editing for the widgets and m_rs.isEditing() for the
 * row, and the methods here have to change them together. The right boxes are not bound like the
 * edits: clicks write to the row, and signals of the record set load them again.
 */
#include "manager.h"

#include "operators.h"

#include "frame/deptree.h"
#include "frame/dialogs/departDlg.h"
#include "frame/dm.h"
#include "frame/login.h"
#include "frame/rightcolumns.h"
#include "frame/shell/shellcontext.h"
#include "frame/cipher.h"
#include "platform/ui/binders.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kHint = u"提示"_s;
const QString kScopeColumn = u"部门权限"_s;
// Written together with 部门权限 whenever the scope changes, so that the two columns describe the same
// choice.
const QString kFirstDepColumn = u"一级部门"_s;

void showDbError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

void exclaim(const QString &text)
{
    prompt().message(text, kHint, Prompt::Icon::Exclamation);
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &hint)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(hint);
    return edit;
}

} // namespace

// m_bindings takes the address of m_rs, so m_rs must stay declared before it in the class.
TfrmManager::TfrmManager(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_rs(ctx.dm.db())
    , m_bindings(new FieldBindings(&m_rs, this))
{
    setObjectName(u"frmManager"_s);
    setWindowTitle(u"管理员设置"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(558, 507);
    // The size must be fixed before this, as rect() supplies half of it. On a free area of 1920 by
    // 1040 at the origin the centres are (959, 519) and (278, 253), so the window goes to (681,
    // 266).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_rs.setObjectName(u"ADOQuery1"_s);
    m_rs.setTable(u"管理员"_s);

    auto *banner = new QLabel(this);
    banner->setObjectName(u"Image1"_s);
    banner->setFixedHeight(65);
    auto *bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(4, 0, 4, 0);
    bannerRow->addWidget(buildToolbar());

    auto *footer = new QLabel(this);
    footer->setObjectName(u"Image2"_s);
    footer->setFixedHeight(30);

    auto *body = new QHBoxLayout;
    body->addWidget(buildUserPanel());
    body->addWidget(buildRightsGroup(), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(banner);
    layout->addLayout(body, 1);
    layout->addWidget(footer);

    // Needs the list that buildRightsGroup filled above. The signal is clicked, not toggled,
    // because clicked does not fire on setChecked: loadRightBoxes can then tick boxes without
    // writing the values back into the row.
    for (const auto &[box, column] : std::as_const(m_rightBoxes)) {
        connect(box, &QCheckBox::clicked, this, [this, column = column](bool checked) {
            if (m_rs.recNo() > 0)
                m_rs.setValue(column, checked);
        });
    }
    // Together these four connections cover a move to another row, a reload, the start or end of
    // editing and a change of values, so the boxes follow the row whoever changed it.
    connect(&m_rs, &RecordSet::currentChanged, this, &TfrmManager::loadRightBoxes);
    connect(&m_rs, &RecordSet::reset, this, &TfrmManager::loadRightBoxes);
    connect(&m_rs, &RecordSet::stateChanged, this, &TfrmManager::loadRightBoxes);
    // The signal counts rows from 0 and recNo from 1: record 3 is row 2. Changes to other rows do
    // not concern the boxes.
    connect(&m_rs, &RecordSet::rowChanged, this, [this](int row) {
        if (row == m_rs.recNo() - 1)
            loadRightBoxes();
    });
    setEditingState(false);
}

TfrmManager::~TfrmManager() = default;

QWidget *TfrmManager::buildToolbar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *name;
        const char *caption;
        const char *hint;
        void (TfrmManager::*slot)();
    } buttons[] = {
        {"SpeedButton1", "添加", nullptr, &TfrmManager::addOperator},
        {"SpeedButton2", "修改", nullptr, &TfrmManager::editOperator},
        {"SpeedButton3", "删除", nullptr, &TfrmManager::deleteOperator},
        {"SpeedButton13", "保存", "保存所进行的操作", &TfrmManager::saveChanges},
        {"SpeedButton12", "取消", nullptr, &TfrmManager::cancelChanges},
        {"SpeedButton8", "关闭", nullptr, &TfrmManager::closeWindow},
    };
    // A button without a hint has a null pointer in the table, which is tested before the text is
    // converted.
    for (const auto &b : buttons) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        if (b.hint)
            button->setToolTip(QString::fromUtf8(b.hint));
        button->setAutoRaise(true);
        button->setMinimumSize(56, 40);
        connect(button, &QToolButton::clicked, this, b.slot);
        row->addWidget(button);
    }
    row->addStretch();
    return bar;
}

QWidget *TfrmManager::buildUserPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setFixedWidth(190);

    m_name = makeEdit(panel, "DBEdit1", u"输入用户名"_s);
    m_password = makeEdit(panel, "DBEdit2", u"输入密码"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_bindings->bind(m_name, u"用户名"_s);
    m_bindings->bind(m_password, u"密码"_s);
    // A new operator's password is stored as cipher text: its length is what
    // the cipher text of [密码] allows, not the column's own.
    limitLength(m_password, operatorPasswordLength());
    // The filter sets the box's read-only flag anew each time it gains focus.
    m_name->installEventFilter(this);

    m_users = new DataGrid(panel);
    m_users->setObjectName(u"DBGridEh1"_s);
    m_users->setRecordSet(&m_rs);
    GridColumn userName;
    userName.field = u"用户名"_s;
    userName.title = userName.field;
    userName.width = 150;
    m_users->setColumns({userName});
    m_users->setReadOnly(true);
    // The filter sits on the inner table view, since that is the widget that receives the keyboard
    // focus, not the DataGrid around it.
    m_users->view()->installEventFilter(this);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(u"用户名："_s, panel), 0, 0);
    form->addWidget(m_name, 0, 1);
    form->addWidget(new QLabel(u"密　码："_s, panel), 1, 0);
    form->addWidget(m_password, 1, 1);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(form);
    column->addWidget(m_users, 1);
    return panel;
}

// Creates a box for each right that names one and records it with its column in m_rightBoxes,
// which the constructor and loadRightBoxes walk through.
QGroupBox *TfrmManager::buildRightsGroup()
{
    m_rights = new QGroupBox(u"权限分配"_s, this);
    m_rights->setObjectName(u"GroupBox1"_s);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (const RightColumn &c : rightColumns()) {
        if (!c.checkBox)
            continue;
        auto *box = new QCheckBox(c.checkBoxCaption(), m_rights);
        box->setObjectName(QString::fromLatin1(c.checkBox));
        // The table counts rows and columns from 1, the layout from 0: row 2, column 1 lands in
        // cell (1, 0).
        grid->addWidget(box, c.row - 1, c.col - 1);
        m_rightBoxes.append({box, c.name()});
    }

    auto *selectAll = new QToolButton(m_rights);
    selectAll->setObjectName(u"SpeedButton4"_s);
    selectAll->setText(u"全选"_s);
    auto *selectNone = new QToolButton(m_rights);
    selectNone->setObjectName(u"SpeedButton5"_s);
    selectNone->setText(u"全否"_s);
    connect(selectAll, &QToolButton::clicked, this, &TfrmManager::grantAll);
    connect(selectNone, &QToolButton::clicked, this, &TfrmManager::revokeAll);

    m_scope = makeEdit(m_rights, "DBEdit3", u"双击选择部门"_s);
    // The scope is chosen, never typed.
    m_scope->setReadOnly(true);
    m_bindings->bind(m_scope, kScopeColumn);
    // A read-only edit still gets mouse events, so the filter can turn a double click into
    // chooseScope.
    m_scope->installEventFilter(this);
    auto *pick = new QToolButton(m_rights);
    pick->setObjectName(u"SpeedButton6"_s);
    pick->setText(u"选择部门"_s);
    pick->setToolTip(u"选择部门权限"_s);
    auto *top = new QToolButton(m_rights);
    top->setObjectName(u"SpeedButton7"_s);
    top->setText(u"最高权限"_s);
    top->setToolTip(u"设置为最高权限"_s);
    connect(pick, &QToolButton::clicked, this, &TfrmManager::chooseScope);
    connect(top, &QToolButton::clicked, this, &TfrmManager::useWholeCompany);

    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(new QLabel(u"部门权限："_s, m_rights));
    scopeRow->addWidget(m_scope, 1);
    scopeRow->addWidget(pick);
    scopeRow->addWidget(top);

    auto *allRow = new QHBoxLayout;
    allRow->addStretch();
    allRow->addWidget(selectAll);
    allRow->addWidget(selectNone);

    auto *note = new QLabel(u"【部门权限】表示只能对选中的部门及其下级部门的人员进行操作，实现分部门管理。"_s, m_rights);
    note->setWordWrap(true);

    auto *column = new QVBoxLayout(m_rights);
    column->addLayout(grid);
    column->addLayout(allRow);
    column->addLayout(scopeRow);
    column->addWidget(note);
    column->addStretch();
    return m_rights;
}

void TfrmManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

// Runs on every show, so the form starts in browsing with a newly read list, whatever was
// displayed before.
void TfrmManager::formShow()
{
    setEditingState(false);
    try {
        m_rs.open(operatorListSql());
    } catch (const DbError &e) {
        showDbError(e, u"读取【操作员】失败，列表是空的。"_s);
    }
}

// Switches the widgets only; starting, posting or cancelling the row is up to the caller. The
// password stays locked even while editing, and addOperator unlocks it afterwards for a new row.
void TfrmManager::setEditingState(bool editing)
{
    m_editing = editing;
    m_name->setReadOnly(!editing);
    m_password->setReadOnly(true);
    m_rights->setEnabled(editing);
}

void TfrmManager::loadRightBoxes()
{
    // Without a current row hasRow is false, the value is not read and the boxes are cleared.
    const bool hasRow = m_rs.isOpen() && m_rs.recNo() > 0;
    for (const auto &[box, column] : std::as_const(m_rightBoxes))
        box->setChecked(hasRow && rightValue(m_rs.value(column)));
}

void TfrmManager::cancelPending()
{
    if (m_rs.isEditing())
        m_rs.cancel();
}

// Does nothing while a row is pending, so a second click cannot start another new row or drop the
// texts typed so far.
void TfrmManager::addOperator()
{
    if (!m_rs.isOpen() || m_rs.isEditing())
        return;
    setEditingState(true);
    // Must follow setEditingState, which locks the password box in both states.
    m_password->setReadOnly(false);
    appendOperator(m_rs);
    m_name->setFocus();
}

void TfrmManager::editOperator()
{
    if (!m_rs.isOpen() || m_rs.isEditing() || m_rs.recNo() == 0)
        return;
    // The password is changed elsewhere; the edit shows the stored one.
    setEditingState(true);
    m_rs.edit();
    m_name->setFocus();
}

// A pending row is given up first, even if the user then answers no. This also keeps an unsaved
// new operator out of the count: one stored operator plus a new row counts as one, and the
// deletion is refused.
void TfrmManager::deleteOperator()
{
    if (!m_rs.isOpen())
        return;
    cancelPending();
    setEditingState(false);
    // The last operator has to stay, as the message tells the user.
    if (m_rs.recordCount() == 1) {
        exclaim(u"还有一个管理员不能被删除！"_s);
        return;
    }
    if (m_rs.recNo() == 0)
        return;
    if (prompt().ask(u"是否确定删除当前管理员？"_s, u"删除确认"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        m_rs.deleteCurrent();
    } catch (const DbError &e) {
        showDbError(e, u"删除操作员失败，没有删除任何内容。"_s);
        return;
    }
    m_users->view()->setFocus();
}

// Checks the texts at their boxes, then lets saveOperator decide. Refusals and database errors
// leave the row pending and the form open for input, so the user can correct the texts and save
// again.
void TfrmManager::saveChanges()
{
    if (!m_rs.isEditing()) {
        setEditingState(false);
        return;
    }
    // Message boxes and focus changes during the save can send the focus to the user list, where
    // eventFilter would start a second save. The flag blocks that, and the rollback object resets
    // it on every return.
    const QScopedValueRollback saving(m_saving, true);
    // Texts that cannot be stored are refused at their boxes first.
    if (!columnBoxesStorable({{m_name, u"用户名"_s, u"管理员"_s, u"用户名"_s}}))
        return;
    // Checked for new rows only: when an existing operator is edited, the box holds the stored
    // password, which saveOperator leaves alone.
    if (m_rs.state() == RecordSet::State::Insert
        && !refuseAtBox(m_password, operatorPasswordProblem(u"密码"_s, m_password->text())))
        return;
    OperatorSave outcome = OperatorSave::NotPending;
    try {
        outcome = saveOperator(m_rs, {.name = m_name->text(), .password = m_password->text(), .scope = m_scope->text()});
    } catch (const DbError &e) {
        showDbError(e, u"保存操作员失败，没有保存任何内容。"_s);
        return;
    }
    // Only NotPending and Saved end the editing state; the other outcomes name the missing or
    // duplicate entry and move the focus to a box.
    switch (outcome) {
    case OperatorSave::NotPending:
        setEditingState(false);
        break;
    case OperatorSave::NameOrPassword:
        exclaim(u"用户名和密码必须填写！"_s);
        (m_name->text().isEmpty() ? m_name : m_password)->setFocus();
        break;
    case OperatorSave::ScopeMissing:
        exclaim(u"部门权限必须选择！"_s);
        m_scope->setFocus();
        break;
    case OperatorSave::NameTaken:
        exclaim(u"用户名已经存在！"_s);
        m_name->setFocus();
        break;
    case OperatorSave::Saved:
        prompt().message(u"保存成功！"_s, kHint, Prompt::Icon::Information);
        setEditingState(false);
        break;
    }
}

void TfrmManager::cancelChanges()
{
    cancelPending();
    setEditingState(false);
}

void TfrmManager::closeWindow()
{
    close();
}

// QDialog sends the close button of the frame, Escape and closeWindow through here, so a pending
// row is cancelled on each of these ways out, without a question.
void TfrmManager::done(int result)
{
    cancelPending();
    setEditingState(false);
    QDialog::done(result);
}

// The boxes are not touched here: setAllRights changes the row, and the signals connected in the
// constructor update them.
void TfrmManager::grantAll()
{
    setAllRights(m_rs, true);
}

void TfrmManager::revokeAll()
{
    setAllRights(m_rs, false);
}

// Reached from the button and from a double click on the scope box; without a pending row there is
// nothing to write to, so it returns at once.
void TfrmManager::chooseScope()
{
    if (!m_rs.isEditing())
        return;
    auto *picker = m_ctx.windows.as<TfrmDepart>(u"TfrmDepart"_s);
    if (!picker)
        return;
    const std::optional<QString> path = picker->choose();
    // The state is tested again because the row may have stopped being pending while the picker
    // was open. An empty path means that no department was chosen.
    if (!path || !m_rs.isEditing())
        return;
    m_rs.setValue(kScopeColumn, *path);
    m_rs.setValue(kFirstDepColumn, picker->selectedNodeText());
}

void TfrmManager::useWholeCompany()
{
    if (!m_rs.isEditing())
        return;
    try {
        // Read before either column is written, so a failed read leaves both as they were. The
        // company is its own first-level department, hence the same text twice.
        const QString root = readRootDep(m_ctx.dm.db());
        m_rs.setValue(kScopeColumn, root);
        m_rs.setValue(kFirstDepColumn, root);
    } catch (const DbError &e) {
        showDbError(e, u"读取公司的部门失败，部门权限没有改变。"_s);
    }
}

// Handles focus on the name box and the user list, and double clicks on the scope box; other
// events go on to QDialog.
bool TfrmManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Corrects the flag from the row's real state, so the box cannot accept text that no
        // pending row would take.
        if (watched == m_name) {
            // The user name is typed only while a row is pending.
            m_name->setReadOnly(!m_rs.isEditing());
        } else if (watched == m_users->view() && m_rs.isEditing() && !m_saving
                   && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Leaving the edits for the user list saves the pending row.
            saveChanges();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_scope) {
        chooseScope();
        // Consumes the double click, so the edit does not also select a word.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void registerOperatorManager(WindowRegistry &windows)
{
    windows.add(u"TfrmManager"_s, [](ShellContext &ctx) { return new TfrmManager(ctx); });
}
