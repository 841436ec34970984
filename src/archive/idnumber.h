#pragma once

#include <QDate>
#include <QString>

#include <optional>

class Db;

// The resident ID-number rules (GB 11643, ISO 7064 MOD 11-2).
namespace IdNumber {

// The check character of a 17-digit body: "0"-"9" or "X"; empty when the
// body is not 17 digits.
QString checkCharacter(const QString &body17);

// sfzjy: for a number of exactly 15 characters the check character of its
// 18-character form; empty for any other length (or non-digits).
QString sfzjy(const QString &number15);

// number[1..6] + "19" + number[7..15] + sfzjy(number); empty unless the
// number has 15 digits.
QString to18(const QString &number15);

// What an ID number says, by its layout.
struct Parts {
    enum class Verdict {
        Ok,
        Empty,     // nothing typed
        BadLength, // neither 15 nor 18 characters
        BadNumber, // month, day, year or sex digit no number, or no calendar date
    };
    Verdict verdict = Verdict::Empty;
    QString area;      // positions 1-6
    QDate birthDate;   // valid when Ok
    QString sex;       // "男" (odd sex digit) or "女" (even)
};

// The fields of a number of 15 or 18 characters by their positions: the
// area (1-6), the birth date (an invalid date when its digits are no
// calendar date) and the sex character (15th or 17th).
struct Layout {
    QString area;
    QDate birthDate;
    QChar sexCharacter;
};
// Nothing for any other length.
std::optional<Layout> readLayout(const QString &number);

// Splits a number by its layout. Beyond the documented tests (length 15 or
// 18, month and day numbers) the birth date must be a calendar date: a
// month 00 or 13, a day 00 or a 02-31 is refused.
Parts parse(const QString &number);

// The message of a refused number: "身份证号码位数错误！应为15位或18位" or
// "请输入正确的身份证号码！"; empty for Ok and Empty.
QString message(Parts::Verdict verdict);

// Whole years from a birth year to the year of Clock's today, without month
// or day adjustment.
int ageFrom(const QDate &birthDate);

// The native place of an area code: [DQ] of [身份证] where BM is the six
// digits; empty when the area is not six digits or the table lacks it.
QString nativePlace(Db &db, const QString &area);

} // namespace IdNumber
