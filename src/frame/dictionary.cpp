/*
 * Fills combo boxes with the entries of a dictionary table. An existing list file is taken as it
 * is; otherwise the database is queried and, with dm.saveCache at 1, the result is written as the
 * list file for later calls.
 */
#include "dictionary.h"

#include "dm.h"

#include "platform/db/schema.h"
#include "platform/text/apppaths.h"
#include "platform/text/gbk.h"
#include "platform/text/guardedfile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString listFile(const QString &table)
{
    return AppPaths::file(u"down/"_s + table + u".txt"_s);
}

// The row order of a table: its hidden row key or its own key.
QString rowOrder(const QString &table)
{
    const TableDef *def = shippedSchema().table(table);
    if (!def)
        return {};
    // The first of these names that is an autokey column gives the order; a column of that name
    // but another kind is passed over.
    for (const char *key : {"sid", "id", "编号"}) {
        if (const ColumnDef *c = def->column(QString::fromUtf8(key)); c && c->kind == QLatin1String("autokey"))
            return u" order by [%1]"_s.arg(c->name);
    }
    return {};
}

QStringList readList(const QString &path)
{
    GuardedFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList items = Gb18030::decode(f.readAll()).split(u"\r\n"_s);
    // Each item is written with its own line end, so "A\r\nB\r\n" splits into "A", "B" and an
    // empty text, which is dropped.
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

void writeList(const QString &path, const QStringList &items)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    GuardedSaveFile f(path);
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
    // While the file exists the database is not asked, so a change in the table does not show
    // here.
    if (QFile::exists(path))
        return readList(path);
    QStringList items;
    const Rows rows = dm.db().query(u"select [%1] from [%1]"_s.arg(table) + rowOrder(table), {},
                                    u"read the list "_s + table);
    for (const QVariantList &row : rows.data)
        items.append(row.first().toString());
    if (dm.saveCache == 1)
        writeList(path, items);
    return items;
}

void initZd(TDataModule1 &dm, QComboBox *box, const QString &table)
{
    // Kept because clear() and addItems() change the edit text; what was typed need not be among
    // the items.
    const QString text = box->isEditable() ? box->currentText() : QString();
    box->clear();
    box->addItems(dictionaryItems(dm, table));
    if (box->isEditable())
        box->setEditText(text);
}
