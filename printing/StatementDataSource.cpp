#include "StatementDataSource.h"

#include "Statement.h"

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
