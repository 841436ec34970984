/*
 * Names, writes and reports a database backup, and runs the optimisation. backupDatabase turns the
 * chosen name into a target, checks it and hands back a BackupResult without showing any message;
 * showBackupResult then turns that result into a message box. The engine decides the extension and
 * the wording of the success message, so both calls need the engine of the same database. A
 * DbError is caught here and does not reach the caller.
 */
#include "backup.h"

#include "platform/db/db.h"
#include "platform/text/apppaths.h"
#include "platform/text/clock.h"
#include "platform/text/livedatabase.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileInfo>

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
    // For SQLite "a" becomes "a.db" and "a.DB" stays as it is, while "a.bak" becomes "a.bak.db",
    // because another engine's extension counts as part of the name.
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
    const QString shown = QDir::toNativeSeparators(result.path);
    // The file dialog has asked whether to replace it already; the database
    // in use is never replaced, and nothing is wrong with it.
    if (LiveDatabase::isLive(result.path)) {
        result.outcome = BackupOutcome::Refused;
        result.reason = u"备份文件不能覆盖正在使用的数据库文件 %1，请换一个文件名再备份。"_s.arg(shown);
        return result;
    }
    // Has to be asked before backupTo runs: afterwards an existing file could no longer be told
    // from one that was there earlier.
    const bool earlier = QFileInfo::exists(result.path);
    try {
        db.backupTo(result.path);
        result.outcome = BackupOutcome::Written;
    } catch (const DbError &e) {
        result.outcome = BackupOutcome::Failed;
        // The file is looked for a second time because the sentence promises that the old one is
        // still there; without both checks it could claim so for a file that has gone.
        const QString sentence = earlier && QFileInfo::exists(result.path)
            ? u"备份文件没有写成，原有的同名文件 %1 保持不变。"_s.arg(shown)
            : u"备份文件没有写成。"_s;
        // A failure of the engine (VACUUM INTO on a full disk ...) is told
        // by the sentence with the engine's first line; the program's and
        // pg_dump's reasons are worded already and follow it.
        const bool engine = dynamic_cast<const EngineError *>(&e) != nullptr;
        result.reason = engine ? toldMessage(e, sentence) : sentence + QLatin1Char('\n') + e.message();
    }
    return result;
}

QString backupFailureText(const QString &reason)
{
    const QString text = u"数据库备份出现错误，请重新启动软件！"_s;
    // With no reason the text stands alone, without a trailing line break.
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
    case BackupOutcome::Refused:
        prompt().message(result.reason, u"提示"_s, Prompt::Icon::Exclamation);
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
        // Returning here keeps the success message from following the failure message.
        KorvanApplication::showFailure(e, u"数据优化没有完成，数据库保持原样。"_s);
        return false;
    }
    prompt().message(u"数据优化成功！"_s, u"提示"_s, Prompt::Icon::Information);
    return true;
}
