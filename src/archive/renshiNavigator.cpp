#include "renshiNavigator.h"

#include "addRenShiDlg.h"
#include "employeesave.h"
#include "historymodules.h"
#include "updateDlg.h"
#include "renshiManDlg.h"
#include "findZhDlg.h"
#include "ipBirdateDlg.h"
#include "renshiFindDlg.h"
#include "selPrintDlg.h"
#include "renshiJmDlg.h"

#include "frame/daoru/daoruDlg.h"
#include "frame/dm.h"
#include "platform/ui/prompt.h"

#include "frame/shell/navigatorpanel.h"
#include "platform/ui/korvanapplication.h"

namespace {

// 添加新人员: the record form on a new employee alone, without the archive
// window; the archive set holds only the rows added here until the archive
// window opens the scope again.
void addNewEmployee(ShellContext &ctx)
{
    auto *archive = ctx.windows.as<TfrmRenShiMan>(QStringLiteral("TfrmRenShiMan"));
    auto *form = ctx.windows.as<TfrmAddRenShi>(QStringLiteral("TfrmAddRenShi"));
    if (!archive || !form)
        return;
    try {
        archive->ADOQuery1().open(QStringLiteral("select * from [人事档案] where [编号]='0'"));
        appendNewEmployee(archive->ADOQuery1());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    form->setWindowTitle(QStringLiteral("添加新员工"));
    form->showRecord(archive->ADOQuery1());
}

// 导入数据: the workbook import on the archive, without the archive window.
void importIntoArchive(ShellContext &ctx)
{
    auto *import = ctx.windows.as<TfrmDaoRu>(QStringLiteral("TfrmDaoRu"));
    if (!import) {
        sayNotAvailable(QStringLiteral("导入数据"));
        return;
    }
    import->setTarget(DaoRu::Target::archive());
    import->setWindowTitle(QStringLiteral("导入数据_人事档案"));
    import->exec();
}

// 生日查询: the history line first, then the birthday dialog, then what it
// asked for in the archive query browser.
void birthdayLookup(ShellContext &ctx)
{
    auto *dialog = ctx.windows.as<TfrmIpBirdate>(QStringLiteral("TfrmIpBirdate"));
    auto *browser = ctx.windows.as<TfrmRenshiFind>(QStringLiteral("TfrmRenshiFind"));
    if (!dialog || !browser)
        return;
    try {
        ctx.dm.addHistory(QStringLiteral("进行【生日查询】"), QStringLiteral("成功"));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    dialog->exec();
    const auto statement = dialog->query(ctx.dm.op.depRight);
    if (!statement)
        return;
    try {
        browser->preload();
        browser->openQuery(statement->sql, statement->binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    browser->setWindowTitle(QStringLiteral("员工生日查询"));
    browser->exec();
}

} // namespace

void registerArchivePages(WindowRegistry &windows)
{
    using S = QString;
#define R(flag) &OperatorState::flag
    windows.add(S("TfrmRenShiMan"), [](ShellContext &ctx) { return new TfrmRenShiMan(ctx); });
    windows.add(S("TfrmRenshiJm"), [](ShellContext &ctx) { return new TfrmRenshiJm(ctx); });
    registerDaoRu(windows);
    registerSelPrint(windows);
    registerArchiveBrowser(windows);
    registerBirthdayQuery(windows);
    registerCombinedQuery(windows);
    registerHistoryModules(windows);
    registerBatchModifyBuilder(windows);
    PageSpec p{S("TfrmRenShi"), S("人事管理"), {}};
    const S byEmployee = S(" order by [员工编号]");
    ModuleEntry add = windowEntry(S("Image1"), S("添加新人员"), {R(rightRsMan), R(rightAddYg)}, {}, {});
    add.kind = ModuleEntry::Kind::Custom;
    add.run = addNewEmployee;
    ModuleEntry import = windowEntry(S("Image17"), S("导入数据"), {R(rightRsMan)}, {}, {});
    import.kind = ModuleEntry::Kind::Custom;
    import.run = importIntoArchive;
    // The builder first; the history line only once it was accepted.
    ModuleEntry archiveQuery = queryEntry(S("Image4"), S("人事信息查询"), {R(rightRsFind)}, S("TfrmRenshiFind"), S("人事档案"),
                                          S("人事档案_高级查询"), S("人事档案查询"));
    archiveQuery.history = S("进行【人事查询】");
    ModuleEntry birthdays = windowEntry(S("Image5"), S("生日查询"), {R(rightRsFind)}, {}, {});
    birthdays.kind = ModuleEntry::Kind::Custom;
    birthdays.run = birthdayLookup;
    p.entries << add
              << windowEntry(S("Image7"), S("人事管理"), {R(rightRsMan)}, S("进入【人事管理】"), S("TfrmRenShiMan"))
              << import
              << manageEntry(S("Image18"), S("职称评定"), {R(rightZcpd)}, S("进入【职称评定】"), S("TfrmZcpd"), S("职称评定"),
                             byEmployee, S("职称评定"))
              << manageEntry(S("Image10"), S("社会关系"), {R(rightRsMan)}, S("进入【社会关系】"), S("TfrmShgx"), S("社会关系"),
                             byEmployee, S("社会关系"))
              << manageEntry(S("Image9"), S("工作经历"), {R(rightRsMan)}, S("进入【工作经历】"), S("TfrmGzJl"), S("工作经历"),
                             byEmployee, S("工作经历"))
              << manageEntry(S("Image3"), S("学习经历"), {R(rightRsMan)}, S("进入【学习经历】"), S("TfrmXxjl"), S("学习经历"),
                             byEmployee, S("学习经历"))
              << manageEntry(S("Image8"), S("奖励处分"), {R(rightRsMan)}, S("进入【奖励处分】"), S("TfrmJlcf"), S("奖励处分"),
                             byEmployee, S("奖励处分"))
              << windowEntry(S("Image6"), S("人事统计分析"), {R(rightRsMan)}, S("进入【人事统计分析】"), S("TfrmFenxi"))
              << windowEntry(S("Image13"), S("部门编制分析"), {R(rightRsMan)}, S("进入【部门编制分析】"), S("TfrmFenxiBz"))
              << windowEntry(S("Image14"), S("人员流动分析"), {R(rightRsMan)}, S("进入【人员流动分析】"), S("TfrmFenxiLd"))
              << windowEntry(S("Image15"), S("离职人员分析"), {R(rightRsMan)}, S("进入【离职人员分析】"), S("TfrmfenxiLizhi"))
              << archiveQuery
              << windowEntry(S("Image12"), S("人事综合查询"), {R(rightRsFind)}, S("进行【综合查询】"), S("TfrmFindZh"))
              << birthdays;
#undef R
    registerPage(windows, p);
}
