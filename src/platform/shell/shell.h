#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Opening files with the desktop's handler: the grid export's "open it now",
// the record form's attachments, the camera's snapshot, the help file; and
// web and mail addresses. One opener for the whole program; tests put in
// their own.
namespace Shell {

using FileOpener = std::function<bool(const QString &path)>;

// Opens `path` with the handler the desktop has for it; false when nothing
// opened it.
bool openFile(const QString &path);

// Opens `path`, or says why not in a message box (caption "提示"): a file that
// does not exist, or one that nothing on this system opens. Returns whether
// the file was opened.
bool openFileOrSay(const QString &path);

// Opens a web or mail address (https:, mailto:) with the desktop's handler;
// false when nothing opened it. A replaced opener receives the address as
// text (QUrl::toString()).
bool openAddress(const QUrl &address);

// Opens the address, or says in a message box (caption "提示") that nothing on
// this system opens it. Returns whether it was opened.
bool openAddressOrSay(const QUrl &address);

// Replaces the opener; an empty function puts back the desktop's.
void setFileOpener(FileOpener opener);

// Starting another program that runs on its own (the system calculator):
// no window owns it and nothing waits for it.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;

// The full path of the first of `names` found on the search path, or an
// empty text when none is.
QString findProgram(const QStringList &names);

// Starts `program` detached; false when it could not be started.
bool startDetached(const QString &program, const QStringList &arguments = {});

// Replaces the starter; an empty function puts back the real one.
void setProgramStarter(ProgramStarter starter);

} // namespace Shell
