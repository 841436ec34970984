/*
 * Builds the search condition for a sheet from text conditions, number conditions and a range of
 * months. The caller runs prepare first, which fills the field lists from the sheet's
 * specification; each show then resets the inputs but keeps those lists. Picking a field stores
 * its column in findField, which both condition rows share, and adding a condition hands that
 * column with the row's inputs to m_conditions. The visible list is redrawn from m_conditions
 * after each change. Confirming passes the conditions, the months and the operator's department
 * right to SheetQuery, and the accepted parts are left in fromMonth, toMonth and whereStr for the
 * caller.
 */
#include "sheetFindDlg.h"

#include "fieldlists.h"
#include "valuecontrols.h"

#include "frame/dm.h"

#include "platform/db/dberror.h"
#include "platform/text/clock.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datebox.h"
#include "platform/ui/datepartbox.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QComboBox *dropDown(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->addItems(items);
    // Adding items to an empty combo box makes Qt select the first one; -1 takes that back, so
    // nothing appears chosen before the operator picks it.
    c->setCurrentIndex(-1);
    c->setMinimumWidth(90);
    return c;
}

void select(QComboBox *c, const QString &text)
{
    // findText returns -1 for a text that is not in the list, which leaves the box without a
    // selection.
    c->setCurrentIndex(c->findText(text));
}

// The list offers 2006 to 2030. formShow writes the current year as text and does not select an
// item, so that year need not be among the entries.
QComboBox *yearBox(QWidget *parent, const char *name)
{
    QComboBox *c = datePartBox(parent, name);
    for (int year = 2006; year <= 2030; ++year)
        c->addItem(QString::number(year));
    return c;
}

QComboBox *monthBox(QWidget *parent, const char *name)
{
    QComboBox *c = datePartBox(parent, name);
    // Two digits, so March is "03", the same form formShow writes for the current month.
    for (int month = 1; month <= 12; ++month)
        c->addItem(QString::asprintf("%02d", month));
    return c;
}

} // namespace

SheetFindDialog::SheetFindDialog(TDataModule1 &dm, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_conditions(departmentColumns(BuilderKind::Sheet))
{
    // A dialog border without a close icon.
    setWithoutCloseButton(this);
    clearOnShow(true);

    const QStringList joins{cond::kAnd, cond::kOr};
    m_textField = dropDown(this, "ComboBox1");
    m_textOp = dropDown(this, "ComboBox2", cond::textOperators());
    ValueControlActions actions;
    // The value controls get the add actions as callbacks, so a condition can be added from the
    // value box as well as with the button; both ways end in the same method.
    actions.addText = [this] { addTextCondition(); };
    actions.addNumber = [this] { addNumberCondition(); };
    actions.dropQuoteKey = true;
    const ValueControls values = makeValueControls(this, actions);
    values.date->setVisible(false); // a sheet has no date conditions
    m_valueBox = values.text;
    m_valueBox->setMinimumWidth(160);
    m_textJoin = dropDown(this, "ComboBox4", joins);
    m_numberField = dropDown(this, "ComboBox3");
    m_numberOp = dropDown(this, "ComboBox5", cond::numberOperators());
    m_numberValue = values.number;
    m_numberJoin = dropDown(this, "ComboBox6", joins);
    auto *addText = dialogButton(this, "SpeedButton1", u"添加条件(&A)"_s);
    auto *addNumber = dialogButton(this, "SpeedButton2", u"添加条件(&B)"_s);

    m_list = conditionRowsList(this, {u"查询字段"_s, u"查询方法"_s, u"查询内容"_s,
                             u"并且或者"_s, u"sql"_s}, {140, 90, 215, 70});
    auto *deleteOne = dialogButton(this, "SpeedButton3", u"删除条件(&D)"_s);
    auto *deleteAll = dialogButton(this, "SpeedButton4", u"删除全部(&F)"_s);

    m_monthLabel = new QLabel(this);
    m_fromYear = yearBox(this, "ComboBox7");
    m_fromMonth = monthBox(this, "ComboBox8");
    m_toYear = yearBox(this, "ComboBox9");
    m_toMonth = monthBox(this, "ComboBox11");

    auto *accept = dialogButton(this, "BitBtn1", u"确定查询"_s);
    auto *cancel = dialogButton(this, "BitBtn2", u"取消返回"_s);

    auto *grid = new QGridLayout;
    const auto addRow = [this, grid](int row, const QString &label, QList<QWidget *> widgets) {
        grid->addWidget(new QLabel(label, this), row, 0);
        for (int i = 0; i < widgets.size(); ++i)
            grid->addWidget(widgets.at(i), row, i + 1);
    };
    addRow(0, u"文本字段"_s, {m_textField, m_textOp, m_valueBox, m_textJoin, addText});
    addRow(1, u"数值字段"_s, {m_numberField, m_numberOp, m_numberValue, m_numberJoin, addNumber});
    // The label takes column 0 and widget i goes to column i + 1, so the value box, at index 2,
    // sits in column 3. That is the column that takes up spare width; a widget inserted before it
    // would shift this number.
    grid->setColumnStretch(3, 1);

    QHBoxLayout *listRow = listWithButtons(m_list, {deleteOne, deleteAll});

    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(m_monthLabel);
    const QList<std::pair<QWidget *, const char *>> range{
        {m_fromYear, "年"}, {m_fromMonth, "月  至"}, {m_toYear, "年"}, {m_toMonth, "月"}};
    for (const auto &[box, after] : range) {
        monthRow->addWidget(box);
        monthRow->addWidget(new QLabel(QString::fromUtf8(after), this));
    }
    monthRow->addStretch();

    QHBoxLayout *buttonRow = closingButtons({accept, cancel});

    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(listRow, 1);
    main->addLayout(monthRow);
    main->addLayout(buttonRow);
    resize(700, 440);

    // activated is emitted only for a choice made by the user, also when the same entry is picked
    // again. The setCurrentIndex calls in this class therefore do not run the choose methods,
    // which matters because each of those clears the other list.
    connect(m_textField, &QComboBox::activated, this, &SheetFindDialog::chooseTextField);
    connect(m_numberField, &QComboBox::activated, this, &SheetFindDialog::chooseNumberField);
    connect(m_textOp, &QComboBox::activated, m_valueBox, [this] { m_valueBox->setFocus(); });
    connect(m_numberOp, &QComboBox::activated, m_numberValue, [this] { m_numberValue->setFocus(); });
    connect(addText, &QPushButton::clicked, this, &SheetFindDialog::addTextCondition);
    connect(addNumber, &QPushButton::clicked, this, &SheetFindDialog::addNumberCondition);
    connect(deleteOne, &QPushButton::clicked, this, &SheetFindDialog::deleteCondition);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &SheetFindDialog::deleteCondition);
    connect(deleteAll, &QPushButton::clicked, this, &SheetFindDialog::deleteAllConditions);
    connect(accept, &QPushButton::clicked, this, &SheetFindDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &SheetFindDialog::cancel);
}

void SheetFindDialog::prepare(const SheetQuerySpec &spec)
{
    // Read before anything is changed: if the database throws, the exception goes to the caller,
    // and the specification, caption and lists still belong together from the previous
    // preparation.
    const QStringList items = SheetQuery::itemNames(m_dm.db(), spec);
    m_spec = spec;
    setWindowTitle(spec.findCaption);
    m_monthLabel->setText(spec.monthLabel);
    m_textField->clear();
    m_textField->addItems(spec.textFields);
    m_textField->setCurrentIndex(-1);
    m_numberField->clear();
    m_numberField->addItems(items);
    m_numberField->setCurrentIndex(-1);
}

void SheetFindDialog::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    formShow();
}

// Starts each use with today's year and month at both ends of the range, no conditions, the
// operators at "=" and the joins at cond::kAnd. The entries of the field lists stay, since only
// prepare fills them.
void SheetFindDialog::formShow()
{
    const QDate today = Clock::today();
    for (QComboBox *year : {m_fromYear, m_toYear})
        year->setEditText(QString::asprintf("%04d", today.year()));
    for (QComboBox *month : {m_fromMonth, m_toMonth})
        month->setEditText(QString::asprintf("%02d", today.month()));
    findField.clear();
    m_conditions.clear();
    m_list->clear();
    for (QComboBox *c : {m_textField, m_textOp, m_textJoin, m_numberField, m_numberOp, m_numberJoin})
        c->setCurrentIndex(-1);
    select(m_textJoin, cond::kAnd);
    select(m_numberJoin, cond::kAnd);
    select(m_textOp, u"="_s);
    select(m_numberOp, u"="_s);
    m_valueBox->clear();
    m_valueBox->clearEditText();
    m_numberValue->clear();
    m_textField->setFocus();
}

void SheetFindDialog::reject()
{
    isOk = false;
    PickerCall::reject();
}

void SheetFindDialog::refuse(const QString &message, Prompt::Icon icon, QWidget *focus)
{
    prompt().message(message, u"提示"_s, icon);
    if (focus)
        focus->setFocus();
}

void SheetFindDialog::chooseTextField()
{
    // Only one field list shows a choice at a time, because findField holds a single column for
    // both rows. For a text field the displayed name, trimmed, is itself the column.
    m_numberField->setCurrentIndex(-1);
    findField = m_textField->currentText().trimmed();
    fillValueBox();
}

void SheetFindDialog::fillValueBox()
{
    m_valueBox->clear();
    m_valueBox->clearEditText();
    ValueChoice choice;
    try {
        choice = valueChoices(m_dm.db(), BuilderKind::Sheet, findField, m_spec.monthsSql);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取可选的值失败，列表是空的。"_s);
    }
    if (choice.pickDepartment) {
        // An unset callback counts as a cancelled pick.
        const std::optional<QString> dep = pickDepartment ? pickDepartment() : std::nullopt;
        if (!dep)
            return; // the box stays empty and the focus where it is
        m_valueBox->setEditText(*dep);
    } else {
        m_valueBox->addItems(choice.values);
        // Adding the values may have selected the first one; it is deselected so that a value the
        // operator did not choose cannot slip into a condition.
        m_valueBox->setCurrentIndex(-1);
        m_valueBox->clearEditText();
    }
    m_valueBox->setFocus();
}

// Unlike a text field, the displayed item name is not the column; it is looked up for the current
// sheet. A name without a column is refused and deselected, and findField keeps its earlier value.
void SheetFindDialog::chooseNumberField()
{
    m_textField->setCurrentIndex(-1);
    std::optional<QString> column;
    try {
        column = SheetQuery::itemColumn(m_dm.db(), m_spec, m_numberField->currentText().trimmed());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取项目失败，条件没有改变。"_s);
        return;
    }
    if (!column) {
        m_numberField->setCurrentIndex(-1);
        refuse(u"请从下拉列表中选择字段！"_s, Prompt::Icon::Exclamation, m_numberField);
        return;
    }
    findField = *column;
    m_numberValue->setFocus();
}

// Serves both rows: kind selects the widgets to read, and m_conditions.add decides whether the
// input is acceptable. A refusal leaves all inputs as they are and moves the focus to the part it
// names.
void SheetFindDialog::add(FieldKind kind)
{
    const bool text = kind == FieldKind::Text;
    QComboBox *field = text ? m_textField : m_numberField;
    QComboBox *op = text ? m_textOp : m_numberOp;
    QWidget *valueBox = text ? static_cast<QWidget *>(m_valueBox) : m_numberValue;
    const CondInput in{field->currentText(), findField, op->currentText(),
                       text ? m_valueBox->currentText() : m_numberValue->text(), {},
                       (text ? m_textJoin : m_numberJoin)->currentText()};
    if (const std::optional<Refusal> r = m_conditions.add(kind, in)) {
        QWidget *focus = r->focus == Refusal::Focus::FieldList      ? static_cast<QWidget *>(field)
                         : r->focus == Refusal::Focus::OperatorList ? static_cast<QWidget *>(op)
                                                                     : valueBox;
        refuse(r->message, Prompt::Icon::Exclamation, focus);
        return;
    }
    showRows();
    // Only the value is emptied. Field, operator and join stay, and so does findField, so another
    // condition on the same field needs just a new value.
    if (text)
        m_valueBox->clearEditText();
    else
        m_numberValue->clear();
    field->setFocus();
}

void SheetFindDialog::addTextCondition()
{
    add(FieldKind::Text);
}

void SheetFindDialog::addNumberCondition()
{
    add(FieldKind::Number);
}

void SheetFindDialog::showRows()
{
    showConditions(m_list, m_conditions);
}

void SheetFindDialog::clearFieldChoices()
{
    m_textField->setCurrentIndex(-1);
    m_numberField->setCurrentIndex(-1);
}

void SheetFindDialog::deleteCondition()
{
    QTreeWidgetItem *item = m_list->currentItem();
    // An item can be current without being selected, and then nothing is removed. The row's
    // position serves as the index into m_conditions, so the list must show one row per condition
    // in the same order.
    if (item && item->isSelected())
        m_conditions.removeAt(m_list->indexOfTopLevelItem(item));
    clearFieldChoices();
    showRows();
}

void SheetFindDialog::deleteAllConditions()
{
    clearFieldChoices();
    m_conditions.clear();
    showRows();
}

void SheetFindDialog::confirm()
{
    const SheetQuery::MonthRange range{m_fromYear->currentText(), m_fromMonth->currentText(), m_toYear->currentText(),
                                       m_toMonth->currentText()};
    const auto result = SheetQuery::accept(m_conditions, range, m_dm.op.depRight, m_spec);
    // The result holds either a refusal or an accepted query. A refusal returns before the result
    // fields are assigned, so they keep their previous contents and the dialog stays open.
    if (const auto *refusal = std::get_if<SheetQuery::QueryRefusal>(&result)) {
        using F = SheetQuery::QueryRefusal::Focus;
        QComboBox *box = nullptr;
        // Each case sets box, which the code after the switch dereferences; a new Focus value
        // needs its own case here.
        switch (refusal->focus) {
        case F::FieldList:
            box = m_textField;
            break;
        case F::FromYear:
            box = m_fromYear;
            break;
        case F::FromMonth:
            box = m_fromMonth;
            break;
        case F::ToYear:
            box = m_toYear;
            break;
        case F::ToMonth:
            box = m_toMonth;
            break;
        }
        refuse(refusal->message, refusal->icon, box);
        // The year and month text is selected so that typing replaces it. The text field list was
        // created non-editable and has no line edit, hence the test.
        if (box->isEditable())
            box->lineEdit()->selectAll();
        return;
    }
    const auto &accepted = std::get<SheetQuery::AcceptedQuery>(result);
    // The result fields are filled before the dialog is accepted, so they are ready when the
    // caller goes on.
    fromMonth = accepted.fromMonth;
    toMonth = accepted.toMonth;
    whereStr = accepted.whereStr;
    acceptWithResult();
}

void SheetFindDialog::cancel()
{
    // Cleared here as well because the call below names PickerCall::reject and so bypasses this
    // class's own override.
    isOk = false;
    PickerCall::reject();
}
