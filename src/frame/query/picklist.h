#pragma once

// The employee picker's lists without a window: the found list
// of archive rows and the operator's persistent pick list in [选择员工].

#include "platform/db/recordset.h"

#include <QString>

#include <optional>

class TDataModule1;

class EmployeePicks {
public:
    explicit EmployeePicks(TDataModule1 &dm);

    // The found list (rows of [人事档案]) and the pick list (the operator's
    // rows of [选择员工], in the order they were picked).
    RecordSet &found() { return m_found; }
    RecordSet &picked() { return m_picked; }

    // The columns the searches and the department filter list.
    static const QString kSearchColumns;

    // Opening: every employee of the operator's scope, and the pick list.
    void open();
    // Search by the trimmed text: the employees of the scope whose number
    // contains it; when there are none, those whose name contains it.
    void search(const QString &text);
    // Why a text cannot be searched: its trimmed text is longer than 编号 and
    // 姓名 hold or holds control characters, the message naming the box
    // "编号姓名查找"; nullopt when it can.
    static std::optional<QString> searchProblem(const QString &text);
    // The whole scope in number order (the root or first-level node).
    void showScope();
    // The employees of a department and everything below it.
    // Throws DepOutsideScope for a path outside the operator's scope.
    void showDepartment(const QString &path);
    // The found list of the archive builder's where clause.
    void showQuery(const QString &whereStr);

    // Adds the found list's current row, or all its rows, to the pick list;
    // an employee already picked by this operator is skipped. Returns the
    // number of rows added. All rows are added in one transaction.
    int addCurrent();
    int addAll();
    // Removes the pick list's current row; false when the list is empty.
    bool removeCurrent();
    // Empties the operator's pick list.
    void removeAll();
    // Reopens the pick list on its first row, each employee as the archive
    // holds him now (refreshPicked first), those the archive now holds
    // outside the operator's scope dropped (dropOutsideScope); false when it
    // is empty.
    bool reopenPicked();
    // Takes out of the operator's pick list every employee the archive holds
    // outside his scope now (moved away since he was picked). Returns them
    // as "A001 叶外（总公司\销售部）", in pick order. Throws DbError.
    QStringList dropOutsideScope();
    // The employees the last reopenPicked dropped; empty when none.
    const QStringList &dropped() const { return m_dropped; }
    // The sentence that tells the operator of dropped picks.
    static QString droppedMessage(const QStringList &dropped);
    // Brings the operator's rows of [选择员工] up to the archive: name,
    // department, post, title, trade, grade, ID number and base pay as
    // [人事档案] holds them now, so that every window fed from the pick list
    // shows them so. A picked employee no longer in the archive keeps his
    // copy. Throws DbError.
    void refreshPicked();

private:
    QString scopeWhere() const;
    bool addRow(int row);

    TDataModule1 &m_dm;
    RecordSet m_found;
    RecordSet m_picked;
    QStringList m_dropped;
};
