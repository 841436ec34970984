#pragma once

#include <QString>

// Whether this process still holds SQLite's locks on the open database
// `file`: a POSIX lock of this process on the file's inode in /proc/locks (a
// connection in WAL mode keeps a shared lock for as long as it is open), and
// no descriptor of the process on a deleted -wal or -shm (what an outside
// client leaves behind when it found the file unlocked and took itself for
// the last user). Empty when all is well; else what is wrong.
QString liveLockProblem(const QString &file);
