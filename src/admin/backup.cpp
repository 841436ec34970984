#include "backup.h"

#include "platform/db/db.h"
#include "platform/text/apppaths.h"
#include "platform/text/clock.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

QString backupExtension(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral(".db") : QStringLiteral(".bak");
}

QString backupFilter(Engine engine)
{
    return QStringLiteral("数据文件 (*%1)").arg(backupExtension(engine));
}

QString backupTarget(const QString &chosen, Engine engine)
{
    const QString extension = backupExtension(engine);
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

QString defaultBackupPath()
{
    return AppPaths::file(QStringLiteral("Backup/") + Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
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
        result.reason = e.message();
    }
    return result;
}

QString backupFailureText(const QString &reason)
{
    const QString text = QStringLiteral("数据库备份出现错误，请重新启动软件！");
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

void showBackupResult(const BackupResult &result, Engine engine)
{
    switch (result.outcome) {
    case BackupOutcome::Cancelled:
        return;
    case BackupOutcome::Written:
        prompt().message(engine == Engine::Sqlite ? QStringLiteral("备份文件成功！文件路径为：") + result.path
                                                  : QStringLiteral("数据库备份成功！"),
                         QStringLiteral("Warning"), Prompt::Icon::Exclamation);
        return;
    case BackupOutcome::Failed:
        prompt().message(backupFailureText(result.reason), QStringLiteral("Error"), Prompt::Icon::Error);
        return;
    }
}

bool optimizeDatabase(Db &db)
{
    try {
        db.optimize();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return false;
    }
    prompt().message(QStringLiteral("数据优化成功！"), QStringLiteral("提示"), Prompt::Icon::Information);
    return true;
}
