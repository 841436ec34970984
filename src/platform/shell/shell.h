#pragma once

#include <QString>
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

} // namespace Shell
