#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

// Takes a workstation onto a PostgreSQL server, as `korvane-db join` does.
//
// 1. The settings are checked: a user and a database name, a password that
//    the stored cipher text gives back unchanged.
// 2. The database is created on the server when it is missing, and its
//    tables when it holds none; an existing database is checked against the
//    schema (what it lacks is reported, 升级软件 adds the columns).
// 3. The connection is opened exactly as the program will open it from the
//    settings to be written, with the password deciphered from its cipher.
// 4. Only then the [setnet] section of setini/init_ini.ini under
//    `programFolder` is written (net=1, sn, sa, pw as cipher text, dn); the
//    file's other settings stay.
// Throws std::runtime_error (DbError for the server's refusals) with the
// reason; nothing is written to the settings file then.
struct JoinOutcome {
    bool createdDatabase = false;
    bool createdTables = false;
    // "missing table [t]" / "missing column [t].[c]" of an existing database.
    QStringList missing;
    QString settingsFile;
};

JoinOutcome joinServer(const PgParams &server, const QString &programFolder);
