/*
 * Lets the user pick a salary set and, where the set has a password, asks for it before the choice
 * counts. TfrmGongziOpen reads the sets at every showing; its openSet hands a protected set to
 * unlockSalarySet, which shows TfrmInputPass again and again until the password matches or the
 * user cancels. Both dialogs report through isOk and not through the return value of exec(), so
 * their cancel paths clear isOk before they reject. The caller decides by askPass, set before the
 * showing, whether passwords matter.
 */
#include "setchooser.h"

#include "salarymonths.h"

#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

} // namespace

TfrmInputPass::TfrmInputPass(QWidget *parent)
    : PickerCall(parent)
    , m_set(new QLabel(this))
    , m_password(new QLineEdit(this))
{
    setObjectName(u"frmInputPass"_s);
    setWindowTitle(u"输入帐套密码"_s);
    setWithoutCloseButton(this);
    closeOnlyByButtons();
    m_set->setObjectName(u"Label2"_s);
    m_password->setObjectName(u"Edit1"_s);
    m_password->setEchoMode(QLineEdit::Password);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"工资帐套："_s, this), 0, 0);
    grid->addWidget(m_set, 0, 1);
    grid->addWidget(new QLabel(u"帐套密码："_s, this), 1, 0);
    grid->addWidget(m_password, 1, 1);
    QPushButton *ok = dialogButton(this, "BitBtn1", u"确定"_s);
    ok->setDefault(true);
    QPushButton *cancel = dialogButton(this, "BitBtn2", u"取消"_s);
    connect(ok, &QPushButton::clicked, this, &TfrmInputPass::confirm);
    connect(cancel, &QPushButton::clicked, this, &TfrmInputPass::cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(280, 130);
}

void TfrmInputPass::setSetName(const QString &set)
{
    m_set->setText(set);
}

QString TfrmInputPass::password() const
{
    return m_password->text();
}

void TfrmInputPass::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    // unlockSalarySet shows the same dialog object for each attempt, so the text of a wrong
    // attempt has to go here, at the showing, and not in the constructor.
    m_password->clear();
    m_password->setFocus();
}

void TfrmInputPass::confirm()
{
    // Trimming serves only this blank test. password() returns the text as typed, so a password
    // with spaces around it is compared with them.
    if (m_password->text().trimmed().isEmpty()) {
        prompt().message(u"请输入帐套密码！"_s, kCaption, Prompt::Icon::Exclamation);
        m_password->setFocus();
        return;
    }
    acceptWithResult();
}

void TfrmInputPass::cancel()
{
    // unlockSalarySet looks at isOk after exec(), so a cancelled dialog must leave it false.
    isOk = false;
    reject();
}

bool unlockSalarySet(Db &db, TfrmInputPass &dialog, const QString &set)
{
    // An empty optional means the set has no password, and then no dialog appears. The stored
    // value is read once, and each attempt is compared with that same value.
    const std::optional<QString> stored = SalarySetPassword::of(db, set);
    if (!stored)
        return true;
    dialog.setSetName(set);
    for (;;) {
        // Blocks until the dialog closes. The loop has two ways out: a cancel gives false, a match
        // gives true; a mismatch shows the message and starts the next round with an emptied edit.
        dialog.exec();
        if (!dialog.isOk)
            return false;
        if (SalarySetPassword::matches(*stored, dialog.password()))
            return true;
        prompt().message(u"密码输入错误！"_s, kCaption, Prompt::Icon::Error);
    }
}

TfrmInputPass *passwordDialog(WindowRegistry &windows)
{
    // The result can be null, and openSet tests for that before it uses the dialog.
    return windows.as<TfrmInputPass>(u"TfrmInputPass"_s);
}

TfrmGongziOpen::TfrmGongziOpen(Db &db, WindowRegistry &windows, QWidget *parent)
    : PickerCall(parent)
    , m_db(db)
    , m_windows(windows)
    , m_list(new QTreeWidget(this))
{
    setObjectName(u"frmGongziOpen"_s);
    setWindowTitle(u"选择工资帐套"_s);
    setWithoutCloseButton(this);
    closeOnlyByButtons();
    m_list->setObjectName(u"ListView1"_s);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({u"工资帐套"_s});
    m_list->setColumnWidth(0, 160);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QPushButton *choose = dialogButton(this, "BitBtn1", u"选中帐套(&A)"_s, u"选中当前员工进行相应操作"_s);
    QPushButton *close = dialogButton(this, "BitBtn2", u"关闭窗口(&Q)"_s);
    connect(choose, &QPushButton::clicked, this, &TfrmGongziOpen::openSet);
    connect(close, &QPushButton::clicked, this, &TfrmGongziOpen::closeWindow);
    // The signal carries the item and the column, which Qt drops because the slot takes no
    // arguments. openSet therefore goes by the selected row, as it does for the button.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmGongziOpen::openSet);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"选择工资帐套："_s, this));
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(260, 320);
}

void TfrmGongziOpen::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    // Emptied before the query, so a failed read leaves no names from the last showing, and the
    // message that the list is empty holds. openSet then returns without a word, as there is
    // nothing to select.
    m_list->clear();
    try {
        const Rows sets = m_db.query(u"select [工资帐套] from [工资帐套] order by [sid]"_s, {}, u"list the salary sets"_s);
        for (const QVariantList &row : sets.data)
            m_list->addTopLevelItem(new QTreeWidgetItem({row.at(0).toString()}));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【工资帐套】失败，列表是空的。"_s);
    }
}

QString TfrmGongziOpen::chosenSet() const
{
    // The list is in single-selection mode, so the first selected item is the only one.
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

void TfrmGongziOpen::openSet()
{
    if (m_list->topLevelItemCount() == 0)
        return;
    const QString set = chosenSet();
    if (set.isEmpty()) {
        prompt().message(u"请选中工资帐套！"_s, kCaption, Prompt::Icon::Exclamation);
        return;
    }
    // The password comes before acceptWithResult. A cancelled password or a DbError returns early
    // and leaves the chooser open with its selection, so the user can take another set.
    if (askPass) {
        TfrmInputPass *dialog = passwordDialog(m_windows);
        try {
            if (!dialog || !unlockSalarySet(m_db, *dialog, set))
                return;
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, u"打开工资帐套【%1】失败，没有保存任何内容。"_s.arg(set));
            return;
        }
    }
    acceptWithResult();
}

void TfrmGongziOpen::closeWindow()
{
    isOk = false;
    reject();
}
