#pragma once

#include <QString>

// Writes a new database of `rows` employees of [人事档案] with their usual
// columns filled, spread over four departments of 总公司.
void createCompany(const QString &file, int rows);
