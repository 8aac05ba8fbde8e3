/*
 * Measures, on a large archive, how the size summaries, the article selection window and the
 * information services read the articles and sizes tables. The fixture fills the tables once per
 * suite and sets the index statistics. Each test then reads through its own read-only transaction.
 * Every test compares the server's per-table read counts for this connection, sequential and
 * indexed, taken just before and after a step. Where a statement is built, its plan is checked for
 * the indexes it uses and for NATURAL or SORT.
 */
#include "Dataset.h"
#include "RiepilogoMisure.h"
#include "ServiziArticoli.h"
#include "TfrmZoomArticoli.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace {

// 100,000 articles of 50 suppliers with four sizes each (400,000 sizes), each size with a bar code and one article in
// ten with a code of its own, index statistics as a used archive has them. Made once for the tests below: the
// summaries read them in one statement that walks the list's index and reaches each article's sizes by their key;
// the selection and information windows reach a row by index, never reading a table from the top.
class ArticoliGrande : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!TestDatabase::unavailableReason().isEmpty())
            return;
        archivio = new TestDatabase;
        db::Transaction tx(archivio->connection());
        tx.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN"
                   " WHILE (I <= 50) DO BEGIN"
                   " INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (:I, 'FORNITORE ' || LPAD(:I, 2, '0'));"
                   " I = I + 1; END I = 1;"
                   " WHILE (I <= 100000) DO BEGIN"
                   " INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_FORNITORE, CODICEBARRE)"
                   " VALUES (:I, 'ARTICOLO ' || LPAD(:I, 6, '0'), 1 + MOD(:I, 50),"
                   " IIF(MOD(:I, 10) = 0, '8' || LPAD(:I, 11, '0'), NULL));"
                   " J = 1; WHILE (J <= 4) DO BEGIN"
                   " INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, QUANTITA, CODICEBARRE)"
                   " VALUES (:I, :J, 'TAGLIA ' || :J, :J, '2' || LPAD(:I * 4 + :J, 11, '0'));"
                   " J = J + 1; END I = I + 1; END END");
        tx.commit();
        // The statistics are set after the commit, so the optimizer judges each index against the
        // filled tables.
        tx.execute("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES"
                   " WHERE RDB$RELATION_NAME IN ('ARTICOLI', 'ARTICOLI_DETT') INTO :N DO"
                   " EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(:N); END");
        tx.commit();
    }
    static void TearDownTestSuite()
    {
        delete archivio;
        archivio = nullptr;
    }
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        ASSERT_TRUE(archivio);
        // Each test points its database member at the suite's archive, which letture reads
        // through.
        database = archivio;
        lettura = std::make_unique<db::Transaction>(database->connection(), db::TransactionOptions{.readOnly = true});
    }

    // Records this attachment has read from a table so far: sequentially and through an index.
    std::pair<qint64, qint64> letture(const QString& tabella)
    {
        db::Transaction tx(database->connection(), {.readOnly = true});
        const auto r =
            tx.selectOne(QStringLiteral("SELECT R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS"
                                        " FROM MON$ATTACHMENTS A"
                                        " JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID"
                                        " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID"
                                        " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = :T"),
                         {{"T", tabella}});
        // No row gives zero for both counts; first holds the sequential reads, second the indexed
        // ones.
        return r ? std::pair{r->value(0).toLongLong(), r->value(1).toLongLong()} : std::pair<qint64, qint64>{};
    }

    static inline TestDatabase* archivio = nullptr;
    TestDatabase* database = nullptr;
    std::unique_ptr<db::Transaction> lettura;
};

TEST_F(ArticoliGrande, OneStatementWalksTheListIndexAndEachArticlesSizesByKey)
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
        // The summary's statement combines the articles' list statement with the sizes' one. In
        // both modes its plan must walk ARTICOLI by the description index and reach the sizes
        // through their foreign-key index, with no sort and no full scan.
        const IstruzioneDati i = RiepilogoMisure::istruzione(modo, articoli.istruzione(), misure.istruzioneSenzaMaster());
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
    // One row per article in description order; ARTICOLO followed by a six-digit number sorts like
    // the number, so the first and last rows are articles 1 and 100000.
    ASSERT_EQ(t.righe.size(), 100000);
    EXPECT_EQ(t.righe.first(), QStringLiteral("ARTICOLO 000001"));
    EXPECT_EQ(t.righe.last(), QStringLiteral("ARTICOLO 100000"));
    EXPECT_EQ(t.colonne, (QStringList{"TAGLIA 1", "TAGLIA 2", "TAGLIA 3", "TAGLIA 4"}));
    EXPECT_EQ(t.celle.size(), 400000);
    // Last row, fourth column: size 4 of article 100000, whose quantity is 4.
    EXPECT_EQ(t.cella(99999, 3), QStringLiteral("4"));
    EXPECT_EQ(articoliDopo.first - articoliPrima.first, 0);
    // At most one indexed read per article, and below one per size, with ten to spare.
    EXPECT_LE(articoliDopo.second - articoliPrima.second, 100000 + 10);
    EXPECT_EQ(misureDopo.first - misurePrima.first, 0);
    EXPECT_LE(misureDopo.second - misurePrima.second, 400000 + 10) << "each size read once";
}

} // namespace

namespace {

TEST_F(ArticoliGrande, TheSelectionWindowReachesArticlesByIndexWhateverTheSearch)
{
    TfrmZoomArticoli z;
    for (Dataset* d : {z.Articoli, z.Misure, z.Fornitori, z.Categorie, z.Magazzini})
        d->impostaTransazioni(nullptr, lettura.get());
    z.Articoli->apri();
    z.Misure->apri();
    // 250 rows bound the first block read when the list opens.
    EXPECT_LE(z.Articoli->righeLette(), 250) << "the list opens on one block";

    // The caller's article, by its code, read by key.
    const auto articoliPrima = letture("ARTICOLI");
    const qint64 lettePrima = z.Articoli->righeLette();
    // Positioning on article 54321 may read at most 450 more rows into the list, and no record
    // sequentially.
    z.PosizionaArticolo({"CODICE=54321"});
    EXPECT_EQ(z.Articoli->valore("CODICE").toInt(), 54321);
    EXPECT_LE(z.Articoli->righeLette() - lettePrima, 450);
    EXPECT_EQ(letture("ARTICOLI").first - articoliPrima.first, 0) << "no table read from the top";

    // A size's bar code keeps the articles having it: found through the sizes' bar-code index.
    const struct
    {
        const char* nome;
        Dataset* dataset;
        const char* colonna;
        const char* criterio;
        const char* indice;
        int righe;
    } casi[] = {
        {"sizes' bar code", z.Misure, "CODICEBARRE", "20000021720", "IX_ARTICOLI_DETT_CODICEBARRE", 4},
        {"description", z.Articoli, "DESCRIZIONE", "ARTICOLO 0777", "IX_ARTICOLI_DESCRIZIONE", 100},
        {"article's bar code", z.Articoli, "CODICEBARRE", "8000000500", "IX_ARTICOLI_CODICEBARRE", 10},
    };
    // The sizes' code 20000021720 covers 11 of 12 digits and matches sizes 21720 to 21729, which
    // belong to articles 5429 to 5432: four articles. ARTICOLO 0777 takes articles 77700 to 77799,
    // and the article code 8000000500 takes the ten multiples of ten from 50000 to 50090.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a list with no search, so the previous case's criterion does not
        // narrow this one.
        z.Articoli->togliRicerca();
        z.Articoli->entraRicerca();
        c.dataset->impostaCriterio(QString::fromLatin1(c.colonna), QString::fromLatin1(c.criterio));
        const auto prima = std::pair{letture("ARTICOLI"), letture("ARTICOLI_DETT")};
        z.Articoli->applicaRicerca();
        const int righe = z.Articoli->caricaTutte();
        const auto dopo = std::pair{letture("ARTICOLI"), letture("ARTICOLI_DETT")};
        EXPECT_EQ(righe, c.righe);
        db::Params parametri;
        // The list's statement with the search applied is prepared here only to read its plan.
        const QString piano = db::Statement(*lettura, z.Articoli->sqlElenco(&parametri)).plan();
        EXPECT_TRUE(piano.contains(QString::fromLatin1(c.indice))) << piano.toStdString();
        EXPECT_FALSE(piano.contains("NATURAL")) << piano.toStdString();
        EXPECT_EQ(dopo.first.first - prima.first.first, 0);
        EXPECT_EQ(dopo.second.first - prima.second.first, 0);
        // Indexed reads on articles are bounded by four per row found, plus ten.
        EXPECT_LE(dopo.first.second - prima.first.second, 4 * c.righe + 10);
    }
}

TEST_F(ArticoliGrande, TheInformationWindowReadsAFewRowsByIndexForEachKey)
{
    // The information services query through the same read-only transaction as the counts are
    // compared on.
    ServiziArticoli servizi(*lettura);
    const struct
    {
        bool codice;
        const char* testo;
        const char* codiceAtteso;
        const char* descrizioneAttesa;
    } casi[] = {
        {true, "2000002171", "200000217100", "ARTICOLO 054274"},
        {true, "8000000500", "800000050000", "ARTICOLO 050000"},
        {true, "9", "800000100000", "ARTICOLO 100000"},
        {false, "ARTICOLO 0777", "200000310801", "ARTICOLO 077700"},
        {false, "Z", "200000400004", "ARTICOLO 100000"},
    };
    // 2000002171 begins the codes of sizes 217100 to 217199, and the first of them is size 4 of
    // article 54274. 8000000500 begins article 50000's own code. 9 comes after every code and
    // gives the last one, article 100000's. ARTICOLO 0777 first finds size 1 of article 77700, and
    // Z, after every description, gives the last size of article 100000.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        const auto prima = std::pair{letture("ARTICOLI"), letture("ARTICOLI_DETT")};
        const auto riga = c.codice ? servizi.informazioniPerCodiceBarre(QString::fromLatin1(c.testo))
                                   : servizi.informazioniPerDescrizione(QString::fromLatin1(c.testo));
        const auto dopo = std::pair{letture("ARTICOLI"), letture("ARTICOLI_DETT")};
        ASSERT_TRUE(riga);
        EXPECT_EQ(riga->value("CODICEBARRE").toString(), QString::fromLatin1(c.codiceAtteso));
        EXPECT_EQ(riga->value("DESCRIZIONE").toString(), QString::fromLatin1(c.descrizioneAttesa));
        EXPECT_EQ(dopo.first.first - prima.first.first, 0) << "no articles read from the top";
        EXPECT_EQ(dopo.second.first - prima.second.first, 0) << "no sizes read from the top";
        // Both tables together, read by index, stay within 40 records per lookup.
        EXPECT_LE(dopo.first.second - prima.first.second + dopo.second.second - prima.second.second, 40);
    }
}

} // namespace
