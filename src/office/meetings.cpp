#include "meetings.h"

#include "office/assistantlists.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace Meetings {

namespace {

using S = QString;
using A = ToolButton::Action;

} // namespace

RecordModule module(ShellContext &ctx)
{
    RecordModule m = AssistantLists::sharedList(ctx, S("会议"));
    // The engine's order made explicit: the order the meetings were stored in.
    m.listOrder = S(" order by [sid]");
    m.recordName = S("会议记录");
    m.columns = {totalLabelColumn(S("会议名称"), 100), rowCountColumn(S("会议主题"), 150), moduleColumn(S("举办部门"), 150)};
    for (const char *field : {"主持人", "会议地点", "参加人数", "参加人员", "会议日期", "会议费用", "申请人", "批准人"})
        m.columns << moduleColumn(S::fromUtf8(field), 80);
    m.queryFields = {{S("会议名称"), S("会议主题"), S("会议内容"), S("举办部门"), S("主持人"), S("会议地点"), S("参加人员"),
                      S("申请人"), S("批准人"), S("会议总结")},
                     {S("参加人数"), S("会议费用")},
                     {S("会议日期")}};
    m.queryTitle = S("会议记录_高级查询");
    m.toolbar = AssistantLists::toolbar(S("添加记录"), S("删除记录"), S("会议查询"), S("全部记录"));
    m.reportTemplate = S("huiyi");
    m.importCaption = S("导入数据_会议记录");
    m.addEditCaption = S("添加会议记录");
    m.editCaption = S("修改会议信息");
    m.newRowDefaults = [](RecordSet &row) { row.setValue(S("会议日期"), DateText::date(Clock::today())); };

    EditSpec &e = m.edit;
    AssistantLists::continueWindow(e, S("TfrmAddhy"), S("添加会议记录"), S("会议名称"));
    e.windowSize = QSize(437, 531);
    EditField department = editField(S("举办部门"), S("举办部门："), EditField::Kind::Department);
    department.buttonHint = S("选择部门");
    EditField date = editField(S("会议日期"), S("会议日期："), EditField::Kind::Date);
    date.hint = S("单击更换日期输入方法");
    e.fields = {requiredField(editField(S("会议名称"), S("会议名称："), EditField::Kind::Text), S("会议名称必须填写！")),
                editField(S("会议主题"), S("会议主题："), EditField::Kind::Text),
                department,
                editField(S("主持人"), S("主 持 人："), EditField::Kind::Text),
                date,
                editField(S("会议地点"), S("会议地点："), EditField::Kind::Text),
                editField(S("参加人数"), S("参加人数："), EditField::Kind::Number),
                editField(S("参加人员"), S("参加人员："), EditField::Kind::Text),
                editField(S("会议费用"), S("会议费用："), EditField::Kind::Number),
                editField(S("申请人"), S("申 请 人："), EditField::Kind::Text),
                editField(S("批准人"), S("批 准 人："), EditField::Kind::Text),
                editField(S("会议内容"), S("会议内容："), EditField::Kind::Memo),
                editField(S("会议总结"), S("会议总结："), EditField::Kind::Memo)};
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        for (const char *number : {"参加人数", "会议费用"}) {
            if (auto refusal = numberRefusal(state, S::fromUtf8(number)))
                return refusal;
        }
        return std::nullopt;
    };
    return m;
}

} // namespace Meetings

void registerMeetings(WindowRegistry &windows)
{
    windows.add(QStringLiteral("Tfrmhuiyi"), [](ShellContext &ctx) {
        return new RecordListForm(ctx, Meetings::module(ctx), QStringLiteral("Tfrmhuiyi"));
    });
}
