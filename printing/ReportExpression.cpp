/*
 * Parses a COUNT or SUM expression and keeps its running total. accumulate() counts the non-null
 * values and adds numbers into either an exact Money sum or a double sum. result() picks the type
 * of the total from what it has seen.
 */
#include "ReportExpression.h"

#include "ReportError.h"
#include "Row.h"
#include "ValueText.h"

#include <QRegularExpression>

ReportExpression::ReportExpression(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(COUNT|SUM)\s*(?:\(\s*([A-Z0-9_$]+|\*)\s*\))?\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        throw ReportError(QStringLiteral("Unknown expression: %1").arg(text));
    m_function =
        match.captured(1).compare(QStringLiteral("SUM"), Qt::CaseInsensitive) == 0 ? Function::Sum : Function::Count;
    // The column is upper-cased, so "sum(qta)" reads column QTA.
    const QString argument = match.captured(2).toUpper();
    if (m_function == Function::Sum && (argument.isEmpty() || argument == QStringLiteral("*")))
        throw ReportError(QStringLiteral("SUM needs a column: %1").arg(text));
    // COUNT(*) leaves the column empty, so it counts every row just like plain COUNT.
    if (argument != QStringLiteral("*"))
        m_column = argument;
}

void ReportExpression::reset()
{
    m_count = 0;
    m_exactSum = Money();
    m_doubleSum = 0;
    m_sawDouble = false;
    m_sawDecimals = false;
}

void ReportExpression::accumulate(const db::Row& row)
{
    if (m_column.isEmpty()) {
        ++m_count;
        return;
    }
    const db::Value value = row.value(m_column);
    // Nulls are skipped for COUNT(column) and SUM alike, so they add neither to the count nor to
    // the sum.
    if (value.isNull())
        return;
    ++m_count;
    if (m_function == Function::Count)
        return;
    // Doubles are summed separately so that exact values are not rounded along the way.
    if (value.type() == db::Value::Type::Double) {
        m_sawDouble = true;
        m_doubleSum += value.toDouble();
        return;
    }
    const auto number = ValueText::number(value);
    if (!number)
        throw ReportError(QStringLiteral("Not a number in %1: %2").arg(m_column, value.toString()));
    // Any non-integer exact value makes the result keep its decimals.
    if (value.type() != db::Value::Type::Integer)
        m_sawDecimals = true;
    m_exactSum += *number;
}

db::Value ReportExpression::result() const
{
    if (m_function == Function::Count)
        return db::Value(m_count);
    // Once a double is seen, the exact part is converted and added, and the total becomes a
    // double.
    if (m_sawDouble)
        return db::Value(m_doubleSum + m_exactSum.toDouble());
    if (!m_sawDecimals)
        return db::Value(m_exactSum.units() / Money::Unit);
    return db::Value(m_exactSum);
}
