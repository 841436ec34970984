#include "salaryformulaeditor.h"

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

namespace {

using S = QString;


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
    setObjectName(S("TfrmGongZigs"));
    setWindowTitle(S("工资计算公式"));
    setWithoutCloseButton(this, Qt::MSWindowsFixedSizeDialogHint);
    m_setLabel->setObjectName(S("Label3"));
    m_itemLabel->setObjectName(S("Label4"));
    m_formula->setObjectName(S("Memo1"));
    m_translatedFormula->setObjectName(S("Memo2"));
    m_condition->setObjectName(S("Memo3"));
    m_translatedCondition->setObjectName(S("Memo4"));
    m_translatedFormula->hide();
    m_translatedCondition->hide();

    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(S("工资帐套："), this));
    header->addWidget(m_setLabel);
    header->addSpacing(24);
    header->addWidget(new QLabel(S("设置公式的项目："), this));
    header->addWidget(m_itemLabel);
    header->addStretch();

    m_pages->setObjectName(S("PageControl1"));
    m_pages->addTab(makePage(m_formula, false, 1), S("设置计算公式"));
    m_pages->addTab(makePage(m_condition, true, 4), S("设置计算条件"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *checkButton = dialogButton(this, "BitBtn1", S("校验"), S("校验公式"));
    QPushButton *saveButton = dialogButton(this, "BitBtn2", S("保存"));
    QPushButton *cancelButton = dialogButton(this, "BitBtn3", S("取消"));
    QPushButton *clearButton = dialogButton(this, "BitBtn4", S("清空"), S("清空公式"));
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

QWidget *SalaryFormulaEditor::makePage(QPlainTextEdit *text, bool condition, int firstList)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(condition ? S("TabSheet2") : S("TabSheet1"));
    auto *left = new QVBoxLayout;
    text->setParent(page);
    left->addWidget(text, 1);
    // The condition page's keys are named apart: Cond + the key's name.
    QGridLayout *keys = formulaKeypad(page, text, condition, condition ? S("Cond") : S());
    left->addLayout(keys);

    auto *row = new QHBoxLayout(page);
    row->addLayout(left, 3);
    const std::pair<const char *, int> lists[] = {{"工资项目", 130}, {"考勤项目", 130}, {"基本项目", 250}};
    int n = firstList;
    for (const auto &[title, width] : lists) {
        auto *box = new QVBoxLayout;
        if (S::fromUtf8(title) == S("考勤项目"))
            box->addWidget(new QLabel(S("可参与计算的考勤项目："), page));
        auto *list = new QTreeWidget(page);
        list->setObjectName(S("ListView%1").arg(n++));
        list->setColumnCount(2);
        list->setHeaderLabels({S::fromUtf8(title), S("value")});
        list->setRootIsDecorated(false);
        list->header()->setStretchLastSection(false);
        list->setColumnWidth(0, width);
        list->setColumnWidth(1, 0);
        list->setFixedWidth(width + 4);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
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

void SalaryFormulaEditor::setRow(RecordSet &row, const QString &set, const QString &item)
{
    m_row = &row;
    m_setLabel->setText(set);
    m_itemLabel->setText(item);
    m_formula->setPlainText(textOf(row.value(S("计算公式"))));
    m_translatedFormula->setPlainText(textOf(row.value(S("公式"))));
    m_condition->setPlainText(textOf(row.value(S("计算条件"))));
    m_translatedCondition->setPlainText(textOf(row.value(S("条件"))));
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

void SalaryFormulaEditor::ShowList()
{
    for (QTreeWidget *list : std::as_const(m_lists))
        list->clear();
    m_names = {};
    try {
        m_names = SalaryFormula::readNames(m_db, set());
    } catch (const DbError &e) {
        // The editor still opens; without the lists no name is translated.
        KorvanApplication::showFailure(e);
    }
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
    prompt().message(outcome.message, S("提示"), icon);
}

void SalaryFormulaEditor::check()
{
    SalaryFormula::Checker checker(m_db, m_names);
    const QList<SalaryFormula::Outcome> said = SalaryFormula::verify(checker, m_formula->toPlainText(), m_condition->toPlainText());
    m_translatedFormula->setPlainText(checker.translatedFormula());
    m_translatedCondition->setPlainText(checker.translatedCondition());
    for (const SalaryFormula::Outcome &o : said)
        say(o);
}

void SalaryFormulaEditor::save()
{
    SalaryFormula::Checker checker(m_db, m_names);
    const SalaryFormula::Outcome o = SalaryFormula::prepareSave(checker, m_formula->toPlainText(), m_condition->toPlainText());
    if (!o.ok) {
        say(o);
        return;
    }
    m_translatedFormula->setPlainText(o.formula);
    m_translatedCondition->setPlainText(o.condition);
    if (m_row) {
        try {
            m_row->setValue(S("计算公式"), o.typedFormula);
            m_row->setValue(S("公式"), o.formula);
            m_row->setValue(S("计算条件"), o.typedCondition);
            m_row->setValue(S("条件"), o.condition);
            m_row->setValue(S("fromstr"), o.fromstr);
            m_row->setValue(S("wherestr"), o.wherestr);
            m_row->setValue(S("iskaoqin"), o.iskaoqin);
            m_row->post();
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e);
            return;
        }
    }
    say(o);
    accept();
}

void SalaryFormulaEditor::cancelEdit()
{
    if (m_row && m_row->isEditing())
        m_row->cancel();
    reject();
}

void SalaryFormulaEditor::clearTexts()
{
    m_formula->clear();
    m_translatedFormula->clear();
    m_condition->clear();
    m_translatedCondition->clear();
}
