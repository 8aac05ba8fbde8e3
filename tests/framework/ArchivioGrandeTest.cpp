#include "CampoLookup.h"
#include "Dataset.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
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
        // Lines that refer to an article and one of its sizes, as the documents' lines do.
        tx.executeImmediate("CREATE TABLE RIGHE_PROVA (CODICE INTEGER NOT NULL PRIMARY KEY, C_ARTICOLO INTEGER,"
                            " C_MISURA INTEGER)");
        tx.commit();
        tx.execute("INSERT INTO RIGHE_PROVA VALUES (1, 99998, 3)");
        tx.execute("INSERT INTO RIGHE_PROVA VALUES (2, NULL, NULL)");
        tx.execute("INSERT INTO RIGHE_PROVA VALUES (3, 7, 2)");
        tx.execute("INSERT INTO RIGHE_PROVA VALUES (4, 99999, 5)");
        tx.commit();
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
        return r ? Letture{r->value(0).toLongLong(), r->value(1).toLongLong()} : Letture{};
    }
    static Letture differenza(const Letture& dopo, const Letture& prima)
    {
        return {dopo.sequenziali - prima.sequenziali, dopo.indicizzate - prima.indicizzate};
    }

    static QString codiceBarre(int articolo, int misura)
    {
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
        misure.legaMaster(&articoli, {{"C_ARTICOLO", "CODICE"}});
        articoli.aggiungiDettaglioRicerca(&misure);
        articoli.apri();
        misure.apri();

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
        EXPECT_LE(suArticoli.totale(), 10) << "the list read the article by its key";
        EXPECT_EQ(suMisure.sequenziali, 0);
        EXPECT_LE(suMisure.totale(), 20) << "the size by its bar code, twice";

        const QString piano = db::Statement(*lettura, articoli.sqlElenco()).plan();
        EXPECT_TRUE(piano.contains("IX_ARTICOLI_DETT_CODICEBARRE")) << piano.toStdString();
        EXPECT_FALSE(piano.contains("NATURAL")) << piano.toStdString();
        EXPECT_FALSE(piano.contains("ORDER IX_ARTICOLI_DESCRIZIONE")) << piano.toStdString();

        // A code no size has: an empty list, read as cheaply.
        articoli.entraRicerca();
        misure.impostaCriterio("CODICEBARRE", "9999999999999");
        const Letture primaVuota = lettureDi("ARTICOLI");
        articoli.applicaRicerca();
        EXPECT_TRUE(articoli.vuoto());
        EXPECT_LE(differenza(lettureDi("ARTICOLI"), primaVuota).totale(), 2);
    }
}

// The article and the size of a line, shown by lookups over the two big tables: each value is one query on its key
// (one column, or the pair article and size), and typing lists the rows beginning with the text through the index.
TEST_F(ArchivioGrande, BigLookupsShowAValueByItsKeyAndSearchAsTheUserTypes)
{
    db::Transaction scrittura(database->connection());
    Dataset righe;
    righe.impostaSql("SELECT * FROM RIGHE_PROVA FOR UPDATE");
    righe.impostaTransazioni(&scrittura, lettura.get());
    righe.impostaChiavi({"CODICE"});
    righe.ordina("CODICE");
    Dataset articoli;
    articoli.impostaSql("SELECT * FROM ARTICOLI");
    articoli.impostaTransazioni(nullptr, lettura.get());
    articoli.impostaChiavi({"CODICE"});
    articoli.impostaMaiuscole({"DESCRIZIONE"});
    articoli.ordina("DESCRIZIONE");
    Dataset misure;
    misure.impostaSql("SELECT * FROM ARTICOLI_DETT");
    misure.impostaTransazioni(nullptr, lettura.get());
    misure.impostaChiavi({"C_ARTICOLO", "CODICE"});
    misure.impostaMaiuscole({"DESCRIZIONE_MISURA"});
    misure.ordina("DESCRIZIONE_MISURA");

    CampoLookup articolo(&articoli, {{"C_ARTICOLO", "CODICE"}}, "DESCRIZIONE",
                         {{"DESCRIZIONE", QStringLiteral("Articolo"), 0}, {"CODICE", QStringLiteral("Codice"), 60}});
    articolo.impostaGrande(true);
    articolo.collega(&righe, "C_ARTICOLO");
    CampoLookup misura(&misure, {{"C_ARTICOLO", "C_ARTICOLO"}, {"C_MISURA", "CODICE"}}, "DESCRIZIONE_MISURA",
                       {{"DESCRIZIONE_MISURA", QStringLiteral("Misura"), 0}});
    misura.impostaGrande(true);
    misura.collega(&righe, "C_MISURA");

    const Letture articoliPrima = lettureDi("ARTICOLI");
    const Letture misurePrima = lettureDi("ARTICOLI_DETT");
    articoli.apri();
    misure.apri();
    righe.apri();
    const struct
    {
        const char* articolo;
        const char* misura;
    } attese[] = {{"ARTICOLO 099998", "ARTICOLO 099998 TAGLIA 3"},
                  {"", ""},
                  {"ARTICOLO 000007", "ARTICOLO 000007 TAGLIA 2"},
                  {"ARTICOLO 099999", ""}}; // a size the article does not have
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        righe.vaiA(i);
        EXPECT_EQ(articolo.currentText(), QString::fromUtf8(attese[i].articolo));
        EXPECT_EQ(misura.currentText(), QString::fromUtf8(attese[i].misura));
    }
    EXPECT_EQ(misura.rigaMostrata().has_value(), false);
    righe.vaiA(0);
    ASSERT_TRUE(misura.rigaMostrata());
    EXPECT_EQ(misura.rigaMostrata()->value("MISURA").toString(), "TAGLIA 3") << "the whole row comes with the value";
    // Opening read one block of each list through its ordering index; each value was one keyed read.
    const Letture suArticoli = differenza(lettureDi("ARTICOLI"), articoliPrima);
    const Letture suMisure = differenza(lettureDi("ARTICOLI_DETT"), misurePrima);
    EXPECT_EQ(suArticoli.sequenziali, 0);
    EXPECT_LE(suArticoli.totale(), 250);
    EXPECT_EQ(suMisure.sequenziali, 0);
    EXPECT_LE(suMisure.totale(), 250);
    EXPECT_LE(articoli.righeCaricate(), 200);

    // Browsing, the boxes take no text.
    QTest::keyClicks(articolo.lineEdit(), "X");
    EXPECT_EQ(articolo.currentText(), "ARTICOLO 099998");

    // Editing the line, the user types part of a description: the list under the box holds the rows beginning
    // with it, read through the index, and the one picked goes into the line.
    ASSERT_TRUE(righe.modifica());
    articolo.show();
    articolo.lineEdit()->selectAll();
    const Letture primaDiScrivere = lettureDi("ARTICOLI");
    QTest::keyClicks(articolo.lineEdit(), "articolo 09999");
    EXPECT_TRUE(articolo.elenco()->isVisible());
    ASSERT_EQ(articoli.caricaTutte(), 10);
    EXPECT_EQ(articoli.valoreRiga(0, "DESCRIZIONE").toString(), "ARTICOLO 099990");
    const Letture scrivendo = differenza(lettureDi("ARTICOLI"), primaDiScrivere);
    EXPECT_EQ(scrivendo.sequenziali, 0);
    EXPECT_LE(scrivendo.totale(), 14 * 210) << "each key read at most one block of the rows beginning with the text";
    // The first row is ready for Enter; the user takes the second.
    QTest::keyClick(articolo.elenco(), Qt::Key_Down);
    QTest::keyClick(articolo.elenco(), Qt::Key_Return);
    EXPECT_FALSE(articolo.elenco()->isVisible());
    EXPECT_EQ(righe.valore("C_ARTICOLO").toInt(), 99991);
    EXPECT_EQ(articolo.currentText(), "ARTICOLO 099991");

    // Text typed and not picked goes when the box is left; the drop-down lists again from the first rows.
    QTest::keyClicks(articolo.lineEdit(), "ZZZ");
    EXPECT_TRUE(articoli.vuoto());
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&articolo, &uscita);
    EXPECT_EQ(articolo.currentText(), "ARTICOLO 099991");
    articolo.showPopup();
    EXPECT_EQ(articoli.valore("DESCRIZIONE").toString(), "ARTICOLO 000001");
    EXPECT_LE(articoli.righeCaricate(), 200);
    righe.annulla();
}

} // namespace
