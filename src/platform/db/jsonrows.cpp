/*
 * Writes values as JSON text by hand: one function appends a single value to the caller's string,
 * the other calls it for names and cells in turn to build an array of objects. The variant's type
 * decides both the form written and whether there is one, and one value without a form abandons
 * the whole array. Nothing is kept between calls.
 */
#include "jsonrows.h"

#include "../text/datetext.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

bool appendJsonValue(QString &out, const QVariant &v)
{
    if (v.isNull()) {
        out += QLatin1String("null");
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        out += v.toBool() ? QLatin1String("true") : QLatin1String("false");
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        out += QString::number(v.toLongLong());
        return true;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Tested before anything is appended, so a refused number leaves the string as it was;
        // JSON has no spelling for infinity or NaN.
        if (!std::isfinite(d))
            return false;
        const QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        out += text;
        // The shortest form drops a zero fraction: 3.0 prints as 3 and gets its .0 back here,
        // while 0.5 and 1e+20 stay as printed.
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            out += QLatin1String(".0");
        return true;
    }
    case QMetaType::QDate:
        // Bound, a date goes to both engines as its ISO text.
        return appendJsonValue(out, DateText::date(v.toDate()));
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(v.constData());
        // Bound, a null text goes to both engines as Null, an empty one as ''.
        if (text.isNull()) {
            out += QLatin1String("null");
            return true;
        }
        out += QLatin1Char('"');
        for (const QChar ch : text) {
            if (ch == QLatin1Char('"') || ch == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                out += ch;
            } else if (ch.unicode() < 0x20) {
                out += u"\\u%1"_s.arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += ch;
            }
        }
        out += QLatin1Char('"');
        return true;
    }
    default:
        return false;
    }
}

std::optional<QString> jsonRows(const QStringList &names, const QList<QVariantList> &rows)
{
    QString json;
    json.reserve(rows.size() * names.size() * 16 + 2);
    json += QLatin1Char('[');
    for (qsizetype r = 0; r < rows.size(); ++r) {
        json += r == 0 ? QLatin1String("{") : QLatin1String(",{");
        const QVariantList &row = rows.at(r);
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i > 0)
                json += QLatin1Char(',');
            appendJsonValue(json, names.at(i));
            json += QLatin1Char(':');
            // A row shorter than the names yields an invalid variant here, written as null; values
            // beyond the names are ignored.
            if (!appendJsonValue(json, row.value(i)))
                return std::nullopt;
        }
        json += QLatin1Char('}');
    }
    json += QLatin1Char(']');
    return json;
}
