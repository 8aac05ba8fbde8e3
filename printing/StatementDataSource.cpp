/*
 * Passes a statement's columns, cursor and current row straight through to the report. The
 * statement can be borrowed or owned.
 */
#include "StatementDataSource.h"

#include "Statement.h"

StatementDataSource::StatementDataSource(db::Statement& statement) : m_statement(statement) {}

StatementDataSource::StatementDataSource(std::unique_ptr<db::Statement> statement)
    : m_owned(std::move(statement)), m_statement(*m_owned)
{
}

// Defined here, where db::Statement is complete, so the unique_ptr can destroy an owned statement.
StatementDataSource::~StatementDataSource() = default;

QStringList StatementDataSource::columnNames() const
{
    return m_statement.columnNames();
}

bool StatementDataSource::next()
{
    return m_statement.next();
}

const db::Row& StatementDataSource::row() const
{
    return m_statement.row();
}
