/*
 * Gives a printout its own connection and read-only transaction, and turns statements into row
 * sources running on it. open() builds a new statement per call and hands it to the data source.
 * rowsPerMainRow() keeps one statement here and returns a feed that rebinds and reruns it for each
 * main row.
 */
#include "ReportDatabase.h"

#include "ReportError.h"
#include "Statement.h"

ReportDatabase::ReportDatabase(const db::ConnectionProfile& profile)
{
    m_connection.open(profile);
    m_transaction = std::make_unique<db::Transaction>(m_connection, db::TransactionOptions{.readOnly = true});
}

ReportDatabase::~ReportDatabase()
{
    // Torn down in reverse order: the statements before their transaction, and the transaction
    // before the connection.
    m_statements.clear();
    m_transaction.reset();
    m_connection.close();
}

std::unique_ptr<StatementDataSource> ReportDatabase::open(const PrintQuery& query)
{
    return open(query.statement(), query.params);
}

std::unique_ptr<StatementDataSource> ReportDatabase::open(const QString& sql, const db::Params& params)
{
    auto statement = std::make_unique<db::Statement>(*m_transaction, PrintQuery::withoutForUpdate(sql));
    for (const auto& [name, value] : params)
        statement->bind(name, value);
    statement->execute();
    return std::make_unique<StatementDataSource>(std::move(statement));
}

ReportBand::SubData ReportDatabase::rowsPerMainRow(const QString& sql)
{
    m_statements.push_back(std::make_unique<db::Statement>(*m_transaction, sql));
    db::Statement* statement = m_statements.back().get();
    return [statement](const db::Row& mainRow) -> std::unique_ptr<ReportDataSource> {
        // Every parameter is bound from the main row's column of the same name before each run.
        for (const QString& name : statement->parameterNames()) {
            if (!mainRow.contains(name))
                throw ReportError(QStringLiteral("The main rows have no column %1").arg(name));
            statement->bind(name, mainRow.value(name));
        }
        statement->execute();
        // The data source takes the statement by reference, since m_statements owns it and it is
        // reused for the next main row.
        return std::make_unique<StatementDataSource>(*statement);
    };
}
