#pragma once

#include "schemaupgrade.h"

#include "platform/db/db.h"

#include <QList>
#include <QString>

// Takes a workstation onto a PostgreSQL server, as `korvane-db join` does.
//
// 1. The settings are checked: a user, a database name and a server, and a
//    password that the stored cipher text gives back unchanged.
// 2. The connection is opened exactly as the program will open it from the
//    settings to be written (the password deciphered from its cipher), to
//    the named database itself: a login that may connect to its own
//    database only joins like any other. Only when the server has no
//    database of that name does the join go to the server's maintenance
//    database "postgres", to create it.
// 3. A database without tables gets every table of the schema. A database
//    that holds tables must hold every table and column of the schema, but
//    for the columns 升级软件 adds (reported in missingColumns); one that
//    lacks anything else is refused, naming what it lacks.
// 4. Only then the [setnet] section of setini/init_ini.ini under
//    `programFolder` is written (net=1, sn, sa, pw as cipher text, dn); the
//    file's other settings stay.
// Throws std::runtime_error with a Chinese message (the server's own words
// as a detail after it); nothing is written to the settings file then.
struct JoinOutcome {
    bool createdDatabase = false;
    bool createdTables = false;
    // Columns of later versions the existing database lacks; 升级软件 adds them.
    QList<UpgradeColumn> missingColumns;
    QString settingsFile;
};

JoinOutcome joinServer(const PgParams &server, const QString &programFolder);

// "host:port" as the settings keep the server; an IPv6 address takes its
// port too, so the last colon always parts the two.
QString serverText(const PgParams &server);
