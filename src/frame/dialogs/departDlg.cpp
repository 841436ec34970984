/*
 * Shows the department tree of the operator's scope and turns the selected node into a department
 * path. Each showing empties the tree and loads it again through loadDepTree(). The button and a
 * double-click both lead to confirmChoice(), where pickDepartment() decides between no node, a
 * path and a refusal; only a path is written to selDep and ends the dialog with a result.
 * Cancelling leaves selDep as it was, so isOk has to be read before it, as choose() does.
 */
#include "departDlg.h"

#include "frame/deppath.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"

#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Take rootDep "总公司" and depRight "总公司\销售部". In a whole-company tree the parentless "总公司" and the
// node with exactly that path both give depRight, while a "销售部" elsewhere goes on to getDepPath(),
// where a thrown DepOutsideScope becomes Outside. In other trees the node's name alone decides
// about the whole scope.
DepartmentPick pickDepartment(const OperatorState &op, const QString &rootDep, const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    const QString text = node->text(0);
    bool wholeScope;
    if (isWholeCompanyTree(node->treeWidget()))
        wholeScope = (!node->parent() && text == rootDep) || getNodePath(node) == op.depRight;
    else
        wholeScope = text == rootDep || text == op.firstDep;
    if (wholeScope)
        return {DepartmentPick::Kind::Chosen, op.depRight};
    try {
        return {DepartmentPick::Kind::Chosen, getDepPath(op, node)};
    } catch (const DepOutsideScope &) {
        return {DepartmentPick::Kind::Outside, {}};
    }
}

TfrmDepart::TfrmDepart(TDataModule1 &dm, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_tree(new QTreeWidget(this))
    , m_select(new QPushButton(u"选中当前部门(&S)"_s, this))
    , m_quit(new QPushButton(u"退出当前操作(&Q)"_s, this))
    , m_note(new QLabel(u"添加修改删除部门到\n【系统设置】-\n【部门设置】"_s, this))
{
    clearOnShow(true);
    setObjectName(u"frmDepart"_s);
    setWindowTitle(u"选择部门"_s);
    resize(300, 420);

    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_select->setObjectName(u"Button1"_s);
    m_select->setAutoDefault(false);
    m_select->setVisible(false);
    m_quit->setObjectName(u"Button6"_s);
    m_quit->setAutoDefault(false);
    m_note->setObjectName(u"Label1"_s);
    m_note->setEnabled(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_select);
    buttons->addWidget(m_quit);
    buttons->addSpacing(16);
    buttons->addWidget(m_note);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);

    connect(m_select, &QPushButton::clicked, this, &TfrmDepart::confirmChoice);
    connect(m_quit, &QPushButton::clicked, this, &TfrmDepart::cancel);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (isButton1Visible())
            m_select->click();
    });
}

QTreeWidgetItem *TfrmDepart::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString TfrmDepart::selectedNodeText() const
{
    const QTreeWidgetItem *node = selectedNode();
    return node ? node->text(0) : QString();
}

void TfrmDepart::setButton1Visible(bool visible)
{
    m_select->setVisible(visible);
}

bool TfrmDepart::isButton1Visible() const
{
    // isVisible() would be false while the dialog itself is not on screen; isHidden() reports the
    // button's own state, so callers can ask before showing.
    return !m_select->isHidden();
}

std::optional<QString> TfrmDepart::choose()
{
    setButton1Visible(true);
    exec();
    if (!isOk || !selectedNode())
        return std::nullopt;
    return selDep;
}

void TfrmDepart::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    formShow();
}

void TfrmDepart::formShow()
{
    // Clearing deletes the items, so a pointer kept from an earlier selectedNode() call dangles
    // from here on. It also keeps the previous nodes from standing in when the load fails.
    m_tree->clear();
    showtw();
    m_tree->expandAll();
}

void TfrmDepart::showtw()
{
    try {
        loadDepTree(m_dm, m_tree);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【部门设置】失败，部门树是空的。"_s);
    }
}

void TfrmDepart::confirmChoice()
{
    const DepartmentPick pick = pickDepartment(m_dm.op, m_dm.rootDep, selectedNode());
    switch (pick.kind) {
    case DepartmentPick::Kind::NoNode:
        return;
    // The dialog stays open with selDep unchanged, so another node can be picked.
    case DepartmentPick::Kind::Outside:
        prompt().message(u"无权操作！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    case DepartmentPick::Kind::Chosen:
        selDep = pick.selDep;
        acceptWithResult();
        return;
    }
}

void TfrmDepart::cancel()
{
    isOk = false;
    // Not reject(), whose override calls back into this method.
    done(QDialog::Rejected);
}

void TfrmDepart::reject()
{
    cancel();
}
