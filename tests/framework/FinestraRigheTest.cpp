#include "Dataset.h"
#include "GrigliaDati.h"
#include "ModelloDataset.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What a list may hold at most, however many rows share one ordering value.
constexpr int Finestra = 1000;
constexpr int Blocco = 200;
// What reaching a row may read: a block from the row on, half a block before it, and, where a group of equal values
// larger than a block is met, the block read to find that out and read again by key.
constexpr int Raggiungere = Blocco + Blocco / 2 + 2 * (Blocco + 1) + 4;

struct Riga
{
    int id;
    db::Value valore; // the list's ordering value
};

// The rows of a list are in its order: by the ordering value, ascending with NULLs first or descending with NULLs
// last, then by key the same way.
::testing::AssertionResult inOrdine(const std::vector<Riga>& righe, bool discendente)
{
    for (size_t i = 1; i < righe.size(); ++i) {
        const Riga& a = righe[i - 1];
        const Riga& b = righe[i];
        const auto minore = [](const Riga& x, const Riga& y) {
            if (x.valore != y.valore)
                return x.valore.isNull() || (!y.valore.isNull() && x.valore.toString() < y.valore.toString());
            return x.id < y.id;
        };
        if (!(discendente ? minore(b, a) : minore(a, b)))
            return ::testing::AssertionFailure() << "row " << i << ": " << a.valore.toString().toStdString() << " ("
                                                 << a.id << ") then " << b.valore.toString().toStdString() << " ("
                                                 << b.id << ")";
    }
    return ::testing::AssertionSuccess();
}

Riga riga(const Dataset& d, int i)
{
    return {d.valoreRiga(i, "ID").toInt(), d.valoreRiga(i, d.colonnaOrdine())};
}

std::vector<Riga> finestra(const Dataset& d)
{
    std::vector<Riga> out;
    for (int i = 0; i < d.righeCaricate(); ++i)
        out.push_back(riga(d, i));
    return out;
}

QSet<int> chiavi(const std::vector<Riga>& righe)
{
    QSet<int> out;
    for (const Riga& r : righe)
        out.insert(r.id);
    return out;
}

db::Row chiave(int id)
{
    return db::Row(std::make_shared<QStringList>(QStringList{"ID"}), {db::Value(id)});
}

// Records the database read for this attachment so far (fresh monitoring snapshot: a transaction of its own).
qint64 recordLetti(db::Connection& connessione)
{
    db::Transaction t(connessione, db::TransactionOptions{.readOnly = true});
    const auto r = t.selectOne("SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A"
                               " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID"
                               " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    return r ? r->value(0).toLongLong() : -1;
}

// 3,000 names in groups of 7 equal ones, one group of 257 (more than a block), and 50 NULLs; and a category that
// splits them in two groups each larger than a window (1,402 "A", 1,498 "B") and 100 NULLs. Ascending and
// descending indexes on both, as the big archives have them.
class FinestraRighe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
        db::Transaction ddl(database->connection());
        ddl.execute("CREATE TABLE PROVA_RIGHE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), GRUPPO CHAR(1))");
        ddl.execute("CREATE INDEX IX_PROVA_RIGHE_NOME ON PROVA_RIGHE (NOME)");
        ddl.execute("CREATE DESCENDING INDEX IX_PROVA_RIGHE_NOME_DESC ON PROVA_RIGHE (NOME)");
        ddl.execute("CREATE INDEX IX_PROVA_RIGHE_GRUPPO ON PROVA_RIGHE (GRUPPO)");
        ddl.execute("CREATE DESCENDING INDEX IX_PROVA_RIGHE_GRUPPO_DESC ON PROVA_RIGHE (GRUPPO)");
        ddl.commit();
        // Rows are inserted in an order other than their key's, as a used archive has them.
        ddl.execute("EXECUTE BLOCK AS DECLARE N INTEGER = 0; DECLARE I INTEGER; BEGIN WHILE (N < 3000) DO BEGIN"
                    " I = MOD(N * 1297, 3000) + 1;"
                    " INSERT INTO PROVA_RIGHE (ID, NOME, GRUPPO) VALUES (:I, CASE WHEN :I > 2950 THEN NULL"
                    " WHEN :I > 2700 THEN 'N0200' ELSE 'N' || LPAD(:I / 7, 4, '0') END,"
                    " CASE WHEN MOD(:I, 30) = 0 THEN NULL WHEN :I <= 1450 THEN 'A' ELSE 'B' END); N = N + 1; END END");
        ddl.commit();
        scrittura = std::make_unique<db::Transaction>(database->connection());
        lettura = std::make_unique<db::Transaction>(database->connection(), db::TransactionOptions{.readOnly = true});
    }
    std::unique_ptr<Dataset> dataset(bool discendente, const char* sql = "SELECT * FROM PROVA_RIGHE FOR UPDATE",
                                     const char* ordine = "NOME")
    {
        auto d = std::make_unique<Dataset>();
        d->impostaSql(sql);
        d->impostaChiavi({"ID"});
        d->impostaTransazioni(scrittura.get(), lettura.get());
        d->ordina(ordine, discendente);
        d->apri();
        return d;
    }
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<db::Transaction> scrittura;
    std::unique_ptr<db::Transaction> lettura;
};

// A window opened on any row, grown upwards to the list's first row and downwards to its last, gives every row
// once and in order: no row lost or repeated at the seam of the two readings, inside a group of equal names
// larger than a block or groups larger than the window, or among the NULLs. Reaching the row and each step read a
// bounded number of rows, and the rows held stay bounded, however many rows share a value.
TEST_F(FinestraRighe, WindowsOpenedOnAnyRowGrowIntoTheWholeListInOrder)
{
    const struct
    {
        const char* ordine;
        const char* nome;
        int id;
    } righe[] = {
        {"NOME", "first of the names", 1},
        {"NOME", "in the middle", 1501},
        {"NOME", "inside the group larger than a block", 2800},
        {"NOME", "first of that group", 1400},
        {"NOME", "last of the names", 2700},
        {"NOME", "a NULL", 2975},
        {"NOME", "last row", 3000},
        {"NOME", "last before the group", 1399},
        {"GRUPPO", "first of the first category", 1},
        {"GRUPPO", "middle of the first category", 701},
        {"GRUPPO", "last of the first category", 1450},
        {"GRUPPO", "first of the second category", 1451},
        {"GRUPPO", "middle of the second category", 2203},
        {"GRUPPO", "last of the second category", 2999},
        {"GRUPPO", "a NULL", 1500},
        {"GRUPPO", "last NULL", 3000},
    };
    for (bool discendente : {false, true})
        for (const auto& r : righe) {
            SCOPED_TRACE(std::string(r.ordine) + ", " + r.nome + (discendente ? ", descending" : ", ascending"));
            auto su = dataset(discendente, "SELECT * FROM PROVA_RIGHE FOR UPDATE", r.ordine);
            auto giu = dataset(discendente, "SELECT * FROM PROVA_RIGHE FOR UPDATE", r.ordine);
            for (Dataset* d : {su.get(), giu.get()}) {
                const qint64 prima = d->righeLette();
                ASSERT_TRUE(d->posizionaChiave(chiave(r.id)));
                EXPECT_EQ(d->valore("ID").toInt(), r.id);
                EXPECT_LE(d->righeLette() - prima, Raggiungere);
                EXPECT_LE(d->righeCaricate(), Blocco + Blocco / 2 + 1);
            }
            const std::vector<Riga> attorno = finestra(*su);
            ASSERT_EQ(chiavi(attorno), chiavi(finestra(*giu))) << "the same window twice";

            std::vector<Riga> sopra;
            while (su->altrePrima()) {
                const qint64 lette = su->righeLette();
                const int arrivate = su->caricaPrima(Blocco);
                for (int i = arrivate - 1; i >= 0; --i)
                    sopra.push_back(riga(*su, i));
                EXPECT_LE(su->righeLette() - lette, 2 * Blocco + (Blocco + 1) + 2);
                ASSERT_LE(su->righeCaricate(), Finestra);
            }
            std::vector<Riga> sotto;
            while (giu->altreRighe()) {
                const qint64 lette = giu->righeLette();
                const int arrivate = giu->scorriAvanti(Blocco);
                for (int i = giu->righeCaricate() - arrivate; i < giu->righeCaricate(); ++i)
                    sotto.push_back(riga(*giu, i));
                EXPECT_LE(giu->righeLette() - lette, 2 * Blocco + (Blocco + 1));
                ASSERT_LE(giu->righeCaricate(), Finestra);
            }
            std::vector<Riga> lista(sopra.rbegin(), sopra.rend());
            lista.insert(lista.end(), attorno.begin(), attorno.end());
            lista.insert(lista.end(), sotto.begin(), sotto.end());
            EXPECT_EQ(lista.size(), 3000u);
            EXPECT_EQ(chiavi(lista).size(), 3000) << "every row once";
            EXPECT_TRUE(inOrdine(lista, discendente));
        }
}

// The first and last rows, a row by value or by prefix, a row the list does not show: each reached reading a
// bounded number of rows, in either order.
TEST_F(FinestraRighe, EdgesValuesAndMissingRowsAreReachedByKey)
{
    for (bool discendente : {false, true}) {
        SCOPED_TRACE(discendente ? "descending" : "ascending");
        auto d = dataset(discendente, "SELECT * FROM PROVA_RIGHE WHERE ID <> 2000 FOR UPDATE");
        qint64 prima = d->righeLette();
        d->ultimo();
        EXPECT_EQ(d->rigaCorrente(), d->righeCaricate() - 1);
        EXPECT_TRUE(d->ultimaRiga());
        EXPECT_FALSE(d->altreRighe());
        EXPECT_TRUE(d->altrePrima());
        if (discendente)
            EXPECT_TRUE(d->valore("NOME").isNull()) << "NULLs come last descending";
        else
            EXPECT_EQ(d->valore("NOME").toString(), "N0385");
        EXPECT_LE(d->righeLette() - prima, Blocco + 2 * (Blocco + 1) + 1);

        prima = d->righeLette();
        d->primo();
        EXPECT_TRUE(d->primaRiga());
        EXPECT_FALSE(d->altrePrima());
        if (discendente)
            EXPECT_EQ(d->valore("NOME").toString(), "N0385");
        else
            EXPECT_TRUE(d->valore("NOME").isNull()) << "NULLs come first ascending";
        EXPECT_LE(d->righeLette() - prima, 200 + 7) << "a block, and the rest of its last group";

        const struct
        {
            const char* colonna;
            db::Value valore;
            bool trovata;
        } valori[] = {
            {"NOME", "N0300", true}, {"NOME", "N0200", true}, {"NOME", "N9999", false},
            {"ID", 2999, true},      {"ID", 2000, false},     {"NOME", db::Value(), true},
        };
        for (const auto& v : valori) {
            SCOPED_TRACE(v.valore.toString().toStdString());
            d->primo();
            const int id = d->valore("ID").toInt();
            prima = d->righeLette();
            EXPECT_EQ(d->posiziona(v.colonna, v.valore), v.trovata);
            if (v.trovata)
                EXPECT_EQ(d->valore(v.colonna), v.valore);
            else
                EXPECT_EQ(d->valore("ID").toInt(), id) << "no move";
            EXPECT_LE(d->righeLette() - prima, Raggiungere + 2);
        }

        // Row by row through more rows than a window holds, and back to the first.
        d->primo();
        for (int i = 0; i < 1500; ++i)
            d->successivo();
        EXPECT_LE(d->righeCaricate(), Finestra);
        EXPECT_TRUE(d->altrePrima());
        for (int i = 0; i < 1500; ++i)
            d->precedente();
        EXPECT_TRUE(d->primaRiga());
        EXPECT_EQ(d->valore("NOME").isNull(), !discendente);

        prima = d->righeLette();
        ASSERT_TRUE(d->posizionaPrefisso("N038"));
        EXPECT_TRUE(d->valore("NOME").toString().startsWith("N038"));
        EXPECT_LE(d->righeLette() - prima, 300 + 2 * 7 + 3);
        const int id = d->valore("ID").toInt();
        EXPECT_FALSE(d->posizionaChiave(chiave(2000))) << "a row the list's condition leaves out";
        EXPECT_FALSE(d->posizionaChiave(chiave(5000)));
        EXPECT_EQ(d->valore("ID").toInt(), id);
        EXPECT_FALSE(d->posizionaPrefisso("X"));
        EXPECT_EQ(d->valore("ID").toInt(), id);
    }
}

// A list shorter than a block is held whole: moving anywhere in it reads nothing more.
TEST_F(FinestraRighe, AListShorterThanABlockIsHeldWhole)
{
    for (bool discendente : {false, true}) {
        SCOPED_TRACE(discendente ? "descending" : "ascending");
        auto d = dataset(discendente, "SELECT * FROM PROVA_RIGHE WHERE ID <= 12 OR ID > 2995");
        ASSERT_EQ(d->righeCaricate(), 17);
        EXPECT_FALSE(d->altreRighe());
        EXPECT_FALSE(d->altrePrima());
        EXPECT_TRUE(inOrdine(finestra(*d), discendente));
        const qint64 lette = d->righeLette();
        for (int id : {1, 12, 2996, 3000}) {
            ASSERT_TRUE(d->posizionaChiave(chiave(id)));
            EXPECT_EQ(d->valore("ID").toInt(), id);
        }
        d->ultimo();
        EXPECT_EQ(d->rigaCorrente(), 16);
        EXPECT_EQ(d->caricaPrima(200), 0);
        d->primo();
        EXPECT_EQ(d->rigaCorrente(), 0);
        EXPECT_EQ(d->righeCaricate(), 17);
        EXPECT_EQ(d->righeLette(), lette);
    }
}

// Saving a row far down the list leaves the list where it was, on the saved row, reading only that row again.
TEST_F(FinestraRighe, ASaveKeepsTheWindowAndTheRow)
{
    auto d = dataset(false);
    ASSERT_TRUE(d->posizionaChiave(chiave(2600)));
    const std::vector<Riga> prima = finestra(*d);
    const int corrente = d->rigaCorrente();
    const qint64 lette = d->righeLette();
    ASSERT_TRUE(d->modifica());
    d->impostaValore("NOME", "N0371 BIS");
    d->conferma();
    EXPECT_EQ(d->rigaCorrente(), corrente);
    EXPECT_EQ(d->valore("NOME").toString(), "N0371 BIS");
    EXPECT_EQ(chiavi(finestra(*d)), chiavi(prima));
    EXPECT_EQ(d->righeLette(), lette);
    d->riapri();
    EXPECT_EQ(d->valore("ID").toInt(), 2600) << "reopening goes back to the row by key";
    EXPECT_LE(d->righeLette() - lette, 300 + 2 * 7 + 1) << "not from the list's first row";
}

// The list as the user drives it: Ctrl+End, the scroll bar dragged to either end, Up from the first row held.
// The rows held stay bounded and the list shows the dataset's current row.
TEST_F(FinestraRighe, TheGridScrollsBothWaysHoldingABoundedWindow)
{
    auto d = dataset(false);
    GrigliaDati griglia(d.get(), {{"ID", "Id", 60}, {"NOME", "Nome", 120}});
    griglia.resize(300, 400);
    griglia.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&griglia));
    griglia.setFocus();

    QTest::keyClick(&griglia, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(d->valore("NOME").toString(), "N0385");
    EXPECT_FALSE(d->altreRighe());
    EXPECT_EQ(griglia.currentIndex().row(), d->rigaCorrente());
    EXPECT_LE(d->righeCaricate(), 200 + 7);

    int massimo = 0;
    for (int i = 0; i < 40 && d->altrePrima(); ++i) {
        griglia.verticalScrollBar()->setValue(griglia.verticalScrollBar()->minimum() + 1);
        QCoreApplication::processEvents();
        griglia.verticalScrollBar()->setValue(griglia.verticalScrollBar()->minimum());
        QCoreApplication::processEvents();
        massimo = std::max(massimo, d->righeCaricate());
        ASSERT_EQ(griglia.model()->rowCount(), d->righeCaricate());
    }
    EXPECT_FALSE(d->altrePrima()) << "the top of the list was reached";
    EXPECT_LE(massimo, Finestra);
    EXPECT_EQ(griglia.currentIndex().row(), d->rigaCorrente());

    for (int i = 0; i < 40 && d->altreRighe(); ++i) {
        griglia.scrollToBottom();
        QCoreApplication::processEvents();
        massimo = std::max(massimo, d->righeCaricate());
        ASSERT_EQ(griglia.model()->rowCount(), d->righeCaricate());
    }
    EXPECT_FALSE(d->altreRighe()) << "the end of the list was reached";
    EXPECT_TRUE(d->altrePrima()) << "rows scrolled away were dropped";
    EXPECT_LE(massimo, Finestra);
    // Rows dropped above the current one moved it in the window: the list still shows the dataset's row.
    ASSERT_GE(d->rigaCorrente(), 0);
    EXPECT_EQ(griglia.currentIndex().row(), d->rigaCorrente());
    EXPECT_EQ(griglia.model()->index(d->rigaCorrente(), 0).data().toString(), d->valore("ID").toString());

    // Up from the first row held reads the rows before it and lands on the one just above.
    griglia.setCurrentIndex(griglia.model()->index(0, 0));
    const int sopra = d->valore("ID").toInt();
    const db::Value nome = d->valore("NOME");
    QTest::keyClick(&griglia, Qt::Key_Up);
    EXPECT_GT(d->rigaCorrente(), 0);
    EXPECT_NE(d->valore("ID").toInt(), sopra);
    EXPECT_LE(d->valore("NOME").toString(), nome.toString());
    EXPECT_EQ(griglia.currentIndex().row(), d->rigaCorrente());

    QTest::keyClick(&griglia, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(d->primaRiga());
    EXPECT_TRUE(d->valore("NOME").isNull());
    EXPECT_EQ(griglia.currentIndex().row(), 0);
}

// 100,000 articles with four sizes each, 400,000 sizes, and index statistics as a used archive has them.
class FinestraArchivioGrande : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
        db::Transaction tx(database->connection());
        // Three categories: 10,000, 10,000 and 80,000 articles.
        tx.execute("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) SELECT 1, 'PRIMA' FROM RDB$DATABASE UNION ALL"
                   " SELECT 2, 'SECONDA' FROM RDB$DATABASE UNION ALL SELECT 3, 'TERZA' FROM RDB$DATABASE");
        tx.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN WHILE (I <= 100000) DO BEGIN"
                   " INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA) VALUES (1000 + :I,"
                   " 'ARTICOLO ' || LPAD(:I, 6, '0'), CASE MOD(:I, 10) WHEN 0 THEN 1 WHEN 1 THEN 2 ELSE 3 END);"
                   " J = 1; WHILE (J <= 4) DO BEGIN"
                   " INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (1000 + :I, :J, 'T' || :J);"
                   " J = J + 1; END I = I + 1; END END");
        // The category is ordered both ways, as the lists' ordering columns are.
        tx.execute("CREATE DESCENDING INDEX IX_PROVA_ARTICOLI_CAT_DESC ON ARTICOLI (C_CATEGORIA)");
        tx.commit();
        tx.execute("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES"
                   " WHERE RDB$RELATION_NAME IN ('ARTICOLI', 'ARTICOLI_DETT') INTO :N DO"
                   " EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(:N); END");
        tx.commit();
        scrittura = std::make_unique<db::Transaction>(database->connection());
        lettura = std::make_unique<db::Transaction>(database->connection(), db::TransactionOptions{.readOnly = true});
    }
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<db::Transaction> scrittura;
    std::unique_ptr<db::Transaction> lettura;
};

// Positioning by prefix and by key on a row near the end of the list's order, and the last row, each read a few
// hundred rows: counted as the rows the dataset fetched and as the records the database read. The count is the
// database's and reads no row; scrolling the whole list through its model keeps the rows held bounded.
TEST_F(FinestraArchivioGrande, RowsNearTheEndAreReachedReadingAFewHundredRows)
{
    const auto chiaveMisura = [](int articolo, int misura) {
        return db::Row(std::make_shared<QStringList>(QStringList{"C_ARTICOLO", "C_ARTICOLO_DETT"}),
                       {db::Value(articolo), db::Value(misura)});
    };
    const auto chiaveArticolo = [](int codice) {
        return db::Row(std::make_shared<QStringList>(QStringList{"CODICE"}), {db::Value(codice)});
    };
    const struct
    {
        const char* sql;
        QStringList chiavi;
        const char* ordine;
        bool discendente;
        const char* prefisso;
        const char* trovato; // what the ordering column of the row found by prefix begins with
        db::Row chiave;
        qint64 righe;
        const char* indice;        // the list's ordering index
        const char* indiceInverso; // the one that reads the rows before
    } casi[] = {
        {"SELECT * FROM ARTICOLI_MISURE",
         {"C_ARTICOLO", "C_ARTICOLO_DETT"},
         "DESCRIZIONE_MISURA",
         false,
         "ARTICOLO 09999",
         "ARTICOLO 099990 T1",
         chiaveMisura(100990, 3),
         400000,
         "IX_ARTICOLI_DETT_DESMISURA",
         "IX_ARTICOLI_DETT_DESMIS_DESC"},
        {"SELECT * FROM ARTICOLI_MISURE",
         {"C_ARTICOLO", "C_ARTICOLO_DETT"},
         "DESCRIZIONE_MISURA",
         true,
         "ARTICOLO 00001",
         "ARTICOLO 000019 T4",
         chiaveMisura(1010, 2),
         400000,
         "IX_ARTICOLI_DETT_DESMIS_DESC",
         "IX_ARTICOLI_DETT_DESMISURA"},
        {"SELECT * FROM ARTICOLI FOR UPDATE",
         {"CODICE"},
         "DESCRIZIONE",
         false,
         "ARTICOLO 09999",
         "ARTICOLO 099990",
         chiaveArticolo(100995),
         100000,
         "IX_ARTICOLI_DESCRIZIONE",
         "IX_ARTICOLI_DESCRIZIONE_DESC"},
        {"SELECT * FROM ARTICOLI FOR UPDATE",
         {"CODICE"},
         "CODICE",
         true,
         nullptr,
         nullptr,
         chiaveArticolo(1005),
         100000,
         "IX_ARTICOLI_CODICE_DESC",
         "PK_ARTICOLI"},
    };
    db::Connection& connessione = database->connection();
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.sql) + " by " + c.ordine + (c.discendente ? " DESC" : ""));
        Dataset d;
        d.impostaSql(QString::fromUtf8(c.sql));
        d.impostaChiavi(c.chiavi);
        d.impostaTransazioni(scrittura.get(), lettura.get());
        // As the windows declare it: a prefix search on an upper-case column runs on its index.
        d.impostaMaiuscole({c.ordine});
        d.ordina(c.ordine, c.discendente);
        d.apri();
        EXPECT_EQ(d.conteggio(), c.righe);
        EXPECT_LE(d.righeCaricate(), 200) << "counting read no rows";

        // Each step: at most a block after the row, half a block before it, and their groups of equal values.
        const auto misura = [&](const char* passo, const std::function<void()>& azione, int tenute = 320) {
            SCOPED_TRACE(passo);
            const qint64 righe = d.righeLette();
            const qint64 record = recordLetti(connessione);
            azione();
            const qint64 lette = d.righeLette() - righe;
            const qint64 lettiDalDatabase = recordLetti(connessione) - record;
            EXPECT_LE(lette, 320);
            // A size row reads its size and its article.
            EXPECT_LE(lettiDalDatabase, 4 * 320);
            EXPECT_LE(d.righeCaricate(), tenute);
        };
        if (c.prefisso) {
            misura("prefix", [&] {
                ASSERT_TRUE(d.posizionaPrefisso(QString::fromUtf8(c.prefisso)));
                EXPECT_EQ(d.valore(c.ordine).toString(), QString::fromUtf8(c.trovato));
            });
            d.primo();
        }
        misura("key", [&] {
            ASSERT_TRUE(d.posizionaChiave(c.chiave));
            for (int k = 0; k < c.chiave.size(); ++k)
                EXPECT_EQ(d.valore(c.chiave.names().at(k)), c.chiave.value(k));
        });
        misura("reopening on the row", [&] {
            d.riapri();
            for (int k = 0; k < c.chiave.size(); ++k)
                EXPECT_EQ(d.valore(c.chiave.names().at(k)), c.chiave.value(k));
        });
        d.primo();
        misura("last row", [&] {
            d.ultimo();
            EXPECT_TRUE(d.ultimaRiga());
            EXPECT_TRUE(d.altrePrima());
        });
        // The list and the reading backwards each walk an index: neither sorts nor scans the table.
        db::Params parametri;
        const QString prima = d.sqlPrima(&parametri);
        ASSERT_FALSE(prima.isEmpty());
        for (const auto& [sql, indice] : {std::pair{d.sqlElenco(), c.indice}, std::pair{prima, c.indiceInverso}}) {
            const QString piano = db::Statement(*lettura, sql).plan();
            EXPECT_TRUE(piano.contains(QStringLiteral("ORDER ") + QString::fromLatin1(indice)))
                << sql.toStdString() << "\n"
                << piano.toStdString();
            EXPECT_FALSE(piano.contains("NATURAL")) << piano.toStdString();
            EXPECT_FALSE(piano.contains("SORT")) << piano.toStdString();
        }
        misura(
            "rows before the last ones", [&] { EXPECT_GE(d.caricaPrima(200), 200); }, 200 + 320);
    }

    // Ordered by the category, where 80,000 articles share one value: a row deep inside that group, the list's
    // last row, a category's first row, and scrolling back from them, each read a few blocks, in the list's order
    // (category, then code).
    {
        SCOPED_TRACE("by category");
        Dataset d;
        d.impostaSql("SELECT * FROM ARTICOLI FOR UPDATE");
        d.impostaChiavi({"CODICE"});
        d.impostaTransazioni(scrittura.get(), lettura.get());
        d.ordina("C_CATEGORIA");
        d.apri();
        const auto misura = [&](const char* passo, const std::function<void()>& azione, int tenute = 320) {
            SCOPED_TRACE(passo);
            const qint64 righe = d.righeLette();
            const qint64 record = recordLetti(connessione);
            azione();
            // A block after the row, half a block before it, and a block read to find its group too big to hold.
            EXPECT_LE(d.righeLette() - righe, 720);
            EXPECT_LE(recordLetti(connessione) - record, 2 * 720);
            EXPECT_LE(d.righeCaricate(), tenute);
        };
        const auto inOrdineDiCategoria = [&] {
            for (int i = 1; i < d.righeCaricate(); ++i) {
                const int c0 = d.valoreRiga(i - 1, "C_CATEGORIA").toInt(), c1 = d.valoreRiga(i, "C_CATEGORIA").toInt();
                ASSERT_TRUE(c0 < c1 || (c0 == c1 && d.valoreRiga(i - 1, "CODICE").toInt() <
                                                        d.valoreRiga(i, "CODICE").toInt()))
                    << "row " << i;
            }
        };
        misura("a row deep in the largest category", [&] {
            ASSERT_TRUE(d.posizionaChiave(chiaveArticolo(51005)));
            EXPECT_EQ(d.valore("CODICE").toInt(), 51005);
            EXPECT_EQ(d.valoreRiga(d.rigaCorrente() - 1, "CODICE").toInt(), 51004) << "the row before, by code";
            EXPECT_EQ(d.valoreRiga(d.rigaCorrente() + 1, "CODICE").toInt(), 51006);
        });
        inOrdineDiCategoria();
        misura(
            "rows before it", [&] { EXPECT_EQ(d.caricaPrima(200), 200); }, 320 + 200);
        inOrdineDiCategoria();
        misura("the last row", [&] {
            d.ultimo();
            EXPECT_EQ(d.valore("CODICE").toInt(), 100999);
        });
        misura("the first row of the second category", [&] {
            ASSERT_TRUE(d.posiziona("C_CATEGORIA", 2));
            EXPECT_EQ(d.valore("CODICE").toInt(), 1001);
            EXPECT_EQ(d.valoreRiga(d.rigaCorrente() - 1, "CODICE").toInt(), 101000) << "the first category's last";
        });
        inOrdineDiCategoria();
        ASSERT_TRUE(d.posizionaChiave(chiaveArticolo(90003)));
        misura("reopening on a row", [&] {
            d.riapri();
            EXPECT_EQ(d.valore("CODICE").toInt(), 90003);
        });
    }

    // The whole list of articles scrolled through its model, from the first row to the last.
    Dataset d;
    d.impostaSql("SELECT * FROM ARTICOLI FOR UPDATE");
    d.impostaChiavi({"CODICE"});
    d.impostaTransazioni(scrittura.get(), lettura.get());
    d.ordina("DESCRIZIONE");
    d.apri();
    ModelloDataset modello(&d);
    int massimo = 0;
    int giri = 0;
    while (modello.canFetchMore({})) {
        modello.fetchMore({});
        ++giri;
        massimo = std::max(massimo, modello.rowCount());
        ASSERT_EQ(modello.rowCount(), d.righeCaricate());
    }
    EXPECT_GE(giri, 100000 / 200 - 1);
    EXPECT_LE(massimo, Finestra + 200);
    EXPECT_EQ(d.valoreRiga(d.righeCaricate() - 1, "DESCRIZIONE").toString(), "ARTICOLO 100000");
}

} // namespace
