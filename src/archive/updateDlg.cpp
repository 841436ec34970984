/*
 * Lets the operator collect new values for archive fields as a list of pending assignments and
 * hands that list to the caller. Choosing a field looks up its column, which is kept in
 * curColName; the matching add method then joins title, column, kind and value into a row of
 * m_pending. The tree widget is only a view, rebuilt from m_pending after each change. The caller
 * runs prepare to fill the field lists before showing the dialog, since showing resets the input
 * but not those items. Confirming copies the pending rows into assignments and setList.
 */
#include "updateDlg.h"

#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/inputDateDlg.h"
#include "frame/dm.h"
#include "frame/query/fieldlists.h"
#include "frame/query/valuecontrols.h"
#include "frame/shell/shellcontext.h"

#include "platform/db/db.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datebox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using BatchModify::Assignment;
using BatchModify::Kind;

namespace {

// Not editable, so the current text is either one of the items or empty, and the add methods can
// read an empty text as no field chosen.
QComboBox *fieldList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->setMinimumWidth(130);
    return c;
}

} // namespace

TfrmUpdate::TfrmUpdate(ShellContext &ctx, QWidget *parent)
    : PickerCall(parent)
    , m_ctx(ctx)
{
    setObjectName(u"frmUpdate"_s);
    setWindowTitle(u"人事档案_批量修改"_s);
    // A dialog border without a close icon.
    setWithoutCloseButton(this);
    clearOnShow(true);

    m_textField = fieldList(this, "ComboBox1");
    ValueControlActions actions;
    // The value controls call back into the same slots as the add buttons, so both ways of adding
    // run the same checks.
    actions.addText = [this] { addTextAssignment(); };
    actions.addNumber = [this] { addNumberAssignment(); };
    // With the date dialog at hand, a click on the picker opens it.
    actions.dateDialogAtHand = [this] { return m_ctx.windows.has(u"TfrmInputDate"_s); };
    actions.clickDate = [this] { chooseDate(); };
    // A text value never holds a typed quote.
    actions.dropQuoteKey = true;
    // The controls are built by a shared helper and only placed here; the members keep plain
    // pointers to them for the slots.
    const ValueControls values = makeValueControls(this, actions);
    m_valueBox = values.text;
    m_valueBox->setMinimumWidth(200);
    m_numberField = fieldList(this, "ComboBox3");
    m_numberValue = values.number;
    m_dateField = fieldList(this, "ComboBox7");
    m_datePicker = values.date;

    auto *addText = dialogButton(this, "SpeedButton6", u"添加内容(&A)"_s);
    auto *addNumber = dialogButton(this, "SpeedButton7", u"添加内容(&B)"_s);
    auto *addDate = dialogButton(this, "SpeedButton8", u"添加内容(&C)"_s);

    m_list = conditionRowsList(this, {u"字段名称"_s, u"修改的内容"_s, u"sql"_s}, {150, 250});
    auto *deleteOne = dialogButton(this, "SpeedButton9", u"删除当前(&D)"_s);
    auto *deleteAll = dialogButton(this, "SpeedButton10", u"删除全部(&F)"_s);

    auto *accept = dialogButton(this, "BitBtn1", u"确定【F3】"_s);
    auto *cancel = dialogButton(this, "BitBtn2", u"取消返回"_s);

    auto *grid = new QGridLayout;
    // Each entry becomes one grid row: label, field list, value control, add button. The value
    // control sits in column 2, the one that takes the spare width.
    const QList<std::tuple<QString, QWidget *, QWidget *, QWidget *>> rows{
        {u"文本字段"_s, m_textField, m_valueBox, addText},
        {u"数值字段"_s, m_numberField, m_numberValue, addNumber},
        {u"日期字段"_s, m_dateField, m_datePicker, addDate},
    };
    for (int r = 0; r < rows.size(); ++r) {
        const auto &[label, field, value, add] = rows.at(r);
        grid->addWidget(new QLabel(label, this), r, 0);
        grid->addWidget(field, r, 1);
        grid->addWidget(value, r, 2);
        grid->addWidget(add, r, 3);
    }
    grid->setColumnStretch(2, 1);

    QHBoxLayout *listRow = listWithButtons(m_list, {deleteOne, deleteAll});

    QHBoxLayout *buttonRow = closingButtons({accept, cancel});

    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(listRow, 1);
    main->addLayout(buttonRow);
    resize(620, 420);

    // activated fires only on a choice by the user, not on setCurrentIndex from code. The slots
    // clear the field lists themselves, so with currentIndexChanged each clearing would start
    // another column lookup.
    connect(m_textField, &QComboBox::activated, this, &TfrmUpdate::chooseTextField);
    connect(m_numberField, &QComboBox::activated, this, &TfrmUpdate::chooseNumberField);
    connect(m_dateField, &QComboBox::activated, this, &TfrmUpdate::chooseDateField);
    connect(addText, &QPushButton::clicked, this, &TfrmUpdate::addTextAssignment);
    connect(addNumber, &QPushButton::clicked, this, &TfrmUpdate::addNumberAssignment);
    connect(addDate, &QPushButton::clicked, this, &TfrmUpdate::addDateAssignment);
    connect(deleteOne, &QPushButton::clicked, this, &TfrmUpdate::deleteAssignment);
    // The signal's item and column are dropped; deleteAssignment works on the current, selected
    // row, which is the one double-clicked.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmUpdate::deleteAssignment);
    connect(deleteAll, &QPushButton::clicked, this, &TfrmUpdate::deleteAllAssignments);
    connect(accept, &QPushButton::clicked, this, &TfrmUpdate::confirm);
    connect(cancel, &QPushButton::clicked, this, &TfrmUpdate::cancel);
    // The shortcut works wherever the focus is within the dialog and takes the same path as the
    // button, including the test for an empty list.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, &TfrmUpdate::confirm);
}

void TfrmUpdate::prepare(const QString &caption, const QStringList &text, const QStringList &number, const QStringList &date)
{
    setWindowTitle(caption);
    const QList<std::pair<QComboBox *, const QStringList *>> lists{
        {m_textField, &text}, {m_numberField, &number}, {m_dateField, &date}};
    for (const auto &[combo, items] : lists) {
        combo->clear();
        combo->addItems(*items);
        // Adding items to an empty combo box selects the first one, so the selection has to be
        // removed after the items are in. Otherwise a field would look chosen although no column
        // was looked up for it.
        combo->setCurrentIndex(-1);
    }
}

void TfrmUpdate::showEvent(QShowEvent *event)
{
    // The base class handles the event first; the reset follows on every show, so a reused dialog
    // does not start with the rows of its last use.
    PickerCall::showEvent(event);
    formShow();
}

void TfrmUpdate::formShow()
{
    // Resets the input state only. assignments and setList are left alone, as they belong to the
    // last confirmed result. m_pending is emptied before showRows, which draws whatever it holds.
    curColName.clear();
    isOk = false;
    m_pending.clear();
    showRows();
    clearFieldLists();
    m_valueBox->clear();
    // The value box is editable, so its typed text is cleared along with its items.
    m_valueBox->clearEditText();
    m_numberValue->clear();
    m_datePicker->setDate(Clock::today());
    m_textField->setFocus();
}

void TfrmUpdate::reject()
{
    // QDialog sends Esc here as well, and cancel() calls it too, so each of these ways out leaves
    // isOk false.
    isOk = false;
    PickerCall::reject();
}

void TfrmUpdate::refuse(const QString &message, QWidget *focus)
{
    // The focus moves after the message has been shown, so the operator lands in the control that
    // needs correcting.
    prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
    if (focus)
        focus->setFocus();
}

void TfrmUpdate::clearFieldLists()
{
    // curColName keeps its value here. The add methods refuse an empty title before they read it,
    // so a cleared list cannot add a row with the column chosen earlier.
    for (QComboBox *c : {m_textField, m_numberField, m_dateField})
        c->setCurrentIndex(-1);
}

void TfrmUpdate::chooseField(QComboBox *list)
{
    // One field is current at a time: curColName belongs to it.
    for (QComboBox *c : {m_textField, m_numberField, m_dateField}) {
        // Clearing the other two lists leaves one title at most, so the title an add method reads
        // and the column in curColName come from the same choice.
        if (c != list)
            c->setCurrentIndex(-1);
    }
    std::optional<QString> column;
    try {
        column = BatchModify::columnOfTitle(m_ctx.dm.db(), list->currentText());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取项目失败，条件没有改变。"_s);
        return;
    }
    // A title without a column is taken back from the list, and curColName is not touched. With
    // the title gone, the add method refuses until a field is chosen again.
    if (!column) {
        prompt().message(u"请从下拉列表中选择字段！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        list->setCurrentIndex(-1);
        list->setFocus();
        return;
    }
    // Set before the value controls are prepared, because fillValueBox looks up its choices by
    // this column.
    curColName = *column;
    if (list == m_numberField)
        m_numberValue->setFocus();
    else if (list == m_dateField)
        m_datePicker->setFocus();
    else
        fillValueBox();
}

void TfrmUpdate::fillValueBox()
{
    // Emptied before the lookup, so values offered for the previous field cannot remain if reading
    // fails or the department dialog is left without a choice.
    m_valueBox->clear();
    m_valueBox->clearEditText();
    ValueChoice choice;
    try {
        choice = valueChoices(m_ctx.dm.db(), BuilderKind::Archive, curColName);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取可选的值失败，列表是空的。"_s);
    }
    if (choice.pickDepartment) {
        auto *picker = m_ctx.windows.as<TfrmDepart>(u"TfrmDepart"_s);
        // A missing picker window and a cancelled choice both end as nullopt and are handled
        // alike.
        const std::optional<QString> department = picker ? picker->choose() : std::nullopt;
        if (!department)
            return; // the box stays empty and the focus stays where it is
        m_valueBox->setEditText(*department);
    } else {
        m_valueBox->addItems(choice.values);
        // As in prepare, the first added item would become current and its text would stand in the
        // edit line as if entered. Selection and text are both cleared, so the operator has to
        // choose or type a value.
        m_valueBox->setCurrentIndex(-1);
        m_valueBox->clearEditText();
    }
    m_valueBox->setFocus();
}

void TfrmUpdate::chooseTextField()
{
    chooseField(m_textField);
}

void TfrmUpdate::chooseNumberField()
{
    chooseField(m_numberField);
}

void TfrmUpdate::chooseDateField()
{
    chooseField(m_dateField);
}

void TfrmUpdate::addTextAssignment()
{
    const QString title = m_textField->currentText().trimmed();
    if (title.isEmpty()) {
        refuse(u"请选择要修改的字段！"_s, m_textField);
        return;
    }
    const QString value = m_valueBox->currentText();
    // Trimming serves only this test. A value of blanks is refused, but " 男" is stored with its
    // leading blank, unlike a number, which is trimmed before it is stored.
    if (value.trimmed().isEmpty()) {
        refuse(u"请输入要修改的内容！"_s, m_valueBox);
        return;
    }
    const Assignment row{.title = title, .column = curColName, .kind = Kind::Text, .value = value};
    // Checked before the row is added, so a refused value never enters m_pending and stays in the
    // box to be corrected.
    if (const std::optional<QString> problem = BatchModify::valueProblem(row)) {
        refuse(*problem, m_valueBox);
        return;
    }
    addRow(row);
    // Field and value are cleared once the row is in, so a second click on the add button is
    // refused instead of adding the same row again.
    m_textField->setCurrentIndex(-1);
    m_valueBox->clear();
    m_valueBox->clearEditText();
    m_textField->setFocus();
}

void TfrmUpdate::addNumberAssignment()
{
    const QString title = m_numberField->currentText().trimmed();
    if (title.isEmpty()) {
        refuse(u"请选择要修改的字段！"_s, m_numberField);
        return;
    }
    // Trimmed before both the check and the storing, so " 3000 " becomes the value "3000".
    const QString value = m_numberValue->text().trimmed();
    if (value.isEmpty()) {
        refuse(u"请输入要修改的内容！"_s, m_numberValue);
        return;
    }
    // A pasted text or a second decimal point never reaches the statement.
    const Assignment row{.title = title, .column = curColName, .kind = Kind::Number, .value = value};
    if (const std::optional<QString> problem = BatchModify::valueProblem(row)) {
        refuse(*problem, m_numberValue);
        return;
    }
    addRow(row);
    m_numberField->setCurrentIndex(-1);
    m_numberValue->clear();
    m_numberField->setFocus();
}

void TfrmUpdate::addDateAssignment()
{
    const QString title = m_dateField->currentText().trimmed();
    if (title.isEmpty()) {
        refuse(u"请选择要修改的字段！"_s, m_dateField);
        return;
    }
    // A typed text that is no date is refused naming the field.
    const std::optional<QDate> date = m_datePicker->requireDate(title);
    if (!date)
        return;
    // The date field stays selected, so further dates can follow.
    addRow(Assignment{.title = title, .column = curColName, .kind = Kind::Date, .value = DateText::date(*date)});
}

void TfrmUpdate::chooseDate()
{
    auto *dialog = m_ctx.windows.as<TfrmInputDate>(u"TfrmInputDate"_s);
    if (!dialog)
        return;
    // The dialog opens on the picker's date; if the picker holds none, a null QDate is passed in
    // its place.
    const std::optional<QDate> date = pickDate(*dialog, QVariant(m_datePicker->date().value_or(QDate())));
    if (!date)
        return;
    m_datePicker->setDate(*date);
    // The picker is set first because addDateAssignment reads the date back from it. With no date
    // field chosen, that call refuses, and the picked date stays in the picker.
    addDateAssignment();
}

void TfrmUpdate::addRow(const Assignment &row)
{
    m_pending.append(row);
    showRows();
}

void TfrmUpdate::showRows()
{
    // One item is added per pending row, in the same order, so an item's index in the list is its
    // index in m_pending. deleteAssignment depends on this; sorting or filtering the view would
    // make it remove the wrong row.
    m_list->clear();
    const QString dateQuote = m_ctx.dm.db().dialect().dateQuote();
    for (const Assignment &a : std::as_const(m_pending))
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{a.title, a.value, BatchModify::setItem(a, dateQuote)}));
}

void TfrmUpdate::deleteAssignment()
{
    if (m_pending.isEmpty())
        return;
    QTreeWidgetItem *item = m_list->currentItem();
    // An item can be current without being selected, so both are tested and nothing is removed
    // unless a row is visibly marked. The index is read while the old items still exist, as
    // showRows deletes them.
    if (item && item->isSelected())
        m_pending.removeAt(m_list->indexOfTopLevelItem(item));
    clearFieldLists();
    showRows();
}

void TfrmUpdate::deleteAllAssignments()
{
    clearFieldLists();
    m_pending.clear();
    showRows();
}

void TfrmUpdate::confirm()
{
    if (m_pending.isEmpty()) {
        refuse(u"查询条件不能为空！"_s, m_textField);
        return;
    }
    // Both results come from the same pending rows, once as data and once as text in the date
    // quoting of the connected database. They are filled before the dialog is accepted, so a
    // caller that continues afterwards finds them ready. As copies, they are not affected when the
    // next show empties m_pending.
    assignments = m_pending;
    setList = BatchModify::setList(m_pending, m_ctx.dm.db().dialect().dateQuote());
    acceptWithResult();
}

void TfrmUpdate::cancel()
{
    reject();
}

void registerBatchModifyBuilder(WindowRegistry &windows)
{
    // The registry gets a function that creates the dialog, not the dialog itself. Other code
    // reaches it by this name, and it is created without a parent.
    windows.add(u"TfrmUpdate"_s, [](ShellContext &ctx) { return new TfrmUpdate(ctx); });
}
