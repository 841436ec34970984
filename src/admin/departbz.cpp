/*
 * Lets an operator edit the posts and planned headcounts of one department in memory and store
 * them on request. The caller runs prepare and then shows the dialog; the show event reads the
 * positions and the posts. Adding, editing and deleting change m_posts and then call showPosts,
 * which rebuilds the right-hand list, so a list row and an index of m_posts mean the same post.
 * m_shown keeps the posts as last read or saved, and save passes both lists on so that the
 * operator's own changes can be told apart from the stored rows.
 */
#include "departbz.h"

#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/keyfilters.h"
#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

void showDbError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

} // namespace

// Builds the widgets, lays them out and connects them; nothing is read from the database here. The
// object names are set on the controls one by one, beside their captions and limits.
TfrmDepartBz::TfrmDepartBz(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_path(new QLineEdit(this))
    , m_pickDepartment(new QToolButton(this))
    , m_positions(new QListWidget(this))
    , m_count(new QLineEdit(this))
    , m_add(new QToolButton(this))
    , m_list(new QTreeWidget(this))
    , m_save(new QPushButton(u"保存(&S)"_s, this))
    , m_delete(new QPushButton(u"删除(&D)"_s, this))
    , m_close(new QPushButton(u"关闭"_s, this))
{
    setObjectName(u"frmDepartBz"_s);
    setWindowTitle(u"部门编制"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(486, 365);

    m_path->setObjectName(u"Edit1"_s);
    m_path->setReadOnly(true);
    m_pickDepartment->setObjectName(u"SpeedButton5"_s);
    m_pickDepartment->setText(u"…"_s);
    m_pickDepartment->setToolTip(u"选择部门"_s);

    m_positions->setObjectName(u"ListView1"_s);
    m_positions->setViewMode(QListView::IconMode);
    m_positions->setResizeMode(QListView::Adjust);
    m_positions->setMovement(QListView::Static);
    m_positions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_positions->setFixedWidth(180);

    m_count->setObjectName(u"Edit2"_s);
    m_count->setFixedWidth(60);
    // Nine digits always fit the 编制人数 column.
    m_count->setMaxLength(9);
    // The length limit and the digit filter cover only this field. A count typed into the prompt
    // of editCount passes through wholeNumber instead.
    acceptDigitsOnly(m_count);
    m_add->setObjectName(u"SpeedButton1"_s);
    m_add->setArrowType(Qt::RightArrow);
    m_add->setFixedWidth(60);

    m_list->setObjectName(u"ListView2"_s);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({u"岗位名称"_s, u"编制人数"_s});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 70);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setToolTip(u"双击修改编制人数"_s);

    m_save->setObjectName(u"BitBtn1"_s);
    m_save->setDefault(true);
    setActionIcon(m_save, ActionKind::Save);
    m_delete->setObjectName(u"BitBtn2"_s);
    // A push button in a QDialog is auto-default unless told otherwise and takes over Enter while
    // it has the focus. Switched off here and for 关闭, Enter stays with 保存 and cannot start a
    // deletion.
    m_delete->setAutoDefault(false);
    setActionIcon(m_delete, ActionKind::Delete);
    m_close->setObjectName(u"BitBtn3"_s);
    m_close->setAutoDefault(false);
    setActionIcon(m_close, ActionKind::Close);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"部门名称："_s, this));
    top->addWidget(m_path, 1);
    top->addWidget(m_pickDepartment);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(new QLabel(u"编制人数"_s, this));
    middle->addWidget(m_count);
    middle->addWidget(m_add);
    middle->addStretch();

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_positions);
    lists->addLayout(middle);
    lists->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &TfrmDepartBz::save);
    connect(m_delete, &QPushButton::clicked, this, &TfrmDepartBz::deletePost);
    connect(m_close, &QPushButton::clicked, this, &TfrmDepartBz::closeWindow);
    connect(m_add, &QToolButton::clicked, this, &TfrmDepartBz::addChosenPost);
    connect(m_pickDepartment, &QToolButton::clicked, this, &TfrmDepartBz::chooseDepartment);
    // The signals of both lists carry more arguments than the slots take, and Qt drops the
    // surplus. The first click of a double click has already selected the position, so
    // addChosenPost finds it through chosenPosition.
    connect(m_positions, &QListWidget::itemDoubleClicked, this, &TfrmDepartBz::addChosenPost);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmDepartBz::editCount);
}

// Only remembers the department and shows its path. Posts already in the list stay until the next
// show event, so this has to run before the dialog is shown.
void TfrmDepartBz::prepare(int departmentId, const QString &path)
{
    m_departmentId = departmentId;
    m_path->setText(path);
}

// Reloads on a show event rather than in the constructor, so a dialog that is shown again starts
// from the stored posts and drops unsaved edits of the earlier showing.
void TfrmDepartBz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

// Reads into locals first and fills the widgets afterwards, so success and failure share one path.
// The positions may have been read before the posts failed, which is why the failure branch
// empties both.
void TfrmDepartBz::formShow()
{
    QStringList positions;
    Establishment posts;
    try {
        positions = readPositions(m_ctx.dm.db());
        posts = readEstablishment(m_ctx.dm.db(), m_departmentId);
    } catch (const DbError &e) {
        // Nothing of an earlier showing stays: it may be another department's.
        positions.clear();
        posts.clear();
        showDbError(e, u"读取部门编制失败，列表是空的。"_s);
    }
    m_positions->clear();
    m_positions->addItems(positions);
    m_count->setText(u"1"_s);
    // Both lists start out equal: m_posts takes the edits from here on, m_shown stays as the base
    // that save compares against.
    m_posts = posts;
    m_shown = posts;
    showPosts();
}

// Rebuilds all rows instead of patching one, which keeps row n equal to m_posts[n]. Clearing the
// list deletes its items, so no item pointer taken earlier may be used after this call.
void TfrmDepartBz::showPosts(int current)
{
    m_list->clear();
    for (const EstablishmentPost &post : std::as_const(m_posts))
        m_list->addTopLevelItem(new QTreeWidgetItem({post.post, post.count}));
    // topLevelItem gives nullptr for an index outside the list, so the default -1, or any row past
    // the end, leaves nothing selected.
    if (QTreeWidgetItem *item = m_list->topLevelItem(current))
        m_list->setCurrentItem(item);
}

QString TfrmDepartBz::chosenPosition() const
{
    const QList<QListWidgetItem *> selected = m_positions->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TfrmDepartBz::addChosenPost()
{
    // addPost decides the outcome and updates m_posts; this method only shows the result or the
    // message belonging to the step.
    const AddPostStep step = addPost(m_posts, m_positions->count() > 0, chosenPosition(), m_count->text());
    switch (step) {
    case AddPostStep::Summed:
    case AddPostStep::Appended: {
        const QString chosen = chosenPosition();
        // The post is looked up by name because a summed one may sit anywhere in the list, while
        // an appended one is new. Without a match the index equals the size, and showPosts selects
        // no row.
        const auto at = std::find_if(m_posts.cbegin(), m_posts.cend(),
                                     [&](const EstablishmentPost &post) { return post.post == chosen; });
        showPosts(static_cast<int>(at - m_posts.cbegin()));
        return;
    }
    // Differs from the other refusals only in moving the focus to the count field, where the
    // operator has to type.
    case AddPostStep::NoCount:
        prompt().message(addPostMessage(step), kCaption, Prompt::Icon::Exclamation);
        m_count->setFocus();
        return;
    default:
        prompt().message(addPostMessage(step), kCaption, Prompt::Icon::Exclamation);
        return;
    }
}

void TfrmDepartBz::editCount(QTreeWidgetItem *item)
{
    const int row = m_list->indexOfTopLevelItem(item);
    // The row is used as an index into m_posts, so one that is not in both lists ends the edit.
    if (row < 0 || row >= m_posts.size())
        return;
    const QString typed =
        prompt().input(u"输入"_s, u"输入编制人数：     "_s, m_posts.at(row).count);
    // A null string ends the edit silently. An empty but non-null one goes on to wholeNumber like
    // any other text.
    if (typed.isNull())
        return;
    const std::optional<int> count = wholeNumber(typed);
    if (!count) {
        prompt().message(u"输入错误！"_s, kCaption, Prompt::Icon::Exclamation);
        return;
    }
    // Shown as the number the column will hold, so a save writes what is seen.
    m_posts[row].count = QString::number(*count);
    showPosts(row);
}

void TfrmDepartBz::deletePost()
{
    if (m_posts.isEmpty())
        return;
    if (prompt().ask(u"是否确定删除当前编制？"_s, kCaption, Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    // The selection is looked at only after the question has been answered; with no row selected,
    // a Yes changes nothing.
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_list->indexOfTopLevelItem(selected.first());
    m_posts.removeAt(row);
    // Selects the post that moved into the gap, or the new last one. Deleting row 2 of three
    // leaves two posts, and min(2, 1) selects row 1; deleting the only post gives min(0, -1) = -1
    // and no selection.
    showPosts(std::min(row, static_cast<int>(m_posts.size()) - 1));
}

// On a database error m_posts and m_shown both keep their values, so the operator can press 保存
// again with the edits intact.
void TfrmDepartBz::save()
{
    try {
        // What the operator changed, over what is stored now: another
        // workstation's change of the other posts stays, and is listed.
        m_posts = saveEstablishment(m_ctx.dm.db(), m_departmentId, m_path->text(), m_posts, m_shown);
    } catch (const DbError &e) {
        showDbError(e, u"保存部门编制失败，没有保存任何内容。"_s);
        return;
    }
    // The stored result becomes the new base; otherwise the next save would count the changes just
    // written as new ones.
    m_shown = m_posts;
    // The argument is worked out before showPosts clears the list, so the current item still
    // exists at that point. The selection is kept by row number, and no current item gives -1.
    showPosts(m_list->indexOfTopLevelItem(m_list->currentItem()));
    // Emitted before the message, so listeners have run by the time the operator is told, unless
    // their connection is queued.
    Q_EMIT saved();
    prompt().message(u"保存成功！"_s, kCaption, Prompt::Icon::Information);
}

void TfrmDepartBz::closeWindow()
{
    reject();
}

// QDialog sends Esc and the window's close button here too, so one question covers each way out.
// It is asked whether or not m_posts differs from m_shown.
void TfrmDepartBz::reject()
{
    if (prompt().ask(u"是否确定已经保存？如果还没有保存请保存后在退出！"_s, kCaption,
                     Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        == Prompt::Answer::Yes)
        QDialog::reject();
}

void TfrmDepartBz::chooseDepartment()
{
    auto *picker = m_ctx.windows.as<TfrmDepart>(u"TfrmDepart"_s);
    if (!picker)
        return;
    // An empty optional means no department was picked, and the dialog stays as it is.
    const std::optional<QString> path = picker->choose();
    if (!path)
        return;
    // Path, ID and posts are gathered in locals and taken over together at the end. A failed read
    // or an unknown path therefore leaves the current department with its edits, and the path
    // shown never belongs to another ID than the one save writes to.
    std::optional<int> departmentId;
    Establishment posts;
    try {
        departmentId = resolveDepartmentPath(m_ctx.dm.db(), *path);
        if (departmentId)
            posts = readEstablishment(m_ctx.dm.db(), *departmentId);
    } catch (const DbError &e) {
        showDbError(e, u"读取部门编制失败，列表是空的。"_s);
        return;
    }
    if (!departmentId) {
        prompt().message(u"找不到部门【%1】！"_s.arg(*path), kCaption, Prompt::Icon::Exclamation);
        return;
    }
    m_path->setText(*path);
    m_departmentId = *departmentId;
    m_posts = posts;
    m_shown = posts;
    showPosts();
}

void registerEstablishmentDialog(WindowRegistry &windows)
{
    // The window is registered under its class name, the key by which it is looked up, as
    // chooseDepartment does with TfrmDepart. The factory creates the dialog without a parent.
    windows.add(u"TfrmDepartBz"_s, [](ShellContext &ctx) { return new TfrmDepartBz(ctx); });
}
