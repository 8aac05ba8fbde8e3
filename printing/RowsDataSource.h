#pragma once

#include "ReportDataSource.h"

#include <QList>
#include <memory>
#include <vector>

// Rows held in memory: a grid's lines, or rows a caller has computed.
class RowsDataSource : public ReportDataSource
{
public:
    RowsDataSource(const QStringList& columns, const QList<QList<db::Value>>& rows);

    [[nodiscard]] QStringList columnNames() const override { return *m_columns; }
    bool next() override;
    [[nodiscard]] const db::Row& row() const override { return m_rows.at(size_t(m_current)); }

private:
    std::shared_ptr<const QStringList> m_columns;
    std::vector<db::Row> m_rows;
    int m_current = -1;
};
