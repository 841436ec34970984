/*
 * Runs the modal dialog that renews the contract at the current row of a record set. renew refuses
 * or fills the boxes and then blocks in exec; while it blocks, saveRenewal checks the input, asks
 * for confirmation, has Contracts::renew write it and refreshes the list. m_contracts, m_key and
 * m_scope carry the contract from renew to saveRenewal, and m_done carries the outcome back.
 * Editing the term or the start date proposes a new end date.
 */
#include "xqShiYDlg.h"

#include "contractrenewal.h"
#include "contractterms.h"

#include "frame/records/recordservices.h"
#include "frame/rowidentity.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/datebox.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordsetmodel.h"
#include "platform/ui/windowflags.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

const QString kHint = u"提示"_s;

// The contract columns the read-only boxes show, in their order; the last
// box shows 到期时间 or 试用到期时间 by the contract's 是否转正.
const char *const kShown[][2] = {{"员工编号", "员工编号"}, {"员工姓名", "员工姓名"}, {"所属部门", "所属部门"},
                                 {"职称", "职称"},         {"职务", "职务"},         {"工种", "工种"},
                                 {"等级", "等级"},         {"身份证号", "身份证号"}, {"合同编号", "合同编号"},
                                 {"合同类型", "合同类型"}, {"合同名称", "合同名称"}, {"是否转正", "是否转正"},
                                 {"上次签约时间", "签约时间"}, {"上次到期时间", nullptr}};

QString text(const RecordSet &rs, const QString &field)
{
    return DateText::fromVariant(rs.value(field)).toString();
}

QLabel *label(const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption + u"："_s, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TfrmxqShiY::TfrmxqShiY(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"TfrmxqShiY"_s);
    setWindowTitle(u"合同续签"_s);
    setWithoutCloseButton(this);

    auto *column = new QVBoxLayout(this);
    auto *contract = new QGridLayout;
    // Two columns of label and box.
    for (int i = 0; i < static_cast<int>(std::size(kShown)); ++i) {
        // Box i sits in row i / 2, with its label in grid column 0 or 2 and the box to the right
        // of it: i = 5 gives DBEdit6 in row 2, label in column 2, box in column 3. The temporary
        // name buffer lives until the statement ends, and shown copies it.
        QLineEdit *box = shown(u"DBEdit%1"_s.arg(i + 1).toLatin1().constData());
        contract->addWidget(label(QString::fromUtf8(kShown[i][0]), this), i / 2, (i % 2) * 2);
        contract->addWidget(box, i / 2, (i % 2) * 2 + 1);
    }
    column->addLayout(contract);

    auto *inputs = new QGridLayout;
    m_renewed = dateBox("DateTimePicker1");
    m_term = new QLineEdit(this);
    m_term->setObjectName(u"Edit1"_s);
    // Typing can give only digits, at most four of them, or nothing, so from this box
    // renewalProblem has an empty or zero term left to catch.
    m_term->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_term));
    m_term->setMaxLength(4);
    m_term->setStyleSheet(u"color: blue; font-weight: bold;"_s);
    m_start = dateBox("DateTimePicker2");
    m_end = dateBox("DateTimePicker3");
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(u"Memo1"_s);
    m_remark->setFixedHeight(60);

    inputs->addWidget(label(u"续签时间"_s, this), 0, 0);
    inputs->addWidget(m_renewed, 0, 1);
    inputs->addWidget(label(u"续签期限"_s, this), 0, 2);
    auto *termRow = new QHBoxLayout;
    termRow->addWidget(m_term);
    termRow->addWidget(new QLabel(u"月"_s, this));
    inputs->addLayout(termRow, 0, 3);
    inputs->addWidget(label(u"续签生效时间"_s, this), 1, 0);
    inputs->addWidget(m_start, 1, 1);
    inputs->addWidget(label(u"续签到期时间"_s, this), 1, 2);
    inputs->addWidget(m_end, 1, 3);
    inputs->addWidget(label(u"续签备注"_s, this), 2, 0, Qt::AlignTop | Qt::AlignRight);
    inputs->addWidget(m_remark, 2, 1, 1, 3);
    column->addLayout(inputs);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(u"续签"_s, this);
    ok->setObjectName(u"BitBtn1"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"BitBtn2"_s);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TfrmxqShiY::saveRenewal);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires when code sets the text. An end date typed by hand lasts only until
    // the term or the start date changes again.
    connect(m_term, &QLineEdit::textChanged, this, &TfrmxqShiY::proposeEnd);
    connect(m_start, &QLineEdit::textChanged, this, &TfrmxqShiY::proposeEnd);

    resize(520, 420);
    // Not resizable: the window manager draws no resize handle under the buttons.
    fixDialogSize(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Appends each box to m_shown, so the order of calls must be the order of kShown: fill pairs the
// two by index.
QLineEdit *TfrmxqShiY::shown(const char *name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    // Tab passes over the read-only boxes, while a click still lets their text be selected and
    // copied.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setStyleSheet(u"background: %1;"_s.arg(winColor(13106424).name()));
    m_shown.append(box);
    return box;
}

QLineEdit *TfrmxqShiY::dateBox(const char *name)
{
    auto *box = new DateBox([](QLineEdit *clicked) { pickDateInto(clicked); }, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// With term 12 and start 2024-01-15 it sets the end to 2025-01-14. While either text is incomplete
// or not valid, the end date keeps what it had.
void TfrmxqShiY::proposeEnd()
{
    const std::optional<int> months = Contracts::termMonths(m_term->text());
    const std::optional<QDate> start = DateText::parseDate(m_start->text().trimmed());
    if (months && start)
        m_end->setText(DateText::date(Contracts::termEnd(*start, *months)));
}

void TfrmxqShiY::fill(RecordSet &contracts)
{
    const bool regular = contracts.value(u"是否转正"_s).toString().trimmed() == u"是"_s;
    for (int i = 0; i < m_shown.size(); ++i) {
        // A null column name marks the box whose column depends on 是否转正, so the end date shown is
        // that of the period the renewal will replace.
        const char *field = kShown[i][1];
        const QString name = field ? QString::fromUtf8(field)
                                   : (regular ? u"到期时间"_s : u"试用到期时间"_s);
        m_shown[i]->setText(text(contracts, name));
    }
    const QString today = DateText::date(Clock::today());
    m_renewed->setText(today);
    m_start->setText(today);
    m_term->setText(u"12"_s);
    // Called outright because setting a text equal to the present one emits no textChanged, and
    // the end date would then keep an earlier value.
    proposeEnd();
    m_remark->clear();
    // saveRenewal reads the title back as the name of the action in its question and messages.
    setWindowTitle(Contracts::renewalCaption(contracts.value(u"是否转正"_s).toString()));
}

// Returns true only if a renewal was saved. A closed or empty record set gives false without a
// message, a refused state gives false after one.
bool TfrmxqShiY::renew(RecordSet &contracts, const QString &scope)
{
    m_scope = scope;
    if (!contracts.isOpen() || contracts.isEmpty())
        return false;
    if (const auto refusal = Contracts::renewalRefusal(contracts.value(u"合同状态"_s).toString())) {
        prompt().message(*refusal, kHint, Prompt::Icon::Information);
        return false;
    }
    m_contracts = &contracts;
    // The key is fixed before the dialog opens, so the write goes to the contract that was shown.
    // m_done is cleared with it, or an earlier success would be reported again.
    m_key = contracts.value(u"编号"_s).toLongLong();
    m_done = false;
    fill(contracts);
    m_term->setFocus();
    exec();
    // The record set belongs to the caller, so the pointer is dropped once exec returns;
    // saveRenewal does nothing while it is null.
    m_contracts = nullptr;
    return m_done;
}

void TfrmxqShiY::refuse(const QString &message, QWidget *focus)
{
    prompt().message(message, kHint, Prompt::Icon::Exclamation);
    if (focus)
        focus->setFocus();
}

void TfrmxqShiY::saveRenewal()
{
    if (!m_contracts)
        return;
    const Contracts::RenewalInput input{.renewed = m_renewed->text().trimmed(),
                                        .start = m_start->text().trimmed(),
                                        .end = m_end->text().trimmed(),
                                        .term = m_term->text().trimmed(),
                                        .remark = m_remark->toPlainText()};
    // Checked before the question, so the operator is not asked to confirm input that would be
    // refused.
    if (const auto problem = Contracts::renewalProblem(input)) {
        // The box the message is about takes the focus.
        QWidget *focus = m_term;
        // The term messages match none of these names and leave the focus on m_term. The brackets
        // are part of the match and keep 续签时间 apart from the longer field names.
        if (problem->contains(u"【续签时间】"_s))
            focus = m_renewed;
        else if (problem->contains(u"【续签生效时间】"_s))
            focus = m_start;
        else if (problem->contains(u"【续签到期时间】"_s))
            focus = m_end;
        else if (problem->contains(u"【续签备注】"_s))
            focus = m_remark;
        refuse(*problem, focus);
        return;
    }
    const QString caption = windowTitle();
    if (prompt().ask(u"是否确定进行【%1】"_s.arg(caption), u"确认"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    try {
        Contracts::renew(m_contracts->db(), m_scope, m_key, input);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedOnRow(u"【%1】"_s.arg(caption), *m_contracts));
        // The dialog stays open with everything typed still in place, so the operator can try
        // again or cancel.
        return;
    }
    // Set as soon as the write has succeeded and before the refresh, so a failed refresh still
    // reports the renewal to the caller as done. The refresh has its own try block because its
    // failure must not read as a failed save.
    m_done = true;
    try {
        m_contracts->refresh();
    } catch (const DbError &e) {
        // The renewal is saved; only the list could not be read again.
        KorvanApplication::showFailure(
            e, u"【%1】已经保存，但合同列表没有重新读取，列表中仍是续签前的内容。"_s.arg(caption));
    }
    // Reached after a failed refresh too, since the renewal itself is stored; accept then ends the
    // exec in renew.
    prompt().message(u"【%1】成功！"_s.arg(caption), kHint, Prompt::Icon::Information);
    accept();
}

bool renewCurrent(RecordSet &contracts, const QString &scope, QWidget *parent)
{
    // A fresh dialog for each call, so no input is carried over from one contract to the next. It
    // can live on the stack because renew returns only after exec has ended.
    TfrmxqShiY dialog(parent);
    return dialog.renew(contracts, scope);
}
