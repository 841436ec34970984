#include "recordmodule.h"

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
    return EditRefusal{u"【%1】必须输入数字！"_s.arg(field), field};
}

std::optional<EditRefusal> dateRefusal(const EditState &state, const QString &field)
{
    const QString text = state.text(field).trimmed();
    if (text.isEmpty() || DateText::parseDate(text))
        return std::nullopt;
    return EditRefusal{u"【%1】不是正确的日期！"_s.arg(field), field};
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
        {A::AddMenu, u"addButton"_s, m.addCaption, {}},
        {A::Edit, u"editButton"_s, u"单个修改"_s, {}},
        {A::BatchEdit, u"batchEditButton"_s, u"批量修改"_s, {}},
        {A::DeleteOne, u"deleteButton"_s, u"单个删除"_s, {}},
        {A::DeleteMarked, u"deleteMarkedButton"_s, u"批量删除"_s, {}},
        {A::Query, u"queryButton"_s, m.queryCaption, {}},
        {A::ShowAll, u"showAllButton"_s, u"全部记录"_s, {}},
        {A::PrintMenu, u"printButton"_s, u"报表打印"_s, {}},
        {A::Export, u"exportButton"_s, u"导出数据"_s,
         u"导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"_s},
        {A::Import, u"importButton"_s, u"导入数据"_s, u"从Excel导入数据到本系统"_s},
        {A::ToggleTree, u"toggleTreeButton"_s, u"隐藏部门"_s, {}},
        {A::Close, u"closeButton"_s, u"关闭窗口"_s, {}},
    };
}

QList<ToolButton> standardReducedToolbar(const RecordModule &m)
{
    using A = ToolButton::Action;
    QList<ToolButton> bar = {
        {A::AdvancedQuery, u"queryButton2"_s, m.queryCaption, {}},
        {A::ShowAll, u"showAllButton2"_s, u"全部记录"_s, {}},
        {A::PrintMenu, u"printButton2"_s, u"报表打印"_s, {}},
        {A::Export, u"exportButton2"_s, u"导出数据"_s, {}},
        {A::ToggleTree, u"toggleTreeButton2"_s, u"隐藏部门"_s, {}},
        {A::Close, u"closeButton2"_s, u"关闭窗口"_s, {}},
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
    return u"[%1] in (%2)"_s.arg(column, values.join(QLatin1Char(',')));
}
