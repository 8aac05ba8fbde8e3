/*
 * Implements the conversions of Value, whose std::variant index matches Type, so type() reads the
 * held alternative directly. Each toX switches on that type and converts. The numeric conversions
 * report failure through the optional ok flag, while nulls and kinds that cannot be converted give
 * the zero of the kind. Decimal values are an integer with a scale: decimalText turns them into
 * text, and dividing by pow10 of the scale turns them into numbers.
 */
#include "Value.h"

#include <cmath>

namespace db {

namespace {

// Computes 10 to the power n by repeated multiplication; n of 0 or below gives 1, and scales up to
// 18 stay inside int64.
int64_t pow10(int n)
{
    int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Prints a scaled integer with a point and no trailing zeros. {-12500, 3} gives the whole part 12
// and the fraction 500, trimmed to 5, so -12.5. {5, 3} pads the fraction to 005 and gives 0.005.
QString decimalText(const Decimal& d)
{
    if (d.scale <= 0)
        return QString::number(d.value);
    const bool negative = d.value < 0;
    // Negating value + 1 and then adding 1 keeps the most negative int64 from overflowing during
    // negation.
    const uint64_t absValue = negative ? uint64_t(-(d.value + 1)) + 1 : uint64_t(d.value);
    const uint64_t div = uint64_t(pow10(d.scale));
    QString fraction = QStringLiteral("%1").arg(absValue % div, d.scale, 10, QChar(u'0'));
    // Removing every trailing zero can leave the fraction empty, so {1200, 2} prints 12 with no
    // point.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString result = QString::number(absValue / div);
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    return negative ? u'-' + result : result;
}

} // namespace

// An invalid date is not stored, so the Value stays null; the time and timestamp constructors
// below do the same.
Value::Value(QDate v)
{
    if (v.isValid())
        m_data = v;
}

Value::Value(QTime v)
{
    if (v.isValid())
        m_data = v;
}

Value::Value(QDateTime v)
{
    if (v.isValid())
        m_data = v;
}

qint64 Value::toLongLong(bool* ok) const
{
    bool good = true;
    qint64 result = 0;
    switch (type()) {
    case Type::Null:
        good = false;
        break;
    case Type::Integer:
        result = std::get<qint64>(m_data);
        break;
    case Type::Decimal: {
        const Decimal d = std::get<Decimal>(m_data);
        // A positive scale divides by 10^scale through Money::divideHalfEven; a Double instead
        // rounds with llround, so 2.5 gives 3.
        result = d.scale > 0 ? Money::divideHalfEven(d.value, pow10(d.scale)) : d.value;
        break;
    }
    case Type::Double:
        result = qint64(std::llround(std::get<double>(m_data)));
        break;
    case Type::Text:
        // Text is trimmed first, so " 42 " gives 42; text that cannot be parsed sets ok to false
        // and yields 0.
        result = std::get<QString>(m_data).trimmed().toLongLong(&good);
        break;
    case Type::Boolean:
        result = std::get<bool>(m_data) ? 1 : 0;
        break;
    // Date, time, timestamp and binary values give 0 with ok set to false.
    default:
        good = false;
    }
    if (ok)
        *ok = good;
    return result;
}

double Value::toDouble(bool* ok) const
{
    bool good = true;
    double result = 0;
    switch (type()) {
    case Type::Null:
        good = false;
        break;
    case Type::Integer:
        result = double(std::get<qint64>(m_data));
        break;
    case Type::Decimal: {
        const Decimal d = std::get<Decimal>(m_data);
        // Dividing two doubles can lose the last digits of large exact values.
        result = double(d.value) / double(pow10(d.scale));
        break;
    }
    case Type::Double:
        result = std::get<double>(m_data);
        break;
    case Type::Text:
        result = std::get<QString>(m_data).trimmed().toDouble(&good);
        break;
    case Type::Boolean:
        result = std::get<bool>(m_data) ? 1 : 0;
        break;
    default:
        good = false;
    }
    if (ok)
        *ok = good;
    return result;
}

Money Value::toMoney(bool* ok) const
{
    bool good = true;
    Money result;
    switch (type()) {
    case Type::Null:
        good = false;
        break;
    case Type::Integer:
        result = Money::fromInt(std::get<qint64>(m_data));
        break;
    case Type::Decimal: {
        const Decimal d = std::get<Decimal>(m_data);
        result = Money::fromScaled(d.value, d.scale);
        break;
    }
    case Type::Double:
        result = Money::fromDouble(std::get<double>(m_data));
        break;
    case Type::Text: {
        const auto parsed = Money::parse(std::get<QString>(m_data));
        good = parsed.has_value();
        result = parsed.value_or(Money());
        break;
    }
    default:
        good = false;
    }
    if (ok)
        *ok = good;
    return result;
}

Decimal Value::toDecimal() const
{
    if (type() == Type::Decimal)
        return std::get<Decimal>(m_data);
    if (type() == Type::Integer)
        return Decimal{std::get<qint64>(m_data), 0};
    // Other kinds go through toMoney, so the result always has Money::Scale decimals; a null gives
    // the units of a default Money.
    const Money m = toMoney();
    return Decimal{m.units(), Money::Scale};
}

QDate Value::toDate() const
{
    switch (type()) {
    case Type::Date:
        return std::get<QDate>(m_data);
    case Type::Timestamp:
        return std::get<QDateTime>(m_data).date();
    case Type::Text: {
        const QString t = std::get<QString>(m_data).trimmed();
        QDate d = QDate::fromString(t, Qt::ISODate);
        // The ISO form is tried first, then dd/MM/yyyy; text matching neither gives an invalid
        // date.
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d;
    }
    default:
        return {};
    }
}

QTime Value::toTime() const
{
    switch (type()) {
    case Type::Time:
        return std::get<QTime>(m_data);
    case Type::Timestamp:
        return std::get<QDateTime>(m_data).time();
    case Type::Text:
        return QTime::fromString(std::get<QString>(m_data).trimmed(), Qt::ISODate);
    default:
        return {};
    }
}

QDateTime Value::toDateTime() const
{
    switch (type()) {
    case Type::Timestamp:
        return std::get<QDateTime>(m_data);
    case Type::Date:
        // A date becomes a timestamp at midnight; a time alone gives an invalid QDateTime.
        return QDateTime(std::get<QDate>(m_data), QTime(0, 0));
    case Type::Text:
        return QDateTime::fromString(std::get<QString>(m_data).trimmed(), Qt::ISODate);
    default:
        return {};
    }
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_data);
    case Type::Text: {
        const QString t = std::get<QString>(m_data).trimmed().toUpper();
        // Text is compared case-insensitively after trimming: S, Y, TRUE and 1 are true, and
        // anything else, such as 2 or N, is false.
        return t == u"S" || t == u"Y" || t == u"TRUE" || t == u"1";
    }
    default:
        // Other kinds go through toLongLong, so a null is false, and a Double of 0.4 rounds to 0
        // and is false.
        return toLongLong() != 0;
    }
}

QByteArray Value::toByteArray() const
{
    if (type() == Type::Binary)
        return std::get<QByteArray>(m_data);
    // Non-binary values are converted to text first, then encoded as UTF-8.
    return toString().toUtf8();
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(std::get<qint64>(m_data));
    case Type::Decimal:
        return decimalText(std::get<Decimal>(m_data));
    case Type::Double:
        // Uses 15 significant digits in general format, so 0.1 prints as 0.1 rather than as its
        // binary expansion.
        return QString::number(std::get<double>(m_data), 'g', 15);
    case Type::Date:
        return std::get<QDate>(m_data).toString(Qt::ISODate);
    case Type::Time:
        // Milliseconds are dropped in both the time and the timestamp forms.
        return std::get<QTime>(m_data).toString(QStringLiteral("HH:mm:ss"));
    case Type::Timestamp:
        return std::get<QDateTime>(m_data).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Type::Text:
        return std::get<QString>(m_data);
    case Type::Binary:
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    case Type::Boolean:
        // Gives S and N, which toBool reads back as true and false.
        return std::get<bool>(m_data) ? QStringLiteral("S") : QStringLiteral("N");
    }
    return {};
}

} // namespace db
