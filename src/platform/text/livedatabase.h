#pragma once

#include <QString>

// The database files the program has open right now.
//
// SQLite's locks on a file are POSIX locks, held by the process as a whole:
// any other descriptor of the same file that the process opens and closes
// (a file dialog telling a type by content, a picture or workbook reader, an
// export written over it) releases every lock the process holds on it. The
// next outside client then takes itself for the only user and deletes the
// live write-ahead log. So no code but the connection itself ever opens a
// live database file or its -wal, -shm and -journal files: every door that
// opens or writes a file the operator named asks here first.
namespace LiveDatabase {

// A connection opened the database `file`; counted, so that two connections
// to one file stay registered until both are closed.
void opened(const QString &file);
void closed(const QString &file);

// Whether `path`, through any name or link, is an open database file or one of
// its companion files (the same device and inode; a companion that does not
// exist yet is matched by its folder and name).
bool isLive(const QString &path);

// "不能选择正在使用的数据库文件：<path>" for a live file, else an empty text.
QString refusal(const QString &path);
// The refusal's words for `path`, whether or not it is live now.
QString refusalText(const QString &path);

} // namespace LiveDatabase
