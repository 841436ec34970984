/*
 * Lets the operator collect new values for items of a sheet and hands the accepted list to the
 * caller, writing nothing to the database itself. prepare has to run first, because it supplies
 * the sheet description and the items to choose from. Choosing an item looks up its column into
 * updField, addAssignment passes item, column and value to SheetAssignments, and showRows redraws
 * the list from there. confirm copies the pending rows into setStr and accepted; cancelling leaves
 * both as the last acceptance set them.
 */
#include "sheetUpdateDlg.h"

#include "frame/dm.h"

#include "platform/db/dberror.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// m_rows starts with an empty description, so no item column can be resolved for a formula until
// prepare replaces it.
SheetUpdateDialog::SheetUpdateDialog(TDataModule1 &dm, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_rows(SheetQuerySpec{})
{
    // A dialog border without a close icon.
    setWithoutCloseButton(this);
    clearOnShow(true);

    m_item = new QComboBox(this);
    m_item->setObjectName(u"ComboBox3"_s);
    m_item->setEditable(false);
    m_item->setMinimumWidth(130);
    m_value = new QLineEdit(this);
    m_value->setObjectName(u"Edit2"_s);
    m_value->setToolTip(u"敲回车"_s);
    auto *add = dialogButton(this, "SpeedButton1", u"添加内容(&A)"_s);

    m_list = conditionRowsList(this, {u"字段名称"_s, u"修改的内容"_s, u"sql"_s}, {150, 250});
    auto *deleteOne = dialogButton(this, "SpeedButton2", u"删除当前(&D)"_s);
    auto *deleteAll = dialogButton(this, "SpeedButton3", u"删除全部(&F)"_s);

    auto *accept = dialogButton(this, "BitBtn1", u"确定修改"_s);
    auto *cancel = dialogButton(this, "BitBtn2", u"取消返回"_s);

    auto *itemRow = new QHBoxLayout;
    itemRow->addWidget(new QLabel(u"修改字段"_s, this));
    itemRow->addWidget(m_item);
    itemRow->addWidget(m_value, 1);
    itemRow->addWidget(add);

    QHBoxLayout *listRow = listWithButtons(m_list, {deleteOne, deleteAll});

    QHBoxLayout *buttonRow = closingButtons({accept, cancel});

    auto *main = new QVBoxLayout(this);
    main->addLayout(itemRow);
    main->addLayout(listRow, 1);
    main->addLayout(buttonRow);
    resize(560, 380);

    // activated fires for the operator's choice only, so the setCurrentIndex(-1) calls in this
    // class start no lookup.
    connect(m_item, &QComboBox::activated, this, &SheetUpdateDialog::chooseItem);
    connect(m_value, &QLineEdit::returnPressed, this, &SheetUpdateDialog::addAssignment);
    connect(add, &QPushButton::clicked, this, &SheetUpdateDialog::addAssignment);
    connect(deleteOne, &QPushButton::clicked, this, &SheetUpdateDialog::deleteAssignment);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &SheetUpdateDialog::deleteAssignment);
    connect(deleteAll, &QPushButton::clicked, this, &SheetUpdateDialog::deleteAllAssignments);
    connect(accept, &QPushButton::clicked, this, &SheetUpdateDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &SheetUpdateDialog::cancel);
}

void SheetUpdateDialog::prepare(const SheetQuerySpec &spec, const QString &caption)
{
    // The read comes before any member changes, so a DbError leaves the earlier sheet, rows and
    // caption in place.
    const QStringList items = SheetQuery::itemNames(m_dm.db(), spec);
    m_spec = spec;
    m_rows = SheetAssignments(spec);
    setWindowTitle(caption);
    m_item->clear();
    m_item->addItems(items);
    m_item->setCurrentIndex(-1);
}

void SheetUpdateDialog::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    // Each showing starts with no pending rows, while setStr and accepted keep the last accepted
    // result.
    updField.clear();
    m_rows.clear();
    showRows();
    m_item->setCurrentIndex(-1);
    m_value->clear();
    m_item->setFocus();
}

void SheetUpdateDialog::reject()
{
    isOk = false;
    PickerCall::reject();
}

void SheetUpdateDialog::refuse(const QString &message, QWidget *focus)
{
    prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
    focus->setFocus();
}

void SheetUpdateDialog::chooseItem()
{
    std::optional<QString> column;
    try {
        // The column is read from the database at each choice, since the item may have been
        // renamed or deleted after prepare filled the box.
        column = SheetQuery::itemColumn(m_dm.db(), m_spec, m_item->currentText().trimmed());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取项目失败，没有改变任何内容。"_s);
        return;
    }
    if (!column) {
        // Clearing the choice makes addAssignment pass an empty column, so an updField left from
        // an earlier item cannot be paired with this one.
        m_item->setCurrentIndex(-1);
        refuse(u"请从下拉列表中选择字段！"_s, m_item);
        return;
    }
    updField = *column;
    m_value->setFocus();
}

void SheetUpdateDialog::addAssignment()
{
    const QString item = m_item->currentText();
    // updField outlives a successful add, which resets the box; the empty column sent for an empty
    // item keeps that old value from being used again.
    if (const std::optional<Refusal> r = m_rows.add(item, item.trimmed().isEmpty() ? QString() : updField, m_value->text())) {
        refuse(r->message, r->focus == Refusal::Focus::FieldList ? static_cast<QWidget *>(m_item) : m_value);
        return;
    }
    showRows();
    m_item->setCurrentIndex(-1);
    m_value->clear();
    m_item->setFocus();
}

void SheetUpdateDialog::showRows()
{
    // The list is rebuilt in the order of m_rows, and deleteAssignment relies on this when it uses
    // a list index as a row index.
    m_list->clear();
    for (const SheetAssignments::Row &r : m_rows.rows())
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{r.item, r.value, r.sql}));
}

void SheetUpdateDialog::deleteAssignment()
{
    QTreeWidgetItem *item = m_list->currentItem();
    // An item can be current without being selected; then no row is removed and only the item
    // choice is reset.
    if (item && item->isSelected())
        m_rows.removeAt(m_list->indexOfTopLevelItem(item));
    m_item->setCurrentIndex(-1);
    showRows();
}

void SheetUpdateDialog::deleteAllAssignments()
{
    m_item->setCurrentIndex(-1);
    m_rows.clear();
    showRows();
}

void SheetUpdateDialog::confirm()
{
    if (m_rows.isEmpty()) {
        refuse(u"查询条件不能为空！"_s, m_item);
        return;
    }
    // The result fields are filled before acceptWithResult, so they are complete by the time
    // acceptance is signalled.
    setStr = m_rows.setStr();
    accepted = m_rows.rows();
    acceptWithResult();
}

void SheetUpdateDialog::cancel()
{
    isOk = false;
    PickerCall::reject();
}
