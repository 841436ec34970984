/*
 * Collects an operator, a department and a time range, and has the history viewer list the lines
 * that match. Each showing sets the range to the present moment and fills both lists from the log.
 * The query reads the boxes into a filter, turns it into a statement and passes that to the
 * viewer's openList(). The dialog keeps no records of its own and finds the viewer by its
 * registered name, so the viewer's list changes while the dialog stays open.
 */
#include "historyFind.h"

#include "history.h"

#include "frame/dm.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"
#include "platform/ui/datebox.h"
#include "platform/ui/korvanapplication.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QComboBox *makeList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Nothing can be typed, so the choice is 全部 or a value read from the log.
    list->setEditable(false);
    list->setMinimumWidth(220);
    return list;
}

DateBox *makeDate(QWidget *parent, const char *name)
{
    auto *edit = new DateBox(pickDateInto, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QTimeEdit *makeTime(QWidget *parent, const char *name)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Seconds are shown because the range is compared to the second.
    edit->setDisplayFormat(u"HH:mm:ss"_s);
    return edit;
}

// Empties a list and fills it with 全部 and `values`, 全部 selected.
void fillList(QComboBox *list, const QStringList &values)
{
    // Cleared first because the same list is filled again at every showing; otherwise the values
    // would pile up.
    list->clear();
    list->addItem(historyAnyChoice());
    list->addItems(values);
    list->setCurrentIndex(0);
}

} // namespace

TfrmHistoryFind::TfrmHistoryFind(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(u"frmHistoryFind"_s);
    setWindowTitle(u"操作查询"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto *group = new QGroupBox(this);
    group->setObjectName(u"GroupBox1"_s);
    m_operator = makeList(group, "ComboBox1");
    m_department = makeList(group, "ComboBox2");
    m_fromDate = makeDate(group, "DateTimePicker1");
    m_fromTime = makeTime(group, "DateTimePicker3");
    m_toDate = makeDate(group, "DateTimePicker2");
    m_toTime = makeTime(group, "DateTimePicker4");

    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"操 作 员："_s, group), 0, 0);
    grid->addWidget(m_operator, 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"所属部门："_s, group), 1, 0);
    grid->addWidget(m_department, 1, 1, 1, 2);
    grid->addWidget(new QLabel(u"起始时间："_s, group), 2, 0);
    grid->addWidget(m_fromDate, 2, 1);
    grid->addWidget(m_fromTime, 2, 2);
    grid->addWidget(new QLabel(u"终止时间："_s, group), 3, 0);
    grid->addWidget(m_toDate, 3, 1);
    grid->addWidget(m_toTime, 3, 2);

    m_query = new QPushButton(u"查询"_s, this);
    m_query->setObjectName(u"BitBtn1"_s);
    m_query->setDefault(true);
    m_close = new QPushButton(u"关闭"_s, this);
    m_close->setObjectName(u"BitBtn2"_s);
    // Keeps this button from becoming the default when it has the focus, so Enter still runs the
    // query.
    m_close->setAutoDefault(false);
    connect(m_query, &QPushButton::clicked, this, &TfrmHistoryFind::runQuery);
    connect(m_close, &QPushButton::clicked, this, &TfrmHistoryFind::closeWindow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_query);
    buttons->addWidget(m_close);

    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addLayout(buttons);
    // Comes last, since the size hint depends on the finished layout.
    setFixedSize(sizeHint());
}

std::optional<HistoryFilter> TfrmHistoryFind::filter()
{
    const auto dates = requireDateRange(m_fromDate, u"起始时间"_s, m_toDate, u"终止时间"_s);
    // Without a usable pair of dates there is no filter, and runQuery() leaves the viewer's list
    // as it was.
    if (!dates)
        return std::nullopt;
    // The lists' texts go in unchanged, 全部 included; historyQuery() sets no condition for it.
    return HistoryFilter{.begin = pickedMoment(dates->first, m_fromTime->time()),
                         .end = pickedMoment(dates->second, m_toTime->time()),
                         .operatorName = m_operator->currentText(),
                         .department = m_department->currentText()};
}

void TfrmHistoryFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

void TfrmHistoryFind::formShow()
{
    // The clock is read once, so both ends start at exactly the same moment. The operator widens
    // the range from there; dates and times of an earlier query are not kept.
    const QDateTime now = Clock::now();
    for (DateBox *d : {m_fromDate, m_toDate})
        d->setDate(now.date());
    for (QTimeEdit *t : {m_fromTime, m_toTime})
        t->setTime(now.time());
    // Both lists get 全部 before the database is asked. If a read then fails, there is still a valid
    // choice in each and no value from an earlier showing.
    fillList(m_operator, {});
    fillList(m_department, {});
    try {
        Db &db = m_ctx.dm.db();
        fillList(m_operator, historyOperators(db));
        fillList(m_department, historyDepartments(db));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取历史操作记录的操作员和部门失败，列表是空的。"_s);
    }
    m_query->setFocus();
}

void TfrmHistoryFind::runQuery()
{
    // The viewer is looked up before the boxes are read, so without one no question about the
    // dates comes up.
    auto *viewer = m_ctx.windows.as<TfrmHistory>(u"TfrmHistory"_s);
    if (!viewer)
        return;
    const std::optional<HistoryFilter> asked = filter();
    if (!asked)
        return;
    try {
        // A failed query is reported here and the dialog stays open, so the operator can change
        // the boxes and try again.
        viewer->openList(historyQuery(*asked));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"查询历史操作记录失败，列表是空的。"_s);
    }
}

void TfrmHistoryFind::closeWindow()
{
    reject();
}
