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
    setObjectName(QStringLiteral("TfrmkaoqinGs"));
    setWindowTitle(QStringLiteral("考勤计算公式"));
    setWithoutCloseButton(this);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo2->setObjectName(QStringLiteral("Memo2"));
    m_memo2->hide();

    auto *left = new QVBoxLayout;
    left->addWidget(m_memo1, 1);
    QGridLayout *keys = formulaKeypad(this, m_memo1);
    left->addLayout(keys);

    auto *right = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("可参与计算的考勤项目："), this);
    label->setObjectName(QStringLiteral("Label1"));
    right->addWidget(label);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("考勤项目"), QStringLiteral("kqid")});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 160);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(1, 0);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    QPushButton *clearButton = dialogButton(this, "BitBtn4", QStringLiteral("清空"));
    QPushButton *checkButton = dialogButton(this, "BitBtn1", QStringLiteral("校验"));
    QPushButton *saveButton = dialogButton(this, "BitBtn2", QStringLiteral("保存"));
    QPushButton *cancelButton = dialogButton(this, "BitBtn3", QStringLiteral("取消"));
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

void KaoqinGsDialog::setTexts(const QString &formula, const QString &translated)
{
    m_memo1->setPlainText(formula);
    m_memo2->setPlainText(translated);
}

QString KaoqinGsDialog::formula() const
{
    return m_memo1->toPlainText();
}

QString KaoqinGsDialog::translated() const
{
    return m_memo2->toPlainText();
}

void KaoqinGsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ok = false;
    loadItems();
    m_memo1->setFocus();
}

void KaoqinGsDialog::loadItems()
{
    m_list->clear();
    m_items.clear();
    try {
        m_items = AttendanceFormula::readItems(m_db);
    } catch (const DbError &e) {
        // The editor still opens; without the list no name is translated.
        KorvanApplication::showFailure(e);
    }
    for (const AttendanceFormula::Item &item : std::as_const(m_items)) {
        auto *row = new QTreeWidgetItem(m_list, {item.name, QString::number(item.number)});
        row->setData(0, NumberRole, item.number);
    }
}

void KaoqinGsDialog::appendText(const QString &text)
{
    appendToFormula(m_memo1, text);
}

void KaoqinGsDialog::clearTexts()
{
    m_memo1->clear();
    m_memo2->clear();
}

bool KaoqinGsDialog::validate(bool saving)
{
    const auto say = [](const QString &text, Prompt::Icon icon) { prompt().message(text, QStringLiteral("提示"), icon); };
    if (m_memo1->toPlainText().trimmed().isEmpty()) {
        say(QStringLiteral("请输入公式！"), Prompt::Icon::Exclamation);
        m_memo1->setFocus();
        return false;
    }
    QString translated;
    const QString reason = AttendanceFormula::problem(m_db, m_memo1->toPlainText(), m_items, m_itemName, &translated);
    m_memo2->setPlainText(translated);
    if (reason.isEmpty()) {
        say(QStringLiteral("公式正确！"), Prompt::Icon::Information);
        return true;
    }
    // 校验 explains; 保存 only sends the operator to 校验.
    say(saving ? QStringLiteral("公式错误！请进行【校验】") : QStringLiteral("公式错误：原因为\r\n") + reason,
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
    m_ok = true;
    accept();
}

void KaoqinGsDialog::cancelEdit()
{
    m_ok = false;
    reject();
}
