/*
 * Shows the department tree beside a card for the chosen department, and adds, edits, deletes and
 * reorders departments. Each change goes to the database through Departments first and is mirrored
 * in the tree after it succeeded, so a failure leaves the tree as it was. Changes made to the tree
 * in code run with its signals blocked; code that wants the card refreshed then calls showCard
 * itself. m_cardId remembers which department the card was last read for, which may differ from
 * the node chosen in the tree.
 */
#include "departSetDlg.h"

#include "platform/ui/actionicons.h"
#include "platform/ui/barbutton.h"

#include "departbz.h"
#include "departments.h"

#include "frame/deptree.h"
#include "frame/dialogs/addBookTypeDlg.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"
#include "frame/rowidentity.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

void refuse(const QString &text)
{
    prompt().message(text, u"提示"_s, Prompt::Icon::Exclamation);
}

// The department id stored in a node, or 0 for no node. The callers rely on that 0: it is passed
// on as the parent id of a top-level department.
int idOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kTreeIdRole).toInt() : 0;
}

QLabel *bar(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(u"background: #D8E4F8; color: #1F3A70; font-weight: bold; padding: 3px;"_s);
    return label;
}

QLabel *cardValue(const char *name, const char *style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

// Expands `node` and every node below it again after it was moved.
void expandBelow(QTreeWidgetItem *node)
{
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        expandBelow(node->child(i));
}

// What the operator typed: headcount, name and number trimmed, the function
// as typed.
Departments::Fields typedFields(const TfrmAddBookType &dialog)
{
    return {.headcount = dialog.Edit1()->text().trimmed(),
            .name = dialog.Edit2()->text().trimmed(),
            .number = dialog.Edit3()->text().trimmed(),
            .function = dialog.Memo1()->toPlainText()};
}

// The department dialog's write: a refusal or failure is said (a failure of
// the database as `failed` names the action) and the dialog stays open with
// what was typed, a refused text's box taking the focus.
PickerCall::Write writeFromDialog(TfrmAddBookType &dialog, const QString &failed, const std::function<void()> &write)
{
    try {
        write();
        return PickerCall::Write::Done;
    } catch (const TextRefused &e) {
        refuse(e.message());
        // The refusal names its field by text, so the name is matched against each known field to
        // find the box; a name that matches none leaves the focus where it is.
        for (const DepartmentFields::Field f : DepartmentFields::kFields) {
            if (DepartmentFields::fieldName(f) == e.field())
                dialog.box(f)->setFocus();
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failed);
    }
    return PickerCall::Write::Refused;
}

// The ids of the nodes under `parent` in the order shown, or of the top-level nodes when `parent`
// is null. Positions in the list equal the positions in the tree, which moveAmongSiblings uses to
// find a neighbour.
QList<int> siblingIds(const QTreeWidget *tree, const QTreeWidgetItem *parent)
{
    QList<int> ids;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        ids.append(idOf(parent ? parent->child(i) : tree->topLevelItem(i)));
    return ids;
}

} // namespace

TfrmDepartSet::TfrmDepartSet(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_tree(new QTreeWidget(this))
{
    setObjectName(u"TfrmDepartSet"_s);
    setWindowTitle(u"部门设置"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 620);
    setWindowState(Qt::WindowMaximized);

    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setFixedWidth(240);
    // A click on another node, or the arrow keys, choose it; a click on the
    // node already chosen reads its card again when the card shows another
    // department (after a delete).
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TfrmDepartSet::showCard);
    // m_cardId is set after a successful read, so a click also retries a department whose card
    // could not be read, while a click on the department already shown costs no query.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (idOf(item) != m_cardId)
            showCard();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());
    auto *body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(buildCard(), 1);
    column->addLayout(body, 1);
}

QWidget *TfrmDepartSet::buildToolbar()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(u"Panel1"_s);
    strip->setFixedHeight(52);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(u"#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                        "stop:0 #F4F8FF, stop:1 #C9D9F2); }"_s);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 2, 6, 2);
    // The captions hold Chinese text and are decoded as UTF-8; the object names are plain ASCII,
    // for which Latin-1 is enough.
    const auto add = [&](const char *name, const char *caption, ActionKind icon, void (TfrmDepartSet::*slot)()) {
        QToolButton *b = addBarButton(strip, QString::fromLatin1(name), QString::fromUtf8(caption), QSize(72, 46));
        setActionIcon(b, icon);
        connect(b, &QToolButton::clicked, this, slot);
    };
    add("SpeedButton2", "增加同级(&A)", ActionKind::Add, &TfrmDepartSet::addSibling);
    add("SpeedButton3", "增加下级(&N)", ActionKind::Add, &TfrmDepartSet::addChild);
    add("SpeedButton4", "修改部门(&E)", ActionKind::Edit, &TfrmDepartSet::editDepartment);
    add("SpeedButton5", "删除部门(&D)", ActionKind::Delete, &TfrmDepartSet::deleteDepartment);
    add("SpeedButton7", "上移", ActionKind::Up, &TfrmDepartSet::moveUp);
    add("SpeedButton8", "下移", ActionKind::Down, &TfrmDepartSet::moveDown);
    add("SpeedButton1", "部门编制(&B)", ActionKind::Settings, &TfrmDepartSet::openEstablishment);
    QToolButton *close = addBarButton(strip, u"SpeedButton6"_s, u"关闭(&Q)"_s, QSize(72, 46));
    setActionIcon(close, ActionKind::Close);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    row->addStretch();
    return strip;
}

// Creates the widgets that clearCard and showCard fill, so it has to run in the constructor,
// before the first load. The three parts share the spare height 2 : 2 : 1 (name and function,
// posts, lower departments), and the title bars keep their own height.
QWidget *TfrmDepartSet::buildCard()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);

    // The name card, with the function description beside it taking the
    // rest of the width.
    auto *top = new QHBoxLayout;
    auto *card = new QWidget(panel);
    card->setObjectName(u"Panel3"_s);
    card->setFixedWidth(280);
    auto *cardGrid = new QGridLayout(card);
    m_name = cardValue("Label1", "color: blue; font-weight: bold; font-size: 14pt;", card);
    m_number = cardValue("Label6", "color: red; font-weight: bold;", card);
    m_headcount = cardValue("Label4", "color: red; font-weight: bold;", card);
    cardGrid->addWidget(m_name, 0, 0, 1, 2);
    cardGrid->addWidget(new QLabel(u"部门编号："_s, card), 1, 0);
    cardGrid->addWidget(m_number, 1, 1);
    cardGrid->addWidget(new QLabel(u"编制人数："_s, card), 2, 0);
    cardGrid->addWidget(m_headcount, 2, 1);
    cardGrid->setColumnStretch(1, 1);
    cardGrid->setRowStretch(3, 1);
    top->addWidget(card);
    auto *functionColumn = new QVBoxLayout;
    functionColumn->addWidget(new QLabel(u"部门职能描述："_s, panel));
    m_function = new QPlainTextEdit(panel);
    m_function->setObjectName(u"Memo1"_s);
    m_function->setReadOnly(true);
    functionColumn->addWidget(m_function);
    top->addLayout(functionColumn, 1);
    column->addLayout(top, 2);

    column->addWidget(bar(u"编制情况"_s, panel));
    m_posts = new QListWidget(panel);
    m_posts->setObjectName(u"ListView2"_s);
    m_posts->setViewMode(QListView::IconMode);
    m_posts->setIconSize(QSize(32, 32));
    m_posts->setResizeMode(QListView::Adjust);
    m_posts->setMovement(QListView::Static);
    column->addWidget(m_posts, 2);

    column->addWidget(bar(u"下级部门"_s, panel));
    m_children = new QListWidget(panel);
    m_children->setObjectName(u"ListView1"_s);
    column->addWidget(m_children, 1);
    return panel;
}

void TfrmDepartSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadUnlessPreloaded();
    m_tree->setFocus();
    // showtw chooses the root with the tree's signals blocked, so nothing has filled the card yet
    // and it is asked for here.
    showCard();
}

// Blanks the card and reads the tree again. It doesn't fill the card: whoever calls it follows
// with showCard. The card is cleared first, so when reading the tree throws, no details from
// before the reload remain.
void TfrmDepartSet::loadWindowData()
{
    clearCard();
    showtw();
}

void TfrmDepartSet::clearCard()
{
    // No department is on the card now, so a click on a node with a real id reads it even if that
    // node is already the current one.
    m_cardId = 0;
    m_name->clear();
    m_function->clear();
    m_headcount->setText(u"0"_s);
    m_number->clear();
    m_posts->clear();
    m_children->clear();
}

void TfrmDepartSet::showtw()
{
    // Read before the widget is touched: if this throws, the tree keeps its old nodes.
    const TreeNodes nodes = DepartmentTable(m_ctx.dm.db()).wholeTree();
    // Filling the tree and choosing the root would otherwise emit currentItemChanged and query the
    // card in the middle of the rebuild.
    const QSignalBlocker quiet(m_tree);
    fillTreeNodes(m_tree, nodes);
    m_tree->expandAll();
    // The root is chosen at first, so the card shows the company.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

// The current node if it is also selected, otherwise null. Qt keeps the two apart: a Ctrl+click
// can deselect the current item, and the buttons must then act on nothing rather than on a node
// that isn't highlighted.
QTreeWidgetItem *TfrmDepartSet::selectedNode() const
{
    QTreeWidgetItem *node = m_tree->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

// Makes `node` current without the signal that would read the card, so the caller decides when the
// card is read.
void TfrmDepartSet::choose(QTreeWidgetItem *node)
{
    const QSignalBlocker quiet(m_tree);
    m_tree->setCurrentItem(node);
}

void TfrmDepartSet::showCard()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    const int id = idOf(node);
    try {
        // Everything is read before a widget changes, so a failure leaves the previous card
        // complete and m_cardId still matching it. The name comes from the tree node and not from
        // this read.
        const Departments::Card card = Departments::readCard(m_ctx.dm.db(), id);
        m_cardId = id;
        m_name->setText(node->text(0));
        m_headcount->setText(card.headcount);
        m_function->setPlainText(card.function);
        m_number->setText(card.number);
        m_posts->clear();
        const QIcon post = style()->standardIcon(QStyle::SP_FileIcon);
        for (const QString &caption : card.posts)
            m_posts->addItem(new QListWidgetItem(post, caption));
        m_children->clear();
        const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
        for (const QString &name : card.children)
            m_children->addItem(new QListWidgetItem(folder, name));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedRead(getNodePath(node), false));
    }
}

// Fetches the department dialog from the window registry and titles it. When there is none, the
// operator is told and null comes back, so callers just return. The boxes are not reset here; each
// caller fills all four before running the dialog.
TfrmAddBookType *TfrmDepartSet::departmentDialog(const QString &caption)
{
    auto *dialog = m_ctx.windows.as<TfrmAddBookType>(u"TfrmAddBookType"_s);
    if (!dialog) {
        sayNotAvailable(caption);
        return nullptr;
    }
    dialog->setWindowTitle(caption);
    return dialog;
}

void TfrmDepartSet::addSibling()
{
    m_tree->setFocus();
    addDepartment(false);
}

void TfrmDepartSet::addChild()
{
    m_tree->setFocus();
    addDepartment(true);
}

void TfrmDepartSet::addDepartment(bool asChild)
{
    const bool empty = m_tree->topLevelItemCount() == 0;
    QTreeWidgetItem *node = selectedNode();
    // Without a chosen node there is no place to add to, except in an empty tree, where the first
    // department needs none.
    if (!empty && !node)
        return;
    const QString action = asChild ? u"增加下级部门"_s : u"增加同级部门"_s;
    if (!asChild && node) {
        try {
            // Asked for a sibling only, since a child of the top-level department is allowed. In
            // an empty tree `node` is null and the question is skipped, which lets the first
            // department be created.
            if (Departments::isTopLevel(m_ctx.dm.db(), idOf(node))) {
                refuse(u"顶级部门已经建立，一般为公司集团名称或简称！请增加下级部门！"_s);
                return;
            }
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, failedAction(action));
            return;
        }
    }

    TfrmAddBookType *dialog = departmentDialog(action);
    if (!dialog)
        return;
    dialog->Edit1()->setText(u"0"_s);
    dialog->Edit2()->clear();
    dialog->Edit3()->clear();
    dialog->Memo1()->clear();

    // In an empty tree the new department is the first, top-level one.
    QTreeWidgetItem *parentNode = empty ? nullptr : (asChild ? node : node->parent());
    int id = 0;
    // Declared outside the lambdas because the new node is built from them once the dialog has
    // closed. A refused attempt leaves the dialog open, so `fields` is replaced by each new
    // attempt and ends with the text that was stored.
    Departments::Fields fields;
    // A parent another workstation deleted meanwhile refuses the add; the
    // dialog keeps what was typed, and the tree is read again once it closes.
    bool parentGone = false;
    dialog->execWriting([&] {
        fields = typedFields(*dialog);
        // The failure text is put together after the boxes are read, so it names the department as
        // typed in this attempt.
        return writeFromDialog(*dialog, failedAction(action + u"【"_s + fields.name + u"】"_s), [&] {
            try {
                id = Departments::add(m_ctx.dm.db(), idOf(parentNode), fields);
            } catch (const RowRefused &e) {
                parentGone = e.message() == Departments::kParentGone;
                // Thrown on so that writeFromDialog reports the refusal; this handler just notes
                // whether the parent was the cause.
                throw;
            }
        });
    });
    if (!dialog->isOk) {
        // The card is read again only when the tree could be reloaded; after a failed reload,
        // which has been reported, there is nothing new to show.
        if (parentGone
            && KorvanApplication::runShowingFailure([this] { loadWindowData(); }, failedRead(u"部门设置"_s, false)))
            showCard();
        return;
    }

    // The node is built from the stored fields and the new id and appended last among its
    // siblings, without reading the tree again, so the other branches keep their state.
    QTreeWidgetItem *item = newTreeItem(TreeNode{fields.name, parentNode ? 1 : 0, {}, id}, m_tree);
    if (parentNode) {
        parentNode->addChild(item);
        parentNode->setExpanded(true);
    } else {
        m_tree->addTopLevelItem(item);
    }
    choose(item);
    // choose blocked the signal that normally triggers this read, so it happens exactly once,
    // here.
    showCard();
}

void TfrmDepartSet::editDepartment()
{
    m_tree->setFocus();
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    const int id = idOf(node);
    // Composed before anything is edited, so a failure names the department by the path the
    // operator chose it by.
    const QString failed = failedAction(u"修改部门【"_s + getNodePath(node) + u"】"_s);
    Departments::Fields stored;
    try {
        stored = Departments::readFields(m_ctx.dm.db(), id);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failed);
        return;
    }
    TfrmAddBookType *dialog = departmentDialog(u"修改当前部门"_s);
    if (!dialog)
        return;
    // The name in the tree is both what the box shows and what the edit is compared with. If the
    // tree says A while the database already holds B, leaving A in the box counts as no change to
    // the name.
    stored.name = node->text(0);
    dialog->Edit1()->setText(stored.headcount);
    dialog->Edit2()->setText(stored.name);
    dialog->Edit3()->setText(stored.number);
    dialog->Memo1()->setPlainText(stored.function);
    // Only what the operator changes is written: what another workstation
    // changed meanwhile in the other fields stays.
    Departments::Fields saved;
    dialog->execWriting([&] {
        const Departments::Fields fields = typedFields(*dialog);
        // `stored` stays the same through repeated attempts, so each one is compared with what the
        // dialog opened with and not with an earlier refused text.
        return writeFromDialog(*dialog, failed,
                               [&] { saved = Departments::modify(m_ctx.dm.db(), id, fields, stored); });
    });
    if (!dialog->isOk)
        return;
    // The name handed back by modify goes into the tree, not the text of the box, since the two
    // can differ when the name was left alone.
    node->setText(0, saved.name);
    showCard();
}

void TfrmDepartSet::deleteDepartment()
{
    m_tree->setFocus();
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    const int id = idOf(node);
    try {
        if (Departments::isTopLevel(m_ctx.dm.db(), id)) {
            refuse(u"不能删除顶级部门，请删除下级部门！"_s);
            return;
        }
        if (prompt().ask(u"是否确定删除【"_s + getNodePath(node) + u"】？子部门也将随之删除！"_s,
                         u"删除提示"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
            == Prompt::Answer::No)
            return;
        // The database goes first: if the removal throws, the node and its branch stay in the
        // tree.
        Departments::removeSubtree(m_ctx.dm.db(), id);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedDelete(u"删除部门【"_s + getNodePath(node) + u"】"_s));
        return;
    }
    // The card keeps showing the deleted department until another is chosen.
    const QSignalBlocker quiet(m_tree);
    // Deleting the item takes its whole branch out of the tree and makes the view choose another
    // current node. With signals blocked the card isn't read for that node; m_cardId still holds
    // the deleted id, so a click on it reads the card.
    delete node;
}

void TfrmDepartSet::moveUp()
{
    m_tree->setFocus();
    moveAmongSiblings(-1);
}

void TfrmDepartSet::moveDown()
{
    m_tree->setFocus();
    moveAmongSiblings(1);
}

// Swaps the chosen department with its neighbour, `step` being -1 for up and 1 for down. The first
// node can't go up nor the last one down; both return without a query. The move stays within one
// parent.
void TfrmDepartSet::moveAmongSiblings(int step)
{
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    QTreeWidgetItem *parentNode = node->parent();
    const int index = parentNode ? parentNode->indexOfChild(node) : m_tree->indexOfTopLevelItem(node);
    const QList<int> shown = siblingIds(m_tree, parentNode);
    const int other = index + step;
    if (other < 0 || other >= shown.size())
        return;
    try {
        // The neighbour is passed by the id the operator sees in the tree, not by position. A
        // false result means that nothing was swapped, so the tree stays as it is.
        if (!Departments::swapSiblings(m_ctx.dm.db(), idOf(parentNode), idOf(node), shown.at(other)))
            return;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(
            e, failedAction((step < 0 ? u"上移部门【"_s : u"下移部门【"_s) + getNodePath(node) + u"】"_s));
        return;
    }
    const QSignalBlocker quiet(m_tree);
    if (parentNode)
        parentNode->insertChild(other, parentNode->takeChild(index));
    else
        m_tree->insertTopLevelItem(other, m_tree->takeTopLevelItem(index));
    // Taking a node out of a QTreeWidget loses the expanded state of its branch, so it is opened
    // again; parts the operator had collapsed open as well. The current node is lost too and is
    // set again below.
    expandBelow(node);
    m_tree->setCurrentItem(node);
}

void TfrmDepartSet::openEstablishment()
{
    m_tree->setFocus();
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    auto *dialog = m_ctx.windows.as<TfrmDepartBz>(u"TfrmDepartBz"_s);
    if (!dialog) {
        sayNotAvailable(u"部门编制"_s);
        return;
    }
    // After a save the card shows the department's new posts.
    connect(dialog, &TfrmDepartBz::saved, this, &TfrmDepartSet::showCard, Qt::UniqueConnection);
    dialog->prepare(idOf(node), getNodePath(node));
    dialog->exec();
}

void registerDepartmentEditor(WindowRegistry &windows)
{
    // The window is created when the registry calls the function, with the context given then. The
    // dialog keeps a reference to that context, which must outlive it.
    windows.add(u"TfrmDepartSet"_s, [](ShellContext &ctx) { return new TfrmDepartSet(ctx); });
}
