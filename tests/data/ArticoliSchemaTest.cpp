/*
 * Runs the article part of the database schema against a test database: views and derived columns,
 * index use, bar code generation, first sizes and plain mode, and the procedure that lists an
 * article's movements. ArticoliBase makes a new TestDatabase for each test. `options` runs
 * INIZIALIZZA_DB and then changes the options row, `newArticle` and `newSize` insert rows and
 * return the codes the server assigned, and `readsOf` reads the server's record counters for this
 * connection. Index use is shown in two ways: by the plan text the server prepares, and by
 * comparing those counters before and after a query, so that a full scan shows up as sequential
 * reads. Every check sends SQL through Transaction and Statement and compares the rows returned or
 * the DbError raised.
 */
#include "DbError.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <cstring>
#include <gtest/gtest.h>

using namespace db;

namespace {

// The text is parsed with Money::parse and dereferenced directly, so callers pass literals that
// parse, written with a decimal comma as in "3,5".
Money money(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// EAN-13 check digit, written here independently of the database's.
QString withCheckDigit(const QString& body)
{
    // Weights alternate 1 and 3 from the first digit over the first 12 characters, so the body
    // needs at least 12 digits; for 800123456789 the sum is 103 and the digit is 7.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += body[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    // The outer % 10 turns a sum ending in 0 into the digit 0 rather than 10, as for 000000000000.
    return body + QString::number((10 - sum % 10) % 10);
}

class ArticoliBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
    }
    Connection& connection() { return database->connection(); }

    // The options row, with the given columns changed.
    void options(const Params& changes = {})
    {
        Transaction tx(connection());
        // INIZIALIZZA_DB runs first so the options row exists before any change; each change sets
        // one column of VALORIDEFAULT with no WHERE, so it applies to every row of that table, and
        // all of it is committed together.
        tx.execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
        for (const auto& [column, value] : changes)
            tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET %1 = :V").arg(column), {{"V", value}});
        tx.commit();
    }

    // The server assigns the code and RETURNING hands it back; a default Value leaves the bar code
    // NULL.
    static int newArticle(Transaction& tx, const QString& description, const Value& barCode = {})
    {
        return tx
            .selectOne(
                QStringLiteral("INSERT INTO ARTICOLI (DESCRIZIONE, CODICEBARRE) VALUES (:D, :CB) RETURNING CODICE"),
                {{"D", description}, {"CB", barCode}})
            ->value(0)
            .toInt();
    }
    // A size is tied to its article by C_ARTICOLO; its name may be a NULL Value, which the
    // DESCRIZIONE_MISURA cases use.
    static int newSize(Transaction& tx, int article, const Value& name, const Value& barCode = {})
    {
        return tx
            .selectOne(QStringLiteral("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, MISURA, CODICEBARRE)"
                                      " VALUES (:A, :M, :CB) RETURNING CODICE"),
                       {{"A", article}, {"M", name}, {"CB", barCode}})
            ->value(0)
            .toInt();
    }

    // Records read sequentially, that is by full scans, and records read through indexes.
    struct Reads
    {
        qint64 sequential = 0;
        qint64 indexed = 0;
    };
    // Records this connection has read from a table so far, as the server counts them.
    Reads readsOf(const QString& table)
    {
        // A new read-only transaction on each call takes a fresh monitoring snapshot, which the
        // server keeps unchanged within one transaction; CURRENT_CONNECTION limits the counters to
        // this attachment alone.
        Transaction tx(connection(), {.readOnly = true});
        const auto row =
            tx.selectOne(QStringLiteral("SELECT R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS"
                                        " FROM MON$ATTACHMENTS A"
                                        " JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID"
                                        " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID"
                                        " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = :T"),
                         {{"T", table}});
        // No row means the table has not been read on this connection yet, which counts as zero of
        // both kinds.
        return row ? Reads{row->value(0).toLongLong(), row->value(1).toLongLong()} : Reads{};
    }

    std::unique_ptr<TestDatabase> database;
};

// ---------------------------------------------------------------------------------------------------------------
// Views, DESCRIZIONE_MISURA and indexes

using ArticoliSchema = ArticoliBase;

TEST_F(ArticoliSchema, ViewsExposeEveryColumnTheWindowsRead)
{
    const struct
    {
        const char* view;
        QStringList columns;
    } views[] = {
        {"ARTICOLI_MISURE", {"C_ARTICOLO",          "C_ARTICOLO_DETT", "DESCRIZIONE",    "MISURA",
                             "DESCRIZIONE_MISURA",  "SIGLA",           "CODICEBARRE",    "NOTE",
                             "C_UNITAMISURA",       "DES_UNITAMISURA", "C_FORNITORE",    "DES_FORNITORE",
                             "C_CATEGORIA",         "PERCORSOFOTO",    "ATTIVO",         "PREZZOACQUISTO",
                             "PREZZOACQUISTONETTO", "PREZZOVENDITA",   "PREZZOPUBBLICO", "PERC_IVA",
                             "SCONTOVENDITA",       "QUANTITA",        "QUANTITAACQ",    "QUANTITAVEN"}},
        {"ARTICOLI_MISURE_CB",
         {"C_ARTICOLO",     "DESCRIZIONE",         "CODICEBARRE",   "SIGLA",           "C_UNITAMISURA",
          "C_FORNITORE",    "C_CATEGORIA",         "PERCORSOFOTO",  "C_ARTICOLO_DETT", "MISURA",
          "PREZZOACQUISTO", "PREZZOACQUISTONETTO", "PREZZOVENDITA", "PREZZOPUBBLICO",  "PERC_IVA",
          "SCONTOVENDITA",  "DESCRIZIONE_MISURA",  "QUANTITA",      "QUANTITAACQ",     "QUANTITAVEN"}},
    };
    // Column names come from RDB$RELATION_FIELDS, trimmed of the padding that system names carry;
    // each listed column must be present, and a view may have more.
    Transaction tx(connection(), {.readOnly = true});
    for (const auto& v : views) {
        QStringList present;
        for (const Row& r : tx.select(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"
                                                     " WHERE RDB$RELATION_NAME = :V"),
                                      {{"V", v.view}}))
            present << r.value(0).toString();
        for (const QString& column : v.columns)
            EXPECT_TRUE(present.contains(column)) << v.view << " lacks " << column.toStdString();
    }
    // The stock quantities keep four decimals: half a unit sold is not truncated.
    const auto scale = tx.selectOne(
        QStringLiteral("SELECT F.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                       "RF.RDB$FIELD_SOURCE"
                       " WHERE RF.RDB$RELATION_NAME = 'ARTICOLI_MISURE' AND RF.RDB$FIELD_NAME = 'QUANTITA'"));
    EXPECT_EQ(scale->value(0).toInt(), -4);
}

TEST_F(ArticoliSchema, DescrizioneMisuraFollowsTheDescriptionAndTheSizeName)
{
    // Each case gives the article's description, the size name or nullptr for NULL, and
    // DESCRIZIONE_MISURA as the view must show it: upper case, spaces around the size trimmed, a
    // NULL size leaving the description alone, and accented letters upper-cased too.
    const struct
    {
        const char* description;
        const char* size;
        const char* expected;
    } cases[] = {
        {"maglia cotone", "xl", "MAGLIA COTONE XL"},
        {"maglia cotone", nullptr, "MAGLIA COTONE"},
        {"maglia cotone", "  taglia unica ", "MAGLIA COTONE TAGLIA UNICA"},
        {"caffè perù", "è già", "CAFFÈ PERÙ È GIÀ"},
    };
    Transaction tx(connection());
    for (const auto& c : cases) {
        // Each case gets its own article and size, so the view row is found by both codes.
        const int article = newArticle(tx, QString::fromUtf8(c.description));
        const int size = newSize(tx, article, c.size ? Value(QString::fromUtf8(c.size)) : Value());
        const auto row = tx.selectOne(QStringLiteral("SELECT DESCRIZIONE_MISURA FROM ARTICOLI_MISURE"
                                                     " WHERE C_ARTICOLO = :A AND C_ARTICOLO_DETT = :M"),
                                      {{"A", article}, {"M", size}});
        ASSERT_TRUE(row) << c.expected;
        EXPECT_EQ(row->value(0).toString(), QString::fromUtf8(c.expected));
    }

    // Two articles share the description pantalone; renaming the first must rewrite its own sizes
    // only.
    const int article = newArticle(tx, QStringLiteral("pantalone"));
    const int small = newSize(tx, article, "s");
    const int large = newSize(tx, article, "l");
    const int other = newSize(tx, newArticle(tx, QStringLiteral("pantalone")), "s");
    // The value is read from ARTICOLI_DETT itself, not through the view, so the server must store
    // it and keep it in step on each change.
    auto text = [&](int size) {
        return tx
            .selectOne(QStringLiteral("SELECT DESCRIZIONE_MISURA FROM ARTICOLI_DETT WHERE CODICE = :M"), {{"M", size}})
            ->value(0)
            .toString();
    };
    tx.execute(QStringLiteral("UPDATE ARTICOLI SET DESCRIZIONE = 'jeans' WHERE CODICE = :A"), {{"A", article}});
    EXPECT_EQ(text(small), QStringLiteral("JEANS S"));
    EXPECT_EQ(text(large), QStringLiteral("JEANS L"));
    EXPECT_EQ(text(other), QStringLiteral("PANTALONE S")) << "another article's size is not touched";
    tx.execute(QStringLiteral("UPDATE ARTICOLI_DETT SET MISURA = 'xxl' WHERE CODICE = :M"), {{"M", large}});
    EXPECT_EQ(text(large), QStringLiteral("JEANS XXL"));
    // A change to a column other than the description must leave the stored text as it was.
    tx.execute(QStringLiteral("UPDATE ARTICOLI SET PREZZOPUBBLICO = 5 WHERE CODICE = :A"), {{"A", article}});
    EXPECT_EQ(text(small), QStringLiteral("JEANS S")) << "other changes of the article keep it";
}

TEST_F(ArticoliSchema, SearchesAndListOrderingRunOnIndexes)
{
    // The plan must name the index, with ORDER before it where the index gives the list's order;
    // the scanner view's prefix search appears twice because its plan must use both the sizes' bar
    // code index and the articles' one.
    const struct
    {
        const char* sql;
        const char* index;
    } cases[] = {
        {"SELECT * FROM ARTICOLI_MISURE WHERE DESCRIZIONE_MISURA STARTING WITH :T ORDER BY DESCRIZIONE_MISURA",
         "IX_ARTICOLI_DETT_DESMISURA"},
        {"SELECT * FROM ARTICOLI_MISURE ORDER BY DESCRIZIONE_MISURA", "ORDER IX_ARTICOLI_DETT_DESMISURA"},
        {"SELECT * FROM ARTICOLI_MISURE WHERE CODICEBARRE = :T", "IX_ARTICOLI_DETT_CODICEBARRE"},
        {"SELECT * FROM ARTICOLI_MISURE_CB WHERE CODICEBARRE STARTING WITH :T", "IX_ARTICOLI_DETT_CODICEBARRE"},
        {"SELECT * FROM ARTICOLI_MISURE_CB WHERE CODICEBARRE STARTING WITH :T", "IX_ARTICOLI_CODICEBARRE"},
        {"SELECT * FROM ARTICOLI_DETT WHERE CODICEBARRE STARTING WITH :T", "IX_ARTICOLI_DETT_CODICEBARRE"},
        {"SELECT * FROM ARTICOLI_DETT WHERE SIGLA STARTING WITH :T", "IX_ARTICOLI_DETT_SIGLA"},
        {"SELECT * FROM ARTICOLI WHERE DESCRIZIONE STARTING WITH :T", "IX_ARTICOLI_DESCRIZIONE"},
        {"SELECT * FROM ARTICOLI ORDER BY DESCRIZIONE", "ORDER IX_ARTICOLI_DESCRIZIONE"},
        {"SELECT * FROM ARTICOLI ORDER BY DESCRIZIONE DESC", "ORDER IX_ARTICOLI_DESCRIZIONE_DESC"},
        {"SELECT * FROM ARTICOLI WHERE SIGLA STARTING WITH :T", "IX_ARTICOLI_SIGLA"},
        {"SELECT * FROM ARTICOLI WHERE CODICEBARRE STARTING WITH :T", "IX_ARTICOLI_CODICEBARRE"},
        {"SELECT * FROM ARTICOLI WHERE C_FORNITORE = :T", "FK_ARTICOLI_FORNITORE"},
        {"SELECT * FROM ARTICOLI WHERE C_CATEGORIA = :T", "FK_ARTICOLI_CATEGORIA"},
        {"SELECT * FROM ARTICOLI WHERE C_FAMIGLIA = :T", "FK_ARTICOLI_FAMIGLIA"},
        {"SELECT * FROM ARTICOLI WHERE C_MAGAZZINO = :T", "FK_ARTICOLI_MAGAZZINO"},
    };
    Transaction tx(connection(), {.readOnly = true});
    for (const auto& c : cases) {
        // The statement is only prepared, never executed, so plan() reports how the server would
        // run it; NATURAL in a plan means a table read in full.
        Statement st(tx, QString::fromLatin1(c.sql));
        const QString plan = st.plan();
        EXPECT_TRUE(plan.contains(QLatin1String(c.index))) << c.sql << "\n" << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("NATURAL"))) << c.sql << "\n" << plan.toStdString();
    }
}

// 2,000 articles of 3 sizes each; a prefix naming one article reads its sizes, not the table.
TEST_F(ArticoliSchema, PrefixSearchesReadOnlyTheMatchingSizes)
{
    {
        Transaction tx(connection());
        // Makes 2,000 articles named ARTICOLO followed by four digits, each with sizes M0 to M2
        // whose bar code is 29 followed by I * 10 + J padded to 11 digits: article 1234, size 1
        // gets 2900000012341.
        tx.execute(QStringLiteral(
            "EXECUTE BLOCK AS"
            " DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE A INTEGER;"
            " BEGIN"
            "  WHILE (I < 2000) DO BEGIN"
            "   INSERT INTO ARTICOLI (DESCRIZIONE) VALUES ('ARTICOLO ' || LPAD(:I, 4, '0')) RETURNING CODICE INTO :A;"
            "   J = 0;"
            "   WHILE (J < 3) DO BEGIN"
            "    INSERT INTO ARTICOLI_DETT (C_ARTICOLO, MISURA, CODICEBARRE)"
            "    VALUES (:A, 'M' || :J, '29' || LPAD(:I * 10 + :J, 11, '0'));"
            "    J = J + 1;"
            "   END"
            "   I = I + 1;"
            "  END"
            " END"));
        tx.commit();
    }
    // The 12-digit prefix 290000001234 matches exactly the three sizes of article 1234, since only
    // the last digit, J from 0 to 2, varies; the full code matches one.
    const struct
    {
        const char* sql;
        const char* prefix;
        int rows;
    } cases[] = {
        {"SELECT * FROM ARTICOLI_MISURE WHERE DESCRIZIONE_MISURA STARTING WITH :T ORDER BY DESCRIZIONE_MISURA",
         "ARTICOLO 1234", 3},
        {"SELECT * FROM ARTICOLI_MISURE_CB WHERE CODICEBARRE STARTING WITH :T", "290000001234", 3},
        {"SELECT * FROM ARTICOLI_MISURE WHERE CODICEBARRE = :T", "2900000012341", 1},
    };
    for (const auto& c : cases) {
        // The counters are read around the query, whose transaction is closed first in its own
        // scope; no sequential read is allowed, and at most two indexed reads per row returned.
        const Reads before = readsOf(QStringLiteral("ARTICOLI_DETT"));
        {
            Transaction tx(connection(), {.readOnly = true});
            EXPECT_EQ(tx.select(QString::fromLatin1(c.sql), {{"T", c.prefix}}).size(), size_t(c.rows)) << c.sql;
        }
        const Reads after = readsOf(QStringLiteral("ARTICOLI_DETT"));
        EXPECT_EQ(after.sequential - before.sequential, 0) << c.sql;
        EXPECT_LE(after.indexed - before.indexed, 2 * c.rows) << c.sql;
    }
}

TEST_F(ArticoliSchema, ScannerViewFindsSizeCodesAndTheArticleCode)
{
    Transaction tx(connection());
    // The article has its own code; two sizes share another code, size 40 has none and size 41
    // reuses the article's code; a second article has no code anywhere.
    const QString articleCode = QStringLiteral("8001234567897");
    const QString shared = QStringLiteral("8000000000017");
    const int article = newArticle(tx, QStringLiteral("scarpa"), articleCode);
    const int s38 = newSize(tx, article, "38", shared);
    const int s39 = newSize(tx, article, "39", shared); // two sizes may carry one code
    const int s40 = newSize(tx, article, "40");
    const int s41 = newSize(tx, article, "41", articleCode);
    newSize(tx, newArticle(tx, QStringLiteral("senza codice")), "unica");

    auto sizesFor = [&](const QString& code) {
        QList<int> sizes;
        for (const Row& r : tx.select(QStringLiteral("SELECT C_ARTICOLO_DETT FROM ARTICOLI_MISURE_CB"
                                                     " WHERE CODICEBARRE = :CB ORDER BY C_ARTICOLO_DETT"),
                                      {{"CB", code}}))
            sizes << r.value(0).toInt();
        return sizes;
    };
    EXPECT_EQ(sizesFor(shared), (QList<int>{s38, s39}));
    // Looking up the article's own code lists all four of its sizes, s41 only once even though its
    // own code matches too.
    EXPECT_EQ(sizesFor(articleCode), (QList<int>{s38, s39, s40, s41})) << "every size of the article, each once";
    // Rows with no code are left out of the scanner view, so the article without any code adds
    // nothing to it.
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_MISURE_CB WHERE CODICEBARRE IS NULL"))
                  ->value(0)
                  .toInt(),
              0);
    // ARTICOLI_MISURE lists every size, coded or not: the four of scarpa plus one, five in all.
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_MISURE"))->value(0).toInt(), 5);
}

// ---------------------------------------------------------------------------------------------------------------
// Bar codes

using ArticoliCodiciBarre = ArticoliBase;

TEST_F(ArticoliCodiciBarre, CheckDigitOfABody)
{
    // 800123456788 differs from 800123456789 only in a weight-3 place, 9 against 8, so the sum
    // drops from 103 to 100 and the digit from 7 to 0; 200000000001 sums to 5 and gives 5.
    const struct
    {
        const char* body;
        const char* digit;
    } cases[] = {{"800123456789", "7"}, {"800123456788", "0"}, {"200000000001", "5"}, {"000000000000", "0"}};
    Transaction tx(connection(), {.readOnly = true});
    for (const auto& c : cases)
        EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT CIFRA_CONTROLLO_EAN(:B) FROM RDB$DATABASE"), {{"B", c.body}})
                      ->value(0)
                      .toString(),
                  QLatin1String(c.digit))
            << c.body;
}

TEST_F(ArticoliCodiciBarre, TenThousandBodiesAreNewAndSkipCodesTypedByHand)
{
    // With no changes the prefix stays as INIZIALIZZA_DB sets it, and the bodies below are built
    // on 200.
    options();
    Transaction tx(connection());
    // last is taken with step 0, so body(1) is the first number the sequence would give next.
    const qint64 last = tx.nextValue(QStringLiteral("GEN_CODICIBARRE_ARTICOLI"), 0);
    // With last = 41, body(1) is 200000000042: the prefix, then last + n padded to nine digits.
    auto body = [&](qint64 n) { return QStringLiteral("200") + QString::number(last + n).rightJustified(9, u'0'); };

    // Codes typed by hand at the in-store prefix with the numbers the sequence gives next.
    const QStringList typed = {withCheckDigit(body(1)), body(2), body(4) + QStringLiteral("9"),
                               body(5) + QStringLiteral("12")};
    const int article = newArticle(tx, QStringLiteral("a mano"), typed[0]);
    newSize(tx, article, "12 cifre", typed[1]);
    newSize(tx, article, "cifra errata", typed[2]);
    newArticle(tx, QStringLiteral("codice lungo"), typed[3]);
    tx.commit();

    // Prepared once and executed 10,000 times, one row each run; the bodies are collected first
    // and checked after the commit.
    Statement generate(tx, QStringLiteral("SELECT * FROM GENERA_CB_ARTICOLI"));
    QSet<QString> seen;
    QStringList bodies;
    for (int i = 0; i < 10000; ++i) {
        generate.execute();
        ASSERT_TRUE(generate.next());
        bodies << generate.value("CODICEBARRE").toString();
        ASSERT_FALSE(generate.next()) << "one row";
    }
    tx.commit();
    static const QRegularExpression shape(QStringLiteral("^200\\d{9}$"));
    for (const QString& b : bodies) {
        ASSERT_TRUE(shape.match(b).hasMatch()) << b.toStdString();
        ASSERT_FALSE(seen.contains(b)) << "handed out twice: " << b.toStdString();
        seen.insert(b);
    }
    for (const QString& code : typed)
        EXPECT_FALSE(seen.contains(code.left(12))) << code.toStdString();
    EXPECT_EQ(bodies.first(), body(3)) << "the free numbers in between are used";
    EXPECT_EQ(bodies[1], body(6));
}

TEST_F(ArticoliCodiciBarre, PrefixComesFromTheOptions)
{
    // NULL and all-space prefixes fall back to 200; a letter, or 12 digits that leave no room for
    // the numbering, are refused.
    const struct
    {
        Value prefix;
        const char* expectedStart; // nullptr: refused
    } cases[] = {
        {"200", "200"}, {"2991", "2991"}, {"29999999999", "29999999999"}, {Value(), "200"},
        {"  ", "200"},  {"2A", nullptr},  {"299999999999", nullptr},
    };
    options();
    for (const auto& c : cases) {
        Transaction tx(connection());
        tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET PREFISSOCODBARREART = :P"), {{"P", c.prefix}});
        // Accepted and refused cases share one path: an accepted prefix must have an expected
        // start, and a DbError must come from a refused one and mention the prefix.
        try {
            const QString body =
                tx.selectOne(QStringLiteral("SELECT CODICEBARRE FROM GENERA_CB_ARTICOLI"))->value(0).toString();
            ASSERT_NE(c.expectedStart, nullptr) << "accepted " << c.prefix.toString().toStdString();
            EXPECT_EQ(body.size(), 12);
            EXPECT_TRUE(body.startsWith(QLatin1String(c.expectedStart))) << body.toStdString();
            // After the prefix, the rest of the 12 digits must read as a number above zero.
            EXPECT_TRUE(body.mid(int(strlen(c.expectedStart))).toLongLong() > 0) << body.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(c.expectedStart, nullptr) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("prefisso"))) << e.text().toStdString();
        }
    }

    // An 11-digit prefix leaves one digit: the tenth number has no body.
    Transaction tx(connection());
    // 11 digits leave a single digit for the numbering, and the sequence is moved on by 10 so the
    // next number needs two.
    tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET PREFISSOCODBARREART = '29999999999'"));
    (void)tx.nextValue(QStringLiteral("GEN_CODICIBARRE_ARTICOLI"), 10);
    try {
        (void)tx.selectOne(QStringLiteral("SELECT CODICEBARRE FROM GENERA_CB_ARTICOLI"));
        FAIL() << "a body longer than 12 digits";
    } catch (const DbError& e) {
        // The refusal says the numbers are used up, not that the prefix is wrong.
        EXPECT_TRUE(e.text().contains(QStringLiteral("esauriti"))) << e.text().toStdString();
    }
}

// Two workstations: each generates in its own transaction, one rolls back, neither gets a number twice.
TEST_F(ArticoliCodiciBarre, TwoConnectionsGenerateAtOnceWithoutClashing)
{
    options();
    // A second connection on the same profile stands for the other workstation, with its own
    // transaction.
    Connection second;
    second.open(database->profile());
    Transaction first(connection());
    Transaction other(second);
    auto generate = [](Transaction& tx) {
        return tx.selectOne(QStringLiteral("SELECT CODICEBARRE FROM GENERA_CB_ARTICOLI"))->value(0).toString();
    };
    auto store = [&](Transaction& tx, const QString& body) { newArticle(tx, body, withCheckDigit(body)); };

    QStringList handedOut;
    // Both transactions draw a body before either stores or commits, so the two draws overlap;
    // `other` always commits while `first` rolls back on even rounds and commits on odd ones, 40
    // bodies in all.
    for (int round = 0; round < 20; ++round) {
        const QString a = generate(first);
        const QString b = generate(other);
        store(first, a);
        store(other, b);
        handedOut << a << b;
        other.commit();
        if (round % 2 == 0)
            first.rollback();
        else
            first.commit();
    }
    // The set has as many entries as the list only when no body was handed out twice.
    const QSet<QString> distinct(handedOut.begin(), handedOut.end());
    EXPECT_EQ(distinct.size(), handedOut.size()) << handedOut.join(' ').toStdString();
    // After the rollbacks, a new code is still never one handed out before, rolled back or not.
    const QString next = generate(first);
    EXPECT_FALSE(handedOut.contains(next)) << next.toStdString();
    // The open transaction on the first connection is rolled back and the second connection
    // closed.
    first.rollback();
    second.close();
}

// One call touches at most the article it names, and gives a code only to an article that has none.
TEST_F(ArticoliCodiciBarre, AggiornaCbArticoliGivesACodeOnlyToTheNamedArticleWithoutOne)
{
    Transaction tx(connection());
    // empty has sizes without a code, with 2000000000105 and with 2000000000204, in that order;
    // typed has its own code 12345; other has none but a coded size; noSizes has no sizes.
    const int empty = newArticle(tx, QStringLiteral("senza codice"));
    newSize(tx, empty, "a");
    newSize(tx, empty, "b", "2000000000105");
    newSize(tx, empty, "c", "2000000000204");
    const int typed = newArticle(tx, QStringLiteral("codice a mano"), "12345");
    newSize(tx, typed, "a", "2000000000303");
    const int other = newArticle(tx, QStringLiteral("altro senza codice"));
    newSize(tx, other, "a", "2000000000402");
    const int noSizes = newArticle(tx, QStringLiteral("senza misure"));
    tx.commit();

    const struct
    {
        // Each case passes FORZA, ARTDETT, the article and a size code to AGGIORNA_CB_ARTICOLI and
        // lists what the chosen articles hold afterwards: a new size code wins, else the first
        // coded size, typed keeps 12345, and ARTDETT N or no article named leaves everything as it
        // was.
        const char* name;
        Value forza, artdett, article, sizeCode;
        QList<QPair<int, Value>> expected; // article, code afterwards
    } cases[] = {
        {"the new code of a size goes to its article without one",
         "S",
         "S",
         empty,
         "2000000000501",
         {{empty, "2000000000501"}, {typed, "12345"}, {other, Value()}, {noSizes, Value()}}},
        {"without a new code, the first size that has one",
         "S",
         "S",
         empty,
         Value(),
         {{empty, "2000000000105"}, {other, Value()}}},
        {"a code typed by hand stays, FORZA or not",
         "S",
         "S",
         typed,
         "2000000000501",
         {{typed, "12345"}, {empty, Value()}, {other, Value()}}},
        {"FORZA N fills the same way", "N", "S", other, Value(), {{other, "2000000000402"}, {empty, Value()}}},
        {"no sizes, no code", "S", "S", noSizes, Value(), {{noSizes, Value()}}},
        {"ARTDETT N changes nothing", "S", "N", empty, "2000000000501", {{empty, Value()}}},
        {"no article named, nothing anywhere",
         "S",
         "S",
         Value(),
         Value(),
         {{empty, Value()}, {typed, "12345"}, {other, Value()}}},
    };
    // Every case runs in the shared transaction and is rolled back at its end, so each starts from
    // the committed rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reads before = readsOf(QStringLiteral("ARTICOLI"));
        tx.execute(QStringLiteral("EXECUTE PROCEDURE AGGIORNA_CB_ARTICOLI(:F, :A, :C, :CB)"),
                   {{"F", c.forza}, {"A", c.artdett}, {"C", c.article}, {"CB", c.sizeCode}});
        // Sequential reads of ARTICOLI must not grow, so the procedure reaches the named article
        // without scanning the list.
        EXPECT_EQ(readsOf(QStringLiteral("ARTICOLI")).sequential, before.sequential) << "no article list is read";
        for (const auto& [article, code] : c.expected)
            EXPECT_EQ(
                tx.selectOne(QStringLiteral("SELECT CODICEBARRE FROM ARTICOLI WHERE CODICE = :C"), {{"C", article}})
                    ->value(0),
                code)
                << article;
        tx.rollback();
    }
    // The form the program used to call, with two values only, is still accepted and changes nothing.
    tx.execute(QStringLiteral("EXECUTE PROCEDURE AGGIORNA_CB_ARTICOLI('S', 'S')"));
    // After the two-value call only typed's 12345 is set in ARTICOLI, one row.
    EXPECT_EQ(
        tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI WHERE CODICEBARRE IS NOT NULL"))->value(0).toInt(),
        1);
    tx.rollback();
}

// What the user reads of an error raised by a procedure: the exception's Italian message alone, however deep the
// procedure that raised it; other errors keep the server's text.
TEST_F(ArticoliCodiciBarre, ProcedureErrorsReachTheUserAsTheirItalianMessageAlone)
{
    options();
    const struct
    {
        const char* name;
        const char* prefix;
        const char* sql;
        const char* message;
    } cases[] = {
        {"not digits", "2A", "SELECT CODICEBARRE FROM GENERA_CB_ARTICOLI",
         "Il prefisso dei codici a barre articoli deve essere fatto solo di cifre"},
        {"no digits left for the numbering", "299999999999", "SELECT CODICEBARRE FROM GENERA_CB_ARTICOLI",
         "Il prefisso dei codici a barre articoli è troppo lungo: con più di 11 cifre non resta posto per la "
         "numerazione"},
        {"raised two procedures deep", "299999999999",
         "EXECUTE PROCEDURE CREA_PRIMA_MISURA((SELECT MAX(CODICE) FROM ARTICOLI))",
         "Il prefisso dei codici a barre articoli è troppo lungo: con più di 11 cifre non resta posto per la "
         "numerazione"},
        {"no such article", "200", "EXECUTE PROCEDURE CREA_PRIMA_MISURA(-1)", "Articolo inesistente"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction tx(connection());
        // Each case sets its prefix and has sizes take codes, then adds an article, so
        // CREA_PRIMA_MISURA on MAX(CODICE) must draw a code and meets the prefix rule inside a
        // nested call.
        tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET PREFISSOCODBARREART = :P, UTILIZZOCODBARREARTDETT = 'S'"),
                   {{"P", c.prefix}});
        newArticle(tx, QStringLiteral("articolo"));
        try {
            (void)tx.selectOne(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            // Every case must come back as a user exception, with userMessage giving the Italian
            // text alone, however deep it was raised.
            EXPECT_TRUE(e.hasCode(codes::UserException)) << e.text().toStdString();
            EXPECT_EQ(e.userMessage(), QString::fromUtf8(c.message)) << e.text().toStdString();
        }
    }

    // A message of several lines comes whole; an error that is no exception keeps the server's text.
    Transaction tx(connection());
    // The exception's text holds a newline and a leading '-' on its second line; userMessage must
    // return both lines unchanged.
    tx.execute(QStringLiteral("CREATE EXCEPTION E_PROVA_RIGHE 'prima riga\n-seconda riga'"));
    // The new exception is committed so that the block below can raise it.
    tx.commit();
    try {
        tx.execute(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_PROVA_RIGHE; END"));
        ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.userMessage(), QStringLiteral("prima riga\n-seconda riga")) << e.text().toStdString();
    }
    try {
        // A size for article -1 breaks the foreign key; that error is no user exception, so
        // userMessage is the server's full text.
        tx.execute(QStringLiteral("INSERT INTO ARTICOLI_DETT (C_ARTICOLO) VALUES (-1)"));
        ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.hasCode(codes::ForeignKey));
        EXPECT_EQ(e.userMessage(), e.text());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// First size and plain mode

using ArticoliMisure = ArticoliBase;

// Article columns the first size copies one to one; the CREA_PRIMA_MISURA test compares each of
// them, plus the bar code and stock columns.
const char* const MirroredColumns[] = {"SIGLA",
                                       "PEZZICONFEZIONE",
                                       "PREZZONASCOSTO",
                                       "PREZZOACQUISTO",
                                       "SCONTO1",
                                       "SCONTO2",
                                       "SCONTO3",
                                       "SPESETRASPORTO",
                                       "PREZZOACQUISTONETTO",
                                       "RICARICO",
                                       "PREZZOVENDITA",
                                       "SCONTOVENDITA",
                                       "PREZZOSCONTATO",
                                       "PERC_IVA",
                                       "PREZZOPUBBLICO",
                                       "PREZZOCATALOGO",
                                       "AGGIORNAMENTOPREZZI",
                                       "SCORTAMINIMA"};

// Fills every mirrored column and the stock columns, among them a stock of 3.5 and a public price
// of 16.2 checked later, and returns the new article's code.
int insertFullArticle(Transaction& tx, const Value& barCode)
{
    return tx
        .selectOne(QStringLiteral(
                       "INSERT INTO ARTICOLI (DESCRIZIONE, SIGLA, CODICEBARRE, PEZZICONFEZIONE, PREZZONASCOSTO,"
                       " PREZZOACQUISTO, SCONTO1, SCONTO2, SCONTO3, SPESETRASPORTO, PREZZOACQUISTONETTO, RICARICO,"
                       " PREZZOVENDITA, SCONTOVENDITA, PREZZOSCONTATO, PERC_IVA, PREZZOPUBBLICO, PREZZOCATALOGO,"
                       " AGGIORNAMENTOPREZZI, SCORTAMINIMA, QUANTITA, QUANTITAACQ, VALOREACQ, VALOREMAGAZZINO)"
                       " VALUES ('maglia lana', 'ml1', :CB, 6, 'XQ', 10, 10, 0, 0, 0, 9, 50, 13.5, 0, 13.5, 20, 16.2,"
                       " 32.4, 'N', 2, 3.5, 3.5, 31.5, 31.5) RETURNING CODICE"),
                   {{"CB", barCode}})
        ->value(0)
        .toInt();
}

TEST_F(ArticoliMisure, CreaPrimaMisuraCopiesTheArticleIntoItsFirstSize)
{
    // Size codes are turned off, so the first size can only take the article's own code.
    options({{"UTILIZZOCODBARREARTDETT", "N"}});
    Transaction tx(connection());
    const int article = insertFullArticle(tx, "2001234567893");
    tx.execute(QStringLiteral("EXECUTE PROCEDURE CREA_PRIMA_MISURA(:A)"), {{"A", article}});
    // The second call finds the size already made and adds none.
    tx.execute(QStringLiteral("EXECUTE PROCEDURE CREA_PRIMA_MISURA(:A)"), {{"A", article}});

    const auto sizes = tx.select(QStringLiteral("SELECT * FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A"), {{"A", article}});
    ASSERT_EQ(sizes.size(), 1u) << "a second call adds nothing";
    const Row& size = sizes.front();
    const auto source = tx.selectOne(QStringLiteral("SELECT * FROM ARTICOLI WHERE CODICE = :A"), {{"A", article}});
    QStringList copied(std::begin(MirroredColumns), std::end(MirroredColumns));
    copied << "CODICEBARRE"
           << "QUANTITA"
           << "QUANTITAACQ"
           << "QUANTITAVEN"
           << "VALOREACQ"
           << "VALOREVEN"
           << "VALOREMAGAZZINO";
    for (const QString& column : copied)
        EXPECT_EQ(size.value(column), source->value(column)) << column.toStdString();
    EXPECT_EQ(size.value("QUANTITA").toMoney(), money("3,5"));
    // The first size has no name, so its text is the article's description alone, upper-cased.
    EXPECT_TRUE(size.value("MISURA").isNull());
    EXPECT_EQ(size.value("DESCRIZIONE_MISURA").toString(), QStringLiteral("MAGLIA LANA"));

    try {
        tx.execute(QStringLiteral("EXECUTE PROCEDURE CREA_PRIMA_MISURA(-1)"));
        // FAIL ends the test if the call for article -1 succeeds.
        FAIL() << "a size for no article";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Articolo inesistente"))) << e.text().toStdString();
    }
}

TEST_F(ArticoliMisure, FirstSizeBarCode)
{
    // ArticleCode copies the article's code, Generated draws a 13-digit in-store code, None leaves
    // the size's code NULL.
    enum Expect
    {
        ArticleCode,
        Generated,
        None
    };
    // An article's code is copied whatever its length and even with size codes off; a NULL or
    // blank code gets a generated one only when sizes take codes in sizes mode.
    const struct
    {
        Value articleCode;
        const char* sizeCodes; // UTILIZZOCODBARREARTDETT
        const char* sizesMode; // ARTICOLI_MISURE
        Expect expect;
    } cases[] = {
        {"2001234567893", "S", "S", ArticleCode},
        {"2001234567893", "N", "S", ArticleCode},
        {"20012345678930", "S", "S", ArticleCode},
        {Value(), "S", "S", Generated},
        {"  ", "S", "S", Generated},
        {Value(), "N", "S", None},
        {Value(), "S", "N", None}, // in plain mode the size is the article's twin
    };
    options();
    for (const auto& c : cases) {
        Transaction tx(connection());
        tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET UTILIZZOCODBARREARTDETT = :O, ARTICOLI_MISURE = :M"),
                   {{"O", c.sizeCodes}, {"M", c.sizesMode}});
        const int article = newArticle(tx, QStringLiteral("articolo"), c.articleCode);
        tx.execute(QStringLiteral("EXECUTE PROCEDURE CREA_PRIMA_MISURA(:A)"), {{"A", article}});
        const auto sizes =
            tx.select(QStringLiteral("SELECT CODICEBARRE FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A"), {{"A", article}});
        ASSERT_EQ(sizes.size(), 1u);
        const Value code = sizes.front().value(0);
        const std::string label =
            "'" + c.articleCode.toString().toStdString() + "' / " + c.sizeCodes + " / " + c.sizesMode;
        switch (c.expect) {
        case ArticleCode:
            EXPECT_EQ(code, c.articleCode) << label;
            break;
        case Generated:
            // A generated code starts with 200, has 13 digits and ends in the check digit
            // withCheckDigit computes from its first 12.
            EXPECT_TRUE(code.toString().startsWith(QStringLiteral("200"))) << label;
            EXPECT_EQ(code.toString().size(), 13) << label;
            EXPECT_EQ(code.toString(), withCheckDigit(code.toString().left(12))) << label;
            break;
        case None:
            EXPECT_TRUE(code.isNull()) << label << ": " << code.toString().toStdString();
            break;
        }
    }
}

TEST_F(ArticoliMisure, PlainModeArticleIsASellablePairThatFollowsTheArticle)
{
    // In plain mode each article carries one size of its own.
    options({{"ARTICOLI_MISURE", "N"}});
    Transaction tx(connection());
    const int article = insertFullArticle(tx, "2001234567893");
    tx.commit();

    auto pair = [&]() {
        const auto rows =
            tx.select(QStringLiteral("SELECT * FROM ARTICOLI_MISURE WHERE C_ARTICOLO = :A"), {{"A", article}});
        // pair() expects the article to appear once in the view; with no row it returns an empty
        // Row, so the checks after it fail without crashing.
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? Row() : rows.front();
    };
    Row row = pair();
    EXPECT_FALSE(row.value("C_ARTICOLO_DETT").isNull());
    EXPECT_EQ(row.value("DESCRIZIONE_MISURA").toString(), QStringLiteral("MAGLIA LANA"));
    EXPECT_EQ(row.value("CODICEBARRE").toString(), QStringLiteral("2001234567893"));
    EXPECT_EQ(row.value("PREZZOPUBBLICO").toMoney(), money("16,20"));
    EXPECT_EQ(row.value("PREZZOACQUISTONETTO").toMoney(), money("9"));
    // The size's key is kept to post a movement to it and to check that it survives the edit.
    const Value pairKey = row.value("C_ARTICOLO_DETT");

    // The stock operations count into the size (a load of 4 on the 3,5 typed); an edit of the article must not undo
    // that.
    const int load = tx.selectOne(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, C_CAUSALE)"
                                                 " SELECT EXTRACT(YEAR FROM CURRENT_DATE), CURRENT_DATE, CODICE"
                                                 " FROM CAUSALI_MAGAZZINO WHERE SIGLA = 'CARICO' RETURNING CODICE"))
                         ->value(0)
                         .toInt();
    tx.execute(QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO, C_MISURA,"
                              " QUANTITA) VALUES (EXTRACT(YEAR FROM CURRENT_DATE), CURRENT_DATE, :M, :A, :S, 4)"),
               {{"M", load}, {"A", article}, {"S", pairKey}});
    // The edit changes prices, clears the bar code and renames the article and its SIGLA; none of
    // it may replace the size or reset its stock.
    tx.execute(QStringLiteral("UPDATE ARTICOLI SET PREZZOPUBBLICO = 18.3, PREZZOVENDITA = 15.25, CODICEBARRE = NULL,"
                              " DESCRIZIONE = 'maglia merino', SIGLA = 'mm2' WHERE CODICE = :A"),
               {{"A", article}});
    tx.commit();
    row = pair();
    EXPECT_EQ(row.value("C_ARTICOLO_DETT"), pairKey) << "the same pair, not a new one";
    EXPECT_EQ(row.value("PREZZOPUBBLICO").toMoney(), money("18,30"));
    EXPECT_EQ(row.value("PREZZOVENDITA").toMoney(), money("15,25"));
    EXPECT_TRUE(row.value("CODICEBARRE").isNull());
    // SIGLA comes through upper-cased, mm2 becoming MM2.
    EXPECT_EQ(row.value("SIGLA").toString(), QStringLiteral("MM2"));
    EXPECT_EQ(row.value("DESCRIZIONE_MISURA").toString(), QStringLiteral("MAGLIA MERINO"));
    // The 3.5 typed plus the load of 4 gives 7.5, and the article reads the same figure from its
    // size.
    EXPECT_EQ(row.value("QUANTITA").toMoney(), money("7,5"));
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT QUANTITA FROM ARTICOLI WHERE CODICE = :A"), {{"A", article}})
                  ->value(0)
                  .toMoney(),
              money("7,5"))
        << "the article shows its size's stock";
    EXPECT_EQ(row.value("PREZZOACQUISTONETTO").toMoney(), money("9")) << "columns not changed stay";
    tx.commit();

    // In sizes mode a new article has no size until CREA_PRIMA_MISURA or the sizes panel makes one.
    tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET ARTICOLI_MISURE = 'S'"));
    // In sizes mode the new article gets no size, so the view has no row for it.
    const int sized = newArticle(tx, QStringLiteral("a misure"));
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_MISURE WHERE C_ARTICOLO = :A"), {{"A", sized}})
                  ->value(0)
                  .toInt(),
              0);
}

TEST_F(ArticoliMisure, TurningToPlainModeGivesEveryArticleWithoutSizesItsSize)
{
    options();
    Transaction tx(connection());
    // One article with a code and no size, one with two sizes; switching to plain mode must give
    // the first a size and leave the second's two alone.
    const int bare = newArticle(tx, QStringLiteral("senza misure"), "2001234567893");
    const int sized = newArticle(tx, QStringLiteral("con misure"));
    newSize(tx, sized, "s");
    newSize(tx, sized, "m");
    tx.commit();

    tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET ARTICOLI_MISURE = 'N'"));
    tx.commit();
    const auto rows = tx.select(QStringLiteral("SELECT C_ARTICOLO, CODICEBARRE, DESCRIZIONE_MISURA FROM ARTICOLI_MISURE"
                                               " ORDER BY C_ARTICOLO, C_ARTICOLO_DETT"));
    // Three rows: the new size of bare, carrying its code and its upper-cased description, then
    // sized's two.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value(0).toInt(), bare);
    EXPECT_EQ(rows[0].value(1).toString(), QStringLiteral("2001234567893"));
    EXPECT_EQ(rows[0].value(2).toString(), QStringLiteral("SENZA MISURE"));
    EXPECT_EQ(rows[1].value(0).toInt(), sized);
    EXPECT_EQ(rows[2].value(0).toInt(), sized);

    // An article with several sizes keeps their own prices.
    tx.execute(QStringLiteral("UPDATE ARTICOLI SET PREZZOPUBBLICO = 99 WHERE CODICE = :A"), {{"A", sized}});
    // None of sized's sizes may take the article's new price.
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A"
                                          " AND PREZZOPUBBLICO = 99"),
                           {{"A", sized}})
                  ->value(0)
                  .toInt(),
              0);
}

// ---------------------------------------------------------------------------------------------------------------
// Movements of an article

using ArticoliMovimenti = ArticoliBase;

TEST_F(ArticoliMovimenti, VisMovimentiArticoloListsTheLoadsAndUnloadsOfTheYear)
{
    options();
    const int year = QDate::currentDate().year();
    Transaction tx(connection());
    // A row for last year in ANNO, so that last year's movement can be stored.
    tx.execute(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (:A)"), {{"A", year - 1}});
    const int supplier = tx.selectOne(QStringLiteral("INSERT INTO FORNITORI (RAGIONESOCIALE) VALUES ('tessile srl')"
                                                     " RETURNING CODICE"))
                             ->value(0)
                             .toInt();
    const int customer = tx.selectOne(QStringLiteral("INSERT INTO CLIENTI (NOMINATIVO) VALUES ('mario rossi')"
                                                     " RETURNING CODICE"))
                             ->value(0)
                             .toInt();
    const int article = newArticle(tx, QStringLiteral("maglia"));
    const int small = newSize(tx, article, "s");
    const int large = newSize(tx, article, "l");
    const int otherArticle = newArticle(tx, QStringLiteral("altro"));
    const int otherSize = newSize(tx, otherArticle, "u");
    // The default purchase and sale reasons from the options row.
    const auto reasons =
        tx.selectOne(QStringLiteral("SELECT C_CAUSALE_ACQUISTO, C_CAUSALE_VENDITA FROM VALORIDEFAULT"));

    // Writes a header that copies the reason's description and load and unload flags and the party
    // names looked up by code, then one line copying them again with the article and size
    // descriptions; returns the header's code.
    auto movement = [&](int y, const QDate& date, const Value& reason, const Value& cust, const Value& supp, int art,
                        int size, const char* quantity, const char* total, const char* note) {
        const int number =
            tx.selectOne(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, C_CAUSALE, DES_CAUSALE, FLAG_CARICO,"
                                        " FLAG_SCARICO, C_CLIENTE, DES_CLIENTE, C_FORNITORE, DES_FORNITORE)"
                                        " SELECT :Y, :D, C.CODICE, C.DESCRIZIONE, C.FLAG_CARICO, C.FLAG_SCARICO, :C,"
                                        " (SELECT NOMINATIVO FROM CLIENTI WHERE CODICE = :C), :F,"
                                        " (SELECT RAGIONESOCIALE FROM FORNITORI WHERE CODICE = :F)"
                                        " FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = :R RETURNING CODICE"),
                         {{"Y", y}, {"D", date}, {"R", reason}, {"C", cust}, {"F", supp}})
                ->value(0)
                .toInt();
        // The line comes from a select that joins the header, the size and its article, so a size
        // not belonging to `art` inserts nothing.
        tx.execute(
            QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_CAUSALE, FLAG_CARICO,"
                           " FLAG_SCARICO, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA, QUANTITA, TOTALE,"
                           " NOTEBREVI)"
                           " SELECT M.ANNO, M.DATA, M.CODICE, M.C_CAUSALE, M.FLAG_CARICO, M.FLAG_SCARICO, :A, :M,"
                           " A.DESCRIZIONE, D.MISURA, :Q, :T, :N"
                           " FROM MOVIMENTI_MAG M CROSS JOIN ARTICOLI_DETT D JOIN ARTICOLI A ON A.CODICE = D.C_ARTICOLO"
                           " WHERE M.CODICE = :MOV AND D.C_ARTICOLO = :A AND D.CODICE = :M"),
            {{"MOV", number}, {"A", art}, {"M", size}, {"Q", money(quantity)}, {"T", money(total)}, {"N", note}});
        return number;
    };
    const QDate jan = QDate(year, 1, 10);
    const QDate today = QDate::currentDate();
    // A load of 10 on the small size on 10 January, a sale of half a unit of the large size today,
    // a sale of another article today and a load last year; only the first two belong to this
    // article and year.
    const int load = movement(year, jan, reasons->value(0), Value(), supplier, article, small, "10", "90", "primo");
    const int sale = movement(year, today, reasons->value(1), customer, Value(), article, large, "0,5", "8,1", "");
    movement(year, today, reasons->value(1), customer, Value(), otherArticle, otherSize, "1", "5", "altro articolo");
    movement(year - 1, QDate(year - 1, 6, 1), reasons->value(0), Value(), supplier, article, small, "4", "36", "prima");
    tx.commit();

    const Reads before = readsOf(QStringLiteral("MOVIMENTI_MAG_DETTAGLI"));
    // Dates from 1 January 1990 to today, with no fifth argument for the size.
    const auto rows = tx.select(QStringLiteral("SELECT * FROM VIS_MOVIMENTI_ARTICOLO (:ANNO, :C_ARTICOLO, '01/01/1990',"
                                               " CURRENT_DATE) ORDER BY DATA_OUT"),
                                {{"ANNO", year}, {"C_ARTICOLO", article}});
    tx.commit();
    const Reads after = readsOf(QStringLiteral("MOVIMENTI_MAG_DETTAGLI"));
    // The listing must reach the movement lines through an index: no sequential reads and at most
    // two indexed ones.
    EXPECT_EQ(after.sequential - before.sequential, 0) << "the lines are reached through an index";
    EXPECT_LE(after.indexed - before.indexed, 2);

    ASSERT_EQ(rows.size(), 2u) << "only this article's movements of this year";
    // The party column holds the supplier for the load and the customer for the sale, both
    // upper-cased, and the size column holds the size name as stored.
    const struct
    {
        QDate date;
        int number;
        const char* operation;
        const char* party;
        const char* size;
        const char* quantity;
        const char* total;
        const char* note;
    } expected[] = {
        {jan, load, "CARICO DA ACQUISTO", "TESSILE SRL", "s", "10", "90", "primo"},
        {today, sale, "SCARICO DA VENDITA", "MARIO ROSSI", "l", "0,5", "8,1", ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const auto& e = expected[i];
        EXPECT_EQ(r.value("DATA_OUT").toDate(), e.date) << i;
        EXPECT_EQ(r.value("CODICE_OUT").toInt(), e.number) << i;
        EXPECT_EQ(r.value("DES_ARTICOLO_OUT").toString(), QStringLiteral("MAGLIA")) << i;
        EXPECT_EQ(r.value("DES_MISURA_OUT").toString(), QLatin1String(e.size)) << i;
        EXPECT_EQ(r.value("OPERAZIONE_OUT").toString(), QLatin1String(e.operation)) << i;
        EXPECT_EQ(r.value("DES_CLIENTE_OUT").toString(), QLatin1String(e.party)) << i;
        EXPECT_EQ(r.value("QUANTITA_OUT").toMoney(), money(e.quantity)) << i;
        EXPECT_EQ(r.value("TOTALE_OUT").toMoney(), money(e.total)) << i;
        EXPECT_EQ(r.value("NOTEBREVI_OUT").toString(), QLatin1String(e.note)) << i;
        EXPECT_EQ(r.value("ATTIVO_OUT").toString(), QStringLiteral("S")) << i;
    }

    const struct
    {
        // Each filter narrows the listing to one line: last year's load by the year, the sale by a
        // start date after 10 January, the load by the small size, and the other article's sale by
        // its article.
        Params params;
        size_t rows;
    } filters[] = {
        {{{"Y", year - 1}, {"A", article}, {"DA", QDate(1990, 1, 1)}, {"A2", today}, {"M", Value()}}, 1},
        {{{"Y", year}, {"A", article}, {"DA", jan.addDays(1)}, {"A2", today}, {"M", Value()}}, 1},
        {{{"Y", year}, {"A", article}, {"DA", QDate(1990, 1, 1)}, {"A2", today}, {"M", small}}, 1},
        {{{"Y", year}, {"A", otherArticle}, {"DA", QDate(1990, 1, 1)}, {"A2", today}, {"M", Value()}}, 1},
    };
    for (const auto& f : filters)
        EXPECT_EQ(
            tx.select(QStringLiteral("SELECT * FROM VIS_MOVIMENTI_ARTICOLO (:Y, :A, :DA, :A2, :M)"), f.params).size(),
            f.rows);
}

} // namespace
