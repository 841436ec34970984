#include "maintenancecommands.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/text/apppaths.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>

using namespace Qt::StringLiterals;

namespace fs = std::filesystem;

namespace {

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString shownPath(const fs::path &path)
{
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path.native())));
}

QString systemText(const std::error_code &ec)
{
    return QString::fromLocal8Bit(ec.message());
}

// Deletes what `folder` holds and then the folder itself. A link is deleted
// as a link, never followed out of the folder. An entry that cannot be
// deleted stays and the rest goes on; the first such entry is kept in
// `firstFailure`.
void removeTree(const fs::path &folder, QString &firstFailure)
{
    const auto note = [&firstFailure](const fs::path &entry, const std::error_code &ec) {
        if (firstFailure.isEmpty())
            firstFailure = u"无法删除 %1（%2）"_s.arg(shownPath(entry), systemText(ec));
    };
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        note(folder, ec);
        return;
    }
    for (const fs::directory_entry &entry : it) {
        std::error_code kindError;
        const bool isFolder = entry.is_directory(kindError) && !entry.is_symlink(kindError);
        if (isFolder) {
            removeTree(entry.path(), firstFailure);
            continue;
        }
        std::error_code removeError;
        if (!fs::remove(entry.path(), removeError) && removeError)
            note(entry.path(), removeError);
    }
    std::error_code removeError;
    if (!fs::remove(folder, removeError) && removeError)
        note(folder, removeError);
}

const QString kDepartments = u"部门设置"_s;
const QString kOrderColumn = u"顺序号"_s;

// The upgrade's tables with their columns as the shipped schema defines them.
SchemaDef upgradeSchema()
{
    SchemaDef wanted;
    for (const UpgradeColumn &u : upgradeColumns()) {
        const TableDef *shipped = shippedSchema().table(u.table);
        const ColumnDef *column = shipped ? shipped->column(u.column) : nullptr;
        if (!column)
            throw std::logic_error("upgrade column missing from the shipped schema");
        auto table = std::find_if(wanted.tables.begin(), wanted.tables.end(),
                                  [&u](const TableDef &t) { return t.name == u.table; });
        if (table == wanted.tables.end()) {
            wanted.tables.append(TableDef{u.table, {}});
            table = std::prev(wanted.tables.end());
        }
        table->columns.append(*column);
    }
    return wanted;
}

bool hasColumn(Db &db, const QString &table, const QString &column)
{
    ColumnDef wanted;
    wanted.name = column;
    wanted.kind = u"integer"_s;
    SchemaDef one;
    one.tables.append(TableDef{table, {wanted}});
    return checkDatabase(db, one).isEmpty();
}

} // namespace

std::optional<QString> recreateCacheFolder()
{
    const fs::path folder = nativePath(AppPaths::file(u"down"_s));
    QString firstFailure;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_directory(status))
        removeTree(folder, firstFailure);
    else if (fs::is_symlink(status) && !fs::remove(folder, ec) && ec)
        firstFailure = u"无法删除 %1（%2）"_s.arg(shownPath(folder), systemText(ec));

    const QString cannotCreate = u"无法创建文件夹 %1："_s.arg(shownPath(folder));
    if (fs::exists(fs::symlink_status(folder, ec)))
        return cannotCreate + (firstFailure.isEmpty() ? u"同名的文件已存在"_s : firstFailure);
    std::error_code createError;
    if (!fs::create_directory(folder, createError))
        return cannotCreate + systemText(createError);
    return std::nullopt;
}

void refreshRemoteData()
{
    if (const std::optional<QString> failure = recreateCacheFolder()) {
        KorvanApplication::showError(*failure);
        return;
    }
    prompt().message(u"操作成功! "_s, u"系统提示 "_s, Prompt::Icon::Information);
}

const QList<UpgradeColumn> &upgradeColumns()
{
    static const QList<UpgradeColumn> columns = {
        {u"证照管理"_s, u"image"_s},  {u"管理员"_s, u"一级部门"_s}, {u"管理员"_s, u"打印导出"_s},
        {u"人事档案"_s, u"拼音"_s},   {u"员工复职"_s, u"拼音"_s},   {u"员工离职"_s, u"拼音"_s},
        {kDepartments, u"宽度"_s},    {kDepartments, u"高度"_s},    {kDepartments, u"颜色"_s},
        {kDepartments, u"形状"_s},    {kDepartments, kOrderColumn}, {kDepartments, u"部门文档"_s},
        {u"工资临时表"_s, u"顺序"_s},
    };
    return columns;
}

QList<UpgradeColumn> missingUpgradeColumns(Db &db)
{
    const QStringList missing = checkDatabase(db, upgradeSchema());
    QList<UpgradeColumn> out;
    for (const UpgradeColumn &u : upgradeColumns()) {
        if (missing.contains(u"missing column [%1].[%2]"_s.arg(u.table, u.column)))
            out.append(u);
    }
    return out;
}

QList<UpgradeColumn> upgradeSchemaColumns(Db &db)
{
    Transaction tx(db);
    const QList<UpgradeColumn> missing = missingUpgradeColumns(db);
    for (const UpgradeColumn &u : missing) {
        const ColumnDef *column = shippedSchema().table(u.table)->column(u.column);
        db.execRaw(addColumnDdl(u.table, *column, db.engine()),
                   u"add the column [%1].[%2]"_s.arg(u.table, u.column));
    }
    if (hasColumn(db, kDepartments, kOrderColumn))
        db.exec(u"update [部门设置] set [顺序号]=1 where [顺序号] is null"_s, {},
                u"number the departments"_s);
    // Month-wide runs find each employee's row by the (month, employee) keys
    // that older databases lack.
    addMissingIndexes(db);
    tx.commit();
    return missing;
}

void upgradeDatabase(Db &db)
{
    try {
        upgradeSchemaColumns(db);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    prompt().message(u"升级完毕！"_s, u"提示"_s, Prompt::Icon::Information);
}
