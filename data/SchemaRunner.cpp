#include "SchemaRunner.h"

#include "Connection.h"
#include "IndexStatistics.h"
#include "ServiceManager.h"
#include "SqlScript.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

const QString VersionTable = QStringLiteral("VERSIONE_ARCHIVIO");
const QString UpgradeTable = QStringLiteral("AGGIORNAMENTO_ARCHIVIO");

bool tableExists(Transaction& tx, const QString& table)
{
    return tx
        .selectOne(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"),
                   {{QStringLiteral("NOME"), table}})
        .has_value();
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

// Puts `from` in the place of `to` in one step: rename(2) replaces the target whole or not at all.
bool renameOver(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

// Copies a file so that `to` only ever appears complete: written beside it under a fixed name (a piece left by a
// kill is simply written again next time), flushed to the disk, then renamed over `to`. On failure `to` is as it was.
bool copyWhole(const QString& from, const QString& to)
{
    const QString partial = to + QStringLiteral(".parziale");
    QFile source(from);
    QFile target(partial);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = target.setPermissions(source.permissions());
    while (ok && !source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        ok = !block.isEmpty() && target.write(block) == block.size();
    }
    ok = ok && target.flush() && fsync(target.handle()) == 0;
    target.close();
    if (ok && renameOver(partial, to))
        return true;
    QFile::remove(partial);
    return false;
}

// Other users' attachments to the database (the engine's own are not counted).
int otherAttachments(Connection& connection)
{
    Transaction tx(connection, {.readOnly = true});
    const auto row = tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"
                                                 " WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                                                 " AND MON$SYSTEM_FLAG = 0"));
    return row ? row->value(0).toInt() : 0;
}

void createTableIfMissing(Connection& connection, const QString& table, const QString& definition)
{
    Transaction tx(connection);
    if (tableExists(tx, table))
        return;
    tx.executeImmediate(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definition));
    tx.commit();
}

// From here on the database says that it is being upgraded from `copy`.
void recordUpgradeStart(Connection& connection, const QString& copy, int fromVersion, int toVersion)
{
    createTableIfMissing(connection, VersionTable,
                         QStringLiteral("VERSIONE INTEGER NOT NULL PRIMARY KEY,"
                                        " SCRIPT VARCHAR(100) NOT NULL,"
                                        " APPLICATO TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL"));
    createTableIfMissing(connection, UpgradeTable,
                         QStringLiteral("COPIA VARCHAR(1000) NOT NULL,"
                                        " DA_VERSIONE INTEGER NOT NULL,"
                                        " A_VERSIONE INTEGER NOT NULL,"
                                        " INIZIO TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL"));
    Transaction tx(connection);
    tx.execute(QStringLiteral("DELETE FROM AGGIORNAMENTO_ARCHIVIO"));
    tx.execute(
        QStringLiteral("INSERT INTO AGGIORNAMENTO_ARCHIVIO (COPIA, DA_VERSIONE, A_VERSIONE)"
                       " VALUES (:COPIA, :DA, :A)"),
        {{QStringLiteral("COPIA"), copy}, {QStringLiteral("DA"), fromVersion}, {QStringLiteral("A"), toVersion}});
    tx.commit();
}

} // namespace

SchemaRunner::SchemaRunner() : SchemaRunner(builtInScripts()) {}

SchemaRunner::SchemaRunner(QList<Script> scripts) : m_scripts(std::move(scripts))
{
    std::sort(m_scripts.begin(), m_scripts.end(),
              [](const Script& a, const Script& b) { return a.version < b.version; });
}

QList<SchemaRunner::Script> SchemaRunner::builtInScripts()
{
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)_.*\\.sql$"));
    QList<Script> result;
    const QDir folder(QStringLiteral(":/schema"));
    for (const QString& file : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto match = numbered.match(file);
        if (!match.hasMatch())
            continue;
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        result.append(Script{match.captured(1).toInt(), file, QString::fromUtf8(f.readAll())});
    }
    return result;
}

int SchemaRunner::latestVersion() const
{
    return m_scripts.isEmpty() ? 0 : m_scripts.last().version;
}

int SchemaRunner::installedVersion(Connection& connection)
{
    Transaction tx(connection, {.readOnly = true});
    if (!tableExists(tx, VersionTable))
        return 0;
    const auto row = tx.selectOne(QStringLiteral("SELECT MAX(VERSIONE) FROM VERSIONE_ARCHIVIO"));
    return row ? row->value(0).toInt() : 0;
}

std::optional<SchemaRunner::Interrupted> SchemaRunner::interruptedUpgrade(Connection& connection)
{
    Transaction tx(connection, {.readOnly = true});
    if (!tableExists(tx, UpgradeTable))
        return std::nullopt;
    const auto row = tx.selectOne(QStringLiteral("SELECT COPIA, DA_VERSIONE FROM AGGIORNAMENTO_ARCHIVIO"));
    if (!row)
        return std::nullopt;
    return Interrupted{row->value(0).toString(), row->value(1).toInt()};
}

QString SchemaRunner::copyPath(const ConnectionProfile& profile, int fromVersion)
{
    if (profile.mode == ConnectionProfile::Mode::Embedded)
        return profile.databasePath + QStringLiteral(".prima-aggiornamento");
    return profile.databasePath + QStringLiteral(".prima-aggiornamento-%1.fbk").arg(fromVersion);
}

int SchemaRunner::statementsAfter(int version) const
{
    int count = 0;
    for (const Script& script : m_scripts)
        if (script.version > version)
            count += int(SqlScript::statements(script.text).size());
    return count;
}

void SchemaRunner::report(Progress::Stage stage, int done, int total, const QString& script)
{
    if (m_observer)
        m_observer(Progress{stage, done, total, script});
}

int SchemaRunner::upgrade(Connection& connection)
{
    m_restored = false;
    const ConnectionProfile profile = connection.profile();
    const bool embedded = profile.mode == ConnectionProfile::Mode::Embedded;
    int installed = installedVersion(connection);
    const int latest = latestVersion();
    if (installed > latest) {
        throw Error(QStringLiteral("L'archivio è stato aggiornato da una versione più recente del programma "
                                   "(archivio versione %1, programma versione %2): aggiornare il programma.")
                        .arg(installed)
                        .arg(latest));
    }

    // The copy that protects this upgrade: the one an interrupted upgrade left, or one made below.
    QString copy;
    if (std::optional<Interrupted> interrupted = interruptedUpgrade(connection)) {
        // An embedded copy is looked for beside the database, wherever the folder has been moved since.
        if (embedded)
            interrupted->copy = copyPath(profile, interrupted->fromVersion);
        report(Progress::Stage::Starting, 0, statementsAfter(interrupted->fromVersion));
        resume(connection, *interrupted);
        m_restored = true;
        installed = installedVersion(connection);
        copy = interrupted->copy;
        report(Progress::Stage::Restored, 0, statementsAfter(installed));
    } else if (embedded) {
        // No upgrade is recorded, so the database is whole: a copy still here is stale.
        QFile::remove(copyPath(profile, installed));
    }

    const auto pending =
        std::count_if(m_scripts.begin(), m_scripts.end(), [&](const Script& s) { return s.version > installed; });
    if (pending == 0) {
        if (embedded && !copy.isEmpty())
            QFile::remove(copy);
        return 0;
    }
    const int total = statementsAfter(installed);
    if (copy.isEmpty()) {
        report(Progress::Stage::Starting, 0, total);
        copy = saveCopy(connection, installed);
        report(Progress::Stage::CopySaved, 0, total);
    }
    try {
        recordUpgradeStart(connection, copy, installed, latest);
        applyScripts(connection, installed, total);
    } catch (const DbError& e) {
        connection.close();
        QString esito;
        if (embedded) {
            if (!renameOver(copy, profile.databasePath))
                esito = QStringLiteral("\nRipristino della copia %1 non riuscito.").arg(copy);
        } else {
            try {
                ServiceManager(profile).restore(copy, profile.databasePath, true);
            } catch (const DbError& ripristino) {
                esito = QStringLiteral("\nRipristino della copia %1 non riuscito: %2").arg(copy, ripristino.text());
            }
        }
        throw Error(QStringLiteral("Aggiornamento dell'archivio non riuscito: %1").arg(e.text()) + esito);
    }
    // While the user waits anyway: new indexes were built on whatever the tables held, and new statements rely on
    // the statistics of old ones. The upgrade itself is complete; a recompute that fails is left to the next start.
    try {
        IndexStatistics::recomputeAll(connection);
    } catch (const DbError&) {
    }
    report(Progress::Stage::Completed, total, total);
    if (embedded)
        QFile::remove(copy);
    return int(pending);
}

void SchemaRunner::resume(Connection& connection, const Interrupted& interrupted)
{
    const ConnectionProfile profile = connection.profile();
    const QString failed = QStringLiteral("Un aggiornamento precedente dell'archivio si è interrotto e l'archivio "
                                          "non si può riportare com'era dalla copia %1: %2")
                               .arg(interrupted.copy);
    if (profile.mode == ConnectionProfile::Mode::Embedded) {
        connection.close();
        if (!QFileInfo::exists(interrupted.copy))
            throw Error(failed.arg(QStringLiteral("la copia non c'è più.")));
        // Copied, not moved: the copy keeps protecting the upgrade that follows.
        if (!copyWhole(interrupted.copy, profile.databasePath))
            throw Error(failed.arg(QStringLiteral("controllare lo spazio libero nella cartella del programma.")));
    } else {
        // The server refuses to replace a database in use, and another workstation may be the one upgrading. The
        // attachment of a program killed a moment ago may still be listed: it goes within moments.
        for (int tentativo = 0; otherAttachments(connection) > 0; ++tentativo) {
            if (tentativo == 20)
                throw Error(QStringLiteral("Un aggiornamento dell'archivio è in corso o si è interrotto: chiudere "
                                           "il programma nelle altre postazioni e riprovare."));
            QThread::msleep(100);
        }
        connection.close();
        try {
            ServiceManager(profile).restore(interrupted.copy, profile.databasePath, true);
        } catch (const DbError& e) {
            throw Error(failed.arg(e.text()));
        }
    }
    connection.open(profile);
}

QString SchemaRunner::saveCopy(Connection& connection, int fromVersion)
{
    const ConnectionProfile profile = connection.profile();
    const QString copy = copyPath(profile, fromVersion);
    if (profile.mode == ConnectionProfile::Mode::Embedded) {
        // The engine holds the file while attached: detach, copy it aside, attach again.
        connection.close();
        const bool copied = copyWhole(profile.databasePath, copy);
        connection.open(profile);
        if (!copied)
            throw Error(QStringLiteral("Impossibile salvare una copia dell'archivio prima di aggiornarlo: "
                                       "controllare lo spazio libero nella cartella del programma."));
    } else {
        // Through a server the file is out of reach: the server itself backs the database up beside it. A file of
        // that name is replaced: no upgrade is recorded, so it protects nothing any more.
        try {
            ServiceManager(profile).backup(profile.databasePath, copy);
        } catch (const DbError& e) {
            throw Error(
                QStringLiteral("Impossibile salvare una copia dell'archivio prima di aggiornarlo: %1").arg(e.text()));
        }
    }
    return copy;
}

void SchemaRunner::applyScripts(Connection& connection, int fromVersion, int total)
{
    int done = 0;
    for (const Script& script : m_scripts) {
        if (script.version <= fromVersion)
            continue;
        // Firebird makes new tables usable only after their creating transaction commits,
        // so each statement commits on its own, as isql does.
        for (const QString& statement : SqlScript::statements(script.text)) {
            Transaction tx(connection);
            try {
                tx.executeImmediate(statement);
                tx.commit();
            } catch (const DbError& e) {
                throw DbError(e.codes(), QStringLiteral("%1: %2\n%3").arg(script.name, e.text(), statement.left(200)));
            }
            report(Progress::Stage::StatementApplied, ++done, total, script.name);
        }
        Transaction tx(connection);
        tx.execute(QStringLiteral("INSERT INTO VERSIONE_ARCHIVIO (VERSIONE, SCRIPT) VALUES (:VERSIONE, :SCRIPT)"),
                   {{QStringLiteral("VERSIONE"), script.version}, {QStringLiteral("SCRIPT"), script.name}});
        // The database reaches the program's version and stops saying an upgrade runs in one step.
        if (&script == &m_scripts.last())
            tx.execute(QStringLiteral("DELETE FROM AGGIORNAMENTO_ARCHIVIO"));
        tx.commit();
        report(Progress::Stage::ScriptRecorded, done, total, script.name);
    }
}

} // namespace db
