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

namespace {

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
    if (db.engine() == Engine::Sqlite) {
        QDir().mkpath(AppPaths::file(QStringLiteral("Backup")));
        start = defaultBackupPath();
    } else {
        start = lastChosen.isEmpty() ? AppPaths::file(QStringLiteral("Backup")) : lastChosen;
    }
    const QString chosen = prompt().saveFile(QStringLiteral("数据备份"), start, backupFilter(db.engine()));
    if (!chosen.isEmpty())
        lastChosen = chosen;
    showBackupResult(backupDatabase(db, chosen), db.engine());
}

void sayRestoreTool()
{
    prompt().message(QStringLiteral("请使用数据库还原工具！"), QStringLiteral("提示"), Prompt::Icon::Information);
}

} // namespace

QUrl makerWebAddress()
{
    return QUrl(QStringLiteral("https://www.velkaro.com/"));
}

QString makerMailAddress()
{
    return QStringLiteral("service@velkaro.com");
}

QUrl makerMailLink()
{
    QUrl link(QStringLiteral("mailto:") + makerMailAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Velkaro软件咨询"));
    link.setQuery(query);
    return link;
}

// Shows the user guide beside the program's windows, in front of them.
void showHelp(ShellContext &ctx)
{
    QWidget *help = ctx.windows.window(QStringLiteral("TfrmHelp"));
    help->show();
    help->raise();
    help->activateWindow();
}

void registerMaintenancePages(WindowRegistry &windows)
{
    using S = QString;
    // The server backup's dialog offers the name chosen last.
    auto lastBackup = std::make_shared<QString>();

    PageSpec upkeep{S("TfrmSunwh"), S("系统维护"), {}};
    upkeep.entries << commandEntry(S("Image1"), S("数据备份"), [lastBackup](ShellContext &ctx) { backUp(ctx, *lastBackup); })
                   << commandEntry(S("Image8"), S("数据恢复"), [](ShellContext &) { sayRestoreTool(); })
                   << commandEntry(S("Image4"), S("数据优化"), [](ShellContext &ctx) { optimizeDatabase(ctx.dm.db()); })
                   << windowEntry(S("Image6"), S("密码修改"), {}, {}, S("TfrmEditpass"))
                   << commandEntry(S("Image7"), S("暂时离开"), [](ShellContext &ctx) { leaveForAWhile(ctx); })
                   << windowEntry(S("Image3"), S("历史操作记录"), {&OperatorState::rightHistory}, {}, S("TfrmHistory"));
    registerPage(windows, upkeep);

    PageSpec help{S("TfrmSunbz"), S("帮助中心"), {}};
    help.entries << commandEntry(S("Image1"), S("使用帮助"), showHelp)
                 << commandEntry(S("Image6"), S("访问网站"),
                                 [](ShellContext &) { Shell::openAddressOrSay(makerWebAddress()); })
                 << commandEntry(S("Image4"), S("发送邮件"), [](ShellContext &) { Shell::openAddressOrSay(makerMailLink()); })
                 << windowEntry(S("Image7"), S("关于我们"), {}, {}, S("TfrmAbout"));
    registerPage(windows, help);

    windows.add(S("TfrmEditpass"), [](ShellContext &ctx) { return new TfrmEditpass(ctx); });
    windows.add(S("TfrmZexit"), [](ShellContext &ctx) { return new TfrmZexit(ctx); });
    windows.add(S("TfrmAbout"), [](ShellContext &ctx) { return new TfrmAbout(ctx); });
    windows.add(S("TfrmHelp"), [](ShellContext &) { return new TfrmHelp; });
}
