#include "importsheet.h"

#include "frame/deppath.h"
#include "frame/deptree.h"
#include "platform/workbook/workbookreader.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace ImportSheet {

bool isBlankRow(const WorkbookReader &book, int row)
{
    for (int c = 1; c <= book.columnCount(); ++c) {
        if (!book.cell(row, c).trimmed().isEmpty())
            return false;
    }
    return true;
}

QList<int> filledRows(const WorkbookReader &book)
{
    QList<int> out;
    for (int r = 2; r <= book.rowCount(); ++r) {
        if (!isBlankRow(book, r))
            out.append(r);
    }
    return out;
}

std::optional<Refusal> rowsOutsideScope(const QList<RowDepartment> &rows, const QString &scope)
{
    std::optional<Refusal> first;
    int outside = 0;
    for (const RowDepartment &d : rows) {
        if (isWithinScope(d.path, scope))
            continue;
        if (outside++ == 0)
            first = Refusal{d.row, d.column, d.path};
    }
    if (first) {
        first->message = u"所属部门【%1】不在您的管理范围内，共有%2行不在您的管理范围内，没有导入任何数据"_s
                             .arg(first->message, QString::number(outside));
    }
    return first;
}

std::optional<Refusal> unknownDepartment(Db &db, const QList<RowDepartment> &rows, const QString &title)
{
    QHash<QString, bool> known;
    for (const RowDepartment &d : rows) {
        if (d.column == 0 || d.path.isEmpty())
            continue;
        auto at = known.constFind(d.path);
        if (at == known.cend())
            at = known.insert(d.path, holdDepartment(db, d.path));
        if (!*at) {
            return Refusal{d.row, d.column,
                           u"【%1】“%2”不是部门设置中的部门，没有导入任何数据"_s.arg(title, d.path)};
        }
    }
    return std::nullopt;
}

} // namespace ImportSheet
