#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// An exact amount with four decimals, kept as an integer number of ten-thousandths.
// Every operation that would produce more decimals rounds halves to the even neighbour.
class Money
{
public:
    static constexpr int Scale = 4;
    static constexpr int64_t Unit = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t units) { return Money(units); }
    static constexpr Money fromInt(int64_t whole) { return Money(whole * Unit); }
    // An exact decimal given as an integer and its number of decimals (12345, 2 = 123,45).
    static Money fromScaled(int64_t value, int decimals);
    // Nearest amount to a floating number (for percentages and quantities computed by the user interface).
    static Money fromDouble(double value);

    // Lenient reading of what a user types: "12,50", "12.50", "1.234,50", "1,234.50", "-3", " 7 ".
    // More than four decimals are rounded half to even. Returns nothing for text that is not an amount.
    static std::optional<Money> parse(const QString& text);

    [[nodiscard]] constexpr int64_t units() const { return m_units; }
    [[nodiscard]] double toDouble() const { return double(m_units) / double(Unit); }
    [[nodiscard]] constexpr bool isZero() const { return m_units == 0; }

    // Italian style: "1.234,50". `decimals` between 0 and 4; the value is rounded half to even first.
    [[nodiscard]] QString toString(int decimals = 2, bool groupThousands = true) const;
    // Plain form with a point and all four decimals trimmed of trailing zeros ("1234.5"), for files and SQL text.
    [[nodiscard]] QString toPlainString() const;

    // Rounded half to even to `decimals` (0..4) decimals.
    [[nodiscard]] Money rounded(int decimals) const;

    // amount * percent / 100, rounded half to even to four decimals.
    [[nodiscard]] Money percent(double percentValue) const;
    // amount * factor, rounded half to even.
    [[nodiscard]] Money multipliedBy(double factor) const;
    [[nodiscard]] Money multipliedBy(const Money& factor) const;
    // amount / divisor, rounded half to even; dividing by zero gives zero.
    [[nodiscard]] Money dividedBy(const Money& divisor) const;
    [[nodiscard]] Money dividedBy(int64_t divisor) const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    constexpr Money operator*(int64_t n) const { return Money(m_units * n); }
    Money& operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    Money& operator-=(Money o)
    {
        m_units -= o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

    // Divides n by d rounding the quotient half to even (d != 0).
    static int64_t divideHalfEven(__int128 n, __int128 d);

private:
    constexpr explicit Money(int64_t units) : m_units(units) {}
    int64_t m_units = 0;
};
