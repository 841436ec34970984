#pragma once

#include "platform/ui/gridsnapshot.h"

// A small grid as a list window shows it: Chinese text, a department path
// with a backslash, text that HTML must escape, a money column, empty cells.
inline GridSnapshot sampleGrid()
{
    GridSnapshot grid;
    grid.title = QStringLiteral("培训管理");
    grid.columns = {
        {QStringLiteral("员工姓名"), QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("所属部门"), QString(), false, 120, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("培训费用"), QStringLiteral("￥,0.00;-￥,0.00"), true, 90, Qt::AlignRight | Qt::AlignVCenter},
    };
    grid.rows = {
        {QStringLiteral("张三"), QStringLiteral("销售部\\一组"), 1234.5},
        {QStringLiteral("李四 <A&B>"), QStringLiteral("财务部"), -20.0},
        {QStringLiteral("王五"), QVariant(), QVariant()},
    };
    return grid;
}

// The cells of sampleGrid() as the grid shows them, title row first.
inline QList<QStringList> sampleGridTexts()
{
    return {
        {QStringLiteral("员工姓名"), QStringLiteral("所属部门"), QStringLiteral("培训费用")},
        {QStringLiteral("张三"), QStringLiteral("销售部\\一组"), QStringLiteral("￥1,234.50")},
        {QStringLiteral("李四 <A&B>"), QStringLiteral("财务部"), QStringLiteral("-￥20.00")},
        {QStringLiteral("王五"), QString(), QString()},
    };
}
