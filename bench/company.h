#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class QSqlDatabase;

// Writes a new database of `rows` employees of [人事档案] with their usual
// columns filled, spread over four departments of 总公司.
void createCompany(const QString &file, int rows);

// The baseline of the benchmarks: every [人事档案] row in 编号 order fetched
// with a plain forward-only QSqlQuery into memory, with no layer of ours.
QList<QVariantList> bareFetchArchive(QSqlDatabase &db);
