#include "workbookparts.h"
#include "workbookreader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <cmath>

// Reading the workbook files themselves. The kind is told by the content:
// a .xls is an OLE2 compound file (D0 CF 11 E0 A1 B1 1A E1), a .xlsx a zip
// ("PK"); a file with the wrong extension still reads, and a text file named
// .xls or .xlsx is refused with a message instead of being parsed.
std::optional<WorkbookReader> WorkbookReader::open(const QString &path, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString &message) -> std::optional<WorkbookReader> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return fail(QStringLiteral("文件【%1】不存在，无法读取！").arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("文件【%1】无法打开：%2").arg(shown, file.errorString()));
    const QByteArray head = file.read(8);
    file.close();

    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    std::optional<QList<QStringList>> rows;
    QString reason;
    if (head == ole2)
        rows = workbookparts::readXls(path, &reason);
    else if (head.startsWith("PK"))
        rows = workbookparts::readXlsx(path, &reason);
    if (!rows) {
        if (reason.isEmpty())
            return fail(QStringLiteral("文件【%1】不是 Excel 工作簿，无法读取！").arg(shown));
        return fail(QStringLiteral("文件【%1】不是可读取的 Excel 工作簿：%2").arg(shown, reason));
    }
    return WorkbookReader(std::move(*rows));
}

namespace workbookparts {

void SheetCells::put(int row, int column, const QString &text)
{
    if (text.isEmpty() || row < 0 || column < 0)
        return;
    while (m_rows.size() <= row)
        m_rows.append(QStringList());
    QStringList &cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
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
    qint64 days = seconds / 86400;
    const qint64 rest = seconds % 86400;
    QDate base;
    if (date1904) {
        base = QDate(1904, 1, 1);
    } else {
        // Excel counts 1900-02-29 (serial 60) as a day; serials before it are
        // one day later than a count from 1899-12-30 gives.
        base = QDate(1899, 12, 30);
        if (days < 60 && days > 0)
            ++days;
    }
    const QDate date = base.addDays(days);
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(rest));
    switch (kind) {
    case NumberKind::Date:
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    case NumberKind::Time:
        if (days == 0)
            return time.toString(QStringLiteral("hh:mm:ss"));
        [[fallthrough]];
    case NumberKind::DateTime:
        return date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("hh:mm:ss"));
    case NumberKind::Number:
        break;
    }
    return numberText(serial);
}

} // namespace workbookparts
