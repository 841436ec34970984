#pragma once

#include <QList>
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

// A column that later versions of the program added to a table.
struct UpgradeColumn {
    QString table;
    QString column;
    bool operator==(const UpgradeColumn &) const = default;
};

// The columns the upgrade adds, in its order: [证照管理].[image]; [管理员]
// [一级部门], [打印导出]; [拼音] of [人事档案], [员工复职] and [员工离职];
// [部门设置] [宽度], [高度], [颜色], [形状], [顺序号], [部门文档].
const QList<UpgradeColumn> &upgradeColumns();

// Those of upgradeColumns() the database lacks, found by checkDatabase
// against the shipped schema. A table the database does not have at all is
// left out: the upgrade adds columns, it creates no tables.
QList<UpgradeColumn> missingUpgradeColumns(Db &db);

// Adds every missing column on its own, typed per engine as the shipped
// schema types it, then sets a Null [部门设置].[顺序号] to 1 (whenever that
// column exists), and creates the indexes of the shipped schema the database
// lacks, all in one transaction. Returns the columns it added.
// Throws DbError with the database's message and then changes nothing.
QList<UpgradeColumn> upgradeSchemaColumns(Db &db);

// 升级软件: no question and no right. upgradeSchemaColumns, then "升级完毕！"
// (caption "提示", information icon); after a failure the database's message
// in the error box and nothing changed.
void upgradeDatabase(Db &db);
