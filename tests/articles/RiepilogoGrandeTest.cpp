/*
 * Checks, on a large generated archive, that the size summaries come from a single statement whose
 * plan walks the articles' description index and reaches sizes through their foreign-key index,
 * with no sort and no full scan. SetUp fills suppliers, articles and sizes in one EXECUTE BLOCK,
 * recomputes the index statistics, then opens a read-only transaction that the two datasets and
 * the summary share. `letture` reads the monitoring tables before and after the summary, so the
 * test can put a bound on how many records each table was read for.
 */
#include "Dataset.h"
#include "RiepilogoMisure.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace {

// 100,000 articles of 50 suppliers with four sizes each (400,000 sizes), index statistics as a used archive has
// them: the summaries read them in one statement that walks the list's index and reaches each article's sizes
// by their key.
class RiepilogoGrande : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
        db::Transaction tx(database->connection());
        // All rows are generated by the server in this one statement; MOD(:I, 50) spreads articles
        // over supplier codes 1 to 50, so article 7 goes to supplier 1 + 7 = 8, and each size J
        // gets quantity J.
        tx.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN"
                   " WHILE (I <= 50) DO BEGIN"
                   " INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (:I, 'FORNITORE ' || LPAD(:I, 2, '0'));"
                   " I = I + 1; END I = 1;"
                   " WHILE (I <= 100000) DO BEGIN"
                   " INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_FORNITORE)"
                   " VALUES (:I, 'ARTICOLO ' || LPAD(:I, 6, '0'), 1 + MOD(:I, 50));"
                   " J = 1; WHILE (J <= 4) DO BEGIN"
                   " INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, QUANTITA) VALUES (:I, :J, 'TAGLIA ' || :J, :J);"
                   " J = J + 1; END I = I + 1; END END");
        tx.commit();
        // Recomputes the selectivity of every index on the two tables, so the optimizer picks its
        // plan on statistics like those of a used archive.
        tx.execute("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES"
                   " WHERE RDB$RELATION_NAME IN ('ARTICOLI', 'ARTICOLI_DETT') INTO :N DO"
                   " EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(:N); END");
        tx.commit();
        // Both datasets read through this one read-only transaction, kept open for the whole test;
        // their write transaction is null because nothing is written.
        lettura = std::make_unique<db::Transaction>(database->connection(), db::TransactionOptions{.readOnly = true});
    }

    // Records this attachment has read from a table so far: sequentially and through an index.
    std::pair<qint64, qint64> letture(const QString& tabella)
    {
        // A fresh short transaction, since Firebird keeps the monitoring tables fixed for the life
        // of a transaction and an older one would show stale counters.
        db::Transaction tx(database->connection(), {.readOnly = true});
        const auto r =
            tx.selectOne(QStringLiteral("SELECT R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS"
                                        " FROM MON$ATTACHMENTS A"
                                        " JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID"
                                        " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID"
                                        " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = :T"),
                         {{"T", tabella}});
        // With no row, because the table has not been read yet, this gives {0, 0}, so a difference
        // taken from a first reading is still right.
        return r ? std::pair{r->value(0).toLongLong(), r->value(1).toLongLong()} : std::pair<qint64, qint64>{};
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<db::Transaction> lettura;
};

TEST_F(RiepilogoGrande, OneStatementWalksTheListIndexAndEachArticlesSizesByKey)
{
    // The articles window's two datasets as it declares them, in its default order.
    Dataset articoli;
    articoli.impostaSql("SELECT * FROM ARTICOLI FOR UPDATE");
    articoli.impostaTransazioni(nullptr, lettura.get());
    articoli.impostaChiavi({"CODICE"});
    articoli.ordina("DESCRIZIONE");
    Dataset misure;
    misure.impostaSql("SELECT * FROM ARTICOLI_DETT FOR UPDATE");
    misure.impostaTransazioni(nullptr, lettura.get());
    misure.impostaChiavi({"C_ARTICOLO", "CODICE"});
    misure.legaMaster(&articoli, {{"C_ARTICOLO", "CODICE"}});
    articoli.aggiungiDettaglioRicerca(&misure);
    articoli.apri();
    misure.apri();

    for (const auto modo : {RiepilogoMisure::Modo::FornitoriMisure, RiepilogoMisure::Modo::ArticoliMisure}) {
        SCOPED_TRACE(int(modo));
        // The sizes' statement is taken without its master link, because the summary covers every
        // article's sizes and not only the current one's.
        const IstruzioneDati i = RiepilogoMisure::istruzione(modo, articoli.istruzione(), misure.istruzioneSenzaMaster());
        // ORDER on the description index means rows arrive in list order with no SORT, and the
        // absence of NATURAL means no table is scanned whole.
        const QString piano = db::Statement(*lettura, i.sql).plan();
        EXPECT_TRUE(piano.contains("ARTICOLI ORDER IX_ARTICOLI_DESCRIZIONE")) << piano.toStdString();
        EXPECT_TRUE(piano.contains("INDEX (FK_ARTICOLI_DETT_ARTICOLO)")) << piano.toStdString();
        EXPECT_FALSE(piano.contains("SORT")) << piano.toStdString();
        EXPECT_FALSE(piano.contains("NATURAL")) << piano.toStdString();
    }

    // Articles by sizes: every article its row in list order, every size once, each table read once by index.
    const auto articoliPrima = letture("ARTICOLI");
    const auto misurePrima = letture("ARTICOLI_DETT");
    const RiepilogoMisure::Tabella t =
        RiepilogoMisure::calcola(*lettura, RiepilogoMisure::Modo::ArticoliMisure, articoli.istruzione(),
                                 misure.istruzioneSenzaMaster(), RiepilogoMisure::Dato::Quantita);
    const auto articoliDopo = letture("ARTICOLI");
    const auto misureDopo = letture("ARTICOLI_DETT");
    // Descriptions are padded to six digits by LPAD, so text order matches number order: the first
    // row is 000001 and the last is 100000.
    ASSERT_EQ(t.righe.size(), 100000);
    EXPECT_EQ(t.righe.first(), QStringLiteral("ARTICOLO 000001"));
    EXPECT_EQ(t.righe.last(), QStringLiteral("ARTICOLO 100000"));
    EXPECT_EQ(t.colonne, (QStringList{"TAGLIA 1", "TAGLIA 2", "TAGLIA 3", "TAGLIA 4"}));
    EXPECT_EQ(t.celle.size(), 400000);
    // Row 99999, column 3 is the last article's fourth size, whose quantity was set to J = 4.
    EXPECT_EQ(t.cella(99999, 3), QStringLiteral("4"));
    // No sequential reads on either table, and index reads of at most one per record plus a margin
    // of 10.
    EXPECT_EQ(articoliDopo.first - articoliPrima.first, 0);
    EXPECT_LE(articoliDopo.second - articoliPrima.second, 100000 + 10);
    EXPECT_EQ(misureDopo.first - misurePrima.first, 0);
    EXPECT_LE(misureDopo.second - misurePrima.second, 400000 + 10) << "each size read once";
}

} // namespace
