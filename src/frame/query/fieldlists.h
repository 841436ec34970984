#pragma once

// The field lists of the query builders: the archive builder's from the
// interface table [人事档案界面], the module builders' from their
// callers; and the value lists offered in the value box of a text field.

#include <QString>
#include <QStringList>

#include <optional>

class Db;

// The four field lists of a builder: text, number and date fields, and the
// sort fields.
struct FieldLists {
    QStringList text;
    QStringList number;
    QStringList date;
    QStringList sort;

    // Every field of the lists, each once, in list order.
    QStringList all() const;
};

// The archive titles of [人事档案界面] with 查询依据 true, in the table's
// [编号] order: titles of type 文本, 数字 and 日期 in their lists, every one
// in the sort list.
FieldLists archiveFieldLists(Db &db);

// The column ([列名]) of an archive title, looked up in [人事档案界面] by
// [标题名]; nullopt when no row has that title.
std::optional<QString> archiveColumnOfTitle(Db &db, const QString &title);

// The columns of [人事档案] that archive conditions may name.
QStringList archiveColumns(Db &db);

// The module builder's lists as a caller fills them: text, number and date
// columns, and the sort fields (empty: all of them in this order).
FieldLists moduleFieldLists(const QStringList &text, const QStringList &number, const QStringList &date,
                            const QStringList &sort = {});

// Which builder a value list is for; Sheet: the monthly sheets' builders
// (attendance, salary).
enum class BuilderKind { Archive, Module, Recruit, Sheet };

// What the value box of a text field offers.
struct ValueChoice {
    QStringList values;
    // The department picker is shown instead (its choice becomes the text).
    bool pickDepartment = false;
};

// The value box's list for a text column: the rules of the builder in their
// order, a later rule replacing an earlier one's list. A sheet offers for
// 所属月份 the first column of `sheetMonths`, the statement listing the
// sheet's months, and the department picker for 所属部门.
ValueChoice valueChoices(Db &db, BuilderKind builder, const QString &column, const QString &sheetMonths = {});

// The department path columns of each builder: 所属部门 for the
// archive and the sheets; 所属部门, 新部门 and 原部门 for the modules; 所属部门,
// 分配部门 and 招聘部门 for recruitment.
QStringList departmentColumns(BuilderKind builder);
