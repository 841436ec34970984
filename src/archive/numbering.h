#pragma once

#include <QString>
#include <QVariantList>

#include <optional>
#include <utility>

class Db;

// Employee numbering over the single row of [系统信息]: a
// prefix, a counter zero-filled to the number width, a suffix.
namespace Numbering {

// The numbering columns of [系统信息]. A Null or missing affix is empty.
struct Settings {
    int width = 0;      // 编号宽度: prefix and suffix included
    qint64 counter = 0; // 编号值: what the next 【自动编号】 uses
    QString prefix;     // 前置字符
    QString suffix;     // 后置字符
};

// Reads the first row of [系统信息] (by its key); all zero / empty without a row.
Settings readSettings(Db &db);

// prefix + counter + suffix, the counter filled with leading zeros until the
// whole number is `width` characters long; a counter too long is not cut.
QString zeroFill(qint64 counter, int width, const QString &prefix, const QString &suffix);
inline QString zeroFill(qint64 counter, const Settings &s) { return zeroFill(counter, s.width, s.prefix, s.suffix); }

// The counter of a number written in the format of `s`, i.e. the value whose
// zero-filled number is exactly `number`; nullopt for any other number.
std::optional<qint64> counterOf(const QString &number, const Settings &s);

// Whether `number` is in use: an archive row, a leaver row or a row of any
// table that keeps an employee's records by number holds it. A number in
// use is never handed out again (【自动补号】, the automatic number, hiring).
bool numberInUse(Db &db, const QString &number);
// The same test as an SQL expression giving 1 or 0 over bound values, for a
// statement that reads it along with other things: the expression, and the
// values it binds in their order (the number once per table).
std::pair<QString, QVariantList> numberInUseSql(const QString &number);

// getNumLength: "select 编号宽度 from [系统信息]".
int getNumLength(Db &db);

// getNum: the zero-filled number of the counter itself (no increment).
QString getNum(Db &db);

// getBuNum: the first free number. The counters of every number in use (see
// numberInUse) written in the current format (all departments) are walked in
// ascending order: 1 when 1 is not among them, else the first b whose b + 1
// is missing (the last counter + 1 without a gap). Empty when no stored
// number has the format (an empty archive), which the caller reports as
// "无需补号！".
QString getBuNum(Db &db);

// incNum: "update [系统信息] set [编号值]=[编号值]+1".
void incNum(Db &db);

// Inside the save's transaction: takes the counter's number and advances the
// counter in one change, passing over numbers in use, and returns the number taken. Two workstations saving at once
// take consecutive numbers; a save that fails gives its number back with
// its transaction.
QString takeNum(Db &db);

// 【初始化编号值】: "update [系统信息] set [编号值]=1".
void initNum(Db &db);

} // namespace Numbering

// `gapFilled`: the current number came from 【自动补号】, so a
// save must not advance the counter. Only the two numbering commands change
// it; a save keeps it for the following new rows.
struct NumberingState {
    bool gapFilled = false;
    // The number 【自动编号】 put in the box. A new row saved with the box
    // still holding it takes the counter's number at the save (takeNum)
    // instead, so that a number another workstation took meanwhile is
    // never offered again.
    QString automatic;
};
