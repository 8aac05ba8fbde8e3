#pragma once

#include "DbError.h"

#include <QList>
#include <QString>

namespace db {

class Connection;

// Brings a database to the schema this program expects by applying the numbered scripts it carries
// (":/schema/NNN_name.sql") that the database has not seen yet, in order. The applied versions are
// recorded in the table VERSIONE_ARCHIVIO.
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

    SchemaRunner();
    explicit SchemaRunner(QList<Script> scripts);

    // The scripts built into the program, sorted by version.
    static QList<Script> builtInScripts();

    [[nodiscard]] int latestVersion() const;
    [[nodiscard]] const QList<Script>& scripts() const { return m_scripts; }
    // 0 for a database that never saw a script.
    static int installedVersion(Connection& connection);

    // Applies what is missing. A database newer than the program is left untouched. When a script fails the
    // database is put back as it was before the upgrade began and Error is thrown, the connection left closed:
    // an embedded database is copied aside first and the copy put back; through a server, the server backs the
    // database up beside it (the file "<database>.prima-aggiornamento-N.fbk" stays there) and restores it.
    // Returns the number of scripts applied.
    int upgrade(Connection& connection);

private:
    void applyScripts(Connection& connection, int fromVersion);

    QList<Script> m_scripts;
};

} // namespace db
