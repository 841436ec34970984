#include "contacts.h"

#include "office/assistantlists.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"

namespace Contacts {

namespace {

using S = QString;

} // namespace

RecordModule module(ShellContext &ctx)
{
    RecordModule m = AssistantLists::sharedList(ctx, S("好友"));
    m.listOrder = S(" order by [姓名]");
    m.recordName = S("好友");
    m.categories = {CategoryNode{.column = {}, .fixedValues = {}, .fromDictionary = false, .caption = S("我的好友"),
                                 .picture = 2, .listsAll = true},
                    CategoryNode{.column = S("性别"), .fixedValues = {S("男"), S("女")}, .fromDictionary = false}};
    m.columns = {rowCountColumn(S("姓名"), 80), moduleColumn(S("性别"), 50), moduleColumn(S("生日"), 80)};
    for (const char *field : {"家庭电话", "公司电话", "移动电话", "qq", "msn", "email", "个人网站"})
        m.columns << moduleColumn(S::fromUtf8(field), 100);
    m.columns << moduleColumn(S("备注"), 200);
    m.queryFields = {{S("姓名"), S("性别"), S("家庭电话"), S("公司电话"), S("移动电话"), S("qq"), S("msn"), S("email"),
                      S("个人网站"), S("备注")},
                     {},
                     {S("生日")}};
    m.queryTitle = S("我的好友_高级查询");
    m.toolbar = AssistantLists::toolbar(S("添加好友"), S("删除好友"), S("好友查询"), S("全部好友"));
    m.reportTemplate = S("friend");
    m.importCaption = S("导入数据_我的好友");
    m.addEditCaption = S("添加好友");
    m.editCaption = S("修改好友信息");

    EditSpec &e = m.edit;
    AssistantLists::continueWindow(e, S("TfrmaddFriend"), S("添加好友"), S("姓名"));
    e.continueHint = S("保存并继续添加好友");
    const S bothNeeded = S("姓名和性别必须填写！");
    EditField sex = editField(S("性别"), S("性　　别："), EditField::Kind::Combo);
    sex.items = {S("男"), S("女")};
    EditField birthday = editField(S("生日"), S("生　　日："), EditField::Kind::Date);
    birthday.hint = S("单击更换日期输入方法");
    e.fields = {requiredField(editField(S("姓名"), S("姓　　名："), EditField::Kind::Text), bothNeeded),
                sex,
                birthday,
                editField(S("家庭电话"), S("家庭电话："), EditField::Kind::Text),
                editField(S("公司电话"), S("公司电话："), EditField::Kind::Text),
                editField(S("移动电话"), S("移动电话："), EditField::Kind::Text),
                editField(S("qq"), S("ＱＱ号码："), EditField::Kind::Text),
                editField(S("msn"), S("ＭＳＮ号："), EditField::Kind::Text),
                editField(S("email"), S("电子邮件："), EditField::Kind::Text),
                editField(S("个人网站"), S("个人网站："), EditField::Kind::Text),
                editField(S("备注"), S("备注信息："), EditField::Kind::Memo)};
    // The name is checked first (its box takes the focus); then the sex.
    e.check = [bothNeeded](const EditState &state) -> std::optional<EditRefusal> {
        if (state.text(S("性别")).trimmed().isEmpty())
            return EditRefusal{bothNeeded, S("性别")};
        return std::nullopt;
    };
    return m;
}

} // namespace Contacts

void registerContacts(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmFriend"), [](ShellContext &ctx) {
        return new RecordListForm(ctx, Contacts::module(ctx), QStringLiteral("TfrmFriend"));
    });
}
