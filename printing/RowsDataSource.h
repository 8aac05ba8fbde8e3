#pragma once

#include "ReportDataSource.h"

#include <QList>
#include <memory>
#include <vector>

// Rows held in memory: a grid's lines, rows a caller has computed, or another source read to the end so that
// a report can go over them twice.
class RowsDataSource : public ReportDataSource
{
public:
    RowsDataSource(const QStringList& columns, const QList<QList<db::Value>>& rows);
    // Reads `source` from where it stands to its end.
    explicit RowsDataSource(ReportDataSource& source);

    [[nodiscard]] QStringList columnNames() const override { return *m_columns; }
    bool next() override;
    [[nodiscard]] const db::Row& row() const override { return m_rows.at(size_t(m_current)); }
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    // Back to before the first row.
    void rewind() { m_current = -1; }

private:
    std::shared_ptr<const QStringList> m_columns;
    std::vector<db::Row> m_rows;
    int m_current = -1;
};
