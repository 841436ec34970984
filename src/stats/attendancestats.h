#pragma once

#include "groupstatform.h"

class Db;

// The attendance items of [考勤项目] in 序号 order as sums of their sheet
// columns 考勤<序号>, each captioned by the item's name (itemSelect of the
// attendance statistics). Throws DbError.
QList<StatAggregate> attendanceAggregates(Db &db);

// 考勤统计分析 TfrmfenxiKaoqin (centred): the monthly attendance sheets of
// [考勤管理] in the month range summed per employee number, name, department,
// month or picked fields, one column per attendance item. The items are read
// at every opening; there is no 人数, no money format, no title sort and no
// row shading. 打印报表 prints " 考勤汇总" under the range of the last run,
// also before one.
class TfrmfenxiKaoqin : public GroupStatForm {
    Q_OBJECT
public:
    explicit TfrmfenxiKaoqin(ShellContext &ctx, QWidget *parent = nullptr);

    // The summed items as the last opening read them.
    const QList<StatAggregate> &itemSelect() const { return m_items; }

private:
    static GroupStatMember describe(TfrmfenxiKaoqin *self);

    QList<StatAggregate> m_items;
};
