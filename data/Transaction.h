#pragma once

#include "Row.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;
class Statement;

// Named parameter values for a statement: {"CODICE", 12}, {"DESCRIZIONE", "ROMA"}.
using Params = std::vector<std::pair<QString, Value>>;

struct TransactionOptions
{
    bool readOnly = false;
    // 0: fail at once on a lock conflict (no wait); otherwise wait up to that many seconds.
    int lockTimeoutSeconds = 0;
};

// A read-committed transaction on a connection. Rolls back in its destructor unless committed.
// After a commit or rollback it can be started again; statements start it when they run.
class Transaction
{
public:
    explicit Transaction(Connection& connection, TransactionOptions options = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void ensureStarted()
    {
        if (!m_transaction)
            start();
    }
    [[nodiscard]] bool isActive() const { return m_transaction != nullptr; }
    // Closes the open cursors of its statements, then commits. Throws DbError (and stays active) on failure.
    void commit();
    // Never throws: a rollback that fails leaves nothing to undo.
    void rollback();

    [[nodiscard]] Connection& connection() const { return *m_connection; }
    [[nodiscard]] const TransactionOptions& options() const { return m_options; }

    // Conveniences over Statement.
    void execute(const QString& sql, const Params& params = {});
    [[nodiscard]] std::vector<Row> select(const QString& sql, const Params& params = {});
    [[nodiscard]] std::optional<Row> selectOne(const QString& sql, const Params& params = {});
    // Runs SQL text as it is, with no parameters (DDL and schema scripts).
    void executeImmediate(const QString& sql);
    // Next value of a generator (sequence), advanced by `step`.
    [[nodiscard]] qint64 nextValue(const QString& generator, int step = 1);

    Firebird::ITransaction* handle() const { return m_transaction; }

private:
    friend class Connection;
    friend class Statement;
    void connectionClosing();
    void closeCursors();
    void registerStatement(Statement* s) { m_statements.insert(s); }
    void unregisterStatement(Statement* s) { m_statements.erase(s); }

    Connection* m_connection;
    TransactionOptions m_options;
    Firebird::ITransaction* m_transaction = nullptr;
    std::set<Statement*> m_statements;
};

} // namespace db
