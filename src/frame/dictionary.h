#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class TDataModule1;

// The items of a dictionary table T (one column named T) or of a table with
// a name column of the same name (培训计划, 招聘计划): from the list file
// down/<T>.txt when it exists, else from the database in the table's row
// order, written to that file when the cache switch is on. The file is
// GB18030 (an older GBK file reads unchanged), one item per line, CRLF.
QStringList dictionaryItems(TDataModule1 &dm, const QString &table);

// Fills a combo box with the dictionary's items; its former items go.
void initZd(TDataModule1 &dm, QComboBox *box, const QString &table);
