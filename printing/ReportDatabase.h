#pragma once

#include "Connection.h"
#include "PrintQuery.h"
#include "ReportBand.h"
#include "StatementDataSource.h"
#include "Transaction.h"

#include <memory>
#include <vector>

namespace db {
class Statement;
}

// What a printout reads through: an attachment of its own made from the main connection's profile (embedded or
// server, the same user, password setting and character set) and a read-only transaction of its own, so the
// windows' transactions are never involved and only committed data prints. Everything closes with the object.
class ReportDatabase
{
public:
    // Throws db::DbError when the database cannot be reached.
    explicit ReportDatabase(const db::ConnectionProfile& profile);
    ~ReportDatabase();
    ReportDatabase(const ReportDatabase&) = delete;
    ReportDatabase& operator=(const ReportDatabase&) = delete;

    [[nodiscard]] db::Transaction& transaction() { return *m_transaction; }

    // Runs a window's statement as a printout takes it (every "FOR UPDATE" removed, its ordering appended) with
    // its parameter values. Throws db::DbError.
    [[nodiscard]] std::unique_ptr<StatementDataSource> open(const PrintQuery& query);
    // Runs any statement (text a caller built) with its parameter values, every "FOR UPDATE" removed.
    // Throws db::DbError.
    [[nodiscard]] std::unique_ptr<StatementDataSource> open(const QString& sql, const db::Params& params = {});

    // The rows of a sub-detail band: `sql` runs once per main row, each of its parameters taking the main row's
    // column of the same name ("SELECT * FROM ARTICOLI_DETT WHERE C_ARTICOLO = :CODICE" needs CODICE). The
    // statement is prepared once; the feed is valid while this object lives. A parameter the main rows have no
    // column for makes the printout fail (ReportError).
    [[nodiscard]] ReportBand::SubData rowsPerMainRow(const QString& sql);

private:
    db::Connection m_connection;
    std::unique_ptr<db::Transaction> m_transaction;
    std::vector<std::unique_ptr<db::Statement>> m_statements;
};
