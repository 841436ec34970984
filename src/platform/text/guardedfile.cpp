/*
 * Both overrides ask LiveDatabase::refusal about the current file name before the Qt base class
 * touches the file, so a refused open creates no descriptor.
 */
#include "guardedfile.h"

#include "livedatabase.h"

bool GuardedFile::open(OpenMode mode)
{
    if (const QString refused = LiveDatabase::refusal(fileName()); !refused.isEmpty()) {
        setErrorString(refused);
        return false;
    }
    return QFile::open(mode);
}

bool GuardedSaveFile::open(OpenMode mode)
{
    if (const QString refused = LiveDatabase::refusal(fileName()); !refused.isEmpty()) {
        setErrorString(refused);
        return false;
    }
    return QSaveFile::open(mode);
}
