#include "SchemaRunner.h"

#include "Connection.h"
#include "ServiceManager.h"
#include "SqlScript.h"
#include "Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

const QString VersionTable = QStringLiteral("VERSIONE_ARCHIVIO");

bool tableExists(Transaction& tx, const QString& table)
{
    return tx.selectOne(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"),
                        {{QStringLiteral("NOME"), table}})
        .has_value();
}

void restoreCopy(const QString& original, const QString& copy)
{
    QFile::remove(original);
    QFile::rename(copy, original);
}

} // namespace

SchemaRunner::SchemaRunner() : SchemaRunner(builtInScripts()) {}

SchemaRunner::SchemaRunner(QList<Script> scripts) : m_scripts(std::move(scripts))
{
    std::sort(m_scripts.begin(), m_scripts.end(), [](const Script& a, const Script& b) { return a.version < b.version; });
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

int SchemaRunner::upgrade(Connection& connection)
{
    const int installed = installedVersion(connection);
    const int latest = latestVersion();
    if (installed > latest) {
        throw Error(QStringLiteral("L'archivio è stato aggiornato da una versione più recente del programma "
                                   "(archivio versione %1, programma versione %2): aggiornare il programma.")
                        .arg(installed)
                        .arg(latest));
    }
    const auto pending = std::count_if(m_scripts.begin(), m_scripts.end(),
                                       [&](const Script& s) { return s.version > installed; });
    if (pending == 0)
        return 0;

    const ConnectionProfile profile = connection.profile();
    const bool embedded = profile.mode == ConnectionProfile::Mode::Embedded;
    // A copy of the database is kept aside first, so that a failed upgrade can put it back.
    QString copy;
    if (embedded) {
        // The engine holds the file while attached: detach, copy it aside, attach again.
        copy = profile.databasePath + QStringLiteral(".prima-aggiornamento");
        connection.close();
        QFile::remove(copy);
        if (!QFile::copy(profile.databasePath, copy)) {
            QFile::remove(copy);
            connection.open(profile);
            throw Error(QStringLiteral("Impossibile salvare una copia dell'archivio prima di aggiornarlo: "
                                       "controllare lo spazio libero nella cartella del programma."));
        }
        connection.open(profile);
    } else {
        // Through a server the file is out of reach: the server itself backs the database up beside it.
        copy = profile.databasePath + QStringLiteral(".prima-aggiornamento-%1.fbk").arg(installed);
        try {
            ServiceManager(profile).backup(profile.databasePath, copy);
        } catch (const DbError& e) {
            throw Error(QStringLiteral("Impossibile salvare una copia dell'archivio prima di aggiornarlo: %1")
                            .arg(e.text()));
        }
    }
    try {
        applyScripts(connection, installed);
    } catch (const DbError& e) {
        connection.close();
        QString esito;
        if (embedded) {
            restoreCopy(profile.databasePath, copy);
        } else {
            try {
                ServiceManager(profile).restore(copy, profile.databasePath, true);
            } catch (const DbError& ripristino) {
                esito = QStringLiteral("\nRipristino della copia %1 non riuscito: %2").arg(copy, ripristino.text());
            }
        }
        throw Error(QStringLiteral("Aggiornamento dell'archivio non riuscito: %1").arg(e.text()) + esito);
    }
    if (embedded)
        QFile::remove(copy);
    return int(pending);
}

void SchemaRunner::applyScripts(Connection& connection, int fromVersion)
{
    {
        Transaction tx(connection);
        if (!tableExists(tx, VersionTable)) {
            tx.executeImmediate(QStringLiteral("CREATE TABLE VERSIONE_ARCHIVIO ("
                                               " VERSIONE INTEGER NOT NULL PRIMARY KEY,"
                                               " SCRIPT VARCHAR(100) NOT NULL,"
                                               " APPLICATO TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL)"));
            tx.commit();
        }
    }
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
        }
        Transaction tx(connection);
        tx.execute(QStringLiteral("INSERT INTO VERSIONE_ARCHIVIO (VERSIONE, SCRIPT) VALUES (:VERSIONE, :SCRIPT)"),
                   {{QStringLiteral("VERSIONE"), script.version}, {QStringLiteral("SCRIPT"), script.name}});
        tx.commit();
    }
}

} // namespace db
