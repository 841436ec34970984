#pragma once

#include "frame/records/editfield.h"
#include "frame/records/fieldvalues.h"
#include "frame/records/listparts.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class RecordSet;

// Shorthands of module descriptions.
// A column titled with its field's name.
GridColumn moduleColumn(const QString &field, int width);
// A column in its own text colour, bold or not.
GridColumn styledColumn(GridColumn column, const QColor &text, bool bold);
// A column whose footer reads "合计", the label of a row count beside it.
GridColumn totalLabelColumn(const QString &field, int width);
// A column whose footer counts the rows.
GridColumn rowCountColumn(const QString &field, int width);
// The employee's number and name columns, 70 wide each, with "合计" under
// the number and the row count under the name.
QList<GridColumn> employeeColumns(const QString &number = QStringLiteral("员工编号"),
                                  const QString &name = QStringLiteral("员工姓名"));
// A box; without an objectName it is named by its field.
EditField editField(const QString &field, const QString &label, EditField::Kind kind, const QString &objectName = {});
// A box shown but never edited.
EditField readOnlyField(EditField field);
// A box whose trimmed text may not be empty at a save: `message` says so.
EditField requiredField(EditField field, const QString &message);
// A box enabled by its tick box `tickName` captioned `caption`.
EditField tickedField(EditField field, const QString &caption, const QString &tickName);
// The refusal of a box whose text is not empty and is no number: the record
// set's own words "【<field>】必须输入数字！", the focus on the box.
std::optional<EditRefusal> numberRefusal(const EditState &state, const QString &field);
// The refusal of a box whose text is not empty and that its column of
// `table` cannot hold (no number, a fraction in an integer column, beyond
// the column's range), named `name` as the box shows it
// ("【保险基数】超出允许的范围（整数部分最多15位）！"), the focus on the box.
std::optional<EditRefusal> columnNumberRefusal(const EditState &state, const QString &table, const QString &field,
                                               const QString &name);
// The same for text that is no calendar date ('yyyy-mm-dd', 2024-02-30 is
// none): "【<field>】不是正确的日期！".
std::optional<EditRefusal> dateRefusal(const EditState &state, const QString &field);
// A toolbar button or grid menu item; `item` is the print item of Print and
// Design, `guarded` tests the print right first.
ToolButton toolButton(ToolButton::Action action, const QString &objectName, const QString &caption, int item = 0,
                      bool guarded = false);
// The new row of a list set to the module's starting values of today.
std::function<void(RecordSet &)> startingRow(StartingValues values);
// A toolbar button or grid menu item that runs the module's own `handler`.
ToolButton moduleButton(const QString &objectName, const QString &caption, ListHandler handler);
