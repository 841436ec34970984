#include "workbookparts.h"
#include "workbookreader.h"

#include "platform/text/datetext.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// Reading the workbook files themselves. The kind is told by the content:
// a .xls is an OLE2 compound file (D0 CF 11 E0 A1 B1 1A E1), a .xlsx a zip
// ("PK"); a file with the wrong extension still reads, and a text file named
// .xls or .xlsx is refused with a message instead of being parsed.
std::optional<WorkbookReader> WorkbookReader::open(const QString &path, QString *error, const Limits &limits)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString &message) -> std::optional<WorkbookReader> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return fail(u"文件【%1】不存在，无法读取！"_s.arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(u"文件【%1】无法打开：%2"_s.arg(shown, file.errorString()));
    const QByteArray head = file.read(8);
    file.close();
    const auto beyondLimits = [&](const QString &reason) {
        return fail(u"文件【%1】超出了可以导入的范围：%2"_s.arg(shown, reason));
    };
    if (info.size() > limits.fileBytes)
        return beyondLimits(u"文件大于%1 MB！"_s.arg(limits.fileBytes / (1024 * 1024)));

    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    std::optional<WorkbookReader> book;
    workbookparts::ReadFailure failure;
    if (head == ole2)
        book = workbookparts::readXls(path, limits, &failure);
    else if (head.startsWith("PK"))
        book = workbookparts::readXlsx(path, limits, &failure);
    if (book)
        return book;
    switch (failure.kind) {
    case workbookparts::ReadFailure::Kind::BeyondLimits:
        return beyondLimits(failure.reason);
    case workbookparts::ReadFailure::Kind::Damaged:
        return fail(u"文件【%1】不是可读取的 Excel 工作簿：%2"_s.arg(shown, failure.reason));
    case workbookparts::ReadFailure::Kind::NoWorkbook:
        break;
    }
    return fail(u"文件【%1】不是 Excel 工作簿，无法读取！"_s.arg(shown));
}

namespace workbookparts {

SheetCells::SheetCells(const WorkbookReader::Limits &limits)
    : m_limits(limits)
{
}

bool SheetCells::put(qint64 row, qint64 column, const QString &text)
{
    if (text.isEmpty() || row < 0 || column < 0)
        return true;
    if (row >= m_limits.rows) {
        m_refusal = u"工作表的第%1行有数据，最多只能导入%2行！"_s
                        .arg(QString::number(row + 1), QString::number(m_limits.rows));
        return false;
    }
    if (column >= m_limits.columns) {
        m_refusal = u"工作表的第%1列有数据，最多只能导入%2列！"_s
                        .arg(QString::number(column + 1), QString::number(m_limits.columns));
        return false;
    }
    const int r = static_cast<int>(row) + 1;
    const int c = static_cast<int>(column) + 1;
    QString &cell = m_book.m_cells[WorkbookReader::key(r, c)];
    cell = text;
    if (m_book.m_cells.size() > m_limits.cells) {
        m_refusal = u"工作表中有数据的单元格多于%1个！"_s.arg(m_limits.cells);
        return false;
    }
    m_book.m_rows = std::max(m_book.m_rows, r);
    m_book.m_columns = std::max(m_book.m_columns, c);
    return true;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    // Whole numbers up to 2^53 are exact in a double: all their digits.
    if (value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

NumberKind formatCodeKind(const QString &code)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                break;
            i = end;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            // Elapsed hours, minutes or seconds ([h], [mm], [ss]) are times;
            // colours, conditions and locales are not.
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            if (!inner.isEmpty() && (inner.count(inner.at(0)) == inner.size())
                && (inner.at(0) == u'h' || inner.at(0) == u'm' || inner.at(0) == u's'))
                time = true;
            i = end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // an escaped character, a space the width of one, a fill
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    if (date || (month && !time))
        return time ? NumberKind::DateTime : NumberKind::Date;
    if (time)
        return NumberKind::Time;
    return NumberKind::Number;
}

NumberKind builtinFormatKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return NumberKind::Date;
    if (id == 22)
        return NumberKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return NumberKind::Time;
    return NumberKind::Number;
}

QString serialText(double serial, NumberKind kind, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0)
        return {};
    const qint64 seconds = std::llround(serial * 86400.0);
    const qint64 days = seconds / 86400;
    const qint64 rest = seconds % 86400;
    // The day of the rounded serial: 23:59:59.9 belongs to the next day.
    QDate date;
    if (days > 0 || date1904)
        date = DateText::serialDate(static_cast<double>(days), date1904).value_or(QDate());
    else
        date = QDate(1899, 12, 30);
    if (!date.isValid())
        return {};
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(rest));
    switch (kind) {
    case NumberKind::Date:
        return date.toString(u"yyyy-MM-dd"_s);
    case NumberKind::Time:
        if (days == 0)
            return time.toString(u"hh:mm:ss"_s);
        [[fallthrough]];
    case NumberKind::DateTime:
        return date.toString(u"yyyy-MM-dd "_s) + time.toString(u"hh:mm:ss"_s);
    case NumberKind::Number:
        break;
    }
    return numberText(serial);
}

} // namespace workbookparts
