#pragma once

#include "groupstatform.h"

class QLabel;

// What the statistics of a wage-entry table group and total: the table's own
// grouping columns (after 员工编号, 员工姓名, 所属部门, 所属月份) and its sums,
// 业务量 and 提成金额 for commissions, 数量 and 金额 for the others.
struct WageEntrySource {
    QStringList ownColumns;
    QList<StatAggregate> items;
};
WageEntrySource wageEntrySource(const QString &table);
// The pages of the table: the four shared columns, its own, 自定义组合统计.
QList<GroupStatPage> wageEntryPages(const QString &table);
// The candidates of the custom page: its own columns, then the eight of every sheet.
QStringList wageEntryPickerFields(const QString &table);

// 计件工资汇总统计, 计时工资汇总统计 and 提成工资汇总统计 TfrmfenxiGzElse: the
// entries of the table named in Label2 totalled per group over the month
// range. The navigator sets the caption and Label2 before each showing; the
// pages are rebuilt for that table at every opening and nothing runs then.
class TfrmfenxiGzElse : public GroupStatForm {
    Q_OBJECT
public:
    explicit TfrmfenxiGzElse(ShellContext &ctx, QWidget *parent = nullptr);

    QLabel *Label2() const { return m_table; }

private:
    static GroupStatMember describe(TfrmfenxiGzElse *self);

    QLabel *m_table;
};
