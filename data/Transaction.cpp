/*
 * Wraps one Firebird transaction on a Connection together with the statements that run inside it.
 * The constructor registers with the connection, which can later call connectionClosing.
 * Statements register themselves and are told when the transaction or the connection goes away.
 * start builds a transaction parameter block from TransactionOptions. commit and rollback close
 * statement cursors first, then clear the handle so the object can be started again. The execute
 * and select helpers create a scoped Statement, bind the named parameters in order and run it, and
 * Firebird exceptions leave as DbError.
 */
#include "Transaction.h"

#include "Connection.h"
#include "FirebirdClient.h"
#include "Statement.h"

#include <QRegularExpression>
#include <ibase.h>

namespace db {

// Registration comes first so the connection can reach this transaction even while it is closed;
// in that case the handle stays null and ensureStarted starts it later.
Transaction::Transaction(Connection& connection, TransactionOptions options)
    : m_connection(&connection), m_options(options)
{
    m_connection->registerTransaction(this);
    if (m_connection->isOpen())
        start();
}

Transaction::~Transaction()
{
    // Iterates a copy because transactionGone may unregister the statement and erase it from
    // m_statements during the loop.
    const std::set<Statement*> statements = m_statements;
    for (Statement* s : statements)
        s->transactionGone();
    // Runs after the statements are detached; it does nothing when the transaction was never
    // started or is already finished.
    rollback();
    if (m_connection)
        m_connection->unregisterTransaction(this);
}

void Transaction::start()
{
    if (m_transaction)
        return;
    if (!m_connection || !m_connection->isOpen())
        throw DbError(QStringLiteral("Connessione all'archivio chiusa"));
    fb::Status status;
    Firebird::IXpbBuilder* tpb = nullptr;
    try {
        tpb = fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&status, m_options.readOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        // A positive timeout waits on lock conflicts for up to that many seconds (5 puts 5 in
        // isc_tpb_lock_timeout); zero or a negative value fails at once through nowait.
        if (m_options.lockTimeoutSeconds > 0) {
            tpb->insertTag(&status, isc_tpb_wait);
            tpb->insertInt(&status, isc_tpb_lock_timeout, m_options.lockTimeoutSeconds);
        } else {
            tpb->insertTag(&status, isc_tpb_nowait);
        }
        m_transaction = m_connection->attachment()->startTransaction(&status, tpb->getBufferLength(&status),
                                                                     tpb->getBuffer(&status));
        // The builder is disposed on both the success path and the exception path.
        tpb->dispose();
    } catch (const Firebird::FbException& e) {
        if (tpb)
            tpb->dispose();
        throw fb::toDbError(e);
    }
}

void Transaction::closeCursors()
{
    for (Statement* s : m_statements)
        s->closeCursor();
}

void Transaction::commit()
{
    if (!m_transaction)
        return;
    closeCursors();
    fb::Status status;
    try {
        m_transaction->commit(&status); // releases the interface on success
        // Cleared only after commit returns, so a failed commit keeps the handle and isActive
        // stays true.
        m_transaction = nullptr;
        // Only read-write commits count toward the connection's commit counter.
        if (!m_options.readOnly)
            ++m_connection->m_commits;
    } catch (const Firebird::FbException& e) {
        throw fb::toDbError(e);
    }
}

void Transaction::rollback()
{
    if (!m_transaction)
        return;
    closeCursors();
    fb::Status status;
    try {
        // If rollback throws, the interface is released instead and nothing is rethrown; the
        // handle is cleared either way.
        m_transaction->rollback(&status);
    } catch (const Firebird::FbException&) {
        m_transaction->release();
    }
    m_transaction = nullptr;
}

void Transaction::connectionClosing()
{
    // Copies the set for the same reason as the destructor; statements hear of the closing before
    // the rollback closes cursors.
    const std::set<Statement*> statements = m_statements;
    for (Statement* s : statements)
        s->connectionClosing();
    rollback();
}

void Transaction::execute(const QString& sql, const Params& params)
{
    Statement st(*this, sql);
    for (const auto& [name, value] : params)
        st.bind(name, value);
    st.execute();
}

std::vector<Row> Transaction::select(const QString& sql, const Params& params)
{
    Statement st(*this, sql);
    for (const auto& [name, value] : params)
        st.bind(name, value);
    st.execute();
    std::vector<Row> rows;
    // Reads every row into memory; an empty result gives an empty vector.
    while (st.next())
        rows.push_back(st.row());
    return rows;
}

std::optional<Row> Transaction::selectOne(const QString& sql, const Params& params)
{
    Statement st(*this, sql);
    for (const auto& [name, value] : params)
        st.bind(name, value);
    st.execute();
    // Only the first row is read; any further rows are left unread when the statement is
    // destroyed.
    if (st.next())
        return st.row();
    return std::nullopt;
}

void Transaction::executeImmediate(const QString& sql)
{
    ensureStarted();
    // Data definition: no kept statement may hold what it changes.
    m_connection->forgetPrepared();
    fb::Status status;
    try {
        const QByteArray text = sql.toUtf8();
        // Runs the text directly on the attachment with the profile's SQL dialect and no input or
        // output metadata, so nothing is prepared or kept.
        m_connection->attachment()->execute(&status, m_transaction, 0, text.constData(),
                                            unsigned(m_connection->profile().dialect), nullptr, nullptr, nullptr,
                                            nullptr);
    } catch (const Firebird::FbException& e) {
        throw fb::toDbError(e);
    }
}

qint64 Transaction::nextValue(const QString& generator, int step)
{
    // The name is pasted into the SQL text, so it must be a letter followed by at most 62 letters,
    // digits, _ or $: GEN_ARTICOLI passes, while a name with a space or a quote throws DbError.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identifier.match(generator).hasMatch())
        throw DbError(QStringLiteral("Nome di generatore non valido: %1").arg(generator));
    const auto row = selectOne(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step));
    // No row gives 0; a step of 0 reads the current value without advancing it.
    return row ? row->value(0).toLongLong() : 0;
}

} // namespace db
