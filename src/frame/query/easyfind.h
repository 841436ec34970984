#pragma once

// What the callers of the simple find TfrmfindEasy open (`easyQuery`): the operator's scope and the number or the name, the value
// quoted by the literal helper (a name like O'Neil works).

#include <QString>

#include <optional>

enum class EasyColumns {
    Module,  // [员工编号] and [员工姓名] of the module tables
    Archive, // [编号] and [姓名] of [人事档案]
};

// "where <scope> and [员工编号]='v'" for the field 编号, "where <scope> and
// [员工姓名] like '%v%'" for 姓名; the value untrimmed, as typed.
QString easyWhere(const QString &depRight, const QString &field, const QString &value, EasyColumns columns);

// "select * from [<table>] " + easyWhere(...).
QString easyQuerySql(const QString &table, const QString &depRight, const QString &field, const QString &value,
                     EasyColumns columns);

// Why the simple find cannot run with the value as typed: longer than the
// column of its field (编号 or 姓名) or holding control characters, the
// message naming the field (searchTextProblem); nullopt when it can.
std::optional<QString> easyFindProblem(const QString &field, const QString &value);
