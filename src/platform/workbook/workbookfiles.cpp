#include "workbookreader.h"

// Reading the workbook files themselves.
std::optional<WorkbookReader> WorkbookReader::open(const QString &path, QString *error)
{
    if (error)
        *error = QStringLiteral("文件【%1】不是 Excel 工作簿，无法读取！").arg(path);
    return std::nullopt;
}
