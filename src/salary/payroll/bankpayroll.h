#pragma once

#include "platform/ui/griddocuments.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Db;

// The bank payroll list (银行代发): one line per salary-sheet row of a set and
// month, composed from up to seven output items, the amount of one salary
// item and an end character, kept as the operator's rows of [银行代发] and
// exported for the bank.

// What the operator chose and typed in the list window.
struct BankListSettings {
    QString set;         // 工资帐套
    QString month;       // 工资月份
    QString item;        // 银行代发的工资项目
    QString company;     // 单位信息
    QStringList outputs; // 输出项目1 .. 输出项目7; missing entries count as empty
    QString amount = QStringLiteral("代发金额"); // 代发金额 (the amount combo)
    QString decimals = QStringLiteral("2");     // 代发金额小数位数
    QString separator;   // 各输出项目之间分隔符号
    QString ending;      // 结尾字符
    bool titles = true;  // 显示标题名

    QString output(int k) const { return k >= 1 && k <= outputs.size() ? outputs.at(k - 1) : QString(); }
};

// Why a list was not made: the message (caption "提示", exclamation icon)
// and the component name of the box it is about, which takes the focus
// (empty when the fault lies in a salary row).
struct BankRefusal {
    QString box;
    QString message;
};

// One column of the list grid, in the grid's order: items 1 to 7, the amount,
// the end character.
struct BankListColumn {
    QString field;
    QString title;
    bool visible = false;
    // The amount's display format (decimalPattern of the decimals), shown left
    // aligned like the text columns; empty for text.
    QString format;
};

namespace BankList {

inline const QString kCompany = QStringLiteral("单位信息");
inline const QString kAmount = QStringLiteral("代发金额");

// The entries of the output combos: 单位信息, 员工编号, 员工姓名, 所属月份, 身份证号, 银行账号.
QStringList outputChoices();
// The entries of the separator combo: ",", "|", " ".
QStringList separatorChoices();

// The list the grid shows: the operator's rows in the order written, the
// columns 文本1 .. 文本7, 文本9, 文本8; bind the operator's name.
QString listSql();
// The grid's nine columns for the settings (titles, visibility, format);
// the decimals must have passed the checks.
QList<BankListColumn> columns(const BankListSettings &settings);

// The checks every export makes, in order: a set, a month, an item, output 1.
std::optional<BankRefusal> checkChoices(const BankListSettings &settings);
// The checks of 预览格式 before anything is read or written: checkChoices,
// the decimals (a whole number, 0 to 6), an amount combo that is empty or
// "代发金额", and every box text the file would carry (单位信息, typed
// outputs, the separator, the end character) storable and held by GBK.
std::optional<BankRefusal> checkPreview(const BankListSettings &settings);

// 预览格式: the checks of checkPreview, then the salary rows of the set and
// month in 员工编号 order (every department, no scope) composed into lines;
// a value GBK cannot hold is refused naming the employee and the column.
// Only when every line is sound are the operator's rows of [银行代发]
// replaced by the new lines, in one transaction (the same operator's
// compose on another workstation goes before or after it, never between its
// delete and its lines); a refusal writes nothing.
// Returns the refusal, or nothing when the list was written. Throws DbError.
std::optional<BankRefusal> compose(Db &db, const QString &opr, const BankListSettings &settings);

// How the list's text file is written: GBK, TAB between cells, CR LF
// between lines and none after the last, never a '?' for a character.
TextExportOptions textFileOptions();

} // namespace BankList
