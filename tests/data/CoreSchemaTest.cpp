/*
 * Runs the core schema checks against a fresh TestDatabase that SetUp builds for each test, after
 * REQUIRE_TEST_DATABASE. The first test runs INIZIALIZZA_DB twice. It then expects one
 * VALORIDEFAULT row, one ANNO row and six CAUSALI_MAGAZZINO rows, and it expects values the user
 * changed to survive a later run. The second test expects an ANNO row that MOVIMENTI_MAG refers to
 * to resist deletion. The third expects text written to COMUNI and CLIENTI to be stored
 * upper-cased with its accents. The helpers each open and close their own transaction, so every
 * check reads committed data.
 */
#include "DbError.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace db;

namespace {

class CoreSchema : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
    }
    // Each call runs the procedure in its own committed transaction, so two calls in a row make
    // the second run see the first run's committed rows.
    void initialise()
    {
        Transaction tx(database->connection());
        tx.execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
        tx.commit();
    }
    // Returns column 0 of the single row as an int. It is also used for non-count scalars such as
    // MIN(ANNO).
    int count(const QString& sql)
    {
        Transaction tx(database->connection(), {.readOnly = true});
        return tx.selectOne(sql)->value(0).toInt();
    }
    std::unique_ptr<TestDatabase> database;
};

TEST_F(CoreSchema, InitialisationIsIdempotentAndKeepsWhatTheUserChanged)
{
    // Two runs in a row. The counts below must equal those of a single run, which shows that the
    // procedure adds no duplicates.
    initialise();
    initialise();
    EXPECT_EQ(count("SELECT COUNT(*) FROM VALORIDEFAULT"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANNO"), 1);
    EXPECT_EQ(count("SELECT MIN(ANNO) FROM ANNO"), QDate::currentDate().year());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CAUSALI_MAGAZZINO"), 6);

    Transaction tx(database->connection());
    // The LEFT JOIN keeps the settings row even when C_UNITAMISURA matches no UNITAMISURA row. In
    // that case UNITA is null and the PZ check fails, instead of the select returning nothing.
    const auto settings = tx.selectOne(QStringLiteral(
        "SELECT V.*, U.DESCRIZIONE AS UNITA FROM VALORIDEFAULT V LEFT JOIN UNITAMISURA U ON U.CODICE = V.C_UNITAMISURA"));
    ASSERT_TRUE(settings);
    const struct
    {
        const char* column;
        const char* expected;
    } flags[] = {{"ARTICOLI_MISURE", "S"},       {"UTILIZZOCODBARREART", "N"}, {"UTILIZZOCODBARREARTDETT", "S"},
                 {"BARRAAIUTO", "S"},            {"PRIVACY", "N"},             {"UNITA", "PZ"}};
    // The column name is streamed into each failure, so a mismatch reports which flag differs.
    for (const auto& f : flags)
        EXPECT_EQ(settings->value(f.column).toString(), QString::fromLatin1(f.expected)) << f.column;
    EXPECT_DOUBLE_EQ(settings->value("ALIQUOTAIVA").toDouble(), 22.0);
    const int prefix = settings->value("PREFISSOCODBARREART").toInt();
    EXPECT_TRUE(prefix >= 200 && prefix <= 299) << prefix;
    // These columns must be filled, because the next test takes C_CAUSALE_VENDITA from here for a
    // movement.
    for (const char* reason : {"C_CAUSALE_ACQUISTO", "C_CAUSALE_VENDITA", "C_CAUSALE_FATTURA"})
        EXPECT_FALSE(settings->value(reason).isNull()) << reason;

    // BARRAAIUTO was S after initialisation. Once it is set to N and RICARICO to 45, the third run
    // must leave both values as the user set them.
    tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET RICARICO = 45, BARRAAIUTO = 'N'"));
    tx.commit();
    initialise();
    Transaction check(database->connection());
    const auto after = check.selectOne(QStringLiteral("SELECT RICARICO, BARRAAIUTO FROM VALORIDEFAULT"));
    EXPECT_DOUBLE_EQ(after->value("RICARICO").toDouble(), 45.0);
    EXPECT_EQ(after->value("BARRAAIUTO").toString(), QStringLiteral("N"));
}

TEST_F(CoreSchema, AFiscalYearInUseCannotBeDeleted)
{
    initialise();
    const int year = QDate::currentDate().year();
    Transaction tx(database->connection());
    // The previous year is added as an unused row. Once its delete succeeds, only the current
    // year's row remains, which gives the count of 1 at the end.
    tx.execute(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (:A)"), {{"A", year - 1}});
    const auto reason = tx.selectOne(QStringLiteral("SELECT C_CAUSALE_VENDITA FROM VALORIDEFAULT"));
    tx.execute(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE) VALUES (:A, :D, 1, :C)"),
               {{"A", year}, {"D", QDate::currentDate()}, {"C", reason->value(0)}});
    tx.commit();

    try {
        // FAIL() ends the test if no exception is thrown. The test expects a ForeignKey DbError
        // because the movement inserted above uses this year.
        tx.execute(QStringLiteral("DELETE FROM ANNO WHERE ANNO = :A"), {{"A", year}});
        FAIL() << "a year with movements was deleted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.hasCode(codes::ForeignKey)) << e.text().toStdString();
    }
    // The failed delete's transaction is rolled back, and the same Transaction object is then used
    // for the next delete.
    tx.rollback();
    tx.execute(QStringLiteral("DELETE FROM ANNO WHERE ANNO = :A"), {{"A", year - 1}});
    tx.commit();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANNO"), 1);
}

TEST_F(CoreSchema, UpperCaseTextsAreStoredUpperCaseWithTheirAccents)
{
    // No initialise here, so only the rows inserted below exist and each select returns exactly
    // them.
    Transaction tx(database->connection());
    tx.execute(QStringLiteral("INSERT INTO COMUNI (DESCRIZIONE, SIGLAPROVINCIA) VALUES (:D, :P)"),
               {{"D", QStringLiteral("forlì")}, {"P", "fc"}});
    tx.execute(QStringLiteral("INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO) VALUES (:N, :I)"),
               {{"N", QStringLiteral("niccolò rossi")}, {"I", QStringLiteral("via della città 1")}});
    const auto town = tx.selectOne(QStringLiteral("SELECT DESCRIZIONE, SIGLAPROVINCIA, CODICE FROM COMUNI"));
    EXPECT_EQ(town->value(0).toString(), QStringLiteral("FORLÌ"));
    EXPECT_EQ(town->value(1).toString(), QStringLiteral("FC"));
    EXPECT_FALSE(town->value(2).isNull()) << "the key comes from the generator when none is given";
    const auto customer = tx.selectOne(QStringLiteral("SELECT NOMINATIVO, INDIRIZZO, ATTIVO FROM CLIENTI"));
    EXPECT_EQ(customer->value(0).toString(), QStringLiteral("NICCOLÒ ROSSI"));
    EXPECT_EQ(customer->value(1).toString(), QStringLiteral("VIA DELLA CITTÀ 1"));
    // ATTIVO is not given in the insert, so the S comes from the schema itself.
    EXPECT_EQ(customer->value(2).toString(), QStringLiteral("S"));
}

} // namespace
