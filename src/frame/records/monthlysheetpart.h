#pragma once

#include "recordmodule.h"

#include <QObject>
#include <QString>

class Db;
class QComboBox;
class QWidget;
class RecordListForm;

// The monthly-sheet variant of a list window (RecordModule::sheet, see
// MonthlySheet): the month combo above the grid, the item columns, the
// current row's lock and the month-wide runs.
class MonthlySheetPart : public QObject {
    Q_OBJECT
public:
    // Sets the list's grid up as a sheet: no row numbers, locked rows
    // yellow, Enter walking the row, a row locked meanwhile not written.
    explicit MonthlySheetPart(RecordListForm &list);

    // The month panel ("Panel2") above the grid.
    QWidget *panel() const { return m_panel; }
    QComboBox *monthCombo() const { return m_monthCombo; }
    // The month chosen in the combo (empty for none).
    QString selectedMonth() const;
    // Whether the current row's month is locked (the last row read keeps its value).
    bool locked() const { return m_locked; }
    // The group a sheet of several groups shows (the salary set), set by
    // the opener before every showing.
    void setGroup(const QString &group) { m_group = group; }
    const QString &group() const { return m_group; }

    // Lists that month's rows of the scope, the month chosen in the combo.
    void chooseMonth(const QString &month);
    // No month chosen any more (the rows stay as they are).
    void clearMonth();
    // The sheet's months, newest first, none chosen; throws DbError.
    void fillMonths();
    // The item columns shown, titled and sized by their items, and every
    // item column of the sheet's record set titled by its item for the
    // refusals of a typed value; throws DbError.
    void applyItemColumns();
    // The lock of the current row, and the grid read-only by it in lmManage.
    void readLock();
    // The conditions of the sheet's group and of the chosen month after
    // " and ", with the order: the month's order, or `orderWithoutMonth`
    // when no month is chosen.
    QString monthFilter(const QString &orderWithoutMonth) const;

    // A month-wide run: the month chosen (else noMonthMessage, the focus on
    // the combo), the month's lock read again from the database (locked
    // when any of its rows is: lockedMessage), the question and the
    // caution, then the work (after the caution's step when it was chosen)
    // in one transaction under the wait window; the month listed again and
    // doneMessage said, with whom the run passed by. A failure shows the
    // database's message, leaves the month as it was and says nothing more.
    // True when the work was done.
    bool runMonthWide(const MonthRun &run);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Inside a save's transaction: each item column among `fields` still
    // belongs to the item the operator saw over it (its title in the record
    // set), else RowRefused before anything is written.
    void requireTitledItems(Db &db, const QStringList &fields) const;
    // " and [<group column>]=<group>" of a sheet of several groups, else empty.
    QString groupFilter() const;
    // "where [<group column>]=? " and its value, or nothing.
    QString groupWhere(QVariantList &values) const;

    RecordListForm &m_list;
    const RecordModule &m_module;
    const MonthlySheet &m_sheet;
    QWidget *m_panel = nullptr;
    QComboBox *m_monthCombo = nullptr;
    bool m_locked = false;
    QString m_group;
};
