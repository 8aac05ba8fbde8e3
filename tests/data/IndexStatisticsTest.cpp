#include "IndexStatistics.h"

#include "DbError.h"
#include "SchemaRunner.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace db;

namespace {

class IndexStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
    }
    Connection& connection() { return database->connection(); }

    void run(const QString& sql, const Params& params = {})
    {
        Transaction tx(connection());
        tx.execute(sql, params);
        tx.commit();
    }

    // Towns and customers enough for their indexes to have a selectivity, which stays 0 until recomputed.
    void fillSomeTables()
    {
        run(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN"
            " WHILE (I < 200) DO BEGIN"
            "  INSERT INTO COMUNI (DESCRIZIONE, CAP) VALUES ('COMUNE ' || :I, LPAD(MOD(:I, 50), 5, '0'));"
            "  INSERT INTO CLIENTI (NOMINATIVO, SIGLA) VALUES ('CLIENTE ' || :I, 'C' || MOD(:I, 20));"
            "  I = I + 1;"
            " END END"));
    }

    // Selectivity of the indexes of the program's tables, by name.
    std::map<QString, double> selectivities()
    {
        Transaction tx(connection(), {.readOnly = true});
        std::map<QString, double> out;
        for (const Row& r : tx.select(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), RDB$STATISTICS FROM RDB$INDICES"
                                                     " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
            out[r.value(0).toString()] = r.value(1).toDouble();
        return out;
    }

    // The last recompute set `days` before the database's clock (negative: ahead of it); NULL when empty.
    void lastRecomputeDaysAgo(const std::optional<int>& days)
    {
        if (days)
            run(QStringLiteral("UPDATE MANUTENZIONE_ARCHIVIO"
                               " SET STATISTICHE_INDICI = DATEADD(-1 * CAST(:G AS INTEGER) DAY TO CURRENT_TIMESTAMP)"),
                {{"G", *days}});
        else
            run(QStringLiteral("UPDATE MANUTENZIONE_ARCHIVIO SET STATISTICHE_INDICI = NULL"));
    }

    std::unique_ptr<TestDatabase> database;
};

// What other events (a key, a paint) see of a running pass: the indexes still to do, at every turn of the event
// loop until the pass ends.
class Watcher
{
public:
    explicit Watcher(const IndexStatistics& statistics)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &statistics] {
            seen.push_back(statistics.pending());
            if (!statistics.isRunning())
                m_timer.stop();
        });
        m_timer.start();
    }
    // The pass does one index per turn, and never two at once.
    [[nodiscard]] bool oneIndexPerTurn() const
    {
        for (size_t i = 1; i < seen.size(); ++i)
            if (seen[i - 1] - seen[i] > 1)
                return false;
        return true;
    }
    std::vector<int> seen;

private:
    QTimer m_timer;
};

TEST_F(IndexStatisticsTest, RecomputeAllGivesTheProgramsIndexesTheirSelectivityAndRecordsWhen)
{
    fillSomeTables();
    // An index switched off serves no plan.
    run(QStringLiteral("CREATE INDEX IX_PROVA_SPENTO ON COMUNI (CAP)"));
    run(QStringLiteral("ALTER INDEX IX_PROVA_SPENTO INACTIVE"));
    lastRecomputeDaysAgo(std::nullopt);
    const auto before = selectivities();
    for (const char* index : {"PK_COMUNI", "IX_COMUNI_DES", "PK_CLIENTI", "IX_CLIENTI_NOMINATIVO", "IX_CLIENTI_SIGLA"})
        ASSERT_EQ(before.at(QLatin1String(index)), 0.0) << index << ": built on an empty table, never recomputed";

    const QStringList indexes = IndexStatistics::indexes(connection());
    EXPECT_FALSE(indexes.contains(QStringLiteral("IX_PROVA_SPENTO")));
    EXPECT_TRUE(indexes.contains(QStringLiteral("IX_MOVIMENTI_MAG_CLIENTE_ANNO")));
    {
        // The system tables' indexes serve only the engine's own catalogue queries.
        Transaction tx(connection(), {.readOnly = true});
        const auto system = tx.select(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"
                                                     " WHERE RDB$RELATION_NAME STARTING WITH 'RDB$'"));
        ASSERT_FALSE(system.empty());
        for (const Row& r : system)
            EXPECT_FALSE(indexes.contains(r.value(0).toString())) << r.value(0).toString().toStdString();
    }
    EXPECT_EQ(size_t(indexes.size()), before.size() - 1) << "every other index of the program's tables";

    EXPECT_EQ(IndexStatistics::recomputeAll(connection()), indexes.size());
    const auto after = selectivities();
    // 200 distinct keys and names, 20 distinct short codes.
    const struct
    {
        const char* index;
        double selectivity;
    } expected[] = {
        {"PK_COMUNI", 1.0 / 200},       {"IX_COMUNI_DES", 1.0 / 200},
        {"PK_CLIENTI", 1.0 / 200},      {"IX_CLIENTI_NOMINATIVO", 1.0 / 200},
        {"IX_CLIENTI_SIGLA", 1.0 / 20},
    };
    for (const auto& e : expected)
        EXPECT_NEAR(after.at(QLatin1String(e.index)), e.selectivity, 1e-6) << e.index;

    EXPECT_TRUE(IndexStatistics::lastRecompute(connection()).isValid());
    EXPECT_FALSE(IndexStatistics::isDue(connection()));
}

TEST_F(IndexStatisticsTest, DueWhenNeverDoneOrOlderThanTheAge)
{
    const struct
    {
        std::optional<int> daysAgo;
        int maxAgeDays;
        bool due;
    } cases[] = {
        {std::nullopt, 7, true},
        {0, 7, false},
        {6, 7, false},
        {8, 7, true},
        // The age is the caller's.
        {6, 5, true},
        // A time ahead of the database's clock cannot be trusted.
        {-2, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.daysAgo ? *c.daysAgo : -999) << " days ago, age " << c.maxAgeDays);
        lastRecomputeDaysAgo(c.daysAgo);
        EXPECT_EQ(IndexStatistics::isDue(connection(), c.maxAgeDays), c.due);
        EXPECT_EQ(IndexStatistics::lastRecompute(connection()).isValid(), c.daysAgo.has_value());
    }
    // The row gone is as never: recording puts it back.
    run(QStringLiteral("DELETE FROM MANUTENZIONE_ARCHIVIO"));
    EXPECT_TRUE(IndexStatistics::isDue(connection()));
    IndexStatistics::recomputeAll(connection());
    EXPECT_FALSE(IndexStatistics::isDue(connection()));
}

// At connect the program must stay responsive: the pass starts from the event loop, does one index per turn of it
// and lets other events through in between.
TEST_F(IndexStatisticsTest, TheConnectPassRunsIndexByIndexFromTheEventLoop)
{
    fillSomeTables();
    lastRecomputeDaysAgo(30);
    IndexStatistics statistics(connection());
    QSignalSpy finished(&statistics, &IndexStatistics::finished);
    ASSERT_TRUE(statistics.startIfDue());
    const int total = int(IndexStatistics::indexes(connection()).size());
    EXPECT_TRUE(statistics.isRunning());
    EXPECT_EQ(statistics.pending(), total) << "nothing is done before the caller returns to the event loop";
    EXPECT_EQ(selectivities().at(QStringLiteral("IX_CLIENTI_NOMINATIVO")), 0.0);

    const Watcher watcher(statistics);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(statistics.isRunning());
    ASSERT_FALSE(watcher.seen.empty());
    EXPECT_GE(watcher.seen.front(), total - 1);
    EXPECT_TRUE(watcher.oneIndexPerTurn()) << "other events wait for one index at most";
    EXPECT_NEAR(selectivities().at(QStringLiteral("IX_CLIENTI_NOMINATIVO")), 1.0 / 200, 1e-6);
    EXPECT_FALSE(IndexStatistics::isDue(connection()));

    EXPECT_FALSE(statistics.startIfDue()) << "current now";
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(IndexStatisticsTest, APassCutShortRecordsNothingAndARestartBeginsAgain)
{
    fillSomeTables();
    lastRecomputeDaysAgo(30);
    IndexStatistics statistics(connection());
    QSignalSpy finished(&statistics, &IndexStatistics::finished);

    // Closed after a few indexes (a restore replaces the archive): the pass stops and the time stays as it was.
    ASSERT_TRUE(statistics.startIfDue());
    const int total = statistics.pending();
    while (statistics.pending() > total - 3)
        QCoreApplication::processEvents();
    connection().close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(statistics.isRunning());
    EXPECT_TRUE(IndexStatistics::isDue(connection())) << "reopened: still due";

    // Started again while running: one pass from the start, not two interleaved.
    ASSERT_TRUE(statistics.startIfDue());
    QCoreApplication::processEvents();
    ASSERT_TRUE(statistics.startIfDue());
    EXPECT_EQ(statistics.pending(), total);
    const Watcher watcher(statistics);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(watcher.oneIndexPerTurn());
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(IndexStatistics::isDue(connection()));
}

// An upgrade brings a grown archive's statistics up to date at once, old indexes included.
TEST(IndexStatisticsUpgrade, AnUpgradeRecomputesEveryIndex)
{
    REQUIRE_TEST_DATABASE();
    TestDatabase database(TestDatabase::Content::Empty);
    const QList<SchemaRunner::Script> all = SchemaRunner::builtInScripts();
    SchemaRunner(all.mid(0, all.size() - 1)).upgrade(database.connection());
    {
        Transaction tx(database.connection());
        tx.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN"
                                  " WHILE (I < 100) DO BEGIN"
                                  "  INSERT INTO CLIENTI (NOMINATIVO) VALUES ('CLIENTE ' || :I); I = I + 1;"
                                  " END END"));
        tx.commit();
    }
    const auto selectivity = [&](const char* index) {
        Transaction tx(database.connection(), {.readOnly = true});
        return tx
            .selectOne(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N"),
                       {{"N", QString::fromLatin1(index)}})
            ->value(0)
            .toDouble();
    };
    ASSERT_EQ(selectivity("IX_CLIENTI_NOMINATIVO"), 0.0);

    EXPECT_EQ(SchemaRunner().upgrade(database.connection()), 1);
    EXPECT_NEAR(selectivity("IX_CLIENTI_NOMINATIVO"), 1.0 / 100, 1e-6);
    EXPECT_FALSE(IndexStatistics::isDue(database.connection()));
}

} // namespace
