#include "backup.h"

#include "platform/db/db.h"
#include "platform/text/apppaths.h"
#include "platform/text/clock.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;

QString backupExtension(Engine engine)
{
    return engine == Engine::Sqlite ? u".db"_s : u".bak"_s;
}

QString backupFilter(Engine engine)
{
    return u"数据文件 (*%1)"_s.arg(backupExtension(engine));
}

QString backupTarget(const QString &chosen, Engine engine)
{
    const QString extension = backupExtension(engine);
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

QString defaultBackupPath()
{
    return AppPaths::file(u"Backup/"_s + Clock::today().toString(u"yyyy-MM-dd"_s));
}

BackupResult backupDatabase(const Db &db, const QString &chosen)
{
    BackupResult result;
    if (chosen.isEmpty())
        return result;
    result.path = backupTarget(chosen, db.engine());
    try {
        db.backupTo(result.path);
        result.outcome = BackupOutcome::Written;
    } catch (const DbError &e) {
        result.outcome = BackupOutcome::Failed;
        // A failure of the engine (VACUUM INTO on a busy file ...) in the
        // operator's words, its own after them; the program's and pg_dump's
        // reasons are worded so already.
        result.reason = toldMessage(e, u"备份文件没有写成，原有的同名文件保持不变。"_s);
    }
    return result;
}

QString backupFailureText(const QString &reason)
{
    const QString text = u"数据库备份出现错误，请重新启动软件！"_s;
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

void showBackupResult(const BackupResult &result, Engine engine)
{
    switch (result.outcome) {
    case BackupOutcome::Cancelled:
        return;
    case BackupOutcome::Written:
        prompt().message(engine == Engine::Sqlite ? u"备份文件成功！文件路径为："_s + result.path
                                                  : u"数据库备份成功！"_s,
                         u"提示"_s, Prompt::Icon::Information);
        return;
    case BackupOutcome::Failed:
        KorvanApplication::showError(backupFailureText(result.reason));
        return;
    }
}

bool optimizeDatabase(Db &db)
{
    try {
        db.optimize();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"数据优化没有完成，数据库保持原样。"_s);
        return false;
    }
    prompt().message(u"数据优化成功！"_s, u"提示"_s, Prompt::Icon::Information);
    return true;
}
