#pragma once

#include <QFile>
#include <QSaveFile>

// The program's files, read and written as QFile and QSaveFile do, except
// that the live database and its companion files are never opened: open()
// fails with the refusal as the error string ("不能选择正在使用的数据库文件：…"),
// so every caller's own failure message carries it. A descriptor of the live
// file opened and closed in this process would release SQLite's locks on it;
// a save over it would replace the database under the open connection.
class GuardedFile : public QFile {
public:
    using QFile::QFile;
    bool open(OpenMode mode) override;
};

class GuardedSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    bool open(OpenMode mode) override;
};
