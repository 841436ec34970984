#pragma once

#include <QString>

// The program folder and the runtime folders beside it (database/, report/,
// down/, setini/, photo/, Backup/). Tests point it at a temporary folder.
namespace AppPaths {

// Without an override: $KORVAN_HOME when set, else the folder of the
// running executable.
QString programFolder();
void setProgramFolder(const QString &folder);
void resetProgramFolder();

// `relative` uses '/' separators, e.g. "setini/init_ini.ini".
QString file(const QString &relative);

} // namespace AppPaths
