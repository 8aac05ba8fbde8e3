#include "IndexStatistics.h"

#include "Connection.h"
#include "DbError.h"
#include "Transaction.h"

#include <QTimer>

namespace db {

namespace {

const QString MaintenanceTable = QStringLiteral("MANUTENZIONE_ARCHIVIO");

bool hasMaintenanceTable(Transaction& tx)
{
    return tx
        .selectOne(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"),
                   {{QStringLiteral("NOME"), MaintenanceTable}})
        .has_value();
}

} // namespace

IndexStatistics::IndexStatistics(Connection& connection, QObject* parent) : QObject(parent), m_connection(connection) {}

QStringList IndexStatistics::indexes(Connection& connection)
{
    Transaction tx(connection, {.readOnly = true});
    QStringList names;
    for (const Row& row : tx.select(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"
                                                   " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
                                                   " AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0"
                                                   " ORDER BY RDB$RELATION_NAME, RDB$INDEX_NAME")))
        names << row.value(0).toString();
    return names;
}

void IndexStatistics::recompute(Transaction& tx, const QString& index)
{
    // A name cannot be a parameter; this one comes from the catalogue, quoted so that it is taken exactly.
    QString quoted = index;
    quoted.replace(u'"', QStringLiteral("\"\""));
    tx.executeImmediate(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(quoted));
}

QDateTime IndexStatistics::lastRecompute(Connection& connection)
{
    Transaction tx(connection, {.readOnly = true});
    if (!hasMaintenanceTable(tx))
        return {};
    const auto row = tx.selectOne(QStringLiteral("SELECT STATISTICHE_INDICI FROM MANUTENZIONE_ARCHIVIO"));
    return row && !row->value(0).isNull() ? row->value(0).toDateTime() : QDateTime();
}

bool IndexStatistics::isDue(Connection& connection, int maxAgeDays)
{
    // Measured on the database's clock, which also wrote the time: the workstations' clocks may differ.
    Transaction tx(connection, {.readOnly = true});
    if (!hasMaintenanceTable(tx))
        return true;
    return !tx.selectOne(QStringLiteral("SELECT 1 FROM MANUTENZIONE_ARCHIVIO"
                                        " WHERE STATISTICHE_INDICI <= CURRENT_TIMESTAMP"
                                        " AND CURRENT_TIMESTAMP - STATISTICHE_INDICI < CAST(:GIORNI AS INTEGER)"),
                         {{QStringLiteral("GIORNI"), maxAgeDays}})
                .has_value();
}

void IndexStatistics::recordRecompute(Transaction& tx)
{
    if (!hasMaintenanceTable(tx))
        return;
    tx.execute(QStringLiteral("UPDATE OR INSERT INTO MANUTENZIONE_ARCHIVIO (CODICE, STATISTICHE_INDICI)"
                              " VALUES (1, CURRENT_TIMESTAMP) MATCHING (CODICE)"));
}

int IndexStatistics::recomputeAll(Connection& connection)
{
    const QStringList names = indexes(connection);
    Transaction tx(connection);
    int done = 0;
    for (const QString& index : names) {
        // A failed statement leaves the transaction usable: the others still count.
        try {
            recompute(tx, index);
            ++done;
        } catch (const DbError&) {
        }
    }
    recordRecompute(tx);
    tx.commit();
    return done;
}

bool IndexStatistics::startIfDue(int maxAgeDays)
{
    ++m_pass;
    m_running = false;
    m_pending.clear();
    if (!m_connection.isOpen())
        return false;
    try {
        if (!isDue(m_connection, maxAgeDays))
            return false;
        m_pending = indexes(m_connection);
    } catch (const DbError&) {
        // Upkeep only: the program works without it, and the next connection tries again.
        return false;
    }
    m_running = true;
    queueStep();
    return true;
}

void IndexStatistics::queueStep()
{
    // Through the event loop, so that what the user does meanwhile is answered between two indexes.
    QTimer::singleShot(0, this, [this, pass = m_pass] {
        if (pass == m_pass)
            step();
    });
}

void IndexStatistics::step()
{
    if (!m_running)
        return;
    if (!m_connection.isOpen()) {
        // Closed meanwhile: the next connection decides again.
        m_running = false;
        m_pending.clear();
        return;
    }
    if (!m_pending.isEmpty()) {
        const QString index = m_pending.takeFirst();
        try {
            Transaction tx(m_connection);
            recompute(tx, index);
            tx.commit();
        } catch (const DbError&) {
            // Another workstation may be recomputing it right now; it is done either way.
        }
        queueStep();
        return;
    }
    m_running = false;
    try {
        Transaction tx(m_connection);
        recordRecompute(tx);
        tx.commit();
    } catch (const DbError&) {
        return;
    }
    emit finished();
}

} // namespace db
