#pragma once

#include "Money.h"
#include "Value.h"

#include <QString>
#include <QStringList>

namespace db {
class Row;
}

// A running total over the printed rows: "COUNT" (the rows), "COUNT(COLUMN)" (its non-null values) or
// "SUM(COLUMN)". Names ignore case and blanks. Sums of exact numbers stay exact; a sum that meets a double
// becomes a double.
class ReportExpression
{
public:
    enum class Function
    {
        Count,
        Sum
    };

    // Throws ReportError for any other text.
    explicit ReportExpression(const QString& text);

    [[nodiscard]] Function function() const { return m_function; }
    // The column it reads; empty for COUNT.
    [[nodiscard]] const QString& column() const { return m_column; }

    void reset();
    // Throws ReportError for a value of SUM that is not a number.
    void accumulate(const db::Row& row);
    [[nodiscard]] db::Value result() const;

private:
    Function m_function = Function::Count;
    QString m_column;
    qint64 m_count = 0;
    Money m_exactSum;
    double m_doubleSum = 0;
    bool m_sawDouble = false;
    bool m_sawDecimals = false;
};
