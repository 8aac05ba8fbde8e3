#pragma once

#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

namespace db {

// An exact decimal as the database gives it: an integer and a number of decimals (NUMERIC/DECIMAL columns).
struct Decimal
{
    int64_t value = 0;
    int scale = 0; // digits after the point, 0..18
    bool operator==(const Decimal&) const = default;
};

// One database value: null, integer, exact decimal, double, date, time, timestamp, text, binary or boolean.
class Value
{
public:
    enum class Type { Null, Integer, Decimal, Double, Date, Time, Timestamp, Text, Binary, Boolean };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_data(qint64(v)) {}
    Value(qint64 v) : m_data(v) {}
    Value(long v) : m_data(qint64(v)) {}
    Value(Decimal v) : m_data(v) {}
    Value(Money v) : m_data(Decimal{v.units(), Money::Scale}) {}
    Value(double v) : m_data(v) {}
    Value(QDate v);
    Value(QTime v);
    Value(QDateTime v);
    Value(const QString& v) : m_data(v) {}
    Value(const char* v) : m_data(QString::fromUtf8(v)) {}
    Value(QByteArray v) : m_data(std::move(v)) {}
    Value(bool v) : m_data(v) {}

    [[nodiscard]] Type type() const { return Type(m_data.index()); }
    [[nodiscard]] bool isNull() const { return type() == Type::Null; }

    // Conversions; a null gives the zero of the kind (0, empty text, invalid date).
    [[nodiscard]] qint64 toLongLong(bool* ok = nullptr) const;
    [[nodiscard]] int toInt(bool* ok = nullptr) const { return int(toLongLong(ok)); }
    [[nodiscard]] double toDouble(bool* ok = nullptr) const;
    [[nodiscard]] Money toMoney(bool* ok = nullptr) const;
    [[nodiscard]] Decimal toDecimal() const;
    [[nodiscard]] QDate toDate() const;
    [[nodiscard]] QTime toTime() const;
    [[nodiscard]] QDateTime toDateTime() const;
    [[nodiscard]] bool toBool() const;
    [[nodiscard]] QByteArray toByteArray() const;
    // Plain text of the value: numbers with a point ("12.5"), dates as yyyy-MM-dd. Display formats belong higher up.
    [[nodiscard]] QString toString() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, qint64, Decimal, double, QDate, QTime, QDateTime, QString, QByteArray, bool> m_data;
};

} // namespace db
