/*
 * Runs the month side of a list window: the month combo, the numbered item columns, the row lock
 * and the runs over a whole month. The combo holds the chosen month, and the filter texts are
 * built from it, so it must be set before a statement is made. Choosing a month reopens the list;
 * the record set's signals then lead to reading the lock of the current row. Month-wide runs go
 * through the same path at their end, so the grid shows what was stored.
 */
#include "monthlysheetpart.h"

#include "filterpanel.h"
#include "monthtable.h"
#include "recordlistform.h"

#include "frame/dm.h"
#include "frame/query/sheetquery.h"
#include "frame/rowidentity.h"
#include "frame/scope.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/textutil.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// A month-wide run's text with the month in place of its "%1"; a text
// without one (操作完毕！) stays as it is.
QString withMonth(const QString &text, const QString &month)
{
    // The test avoids calling arg on a text without a placeholder, which Qt answers with a
    // warning. "%1考勤信息汇总完毕！" with 2024-05 becomes "2024-05考勤信息汇总完毕！".
    return text.contains(QLatin1String("%1")) ? text.arg(month) : text;
}

} // namespace

// The module must have a sheet, since it is dereferenced here without a test.
MonthlySheetPart::MonthlySheetPart(RecordListForm &list)
    : m_list(list)
    , m_module(list.module())
    , m_sheet(*list.module().sheet)
{
    m_panel = buildFilterPanel(&m_list, m_sheet.monthLabel, m_monthCombo);
    // QComboBox emits `activated` only for a user's choice, not for setCurrentIndex. That lets
    // fillMonths, clearMonth and chooseMonth set the combo without reopening the list again.
    connect(m_monthCombo, &QComboBox::activated, this, [this](int index) { chooseMonth(m_monthCombo->itemText(index)); });
    DataGrid *grid = m_list.grid();
    grid->setRowNumbersVisible(false);
    const QString lock = m_sheet.lockColumn;
    grid->addColorRule([lock](const RecordSet &rs, int row) {
        return rs.valueAt(row, lock).toBool() ? RowStyle{winColor(0xFFFF), {}} : RowStyle{};
    });
    grid->view()->installEventFilter(this);
    // The item views inside the grid's view get the filter too, so Enter behaves alike in them.
    // Only views that exist at this point are found.
    for (QAbstractItemView *view : grid->view()->findChildren<QAbstractItemView *>())
        view->installEventFilter(this);
    // A row locked by another workstation since it was read is not written.
    RecordSet &rs = m_list.recordSet();
    // coalesce makes a row whose lock is null count as unlocked; a plain comparison with null
    // would not be true and would keep such a row from being written.
    rs.setUpdateGuard(u"coalesce([%1],%2)=%2"_s.arg(lock, m_list.context().dm.db().dialect().boolLiteral(false)),
                      m_sheet.lockedMessage);
    // A typed value goes to the column of the item it was typed under: one
    // another workstation renamed, moved to another 序号 or deleted since
    // the titles were read is not written over.
    rs.setChangeCheck([this](Db &db, const QStringList &fields) { requireTitledItems(db, fields); });
    connect(&rs, &RecordSet::currentChanged, this, &MonthlySheetPart::readLock);
    connect(&rs, &RecordSet::reset, this, &MonthlySheetPart::readLock);
}

// Appends the group to `values` as a bound parameter, so text and values must go to the same
// query. The text ends in a blank because callers put "order by" straight after it; without a
// group column both stay empty.
QString MonthlySheetPart::groupWhere(QVariantList &values) const
{
    if (m_sheet.groupColumn.isEmpty())
        return {};
    values << m_group;
    return u"where [%1]=? "_s.arg(m_sheet.groupColumn);
}

void MonthlySheetPart::requireTitledItems(Db &db, const QStringList &fields) const
{
    SheetQuerySpec spec;
    spec.table = m_module.table;
    spec.itemTable = m_sheet.itemTable;
    spec.itemColumn = m_sheet.itemNameColumn;
    spec.prefix = m_sheet.itemPrefix;
    // The condition is handed over as plain text, so the group is quoted into it here and not
    // bound as in groupWhere.
    if (!m_sheet.groupColumn.isEmpty())
        spec.itemCondition = u"[%1]=%2"_s.arg(m_sheet.groupColumn, sqlQuote(m_group));
    const QString prefix = m_sheet.itemPrefix;
    const int count = m_sheet.itemCount;
    // Accepts only the prefix followed by a number from 1 to itemCount and returns it in its plain
    // form. With the prefix 考勤 and a count of 60, 考勤7 and 考勤07 both give 考勤7, while 考勤61 and 考勤
    // alone give nothing.
    spec.resolveColumn = [prefix, count](const QString &name) -> std::optional<QString> {
        bool numbered = false;
        const int n = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&numbered) : 0;
        if (numbered && n >= 1 && n <= count)
            return prefix + QString::number(n);
        return std::nullopt;
    };
    const QHash<QString, QString> &titles = m_list.recordSet().fieldTitles();
    for (const QString &field : fields) {
        // Only a column shown under an item: no other can have been typed into.
        const auto title = titles.constFind(field);
        if (title == titles.cend() || !spec.resolveColumn(field))
            continue;
        SheetQuery::requireItemColumn(db, spec, *title, field, u"没有保存任何数据，请刷新后重新输入！"_s);
    }
}

// Works on a copy of the grid's columns and hands it back once at the end. If the query throws,
// the grid keeps the columns it had.
void MonthlySheetPart::applyItemColumns()
{
    DataGrid *grid = m_list.grid();
    QList<GridColumn> columns = grid->columns();
    QHash<QString, int> itemColumn;
    for (int i = 0; i < columns.size(); ++i) {
        // Only the numbered item columns (工资帐套 is no item column of 工资).
        const QString field = columns.at(i).field;
        bool numbered = false;
        if (field.startsWith(m_sheet.itemPrefix))
            field.mid(m_sheet.itemPrefix.size()).toInt(&numbered);
        if (numbered) {
            // The position stays valid below because columns are only changed in place, never
            // moved or removed.
            itemColumn.insert(columns.at(i).field, i);
            columns[i].visible = false;
        }
    }
    QVariantList values;
    const QString where = groupWhere(values);
    // Selecting null when the sheet has no decimals column keeps five columns in each row, so the
    // indexes used below hold for both kinds of sheet.
    const QString decimals = m_sheet.itemDecimalsColumn.isEmpty() ? u"null"_s
                                                                    : u"[%1]"_s.arg(m_sheet.itemDecimalsColumn);
    const Rows items = m_list.context().dm.db().query(
        u"select [序号],[%1],[%2],[是否显示],%3 from [%4] %5order by [序号]"_s
            .arg(m_sheet.itemNameColumn, m_sheet.itemWidthColumn, decimals, m_sheet.itemTable, where),
        values, u"read the sheet's items"_s);
    // A value the sheet refuses is named by its item, shown in the grid or
    // only on the card: "【岗位津贴】必须输入数字！", not "【工资2】…".
    QHash<QString, QString> titles;
    for (const auto &item : items.data) {
        const int number = item.at(0).toInt();
        // Titles are gathered for hidden items as well, since [是否显示] is not tested here.
        if (number >= 1 && number <= m_sheet.itemCount)
            titles.insert(m_sheet.itemPrefix + QString::number(number), item.at(1).toString());
    }
    m_list.recordSet().setFieldTitles(titles);
    for (const auto &item : items.data) {
        const int number = item.at(0).toInt();
        const auto at = itemColumn.constFind(m_sheet.itemPrefix + QString::number(number));
        // The range is tested even if the grid has such a column: with a count of 60, a column
        // numbered 61 was hidden above and stays hidden.
        if (number < 1 || number > m_sheet.itemCount || at == itemColumn.cend() || !item.at(3).toBool())
            continue;
        GridColumn &c = columns[*at];
        c.visible = true;
        c.title = item.at(1).toString();
        // A width that is empty, zero or negative leaves the column at the width it already had.
        if (item.at(2).toInt() > 0)
            c.width = item.at(2).toInt();
        if (!m_sheet.itemDecimalsColumn.isEmpty())
            c.format = decimalPattern(item.at(4).toInt());
    }
    grid->setColumns(columns);
}

void MonthlySheetPart::fillMonths()
{
    QVariantList values;
    const QString where = groupWhere(values);
    const Rows months = m_list.context().dm.db().query(u"select distinct [%1] from [%2] %3order by [%1] desc"_s
                                                           .arg(m_sheet.monthColumn, m_module.table, where),
                                                       values, u"list the sheet's months"_s);
    m_monthCombo->clear();
    for (const auto &row : months.data)
        m_monthCombo->addItem(row.at(0).toString());
    // Adding the first entry to an empty combo makes it the current one, so the choice has to be
    // cleared after filling, or the newest month would seem chosen.
    m_monthCombo->setCurrentIndex(-1);
}

void MonthlySheetPart::clearMonth()
{
    m_monthCombo->setCurrentIndex(-1);
}

// An empty text means that no month is chosen; monthFilter and runMonthWide rely on this.
QString MonthlySheetPart::selectedMonth() const
{
    return m_monthCombo->currentIndex() >= 0 ? m_monthCombo->currentText() : QString();
}

QString MonthlySheetPart::groupFilter() const
{
    if (m_sheet.groupColumn.isEmpty())
        return {};
    return u" and [%1]=%2"_s.arg(m_sheet.groupColumn, sqlQuote(m_group));
}

// The result begins with " and" when there is a group or a month, so it must follow a where
// clause. A chosen month also swaps the order: monthOrder replaces `orderWithoutMonth`.
QString MonthlySheetPart::monthFilter(const QString &orderWithoutMonth) const
{
    const QString month = selectedMonth();
    if (month.isEmpty())
        return groupFilter() + orderWithoutMonth;
    return groupFilter() + u" and [%1]=%2"_s.arg(m_sheet.monthColumn, sqlQuote(month)) + m_sheet.monthOrder;
}

void MonthlySheetPart::chooseMonth(const QString &month)
{
    if (m_monthCombo->findText(month) < 0) {
        // A month made since the list was filled.
        m_monthCombo->addItem(month);
    }
    // The combo must be set before the list is reopened, because monthFilter reads the month from
    // it and not from the argument.
    m_monthCombo->setCurrentIndex(m_monthCombo->findText(month));
    KorvanApplication::runShowingFailure([&] {
        m_list.reopen(ListStatement{u"select * from [%1] "_s.arg(m_module.table)
                                    + whereDep(m_list.context().dm.op.depRight) + monthFilter(m_module.keyOrder)});
    }, m_list.readFailure());
}

void MonthlySheetPart::readLock()
{
    const RecordSet &rs = m_list.recordSet();
    // On an empty list or during an edit, m_locked and the grid's read-only state stay as they
    // were.
    if (rs.isEmpty() || rs.isEditing())
        return;
    m_locked = rs.value(m_sheet.lockColumn).toBool();
    if (m_list.isManageMode())
        m_list.grid()->setReadOnly(m_locked);
}

// Goes from the month and its lock through the questions to saving the open row, the run and the
// reload. It returns true only when the work was carried out; a missing month, a lock, a refusal
// or a failure returns false.
bool MonthlySheetPart::runMonthWide(const MonthRun &run)
{
    const QString month = selectedMonth();
    if (month.isEmpty()) {
        prompt().message(run.noMonthMessage, u"提示"_s, Prompt::Icon::Exclamation);
        m_monthCombo->setFocus();
        return false;
    }
    const MonthTable months(m_module.table, m_sheet.groupColumn, m_group);
    const auto sayLocked = [&] { prompt().message(m_sheet.lockedMessage, u"提示"_s, Prompt::Icon::Exclamation); };
    // A failure names the run and its month; the month stays as it was.
    const QString failed = failedAction(run.action + u"【"_s + month + u"】"_s);
    Db &db = m_list.context().dm.db();
    // This early test spares the user questions about a locked month. The lock is tested again by
    // runUnlocked, since it may be set while the questions are open.
    try {
        // Another workstation may have locked the month since it was listed.
        if (months.isLocked(db, month)) {
            sayLocked();
            return false;
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failed);
        return false;
    }
    if (!run.question.isEmpty()
        && prompt().ask(withMonth(run.question, month), u"提示"_s, Prompt::Buttons::YesNo, run.questionIcon)
            != Prompt::Answer::Yes)
        return false;
    // 是 of a caution that offers a step: the step first, then the work.
    bool withStep = false;
    if (run.caution) {
        PassedByQuestion caution;
        try {
            caution = run.caution(db, month);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, failed);
            return false;
        }
        if (!caution.text.isEmpty()) {
            // An offered step counts only if the run has a `cautionStep` to carry it out;
            // otherwise the caution is a plain yes or no question.
            const bool offersStep = caution.offersStep && run.cautionStep;
            const Prompt::Answer answer = prompt().ask(
                caution.text, u"提示"_s, offersStep ? Prompt::Buttons::YesNoCancel : Prompt::Buttons::YesNo,
                Prompt::Icon::Exclamation);
            // With a step on offer, 是 and 否 both go on and differ only in `withStep`; any other
            // answer stops the run. Without one, only 是 goes on.
            if (offersStep ? answer != Prompt::Answer::Yes && answer != Prompt::Answer::No : answer != Prompt::Answer::Yes)
                return false;
            withStep = offersStep && answer == Prompt::Answer::Yes;
        }
    }
    RecordSet &rs = m_list.recordSet();
    // The open row is stored only after the questions, so declining leaves the edit untouched. It
    // must be stored before the work, which reads the database; if that fails, the run does not
    // start.
    if (rs.isEditing()) {
        try {
            rs.post();
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, failedOnRow(u"保存正在修改的行"_s, rs));
            return false;
        }
    }
    bool lockedMeanwhile = false;
    QString passedBy;
    try {
        WaitWindow wait(&m_list);
        db.keepStatistics();
        // runUnlocked returns false if it finds the month locked. The step, the work and the
        // passed-by text share one callback, so an exception from any of them ends the whole run.
        lockedMeanwhile = !months.runUnlocked(db, month, [&] {
            if (withStep)
                run.cautionStep(db, month);
            run.work(db, month);
            passedBy = run.passedBy ? run.passedBy(db, month) : QString();
        });
        wait.setMaximum(100);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failed);
        // The month is shown again after a failure too, so the grid is read afresh from the
        // database.
        KorvanApplication::runShowingFailure([&] { chooseMonth(month); }, m_list.readFailure());
        return false;
    }
    // Reloading comes before either message, so the rows behind the message are already current.
    chooseMonth(month);
    if (lockedMeanwhile) {
        sayLocked();
        return false;
    }
    // An empty doneMessage also drops the passed-by text. The month is put into doneMessage alone,
    // so a "%1" in the passed-by text stays as written.
    if (!run.doneMessage.isEmpty())
        prompt().message(withMonth(run.doneMessage, month) + (passedBy.isEmpty() ? QString() : u"\n"_s + passedBy), u"提示"_s,
                         run.doneIcon);
    return true;
}

bool MonthlySheetPart::eventFilter(QObject *watched, QEvent *event)
{
    // A sheet's Enter moves to the next column and stops at the last.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Covers the main Enter key and the one on the number pad. Returning true consumes the
        // key, so the view does not handle it as well.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QAbstractItemView *>(watched)) {
            m_list.grid()->moveToNextColumn();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
