/*
 * Tests the SQL script splitter and the schema upgrade runner against a test database: splitting
 * scripts into statements, fresh and step-by-step upgrades, undoing a failing script, refusing a
 * database newer than the program, and recovering after an upgrade killed midway. Most checks
 * compare a metadata snapshot (user columns with type, scale and length, then procedures, then
 * triggers) taken before and after. The kill tests run the upgrade in a child process that prints
 * one line per step; with --step it waits for a newline after each step, so the test can kill it
 * at a chosen point. A later full run must then finish the upgrade.
 */
#include "DbError.h"
#include "SchemaRunner.h"
#include "SqlScript.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Every table, column and type of the database, to compare before and after.
QStringList metadataSnapshot(Connection& connection)
{
    // System objects are filtered out by RDB$SYSTEM_FLAG, and each query orders its rows, so two
    // snapshots of the same schema compare equal as plain lists.
    Transaction tx(connection, {.readOnly = true});
    QStringList out;
    // Each column becomes "TABLE.FIELD:type:scale:length". COALESCE turns a null scale or length
    // into 0, because concatenating a NULL in SQL would make the whole row NULL.
    for (const Row& r : tx.select(QStringLiteral(
             "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ':' ||"
             " F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$FIELD_SCALE, 0) || ':' || COALESCE(F.RDB$FIELD_LENGTH, 0)"
             " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
             " WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        out << r.value(0).toString();
    // The "proc " and "trigger " prefixes keep procedure and trigger names from being confused
    // with each other or with the column rows above.
    for (const Row& r : tx.select(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES"
                                                 " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        out << QStringLiteral("proc ") + r.value(0).toString();
    for (const Row& r : tx.select(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS"
                                                 " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        out << QStringLiteral("trigger ") + r.value(0).toString();
    return out;
}

// The name must match RDB$RELATION_NAME as stored. The test calls it with an upper-case name such
// as "NUOVA".
bool tableExists(Connection& connection, const QString& name)
{
    Transaction tx(connection, {.readOnly = true});
    return tx.selectOne(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"), {{"N", name}})
        .has_value();
}

// Semicolons inside line comments, block comments and quoted strings (including a doubled quote)
// must not split a statement. The COMMIT and both SET TERM lines must not come out as statements.
// While the terminator is ^, the procedure body keeps its inner semicolons. Trailing blanks and a
// comment-only tail give nothing, so exactly four statements remain.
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
    // The joined list in the failure message shows what the splitter actually produced.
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

// An empty database reads as version 0. The upgrade returns how many scripts it applied, so the
// first run must apply all of them. The second run must apply none and leave the snapshot
// unchanged, which shows that already recorded scripts are not run again.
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
    // Applying only the first script gives a database at that script's version. The row inserted
    // next must survive when the remaining all.size() - 1 scripts are applied.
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
    // The final version check expects this database to start at the last built-in version, so only
    // the appended script is pending.
    TestDatabase database;
    {
        Transaction tx(database.connection());
        tx.execute(QStringLiteral("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (1, 'ROMA')"));
        tx.commit();
    }
    Connection& connection = database.connection();
    const QStringList before = metadataSnapshot(connection);
    QList<SchemaRunner::Script> scripts = SchemaRunner::builtInScripts();
    // The extra script takes the next version, e.g. last 5 gives 6 and "6_prova.sql". Its first
    // two statements succeed and the third fails on a missing table, so the test can see that the
    // CREATE and the ALTER are both undone.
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
    // The snapshot comparison shows that the EXTRA column is gone, tableExists shows that NUOVA
    // was not kept, and the count shows that the row inserted beforehand survived.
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
        // A version row five past the latest makes the database look newer than this program. The
        // upgrade must refuse with a "più recente" reason and change no metadata.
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

// A database as an older program left it: the first script only, and a row of the shop's.
void makeOld(TestDatabase& database)
{
    // The connection is closed at the end so that nothing opened here stays open for the upgrade
    // that follows.
    SchemaRunner(SchemaRunner::builtInScripts().mid(0, 1)).upgrade(database.connection());
    Transaction tx(database.connection());
    tx.execute(QStringLiteral("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (7, 'FORLÌ')"));
    tx.commit();
    database.connection().close();
}

// One step of an upgrade as the upgrading process tells it.
struct Step
{
    // stage is one of the words parse accepts. done and total are the two numbers after it, e.g.
    // "statement 3 7" gives done 3 and total 7.
    QString stage;
    int done = 0;
    int total = 0;
};

// The program's upgrade at connect, in a process of its own that can be killed like the real one.
class UpgradeProcess
{
public:
    explicit UpgradeProcess(const ConnectionProfile& profile)
    {
        // The child gets "server host path" or "embedded path" as arguments. The password travels
        // in an environment variable, not on the command line.
        if (profile.mode == ConnectionProfile::Mode::Server)
            m_arguments = QStringList{QStringLiteral("server"), profile.host, profile.databasePath};
        else
            m_arguments = QStringList{QStringLiteral("embedded"), profile.databasePath};
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("VELMORA_DB_PASSWORD"), profile.password);
    }

    // Runs the upgrade one step at a time and kills it (SIGKILL) while it waits after the first step `cut` accepts.
    // False when the upgrade ended before such a step.
    bool killAt(const std::function<bool(const Step&)>& cut)
    {
        // Any line that is not a step ends the loop, such as the final "applied ..." or "error
        // ..." line. Each step that is not cut is answered with a newline so the child moves on.
        // Waits are bounded at 60 s.
        QProcess process;
        start(process, true);
        QString line;
        while (readLine(process, line)) {
            const std::optional<Step> step = parse(line);
            if (!step)
                break;
            if (cut(*step)) {
                process.kill();
                process.waitForFinished(60000);
                return true;
            }
            process.write("\n");
        }
        process.waitForFinished(60000);
        return false;
    }

    // Runs the upgrade to its end: the last line ("applied N restored R", or "error ...") and the steps before it.
    QString run(QList<Step>* steps = nullptr)
    {
        // Without --step the child never waits for input. The last line read is kept whatever it
        // is, and steps are collected only when a list is passed.
        QProcess process;
        start(process, false);
        QString line;
        QString last;
        while (readLine(process, line)) {
            last = line;
            if (const std::optional<Step> step = parse(line); step && steps)
                steps->append(*step);
        }
        process.waitForFinished(60000);
        return last;
    }

private:
    void start(QProcess& process, bool stepByStep)
    {
        process.setProcessEnvironment(m_environment);
        // The child's stderr goes to the test's own stderr, so stdout carries only the protocol
        // lines that readLine parses.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments = m_arguments;
        if (stepByStep)
            arguments << QStringLiteral("--step");
        // VELMORA_UPGRADE_CHILD must expand to a string literal holding the child program's path.
        process.start(QStringLiteral(VELMORA_UPGRADE_CHILD), arguments);
        if (!process.waitForStarted(60000))
            ADD_FAILURE() << "the upgrade process did not start";
    }

    // Generous bounds: they only keep a broken run from hanging the test.
    static bool readLine(QProcess& process, QString& line)
    {
        // Waits until a whole line is buffered. A 120 s stretch with no data, or the child closing
        // its output, ends the wait. It returns false when no complete line is left, and trimming
        // drops the newline.
        while (!process.canReadLine())
            if (!process.waitForReadyRead(120000))
                break;
        if (!process.canReadLine())
            return false;
        line = QString::fromUtf8(process.readLine()).trimmed();
        return true;
    }

    static std::optional<Step> parse(const QString& line)
    {
        // "statement 3 7" yields {statement, 3, 7}. "applied 2 restored 1" yields nullopt because
        // "applied" is not a stage. A non-numeric count reads as 0.
        const QStringList parts = line.split(u' ');
        static const QStringList stages = {QStringLiteral("starting"),        QStringLiteral("restored"),
                                           QStringLiteral("copy-saved"),      QStringLiteral("statement"),
                                           QStringLiteral("script-recorded"), QStringLiteral("completed")};
        if (parts.size() < 3 || !stages.contains(parts[0]))
            return std::nullopt;
        return Step{parts[0], parts[1].toInt(), parts[2].toInt()};
    }

    QStringList m_arguments;
    QProcessEnvironment m_environment;
};

// Where an upgrading program is killed, once or in two successive starts, and what the start after that must find.
struct Interruption
{
    // cuts holds one predicate per killed start, used in order. alreadyUpgraded means the last
    // start finds nothing left to apply.
    const char* what;
    QList<std::function<bool(const Step&)>> cuts;
    bool restoresCopy; // the last start puts the copy of the interrupted upgrade back
    bool alreadyUpgraded;
};

int firstPendingScriptStatements()
{
    // Index 1 is the first script that a database from makeOld still needs, so this counts the
    // statements of the first script the child applies.
    return int(SqlScript::statements(SchemaRunner::builtInScripts().at(1).text).size());
}

// stage builds a predicate on the step name. statement matches the "statement" step whose done
// equals which(total), e.g. total / 2 with total 7 matches done 3.
const auto stage = [](const char* name) { return [=](const Step& s) { return s.stage == QLatin1String(name); }; };
const auto statement = [](const std::function<int(int)>& which) {
    return [=](const Step& s) { return s.stage == QLatin1String("statement") && s.done == which(s.total); };
};

std::vector<Interruption> interruptions()
{
    const int first = firstPendingScriptStatements();
    const auto halfway = statement([](int total) { return total / 2; });
    const auto firstStatement = statement([](int) { return 1; });
    // The expected outcomes say the copy is put back only when the killed start had already
    // changed the database. Killing just after the copy was restored leaves nothing to restore
    // again. Killing after "completed" leaves a database already at the last version.
    return {
        {"before anything was done", {stage("starting")}, false, false},
        {"with the copy saved and no script begun", {stage("copy-saved")}, false, false},
        {"after the first statement", {firstStatement}, true, false},
        {"after a script's last statement, its version not recorded",
         {statement([=](int) { return first; })},
         true,
         false},
        {"after a script was recorded", {stage("script-recorded")}, true, false},
        {"halfway through", {halfway}, true, false},
        {"after the last script, before the copy was removed", {stage("completed")}, false, true},
        {"halfway, then again just after the copy was put back", {halfway, stage("restored")}, false, false},
        {"halfway, then again upgrading from the copy put back", {halfway, firstStatement}, true, false},
    };
}

TEST_F(SchemaRunnerTest, KilledUpgradeEndsUpgradedAtTheNextStartNeverStuck)
{
    const QList<SchemaRunner::Script> all = SchemaRunner::builtInScripts();
    ASSERT_GE(all.size(), 3) << "the interruptions need at least two scripts to apply";
    QStringList expected;
    {
        // The reference schema comes from an uninterrupted upgrade of the same old database. Any
        // copy left under the first script's version is removed so it cannot affect the killed
        // runs.
        TestDatabase reference(TestDatabase::Content::Empty);
        makeOld(reference);
        SchemaRunner().upgrade(reference.connection());
        expected = metadataSnapshot(reference.connection());
        QFile::remove(SchemaRunner::copyPath(reference.profile(), all.first().version));
    }

    for (const Interruption& interruption : interruptions()) {
        SCOPED_TRACE(interruption.what);
        TestDatabase database(TestDatabase::Content::Empty);
        makeOld(database);
        UpgradeProcess process(database.profile());
        for (const auto& cut : interruption.cuts)
            ASSERT_TRUE(process.killAt(cut)) << "the upgrade ended before the point where it should be killed";

        QList<Step> steps;
        const QString outcome = process.run(&steps);
        // All scripts but the first are expected to be applied at the last start, unless the
        // killed start had already finished them.
        const int applied = interruption.alreadyUpgraded ? 0 : int(all.size()) - 1;
        EXPECT_EQ(outcome.toStdString(),
                  QStringLiteral("applied %1 restored %2").arg(applied).arg(interruption.restoresCopy).toStdString());
        const bool restored =
            std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.stage == u"restored"; });
        EXPECT_EQ(restored, interruption.restoresCopy);

        Connection& connection = database.connection();
        EXPECT_EQ(SchemaRunner::installedVersion(connection), all.last().version);
        EXPECT_EQ(metadataSnapshot(connection).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        {
            Transaction tx(connection, {.readOnly = true});
            const auto row = tx.selectOne(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE CODICE = 7"));
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(row->value(0).toString(), QStringLiteral("FORLÌ"));
        }
        SchemaRunner again;
        // A further runner on the same connection must apply nothing and must not report restoring
        // a copy.
        EXPECT_EQ(again.upgrade(connection), 0);
        EXPECT_FALSE(again.restoredInterruptedUpgrade()) << "the finished upgrade is still recorded as running";
        connection.close();

        const QString copy = SchemaRunner::copyPath(database.profile(), all.first().version);
        // In server mode the copy file is removed by the test itself. In embedded mode neither the
        // copy nor its ".parziale" file may be left beside the database.
        if (TestDatabase::serverMode()) {
            QFile::remove(copy);
        } else {
            EXPECT_FALSE(QFileInfo::exists(copy)) << "a stale copy stayed beside the database";
            EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".parziale")));
        }
    }
}

TEST_F(SchemaRunnerTest, InterruptedUpgradeIsNotPutBackUnderAnotherWorkstation)
{
    if (!TestDatabase::serverMode())
        GTEST_SKIP() << "only a server has other workstations";
    const QList<SchemaRunner::Script> all = SchemaRunner::builtInScripts();
    TestDatabase database(TestDatabase::Content::Empty);
    makeOld(database);
    struct Crash
    {
    };
    {
        Connection crashing;
        crashing.open(database.profile());
        SchemaRunner runner;
        // Throwing from the observer at the third applied statement stops the upgrade midway as a
        // crash would. The crashing connection is then dropped at the end of the block.
        runner.setObserver([](const SchemaRunner::Progress& p) {
            if (p.stage == SchemaRunner::Progress::Stage::StatementApplied && p.done == 3)
                throw Crash{};
        });
        EXPECT_THROW(runner.upgrade(crashing), Crash);
    }

    Connection other;
    other.open(database.profile());
    Connection mine;
    mine.open(database.profile());
    try {
        // With another connection open, the upgrade must refuse with this exact reason. The other
        // connection must still see the first script's version, which shows the copy was not put
        // back under it.
        SchemaRunner().upgrade(mine);
        FAIL() << "the copy was put back while another workstation was connected";
    } catch (const SchemaRunner::Error& e) {
        EXPECT_EQ(e.reason().toStdString(), "Un aggiornamento dell'archivio è in corso o si è interrotto: chiudere "
                                            "il programma nelle altre postazioni e riprovare.");
    }
    EXPECT_EQ(SchemaRunner::installedVersion(other), all.first().version) << "the other workstation lost its database";

    other.close();
    // The failed attempt may have closed mine, so it is reopened before the retry. With the other
    // connection gone, the retry must restore the copy and apply every pending script.
    if (!mine.isOpen())
        mine.open(database.profile());
    SchemaRunner runner;
    EXPECT_EQ(runner.upgrade(mine), all.size() - 1);
    EXPECT_TRUE(runner.restoredInterruptedUpgrade());
    Transaction tx(mine, {.readOnly = true});
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE CODICE = 7"))->value(0).toString(),
              QStringLiteral("FORLÌ"));
    QFile::remove(SchemaRunner::copyPath(database.profile(), all.first().version));
}

} // namespace
