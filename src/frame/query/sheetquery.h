#pragma once

// The query builder and the batch modify of the monthly sheets without
// windows. A sheet ([考勤管理], [工资管理]) holds one row per employee and
// month, with the numbered item columns <prefix>1 .. <prefix>60 named by an
// item table ([考勤项目]: item n owns column 考勤n). A description of the
// sheet (SheetQuerySpec) makes the same builder, batch dialog and updates
// serve every sheet.

#include "conditionlist.h"

#include "platform/ui/prompt.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class Db;

struct SheetQuerySpec {
    QString table;      // the sheet: 考勤管理
    QString itemTable;  // its items: 考勤项目
    QString itemColumn; // the item name column of itemTable: 考勤项目
    QString prefix;     // item n owns column <prefix>n: 考勤
    // The text fields of the builder (columns of the sheet).
    QStringList textFields;
    // The statement listing the sheet's months, offered for 所属月份.
    QString monthsSql;
    // A condition every row the builder and the updates reach must meet (a
    // salary sheet's set); empty for none.
    QString extraCondition = {};
    // A condition the items offered must meet; empty for none.
    QString itemCondition = {};
    // The columns a batch value may read (<prefix>1 .. <prefix>60); nullopt
    // refuses a name.
    std::function<std::optional<QString>(const QString &name)> resolveColumn;
    // The registry names of the builder and of the batch dialog.
    QString findWindow;
    QString updateWindow;
    // The builder's caption, and the label of its month range.
    QString findCaption;
    QString monthLabel;
};

namespace SheetQuery {

// The names of the items whose column the sheet has, by [序号].
QStringList itemNames(Db &db, const SheetQuerySpec &spec);

// The column of an item named `name`, <prefix><序号>; nullopt when no item
// bears that name (deleted since the list was filled) or its column is
// not one of the sheet. Throws DbError.
std::optional<QString> itemColumn(Db &db, const SheetQuerySpec &spec, const QString &name);

// Inside a write's transaction: the item the operator chose as `name` still
// bears that name and still owns `column` (<prefix><序号>), its row held
// until the transaction ends (a rename, a new 序号 or a delete elsewhere
// waits for the write); else RowRefused, telling the operator to refresh
// and choose again (`unchanged` after the item: what was not written and
// what to do), before anything is written. Throws DbError.
void requireItemColumn(Db &db, const SheetQuerySpec &spec, const QString &name, const QString &column,
                       const QString &unchanged = QStringLiteral("没有修改任何数据，请刷新后重新选择项目！"));

// The texts of the month range: from year and month, to year and month.
struct MonthRange {
    QString fromYear;
    QString fromMonth;
    QString toYear;
    QString toMonth;
};

// Why 确定查询 does not go on: the message (caption "提示", `icon`) and the
// box that takes the focus.
struct QueryRefusal {
    enum class Focus { FieldList, FromYear, FromMonth, ToYear, ToMonth };
    QString message;
    Prompt::Icon icon;
    Focus focus;

    bool operator==(const QueryRefusal &) const = default;
};

// An accepted query: the months 'yyyy-mm' and the where clause.
struct AcceptedQuery {
    QString fromMonth;
    QString toMonth;
    QString whereStr;
};

// 确定查询: no condition -> "查询条件不能为空！" (exclamation icon); each box
// of the range checked as the month picker checks it, from year to to month
// -> "请选择年！" or "请选择月！" (information icon); otherwise the months
// normalised ('2024-05' for a typed 5) and the where clause.
std::variant<QueryRefusal, AcceptedQuery> accept(const ConditionList &conditions, const MonthRange &range,
                                                 const QString &depRight, const SheetQuerySpec &spec);

// The operator's scope ANDed to the conditions, these in parentheses and
// tied to the month range as one:
//   <whereDep(depRight)> and ((<conditions>) and [所属月份] between 'from' and 'to')
// and, when the sheet has an extra condition, that group tied to it:
//   <whereDep(depRight)> and (((<conditions>) and … between …) and (<extraCondition>))
QString whereStr(const QString &conditions, const QString &fromMonth, const QString &toMonth, const QString &depRight,
                 const SheetQuerySpec &spec);

} // namespace SheetQuery

// The pending assignments of the batch dialog, one row per item column.
class SheetAssignments {
public:
    struct Row {
        QString item;   // 字段名称: the item as chosen
        QString value;  // 修改的内容: as typed
        QString column; // <prefix>n
        QString sql;    // <column>=<the value re-emitted by the grammar>
        QString emitted; // the value re-emitted by the grammar
    };

    explicit SheetAssignments(SheetQuerySpec spec);

    // Adds a row, or says why not: an empty item ("请选择要修改的字段！",
    // focus FieldList), an empty value ("请输入要修改的内容！", focus Value),
    // a value outside the formula grammar over the sheet's item columns
    // (the grammar's message, naming the item; focus Value). A row for the
    // same column is replaced where it stands.
    std::optional<Refusal> add(const QString &item, const QString &column, const QString &value);
    bool removeAt(int row);
    void clear() { m_rows.clear(); }
    const QList<Row> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The rows' sql joined by "," in list order.
    QString setStr() const;

private:
    SheetQuerySpec m_spec;
    QList<Row> m_rows;
};

namespace SheetBatch {

using Assignments = QList<SheetAssignments::Row>;

// 修改全部数据: "update [<table>] set <the rows' assignments> " +
// whereDep(scope), the sheet's extra condition and the unlocked rows only (a
// Null lock counts as unlocked), in every month, in one transaction. Each
// value is stored as its column keeps it on both engines; a value out of
// range changes nothing and throws RowRefused naming the item and the first
// employee. A row of an employee the archive holds outside `scope` is left
// as it is (notOutsideArchiveScope). Each row's item is looked up again
// first (SheetQuery::requireItemColumn): one renamed, moved to another 序号
// or deleted since the operator chose it changes nothing and throws
// RowRefused. Returns the rows changed; no rows change nothing. Throws
// DbError.
int modifyAll(Db &db, const SheetQuerySpec &spec, const Assignments &rows, const QString &scope);

// 修改查询后的数据: the same over the builder's whereStr. An empty whereStr
// throws DbError before any statement runs.
int modifyQueried(Db &db, const SheetQuerySpec &spec, const Assignments &rows, const QString &scope,
                  const QString &whereStr);

} // namespace SheetBatch
