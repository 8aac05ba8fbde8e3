#include "AzioniDataset.h"
#include "ConflittoRiga.h"
#include "Dataset.h"
#include "Messaggi.h"
#include "Money.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int Anno = 2004;

// One till: an attachment of its own to the shared archive, a sales window's two transactions and the sale lines'
// dataset declared as the sales window declares it, on a sale of its own.
struct Cassa
{
    Cassa(const db::ConnectionProfile& profilo, int attesaBlocchi, int vendita) : vendita(vendita)
    {
        connessione.open(profilo);
        scrittura =
            std::make_unique<db::Transaction>(connessione, db::TransactionOptions{.lockTimeoutSeconds = attesaBlocchi});
        lettura = std::make_unique<db::Transaction>(connessione, db::TransactionOptions{.readOnly = true});
        righe.impostaSql(QStringLiteral("SELECT * FROM VENDITE_MIS_DETT FOR UPDATE"));
        righe.impostaChiavi({"ANNO", "DATA", "C_VENDITA", "CODICE"});
        righe.impostaGeneratore(QStringLiteral("CODICE"), QStringLiteral("GEN_VENDITE_MIS_DETT"));
        righe.impostaTransazioni(scrittura.get(), lettura.get());
        righe.apri();
    }
    // A line of one piece of the size, typed and not yet saved.
    void batti(int misura)
    {
        ASSERT_TRUE(righe.inserisci());
        righe.impostaValore("ANNO", Anno);
        righe.impostaValore("DATA", QDate(Anno, 5, 2));
        righe.impostaValore("C_VENDITA", vendita);
        righe.impostaValore("C_ARTICOLO", 1);
        righe.impostaValore("C_MISURA", misura);
        righe.impostaValore("QUANTITA", Money::fromInt(1));
        righe.impostaValore("IMPONIBILE", Money::fromInt(10));
        righe.impostaValore("TOTALE", Money::fromInt(10));
    }
    // The save through F5: whether it went through, and what the clerk read.
    std::pair<bool, QStringList> salva()
    {
        AzioniDataset azioni(&righe, nullptr);
        Messaggi::azzera();
        const bool riuscito = azioni.eseguiConferma();
        return {riuscito, Messaggi::testiMostrati()};
    }
    qint64 attacco()
    {
        return db::Transaction(connessione, {.readOnly = true})
            .selectOne(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
            ->value(0)
            .toLongLong();
    }

    int vendita;
    db::Connection connessione;
    std::unique_ptr<db::Transaction> scrittura;
    std::unique_ptr<db::Transaction> lettura;
    Dataset righe;
};

// Two tills, A and B, selling the one article of the shop (two sizes, ten pieces each), each on a sale of its own.
class DueCasse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        Messaggi::registra(true);
    }
    void TearDown() override { Messaggi::registra(false); }

    void prepara(int attesaA)
    {
        a.reset();
        b.reset();
        database = std::make_unique<TestDatabase>();
        db::Transaction tx(database->connection());
        for (const char* sql :
             {"INSERT INTO ANNO (ANNO) VALUES (2004)", "EXECUTE PROCEDURE INIZIALIZZA_DB",
              "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (1, 'MAGLIA')",
              "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, QUANTITA) VALUES (1, 1, 'S', 10)",
              "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, QUANTITA) VALUES (1, 2, 'M', 10)",
              "INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE) VALUES (2004, '2004-05-02', 1)",
              "INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE) VALUES (2004, '2004-05-02', 2)"})
            tx.execute(QString::fromLatin1(sql));
        tx.commit();
        a = std::make_unique<Cassa>(database->profile(), attesaA, 1);
        b = std::make_unique<Cassa>(database->profile(), 1, 2);
    }

    // What the archive holds now, seen by neither till: the two sizes' and the article's stock, the sale lines
    // of each till and their movement lines.
    QString archivio()
    {
        db::Transaction tx(database->connection(), {.readOnly = true});
        const db::Row r = *tx.selectOne(QStringLiteral(
            "SELECT (SELECT QUANTITA FROM ARTICOLI_DETT WHERE CODICE = 1), (SELECT QUANTITA FROM ARTICOLI_DETT"
            " WHERE CODICE = 2), (SELECT QUANTITA FROM ARTICOLI WHERE CODICE = 1),"
            " (SELECT COUNT(*) FROM VENDITE_MIS_DETT WHERE C_VENDITA = 1),"
            " (SELECT COUNT(*) FROM VENDITE_MIS_DETT WHERE C_VENDITA = 2),"
            " (SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI) FROM RDB$DATABASE"));
        return QStringLiteral("S %1, M %2, article %3; lines A %4, B %5, movement lines %6")
            .arg(r.value(0).toMoney().toString(0), r.value(1).toMoney().toString(0), r.value(2).toMoney().toString(0))
            .arg(r.value(3).toInt())
            .arg(r.value(4).toInt())
            .arg(r.value(5).toInt());
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Cassa> a;
    std::unique_ptr<Cassa> b;
};

const struct
{
    const char* nome;
    int misuraA;
    int misuraB;
    const char* dopo; // the archive once both sold
} Vendite[] = {
    {"one size", 1, 1, "S 8, M 10, article 18; lines A 1, B 1, movement lines 2"},
    // They meet on the article's row.
    {"two sizes of one article", 1, 2, "S 9, M 9, article 18; lines A 1, B 1, movement lines 2"},
};

// B is saving (its transaction holds the size and the article) when A saves: A waits, B commits, A's first try
// meets rows B has just changed and its save goes through written again.
TEST_F(DueCasse, TwoTillsSellingAtOnceBothSaveAndTheStockIsRight)
{
    for (const auto& c : Vendite) {
        SCOPED_TRACE(c.nome);
        // A waits long enough for B to end first, whatever the machine's pace.
        prepara(30);
        const qint64 connessioneA = a->attacco();
        db::Transaction salvataggioB(b->connessione);
        salvataggioB.execute(QStringLiteral("INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA,"
                                            " QUANTITA, IMPONIBILE, TOTALE) VALUES (2004, '2004-05-02', 2, 1, :M, 1,"
                                            " 10, 10)"),
                             {{"M", c.misuraB}});
        ASSERT_NO_FATAL_FAILURE(a->batti(c.misuraA));

        // B commits once the monitoring tables show A's INSERT running, that is waiting for B's rows.
        std::atomic<bool> vistaInAttesa = false;
        std::thread altra([&] {
            for (int i = 0; i < 2000 && !vistaInAttesa; ++i) {
                db::Transaction monitor(b->connessione, {.readOnly = true});
                vistaInAttesa = monitor
                                    .selectOne(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS"
                                                              " WHERE MON$ATTACHMENT_ID = :A AND MON$STATE = 1"
                                                              " AND MON$SQL_TEXT STARTING WITH 'INSERT'"),
                                               {{"A", connessioneA}})
                                    ->value(0)
                                    .toInt() > 0;
                if (!vistaInAttesa)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            salvataggioB.commit();
        });
        const auto [riuscito, avvisi] = a->salva();
        altra.join();
        EXPECT_TRUE(vistaInAttesa) << "A's save waited for B";
        EXPECT_TRUE(riuscito) << avvisi.join('\n').toStdString();
        EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('\n').toStdString();
        EXPECT_EQ(a->righe.stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(archivio().toStdString(), c.dopo);
    }
}

// B keeps its rows past A's wait: A's save gives up with the message of a row in use, keeps the line typed and
// leaves nothing of it in the archive; once B has committed, the same F5 saves it.
TEST_F(DueCasse, ASaveThatKeepsMeetingHeldRowsGivesUpWholeAndIsTriedAgain)
{
    for (const auto& c : Vendite) {
        SCOPED_TRACE(c.nome);
        prepara(1);
        db::Transaction salvataggioB(b->connessione);
        salvataggioB.execute(QStringLiteral("INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA,"
                                            " QUANTITA, IMPONIBILE, TOTALE) VALUES (2004, '2004-05-02', 2, 1, :M, 1,"
                                            " 10, 10)"),
                             {{"M", c.misuraB}});
        ASSERT_NO_FATAL_FAILURE(a->batti(c.misuraA));
        auto [riuscito, avvisi] = a->salva();
        EXPECT_FALSE(riuscito);
        EXPECT_EQ(avvisi, QStringList{ConflittoRiga::testo(ConflittoRiga::Tipo::Bloccata)});
        EXPECT_EQ(a->righe.stato(), Dataset::Stato::Inserimento) << "the line stays typed";
        EXPECT_EQ(a->righe.valore("C_MISURA").toInt(), c.misuraA);
        EXPECT_EQ(archivio().toStdString(), "S 10, M 10, article 20; lines A 0, B 0, movement lines 0")
            << "nothing half-saved";

        salvataggioB.commit();
        std::tie(riuscito, avvisi) = a->salva();
        EXPECT_TRUE(riuscito) << avvisi.join('\n').toStdString();
        EXPECT_EQ(archivio().toStdString(), c.dopo);
    }
}

} // namespace
