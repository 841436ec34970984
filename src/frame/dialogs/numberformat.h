#pragma once

#include "dialogrules.h"

#include <QString>

class Db;

// The numbering columns of the single row of [系统信息] as the
// settings dialog shows them: whole numbers as text, Null as an empty text,
// a column the database lacks as an empty text.
struct NumberFormatTexts {
    QString width;   // 编号宽度
    QString prefix;  // 前置字符
    QString suffix;  // 后置字符
    QString counter; // 编号值
};

// Reads the first row of [系统信息] (by key); all empty when there is none.
// A database error propagates as DbError.
NumberFormatTexts readNumberFormat(Db &db);

// Writes a checked format into the row of [系统信息], adding the row when
// the table has none. The counter is written only when it is not the one
// the dialog showed (`shownCounter`, as readNumberFormat gave it): every new
// employee's save advances it, and another workstation's save made while
// the dialog stood open is kept. A database error propagates as DbError.
void saveNumberFormat(Db &db, const NumberFormat::Verdict &format, const QString &shownCounter);
