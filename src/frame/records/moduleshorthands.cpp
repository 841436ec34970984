#include "recordmodule.h"

#include "platform/db/sqlliteral.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"
#include "platform/ui/datagrid.h"

#include <QColor>

// The shorthands module descriptions are written with, and the toolbars a
// module shows when it describes none.

GridColumn moduleColumn(const QString &field, int width)
{
    return GridColumn{.field = field, .title = field, .width = width};
}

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
    column.footerText = QStringLiteral("合计");
    return column;
}

GridColumn rowCountColumn(const QString &field, int width)
{
    GridColumn column = moduleColumn(field, width);
    column.footer = GridColumn::Footer::Count;
    return column;
}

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

std::optional<EditRefusal> numberRefusal(const EditState &state, const QString &field)
{
    const QString text = state.text(field).trimmed();
    if (text.isEmpty() || cellNumber(text))
        return std::nullopt;
    return EditRefusal{QStringLiteral("【%1】必须输入数字！").arg(field), field};
}

std::optional<EditRefusal> dateRefusal(const EditState &state, const QString &field)
{
    const QString text = state.text(field).trimmed();
    if (text.isEmpty() || DateText::parseDate(text))
        return std::nullopt;
    return EditRefusal{QStringLiteral("【%1】不是正确的日期！").arg(field), field};
}

ToolButton toolButton(ToolButton::Action action, const QString &objectName, const QString &caption, int item, bool guarded)
{
    ToolButton b{action, objectName, caption, {}};
    b.item = item;
    b.guarded = guarded;
    return b;
}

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
        {A::AddMenu, QStringLiteral("addButton"), m.addCaption, {}},
        {A::Edit, QStringLiteral("editButton"), QStringLiteral("单个修改"), {}},
        {A::BatchEdit, QStringLiteral("batchEditButton"), QStringLiteral("批量修改"), {}},
        {A::DeleteOne, QStringLiteral("deleteButton"), QStringLiteral("单个删除"), {}},
        {A::DeleteMarked, QStringLiteral("deleteMarkedButton"), QStringLiteral("批量删除"), {}},
        {A::Query, QStringLiteral("queryButton"), m.queryCaption, {}},
        {A::ShowAll, QStringLiteral("showAllButton"), QStringLiteral("全部记录"), {}},
        {A::PrintMenu, QStringLiteral("printButton"), QStringLiteral("报表打印"), {}},
        {A::Export, QStringLiteral("exportButton"), QStringLiteral("导出数据"),
         QStringLiteral("导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）")},
        {A::Import, QStringLiteral("importButton"), QStringLiteral("导入数据"), QStringLiteral("从Excel导入数据到本系统")},
        {A::ToggleTree, QStringLiteral("toggleTreeButton"), QStringLiteral("隐藏部门"), {}},
        {A::Close, QStringLiteral("closeButton"), QStringLiteral("关闭窗口"), {}},
    };
}

QList<ToolButton> standardReducedToolbar(const RecordModule &m)
{
    using A = ToolButton::Action;
    QList<ToolButton> bar = {
        {A::AdvancedQuery, QStringLiteral("queryButton2"), m.queryCaption, {}},
        {A::ShowAll, QStringLiteral("showAllButton2"), QStringLiteral("全部记录"), {}},
        {A::PrintMenu, QStringLiteral("printButton2"), QStringLiteral("报表打印"), {}},
        {A::Export, QStringLiteral("exportButton2"), QStringLiteral("导出数据"), {}},
        {A::ToggleTree, QStringLiteral("toggleTreeButton2"), QStringLiteral("隐藏部门"), {}},
        {A::Close, QStringLiteral("closeButton2"), QStringLiteral("关闭窗口"), {}},
    };
    bar[2].guarded = true;
    bar[3].guarded = true;
    return bar;
}

QList<PrintItem> printItems(const RecordModule &m)
{
    if (!m.prints.isEmpty())
        return m.prints;
    return {{m.printCaption, m.reportTemplate, {}, m.designCaption, {}}};
}

std::function<void(RecordSet &)> startingRow(StartingValues values)
{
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
    return QStringLiteral("[%1] in (%2)").arg(column, values.join(QLatin1Char(',')));
}
