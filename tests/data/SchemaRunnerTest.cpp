#include "DbError.h"
#include "SchemaRunner.h"
#include "SqlScript.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Every table, column and type of the database, to compare before and after.
QStringList metadataSnapshot(Connection& connection)
{
    Transaction tx(connection, {.readOnly = true});
    QStringList out;
    for (const Row& r : tx.select(QStringLiteral(
             "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ':' ||"
             " F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$FIELD_SCALE, 0) || ':' || COALESCE(F.RDB$FIELD_LENGTH, 0)"
             " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
             " WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        out << r.value(0).toString();
    for (const Row& r : tx.select(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES"
                                                 " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        out << QStringLiteral("proc ") + r.value(0).toString();
    for (const Row& r : tx.select(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS"
                                                 " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        out << QStringLiteral("trigger ") + r.value(0).toString();
    return out;
}

bool tableExists(Connection& connection, const QString& name)
{
    Transaction tx(connection, {.readOnly = true});
    return tx.selectOne(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"), {{"N", name}})
        .has_value();
}

TEST(SqlScript, SplitsStatementsTheWayIsqlDoes)
{
    const QString script = QStringLiteral(
        "-- a comment; with a semicolon\n"
        "CREATE TABLE A (X VARCHAR(10) DEFAULT 'a;b');\n"
        "/* block; comment */ INSERT INTO A VALUES ('it''s; fine');\n"
        "COMMIT;\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (';'); END^\n"
        "SET TERM ; ^\n"
        "DROP TABLE A;\n   \n-- trailing comment\n");
    const QStringList statements = SqlScript::statements(script);
    ASSERT_EQ(statements.size(), 4) << statements.join(" | ").toStdString();
    EXPECT_EQ(statements[0], QStringLiteral("CREATE TABLE A (X VARCHAR(10) DEFAULT 'a;b')"));
    EXPECT_EQ(statements[1], QStringLiteral("INSERT INTO A VALUES ('it''s; fine')"));
    EXPECT_EQ(statements[2], QStringLiteral("CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (';'); END"));
    EXPECT_EQ(statements[3], QStringLiteral("DROP TABLE A"));
}

class SchemaRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { REQUIRE_TEST_DATABASE(); }
};

TEST_F(SchemaRunnerTest, FreshDatabaseGetsEveryScriptAndASecondRunChangesNothing)
{
    TestDatabase database(TestDatabase::Content::Empty);
    SchemaRunner runner;
    ASSERT_GE(runner.latestVersion(), 2);
    EXPECT_EQ(SchemaRunner::installedVersion(database.connection()), 0);
    EXPECT_EQ(runner.upgrade(database.connection()), runner.scripts().size());
    EXPECT_EQ(SchemaRunner::installedVersion(database.connection()), runner.latestVersion());
    const QStringList before = metadataSnapshot(database.connection());
    EXPECT_TRUE(before.contains(QStringLiteral("proc INIZIALIZZA_DB")));

    EXPECT_EQ(runner.upgrade(database.connection()), 0);
    EXPECT_EQ(metadataSnapshot(database.connection()), before);
}

TEST_F(SchemaRunnerTest, OlderDatabaseIsUpgradedKeepingItsRows)
{
    TestDatabase database(TestDatabase::Content::Empty);
    const QList<SchemaRunner::Script> all = SchemaRunner::builtInScripts();
    SchemaRunner(all.mid(0, 1)).upgrade(database.connection());
    ASSERT_EQ(SchemaRunner::installedVersion(database.connection()), all.first().version);
    {
        Transaction tx(database.connection());
        tx.execute(QStringLiteral("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (7, 'FORLÌ')"));
        tx.commit();
    }
    EXPECT_EQ(SchemaRunner().upgrade(database.connection()), all.size() - 1);
    Transaction tx(database.connection());
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE CODICE = 7"))->value(0).toString(),
              QStringLiteral("FORLÌ"));
    EXPECT_EQ(SchemaRunner::installedVersion(database.connection()), SchemaRunner().latestVersion());
}

TEST_F(SchemaRunnerTest, FailedUpgradeLeavesTheDatabaseAsItWas)
{
    TestDatabase database;
    {
        Transaction tx(database.connection());
        tx.execute(QStringLiteral("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (1, 'ROMA')"));
        tx.commit();
    }
    Connection& connection = database.connection();
    const QStringList before = metadataSnapshot(connection);
    QList<SchemaRunner::Script> scripts = SchemaRunner::builtInScripts();
    const int next = scripts.last().version + 1;
    scripts.append({next, QStringLiteral("%1_prova.sql").arg(next),
                    QStringLiteral("CREATE TABLE NUOVA (X INTEGER);\n"
                                   "ALTER TABLE COMUNI ADD EXTRA INTEGER;\n"
                                   "INSERT INTO TABELLA_CHE_NON_ESISTE VALUES (1);\n")});
    try {
        SchemaRunner(scripts).upgrade(connection);
        FAIL() << "the broken script was applied";
    } catch (const SchemaRunner::Error& e) {
        EXPECT_TRUE(e.reason().startsWith(QStringLiteral("Aggiornamento dell'archivio non riuscito")))
            << e.reason().toStdString();
    }
    EXPECT_FALSE(connection.isOpen()) << "a failed upgrade leaves the connection closed";
    EXPECT_EQ(metadataSnapshot(database.connection()), before);
    EXPECT_FALSE(tableExists(database.connection(), "NUOVA"));
    Transaction tx(database.connection());
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM COMUNI"))->value(0).toInt(), 1);
    EXPECT_EQ(SchemaRunner::installedVersion(database.connection()), next - 1);
}

TEST_F(SchemaRunnerTest, DatabaseNewerThanTheProgramIsNotTouched)
{
    TestDatabase database;
    const int latest = SchemaRunner().latestVersion();
    {
        Transaction tx(database.connection());
        tx.execute(QStringLiteral("INSERT INTO VERSIONE_ARCHIVIO (VERSIONE, SCRIPT) VALUES (:V, 'futuro.sql')"),
                   {{"V", latest + 5}});
        tx.commit();
    }
    const QStringList before = metadataSnapshot(database.connection());
    try {
        SchemaRunner().upgrade(database.connection());
        FAIL() << "a newer database was accepted";
    } catch (const SchemaRunner::Error& e) {
        EXPECT_TRUE(e.reason().contains(QStringLiteral("più recente"))) << e.reason().toStdString();
    }
    EXPECT_EQ(metadataSnapshot(database.connection()), before);
}

} // namespace
