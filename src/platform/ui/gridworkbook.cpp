#include "gridworkbook.h"

#include "platform/text/decimaltext.h"
#include "platform/text/formatfloat.h"
#include "platform/text/textutil.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One section of a display format taken apart: literal text, one run of
// digit characters, literal text. Anything else is not simple.
struct SectionParts {
    QString prefix;
    QString digits;
    QString suffix;
};

bool isDigitChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

std::optional<SectionParts> splitSection(const QString &section)
{
    enum { Before, In, After } state = Before;
    SectionParts parts;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        QString literal;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype end = section.indexOf(c, i + 1);
            if (end < 0)
                end = section.size();
            literal = section.mid(i + 1, end - i - 1);
            i = end;
        } else if (isDigitChar(c)) {
            if (state == After)
                return std::nullopt;
            state = In;
            parts.digits += c;
            continue;
        } else {
            literal = c;
        }
        if (state == In)
            state = After;
        (state == Before ? parts.prefix : parts.suffix) += literal;
    }
    return parts;
}

// Literal text as a workbook format writes it: in double quotes, a quote
// itself escaped with a backslash.
QString quoted(const QString &text)
{
    QStringList segments;
    for (const QString &segment : text.split(QLatin1Char('"')))
        segments.append(segment.isEmpty() ? QString() : QLatin1Char('"') + segment + QLatin1Char('"'));
    return segments.join(u"\\\""_s);
}

// The digits with grouping written the way a workbook expects it: one comma
// between the placeholders ("#,##0"). A comma elsewhere would scale by 1000.
QString workbookDigits(const QString &digits)
{
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString integer = (point < 0 ? digits : digits.left(point));
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    integer.remove(QLatin1Char(','));
    fraction.remove(QLatin1Char(','));
    fraction.remove(QLatin1Char('.'));
    if (integer.isEmpty() && fraction.isEmpty())
        return {};
    if (digits.contains(QLatin1Char(','))) {
        while (integer.size() < 4)
            integer.prepend(QLatin1Char('#'));
        integer.insert(integer.size() - 3, QLatin1Char(','));
    } else if (integer.isEmpty()) {
        integer = u"#"_s;
    }
    return fraction.isEmpty() ? integer : integer + QLatin1Char('.') + fraction;
}

QString workbookSection(const SectionParts &parts)
{
    return quoted(parts.prefix) + workbookDigits(parts.digits) + quoted(parts.suffix);
}

QString cellString(const QString &text)
{
    // The longest text a cell holds.
    constexpr qsizetype kMaxCellText = 32767;
    return text.size() > kMaxCellText ? text.left(kMaxCellText) : text;
}

} // namespace

QString excelNumberFormat(const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return {};
    const QStringList sections = formatSections(displayFormat);
    std::optional<SectionParts> parts[3];
    for (int i = 0; i < 3 && i < sections.size(); ++i) {
        if (sections.at(i).isEmpty())
            continue;
        parts[i] = splitSection(sections.at(i));
        if (!parts[i])
            return {};
    }
    if (!parts[0])
        return {};
    // An empty section means "as the positive one" here, but "show nothing"
    // in a workbook: write the borrowed section out, with its sign.
    QStringList out{workbookSection(*parts[0])};
    if (parts[1] || parts[2]) {
        if (parts[1]) {
            out.append(workbookSection(*parts[1]));
        } else {
            SectionParts negative = *parts[0];
            negative.prefix.prepend(QLatin1Char('-'));
            out.append(workbookSection(negative));
        }
    }
    if (parts[2])
        out.append(workbookSection(*parts[2]));
    const QString format = out.join(QLatin1Char(';'));
    // The library keeps number formats in a fixed buffer.
    if (format.toUtf8().size() >= LXW_FORMAT_FIELD_LEN)
        return {};
    return format;
}

QString writeGridWorkbook(const GridSnapshot &grid, const QString &path)
{
    if (grid.rows.size() + 1 > LXW_ROW_MAX)
        return u"行数超过 Excel 工作表的上限（%1 行）"_s.arg(LXW_ROW_MAX - 1);
    if (grid.columns.size() > LXW_COL_MAX)
        return u"列数超过 Excel 工作表的上限（%1 列）"_s.arg(LXW_COL_MAX);

    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return u"无法创建 Excel 工作簿"_s;
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *titleFormat = workbook_add_format(book);
    format_set_bold(titleFormat);

    lxw_error firstError = LXW_NO_ERROR;
    auto check = [&firstError](lxw_error e) {
        if (firstError == LXW_NO_ERROR)
            firstError = e;
    };

    QList<lxw_format *> numberFormats;
    for (qsizetype c = 0; c < grid.columns.size(); ++c) {
        const auto &column = grid.columns.at(c);
        const auto col = static_cast<lxw_col_t>(c);
        lxw_format *numberFormat = nullptr;
        const QString excel = column.numeric ? excelNumberFormat(column.format) : QString();
        if (!excel.isEmpty()) {
            numberFormat = workbook_add_format(book);
            format_set_num_format(numberFormat, excel.toUtf8().constData());
        }
        numberFormats.append(numberFormat);
        check(worksheet_set_column_pixels(sheet, col, col, static_cast<uint32_t>(qMax(1, column.width)), nullptr));
        check(worksheet_write_string(sheet, 0, col, cellString(column.title).toUtf8().constData(), titleFormat));
    }
    worksheet_freeze_panes(sheet, 1, 0);

    for (qsizetype r = 0; r < grid.rows.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (qsizetype c = 0; c < grid.columns.size(); ++c) {
            const QVariant &value = grid.rows.at(r).at(c);
            if (value.isNull())
                continue;
            const auto col = static_cast<lxw_col_t>(c);
            if (grid.columns.at(c).numeric) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                // A workbook shows 15 significant digits of a number and pads
                // the rest with zeros: a longer one goes as its shown text.
                if (ok && std::isfinite(number) && significantDigits(shortestDecimal(number)) <= 15) {
                    check(worksheet_write_number(sheet, row, col, number, numberFormats.at(c)));
                    continue;
                }
            }
            const QString text = grid.displayText(r, c);
            if (!text.isEmpty())
                check(worksheet_write_string(sheet, row, col, cellString(text).toUtf8().constData(), nullptr));
        }
    }

    // Closing writes the file and frees the workbook, also after an error.
    const lxw_error closed = workbook_close(book);
    check(closed);
    if (firstError != LXW_NO_ERROR)
        return u"生成 Excel 文件出错（%1）"_s.arg(QString::fromUtf8(lxw_strerror(firstError)));
    return {};
}
