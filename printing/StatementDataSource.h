#pragma once

#include "ReportDataSource.h"

#include <memory>

namespace db {
class Statement;
}

// The rows of an executed statement, fetched as the report prints them.
class StatementDataSource : public ReportDataSource
{
public:
    explicit StatementDataSource(db::Statement& statement);
    // Owns the statement, and closes it with itself.
    explicit StatementDataSource(std::unique_ptr<db::Statement> statement);
    ~StatementDataSource() override;

    [[nodiscard]] QStringList columnNames() const override;
    bool next() override;
    [[nodiscard]] const db::Row& row() const override;

private:
    std::unique_ptr<db::Statement> m_owned;
    db::Statement& m_statement;
};
