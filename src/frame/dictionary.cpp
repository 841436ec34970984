#include "dictionary.h"

#include "dm.h"

#include "platform/db/schema.h"
#include "platform/text/apppaths.h"
#include "platform/text/gbk.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString listFile(const QString &table)
{
    return AppPaths::file(QStringLiteral("down/") + table + QStringLiteral(".txt"));
}

// The row order of a table: its hidden row key or its own key.
QString rowOrder(const QString &table)
{
    const TableDef *def = shippedSchema().table(table);
    if (!def)
        return {};
    for (const char *key : {"sid", "id", "编号"}) {
        if (const ColumnDef *c = def->column(QString::fromUtf8(key)); c && c->kind == QLatin1String("autokey"))
            return QStringLiteral(" order by [%1]").arg(c->name);
    }
    return {};
}

QStringList readList(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList items = Gb18030::decode(f.readAll()).split(QStringLiteral("\r\n"));
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

void writeList(const QString &path, const QStringList &items)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray bytes;
    for (const QString &item : items)
        bytes += Gb18030::encode(item) + QByteArrayLiteral("\r\n");
    f.write(bytes);
    f.commit();
}

} // namespace

QStringList dictionaryItems(TDataModule1 &dm, const QString &table)
{
    const QString path = listFile(table);
    if (QFile::exists(path))
        return readList(path);
    QStringList items;
    const Rows rows = dm.db().query(QStringLiteral("select [%1] from [%1]").arg(table) + rowOrder(table), {},
                                    QStringLiteral("read the list ") + table);
    for (const QVariantList &row : rows.data)
        items.append(row.first().toString());
    if (dm.saveCache == 1)
        writeList(path, items);
    return items;
}

void initZd(TDataModule1 &dm, QComboBox *box, const QString &table)
{
    const QString text = box->isEditable() ? box->currentText() : QString();
    box->clear();
    box->addItems(dictionaryItems(dm, table));
    if (box->isEditable())
        box->setEditText(text);
}
