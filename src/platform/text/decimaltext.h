#pragma once

#include <QString>
#include <QVariant>

#include <string>
#include <string_view>

// Numbers as exact decimal text: plain notation, an optional leading '-',
// digits with an optional '.' ("-12.5", "1975308642197531", "0.0001").

// The shortest decimal text that reads back as `value` (a finite double), in
// plain notation: 0.1 gives "0.1", 987654321098765.0 + 987654321098766.0 gives
// "1975308642197531", 123456789012345.67 gives "123456789012345.67".
QString shortestDecimal(double value);

// The decimal text of a number in a cell: a finite double by its shortest
// text, an integer as it is, a plain decimal text ("1234.5000", as a server
// may hand a numeric over) trimmed; empty for Null, empty text and anything
// that is not a number.
QString cellDecimal(const QVariant &value);
// Whether `value` holds a whole number of one of the engines' integer types.
bool isWholeNumberType(const QVariant &value);

// `plain` (a plain decimal text) rounded half away from zero to `decimals`
// digits after the point, exactly on its digits: "999999999999999.99995" at
// four decimals gives "1000000000000000". Fraction zeros at the end are
// dropped; "-0" comes back as "0".
QString roundedDecimal(const QString &plain, int decimals);

// The number of digits before the point of a plain decimal text, leading
// zeros left out: "0.5" has 0, "-120.25" has 3.
int integerDigits(const QString &plain);

// Adds numbers exactly, as decimals: the sum of a column of amounts is the
// sum of the amounts shown, with no binary error and no digit lost, however
// many digits it has (987654321098765 + 987654321098766 = 1975308642197531,
// 0.1 + 0.2 = 0.3), as the server's numeric sum gives it.
class DecimalSum {
public:
    // Adds a cell as cellDecimal reads it; a cell that is no number adds nothing.
    void add(const QVariant &value);
    // Adds a plain decimal text; anything else adds nothing.
    void addText(const QString &plain);
    // Adds a finite double by its shortest decimal text.
    void add(double value);
    // The sum so far: "0" before anything was added.
    QString text() const;

private:
    // Adds a plain decimal of Latin-1 characters.
    void addChars(std::string_view plain);
    void addDigits(bool negative, std::string_view digits, int scale);
    // Adds `value` units of 10^-scale while the sum fits m_units; false when it does not.
    bool addUnits(__int128 value, int scale);
    // Moves a sum held in m_units over to the digit string.
    void spill();

    // While the sum fits, it is a whole number of units of its last place
    // (m_units at m_scale decimals); past that it is kept as digits.
    bool m_spilled = false;
    __int128 m_units = 0;
    bool m_negative = false;
    std::string m_digits = "0"; // the magnitude's digits, the last m_scale of them after the point
    int m_scale = 0;
};
