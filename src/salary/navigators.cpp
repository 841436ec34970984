#include "navigators.h"

#include "payroll/bankDlg.h"
#include "setup/salarymonthwindows.h"
#include "setup/salarysets.h"
#include "setup/tax.h"
#include "setup/wageentries.h"

#include "frame/shell/navigatorpanel.h"

namespace {

using S = QString;
#define R(flag) &OperatorState::flag

// 工资档案管理 chooses a set and opens its sheet, which the program does not
// contain yet: after the right test it says so and shows no chooser.
ModuleEntry sheetManagementEntry()
{
    ModuleEntry e = windowEntry(S("Image8"), S("工资档案管理"), {R(rightGzMan)}, {}, {});
    e.kind = ModuleEntry::Kind::Custom;
    e.run = [](ShellContext &) { sayNotAvailable(S("工资档案管理")); };
    return e;
}

QList<PageSpec> subPages()
{
    PageSpec settings{S("TfrmSunGzSet"), S("工资设置"), {}};
    settings.entries << windowEntry(S("Image2"), S("个人所得税设置"), {R(rightGzSet)}, {}, S("TfrmSetSds"))
                     << windowEntry(S("Image3"), S("所得税起征额设置"), {R(rightGzSet)}, {}, S("TfrmSetSdsQ"))
                     << windowEntry(S("Image8"), S("员工银行账号"), {R(rightGzSet)}, {}, S("TfrmSetygZh"));

    PageSpec sets{S("TfrmSunGzZt"), S("工资帐套"), {}};
    sets.entries << windowEntry(S("Image1"), S("工资帐套设置"), {R(rightGzZt)}, {}, S("TfrmSetGzzt"))
                 << windowEntry(S("Image8"), S("工资项目设置"), {R(rightGzZt)}, {}, S("TfrmSetGzztXm"))
                 << windowEntry(S("Image4"), S("帐套人员设置"), {R(rightGzZt)}, {}, S("TfrmSetGzztYG"));

    PageSpec management{S("TfrmSungzMan"), S("工资管理"), {}};
    management.entries << windowEntry(S("Image1"), S("工资月份管理"), {R(rightGzMan)}, S("进入【工资月份管理】"), S("TfrmGongziMonth"))
                       << sheetManagementEntry()
                       << windowEntry(S("Image4"), S("工资汇总统计"), {R(rightGzMan)}, {}, S("TfrmFenxiGz"))
                       << windowEntry(S("Image9"), S("工资项目统计"), {R(rightGzMan)}, {}, S("TfrmfenxiGzXm"))
                       << windowEntry(S("Image10"), S("工资构成分析"), {R(rightGzMan)}, {}, S("TfrmfenxiGzGc"))
                       << windowEntry(S("Image11"), S("工资增长分析"), {R(rightGzMan)}, {}, S("TfrmfenxiGzZz"));

    auto wages = [](const S &name, const S &title, const S &codes, const S &codeWindow, const S &window, const S &table) {
        PageSpec p{name, title, {}};
        p.entries << windowEntry(S("Image1"), codes, {R(rightGzMan)}, {}, codeWindow)
                  << manageEntry(S("Image8"), title + S("管理"), {R(rightGzMan)}, {}, window, table,
                                 S(" order by [所属月份] desc,[员工编号]"), title + S("管理"))
                  << queryEntry(S("Image7"), title + S("查询"), {R(rightGzFind)}, window, table, title + S("_高级查询"),
                                title + S("查询"))
                  << reportEntry(S("Image9"), title + S("报表"), {R(rightGzFind)}, window, table,
                                 S(" order by [所属月份] desc,[员工编号]"), title + S("报表"))
                  << windowEntry(S("Image6"), title + S("汇总统计"), {R(rightGzMan)}, {}, S("TfrmfenxiGzElse"));
        return p;
    };
    PageSpec pieces = wages(S("TfrmSunGzjj"), S("计件工资"), S("计件产品设置"), S("TfrmSetJjcp"), S("TfrmGzjj"), S("计件工资档案"));
    pieces.entries.insert(1, windowEntry(S("Image4"), S("计件工序设置"), {R(rightGzMan)}, {}, S("TfrmSetjjGx")));
    return {settings, sets, management, pieces,
            wages(S("TfrmsungzJs"), S("计时工资"), S("计时工序设置"), S("TfrmSetjsgx"), S("TfrmGzjs"), S("计时工资档案")),
            wages(S("TfrmSunGzTc"), S("提成工资"), S("提成项目设置"), S("TfrmSetTctype"), S("TfrmGztc"), S("提成工资档案"))};
}

#undef R

} // namespace

void registerSalaryPages(WindowRegistry &windows)
{
    registerSalarySetup(windows);
    registerTaxSetup(windows);
    registerSalaryMonthWindows(windows);
    registerWageWindows(windows);
    registerBankList(windows);
    const QList<PageSpec> pages = subPages();
    for (const PageSpec &p : pages)
        registerPage(windows, p);
    const QList<HostPage::SubPage> buttons = {
        {S("SpeedButton1"), S("【工资设置】"), S("TfrmSunGzSet")}, {S("SpeedButton2"), S("【工资帐套】"), S("TfrmSunGzZt")},
        {S("SpeedButton3"), S("【工资管理】"), S("TfrmSungzMan")}, {S("SpeedButton4"), S("【计件工资】"), S("TfrmSunGzjj")},
        {S("SpeedButton5"), S("【计时工资】"), S("TfrmsungzJs")},  {S("SpeedButton6"), S("【提成工资】"), S("TfrmSunGzTc")},
    };
    registerHostPage(windows, PageSpec{S("TfrmSunGz"), S("工资管理"), {}}, buttons, S("SpeedButton3"));
}
