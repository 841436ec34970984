#include "workbookparts.h"

#include <QFile>

#include <freexl.h>

using namespace Qt::StringLiterals;

// The first worksheet of a BIFF workbook (.xls) through freexl, which gives
// cells already typed: numbers, texts in UTF-8, and dates, date-times and
// times (by the cell's format) as 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM:SS' and
// 'HH:MM:SS'.
namespace workbookparts {

namespace {

// Closes the freexl handle however reading ends.
struct XlsHandle {
    const void *handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

QString cellText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
    default:
        return {};
    }
}

} // namespace

std::optional<WorkbookReader> readXls(const QString &path, const WorkbookReader::Limits &limits,
                                      ReadFailure *failure)
{
    XlsHandle xls;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &xls.handle) != FREEXL_OK)
        return std::nullopt;
    const auto damaged = [&](const QString &reason) -> std::optional<WorkbookReader> {
        *failure = {ReadFailure::Kind::Damaged, reason};
        return std::nullopt;
    };
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return damaged(u"工作簿中没有工作表！"_s);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.handle, &rowCount, &columnCount) != FREEXL_OK)
        return damaged(u"无法读取第一个工作表！"_s);
    unsigned int date1904 = 0;
    SheetCells cells(limits);
    if (freexl_get_info(xls.handle, FREEXL_BIFF_DATEMODE, &date1904) == FREEXL_OK)
        cells.setDate1904(date1904 == FREEXL_BIFF_DATEMODE_1904);
    for (unsigned int r = 0; r < rowCount; ++r) {
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.handle, r, c, &value) == FREEXL_OK && !cells.put(r, c, cellText(value))) {
                *failure = {ReadFailure::Kind::BeyondLimits, cells.refusal()};
                return std::nullopt;
            }
        }
    }
    return cells.take();
}

} // namespace workbookparts
