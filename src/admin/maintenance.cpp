/*
 * Fills the maintenance page and the help page with entries and registers the windows that belong
 * to them. An entry either names a window to open or carries a function that runs with the shell
 * context, as backup, optimising, the lock screen and the web and mail links do. The backup asks
 * for a file name, passes it to backupDatabase and shows the result; the last name chosen lives in
 * a string shared with its entry.
 */
#include "maintenance.h"

#include "about.h"
#include "backup.h"
#include "editpass.h"
#include "helpwindow.h"
#include "zexit.h"

#include "frame/dm.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/shell/shell.h"
#include "platform/text/apppaths.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Kind::Custom goes together with run: the entry carries a function and no window name.
ModuleEntry commandEntry(const QString &image, const QString &caption, std::function<void(ShellContext &)> run)
{
    ModuleEntry e;
    e.image = image;
    e.caption = caption;
    e.kind = ModuleEntry::Kind::Custom;
    e.run = std::move(run);
    return e;
}

// 数据备份. The local file's dialog starts in Backup beside the program with
// today's date for the name; the server's keeps the name chosen last.
void backUp(ShellContext &ctx, QString &lastChosen)
{
    const Db &db = ctx.dm.db();
    QString start;
    // The folder is created first so that the dialog has an existing place to start in. This
    // branch ignores lastChosen and takes a fresh default name each time.
    if (db.engine() == Engine::Sqlite) {
        QDir().mkpath(AppPaths::file(u"Backup"_s));
        start = defaultBackupPath();
    } else {
        start = lastChosen.isEmpty() ? AppPaths::file(u"Backup"_s) : lastChosen;
    }
    const QString chosen = prompt().saveFile(u"数据备份"_s, start, backupFilter(db.engine()));
    // A cancelled dialog gives an empty name, which must not wipe the remembered one. The empty
    // name still goes to backupDatabase, whose result is then shown.
    if (!chosen.isEmpty())
        lastChosen = chosen;
    showBackupResult(backupDatabase(db, chosen), db.engine());
}

void sayRestoreTool()
{
    prompt().message(u"请使用数据库还原工具！"_s, u"提示"_s, Prompt::Icon::Information);
}

} // namespace

QUrl makerWebAddress()
{
    return QUrl(u"https://www.velkaro.com/"_s);
}

QString makerMailAddress()
{
    return u"service@velkaro.com"_s;
}

QUrl makerMailLink()
{
    QUrl link(u"mailto:"_s + makerMailAddress());
    QUrlQuery query;
    // Passed as a query item so that QUrl takes care of encoding the Chinese characters.
    query.addQueryItem(u"subject"_s, u"Velkaro软件咨询"_s);
    link.setQuery(query);
    return link;
}

// Shows the user guide beside the program's windows, in front of them.
void showHelp(ShellContext &ctx)
{
    QWidget *help = ctx.windows.window(u"TfrmHelp"_s);
    help->show();
    help->raise();
    help->activateWindow();
}

void registerMaintenancePages(WindowRegistry &windows)
{
    // The server backup's dialog offers the name chosen last.
    auto lastBackup = std::make_shared<QString>();

    PageSpec upkeep{u"TfrmSunwh"_s, u"系统维护"_s, {}};
    // The lambda holds its own shared_ptr, so the string outlives this function and copies of the
    // entry see the same name.
    upkeep.entries << commandEntry(u"Image1"_s, u"数据备份"_s, [lastBackup](ShellContext &ctx) { backUp(ctx, *lastBackup); })
                   << commandEntry(u"Image8"_s, u"数据恢复"_s, [](ShellContext &) { sayRestoreTool(); })
                   << commandEntry(u"Image4"_s, u"数据优化"_s, [](ShellContext &ctx) { optimizeDatabase(ctx.dm.db()); })
                   << windowEntry(u"Image6"_s, u"密码修改"_s, {}, {}, u"TfrmEditpass"_s)
                   << commandEntry(u"Image7"_s, u"暂时离开"_s, [](ShellContext &ctx) { leaveForAWhile(ctx); })
                   << windowEntry(u"Image3"_s, u"历史操作记录"_s, {&OperatorState::rightHistory}, {}, u"TfrmHistory"_s);
    registerPage(windows, upkeep);

    PageSpec help{u"TfrmSunbz"_s, u"帮助中心"_s, {}};
    help.entries << commandEntry(u"Image1"_s, u"使用帮助"_s, showHelp)
                 << commandEntry(u"Image6"_s, u"访问网站"_s,
                                 [](ShellContext &) { Shell::openAddressOrSay(makerWebAddress()); })
                 << commandEntry(u"Image4"_s, u"发送邮件"_s, [](ShellContext &) { Shell::openAddressOrSay(makerMailLink()); })
                 << windowEntry(u"Image7"_s, u"关于我们"_s, {}, {}, u"TfrmAbout"_s);
    registerPage(windows, help);

    windows.add(u"TfrmEditpass"_s, [](ShellContext &ctx) { return new TfrmEditpass(ctx); });
    windows.add(u"TfrmZexit"_s, [](ShellContext &ctx) { return new TfrmZexit(ctx); });
    windows.add(u"TfrmAbout"_s, [](ShellContext &ctx) { return new TfrmAbout(ctx); });
    // The help window is the one built here without the shell context.
    windows.add(u"TfrmHelp"_s, [](ShellContext &) { return new TfrmHelp; });
}
