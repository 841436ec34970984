/*
 * Registers the archive's windows and builds the 人事管理 page of the navigator. Most entries only
 * name a window, a table or a query for the shell to open, while adding an employee, importing and
 * the birthday lookup run functions of their own. Those functions fetch their windows from
 * ctx.windows by name when they are run, so the names used there must match the registered ones. A
 * DbError caught in them is shown to the operator and ends the command.
 */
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

using namespace Qt::StringLiterals;

namespace {

// 添加新人员: the record form on a new employee alone, without the archive
// window; the archive set holds only the rows added here until the archive
// window opens the scope again.
void addNewEmployee(ShellContext &ctx)
{
    // Both windows are looked up before any database work, so a missing one ends the command with
    // the archive set untouched.
    auto *archive = ctx.windows.as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
    auto *form = ctx.windows.as<TfrmAddRenShi>(u"TfrmAddRenShi"_s);
    if (!archive || !form)
        return;
    try {
        // The set must be open on [人事档案] before a row can be appended to it. The condition on
        // number '0' serves to get the table's columns without loading the employees.
        archive->ADOQuery1().open(u"select * from [人事档案] where [编号]='0'"_s);
        appendNewEmployee(archive->ADOQuery1());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"添加新员工失败，没有保存任何内容。"_s);
        return;
    }
    form->setWindowTitle(u"添加新员工"_s);
    // The form works on the very set that received the new row, which is why it is shown only
    // after the append went through.
    form->showRecord(archive->ADOQuery1());
}

// 导入数据: the workbook import on the archive, without the archive window.
void importIntoArchive(ShellContext &ctx)
{
    // Target and title are set on each run before exec, so the import does not depend on what the
    // window was last used for.
    auto *import = ctx.windows.as<TfrmDaoRu>(u"TfrmDaoRu"_s);
    if (!import) {
        sayNotAvailable(u"导入数据"_s);
        return;
    }
    import->setTarget(DaoRu::Target::archive());
    import->setWindowTitle(u"导入数据_人事档案"_s);
    import->exec();
}

// 生日查询: the history line first, then the birthday dialog, then what it
// asked for in the archive query browser.
void birthdayLookup(ShellContext &ctx)
{
    // Fetching both windows first means that no history line is written for a lookup that could
    // not be carried out.
    auto *dialog = ctx.windows.as<TfrmIpBirdate>(u"TfrmIpBirdate"_s);
    auto *browser = ctx.windows.as<TfrmRenshiFind>(u"TfrmRenshiFind"_s);
    if (!dialog || !browser)
        return;
    try {
        // Because this comes before the dialog, the line remains even if the operator then asks
        // for nothing. If it cannot be written, the lookup stops here.
        ctx.dm.addHistory(u"进行【生日查询】"_s, u"成功"_s);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"生日查询失败，没有查询任何内容。"_s);
        return;
    }
    dialog->exec();
    // The return value of exec is not used; whether the lookup goes on depends on query() giving a
    // statement for the operator's depRight.
    const auto statement = dialog->query(ctx.dm.op.depRight);
    if (!statement)
        return;
    try {
        // Preloading and the query share one try block, and the browser is shown only once both
        // have succeeded. The statement's values travel as binds beside the SQL text.
        browser->preload();
        browser->openQuery(statement->sql, statement->binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"生日查询失败，列表是空的。"_s);
        return;
    }
    browser->setWindowTitle(u"员工生日查询"_s);
    browser->exec();
}

} // namespace

// Windows are registered first and the finished page is handed over last. An entry added to p
// after registerPage is not part of what that call receives.
void registerArchivePages(WindowRegistry &windows)
{
// Turns a flag name into a pointer to member: R(rightRsFind) becomes &OperatorState::rightRsFind.
// An entry thus names the right itself rather than its value for one operator, and a misspelt flag
// fails to compile.
#define R(flag) &OperatorState::flag
    windows.add(u"TfrmRenShiMan"_s, [](ShellContext &ctx) { return new TfrmRenShiMan(ctx); });
    windows.add(u"TfrmRenshiJm"_s, [](ShellContext &ctx) { return new TfrmRenshiJm(ctx); });
    registerDaoRu(windows);
    registerSelPrint(windows);
    registerArchiveBrowser(windows);
    registerBirthdayQuery(windows);
    registerCombinedQuery(windows);
    registerHistoryModules(windows);
    registerBatchModifyBuilder(windows);
    PageSpec p{u"TfrmRenShi"_s, u"人事管理"_s, {}};
    // Shared by the five manageEntry lists below, which are all sorted by employee number; the
    // leading blank keeps the clause apart from the text before it.
    const QString byEmployee = u" order by [员工编号]"_s;
    // The empty arguments are the history line and the window name that other entries fill in. A
    // Custom entry has its run function instead, and kind and run are set before the entry joins
    // the page.
    ModuleEntry add = windowEntry(u"Image1"_s, u"添加新人员"_s, {R(rightRsMan), R(rightAddYg)}, {}, {});
    add.kind = ModuleEntry::Kind::Custom;
    add.run = addNewEmployee;
    ModuleEntry import = windowEntry(u"Image17"_s, u"导入数据"_s, {R(rightRsMan)}, {}, {});
    import.kind = ModuleEntry::Kind::Custom;
    import.run = importIntoArchive;
    // The builder first; the history line only once it was accepted.
    ModuleEntry archiveQuery = queryEntry(u"Image4"_s, u"人事信息查询"_s, {R(rightRsFind)}, u"TfrmRenshiFind"_s, u"人事档案"_s,
                                          u"人事档案_高级查询"_s, u"人事档案查询"_s);
    archiveQuery.history = u"进行【人事查询】"_s;
    // The history line stays empty here because birthdayLookup writes its own.
    ModuleEntry birthdays = windowEntry(u"Image5"_s, u"生日查询"_s, {R(rightRsFind)}, {}, {});
    birthdays.kind = ModuleEntry::Kind::Custom;
    birthdays.run = birthdayLookup;
    p.entries << add
              << windowEntry(u"Image7"_s, u"人事管理"_s, {R(rightRsMan)}, u"进入【人事管理】"_s, u"TfrmRenShiMan"_s)
              << import
              << manageEntry(u"Image18"_s, u"职称评定"_s, {R(rightZcpd)}, u"进入【职称评定】"_s, u"TfrmZcpd"_s, u"职称评定"_s,
                             byEmployee, u"职称评定"_s)
              << manageEntry(u"Image10"_s, u"社会关系"_s, {R(rightRsMan)}, u"进入【社会关系】"_s, u"TfrmShgx"_s, u"社会关系"_s,
                             byEmployee, u"社会关系"_s)
              << manageEntry(u"Image9"_s, u"工作经历"_s, {R(rightRsMan)}, u"进入【工作经历】"_s, u"TfrmGzJl"_s, u"工作经历"_s,
                             byEmployee, u"工作经历"_s)
              << manageEntry(u"Image3"_s, u"学习经历"_s, {R(rightRsMan)}, u"进入【学习经历】"_s, u"TfrmXxjl"_s, u"学习经历"_s,
                             byEmployee, u"学习经历"_s)
              << manageEntry(u"Image8"_s, u"奖励处分"_s, {R(rightRsMan)}, u"进入【奖励处分】"_s, u"TfrmJlcf"_s, u"奖励处分"_s,
                             byEmployee, u"奖励处分"_s)
              << windowEntry(u"Image6"_s, u"人事统计分析"_s, {R(rightRsMan)}, u"进入【人事统计分析】"_s, u"TfrmFenxi"_s)
              << windowEntry(u"Image13"_s, u"部门编制分析"_s, {R(rightRsMan)}, u"进入【部门编制分析】"_s, u"TfrmFenxiBz"_s)
              << windowEntry(u"Image14"_s, u"人员流动分析"_s, {R(rightRsMan)}, u"进入【人员流动分析】"_s, u"TfrmFenxiLd"_s)
              << windowEntry(u"Image15"_s, u"离职人员分析"_s, {R(rightRsMan)}, u"进入【离职人员分析】"_s, u"TfrmfenxiLizhi"_s)
              << archiveQuery
              << windowEntry(u"Image12"_s, u"人事综合查询"_s, {R(rightRsFind)}, u"进行【综合查询】"_s, u"TfrmFindZh"_s)
              << birthdays;
#undef R
    registerPage(windows, p);
}
