/*
 * Lets the user assemble a query from text, number and date conditions and a sort order. Picking a
 * field sets selField; an add button then passes that row's controls and selField to m_conditions,
 * which either stores the condition or returns a refusal with a message and a place for the focus.
 * m_conditions holds the real state, and the visible lists are redrawn from it after a change.
 * Derived windows turn it into a result in acceptQuery and can hook into columnOfPick, rowsChanged
 * and formShow. Field lists come from setFieldLists, and each showing starts from an empty query.
 */
#include "querywindow.h"

#include "valuecontrols.h"

#include "frame/dm.h"

#include "platform/db/dberror.h"
#include "platform/text/clock.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datebox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

// The list starts without a selection. The field lists are created without items because
// setFieldLists fills them later.
QComboBox *dropDown(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setMinimumWidth(90);
    return c;
}


// A text that is not in the list gives index -1, which leaves the list without a selection.
void select(QComboBox *c, const QString &text)
{
    c->setCurrentIndex(c->findText(text));
}

} // namespace

// Creates and wires the controls only. The fields arrive through setFieldLists, and formShow sets
// the starting values at each showing.
QueryBuilderWindow::QueryBuilderWindow(TDataModule1 &dm, BuilderKind kind, const ButtonNames &names,
                                       const QString &acceptCaption, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_kind(kind)
    , m_conditions(departmentColumns(kind))
{
    // A dialog border without a close icon.
    setWithoutCloseButton(this);
    clearOnShow(true);

    const QStringList joins{cond::kAnd, cond::kOr};
    m_textField = dropDown(this, "ComboBox1");
    m_textOp = dropDown(this, "ComboBox2", cond::textOperators());
    // The value controls reach this window only through these callbacks, which end in the same
    // methods as the add buttons.
    ValueControlActions actions;
    actions.addText = [this] { addTextCondition(); };
    actions.addNumber = [this] { addNumberCondition(); };
    // With the date dialog wired, a click on the picker opens it.
    actions.dateDialogAtHand = [this] { return static_cast<bool>(pickDate); };
    // pickDate is looked up at the time of the click, so it may be assigned after construction.
    actions.clickDate = [this] { chooseDate(); };
    const ValueControls values = makeValueControls(this, actions);
    m_valueBox = values.text;
    m_valueBox->setMinimumWidth(140);
    m_textJoin = dropDown(this, "ComboBox4", joins);
    m_numberField = dropDown(this, "ComboBox3");
    m_numberOp = dropDown(this, "ComboBox5", cond::numberOperators());
    m_numberValue = values.number;
    m_numberJoin = dropDown(this, "ComboBox6", joins);
    m_dateField = dropDown(this, "ComboBox7");
    m_dateOp = dropDown(this, "ComboBox8", cond::numberOperators());
    m_datePicker = values.date;
    m_dateJoin = dropDown(this, "ComboBox9", joins);

    auto *addText = dialogButton(this, names.addText, u"添加条件(&A)"_s);
    auto *addNumber = dialogButton(this, names.addNumber, u"添加条件(&B)"_s);
    auto *addDate = dialogButton(this, names.addDate, u"添加条件(&C)"_s);

    m_list = conditionRowsList(this, {u"查询字段"_s, u"查询方法"_s, u"查询内容"_s,
                             u"并且或者"_s, u"sql"_s}, {130, -1, 160});
    QFont listFont = m_list->font();
    listFont.setBold(true);
    m_list->setFont(listFont);
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Text, Qt::blue);
    m_list->setPalette(listPalette);
    auto *deleteOne = dialogButton(this, names.deleteOne, u"删除条件(&D)"_s);
    auto *deleteAll = dialogButton(this, names.deleteAll, u"删除全部(&F)"_s);

    m_sortField = dropDown(this, "ComboBox11");
    m_sortDir = dropDown(this, "ComboBox12", {cond::kAscending, cond::kDescending});
    auto *addSort = dialogButton(this, "SpeedButton6", u"添加排序(&P)"_s);
    auto *deleteSort = dialogButton(this, "SpeedButton7", u"删除排序(&O)"_s);
    m_sortList = new QListWidget(this);
    m_sortList->setObjectName(u"ListBox1"_s);
    m_sortList->setMaximumHeight(70);

    m_accept = dialogButton(this, "BitBtn1", acceptCaption);
    m_cancel = dialogButton(this, "BitBtn2", u"取消返回"_s);

    auto *grid = new QGridLayout;
    // Column 0 holds the label, so widget i goes to column i + 1; the five widgets of each row
    // fill columns 1 to 5 and line up across the three rows.
    const auto addRow = [grid](int row, const QString &label, QList<QWidget *> widgets) {
        grid->addWidget(new QLabel(label), row, 0);
        for (int i = 0; i < widgets.size(); ++i)
            grid->addWidget(widgets.at(i), row, i + 1);
    };
    addRow(0, u"文本字段"_s, {m_textField, m_textOp, m_valueBox, m_textJoin, addText});
    addRow(1, u"数值字段"_s, {m_numberField, m_numberOp, m_numberValue, m_numberJoin, addNumber});
    addRow(2, u"日期字段"_s, {m_dateField, m_dateOp, m_datePicker, m_dateJoin, addDate});

    QHBoxLayout *listRow = listWithButtons(m_list, {deleteOne, deleteAll});

    auto *sortRow = new QHBoxLayout;
    sortRow->addWidget(new QLabel(u"排序字段"_s));
    sortRow->addWidget(m_sortField, 1);
    sortRow->addWidget(new QLabel(u"排序方法"_s));
    sortRow->addWidget(m_sortDir);
    sortRow->addWidget(addSort);
    sortRow->addWidget(deleteSort);

    // Stays empty here; it keeps a place between the condition list and the sort row for further
    // controls.
    m_extra = new QVBoxLayout;
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_accept);
    m_buttonRow->addWidget(m_cancel);

    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(listRow, 1);
    main->addLayout(m_extra);
    main->addLayout(sortRow);
    main->addWidget(m_sortList);
    main->addLayout(m_buttonRow);
    resize(660, 500);

    // activated fires on the user's picks only. That lets chooseField, formShow and the delete
    // methods reset the lists with setCurrentIndex without starting another pick.
    connect(m_textField, &QComboBox::activated, this, &QueryBuilderWindow::chooseTextField);
    connect(m_numberField, &QComboBox::activated, this, &QueryBuilderWindow::chooseNumberField);
    connect(m_dateField, &QComboBox::activated, this, &QueryBuilderWindow::chooseDateField);
    connect(m_sortField, &QComboBox::activated, this, &QueryBuilderWindow::chooseSortField);
    connect(m_textOp, &QComboBox::activated, this, &QueryBuilderWindow::focusTextValue);
    connect(m_numberOp, &QComboBox::activated, this, &QueryBuilderWindow::focusNumberValue);
    connect(addText, &QPushButton::clicked, this, &QueryBuilderWindow::addTextCondition);
    connect(addNumber, &QPushButton::clicked, this, &QueryBuilderWindow::addNumberCondition);
    connect(addDate, &QPushButton::clicked, this, &QueryBuilderWindow::addDateCondition);
    connect(deleteOne, &QPushButton::clicked, this, &QueryBuilderWindow::deleteCondition);
    // A double click first makes its row the current one, and that is the row deleteCondition
    // looks at.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QueryBuilderWindow::deleteCondition);
    connect(deleteAll, &QPushButton::clicked, this, &QueryBuilderWindow::deleteAllConditions);
    connect(addSort, &QPushButton::clicked, this, &QueryBuilderWindow::addSort);
    connect(deleteSort, &QPushButton::clicked, this, &QueryBuilderWindow::deleteSort);
    connect(m_accept, &QPushButton::clicked, this, &QueryBuilderWindow::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QueryBuilderWindow::cancel);
    // The shortcut belongs to the window, so F3 accepts whichever of its controls has the focus.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, &QueryBuilderWindow::confirm);
}

void QueryBuilderWindow::setFieldLists(const FieldLists &lists)
{
    // The copy is kept because derived windows pass these columns to the expression check on
    // accept.
    m_lists = lists;
    const QList<std::pair<QComboBox *, const QStringList *>> pairs{
        {m_textField, &lists.text}, {m_numberField, &lists.number}, {m_dateField, &lists.date}, {m_sortField, &lists.sort}};
    for (const auto &[combo, items] : pairs) {
        combo->clear();
        combo->addItems(*items);
        // Filling an empty combo box selects its first item. Without this reset a field would look
        // chosen although no pick had set selField.
        combo->setCurrentIndex(-1);
    }
}

void QueryBuilderWindow::showEvent(QShowEvent *event)
{
    // The reset follows the base class's handling, so formShow has the last word on the starting
    // state.
    PickerCall::showEvent(event);
    formShow();
}

void QueryBuilderWindow::formShow()
{
    // Forgets the last accept, so closing the window without a new one does not pass for a result.
    isOk = false;
    // Conditions and sort order are cleared by separate calls, and so are the two lists that show
    // them; leaving one out would show rows that no longer count, or hide rows that do.
    m_conditions.clear();
    m_conditions.clearSort();
    m_list->clear();
    m_sortList->clear();
    for (QComboBox *c : {m_textField, m_numberField, m_dateField, m_sortField})
        c->setCurrentIndex(-1);
    // With "and" and "=" preselected, a condition needs only a field and a value.
    for (QComboBox *c : {m_textJoin, m_numberJoin, m_dateJoin})
        select(c, cond::kAnd);
    for (QComboBox *c : {m_textOp, m_numberOp, m_dateOp})
        select(c, u"="_s);
    select(m_sortDir, cond::kAscending);
    m_valueBox->clear();
    m_valueBox->clearEditText();
    m_numberValue->clear();
    // The picker starts on today's date and not empty, so a date condition can be added without
    // touching it.
    m_datePicker->setDate(Clock::today());
    m_textField->setFocus();
}

void QueryBuilderWindow::reject()
{
    isOk = false;
    PickerCall::reject();
}

void QueryBuilderWindow::refuse(const QString &message, QWidget *focus)
{
    // The message comes first, so the focus is set when the user returns to the window. A null
    // focus leaves it where it is.
    prompt().message(message, kCaption, Prompt::Icon::Exclamation);
    if (focus)
        focus->setFocus();
}

void QueryBuilderWindow::refuse(const Refusal &refusal, FieldKind kind)
{
    // A refusal names only the role of the control; together with the kind it gives the widget.
    // Value with FieldKind::Date, for example, leads to m_datePicker. SortList ignores the kind,
    // as there is one sort list.
    QWidget *focus = nullptr;
    switch (refusal.focus) {
    case Refusal::Focus::FieldList:
        focus = kind == FieldKind::Text ? m_textField : kind == FieldKind::Number ? m_numberField : m_dateField;
        break;
    case Refusal::Focus::OperatorList:
        focus = kind == FieldKind::Text ? m_textOp : kind == FieldKind::Number ? m_numberOp : m_dateOp;
        break;
    case Refusal::Focus::Value:
        focus = kind == FieldKind::Text     ? static_cast<QWidget *>(m_valueBox)
            : kind == FieldKind::Number ? static_cast<QWidget *>(m_numberValue)
                                        : static_cast<QWidget *>(m_datePicker);
        break;
    case Refusal::Focus::SortList:
        focus = m_sortField;
        break;
    }
    refuse(refusal.message, focus);
}

// By default the picked text is itself the column name. An override may map it to another name, or
// return nullopt to end the pick.
std::optional<QString> QueryBuilderWindow::columnOfPick(QComboBox *, const QString &picked)
{
    return picked;
}

void QueryBuilderWindow::chooseField(QComboBox *list)
{
    // Only one of the four lists shows a field, so selField belongs to it.
    for (QComboBox *c : {m_textField, m_numberField, m_dateField, m_sortField}) {
        if (c != list)
            c->setCurrentIndex(-1);
    }
    std::optional<QString> column;
    try {
        column = columnOfPick(list, list->currentText().trimmed());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取项目失败，条件没有改变。"_s);
        return;
    }
    // Without a column the pick ends here: selField keeps its value and the focus is not moved on.
    if (!column)
        return;
    selField = *column;
    // The focus goes to the next thing to fill in: the value for a number, the operator for a
    // date, the direction for a sort field. A text field first needs its list of values, which
    // fillValueBox loads.
    if (list == m_numberField)
        m_numberValue->setFocus();
    else if (list == m_dateField)
        m_dateOp->setFocus();
    else if (list == m_sortField)
        m_sortDir->setFocus();
    else
        fillValueBox(selField);
}

void QueryBuilderWindow::fillValueBox(const QString &column)
{
    // The old entries belong to the previous column. They go before the read, so a failed read
    // cannot leave them on offer for the new one.
    m_valueBox->clear();
    m_valueBox->clearEditText();
    ValueChoice choice;
    try {
        choice = valueChoices(m_dm.db(), m_kind, column);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取可选的值失败，列表是空的。"_s);
    }
    if (choice.pickDepartment) {
        // pickDepartment is an optional callback; when it is not set, the result is the same as a
        // cancelled choice.
        const std::optional<QString> dep = pickDepartment ? pickDepartment() : std::nullopt;
        if (!dep)
            return; // the box stays empty and the focus stays where it is
        m_valueBox->setEditText(*dep);
    } else {
        m_valueBox->addItems(choice.values);
        // addItems on an empty box selects the first value, which the user did not choose, so the
        // selection and the text are cleared again.
        m_valueBox->setCurrentIndex(-1);
        m_valueBox->clearEditText();
    }
    m_valueBox->setFocus();
}

// This slot and the next three only name their list; chooseField does the work for all four.
void QueryBuilderWindow::chooseTextField()
{
    chooseField(m_textField);
}

void QueryBuilderWindow::chooseNumberField()
{
    chooseField(m_numberField);
}

void QueryBuilderWindow::chooseDateField()
{
    chooseField(m_dateField);
}

void QueryBuilderWindow::chooseSortField()
{
    chooseField(m_sortField);
}

void QueryBuilderWindow::focusTextValue()
{
    m_valueBox->setFocus();
}

void QueryBuilderWindow::focusNumberValue()
{
    m_numberValue->setFocus();
}

void QueryBuilderWindow::add(FieldKind kind)
{
    // Each kind fills just its own value: text and number conditions leave the date empty, a date
    // condition leaves the text empty. An empty date picker yields an invalid QDate, which is left
    // to m_conditions.add to judge.
    CondInput in;
    switch (kind) {
    case FieldKind::Text:
        in = {m_textField->currentText(), selField, m_textOp->currentText(), m_valueBox->currentText(), {}, m_textJoin->currentText()};
        break;
    case FieldKind::Number:
        in = {m_numberField->currentText(), selField, m_numberOp->currentText(), m_numberValue->text(), {},
              m_numberJoin->currentText()};
        break;
    case FieldKind::Date:
        in = {m_dateField->currentText(), selField, m_dateOp->currentText(), {}, m_datePicker->date().value_or(QDate()), m_dateJoin->currentText()};
        break;
    }
    // On a refusal the controls keep their contents, so the user can correct the entry instead of
    // typing it again.
    if (const std::optional<Refusal> r = m_conditions.add(kind, in)) {
        refuse(*r, kind);
        return;
    }
    // The list is redrawn before the hook runs, so an override of rowsChanged finds both
    // m_conditions and the list up to date.
    showRows();
    rowsChanged();
    // Only the value is emptied. Field, operator and selField stay, so a second condition on the
    // same field needs just a new value. After a date condition nothing is reset, and the date
    // stays too.
    if (kind == FieldKind::Text) {
        m_valueBox->clearEditText();
        m_textField->setFocus();
    } else if (kind == FieldKind::Number) {
        m_numberValue->clear();
        m_numberField->setFocus();
    }
}

void QueryBuilderWindow::addTextCondition()
{
    add(FieldKind::Text);
}

void QueryBuilderWindow::addNumberCondition()
{
    add(FieldKind::Number);
}

void QueryBuilderWindow::addDateCondition()
{
    add(FieldKind::Date);
}

void QueryBuilderWindow::showRows()
{
    showConditions(m_list, m_conditions);
}

void QueryBuilderWindow::deleteCondition()
{
    if (m_conditions.isEmpty())
        return;
    QTreeWidgetItem *item = m_list->currentItem();
    // The item's position in the list is used as the index of the condition, so showRows must keep
    // one top-level item per condition in the same order. Without a selected row nothing is
    // removed.
    if (item && item->isSelected())
        m_conditions.removeAt(m_list->indexOfTopLevelItem(item));
    for (QComboBox *c : {m_textField, m_numberField, m_dateField})
        c->setCurrentIndex(-1);
    showRows();
    rowsChanged();
}

void QueryBuilderWindow::deleteAllConditions()
{
    // Done before the test for an empty list, so the button resets the field picks even when there
    // is nothing to delete. The sort order is left alone.
    for (QComboBox *c : {m_textField, m_numberField, m_dateField})
        c->setCurrentIndex(-1);
    if (m_conditions.isEmpty())
        return;
    m_conditions.clear();
    showRows();
    rowsChanged();
}

void QueryBuilderWindow::addSort()
{
    // selField is shared with the condition rows; it fits here because chooseField empties the
    // other field lists when a sort field is picked. rowsChanged is not called, since no condition
    // changes.
    if (const std::optional<Refusal> r =
            m_conditions.addSort(m_sortField->currentText(), selField, m_sortDir->currentText())) {
        refuse(r->message, m_sortField);
        return;
    }
    m_sortList->clear();
    m_sortList->addItems(m_conditions.sortDisplay());
}

void QueryBuilderWindow::deleteSort()
{
    // Removes the whole sort order, not a single entry.
    m_conditions.clearSort();
    m_sortList->clear();
    m_sortField->setCurrentIndex(-1);
}

void QueryBuilderWindow::chooseDate()
{
    if (!pickDate)
        return;
    // An empty picker passes an invalid QDate as the starting date; nullopt in return means no
    // date was chosen, and nothing changes.
    const std::optional<QDate> date = pickDate(m_datePicker->date().value_or(QDate()));
    if (!date)
        return;
    // The picker must be set first, because addDateCondition reads the date from it. Choosing a
    // date thus adds the condition at once, with the field and operator that are set.
    m_datePicker->setDate(*date);
    addDateCondition();
}

void QueryBuilderWindow::confirm()
{
    // The window closes only if the override gets as far as acceptWithResult; after a refusal it
    // stays open with its rows.
    acceptQuery();
}

void QueryBuilderWindow::cancel()
{
    // Cleared here as well, because the next call goes straight to the base class and passes by
    // this class's own reject.
    isOk = false;
    PickerCall::reject();
}
