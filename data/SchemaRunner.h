#pragma once

#include "ConnectionProfile.h"
#include "DbError.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {

class Connection;

// Brings a database to the schema this program expects by applying the numbered scripts it carries
// (":/schema/NNN_name.sql") that the database has not seen yet, in order. The applied versions are
// recorded in the table VERSIONE_ARCHIVIO.
//
// An upgrade may be cut short at any point (the program killed, the computer switched off), so it works in an
// order that the next start can always finish:
//   1. a copy of the database is made and completed first (an embedded file is written beside the database and
//      renamed into place only when whole; through a server, the server backs the database up beside it);
//   2. the table AGGIORNAMENTO_ARCHIVIO then records, inside the database, that an upgrade from that copy runs;
//   3. the scripts run, each statement committed on its own; the last version row and the removal of that record
//      commit together, so a database at the program's version never carries it;
//   4. the embedded copy is removed (the server's copy stays on the server, out of the program's reach).
// A start that finds the record puts the copy back first, keeps it (it is never overwritten), and upgrades from
// there. An embedded copy found without the record belongs to a run that stopped before its first script or after
// its last one: the database itself is whole, so that stale copy is removed and never restored.
class SchemaRunner
{
public:
    struct Script
    {
        int version = 0;
        QString name;
        QString text;
    };

    // A database newer than the program, or an upgrade that failed; `reason()` says which, in Italian.
    class Error : public DbError
    {
    public:
        explicit Error(const QString& reason) : DbError(reason) {}
        [[nodiscard]] const QString& reason() const { return text(); }
    };

    // What an upgrade is doing, for a window that shows it is busy.
    struct Progress
    {
        enum class Stage
        {
            Starting,         // work is about to begin (putting a copy back, copying, applying)
            Restored,         // the copy of an interrupted upgrade has been put back
            CopySaved,        // the copy of the database is complete
            StatementApplied, // one more statement committed
            ScriptRecorded,   // a script's version recorded
            Completed,        // every script applied and recorded
        };
        Stage stage = Stage::Starting;
        int done = 0;  // statements committed by this upgrade
        int total = 0; // statements this upgrade applies
        QString script;
    };
    using Observer = std::function<void(const Progress&)>;

    SchemaRunner();
    explicit SchemaRunner(QList<Script> scripts);

    // The scripts built into the program, sorted by version.
    static QList<Script> builtInScripts();

    [[nodiscard]] int latestVersion() const;
    [[nodiscard]] const QList<Script>& scripts() const { return m_scripts; }
    // 0 for a database that never saw a script.
    static int installedVersion(Connection& connection);
    // Where the copy taken before upgrading from `fromVersion` is kept: "<database>.prima-aggiornamento" beside an
    // embedded file, "<database>.prima-aggiornamento-N.fbk" on the server.
    static QString copyPath(const ConnectionProfile& profile, int fromVersion);

    // Called on the thread of upgrade() at every step. Only database errors count as a failed upgrade: any other
    // exception (the observer's included) leaves the database as a crash at that point would, for the next
    // upgrade() to put back.
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // Applies what is missing, after putting back the copy of an interrupted upgrade if there is one. A database
    // newer than the program is left untouched. When a script fails the database is put back as it was before
    // the upgrade began and Error is thrown, the connection left closed. After scripts are applied the statistics
    // of every index are recomputed (IndexStatistics). Returns the number of scripts applied.
    int upgrade(Connection& connection);
    // Whether the last upgrade() found an interrupted upgrade and put its copy back.
    [[nodiscard]] bool restoredInterruptedUpgrade() const { return m_restored; }

private:
    struct Interrupted
    {
        QString copy;
        int fromVersion = 0;
    };
    static std::optional<Interrupted> interruptedUpgrade(Connection& connection);
    [[nodiscard]] int statementsAfter(int version) const;
    void report(Progress::Stage stage, int done, int total, const QString& script = {});
    void resume(Connection& connection, const Interrupted& interrupted);
    QString saveCopy(Connection& connection, int fromVersion);
    void applyScripts(Connection& connection, int fromVersion, int total);

    QList<Script> m_scripts;
    Observer m_observer;
    bool m_restored = false;
};

} // namespace db
