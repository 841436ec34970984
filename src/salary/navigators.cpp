/*
 * Declares the salary navigator as data: pages made of picture entries, and a host page with a
 * button for each of them. An entry names its window by a string that the setup and payroll
 * modules register, or is of kind Custom and runs a function of its own. The custom ones open the
 * salary sheet in a given mode, pop up a menu, or relabel a shared statistics window before
 * showing it. Page names tie the parts together: subPages defines them, and registerSalaryPages
 * and popMergedStatistics look them up.
 */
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

using namespace Qt::StringLiterals;

namespace {

// Shortens the pointers to the operator's right flags in the entry lists; it is undefined again
// after them so that so short a name does not leak further.
#define R(flag) &OperatorState::flag

// A sheet entry: the set chooser, then the salary sheet of the chosen set.
ModuleEntry sheetEntry(const QString &image, const QString &caption, RightFlag right, ListMode mode)
{
    // Starts from an ordinary window entry to get its picture, caption and right, but with an
    // empty window name, since the Custom kind below replaces opening a window by run.
    ModuleEntry e = windowEntry(image, caption, {right}, {}, {});
    e.kind = ModuleEntry::Kind::Custom;
    e.run = [mode](ShellContext &ctx) { openSalarySheet(ctx, mode); };
    return e;
}

// 帐套合并统计: the menu of its two statistics under the picture.
void popMergedStatistics(ShellContext &ctx)
{
    auto *page = ctx.windows.as<NavigatorPanel>(u"TfrmSungzMan"_s);
    if (!page)
        return;
    // The menu is built on the first click and belongs to the page; later clicks find it again by
    // its object name. Entries are therefore read once, and a change to the page's list after that
    // would not reach the menu.
    auto *menu = page->findChild<QMenu *>(u"PopupMenu1"_s);
    if (!menu) {
        menu = new QMenu(page);
        menu->setObjectName(u"PopupMenu1"_s);
        for (const ModuleEntry &e : page->spec().entries) {
            // Only hidden entries become menu items, here N1 and N3. Choosing one calls clickEntry
            // with the entry's image name, so it goes through the page like a click on a picture.
            // The name is copied into the lambda because the loop variable is gone by then.
            if (e.hidden)
                menu->addAction(e.caption, page, [page, item = e.image] { page->clickEntry(item); })->setObjectName(e.image);
        }
    }
    // The menu opens 8 pixels below the picture's lower left corner, or at the mouse pointer when
    // the picture is not found.
    QWidget *picture = page->findChild<QWidget *>(u"Image14"_s);
    menu->popup(picture ? picture->mapToGlobal(QPoint(0, picture->height() + 8)) : QCursor::pos());
}

// A statistics window shared by several entries, captioned and labelled (its
// Label2) by the entry before it shows; no history line.
ModuleEntry captionedStatEntry(const QString &image, const QString &caption, const QString &windowName, const QString &windowCaption,
                               const QString &label)
{
    ModuleEntry e = windowEntry(image, caption, {&OperatorState::rightGzMan}, {}, windowName);
    e.kind = ModuleEntry::Kind::Custom;
    e.run = [caption, windowName, windowCaption, label](ShellContext &ctx) {
        // A window that is missing, is not a dialog or lacks the label ends in the same message,
        // because typeLabel stays null in each case. Nothing has been changed at that point.
        auto *window = qobject_cast<QDialog *>(ctx.windows.window(windowName));
        QLabel *typeLabel = window ? window->findChild<QLabel *>(u"Label2"_s) : nullptr;
        if (!typeLabel) {
            sayNotAvailable(caption);
            return;
        }
        // Title and label are set on every run, since the same window may last have been shown for
        // another entry. exec then blocks until it is closed, so they fit the entry for as long as
        // it is open.
        window->setWindowTitle(windowCaption);
        typeLabel->setText(label);
        window->exec();
    };
    return e;
}

// 工资汇总统计 and 平均工资统计: TfrmFenxiGz typed by its Label2.
ModuleEntry salaryStatEntry(const QString &image, const QString &caption, const QString &type)
{
    return captionedStatEntry(image, caption, u"TfrmFenxiGz"_s, caption, type);
}

ModuleEntry hiddenEntry(const QString &item, const QString &caption, RightFlag right, const QString &window)
{
    ModuleEntry e = windowEntry(item, caption, {right}, {}, window);
    // Keeps the entry in the page's list, where clickEntry can find it, while popMergedStatistics
    // uses the same flag to pick its menu items.
    e.hidden = true;
    return e;
}

// Returns the six pages. Their names must agree with those in the button list of
// registerSalaryPages; image names need to be unique only within a page, as Image1 and Image8
// recur on several.
QList<PageSpec> subPages()
{
    PageSpec settings{u"TfrmSunGzSet"_s, u"工资设置"_s, {}};
    settings.entries << windowEntry(u"Image2"_s, u"所得税设置"_s, {R(rightGzSet)}, {}, u"TfrmSetSds"_s)
                     << windowEntry(u"Image3"_s, u"起征额设置"_s, {R(rightGzSet)}, {}, u"TfrmSetSdsQ"_s)
                     << windowEntry(u"Image8"_s, u"员工账号设置"_s, {R(rightGzSet)}, {}, u"TfrmSetygZh"_s);

    PageSpec sets{u"TfrmSunGzZt"_s, u"工资帐套"_s, {}};
    sets.entries << windowEntry(u"Image1"_s, u"建立工资帐套"_s, {R(rightGzZt)}, {}, u"TfrmSetGzzt"_s)
                 << windowEntry(u"Image8"_s, u"设置帐套项目"_s, {R(rightGzZt)}, {}, u"TfrmSetGzztXm"_s)
                 << windowEntry(u"Image4"_s, u"设置帐套人员"_s, {R(rightGzZt)}, {}, u"TfrmSetGzztYG"_s);

    PageSpec management{u"TfrmSungzMan"_s, u"工资管理"_s, {}};
    ModuleEntry merged = windowEntry(u"Image14"_s, u"帐套合并统计"_s, {R(rightGzMan)}, {}, {});
    // Given no window of its own: a click runs popMergedStatistics, which offers the two hidden
    // entries at the end of this list.
    merged.kind = ModuleEntry::Kind::Custom;
    merged.run = popMergedStatistics;
    management.entries
        << windowEntry(u"Image1"_s, u"管理工资月份"_s, {R(rightGzMan)}, u"进入【工资月份管理】"_s, u"TfrmGongziMonth"_s)
        << sheetEntry(u"Image8"_s, u"工资档案管理"_s, R(rightGzMan), ListMode::lmManage)
        << sheetEntry(u"Image5"_s, u"工资档案查询"_s, R(rightGzFind), ListMode::lmQuery)
        << sheetEntry(u"Image7"_s, u"工资档案报表"_s, R(rightGzFind), ListMode::lmReport)
        << salaryStatEntry(u"Image4"_s, u"工资汇总统计"_s, u"工资汇总"_s)
        << salaryStatEntry(u"Image6"_s, u"平均工资统计"_s, u"平均工资"_s)
        << windowEntry(u"Image9"_s, u"工资项目统计"_s, {R(rightGzMan)}, {}, u"TfrmfenxiGzXm"_s)
        << windowEntry(u"Image10"_s, u"工资构成分析"_s, {R(rightGzMan)}, {}, u"TfrmfenxiGzGc"_s)
        << windowEntry(u"Image11"_s, u"工资增长分析"_s, {R(rightGzMan)}, {}, u"TfrmfenxiGzZz"_s)
        << windowEntry(u"Image12"_s, u"银行代发"_s, {R(rightGzMan)}, {}, u"TfrmBank"_s) << merged
        << hiddenEntry(u"N1"_s, u"相同工资项目－帐套合并统计"_s, R(rightGzMan), u"TfrmFenxiGzhb"_s)
        << hiddenEntry(u"N3"_s, u"不同工资项目－帐套合并统计"_s, R(rightGzMan), u"TfrmfenxiGzhbUn"_s);

    // A wage page: its code tables, the entries in the three modes and their statistics.
    auto wages = [](const QString &name, const QString &kind, const QList<std::pair<QString, QString>> &codes, const QString &window, const QString &table) {
        // For 计件工资 the captions come out as 计件工资管理, 计件工资查询 and 计件工资报表. The analysis entry takes
        // the first two characters and adds 工资分析, giving 计件工资分析, and passes the table name as the
        // text of the shared window's label.
        PageSpec p{name, kind, {}};
        const QString order = u" order by [所属月份] desc,[员工编号]"_s;
        // There is one picture for each code table, so a wage page can have at most two; a third
        // would index past the end of this list.
        const QStringList codeImages{u"Image1"_s, u"Image4"_s};
        for (int i = 0; i < codes.size(); ++i)
            p.entries << windowEntry(codeImages.at(i), codes.at(i).first, {R(rightGzMan)}, {}, codes.at(i).second);
        p.entries << manageEntry(u"Image8"_s, kind + u"管理"_s, {R(rightGzMan)}, {}, window, table, order, kind + u"管理"_s)
                  << queryEntry(u"Image7"_s, kind + u"查询"_s, {R(rightGzFind)}, window, table, kind + u"_高级查询"_s,
                                kind + u"查询"_s)
                  << reportEntry(u"Image9"_s, kind + u"报表"_s, {R(rightGzFind)}, window, table, order, kind + u"报表"_s)
                  << captionedStatEntry(u"Image6"_s, kind.left(2) + u"工资分析"_s, u"TfrmfenxiGzElse"_s,
                                        kind + u"汇总统计"_s, table);
        return p;
    };
    return {settings,
            sets,
            management,
            wages(u"TfrmSunGzjj"_s, u"计件工资"_s,
                  {{u"设置计件产品"_s, u"TfrmSetJjcp"_s}, {u"设置计件工序"_s, u"TfrmSetjjGx"_s}}, u"TfrmGzjj"_s,
                  u"计件工资档案"_s),
            wages(u"TfrmsungzJs"_s, u"计时工资"_s, {{u"设置计时工序"_s, u"TfrmSetjsgx"_s}}, u"TfrmGzjs"_s, u"计时工资档案"_s),
            wages(u"TfrmSunGzTc"_s, u"提成工资"_s, {{u"设置提成项目"_s, u"TfrmSetTctype"_s}}, u"TfrmGztc"_s, u"提成工资档案"_s)};
}

#undef R

} // namespace

void registerSalaryPages(WindowRegistry &windows)
{
    // The windows the entries refer to are registered by these calls, the pages below hold just
    // their names. An entry for a new window needs both.
    registerSalarySetup(windows);
    registerTaxSetup(windows);
    registerSalaryMonthWindows(windows);
    registerBankList(windows);
    registerWageWindows(windows);
    const QList<PageSpec> pages = subPages();
    for (const PageSpec &p : pages)
        registerPage(windows, p);
    const QString red = u"red"_s;
    // The list order differs from the numbers in the button names: SpeedButton3, the management
    // page, stands last. Three buttons pass red as a fourth value, the wage pages leave it at its
    // default.
    const QList<HostPage::SubPage> buttons = {
        {u"SpeedButton1"_s, u" 【工资设置】"_s, u"TfrmSunGzSet"_s, red},  {u"SpeedButton2"_s, u" 【工资帐套】"_s, u"TfrmSunGzZt"_s, red},
        {u"SpeedButton4"_s, u" 【计件工资】"_s, u"TfrmSunGzjj"_s},        {u"SpeedButton5"_s, u" 【计时工资】"_s, u"TfrmsungzJs"_s},
        {u"SpeedButton6"_s, u" 【提成工资】"_s, u"TfrmSunGzTc"_s},        {u"SpeedButton3"_s, u" 【工资管理】"_s, u"TfrmSungzMan"_s, red},
    };
    // The host page has no entries itself, only the buttons. SpeedButton3 in the last argument
    // must remain the name of a button in the list.
    registerHostPage(windows, PageSpec{u"TfrmSunGz"_s, u"工资管理"_s, {}}, buttons, u"SpeedButton3"_s);
}
