/*
 * Tests the database access layer against an empty test database. SetUp creates PROVA with one
 * column of each SQL type, FIGLIO referring to it, the sequence GEN_PROVA and the index
 * IDX_PROVA_NOME, reusing one Transaction across two commits. The tests cover exact round trips of
 * values and binding by parameter name. They also cover isolation between two transactions on one
 * connection, error codes carried by DbError, sequences and stored procedures, and query plans.
 * The last tests check that closing the connection rolls back, and that the connection counters
 * prepares() and preparedKept() show statements being reused across transactions and dropped when
 * a definition changes.
 */
#include "DbError.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class FirebirdLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        Transaction ddl(database->connection());
        ddl.executeImmediate(QStringLiteral(
            "CREATE TABLE PROVA (CODICE INTEGER NOT NULL PRIMARY KEY, IMPORTO NUMERIC(18,4), PREZZO NUMERIC(9,2),"
            " PERC DOUBLE PRECISION, GIORNO DATE, ORA TIME, MOMENTO TIMESTAMP, NOME VARCHAR(40), SIGLA CHAR(4),"
            " MEMO BLOB SUB_TYPE TEXT, DATI BLOB SUB_TYPE 0, FLAG BOOLEAN, GRANDE BIGINT)"));
        // PROVA is committed before FIGLIO refers to it. The same Transaction object is then
        // reused for the rest of the definitions.
        ddl.commit();
        ddl.executeImmediate(QStringLiteral("CREATE TABLE FIGLIO (CODICE INTEGER NOT NULL PRIMARY KEY,"
                                            " C_PROVA INTEGER REFERENCES PROVA(CODICE))"));
        ddl.executeImmediate(QStringLiteral("CREATE SEQUENCE GEN_PROVA"));
        ddl.executeImmediate(QStringLiteral("CREATE INDEX IDX_PROVA_NOME ON PROVA (NOME)"));
        ddl.commit();
    }

    Connection& connection() { return database->connection(); }
    std::unique_ptr<TestDatabase> database;
};

TEST_F(FirebirdLayer, EveryKindOfValueTravelsExactly)
{
    const QString memo = QStringLiteral("Unità di misura è già \n").repeated(5000); // a blob of several segments
    QByteArray binary;
    // 70000 bytes cycle through all 256 values, zero bytes included. Any text conversion, or
    // truncation at a zero byte, would change the blob.
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i % 256));
    // 14 integer digits plus 4 decimals make 18 digits, which fills NUMERIC(18,4) completely.
    const Money big = *Money::parse(QStringLiteral("12345678901234,5678"));
    // A leap day and 120 milliseconds check both the date and the sub-second part of TIMESTAMP.
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 120));

    Transaction tx(connection());
    tx.execute(QStringLiteral("INSERT INTO PROVA VALUES (:CODICE, :IMPORTO, :PREZZO, :PERC, :GIORNO, :ORA, :MOMENTO,"
                              " :NOME, :SIGLA, :MEMO, :DATI, :FLAG, :GRANDE)"),
               {{"CODICE", 1},
                {"IMPORTO", big},
                {"PREZZO", *Money::parse("-0,05")},
                {"PERC", 22.5},
                {"GIORNO", QDate(1999, 12, 31)},
                {"ORA", QTime(7, 5, 3)},
                {"MOMENTO", moment},
                {"NOME", QStringLiteral("Città dell'Aquila")},
                {"SIGLA", "AQ"},
                {"MEMO", memo},
                {"DATI", binary},
                {"FLAG", true},
                {"GRANDE", qint64(9007199254740993)}});
    // Row 2 sets only the key, so every other column must read back as null.
    tx.execute(QStringLiteral("INSERT INTO PROVA (CODICE) VALUES (:CODICE)"), {{"CODICE", 2}});
    tx.commit();

    Transaction reader(connection(), {.readOnly = true});
    const auto row = reader.selectOne(QStringLiteral("SELECT * FROM PROVA WHERE CODICE = :C"), {{"C", 1}});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("IMPORTO").toMoney(), big);
    EXPECT_EQ(row->value("PREZZO").toMoney(), *Money::parse("-0,05"));
    EXPECT_DOUBLE_EQ(row->value("PERC").toDouble(), 22.5);
    EXPECT_EQ(row->value("GIORNO").toDate(), QDate(1999, 12, 31));
    EXPECT_EQ(row->value("ORA").toTime(), QTime(7, 5, 3));
    EXPECT_EQ(row->value("MOMENTO").toDateTime(), moment);
    EXPECT_EQ(row->value("NOME").toString(), QStringLiteral("Città dell'Aquila"));
    EXPECT_EQ(row->value("SIGLA").toString(), QStringLiteral("AQ")) << "CHAR padding is trimmed";
    EXPECT_EQ(row->value("MEMO").toString(), memo);
    EXPECT_EQ(row->value("DATI").toByteArray(), binary);
    EXPECT_TRUE(row->value("FLAG").toBool());
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly. A conversion through
    // double would change its last digit.
    EXPECT_EQ(row->value("GRANDE").toLongLong(), qint64(9007199254740993));

    const auto empty = reader.selectOne(QStringLiteral("SELECT * FROM PROVA WHERE CODICE = 2"));
    ASSERT_TRUE(empty);
    // Starts at 1 to skip CODICE, the only column given a value.
    for (int i = 1; i < empty->size(); ++i)
        EXPECT_TRUE(empty->value(i).isNull()) << empty->names().at(i).toStdString();
}

TEST_F(FirebirdLayer, ParametersAreBoundByNameNeverPasted)
{
    Transaction tx(connection());
    // The text contains a quote, a statement separator, a comment marker and the marker text
    // :CODICE. Reading it back unchanged shows that it was bound as a value and never parsed as
    // SQL.
    const QString hostile = QStringLiteral("x'); DELETE FROM PROVA; --:CODICE");
    tx.execute(QStringLiteral("INSERT INTO PROVA (CODICE, NOME) VALUES (:CODICE, :NOME)"), {{"CODICE", 1}, {"NOME", hostile}});
    // ':NOME' is a quoted literal, so the statement has no NOME parameter and only CODICE is
    // supplied.
    tx.execute(QStringLiteral("INSERT INTO PROVA (CODICE, NOME) VALUES (:CODICE, ':NOME')"), {{"CODICE", 2}});

    // One name used twice binds both markers; a colon inside a string is text.
    Statement st(tx, QStringLiteral("SELECT CODICE, NOME FROM PROVA WHERE NOME = :N OR (CODICE = :C AND NOME <> :N)"
                                    " ORDER BY CODICE"));
    // Each distinct name is listed once, in order of first appearance. N appears twice and is
    // listed once, before C.
    EXPECT_EQ(st.parameterNames(), (QStringList{"N", "C"}));
    // The test expects the lower-case n and the leading colon of :C to match the markers N and C.
    st.bind("n", hostile);
    st.bind(":C", 2);
    st.execute();
    // Rows come back in CODICE order. Row 1 matches NOME = :N. Row 2 matches CODICE = 2 and its
    // NOME, :NOME, differs from the bound text.
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("NOME").toString(), hostile);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("NOME").toString(), QStringLiteral(":NOME"));
    EXPECT_FALSE(st.next());

    // Binding a name that the statement does not contain throws DbError.
    EXPECT_THROW(st.bind("MISSING", 1), DbError);
}

TEST_F(FirebirdLayer, TwoTransactionsLiveOnOneConnection)
{
    Transaction writer(connection());
    Transaction other(connection());
    writer.execute(QStringLiteral("INSERT INTO PROVA (CODICE, NOME) VALUES (1, 'A')"));

    const QString count = QStringLiteral("SELECT COUNT(*) FROM PROVA");
    // The writer's row is uncommitted, so the other transaction counts 0.
    EXPECT_EQ(other.selectOne(count)->value(0).toInt(), 0) << "uncommitted rows are not visible elsewhere";
    // The other transaction does not wait for the row the writer holds.
    try {
        // Either statement can be the one that fails, so three conflict codes are accepted. FAIL
        // is reached only if both succeed.
        other.execute(QStringLiteral("UPDATE PROVA SET NOME = 'B' WHERE CODICE = 1"));
        other.execute(QStringLiteral("INSERT INTO PROVA (CODICE) VALUES (1)"));
        FAIL() << "a conflicting write must fail at once";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.hasCode(codes::LockConflict) || e.hasCode(codes::UpdateConflict) ||
                    e.hasCode(codes::UniqueKey))
            << e.text().toStdString();
    }
    writer.commit();
    EXPECT_EQ(other.selectOne(count)->value(0).toInt(), 1) << "read committed sees the commit";
    // After the rollback, other is not used again.
    other.rollback();

    // A committed transaction can start again and its statements prepared earlier keep working.
    Statement st(writer, QStringLiteral("SELECT NOME FROM PROVA WHERE CODICE = :C"));
    st.bind("C", 1);
    st.execute();
    // The commit closes the open cursor, so next reports no row. Executing again, without binding
    // again, returns the committed row.
    writer.commit(); // closes the open cursor
    EXPECT_FALSE(st.next());
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toString(), "A");
}

TEST_F(FirebirdLayer, ErrorCodesAreFoundAnywhereInTheStatusVector)
{
    {
        // The trigger is created and committed in its own transaction before the inserts below
        // fire it.
        Transaction ddl(connection());
        ddl.executeImmediate(QStringLiteral(
            "CREATE TRIGGER PROVA_COPIA FOR FIGLIO AFTER INSERT AS BEGIN"
            " INSERT INTO PROVA (CODICE) VALUES (NEW.CODICE); END"));
        ddl.commit();
    }
    Transaction tx(connection());
    tx.execute(QStringLiteral("INSERT INTO PROVA (CODICE) VALUES (1)"));
    // Key 1 sets up the duplicate cases, and key 5 serves as the parent for FIGLIO.
    tx.execute(QStringLiteral("INSERT INTO PROVA (CODICE) VALUES (5)"));

    struct Case
    {
        const char* sql;
        qint64 code;
    } cases[] = {
        {"INSERT INTO PROVA (CODICE) VALUES (1)", codes::UniqueKey},
        {"INSERT INTO FIGLIO (CODICE, C_PROVA) VALUES (2, 99)", codes::ForeignKey},
        // The trigger copies the new key into PROVA, where 1 already exists: the violation arrives wrapped.
        {"INSERT INTO FIGLIO (CODICE, C_PROVA) VALUES (1, 5)", codes::UniqueKey},
    };
    // Each failing statement leaves tx usable, so the next case and the insert after the loop run
    // in the same transaction.
    for (const Case& c : cases) {
        try {
            tx.execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql << " succeeded";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.hasCode(c.code)) << c.sql << ": " << e.text().toStdString();
            EXPECT_FALSE(e.text().isEmpty());
        }
    }
    // Child 7 now refers to PROVA 5, so deleting 5 must fail with a ForeignKey error.
    tx.execute(QStringLiteral("INSERT INTO FIGLIO (CODICE, C_PROVA) VALUES (7, 5)"));
    try {
        tx.execute(QStringLiteral("DELETE FROM PROVA WHERE CODICE = 5"));
        ADD_FAILURE() << "deleting a row in use succeeded";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.hasCode(codes::ForeignKey)) << e.text().toStdString();
    }
}

TEST_F(FirebirdLayer, GeneratorsAndProcedures)
{
    {
        Transaction ddl(connection());
        ddl.executeImmediate(QStringLiteral(
            "CREATE PROCEDURE DOPPI (N INTEGER) RETURNS (I INTEGER, DOPPIO_OUT NUMERIC(18,4)) AS BEGIN"
            " I = 1; WHILE (I <= N) DO BEGIN DOPPIO_OUT = I * 2.5; SUSPEND; I = I + 1; END END"));
        ddl.executeImmediate(QStringLiteral(
            "CREATE PROCEDURE SOMMA (A NUMERIC(18,4), B NUMERIC(18,4)) RETURNS (TOTALE_OUT NUMERIC(18,4)) AS BEGIN"
            " TOTALE_OUT = A + B; END"));
        ddl.commit();
    }
    Transaction tx(connection());
    const qint64 first = tx.nextValue("GEN_PROVA");
    // Two consecutive calls differ by 1.
    EXPECT_EQ(tx.nextValue("GEN_PROVA"), first + 1);
    // A sequence name that carries extra SQL must throw DbError.
    EXPECT_THROW((void)tx.nextValue("GEN_PROVA; DROP TABLE PROVA"), DbError);

    const auto rows = tx.select(QStringLiteral("SELECT * FROM DOPPI(:N)"), {{"N", 3}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].value("DOPPIO_OUT").toMoney(), Money::fromScaled(75, 1));

    // EXECUTE PROCEDURE returns one row of output parameters, so a second next finds nothing.
    Statement exec(tx, QStringLiteral("EXECUTE PROCEDURE SOMMA(:A, :B)"));
    exec.bind("A", *Money::parse("0,1"));
    exec.bind("B", *Money::parse("0,2"));
    exec.execute();
    ASSERT_TRUE(exec.next());
    EXPECT_EQ(exec.value("TOTALE_OUT").toMoney(), *Money::parse("0,3")) << "exact, unlike doubles";
    EXPECT_FALSE(exec.next());
}

TEST_F(FirebirdLayer, PlanShowsTheIndexUsed)
{
    Transaction tx(connection());
    Statement st(tx, QStringLiteral("SELECT CODICE FROM PROVA WHERE NOME STARTING WITH :T ORDER BY NOME"));
    // STARTING WITH and ORDER BY NOME can both use the index on NOME. The plan is printed if the
    // test fails.
    EXPECT_TRUE(st.plan().contains("IDX_PROVA_NOME")) << st.plan().toStdString();
}

TEST_F(FirebirdLayer, ClosingTheConnectionEndsItsTransactions)
{
    Transaction tx(connection());
    tx.execute(QStringLiteral("INSERT INTO PROVA (CODICE) VALUES (1)"));
    // Closing while tx has an uncommitted insert must leave tx inactive. The count of 0 in a new
    // transaction shows that the insert was rolled back rather than committed.
    connection().close();
    EXPECT_FALSE(tx.isActive());
    connection();
    Transaction again(connection());
    EXPECT_EQ(again.selectOne("SELECT COUNT(*) FROM PROVA")->value(0).toInt(), 0) << "rolled back";
}

TEST_F(FirebirdLayer, AQueryRunAgainReusesItsPreparedStatementAndDefinitionsStillWork)
{
    {
        Transaction tx(connection());
        tx.execute(QStringLiteral("INSERT INTO PROVA (CODICE, NOME) VALUES (1, 'UNO')"));
        tx.commit();
    }
    const QString query = QStringLiteral("SELECT NOME FROM PROVA WHERE CODICE = :C");
    // prepares() counts statement preparations on this connection, and the test compares its
    // differences from this starting value.
    const quint64 prima = connection().prepares();
    // Five transactions run the same text, and the counter must grow by 1 only.
    for (int i = 0; i < 5; ++i) {
        // A new transaction each time, as a list's reading transaction after a save.
        Transaction tx(connection(), {.readOnly = true});
        EXPECT_EQ(tx.selectOne(query, {{"C", 1}})->value(0).toString(), QStringLiteral("UNO"));
    }
    EXPECT_EQ(connection().prepares() - prima, 1u) << "prepared once, then taken from the kept statements";

    // Two open at once with the same text: each has its own statement, and both are kept afterwards.
    {
        Transaction tx(connection(), {.readOnly = true});
        Statement a(tx, query);
        // a and b are open at once, so they cannot share one statement. The second one adds a
        // prepare, for a total of 2.
        Statement b(tx, query);
        a.bind(QStringLiteral("C"), 1);
        b.bind(QStringLiteral("C"), 1);
        a.execute();
        b.execute();
        ASSERT_TRUE(a.next());
        ASSERT_TRUE(b.next());
    }
    EXPECT_EQ(connection().prepares() - prima, 2u);

    // A kept statement holds PROVA in use: changing its definition drops the kept ones first, through either way of
    // running a definition.
    {
        Transaction ddl(connection());
        ddl.executeImmediate(QStringLiteral("ALTER TABLE PROVA ADD NUOVA INTEGER"));
        ddl.commit();
        // Once the definition has been changed, no statement remains kept.
        EXPECT_EQ(connection().preparedKept(), 0u);
    }
    {
        // Prepares and keeps one statement again, so the ALTER run through execute below also has
        // a kept statement to drop first.
        Transaction tx(connection(), {.readOnly = true});
        (void)tx.selectOne(query, {{"C", 1}});
    }
    {
        Transaction ddl(connection());
        ddl.execute(QStringLiteral("ALTER TABLE PROVA DROP NUOVA"));
        ddl.commit();
    }
    Transaction tx(connection(), {.readOnly = true});
    // PROVA has its original 13 columns again after NUOVA is added and dropped. The select must
    // report that shape, not a stale one.
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT * FROM PROVA WHERE CODICE = 1"))->size(), 13) << "the new shape";
}

} // namespace
