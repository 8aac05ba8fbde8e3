#include "Money.h"

#include <QLocale>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int64_t pow10(int n)
{
    int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

constexpr __int128 pow10Wide(int n)
{
    __int128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// units * factor * 10^shift, rounded once half to even, where the factor counts as the shortest decimal text
// that reads back as the same double (0.1 is 0,1 and 1/3 is 0,3333333333333333). Rounding the factor to four
// decimals first would lose small rates (0,00005) and computed ones (one third of 300 would be 99,99).
// A factor that is not finite or a result out of range gives zero.
int64_t scaleByDouble(int64_t units, double factor, int shift)
{
    if (!std::isfinite(factor))
        return 0;
    // "-3.333333333333333e-01": at most 17 significant digits and a decimal exponent.
    const QString text = QString::number(factor, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(u'e');
    if (e < 0)
        return 0;
    bool ok = false;
    const int exponent = text.mid(e + 1).toInt(&ok);
    if (!ok)
        return 0;
    __int128 mantissa = 0;
    int digits = 0;
    bool negative = false;
    for (QChar c : QStringView(text).left(e)) {
        if (c == u'-') {
            negative = true;
        } else if (c >= u'0' && c <= u'9') {
            mantissa = mantissa * 10 + (c.unicode() - '0');
            ++digits;
        }
    }
    if (negative)
        mantissa = -mantissa;

    const __int128 product = __int128(units) * mantissa; // below 1e37 in magnitude
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 limit = std::numeric_limits<int64_t>::max() - 1;
    const int power = exponent - (digits - 1) + shift;
    if (product == 0)
        return 0;
    if (power >= 0) {
        if (power > 19 || magnitude > limit / pow10Wide(power))
            return 0;
        return int64_t(product * pow10Wide(power));
    }
    if (-power > 38)
        return 0;
    const __int128 divisor = pow10Wide(-power);
    if (magnitude / divisor > limit)
        return 0;
    return Money::divideHalfEven(product, divisor);
}

} // namespace

int64_t Money::divideHalfEven(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r != 0) {
        __int128 twice = (r < 0 ? -r : r) * 2;
        if (twice > d || (twice == d && (q % 2) != 0))
            q += (n < 0) ? -1 : 1;
    }
    return int64_t(q);
}

Money Money::fromScaled(int64_t value, int decimals)
{
    if (decimals == Scale)
        return Money(value);
    if (decimals < Scale)
        return Money(value * pow10(Scale - decimals));
    return Money(divideHalfEven(value, pow10(decimals - Scale)));
}

Money Money::fromDouble(double value)
{
    // Through the shortest decimal text of the double, so 0.1 becomes exactly 0,1.
    return Money(scaleByDouble(1, value, Scale));
}

std::optional<Money> Money::parse(const QString& input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text = text.mid(1).trimmed();
    }
    if (text.isEmpty())
        return std::nullopt;

    // The decimal separator is the last ',' or '.' when it is not followed by exactly three digits
    // while the other separator also appears; a lone separator is decimal unless it groups thousands
    // in an unmistakable way ("1.234.567").
    const int lastComma = text.lastIndexOf(u',');
    const int lastPoint = text.lastIndexOf(u'.');
    QChar decimalSep;
    QChar groupSep;
    if (lastComma >= 0 && lastPoint >= 0) {
        decimalSep = lastComma > lastPoint ? u',' : u'.';
        groupSep = lastComma > lastPoint ? u'.' : u',';
    } else if (lastComma >= 0 || lastPoint >= 0) {
        const QChar sep = lastComma >= 0 ? u',' : u'.';
        if (text.count(sep) > 1)
            groupSep = sep;
        else
            decimalSep = sep;
    }

    QString integerPart = text;
    QString fraction;
    if (!decimalSep.isNull()) {
        const int at = text.lastIndexOf(decimalSep);
        integerPart = text.left(at);
        fraction = text.mid(at + 1);
    }
    if (!groupSep.isNull()) {
        // Groups must be of three digits after the first.
        const QStringList groups = integerPart.split(groupSep);
        for (int i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return std::nullopt;
        if (groups.first().isEmpty())
            return std::nullopt;
        integerPart = groups.join(QString());
    }
    // A separator alone ("," or "-.") is not an amount.
    if (integerPart.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (integerPart.isEmpty())
        integerPart = QStringLiteral("0");
    for (QChar c : integerPart)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    for (QChar c : fraction)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    if (integerPart.size() > 14)
        return std::nullopt;

    __int128 value = 0;
    for (QChar c : integerPart)
        value = value * 10 + (c.unicode() - '0');
    value *= Unit;
    int64_t frac = 0;
    int fracDigits = 0;
    // Keep at most 18 fraction digits: enough to round correctly.
    const QString usable = fraction.left(18);
    for (QChar c : usable) {
        frac = frac * 10 + (c.unicode() - '0');
        ++fracDigits;
    }
    if (fracDigits <= Scale) {
        value += frac * pow10(Scale - fracDigits);
    } else {
        __int128 scaled = value * pow10(fracDigits - Scale) + frac;
        value = divideHalfEven(scaled, pow10(fracDigits - Scale));
        // A longer tail beyond 18 digits only matters at an exact half: treat non-zero tail as above half.
        if (fraction.size() > 18) {
            bool tailNonZero = false;
            for (QChar c : fraction.mid(18))
                tailNonZero = tailNonZero || c != u'0';
            if (tailNonZero) {
                // Recompute rounding as "more than half" when the kept digits were exactly half.
                const int64_t div = pow10(fracDigits - Scale);
                const int64_t rem = int64_t(scaled % div);
                if (rem * 2 == div && (value % 2) == 0)
                    value += 1;
            }
        }
    }
    if (negative)
        value = -value;
    return Money(int64_t(value));
}

Money Money::rounded(int decimals) const
{
    if (decimals >= Scale)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const int64_t step = pow10(Scale - decimals);
    return Money(divideHalfEven(m_units, step) * step);
}

QString Money::toString(int decimals, bool groupThousands) const
{
    decimals = std::clamp(decimals, 0, Scale);
    const Money r = rounded(decimals);
    const bool negative = r.m_units < 0;
    const uint64_t absUnits = negative ? uint64_t(-(r.m_units + 1)) + 1 : uint64_t(r.m_units);
    const uint64_t whole = absUnits / Unit;
    const uint64_t frac = absUnits % Unit;

    QString digits = QString::number(whole);
    if (groupThousands) {
        for (int i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, u'.');
    }
    QString result = negative ? QStringLiteral("-") + digits : digits;
    if (decimals > 0) {
        const QString f = QStringLiteral("%1").arg(frac, Scale, 10, QChar(u'0'));
        result += u',' + f.left(decimals);
    }
    return result;
}

QString Money::toPlainString() const
{
    const bool negative = m_units < 0;
    const uint64_t absUnits = negative ? uint64_t(-(m_units + 1)) + 1 : uint64_t(m_units);
    QString result = QString::number(absUnits / Unit);
    QString f = QStringLiteral("%1").arg(absUnits % Unit, Scale, 10, QChar(u'0'));
    while (f.endsWith(u'0'))
        f.chop(1);
    if (!f.isEmpty())
        result += u'.' + f;
    return negative ? u'-' + result : result;
}

Money Money::percent(double percentValue) const
{
    // A stored rate has four decimals and gives the same result either way; a computed one keeps its digits.
    return Money(scaleByDouble(m_units, percentValue, -2));
}

Money Money::multipliedBy(double factor) const
{
    return Money(scaleByDouble(m_units, factor, 0));
}

Money Money::multipliedBy(const Money& factor) const
{
    return Money(divideHalfEven(__int128(m_units) * factor.m_units, Unit));
}

Money Money::dividedBy(const Money& divisor) const
{
    if (divisor.m_units == 0)
        return Money();
    return Money(divideHalfEven(__int128(m_units) * Unit, divisor.m_units));
}

Money Money::dividedBy(int64_t divisor) const
{
    if (divisor == 0)
        return Money();
    return Money(divideHalfEven(m_units, divisor));
}
