#include "navigators.h"

#include "office/itemissues.h"
#include "office/items.h"

#include "office/calculator.h"
#include "office/contacts.h"
#include "office/meetings.h"
#include "office/notes.h"
#include "office/postcodes.h"

#include "frame/dialogs/zhaoxiangDlg.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"

void registerOfficePages(WindowRegistry &windows)
{
    registerItems(windows);
    registerItemIssues(windows);
    registerNotes(windows);
    registerPostcodes(windows);
    registerMeetings(windows);
    registerContacts(windows);
    using S = QString;
#define R(flag) &OperatorState::flag
    // Every operator sees the same contacts and meetings: the lists carry no
    // scope, and no entry of the page writes a history line.
    const auto sharedList = [](const S &image, const S &caption, const S &window, const S &table, const S &order) {
        ModuleEntry e = manageEntry(image, caption, {R(rightBgzs)}, {}, window, table, order, caption);
        e.sql = S("select * from [%1]").arg(table) + order;
        return e;
    };
    // Two rows of three: the contact book, the notes and the meetings; the
    // lookup, the camera and the calculator.
    PageSpec assistant{S("TfrmSunzs"), S("办公助手"), {}, 3};
    assistant.entries << sharedList(S("Image1"), S("我的好友"), S("TfrmFriend"), S("好友"), S(" order by [姓名]"))
                      << windowEntry(S("Image8"), S("日常记事"), {R(rightBgzs)}, {}, S("TfrmJiShi"))
                      << sharedList(S("Image4"), S("会议记录"), S("Tfrmhuiyi"), S("会议"), S(" order by [sid]"))
                      << windowEntry(S("Image6"), S("区号邮编"), {R(rightBgzs)}, {}, S("TfrmYb"));
    // The camera opened for the office: its own 保存图像 alone, modal.
    ModuleEntry camera = windowEntry(S("Image7"), S("照相机"), {R(rightBgzs)}, {}, {});
    camera.kind = ModuleEntry::Kind::Custom;
    camera.run = [](ShellContext &ctx) {
        if (auto *dialog = ctx.windows.as<TfrmZhaoxiang>(QStringLiteral("TfrmZhaoxiang"))) {
            dialog->prepare(TfrmZhaoxiang::Use::Office);
            dialog->exec();
        }
    };
    // The system calculator, started on its own.
    ModuleEntry calculator = windowEntry(S("Image9"), S("计算器"), {R(rightBgzs)}, {}, {});
    calculator.kind = ModuleEntry::Kind::Custom;
    calculator.run = [](ShellContext &) { Calculator::start(); };
    assistant.entries << camera << calculator;
    registerPage(windows, assistant);

    // Three rows of three: the register, 领用, 归还; each row's
    // query entry first, its list in the middle, its report last. Arrows
    // lead from the types to the register, down to 领用 and on to 归还. The
    // right 物品查询 is loaded at login but guards no entry.
    PageSpec items{S("TfrmSunWp"), S("物品管理"), {}, 3,
                   {{S("Image1"), S("Image8")}, {S("Image8"), S("Image7")}, {S("Image7"), S("Image12")}}};
    const S byEmployee = S(" order by [员工编号]");
    items.entries << windowEntry(S("Image1"), S("物品类型设置"), {R(rightWpMan)}, S("进入【物品类型设置】"), S("TfrmSetWptype"))
                  << windowEntry(S("Image8"), S("物品资料管理"), {R(rightWpMan)}, S("进入【物品资料管理】"), S("TfrmWupin"))
                  << windowEntry(S("Image4"), S("物品分类统计"), {R(rightWpMan)}, {}, S("TfrmFenxiWp"))
                  << queryEntry(S("Image9"), S("物品领用查询"), {R(rightWpLyFind)}, S("TfrmWupinLy"), S("物品领用"),
                                S("物品领用_高级查询"), S("物品领用查询"))
                  << manageEntry(S("Image7"), S("物品领用管理"), {R(rightWpLy)}, S("进入【物品领用管理】"), S("TfrmWupinLy"),
                                 S("物品领用"), byEmployee, S("物品领用管理"))
                  << reportEntry(S("Image10"), S("物品领用报表"), {R(rightWpLyFind)}, S("TfrmWupinLy"), S("物品领用"), byEmployee,
                                 S("物品领用报表"))
                  << queryEntry(S("Image11"), S("物品归还查询"), {R(rightWpGhFind)}, S("TfrmWupinLyGh"), S("物品领用归还"),
                                S("物品归还_高级查询"), S("物品归还查询"))
                  << manageEntry(S("Image12"), S("物品归还管理"), {R(rightWpGh)}, S("进入【物品归还管理】"), S("TfrmWupinLyGh"),
                                 S("物品领用归还"), byEmployee, S("物品归还管理"))
                  << reportEntry(S("Image13"), S("物品归还报表"), {R(rightWpGhFind)}, S("TfrmWupinLyGh"), S("物品领用归还"),
                                 byEmployee, S("物品归还报表"));
#undef R
    registerPage(windows, items);
}
