#pragma once

#include "ConnectionProfile.h"

#include <QByteArray>
#include <QString>
#include <list>
#include <set>
#include <utility>
#include <vector>

namespace Firebird {
class IAttachment;
class IStatement;
}

namespace db {

class Transaction;

// One attachment to the database. Several transactions may live on it at once.
class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Attaches with the profile; throws DbError. Never creates a database.
    void open(const ConnectionProfile& profile);
    // Rolls back the transactions still active on it, then detaches. Safe to call when closed.
    void close();
    [[nodiscard]] bool isOpen() const { return m_attachment != nullptr; }
    [[nodiscard]] const ConnectionProfile& profile() const { return m_profile; }
    [[nodiscard]] int charsetId() const { return m_charsetId; }
    // Read-write transactions committed on this attachment so far: what was read through it before the count moved
    // may have changed since (through this attachment; other attachments are not counted).
    [[nodiscard]] quint64 commits() const { return m_commits; }

    // Creates an empty database (dialect and character set of the profile); fails if the file exists.
    static void createDatabase(const ConnectionProfile& profile, int pageSize = 8192);

    // Releases the client library's threads and embedded engine; call once when the program ends.
    static void shutdownClient();

    Firebird::IAttachment* attachment() const { return m_attachment; }

    // Prepared queries kept for reuse. Preparing costs the engine a compile of the statement with its views and
    // procedures each time, more than running it by key: the lists of a window re-run the same few queries at every
    // move, so a query released is kept here (the most recent `MaxPrepared`) and the next statement with the same
    // text takes it instead of preparing it again. Only queries are kept (SELECT, WITH): a kept statement holds its
    // tables and procedures in use, so the data-definition statements of this attachment drop them all first.
    static constexpr size_t MaxPrepared = 64;
    [[nodiscard]] Firebird::IStatement* takePrepared(const QByteArray& text);
    void keepPrepared(const QByteArray& text, Firebird::IStatement* statement);
    void forgetPrepared();
    [[nodiscard]] size_t preparedKept() const { return m_prepared.size(); }
    // The kept queries' texts with the optimiser's plans, most recently used first: what an operation ran, for
    // a benchmark or a test to show how the engine reached its rows.
    [[nodiscard]] std::vector<std::pair<QByteArray, QString>> keptPlans() const;
    // Statements this attachment prepared so far (not those taken from the kept ones).
    [[nodiscard]] quint64 prepares() const { return m_prepares; }
    void countPrepare() { ++m_prepares; }

private:
    friend class Transaction;
    void registerTransaction(Transaction* t) { m_transactions.insert(t); }
    void unregisterTransaction(Transaction* t) { m_transactions.erase(t); }

    ConnectionProfile m_profile;
    Firebird::IAttachment* m_attachment = nullptr;
    int m_charsetId = 4;
    quint64 m_commits = 0;
    std::set<Transaction*> m_transactions;
    // Most recently released first.
    std::list<std::pair<QByteArray, Firebird::IStatement*>> m_prepared;
    quint64 m_prepares = 0;
};

} // namespace db
