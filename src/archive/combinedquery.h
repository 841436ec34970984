#pragma once

// The combined multi-table query without windows: the tables and column
// lists it offers, the operator's display columns in the scratch table
// [综合查询], the condition rows, the parameterised select built from them,
// the checks on typed values, and running a text with its :d0, :d1 ...
// values bound.
//
// Identifiers reach the text only from the column lists; values only as
// parameters. The scratch rows carry the operator's name in [opr], so two
// operators building queries at the same time keep their own columns.

#include "frame/query/fieldlists.h"

#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class RecordSet;

namespace combined {

// "模糊匹配": like with "%" + value + "%".
extern const QString kLike;
extern const QString kAnd; // "并且"
extern const QString kOr;  // "或者"
extern const QString kArchive; // "人事档案"

// The tables offered, in list order: 人事档案 first, then the eleven
// employee-linked tables.
QStringList tables();
// The comparison operators and the logic words as the builder lists them.
QStringList operators();
QStringList logicWords();

// A table's columns in field order without the excluded ones; empty for a
// table that is not offered.
QStringList columnList(Db &db, const QString &table);
// Whether `column` is in the column list of `table` (a table offered).
bool isListed(Db &db, const QString &table, const QString &column);

enum class ColumnKind { Text, Number, Date };
// The kind of a column by the shipped schema; Text when it is not known.
ColumnKind columnKind(const QString &table, const QString &column);

// One display column: a row of [综合查询].
struct DisplayColumn {
    QString column; // 列名
    QString table;  // 表
    bool operator==(const DisplayColumn &) const = default;
};

// The display columns of one operator in [综合查询].
class DisplayColumns {
public:
    DisplayColumns(Db &db, QString opr) : m_db(db), m_opr(std::move(opr)) {}

    enum class AddResult { Added, ArchiveFirst, NoneChecked };

    // Empties this operator's rows.
    void clear();
    // Appends the checked columns of `table` (each pair once). Module
    // columns need an archive column first. The columns must be listed for
    // the table; others are ignored. Throws DbError.
    AddResult add(const QString &table, const QStringList &checked);
    // Removes one pair.
    void remove(const DisplayColumn &column);
    // This operator's rows: tables in list order, columns in their table's
    // field order.
    QList<DisplayColumn> rows();
    bool isEmpty();
    bool has(const QString &table, const QString &column);
    // The distinct tables of the rows, in list order.
    QStringList usedTables();
    // The select that lists the rows in the order of rows() (列名, 表), with its binds.
    QString listSql(QVariantList &binds);

private:
    Db &m_db;
    QString m_opr;
};

// One row of the condition list.
struct Condition {
    QString column; // 查询列名
    QString op;     // 比较符号
    QString value;  // 数值, as typed
    QString join;   // 并且或者
    QString sql;    // the operator, then the generated SQL fragment
    QString table;  // the table of the column
    // "<table>.<column>" (the hidden 表 column).
    QString tableColumn() const { return table + QLatin1Char('.') + column; }
    // The value bound to the row's parameter: "%" + value + "%" for
    // 模糊匹配; a date as 'yyyy-mm-dd'; otherwise as typed.
    QString boundValue() const;
};

// Why a condition cannot be added, naming the column; nullopt when it can.
// Checks, after the builder's own order of empty inputs: a number column
// wants a number, a date column a calendar date (and neither takes
// 模糊匹配, which the engines would read differently), a text no longer
// than its column.
std::optional<QString> valueProblem(const QString &table, const QString &column, const QString &op,
                                    const QString &value);

// The finished query: its text with :d0, :d1 ... and the value of each.
struct BuiltQuery {
    QString text;
    QVariantList values;
};

// The name of each display column in the result, in the order of
// `display`: its alias, and so the result grid's title and the printed and
// exported heading. The bare column name, unless a column of another table
// in the list has the same name: then "<table>.<column>", so that each
// result column is bound to its own table's values. An archive column keeps
// its bare name.
QStringList resultNames(const QList<DisplayColumn> &display);

// Builds the select from the display columns and the condition rows (in
// list order), rewriting each row's sql column. Throws DbError when a
// display column or a condition names a column that is not listed or a
// value is refused by valueProblem (the builder refuses those earlier).
BuiltQuery buildQuery(Db &db, const QList<DisplayColumn> &display, QList<Condition> &conditions);

// Opens `rows` on a text with named parameters :d0, :d1 ... bound to
// `values` in order. Throws DbError (the database's own message for a text
// it refuses).
void openQuery(RecordSet &rows, const QString &text, const QVariantList &values);

// What the value box offers for a condition column of `table`: the
// dictionary table named like the column (not for 年龄, 总工龄 and
// 本单位工龄), the archive builder's fixed lists and the department picker
// for 所属部门, otherwise the distinct values of the column in the table.
ValueChoice valueChoice(Db &db, const QString &table, const QString &column);

} // namespace combined
