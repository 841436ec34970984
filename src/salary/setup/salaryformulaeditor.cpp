/*
 * Edits one salary item's formula and optional condition as typed text and puts both back into the
 * caller's record row. setRow comes before showing the window: it fills the boxes and the two
 * labels, and the set and item are read back from those labels for the later database calls.
 * Showing the window reads the names of that set into m_names and the lists on both pages. 校验
 * tests the texts against those names and leaves the row alone, while 保存 translates them afresh
 * inside a transaction and fills the row from a callback.
 */
#include "salaryformulaeditor.h"

#include "frame/records/recordactions.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/formulakeypad.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {


QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}


} // namespace

SalaryFormulaEditor::SalaryFormulaEditor(Db &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_setLabel(new QLabel(this))
    , m_itemLabel(new QLabel(this))
    , m_pages(new QTabWidget(this))
    , m_formula(new FormulaBox(this))
    , m_condition(new FormulaBox(this))
    , m_translatedFormula(new QPlainTextEdit(this))
    , m_translatedCondition(new QPlainTextEdit(this))
{
    setObjectName(u"TfrmGongZigs"_s);
    setWindowTitle(u"工资计算公式"_s);
    setWithoutCloseButton(this, Qt::MSWindowsFixedSizeDialogHint);
    m_setLabel->setObjectName(u"Label3"_s);
    m_itemLabel->setObjectName(u"Label4"_s);
    m_formula->setObjectName(u"Memo1"_s);
    m_translatedFormula->setObjectName(u"Memo2"_s);
    m_condition->setObjectName(u"Memo3"_s);
    m_translatedCondition->setObjectName(u"Memo4"_s);
    // These two boxes only carry the translated texts and are in no layout. As children of the
    // dialog they would appear over its other widgets if they were not hidden.
    m_translatedFormula->hide();
    m_translatedCondition->hide();

    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(u"工资帐套："_s, this));
    header->addWidget(m_setLabel);
    header->addSpacing(24);
    header->addWidget(new QLabel(u"设置公式的项目："_s, this));
    header->addWidget(m_itemLabel);
    header->addStretch();

    m_pages->setObjectName(u"PageControl1"_s);
    // The order of these two calls matters: each appends three lists to m_lists, so 0 to 2 belong
    // to the formula page and 3 to 5 to the condition page, which is how ShowList finds them. The
    // last argument numbers the object names, ListView1 to 3 and ListView4 to 6.
    m_pages->addTab(makePage(m_formula, false, 1), u"设置计算公式"_s);
    m_pages->addTab(makePage(m_condition, true, 4), u"设置计算条件"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *checkButton = dialogButton(this, "BitBtn1", u"校验"_s, u"校验公式"_s);
    QPushButton *saveButton = dialogButton(this, "BitBtn2", u"保存"_s);
    QPushButton *cancelButton = dialogButton(this, "BitBtn3", u"取消"_s);
    QPushButton *clearButton = dialogButton(this, "BitBtn4", u"清空"_s, u"清空公式"_s);
    connect(checkButton, &QPushButton::clicked, this, &SalaryFormulaEditor::check);
    connect(saveButton, &QPushButton::clicked, this, &SalaryFormulaEditor::save);
    connect(cancelButton, &QPushButton::clicked, this, &SalaryFormulaEditor::cancelEdit);
    connect(clearButton, &QPushButton::clicked, this, &SalaryFormulaEditor::clearTexts);
    for (QPushButton *b : {checkButton, saveButton, cancelButton, clearButton})
        buttons->addWidget(b);

    auto *column = new QVBoxLayout(this);
    column->addLayout(header);
    column->addWidget(m_pages, 1);
    column->addLayout(buttons);
    setFixedSize(900, 440);
}

SalaryFormulaEditor::~SalaryFormulaEditor() = default;

// Moves the given text box from the dialog to a new page, with the keypad below it and three name
// lists beside it. Keypad and lists are bound to this one box, so each page writes only to its own
// text.
QWidget *SalaryFormulaEditor::makePage(QPlainTextEdit *text, bool condition, int firstList)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(condition ? u"TabSheet2"_s : u"TabSheet1"_s);
    auto *left = new QVBoxLayout;
    text->setParent(page);
    left->addWidget(text, 1);
    // The condition page's keys are named apart: Cond + the key's name.
    QGridLayout *keys = formulaKeypad(page, text, condition, condition ? u"Cond"_s : QString());
    left->addLayout(keys);

    auto *row = new QHBoxLayout(page);
    row->addLayout(left, 3);
    // ShowList relies on this order within a page: salary items, attendance items, personnel
    // fields. The titles are narrow literals and must be decoded as UTF-8 before they are compared
    // or shown.
    const std::pair<const char *, int> lists[] = {{"工资项目", 130}, {"考勤项目", 130}, {"基本项目", 250}};
    int n = firstList;
    for (const auto &[title, width] : lists) {
        auto *box = new QVBoxLayout;
        if (QString::fromUtf8(title) == u"考勤项目"_s)
            box->addWidget(new QLabel(u"可参与计算的考勤项目："_s, page));
        auto *list = new QTreeWidget(page);
        list->setObjectName(u"ListView%1"_s.arg(n++));
        list->setColumnCount(2);
        list->setHeaderLabels({QString::fromUtf8(title), u"value"_s});
        list->setRootIsDecorated(false);
        // Column 1 holds the value and is kept at width 0. With the last section stretching it
        // would take up the spare width and become visible.
        list->header()->setStretchLastSection(false);
        list->setColumnWidth(0, width);
        list->setColumnWidth(1, 0);
        list->setFixedWidth(width + 4);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Inserts the name shown in column 0, not the value, because the boxes hold typed names
        // that are translated only on 校验 or 保存.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [text](QTreeWidgetItem *item) {
            if (item)
                appendToFormula(text, item->text(0));
        });
        box->addWidget(list, 1);
        row->addLayout(box);
        m_lists << list;
    }
    return page;
}

// Keeps a pointer to the row, not a copy, so the row must outlive its use by save and cancelEdit.
// NULL columns show as empty boxes.
void SalaryFormulaEditor::setRow(RecordSet &row, const QString &set, const QString &item)
{
    m_row = &row;
    m_setLabel->setText(set);
    m_itemLabel->setText(item);
    m_formula->setPlainText(textOf(row.value(u"计算公式"_s)));
    m_translatedFormula->setPlainText(textOf(row.value(u"公式"_s)));
    m_condition->setPlainText(textOf(row.value(u"计算条件"_s)));
    m_translatedCondition->setPlainText(textOf(row.value(u"条件"_s)));
    m_pages->setCurrentIndex(0);
}

QString SalaryFormulaEditor::set() const
{
    return m_setLabel->text();
}

void SalaryFormulaEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShowList();
    m_formula->setFocus();
}

// Runs on each show event, so a reopened editor gets the names of the set now in the label.
void SalaryFormulaEditor::ShowList()
{
    for (QTreeWidget *list : std::as_const(m_lists))
        list->clear();
    // Emptied before the read, so that a failure leaves no names of an earlier set behind for
    // check to translate with.
    m_names = {};
    try {
        m_names = SalaryFormula::readNames(m_db, set());
    } catch (const DbError &e) {
        // The editor still opens; without the lists no name is translated.
        KorvanApplication::showFailure(e, u"读取【工资项目】失败，公式中的项目名称不能转换。"_s);
    }
    // Each page has its own copy of the three lists, at page * 3 plus 0, 1 or 2: the attendance
    // items of the condition page go to list 4. A personnel field stands for itself, so its name
    // fills both columns.
    for (int page = 0; page < 2; ++page) {
        for (const auto &[name, number] : std::as_const(m_names.salary))
            new QTreeWidgetItem(m_lists.at(page * 3), {name, QString::number(number)});
        for (const auto &[name, number] : std::as_const(m_names.attendance))
            new QTreeWidgetItem(m_lists.at(page * 3 + 1), {name, QString::number(number)});
        for (const QString &name : std::as_const(m_names.basic.names))
            new QTreeWidgetItem(m_lists.at(page * 3 + 2), {name, name});
    }
}

void SalaryFormulaEditor::say(const SalaryFormula::Outcome &outcome)
{
    using I = SalaryFormula::Outcome::Icon;
    const Prompt::Icon icon = outcome.icon == I::Error     ? Prompt::Icon::Error
                              : outcome.icon == I::Warning ? Prompt::Icon::Exclamation
                                                           : Prompt::Icon::Information;
    prompt().message(outcome.message, u"提示"_s, icon);
}

// The checker collects the translations while verify runs, so they are copied to the hidden boxes
// afterwards. Messages come last and in order; a formula that passes can be followed by a second
// message about its condition.
void SalaryFormulaEditor::check()
{
    SalaryFormula::Checker checker(m_db, m_names, m_itemLabel->text());
    const QList<SalaryFormula::Outcome> said = SalaryFormula::verify(checker, m_formula->toPlainText(), m_condition->toPlainText());
    m_translatedFormula->setPlainText(checker.translatedFormula());
    m_translatedCondition->setPlainText(checker.translatedCondition());
    for (const SalaryFormula::Outcome &o : said)
        say(o);
}

void SalaryFormulaEditor::save()
{
    // The names are translated as the items stand inside the save's
    // transaction, not as the lists read them when the editor opened.
    const auto write = [this](const SalaryFormula::Outcome &o) {
        if (!m_row)
            return;
        m_row->setValue(u"计算公式"_s, o.typedFormula);
        m_row->setValue(u"公式"_s, o.formula);
        m_row->setValue(u"计算条件"_s, o.typedCondition);
        m_row->setValue(u"条件"_s, o.condition);
        m_row->setValue(u"fromstr"_s, o.fromstr);
        m_row->setValue(u"wherestr"_s, o.wherestr);
        m_row->setValue(u"iskaoqin"_s, o.iskaoqin);
        m_row->post();
    };
    SalaryFormula::Outcome o;
    try {
        const auto saveRow = [&] {
            o = SalaryFormula::saveHeld(m_db, set(), m_itemLabel->text(), m_formula->toPlainText(), m_condition->toPlainText(), write);
        };
        if (m_row)
            RecordActions::allOrNothing(*m_row, saveRow);
        else
            saveRow();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"保存计算公式失败，没有保存任何内容。"_s);
        // The dialog stays open with the typed texts intact, so the user can try again.
        return;
    }
    // A refused text arrives as an outcome, not as an exception. Nothing has been written by then,
    // and the editor stays open for correction.
    if (!o.ok) {
        say(o);
        return;
    }
    m_translatedFormula->setPlainText(o.formula);
    m_translatedCondition->setPlainText(o.condition);
    say(o);
    accept();
}

// Drops a pending edit of the row before closing. The dialog ends as rejected, where a successful
// save ends as accepted.
void SalaryFormulaEditor::cancelEdit()
{
    if (m_row && m_row->isEditing())
        m_row->cancel();
    reject();
}

// Empties the boxes of both pages, whichever is in front. The row keeps its values until a save
// succeeds.
void SalaryFormulaEditor::clearTexts()
{
    m_formula->clear();
    m_translatedFormula->clear();
    m_condition->clear();
    m_translatedCondition->clear();
}
