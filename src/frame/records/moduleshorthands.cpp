/*
 * Builds the pieces a record module is described with: grid columns, edit fields, input checks,
 * toolbar buttons, print items and a filter condition. Most functions fill a small struct and
 * return it by value. Those that take a column or field change their own copy, so calls can be
 * nested around each other. The checks return an empty optional for text they accept, and
 * otherwise a refusal with the message and the field to focus. Nothing here keeps state between
 * calls.
 */
#include "recordmodule.h"

#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"
#include "platform/ui/datagrid.h"

#include <QColor>

using namespace Qt::StringLiterals;

// The shorthands module descriptions are written with, and the toolbars a
// module shows when it describes none.

GridColumn moduleColumn(const QString &field, int width)
{
    return GridColumn{.field = field, .title = field, .width = width};
}

// Works on a copy, so it can wrap any other column shorthand: styledColumn(rowCountColumn(f, 70),
// c, true) keeps the counting footer and adds colour and weight.
GridColumn styledColumn(GridColumn column, const QColor &text, bool bold)
{
    column.textColor = text;
    column.bold = bold;
    return column;
}

GridColumn totalLabelColumn(const QString &field, int width)
{
    GridColumn column = moduleColumn(field, width);
    column.footer = GridColumn::Footer::Text;
    column.footerText = u"合计"_s;
    return column;
}

GridColumn rowCountColumn(const QString &field, int width)
{
    GridColumn column = moduleColumn(field, width);
    column.footer = GridColumn::Footer::Count;
    return column;
}

// Both columns take their title from the field name passed in, so other field names change the
// headings as well.
QList<GridColumn> employeeColumns(const QString &number, const QString &name)
{
    return {totalLabelColumn(number, 70), rowCountColumn(name, 70)};
}

EditField editField(const QString &field, const QString &label, EditField::Kind kind, const QString &objectName)
{
    EditField f;
    f.field = field;
    f.label = label;
    f.kind = kind;
    f.objectName = objectName;
    return f;
}

EditField readOnlyField(EditField field)
{
    field.readOnly = true;
    return field;
}

EditField requiredField(EditField field, const QString &message)
{
    field.requiredMessage = message;
    return field;
}

EditField tickedField(EditField field, const QString &caption, const QString &tickName)
{
    field.tickCaption = caption;
    field.tickName = tickName;
    return field;
}

// Blank text passes, so a box that must be filled needs requiredField as well. Outer blanks are
// cut first: " 12 " is tested as "12", while "abc" is refused.
std::optional<EditRefusal> numberRefusal(const EditState &state, const QString &field)
{
    const QString text = state.text(field).trimmed();
    if (text.isEmpty() || cellNumber(text))
        return std::nullopt;
    return EditRefusal{.message = u"【%1】必须输入数字！"_s.arg(field), .focus = field};
}

std::optional<EditRefusal> columnNumberRefusal(const EditState &state, const QString &table, const QString &field,
                                               const QString &name)
{
    const QString text = state.text(field).trimmed();
    // A table or column that the shipped schema does not list leaves `column` null, and the text
    // then passes unchecked. The names given must match the schema for the check to take effect.
    const TableDef *def = shippedSchema().table(table);
    const ColumnDef *column = def ? def->column(field) : nullptr;
    if (text.isEmpty() || !column)
        return std::nullopt;
    // The column's kind and scale decide what fits. The message speaks of `name`, but the focus
    // goes to `field`, so the two may differ.
    if (const auto problem = columnNumberProblem(name, column->kind, column->scale, text))
        return EditRefusal{.message = *problem, .focus = field};
    return std::nullopt;
}

std::optional<EditRefusal> dateRefusal(const EditState &state, const QString &field)
{
    const QString text = state.text(field).trimmed();
    if (text.isEmpty() || DateText::parseDate(text))
        return std::nullopt;
    return EditRefusal{.message = u"【%1】不是正确的日期！"_s.arg(field), .focus = field};
}

// The hint starts empty; a caller that wants one sets it on the returned button.
ToolButton toolButton(ToolButton::Action action, const QString &objectName, const QString &caption, int item, bool guarded)
{
    ToolButton b{.action = action, .objectName = objectName, .caption = caption, .hint = {}};
    b.item = item;
    b.guarded = guarded;
    return b;
}

// Leaves `item` and `guarded` at toolButton's defaults, 0 and false.
ToolButton moduleButton(const QString &objectName, const QString &caption, ListHandler handler)
{
    ToolButton b = toolButton(ToolButton::Action::Module, objectName, caption);
    b.handler = std::move(handler);
    return b;
}

QList<ToolButton> standardToolbar(const RecordModule &m)
{
    using A = ToolButton::Action;
    return {
        {.action = A::AddMenu, .objectName = u"addButton"_s, .caption = m.addCaption, .hint = {}},
        {.action = A::Edit, .objectName = u"editButton"_s, .caption = u"单个修改"_s, .hint = {}},
        {.action = A::BatchEdit, .objectName = u"batchEditButton"_s, .caption = u"批量修改"_s, .hint = {}},
        {.action = A::DeleteOne, .objectName = u"deleteButton"_s, .caption = u"单个删除"_s, .hint = {}},
        {.action = A::DeleteMarked, .objectName = u"deleteMarkedButton"_s, .caption = u"批量删除"_s, .hint = {}},
        {.action = A::Query, .objectName = u"queryButton"_s, .caption = m.queryCaption, .hint = {}},
        {.action = A::ShowAll, .objectName = u"showAllButton"_s, .caption = u"全部记录"_s, .hint = {}},
        {.action = A::PrintMenu, .objectName = u"printButton"_s, .caption = u"报表打印"_s, .hint = {}},
        {.action = A::Export, .objectName = u"exportButton"_s, .caption = u"导出数据"_s,
         .hint = u"导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"_s},
        {.action = A::Import, .objectName = u"importButton"_s, .caption = u"导入数据"_s,
         .hint = u"从Excel导入数据到本系统"_s},
        {.action = A::ToggleTree, .objectName = u"toggleTreeButton"_s, .caption = u"隐藏部门"_s, .hint = {}},
        {.action = A::Close, .objectName = u"closeButton"_s, .caption = u"关闭窗口"_s, .hint = {}},
    };
}

// The object names end in 2, so they differ from those of the standard toolbar. The query button
// runs AdvancedQuery here instead of Query, and there are no buttons that add, edit, delete or
// import.
QList<ToolButton> standardReducedToolbar(const RecordModule &m)
{
    using A = ToolButton::Action;
    QList<ToolButton> bar = {
        {.action = A::AdvancedQuery, .objectName = u"queryButton2"_s, .caption = m.queryCaption, .hint = {}},
        {.action = A::ShowAll, .objectName = u"showAllButton2"_s, .caption = u"全部记录"_s, .hint = {}},
        {.action = A::PrintMenu, .objectName = u"printButton2"_s, .caption = u"报表打印"_s, .hint = {}},
        {.action = A::Export, .objectName = u"exportButton2"_s, .caption = u"导出数据"_s, .hint = {}},
        {.action = A::ToggleTree, .objectName = u"toggleTreeButton2"_s, .caption = u"隐藏部门"_s, .hint = {}},
        {.action = A::Close, .objectName = u"closeButton2"_s, .caption = u"关闭窗口"_s, .hint = {}},
    };
    // Positions in the list above: 2 is the print menu, 3 the export. Putting a button before them
    // means changing these indexes too, or the right is tested on the wrong button.
    bar[2].guarded = true;
    bar[3].guarded = true;
    return bar;
}

// A module's own print list replaces the default item and is not added to it. Without one the
// result is a single item, so it is never empty.
QList<PrintItem> printItems(const RecordModule &m)
{
    if (!m.prints.isEmpty())
        return m.prints;
    return {{.caption = m.printCaption, .templateName = m.reportTemplate, .designCaption = m.designCaption}};
}

std::function<void(RecordSet &)> startingRow(StartingValues values)
{
    // The values are worked out when the returned function runs, not when it is made, so a window
    // left open past midnight starts its next row with the new day's values.
    return [values = std::move(values)](RecordSet &rs) {
        for (const auto &[field, value] : values(Clock::today()))
            rs.setValue(field, value);
    };
}

QString EditGuard::condition() const
{
    QStringList values;
    for (const QString &value : allowed)
        values << sqlQuote(value);
    // Both arguments go in with one arg call, so a "%1" inside an allowed value is not mistaken
    // for a placeholder.
    return u"[%1] in (%2)"_s.arg(column, values.join(QLatin1Char(',')));
}
