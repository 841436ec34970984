/*
 * Takes resident ID numbers apart and converts the 15-character form to 18 characters. Conversion
 * runs from to18 through sfzjy to checkCharacter, and an empty result from the innermost step
 * passes outward as the refusal. Splitting goes through readLayout, which only cuts by position,
 * to parse, which judges the pieces. No state is kept between calls; only nativePlace touches the
 * database, and ageFrom depends on the clock.
 */
#include "idnumber.h"

#include "platform/db/db.h"
#include "platform/text/clock.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace IdNumber {

namespace {

constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
const QString kChecks = u"10X98765432"_s;

bool isDigits(const QString &text)
{
    // The empty test is needed because all_of is true for an empty range. Only ASCII digits pass,
    // so the subtraction of '0' in checkCharacter stays within 0 to 9.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString checkCharacter(const QString &body17)
{
    if (body17.size() != 17 || !isDigits(body17))
        return {};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (body17.at(i).unicode() - u'0') * kWeights[static_cast<size_t>(i)];
    // The remainder 0 to 10 is an index into kChecks. Seventeen ones give the sum 100, remainder
    // 1, and so the check character "0".
    return QString(kChecks.at(sum % 11));
}

QString sfzjy(const QString &number15)
{
    if (number15.size() != 15)
        return {};
    // 6 + 2 + 9 characters make the 17 that checkCharacter demands; it also refuses non-digits.
    return checkCharacter(number15.left(6) + u"19"_s + number15.mid(6));
}

QString to18(const QString &number15)
{
    const QString check = sfzjy(number15);
    if (check.isEmpty())
        return {};
    return number15.left(6) + u"19"_s + number15.mid(6) + check;
}

std::optional<Layout> readLayout(const QString &number)
{
    QString year;
    QString month;
    QString day;
    QChar sex;
    if (number.size() == 18) {
        year = number.mid(6, 4);
        month = number.mid(10, 2);
        day = number.mid(12, 2);
        sex = number.at(16);
    } else if (number.size() == 15) {
        // A two-digit year is taken as 19xx: "85" becomes 1985.
        year = u"19"_s + number.mid(6, 2);
        month = number.mid(8, 2);
        day = number.mid(10, 2);
        sex = number.at(14);
    } else {
        return std::nullopt;
    }
    Layout l;
    l.area = number.left(6);
    l.sexCharacter = sex;
    // If a part is not all digits the date stays default-constructed, which is invalid, and parse
    // refuses it.
    if (isDigits(year) && isDigits(month) && isDigits(day))
        l.birthDate = QDate(year.toInt(), month.toInt(), day.toInt());
    return l;
}

Parts parse(const QString &number)
{
    Parts p;
    if (number.isEmpty())
        return p;
    const std::optional<Layout> layout = readLayout(number);
    if (!layout) {
        p.verdict = Parts::Verdict::BadLength;
        return p;
    }
    p.verdict = Parts::Verdict::BadNumber;
    if (!layout->birthDate.isValid() || !isDigits(QString(layout->sexCharacter)))
        return p;
    p.verdict = Parts::Verdict::Ok;
    p.area = layout->area;
    p.birthDate = layout->birthDate;
    p.sex = (layout->sexCharacter.digitValue() % 2 == 1) ? u"男"_s : u"女"_s;
    return p;
}

QString message(Parts::Verdict verdict)
{
    switch (verdict) {
    case Parts::Verdict::BadLength:
        return u"身份证号码位数错误！应为15位或18位"_s;
    case Parts::Verdict::BadNumber:
        return u"请输入正确的身份证号码！"_s;
    case Parts::Verdict::Ok:
    case Parts::Verdict::Empty:
        break;
    }
    return {};
}

int ageFrom(const QDate &birthDate)
{
    // Someone born on 2000-12-31 counts as 24 from 2024-01-01 on.
    return Clock::today().year() - birthDate.year();
}

QString nativePlace(Db &db, const QString &area)
{
    if (area.size() != 6 || !isDigits(area))
        return {};
    const QVariant place = db.scalar(u"select [DQ] from [身份证] where [BM]=?"_s, {area.toInt()},
                                     u"look up the area of an ID number"_s);
    return place.isNull() ? QString() : place.toString();
}

} // namespace IdNumber
