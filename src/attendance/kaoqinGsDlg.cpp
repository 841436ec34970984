/*
 * Lets the operator write an item's formula and keeps two texts of it: the typed one in the
 * visible box and the translated one in a hidden box. The caller sets both texts, runs the dialog,
 * and reads them back only if isOk() says the formula was accepted. Each showing clears that flag
 * and reads the items again, since their names are what the check translates. Checking and saving
 * go through the same validate step, which also refreshes the hidden text.
 */
#include "kaoqinGsDlg.h"

#include "platform/db/db.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {


// Item data of a list row: the item's 序号 (the zero-width column kqid
// shows it too).
constexpr int NumberRole = Qt::UserRole + 1;

} // namespace

KaoqinGsDialog::KaoqinGsDialog(Db &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_memo1(new FormulaBox(this))
    , m_memo2(new QPlainTextEdit(this))
    , m_list(new QTreeWidget(this))
{
    setObjectName(u"TfrmkaoqinGs"_s);
    setWindowTitle(u"考勤计算公式"_s);
    setWithoutCloseButton(this);
    m_memo1->setObjectName(u"Memo1"_s);
    m_memo2->setObjectName(u"Memo2"_s);
    // Never shown: it only holds the translated text between setTexts, validate and translated().
    m_memo2->hide();

    auto *left = new QVBoxLayout;
    left->addWidget(m_memo1, 1);
    // The keypad is bound to the visible box, so its keys write into the typed formula and not
    // into the translated one.
    QGridLayout *keys = formulaKeypad(this, m_memo1);
    left->addLayout(keys);

    auto *right = new QVBoxLayout;
    auto *label = new QLabel(u"可参与计算的考勤项目："_s, this);
    label->setObjectName(u"Label1"_s);
    right->addWidget(label);
    m_list->setObjectName(u"ListView1"_s);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({u"考勤项目"_s, u"kqid"_s});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 160);
    m_list->header()->setStretchLastSection(false);
    // Stretching is turned off for the last section first; otherwise the header would widen this
    // column to fill the list and the numbers would show.
    m_list->setColumnWidth(1, 0);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click appends the item's name as the operator sees it; its column is put in only
    // when the formula is validated.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            appendText(item->text(0));
    });
    right->addWidget(m_list, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *clearButton = dialogButton(this, "BitBtn4", u"清空"_s);
    QPushButton *checkButton = dialogButton(this, "BitBtn1", u"校验"_s);
    QPushButton *saveButton = dialogButton(this, "BitBtn2", u"保存"_s);
    QPushButton *cancelButton = dialogButton(this, "BitBtn3", u"取消"_s);
    connect(clearButton, &QPushButton::clicked, this, &KaoqinGsDialog::clearTexts);
    connect(checkButton, &QPushButton::clicked, this, &KaoqinGsDialog::check);
    connect(saveButton, &QPushButton::clicked, this, &KaoqinGsDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &KaoqinGsDialog::cancelEdit);
    for (QPushButton *b : {clearButton, checkButton, saveButton, cancelButton})
        buttons->addWidget(b);

    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(buttons);
    resize(560, 360);
}

KaoqinGsDialog::~KaoqinGsDialog() = default;

// Both texts are replaced together, so the hidden one cannot be left over from the item edited
// before in the same dialog.
void KaoqinGsDialog::setTexts(const QString &formula, const QString &translated)
{
    m_memo1->setPlainText(formula);
    m_memo2->setPlainText(translated);
}

QString KaoqinGsDialog::formula() const
{
    return m_memo1->toPlainText();
}

// Holds what the last setTexts, clearing or validation left there; typing in the visible box does
// not update it.
QString KaoqinGsDialog::translated() const
{
    return m_memo2->toPlainText();
}

void KaoqinGsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The caller reuses one dialog, so an earlier acceptance must not carry over. Leaving with Esc
    // does not pass through cancelEdit and still counts as not accepted, because the flag starts
    // out false.
    m_ok = false;
    loadItems();
    m_memo1->setFocus();
}

void KaoqinGsDialog::loadItems()
{
    // List and items are emptied before the read, so after a failure both are empty instead of
    // showing the names of the previous opening.
    m_list->clear();
    m_items.clear();
    try {
        m_items = AttendanceFormula::readItems(m_db);
    } catch (const DbError &e) {
        // The editor still opens; without the list no name is translated.
        KorvanApplication::showFailure(e, u"读取【考勤项目】失败，公式中的项目名称不能转换。"_s);
    }
    for (const AttendanceFormula::Item &item : std::as_const(m_items)) {
        // Created with the list as parent, the row belongs to it, and the clear() above deletes it
        // at the next loading.
        auto *row = new QTreeWidgetItem(m_list, {item.name, QString::number(item.number)});
        row->setData(0, NumberRole, item.number);
    }
}

void KaoqinGsDialog::appendText(const QString &text)
{
    appendToFormula(m_memo1, text);
}

// The hidden text goes too, or a translation would remain without the formula it came from.
void KaoqinGsDialog::clearTexts()
{
    m_memo1->clear();
    m_memo2->clear();
}

// Returns true only for a formula that passes, and tells the operator the outcome either way. A
// text of blanks alone is turned away before the database is asked. The flag changes only the
// wording of a failure, not the check.
bool KaoqinGsDialog::validate(bool saving)
{
    const auto say = [](const QString &text, Prompt::Icon icon) { prompt().message(text, u"提示"_s, icon); };
    if (m_memo1->toPlainText().trimmed().isEmpty()) {
        say(u"请输入公式！"_s, Prompt::Icon::Exclamation);
        m_memo1->setFocus();
        return false;
    }
    QString translated;
    const QString reason = AttendanceFormula::problem(m_db, m_memo1->toPlainText(), m_items, m_itemName, &translated);
    // Stored before the result is looked at, so a failed check replaces the hidden text as well.
    // That does not reach the row, since the caller takes the texts only after an accepted save.
    m_memo2->setPlainText(translated);
    if (reason.isEmpty()) {
        // Shown on saving too, so the operator confirms this message before the dialog closes.
        say(u"公式正确！"_s, Prompt::Icon::Information);
        return true;
    }
    // 校验 explains; 保存 only sends the operator to 校验.
    say(saving ? u"公式错误！请进行【校验】"_s : expr::withReason(u"公式错误：原因为"_s, reason),
        Prompt::Icon::Exclamation);
    return false;
}

void KaoqinGsDialog::check()
{
    validate(false);
}

void KaoqinGsDialog::save()
{
    if (!validate(true))
        return;
    // Set before accept(), which ends the caller's exec(); the caller asks for the flag right
    // after that.
    m_ok = true;
    accept();
}

// Leaves both boxes as they are; with the flag false the caller ignores them, and the next
// setTexts overwrites them.
void KaoqinGsDialog::cancelEdit()
{
    m_ok = false;
    reject();
}
