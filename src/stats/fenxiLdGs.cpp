/*
 * Lets the operator edit, check and confirm the formula of one turnover rate. The caller sets the
 * rate and its text with setRate, runs the dialog and reads formula() afterwards; nothing is
 * stored here. Typing, the keypad and double-clicks in the list of counts all feed the one memo,
 * whose text is the only copy of the formula. The rate name is kept because the check needs it
 * along with the text.
 */
#include "fenxiLdGs.h"

#include "turnover.h"

#include "platform/ui/barbutton.h"
#include "platform/ui/formulakeypad.h"
#include "platform/ui/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

void say(const QString &text, Prompt::Icon icon)
{
    prompt().message(text, u"提示"_s, icon);
}

} // namespace

TfrmfenxiLdGs::TfrmfenxiLdGs(Db &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_rateLabel(new QLabel(this))
    , m_memo(new FormulaBox(this))
    , m_list(new QTreeWidget(this))
{
    setObjectName(u"TfrmfenxiLdGs"_s);
    setWindowTitle(u"设置公式"_s);
    m_rateLabel->setObjectName(u"Label2"_s);
    m_memo->setObjectName(u"Memo1"_s);

    auto *left = new QVBoxLayout;
    auto *label = new QLabel(u"可参与计算的项目："_s, this);
    label->setObjectName(u"Label1"_s);
    left->addWidget(label);
    m_list->setObjectName(u"ListView1"_s);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({u"项目名称"_s});
    m_list->setColumnWidth(0, 130);
    m_list->setRootIsDecorated(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The names come from the same list that the turnover form uses to chart a row, so a count
    // added there appears in both places.
    for (const QString &name : TurnoverFormula::countNames())
        new QTreeWidgetItem(m_list, {name});
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            appendText(item->text(0));
    });
    left->addWidget(m_list, 1);

    auto *right = new QVBoxLayout;
    auto *equals = new QHBoxLayout;
    equals->addWidget(m_rateLabel);
    auto *sign = new QLabel(u"="_s, this);
    sign->setObjectName(u"Label3"_s);
    equals->addWidget(sign);
    equals->addStretch();
    right->addLayout(equals);
    right->addWidget(m_memo, 1);
    // The keypad is handed the memo it works on, so the memo must exist first; the initialiser
    // list sees to that.
    right->addLayout(formulaKeypad(this, m_memo));

    auto *top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(right, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *checkButton = dialogButton(this, "BitBtn1", u"校验"_s);
    QPushButton *okButton = dialogButton(this, "BitBtn2", u"确定"_s);
    QPushButton *clearButton = dialogButton(this, "BitBtn3", u"清空"_s);
    connect(checkButton, &QPushButton::clicked, this, &TfrmfenxiLdGs::check);
    connect(okButton, &QPushButton::clicked, this, &TfrmfenxiLdGs::confirm);
    connect(clearButton, &QPushButton::clicked, this, &TfrmfenxiLdGs::clearText);
    for (QPushButton *b : {checkButton, okButton, clearButton})
        buttons->addWidget(b);

    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(buttons);
    resize(560, 360);
}

TfrmfenxiLdGs::~TfrmfenxiLdGs() = default;

void TfrmfenxiLdGs::setRate(const QString &rate, const QString &formula)
{
    m_rate = rate;
    m_rateLabel->setText(rate);
    m_memo->setPlainText(formula);
}

// Returned as typed, with surrounding blanks. The memo outlives exec(), so the text can still be
// read once the dialog has closed.
QString TfrmfenxiLdGs::formula() const
{
    return m_memo->toPlainText();
}

void TfrmfenxiLdGs::appendText(const QString &text)
{
    appendToFormula(m_memo, text);
}

void TfrmfenxiLdGs::clearText()
{
    m_memo->clear();
}

// Only a bare Esc is caught. Passed on to QDialog it would reject the dialog; with a modifier
// held, or for another key, the base class decides.
void TfrmfenxiLdGs::keyPressEvent(QKeyEvent *event)
{
    // Esc is 清空 here, not a way to close the editor.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clearText();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmfenxiLdGs::check()
{
    if (m_memo->toPlainText().trimmed().isEmpty()) {
        say(u"请输入公式！"_s, Prompt::Icon::Exclamation);
        m_memo->setFocus();
        return;
    }
    // An empty reason means the formula is accepted; otherwise it is the text shown to the
    // operator. The dialog stays open either way.
    const QString reason = TurnoverFormula::problem(m_db, m_memo->toPlainText(), m_rate);
    if (reason.isEmpty())
        say(u"公式正确！"_s, Prompt::Icon::Information);
    else
        say(u"公式错误：原因为\r\n"_s + reason, Prompt::Icon::Exclamation);
}

// Yes has opposite effects in the two questions. With a blank memo Yes means go on editing, and
// another answer closes the dialog with the blank text; with a formula present Yes closes it, and
// another answer keeps it open. The formula is not checked here: the second question only asks
// whether that was done.
void TfrmfenxiLdGs::confirm()
{
    if (m_memo->toPlainText().trimmed().isEmpty()) {
        if (prompt().ask(u"没有设置公式！是否继续设置公式？"_s, u"提示"_s) == Prompt::Answer::Yes) {
            m_memo->setFocus();
            return;
        }
        accept();
        return;
    }
    if (prompt().ask(u"是否已经校验公式并保存？"_s, u"提示"_s) == Prompt::Answer::Yes)
        accept();
}
