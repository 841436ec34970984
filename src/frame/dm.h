#pragma once

#include "operatorstate.h"

#include "platform/db/db.h"

#include <QString>

#include <memory>

// The connection settings of setini/init_ini.ini, section setnet.
struct NetConfig {
    QString server;                          // "sn": host[:port] of the server
    QString password;                        // "pw": cipher text of the password, as stored
    QString user = QStringLiteral("sa");     // "sa"
    QString database = QStringLiteral("korvanedb"); // "dn"
    int saveCache = 0;                       // "nn": 1 writes the down/ cache files
    int net = 0;                             // "net": 0 local file, 1 server
    // The file was larger than settings take (FileCaps::settings) and was
    // not read: every setting above is its default.
    bool fileTooLarge = false;

    static NetConfig read(const QString &iniPath);
    // The server connection these settings name: host and port from "sn",
    // the deciphered password. Throws when "pw" cannot be deciphered.
    PgParams serverParams() const;
};

// The data module: the one connection, the dialect switch, the grid colours,
// the operator state and the company values the login fills in, and the
// history log.
class TDataModule1 {
public:
    TDataModule1() = default;

    // Reads the configuration and opens the connection. A failure of any kind
    // (unknown "net", a "pw" that cannot be deciphered, a missing database
    // file, a refused connection) shows "数据库连接错误！" and returns false:
    // the program never runs on without a database. A local file that reads
    // but cannot be written is such a failure too, told by
    // unwritableDatabaseText.
    bool DataModuleCreate();

    bool connected() const { return m_db != nullptr; }
    Db &db() { return *m_db; }
    // Why the connection failed (for the log); empty after success.
    const QString &connectionError() const { return m_connectionError; }

    // Adopts an open connection (tests, tools).
    void adopt(std::unique_ptr<Db> db);
    // Works on a connection owned elsewhere, which must outlive the module (tests).
    void use(Db &db);

    // Writes one line of [历史记录]: the operator, the operator's scope, what
    // was done, its result and the time 'yyyy-mm-dd hh:mm:ss' of Clock. The
    // values are bound, so any text is stored as given. A database error
    // propagates as DbError.
    void addHistory(const QString &content, const QString &result);

    // The logged-in operator; every window reads it from here.
    OperatorState op;

    bool isAccess = false;
    int saveCache = 0;
    // Windows colour values ($00BBGGRR): light green odd rows, light yellow first column.
    int oddRowColor = 15465709;
    int firstColColor = 13106424;
    QString rootDep;
    QString companyName;
    QString verStr;

private:
    std::unique_ptr<Db> m_ownedDb;
    Db *m_db = nullptr;
    QString m_connectionError;
};

// What start-up says of a local database file that cannot be written: the
// connection error, the file by its full path and which of the file and its
// folder is read-only, what to do, and the engine's words.
QString unwritableDatabaseText(const QString &file, const QString &engineText);

// The server address "host[:port]" of the configuration, split.
std::pair<QString, int> splitServer(const QString &server);
