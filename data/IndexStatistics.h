#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>

namespace db {

class Connection;
class Transaction;

// Keeps the optimiser's view of the data current. Firebird chooses indexes and join orders from the selectivity of
// each index (RDB$INDICES.RDB$STATISTICS), which it computes only when the index is built and when asked to (SET
// STATISTICS INDEX): the indexes of a new shop are built on empty tables, so their selectivity stays 0 however far
// the archive grows, and the optimiser guesses. The engine keeps no time of the last recompute, so the program keeps
// it in MANUTENZIONE_ARCHIVIO.
//
// Two ways to recompute. All at once, while the user waits anyway: after an upgrade (SchemaRunner), after a restore
// and after a bulk import (their code calls recomputeAll() when done). Or, at connect when the last recompute is
// older than maxAgeDays, index by index from the event loop, each in a short transaction of its own on the program's
// one connection: the program answers between one index and the next, so the user waits at most for one index.
class IndexStatistics : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultMaxAgeDays = 7;

    explicit IndexStatistics(Connection& connection, QObject* parent = nullptr);

    // The active indexes of the program's tables, by table and name. The system tables' indexes are left out:
    // only the engine's own small catalogue queries use them.
    [[nodiscard]] static QStringList indexes(Connection& connection);
    // Recomputes the selectivity of one index in `tx`; it counts once `tx` commits.
    static void recompute(Transaction& tx, const QString& index);
    // When every index was last recomputed; null when never, or in an archive older than the table that keeps it.
    [[nodiscard]] static QDateTime lastRecompute(Connection& connection);
    // Whether the last complete recompute is missing or more than `maxAgeDays` old by the database's clock (a time
    // ahead of that clock counts as missing).
    [[nodiscard]] static bool isDue(Connection& connection, int maxAgeDays = DefaultMaxAgeDays);
    // Recomputes every index in one transaction and records the time. An index the engine refuses to recompute now
    // (another workstation may be at it) is left as it is. Returns how many were recomputed; throws DbError.
    static int recomputeAll(Connection& connection);

    // When the statistics are due, starts recomputing them from the event loop and returns true; false when they
    // are current or cannot be read. A pass already running is abandoned first (the connection may have been closed
    // and opened again meanwhile). A pass stops by itself if the connection closes, and records the time only when
    // it has gone through every index.
    bool startIfDue(int maxAgeDays = DefaultMaxAgeDays);
    [[nodiscard]] bool isRunning() const { return m_running; }
    // Indexes still to do in the running pass.
    [[nodiscard]] int pending() const { return int(m_pending.size()); }

signals:
    // A pass went through every index and recorded the time.
    void finished();

private:
    void queueStep();
    void step();
    static void recordRecompute(Transaction& tx);

    Connection& m_connection;
    QStringList m_pending;
    bool m_running = false;
    // Tells the steps queued by an abandoned pass from those of the current one.
    quint64 m_pass = 0;
};

} // namespace db
