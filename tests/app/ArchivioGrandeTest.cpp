/*
 * Checks on a large archive that searching the articles list by a size's bar code goes through the
 * sizes' bar-code index and does not read tables from the top. The fixture fills the database once
 * per suite, commits, and then refreshes the index statistics. Each test reads through its own
 * read-only transaction. Read counts come from the server's monitoring tables just before and
 * after a step, so each bound counts records actually fetched, with sequential and indexed reads
 * kept apart. The prepared statement's plan is checked as well.
 */
#include "Dataset.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace {

// A shop's archive: 100,000 articles with four sizes each, every size with a bar code of its own, and index
// statistics as a used archive has them. Made once for the tests of this suite, which only read it.
class ArchivioGrande : public ::testing::Test
{
protected:
    static constexpr int Articoli = 100000;

    static void SetUpTestSuite()
    {
        // With no test database the suite makes nothing; SetUp then skips each test through
        // REQUIRE_TEST_DATABASE, before the null check on the pointer is reached.
        if (!TestDatabase::unavailableReason().isEmpty())
            return;
        database = new TestDatabase();
        db::Transaction tx(database->connection());
        tx.execute("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (1, 'FORNITORE UNICO')");
        tx.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN WHILE (I <= 100000) DO BEGIN"
                   " INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_FORNITORE)"
                   " VALUES (:I, 'ARTICOLO ' || LPAD(:I, 6, '0'), 1);"
                   " J = 1; WHILE (J <= 4) DO BEGIN"
                   " INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, CODICEBARRE)"
                   " VALUES (:I, :J, 'TAGLIA ' || :J, '2' || LPAD(:I * 10 + :J, 12, '0'));"
                   " J = J + 1; END I = I + 1; END END");
        tx.commit();
        // The statistics are set only after the data is committed, so each index's selectivity
        // reflects the filled tables rather than empty ones.
        tx.execute("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES"
                   " WHERE RDB$RELATION_NAME IN ('ARTICOLI', 'ARTICOLI_DETT') INTO :N DO"
                   " EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(:N); END");
        tx.commit();
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        ASSERT_NE(database, nullptr);
        // Every dataset of a test reads through this read-only transaction, passed as the second
        // argument of impostaTransazioni.
        lettura = std::make_unique<db::Transaction>(database->connection(), db::TransactionOptions{.readOnly = true});
    }

    struct Letture
    {
        qint64 sequenziali = 0;
        qint64 indicizzate = 0;
        [[nodiscard]] qint64 totale() const { return sequenziali + indicizzate; }
    };
    // Records this attachment has read from a table so far, as the server counts them (a transaction of its own,
    // so the monitoring tables are a fresh snapshot).
    static Letture lettureDi(const QString& tabella)
    {
        db::Transaction tx(database->connection(), {.readOnly = true});
        const auto r =
            tx.selectOne(QStringLiteral("SELECT R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS"
                                        " FROM MON$ATTACHMENTS A"
                                        " JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID"
                                        " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID"
                                        " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = :T"),
                         {{"T", tabella}});
        // With no statistics row both counts are zero, so a difference taken against it is the
        // whole count read afterwards.
        return r ? Letture{r->value(0).toLongLong(), r->value(1).toLongLong()} : Letture{};
    }
    static Letture differenza(const Letture& dopo, const Letture& prima)
    {
        return {dopo.sequenziali - prima.sequenziali, dopo.indicizzate - prima.indicizzate};
    }

    static QString codiceBarre(int articolo, int misura)
    {
        // Mirrors the codes made in SetUpTestSuite: a leading 2, then articolo*10+misura in a
        // twelve-character field, base 10, zero-filled.
        return QStringLiteral("2%1").arg(articolo * 10 + misura, 12, 10, QLatin1Char('0'));
    }

    static TestDatabase* database;
    std::unique_ptr<db::Transaction> lettura;
};

TestDatabase* ArchivioGrande::database = nullptr;

// F8 on a size's bar code, as the articles window does it: the sizes' index finds the article, and only its row
// is read, whatever the articles' order.
TEST_F(ArchivioGrande, CriteriaOnASizeFindTheArticlesThroughTheSizesIndex)
{
    // Two list statements: one locking with FOR UPDATE in ascending order, one adding the
    // supplier's name by a correlated subquery in descending order; the bar-code search must take
    // the index in both.
    const struct
    {
        const char* sql;
        bool discendente;
    } casi[] = {
        {"SELECT * FROM ARTICOLI FOR UPDATE", false},
        {"SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE "
         "FROM ARTICOLI A",
         true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.sql);
        Dataset articoli;
        articoli.impostaSql(QString::fromUtf8(c.sql));
        articoli.impostaTransazioni(nullptr, lettura.get());
        articoli.impostaChiavi({"CODICE"});
        articoli.ordina("DESCRIZIONE", c.discendente);
        Dataset misure;
        misure.impostaSql("SELECT * FROM ARTICOLI_DETT");
        misure.impostaTransazioni(nullptr, lettura.get());
        misure.impostaChiavi({"C_ARTICOLO", "CODICE"});
        misure.impostaMaiuscole({"CODICEBARRE"});
        // Sizes follow the current article by C_ARTICOLO = CODICE; registered as a search detail,
        // a criterion on the sizes narrows the articles.
        misure.legaMaster(&articoli, {{"C_ARTICOLO", "CODICE"}});
        articoli.aggiungiDettaglioRicerca(&misure);
        articoli.apri();
        misure.apri();

        // Counts taken before the search, so the differences below cover only applicaRicerca and
        // the two loads.
        const Letture articoliPrima = lettureDi("ARTICOLI");
        const Letture misurePrima = lettureDi("ARTICOLI_DETT");
        articoli.entraRicerca();
        misure.impostaCriterio("CODICEBARRE", codiceBarre(99990, 3));
        articoli.applicaRicerca();
        ASSERT_EQ(articoli.caricaTutte(), 1);
        EXPECT_EQ(articoli.valore("DESCRIZIONE").toString(), "ARTICOLO 099990");
        // The sizes follow the article, under the same criterion.
        EXPECT_EQ(misure.caricaTutte(), 1);
        EXPECT_EQ(misure.valore("MISURA").toString(), "TAGLIA 3");
        const Letture suArticoli = differenza(lettureDi("ARTICOLI"), articoliPrima);
        const Letture suMisure = differenza(lettureDi("ARTICOLI_DETT"), misurePrima);
        EXPECT_EQ(suArticoli.sequenziali, 0);
        // Ten indexed reads bound the one article fetched by its key; any sequential read would
        // mean the list scanned ARTICOLI.
        EXPECT_LE(suArticoli.totale(), 10) << "the list read the article by its key";
        EXPECT_EQ(suMisure.sequenziali, 0);
        EXPECT_LE(suMisure.totale(), 20) << "the size by its bar code, twice";

        // The plan must name the bar-code index, and must neither read a table in natural order
        // nor walk the description index, which would visit articles in list order until one
        // matched.
        const QString piano = db::Statement(*lettura, articoli.sqlElenco()).plan();
        EXPECT_TRUE(piano.contains("IX_ARTICOLI_DETT_CODICEBARRE")) << piano.toStdString();
        EXPECT_FALSE(piano.contains("NATURAL")) << piano.toStdString();
        EXPECT_FALSE(piano.contains("ORDER IX_ARTICOLI_DESCRIZIONE")) << piano.toStdString();

        // A code no size has: an empty list, read as cheaply.
        articoli.entraRicerca();
        // Every stored code begins with 2, so this criterion matches no size.
        misure.impostaCriterio("CODICEBARRE", "9999999999999");
        const Letture primaVuota = lettureDi("ARTICOLI");
        articoli.applicaRicerca();
        EXPECT_TRUE(articoli.vuoto());
        EXPECT_LE(differenza(lettureDi("ARTICOLI"), primaVuota).totale(), 2);
    }
}

} // namespace
