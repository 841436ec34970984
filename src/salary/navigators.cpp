#include "navigators.h"

#include "payroll/bankDlg.h"
#include "payroll/salarysheet.h"
#include "setup/salarymonthwindows.h"
#include "setup/salarysets.h"
#include "setup/tax.h"
#include "setup/wageentries.h"

#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>

namespace {

using S = QString;
#define R(flag) &OperatorState::flag

// A sheet entry: the set chooser, then the salary sheet of the chosen set.
ModuleEntry sheetEntry(const S &image, const S &caption, RightFlag right, ListMode mode)
{
    ModuleEntry e = windowEntry(image, caption, {right}, {}, {});
    e.kind = ModuleEntry::Kind::Custom;
    e.run = [mode](ShellContext &ctx) { openSalarySheet(ctx, mode); };
    return e;
}

// 帐套合并统计: the menu of its two statistics under the picture.
void popMergedStatistics(ShellContext &ctx)
{
    auto *page = ctx.windows.as<NavigatorPanel>(S("TfrmSungzMan"));
    if (!page)
        return;
    auto *menu = page->findChild<QMenu *>(S("PopupMenu1"));
    if (!menu) {
        menu = new QMenu(page);
        menu->setObjectName(S("PopupMenu1"));
        for (const ModuleEntry &e : page->spec().entries) {
            if (e.hidden)
                menu->addAction(e.caption, page, [page, item = e.image] { page->clickEntry(item); })->setObjectName(e.image);
        }
    }
    QWidget *picture = page->findChild<QWidget *>(S("Image14"));
    menu->popup(picture ? picture->mapToGlobal(QPoint(0, picture->height() + 8)) : QCursor::pos());
}

// A statistics window shared by several entries, captioned and labelled (its
// Label2) by the entry before it shows; no history line.
ModuleEntry captionedStatEntry(const S &image, const S &caption, const S &windowName, const S &windowCaption,
                               const S &label)
{
    ModuleEntry e = windowEntry(image, caption, {&OperatorState::rightGzMan}, {}, windowName);
    e.kind = ModuleEntry::Kind::Custom;
    e.run = [caption, windowName, windowCaption, label](ShellContext &ctx) {
        auto *window = qobject_cast<QDialog *>(ctx.windows.window(windowName));
        QLabel *typeLabel = window ? window->findChild<QLabel *>(S("Label2")) : nullptr;
        if (!typeLabel) {
            sayNotAvailable(caption);
            return;
        }
        window->setWindowTitle(windowCaption);
        typeLabel->setText(label);
        window->exec();
    };
    return e;
}

// 工资汇总统计 and 平均工资统计: TfrmFenxiGz typed by its Label2.
ModuleEntry salaryStatEntry(const S &image, const S &caption, const S &type)
{
    return captionedStatEntry(image, caption, S("TfrmFenxiGz"), caption, type);
}

ModuleEntry hiddenEntry(const S &item, const S &caption, RightFlag right, const S &window)
{
    ModuleEntry e = windowEntry(item, caption, {right}, {}, window);
    e.hidden = true;
    return e;
}

QList<PageSpec> subPages()
{
    PageSpec settings{S("TfrmSunGzSet"), S("工资设置"), {}};
    settings.entries << windowEntry(S("Image2"), S("所得税设置"), {R(rightGzSet)}, {}, S("TfrmSetSds"))
                     << windowEntry(S("Image3"), S("起征额设置"), {R(rightGzSet)}, {}, S("TfrmSetSdsQ"))
                     << windowEntry(S("Image8"), S("员工账号设置"), {R(rightGzSet)}, {}, S("TfrmSetygZh"));

    PageSpec sets{S("TfrmSunGzZt"), S("工资帐套"), {}};
    sets.entries << windowEntry(S("Image1"), S("建立工资帐套"), {R(rightGzZt)}, {}, S("TfrmSetGzzt"))
                 << windowEntry(S("Image8"), S("设置帐套项目"), {R(rightGzZt)}, {}, S("TfrmSetGzztXm"))
                 << windowEntry(S("Image4"), S("设置帐套人员"), {R(rightGzZt)}, {}, S("TfrmSetGzztYG"));

    PageSpec management{S("TfrmSungzMan"), S("工资管理"), {}};
    ModuleEntry merged = windowEntry(S("Image14"), S("帐套合并统计"), {R(rightGzMan)}, {}, {});
    merged.kind = ModuleEntry::Kind::Custom;
    merged.run = popMergedStatistics;
    management.entries
        << windowEntry(S("Image1"), S("管理工资月份"), {R(rightGzMan)}, S("进入【工资月份管理】"), S("TfrmGongziMonth"))
        << sheetEntry(S("Image8"), S("工资档案管理"), R(rightGzMan), ListMode::lmManage)
        << sheetEntry(S("Image5"), S("工资档案查询"), R(rightGzFind), ListMode::lmQuery)
        << sheetEntry(S("Image7"), S("工资档案报表"), R(rightGzFind), ListMode::lmReport)
        << salaryStatEntry(S("Image4"), S("工资汇总统计"), S("工资汇总"))
        << salaryStatEntry(S("Image6"), S("平均工资统计"), S("平均工资"))
        << windowEntry(S("Image9"), S("工资项目统计"), {R(rightGzMan)}, {}, S("TfrmfenxiGzXm"))
        << windowEntry(S("Image10"), S("工资构成分析"), {R(rightGzMan)}, {}, S("TfrmfenxiGzGc"))
        << windowEntry(S("Image11"), S("工资增长分析"), {R(rightGzMan)}, {}, S("TfrmfenxiGzZz"))
        << windowEntry(S("Image12"), S("银行代发"), {R(rightGzMan)}, {}, S("TfrmBank")) << merged
        << hiddenEntry(S("N1"), S("相同工资项目－帐套合并统计"), R(rightGzMan), S("TfrmFenxiGzhb"))
        << hiddenEntry(S("N3"), S("不同工资项目－帐套合并统计"), R(rightGzMan), S("TfrmfenxiGzhbUn"));

    // A wage page: its code tables, the entries in the three modes and their statistics.
    auto wages = [](const S &name, const S &kind, const QList<std::pair<S, S>> &codes, const S &window, const S &table) {
        PageSpec p{name, kind, {}};
        const S order = S(" order by [所属月份] desc,[员工编号]");
        const QStringList codeImages{S("Image1"), S("Image4")};
        for (int i = 0; i < codes.size(); ++i)
            p.entries << windowEntry(codeImages.at(i), codes.at(i).first, {R(rightGzMan)}, {}, codes.at(i).second);
        p.entries << manageEntry(S("Image8"), kind + S("管理"), {R(rightGzMan)}, {}, window, table, order, kind + S("管理"))
                  << queryEntry(S("Image7"), kind + S("查询"), {R(rightGzFind)}, window, table, kind + S("_高级查询"),
                                kind + S("查询"))
                  << reportEntry(S("Image9"), kind + S("报表"), {R(rightGzFind)}, window, table, order, kind + S("报表"))
                  << captionedStatEntry(S("Image6"), kind.left(2) + S("工资分析"), S("TfrmfenxiGzElse"),
                                        kind + S("汇总统计"), table);
        return p;
    };
    return {settings,
            sets,
            management,
            wages(S("TfrmSunGzjj"), S("计件工资"),
                  {{S("设置计件产品"), S("TfrmSetJjcp")}, {S("设置计件工序"), S("TfrmSetjjGx")}}, S("TfrmGzjj"),
                  S("计件工资档案")),
            wages(S("TfrmsungzJs"), S("计时工资"), {{S("设置计时工序"), S("TfrmSetjsgx")}}, S("TfrmGzjs"), S("计时工资档案")),
            wages(S("TfrmSunGzTc"), S("提成工资"), {{S("设置提成项目"), S("TfrmSetTctype")}}, S("TfrmGztc"), S("提成工资档案"))};
}

#undef R

} // namespace

void registerSalaryPages(WindowRegistry &windows)
{
    registerSalarySetup(windows);
    registerTaxSetup(windows);
    registerSalaryMonthWindows(windows);
    registerBankList(windows);
    registerWageWindows(windows);
    const QList<PageSpec> pages = subPages();
    for (const PageSpec &p : pages)
        registerPage(windows, p);
    const S red = S("red");
    const QList<HostPage::SubPage> buttons = {
        {S("SpeedButton1"), S(" 【工资设置】"), S("TfrmSunGzSet"), red},  {S("SpeedButton2"), S(" 【工资帐套】"), S("TfrmSunGzZt"), red},
        {S("SpeedButton4"), S(" 【计件工资】"), S("TfrmSunGzjj")},        {S("SpeedButton5"), S(" 【计时工资】"), S("TfrmsungzJs")},
        {S("SpeedButton6"), S(" 【提成工资】"), S("TfrmSunGzTc")},        {S("SpeedButton3"), S(" 【工资管理】"), S("TfrmSungzMan"), red},
    };
    registerHostPage(windows, PageSpec{S("TfrmSunGz"), S("工资管理"), {}}, buttons, S("SpeedButton3"));
}
