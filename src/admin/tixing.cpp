/*
 * Reads, checks and writes the reminder lead days, and runs the dialog that edits them. Three free
 * functions do the database and checking work on text lists in the order of ReminderDaysColumns,
 * so they need no window. The dialog fills its edits through readReminderDays, remembers the texts
 * as a baseline, and on saving hands the current texts and that baseline to saveReminderDays.
 * UpDown keeps no number of its own: it reads and rewrites the text of its edit.
 */
#include "tixing.h"

#include "frame/dialogs/keyfilters.h"
#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;
// Reading and saving share this ordered statement, so both work on the same first row when the
// table holds several.
const QString kSelect = u"select * from [系统信息] order by [sid]"_s;

// The rows of the form: its label and the position of its column in
// ReminderDaysColumns (rows 6 and 7 hold Edit7 and Edit6).
struct FormRow {
    QString label;
    int column;
};

const QList<FormRow> &formRows()
{
    // Each column index must appear exactly once: an edit left out here would be in no layout, yet
    // it would still be read, checked and saved.
    static const QList<FormRow> rows = {
        {u"试用合同到期："_s, 0}, {u"正式合同到期："_s, 1},
        {u"员工生日提醒："_s, 2}, {u"证照到期提醒："_s, 3},
        {u"培训计划提醒："_s, 4}, {u"招聘计划提醒："_s, 6},
        {u"保险到期提醒："_s, 5}, {u"职称申报提醒："_s, 7},
    };
    return rows;
}

} // namespace

QStringList readReminderDays(Db &db)
{
    RecordSet rs(db);
    rs.open(kSelect);
    QStringList days;
    for (const QString &column : ReminderDaysColumns) {
        // An empty table yields eight empty texts instead of a short list, so callers can index by
        // column; reminderDaysMissing then returns true.
        const QVariant v = rs.isEmpty() ? QVariant() : rs.value(column);
        days << (v.isNull() ? QString() : v.toString());
    }
    return days;
}

bool reminderDaysMissing(const QStringList &days)
{
    return std::any_of(days.cbegin(), days.cend(), [](const QString &d) { return d.trimmed().isEmpty(); });
}

void saveReminderDays(Db &db, const QStringList &days, const QStringList &shown)
{
    RecordSet rs(db);
    rs.open(kSelect);
    const bool adding = rs.isEmpty();
    if (adding) {
        rs.append();
    } else {
        rs.first();
        rs.edit();
    }
    // The row is written by its key with the columns set here alone: a day
    // left as shown is not written over what is stored now.
    for (qsizetype i = 0; i < ReminderDaysColumns.size(); ++i) {
        // With 7 and 30 shown and 7 and 15 typed, only the second column is set. An added row
        // takes each column, because it has no stored value to keep. value(i) reads past the end
        // of a short list as empty text.
        if (adding || shown.isEmpty() || days.value(i) != shown.value(i))
            rs.setValue(ReminderDaysColumns.at(i), days.value(i));
    }
    rs.post();
}

UpDown::UpDown(QLineEdit *buddy, int minimum, int maximum, QWidget *parent)
    : QWidget(parent)
    , m_buddy(buddy)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    m_up->setObjectName(u"up"_s);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setObjectName(u"down"_s);
    m_down->setArrowType(Qt::DownArrow);
    // A held arrow keeps stepping through auto-repeat, and the arrows take no focus, so the cursor
    // stays in the edit.
    for (QToolButton *b : {m_up, m_down}) {
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::stepBy(int steps)
{
    // The typed number is clamped before the step and again after it. With 0 to 100, a typed 250
    // becomes 99 on a down click and 100 on an up click; an empty edit counts as 0, so up gives 1.
    const qint64 current = std::clamp<qint64>(m_buddy->text().trimmed().toLongLong(), m_minimum, m_maximum);
    m_buddy->setText(QString::number(std::clamp<qint64>(current + steps, m_minimum, m_maximum)));
}

TfrmSetTiXing::TfrmSetTiXing(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_save(new QPushButton(u"保存"_s, this))
    , m_close(new QPushButton(u"关闭"_s, this))
{
    setObjectName(u"frmSetTiXing"_s);
    setWindowTitle(u"提醒天数设置"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(223, 312);

    // The edits are created in column order, so position i in m_days, the name Edit<i+1> and
    // column i stay in step; formRows decides only where they appear.
    for (qsizetype i = 0; i < ReminderDaysColumns.size(); ++i) {
        auto *edit = new QLineEdit(u"0"_s, this);
        edit->setObjectName(u"Edit%1"_s.arg(i + 1));
        QFont f = edit->font();
        f.setBold(true);
        edit->setFont(f);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Text, Qt::blue);
        edit->setPalette(pal);
        // Nine digits always fit an integer column.
        edit->setMaxLength(9);
        acceptDigitsOnly(edit);
        m_days << edit;
    }

    auto *grid = new QGridLayout;
    for (int row = 0; row < formRows().size(); ++row) {
        const FormRow &r = formRows().at(row);
        QLineEdit *edit = m_days.at(r.column);
        auto *arrows = new UpDown(edit, 0, 100, this);
        arrows->setObjectName(u"UpDown%1"_s.arg(r.column + 1));
        grid->addWidget(new QLabel(r.label, this), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(arrows, row, 2);
    }

    m_save->setObjectName(u"BitBtn1"_s);
    m_save->setDefault(true);
    setActionIcon(m_save, ActionKind::Save);
    m_close->setObjectName(u"BitBtn2"_s);
    m_close->setAutoDefault(false);
    setActionIcon(m_close, ActionKind::Close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &TfrmSetTiXing::saveDays);
    connect(m_close, &QPushButton::clicked, this, &TfrmSetTiXing::closeWindow);
}

void TfrmSetTiXing::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

void TfrmSetTiXing::formShow()
{
    QStringList days;
    // Cleared before the read, so that after a failure no earlier baseline is left to compare
    // with.
    m_shown.clear();
    try {
        days = readReminderDays(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【提醒设置】失败，各项提醒天数是空的。"_s);
        return;
    }
    for (qsizetype i = 0; i < m_days.size(); ++i)
        m_days.at(i)->setText(days.value(i));
    // The baseline comes from the edits, not from the texts read: an edit cuts text longer than
    // nine characters, and that cut must not count as a change by the operator.
    m_shown = typed();
}

QStringList TfrmSetTiXing::typed() const
{
    QStringList days;
    for (const QLineEdit *edit : m_days)
        days << edit->text();
    return days;
}

void TfrmSetTiXing::saveDays()
{
    const QStringList days = typed();
    // After a refusal here or a failed write the dialog stays open with the typed texts; only a
    // completed save goes on to done().
    if (reminderDaysMissing(days)) {
        prompt().message(u"提醒天数不能为空！"_s, kCaption, Prompt::Icon::Exclamation);
        return;
    }
    try {
        saveReminderDays(m_ctx.dm.db(), days, m_shown);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedAction(u"保存【提醒设置】"_s));
        return;
    }
    prompt().message(u"保存成功！"_s, kCaption, Prompt::Icon::Information);
    done(QDialog::Accepted);
}

void TfrmSetTiXing::closeWindow()
{
    done(QDialog::Rejected);
}
