/*
 * Keeps rows in memory and hands them out one at a time through next() and row(). The column list
 * is shared by every row, and rewind() lets the same rows be read again.
 */
#include "RowsDataSource.h"

RowsDataSource::RowsDataSource(const QStringList& columns, const QList<QList<db::Value>>& rows)
    : m_columns(std::make_shared<const QStringList>(columns))
{
    m_rows.reserve(size_t(rows.size()));
    for (const QList<db::Value>& values : rows) {
        std::vector<db::Value> row(values.begin(), values.end());
        // Each row is fitted to the column count: extra values are dropped, and missing ones
        // become default db::Value entries.
        row.resize(size_t(columns.size()));
        m_rows.emplace_back(m_columns, std::move(row));
    }
}

RowsDataSource::RowsDataSource(ReportDataSource& source)
    : m_columns(std::make_shared<const QStringList>(source.columnNames()))
{
    // Reading starts wherever `source` already stands, so rows it has already passed are not
    // copied.
    while (source.next())
        m_rows.emplace_back(m_columns, source.row().values());
}

bool RowsDataSource::next()
{
    // With 3 rows, next() moves the cursor from -1 to 0, 1 and 2, then returns false and leaves it
    // on row 2.
    if (m_current + 1 >= int(m_rows.size()))
        return false;
    ++m_current;
    return true;
}
