#pragma once

#include "frame/schemaupgrade.h"

#include <QString>

#include <optional>

class Db;

// Two commands of the main menu that belong to no navigator page: emptying
// the cache folder (更新远程数据) and adding the columns of later versions to
// an older database (升级软件). Each is one call for the menu; what it has to
// say goes through prompt().

// Deletes the cache folder down/ beside the program with everything in it
// (a symbolic link is removed, never followed) and creates it again, empty.
// The text of the failure when the folder could not be created again (a
// file in it could not be deleted, or the place does not take a folder);
// nothing after success.
std::optional<QString> recreateCacheFolder();

// 更新远程数据: recreateCacheFolder, then "操作成功! " (caption "系统提示 ",
// information icon); a failure goes to the error box and shows no success.
// The next tree or list opened reads the database again.
void refreshRemoteData();

// 升级软件: no question and no right. upgradeSchemaColumns, then "升级完毕！"
// (caption "提示", information icon); after a failure the database's message
// in the error box and nothing changed.
void upgradeDatabase(Db &db);
