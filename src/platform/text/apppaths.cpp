/*
 * Resolves runtime paths against a folder worked out anew on each call, so a changed override
 * counts at once.
 */
#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_override;
}

namespace AppPaths {

QString programFolder()
{
    if (!g_override.isEmpty())
        return g_override;
    // KORVAN_HOME runs the program on another folder's runtime files.
    const QString home = qEnvironmentVariable("KORVAN_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    // applicationDirPath() needs the application object; until one exists, the working directory
    // stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString &folder)
{
    // Made absolute now, so a later change of working directory doesn't move it.
    g_override = QDir(folder).absolutePath();
}

void resetProgramFolder()
{
    g_override.clear();
}

QString file(const QString &relative)
{
    return QDir(programFolder()).filePath(relative);
}

} // namespace AppPaths
