/*
 * Describes the list and edit window of [好友] and registers the window that shows them. The
 * description starts from the shared list, takes on its own columns, query fields, captions and
 * toolbar, and then has its edit window filled in. The registered function builds a fresh
 * description on each call, so no two windows work from the same one.
 */
#include "contacts.h"

#include "office/assistantlists.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace Contacts {

namespace {

} // namespace

RecordModule module(ShellContext &ctx)
{
    RecordModule m = AssistantLists::sharedList(ctx, u"好友"_s);
    m.listOrder = u" order by [姓名]"_s;
    m.recordName = u"好友"_s;
    // The first node has no column and lists every row; the second splits the rows by 性别 with the
    // two values given here, not taken from a dictionary.
    m.categories = {CategoryNode{.column = {}, .fixedValues = {}, .fromDictionary = false, .caption = u"我的好友"_s,
                                 .picture = 2, .listsAll = true},
                    CategoryNode{.column = u"性别"_s, .fixedValues = {u"男"_s, u"女"_s}, .fromDictionary = false}};
    m.columns = {rowCountColumn(u"姓名"_s, 80), moduleColumn(u"性别"_s, 50), moduleColumn(u"生日"_s, 80)};
    // The messenger and mail columns are titled as the contact form labels them.
    const std::pair<const char *, const char *> titled[] = {{"家庭电话", "家庭电话"}, {"公司电话", "公司电话"},
                                                            {"移动电话", "移动电话"}, {"qq", "ＱＱ号码"},
                                                            {"msn", "ＭＳＮ号"},       {"email", "电子邮件"},
                                                            {"个人网站", "个人网站"}};
    // Field and title differ just where the column name is Latin: qq is shown as ＱＱ号码, while 家庭电话
    // serves as both. The literals are plain char strings, so both go through fromUtf8.
    for (const auto &[field, title] : titled)
        m.columns << GridColumn{.field = QString::fromUtf8(field), .title = QString::fromUtf8(title), .width = 100};
    m.columns << moduleColumn(u"备注"_s, 200);
    m.queryFields = {.text = {u"姓名"_s, u"性别"_s, u"家庭电话"_s, u"公司电话"_s, u"移动电话"_s, u"qq"_s, u"msn"_s,
                              u"email"_s, u"个人网站"_s, u"备注"_s},
                     .number = {},
                     .date = {u"生日"_s}};
    m.queryTitle = u"我的好友_高级查询"_s;
    m.toolbar = AssistantLists::toolbar(u"添加好友"_s, u"删除好友"_s, u"好友查询"_s, u"全部好友"_s);
    m.reportTemplate = u"friend"_s;
    m.importCaption = u"导入数据_我的好友"_s;
    m.addEditCaption = u"添加好友"_s;
    m.editCaption = u"修改好友信息"_s;

    // A reference into m, so what is set through it is returned with the module.
    EditSpec &e = m.edit;
    AssistantLists::continueWindow(e, u"TfrmaddFriend"_s, u"添加好友"_s, u"姓名"_s);
    e.continueHint = u"保存并继续添加好友"_s;
    const QString bothNeeded = u"姓名和性别必须填写！"_s;
    // Not wrapped in requiredField as the name is; the check below refuses an empty sex with the
    // same message.
    EditField sex = editField(u"性别"_s, u"性　　别："_s, EditField::Kind::Combo);
    sex.items = {u"男"_s, u"女"_s};
    EditField birthday = editField(u"生日"_s, u"生　　日："_s, EditField::Kind::Date);
    birthday.hint = u"单击更换日期输入方法"_s;
    e.fields = {requiredField(editField(u"姓名"_s, u"姓　　名："_s, EditField::Kind::Text), bothNeeded),
                sex,
                birthday,
                editField(u"家庭电话"_s, u"家庭电话："_s, EditField::Kind::Text),
                editField(u"公司电话"_s, u"公司电话："_s, EditField::Kind::Text),
                editField(u"移动电话"_s, u"移动电话："_s, EditField::Kind::Text),
                editField(u"qq"_s, u"ＱＱ号码："_s, EditField::Kind::Text),
                editField(u"msn"_s, u"ＭＳＮ号："_s, EditField::Kind::Text),
                editField(u"email"_s, u"电子邮件："_s, EditField::Kind::Text),
                editField(u"个人网站"_s, u"个人网站："_s, EditField::Kind::Text),
                editField(u"备注"_s, u"备注信息："_s, EditField::Kind::Memo)};
    // The name is checked first (its box takes the focus); then the sex.
    e.check = [bothNeeded](const EditState &state) -> std::optional<EditRefusal> {
        // A value of spaces alone counts as empty. The message is captured by copy because the
        // check is kept after this function returns.
        if (state.text(u"性别"_s).trimmed().isEmpty())
            return EditRefusal{.message = bothNeeded, .focus = u"性别"_s};
        return std::nullopt;
    };
    return m;
}

} // namespace Contacts

void registerContacts(WindowRegistry &windows)
{
    windows.add(u"TfrmFriend"_s, [](ShellContext &ctx) {
        return new RecordListForm(ctx, Contacts::module(ctx), u"TfrmFriend"_s);
    });
}
