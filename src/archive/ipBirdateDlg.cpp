/*
 * Asks for a date, or part of one, and turns it into a birthday lookup. Each query button hands
 * its kind to tryClose, which has BirthdayQuery check the box texts and either closes the dialog
 * or returns the operator to the refused box. The kind is remembered in birthQueryKind, but the
 * texts stay only in the boxes, and query combines the two when it is called. It therefore has to
 * be called before the boxes are changed again.
 */
#include "ipBirdateDlg.h"

#include "birthdayquery.h"

#include "frame/shell/shellcontext.h"
#include "platform/ui/datepartbox.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The first and last year of the year list, newest first.
constexpr int kNewestYear = 2010;
constexpr int kOldestYear = 1930;

QComboBox *dateBox(const char *name, QWidget *parent)
{
    QComboBox *box = datePartBox(parent, name);
    box->setMinimumWidth(90);
    return box;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QString twoDigits(int n)
{
    return QString::asprintf("%02d", n);
}

} // namespace

TfrmIpBirdate::TfrmIpBirdate(QWidget *parent)
    : QDialog(parent)
    , m_year(dateBox("ComboBox1", this))
    , m_month(dateBox("ComboBox2", this))
    , m_day(dateBox("ComboBox3", this))
{
    setObjectName(u"TfrmIpBirdate"_s);
    setWindowTitle(u"生日查询_输入日期"_s);
    setWithoutCloseButton(this);

    for (int year = kNewestYear; year >= kOldestYear; --year)
        m_year->addItem(QString::number(year));
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(twoDigits(month));
    for (int day = 1; day <= 31; ++day)
        m_day->addItem(twoDigits(day));
    // Adding the first item to an empty combo box makes it current, so the choice is cleared after
    // filling; otherwise the dialog would open with 2010, 01 and 01 already chosen.
    for (QComboBox *box : {m_year, m_month, m_day})
        box->setCurrentIndex(-1);

    auto *boxes = new QGridLayout;
    int column = 0;
    for (const auto &[box, label] : {std::pair{m_year, "年"}, std::pair{m_month, "月"}, std::pair{m_day, "日"}}) {
        // Boxes land in columns 0, 2 and 4, each with its label in the column to its right.
        boxes->addWidget(box, 0, column++);
        boxes->addWidget(boldLabel(QString::fromUtf8(label), this), 0, column++);
    }

    QPushButton *byYear = dialogButton(this, "BitBtn1", u"按年查询"_s);
    QPushButton *byMonth = dialogButton(this, "BitBtn3", u"按月查询"_s);
    QPushButton *byDay = dialogButton(this, "BitBtn4", u"按日查询"_s);
    QPushButton *cancel = dialogButton(this, "BitBtn2", u"取消"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {byYear, byMonth, byDay, cancel})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    // The dialog follows the layout's size hint and cannot be resized by the operator.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_day);
    setTabOrder(m_day, byYear);
    setTabOrder(byYear, byMonth);
    setTabOrder(byMonth, byDay);
    setTabOrder(byDay, cancel);

    connect(byYear, &QPushButton::clicked, this, &TfrmIpBirdate::queryByYear);
    connect(byMonth, &QPushButton::clicked, this, &TfrmIpBirdate::queryByMonth);
    connect(byDay, &QPushButton::clicked, this, &TfrmIpBirdate::queryByDay);
    connect(cancel, &QPushButton::clicked, this, &TfrmIpBirdate::cancel);
}

std::optional<ArchiveQuery::Statement> TfrmIpBirdate::query(const QString &scope) const
{
    // A kind that kindOf does not know yields no statement, which is how a cancelled dialog ends
    // up without a lookup.
    const std::optional<BirthdayQuery::Kind> kind = BirthdayQuery::kindOf(birthQueryKind);
    if (!kind)
        return std::nullopt;
    return BirthdayQuery::statement(scope, *kind, m_year->currentText(), m_month->currentText(),
                                    m_day->currentText());
}

void TfrmIpBirdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done on each showing, since a dialog shown again would otherwise keep the focus where it was
    // last.
    m_year->setFocus();
}

void TfrmIpBirdate::tryClose(const QString &kind)
{
    // The result of kindOf is dereferenced untested, so `kind` must be one it knows; the three
    // query slots pass fixed values.
    const std::optional<BirthdayQuery::Refusal> refusal = BirthdayQuery::check(
        *BirthdayQuery::kindOf(kind), m_year->currentText(), m_month->currentText(), m_day->currentText());
    if (!refusal) {
        // Set before done, which ends the dialog and lets the caller go on to read it.
        birthQueryKind = kind;
        done(QDialog::Accepted);
        return;
    }
    prompt().message(refusal->message, u"提示"_s, Prompt::Icon::Information);
    QComboBox *box = refusal->box == BirthdayQuery::Box::Year    ? m_year
                     : refusal->box == BirthdayQuery::Box::Month ? m_month
                                                                 : m_day;
    // With the text selected, the next key typed replaces it. lineEdit() is null for a combo box
    // that is not editable, so the boxes have to stay editable.
    if (refusal->selectText)
        box->lineEdit()->selectAll();
    box->setFocus();
}

void TfrmIpBirdate::queryByYear()
{
    tryClose(u"年"_s);
}

void TfrmIpBirdate::queryByMonth()
{
    tryClose(u"月"_s);
}

void TfrmIpBirdate::queryByDay()
{
    tryClose(u"日"_s);
}

void TfrmIpBirdate::cancel()
{
    // Replaces the kind left by an earlier showing, so that query does not repeat that lookup.
    birthQueryKind = u"取消"_s;
    done(QDialog::Rejected);
}

void TfrmIpBirdate::reject()
{
    // QDialog calls reject for Esc, so this records the cancelled kind there too. cancel must end
    // with done, not reject, or the two would call each other without end.
    cancel();
}

void registerBirthdayQuery(WindowRegistry &windows)
{
    windows.add(u"TfrmIpBirdate"_s, [](ShellContext &) { return new TfrmIpBirdate; });
}
