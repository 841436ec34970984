#pragma once

#include "platform/db/dberror.h"

#include <QString>

class Db;

// Backing up and optimising the database, as the maintenance page runs them.

// The extension of a backup file: ".db" for the local file (a copy that
// opens as a database), ".bak" for the server (a pg_dump archive).
QString backupExtension(Engine engine);
// The save dialog's filter, naming that extension.
QString backupFilter(Engine engine);
// The file a chosen name writes: the name with the engine's extension
// appended when it does not end with it already (any case).
QString backupTarget(const QString &chosen, Engine engine);
// Where the save dialog starts for the local file: the folder Backup beside
// the program and today's date as 'yyyy-mm-dd' for the name.
QString defaultBackupPath();

enum class BackupOutcome {
    Cancelled, // no name chosen
    Written,   // the copy is at `path`
    Refused,   // the name is the database in use; nothing tried; `reason` says to choose another name
    Failed,    // nothing written; an earlier file of that name is as it was; `reason` says why
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Cancelled;
    QString path;
    QString reason;
};

// Writes the backup of `db` for the chosen name (empty: Cancelled). A target
// that is the database file in use (or one of its companion files) is
// Refused before anything is written. A failure's reason begins with what
// became of the backup: not written, and, when a file of that name was there
// before and still is, that it was kept; then the engine's, pg_dump's or the
// file system's words. No temporary file is left behind.
BackupResult backupDatabase(const Db &db, const QString &chosen);

// The failure message: "数据库备份出现错误，请重新启动软件！" and, on the next
// lines, the reason: what failed in the operator's words, then the engine's,
// pg_dump's or the file system's own first line.
QString backupFailureText(const QString &reason);

// The messages of a backup: "备份文件成功！文件路径为：<path>" for the local
// file, "数据库备份成功！" for the server (caption "提示", information icon),
// the refusal of the database's own file alone (caption "提示", exclamation
// icon), or the failure message in the error box (caption "错误"); nothing
// when cancelled.
void showBackupResult(const BackupResult &result, Engine engine);

// 数据优化: runs the optimisation and says "数据优化成功！" (caption "提示"), or
// shows the database's message in the error box. Returns whether it ran.
bool optimizeDatabase(Db &db);
