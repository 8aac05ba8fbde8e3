#pragma once

#include "ReportDataSource.h"

namespace db {
class Statement;
}

// The rows of an executed statement, fetched as the report prints them.
class StatementDataSource : public ReportDataSource
{
public:
    explicit StatementDataSource(db::Statement& statement) : m_statement(statement) {}

    [[nodiscard]] QStringList columnNames() const override;
    bool next() override;
    [[nodiscard]] const db::Row& row() const override;

private:
    db::Statement& m_statement;
};
