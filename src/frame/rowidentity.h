#pragma once

#include <QString>

class RecordSet;

// The current row of `rows` as the operator knows it, by the first of its
// number columns (员工编号, 编号, 物品编号) that holds a value:
// "员工编号：1003", "物品编号：A-01"; empty when none does.
QString rowIdentity(const RecordSet &rows);

// The reason given for an imported row the database refused:
// "保存这一行（员工编号：E1）时出错，没有导入任何数据。", the row named by
// rowIdentity when it has a number.
QString importRowFailure(const RecordSet &row);
