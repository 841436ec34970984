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

using namespace Qt::StringLiterals;

void registerOfficePages(WindowRegistry &windows)
{
    registerItems(windows);
    registerItemIssues(windows);
    registerNotes(windows);
    registerPostcodes(windows);
    registerMeetings(windows);
    registerContacts(windows);
#define R(flag) &OperatorState::flag
    // Every operator sees the same contacts and meetings: the lists carry no
    // scope, and no entry of the page writes a history line.
    const auto sharedList = [](const QString &image, const QString &caption, const QString &window, const QString &table, const QString &order) {
        ModuleEntry e = manageEntry(image, caption, {R(rightBgzs)}, {}, window, table, order, caption);
        e.sql = u"select * from [%1]"_s.arg(table) + order;
        return e;
    };
    // Two rows of three: the contact book, the notes and the meetings; the
    // lookup, the camera and the calculator.
    PageSpec assistant{u"TfrmSunzs"_s, u"办公助手"_s, {}, 3};
    assistant.entries << sharedList(u"Image1"_s, u"我的好友"_s, u"TfrmFriend"_s, u"好友"_s, u" order by [姓名]"_s)
                      << windowEntry(u"Image8"_s, u"日常记事"_s, {R(rightBgzs)}, {}, u"TfrmJiShi"_s)
                      << sharedList(u"Image4"_s, u"会议记录"_s, u"Tfrmhuiyi"_s, u"会议"_s, u" order by [sid]"_s)
                      << windowEntry(u"Image6"_s, u"区号邮编"_s, {R(rightBgzs)}, {}, u"TfrmYb"_s);
    // The camera opened for the office: its own 保存图像 alone, modal.
    ModuleEntry camera = windowEntry(u"Image7"_s, u"照相机"_s, {R(rightBgzs)}, {}, {});
    camera.kind = ModuleEntry::Kind::Custom;
    camera.run = [](ShellContext &ctx) {
        if (auto *dialog = ctx.windows.as<TfrmZhaoxiang>(u"TfrmZhaoxiang"_s)) {
            dialog->prepare(TfrmZhaoxiang::Use::Office);
            dialog->exec();
        }
    };
    // The system calculator, started on its own.
    ModuleEntry calculator = windowEntry(u"Image9"_s, u"计算器"_s, {R(rightBgzs)}, {}, {});
    calculator.kind = ModuleEntry::Kind::Custom;
    calculator.run = [](ShellContext &) { Calculator::start(); };
    assistant.entries << camera << calculator;
    registerPage(windows, assistant);

    // Three rows of three: the register, 领用, 归还; each row's
    // query entry first, its list in the middle, its report last. Arrows
    // lead from the types to the register, down to 领用 and on to 归还. The
    // right 物品查询 is loaded at login but guards no entry.
    PageSpec items{u"TfrmSunWp"_s, u"物品管理"_s, {}, 3,
                   {{u"Image1"_s, u"Image8"_s}, {u"Image8"_s, u"Image7"_s}, {u"Image7"_s, u"Image12"_s}}};
    const QString byEmployee = u" order by [员工编号]"_s;
    items.entries << windowEntry(u"Image1"_s, u"物品类型设置"_s, {R(rightWpMan)}, u"进入【物品类型设置】"_s, u"TfrmSetWptype"_s)
                  << windowEntry(u"Image8"_s, u"物品资料管理"_s, {R(rightWpMan)}, u"进入【物品资料管理】"_s, u"TfrmWupin"_s)
                  << windowEntry(u"Image4"_s, u"物品分类统计"_s, {R(rightWpMan)}, {}, u"TfrmFenxiWp"_s)
                  << queryEntry(u"Image9"_s, u"物品领用查询"_s, {R(rightWpLyFind)}, u"TfrmWupinLy"_s, u"物品领用"_s,
                                u"物品领用_高级查询"_s, u"物品领用查询"_s)
                  << manageEntry(u"Image7"_s, u"物品领用管理"_s, {R(rightWpLy)}, u"进入【物品领用管理】"_s, u"TfrmWupinLy"_s,
                                 u"物品领用"_s, byEmployee, u"物品领用管理"_s)
                  << reportEntry(u"Image10"_s, u"物品领用报表"_s, {R(rightWpLyFind)}, u"TfrmWupinLy"_s, u"物品领用"_s, byEmployee,
                                 u"物品领用报表"_s)
                  << queryEntry(u"Image11"_s, u"物品归还查询"_s, {R(rightWpGhFind)}, u"TfrmWupinLyGh"_s, u"物品领用归还"_s,
                                u"物品归还_高级查询"_s, u"物品归还查询"_s)
                  << manageEntry(u"Image12"_s, u"物品归还管理"_s, {R(rightWpGh)}, u"进入【物品归还管理】"_s, u"TfrmWupinLyGh"_s,
                                 u"物品领用归还"_s, byEmployee, u"物品归还管理"_s)
                  << reportEntry(u"Image13"_s, u"物品归还报表"_s, {R(rightWpGhFind)}, u"TfrmWupinLyGh"_s, u"物品领用归还"_s,
                                 byEmployee, u"物品归还报表"_s);
#undef R
    registerPage(windows, items);
}
