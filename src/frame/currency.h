#pragma once

#include <QString>

#include <cstdint>

// A money amount as a fixed-point decimal with four places (ten-thousandths
// in a 64-bit integer), so halves are detected exactly.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units); }
    // Whether a Currency holds `value` (about ±922 337 203 685 477): the
    // conversions below take only such values, so that none wraps.
    static bool holds(double value);
    // Rounded to four places, halves away from zero.
    static Currency fromDouble(double value);
    // Rounded to four places, halves to the even last place (the way a
    // floating-point result becomes a money value).
    static Currency fromDoubleHalfEven(double value);
    // Decimal text such as "-12.345"; nullopt-like invalid text gives 0 and sets *ok false.
    static Currency fromString(const QString &text, bool *ok = nullptr);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return static_cast<double>(m_units) / 10000.0; }
    // Plain decimal text with the given number of places (0..4).
    QString toString(int decimals = 2) const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_units == b.m_units; }

private:
    constexpr explicit Currency(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

// Rounds to n decimals (0..4; more than four leaves the amount as it is),
// halves away from zero. Never wraps: every Currency has its rounded value.
Currency roundCurr(Currency value, int n);
