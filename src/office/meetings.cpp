/*
 * Describes the meeting list and its edit form, and registers the window that shows them. The
 * module starts as the shared list settings from AssistantLists and is then given the columns,
 * query fields, captions and form that belong to meetings. New meetings are dated today, and the
 * form's check covers the two numeric fields. The description is rebuilt from the shell context
 * each time the window is created.
 */
#include "meetings.h"

#include "office/assistantlists.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace Meetings {

namespace {

using A = ToolButton::Action;

} // namespace

RecordModule module(ShellContext &ctx)
{
    // The shared settings have to come first: the assignments below replace parts of this returned
    // module and would be lost if it were fetched later.
    RecordModule m = AssistantLists::sharedList(ctx, u"会议"_s);
    // The engine's order made explicit: the order the meetings were stored in.
    m.listOrder = u" order by [sid]"_s;
    m.recordName = u"会议记录"_s;
    m.columns = {totalLabelColumn(u"会议名称"_s, 100), rowCountColumn(u"会议主题"_s, 150), moduleColumn(u"举办部门"_s, 150)};
    // These eight share one width and follow the three columns above, so the grid shows eleven
    // columns in this order.
    for (const char *field : {"主持人", "会议地点", "参加人数", "参加人员", "会议日期", "会议费用", "申请人", "批准人"})
        m.columns << moduleColumn(QString::fromUtf8(field), 80);
    // The query offers more than the grid shows: 会议内容 and 会议总结 can be searched although neither
    // has a column.
    m.queryFields = {.text = {u"会议名称"_s, u"会议主题"_s, u"会议内容"_s, u"举办部门"_s, u"主持人"_s, u"会议地点"_s,
                              u"参加人员"_s, u"申请人"_s, u"批准人"_s, u"会议总结"_s},
                     .number = {u"参加人数"_s, u"会议费用"_s},
                     .date = {u"会议日期"_s}};
    m.queryTitle = u"会议记录_高级查询"_s;
    m.toolbar = AssistantLists::toolbar(u"添加记录"_s, u"删除记录"_s, u"会议查询"_s, u"全部记录"_s);
    m.reportTemplate = u"huiyi"_s;
    m.importCaption = u"导入数据_会议记录"_s;
    m.addEditCaption = u"添加会议记录"_s;
    m.editCaption = u"修改会议信息"_s;
    m.newRowDefaults = [](RecordSet &row) { row.setValue(u"会议日期"_s, DateText::date(Clock::today())); };

    EditSpec &e = m.edit;
    // This fills in the edit window through e before the size and the fields are set, so keep it
    // ahead of them.
    AssistantLists::continueWindow(e, u"TfrmAddhy"_s, u"添加会议记录"_s, u"会议名称"_s);
    e.windowSize = QSize(437, 531);
    EditField department = editField(u"举办部门"_s, u"举办部门："_s, EditField::Kind::Department);
    department.buttonHint = u"选择部门"_s;
    EditField date = editField(u"会议日期"_s, u"会议日期："_s, EditField::Kind::Date);
    date.hint = u"单击更换日期输入方法"_s;
    e.fields = {requiredField(editField(u"会议名称"_s, u"会议名称："_s, EditField::Kind::Text), u"会议名称必须填写！"_s),
                editField(u"会议主题"_s, u"会议主题："_s, EditField::Kind::Text),
                department,
                editField(u"主持人"_s, u"主 持 人："_s, EditField::Kind::Text),
                date,
                editField(u"会议地点"_s, u"会议地点："_s, EditField::Kind::Text),
                editField(u"参加人数"_s, u"参加人数："_s, EditField::Kind::Number),
                editField(u"参加人员"_s, u"参加人员："_s, EditField::Kind::Text),
                editField(u"会议费用"_s, u"会议费用："_s, EditField::Kind::Number),
                editField(u"申请人"_s, u"申 请 人："_s, EditField::Kind::Text),
                editField(u"批准人"_s, u"批 准 人："_s, EditField::Kind::Text),
                editField(u"会议内容"_s, u"会议内容："_s, EditField::Kind::Memo),
                editField(u"会议总结"_s, u"会议总结："_s, EditField::Kind::Memo)};
    // Returns the first refusal found: if both numbers are wrong, 参加人数 is reported and 会议费用 waits
    // for the next attempt. The required name is not tested here, as its rule is attached to the
    // field by requiredField.
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        for (const char *number : {"参加人数", "会议费用"}) {
            if (auto refusal = numberRefusal(state, QString::fromUtf8(number)))
                return refusal;
        }
        return std::nullopt;
    };
    return m;
}

} // namespace Meetings

void registerMeetings(WindowRegistry &windows)
{
    windows.add(u"Tfrmhuiyi"_s, [](ShellContext &ctx) {
        return new RecordListForm(ctx, Meetings::module(ctx), u"Tfrmhuiyi"_s);
    });
}
