/*
 * Exercises Dataset against a real test database. The fixture builds a header table TESTA and a
 * line table RIGHE linked on three key columns, with the triggers, sequence, unique index and
 * exception the tests provoke. It then wires both datasets to one writing and one read-only
 * transaction, giving each its SQL and keys before any test opens it. Each test drives the
 * datasets through states, searches, inserts, updates and refreshes. It checks the outcome through
 * the dataset and through `leggi`, which reads committed data in a transaction of its own.
 */
#include "AzioniDataset.h"
#include "CriterioRicerca.h"
#include "Dataset.h"
#include "DbError.h"
#include "Messaggi.h"
#include "Money.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Two linked tables keyed on three columns, as documents and their lines are, in a database of its own.
class DatasetSuArchivio : public ::testing::Test
{
protected:
    // The schema is committed in three batches: tables and sequence, then index and exception,
    // then triggers. Each batch can then refer to objects the previous one created; TESTA_PROTETTA
    // raises NON_CANCELLABILE, and TESTA_COPIA writes into COPIA.
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        db::Transaction ddl(database->connection());
        ddl.executeImmediate("CREATE TABLE TESTA (ANNO INTEGER NOT NULL, DATA DATE NOT NULL, CODICE INTEGER NOT NULL,"
                             " DESCRIZIONE VARCHAR(40), NOTE VARCHAR(40), TOTALE NUMERIC(18,4) DEFAULT 0,"
                             " PRIMARY KEY (ANNO, DATA, CODICE))");
        // The foreign key ties each line to a header by (ANNO, DATA, C_TESTA). That is why
        // deleting PRIMA, which owns three lines, fails with the "row in use" message in the error
        // test.
        ddl.executeImmediate("CREATE TABLE RIGHE (ANNO INTEGER NOT NULL, DATA DATE NOT NULL, C_TESTA INTEGER NOT NULL,"
                             " CODICE INTEGER NOT NULL, ARTICOLO VARCHAR(40), PRIMARY KEY (ANNO, DATA, C_TESTA, CODICE),"
                             " FOREIGN KEY (ANNO, DATA, C_TESTA) REFERENCES TESTA (ANNO, DATA, CODICE))");
        // Its primary key makes the trigger's INSERT fail when COPIA already holds the header's
        // CODICE. The error test uses this to get a duplicate raised from inside a trigger.
        ddl.executeImmediate("CREATE TABLE COPIA (CODICE INTEGER NOT NULL PRIMARY KEY)");
        ddl.executeImmediate("CREATE SEQUENCE GEN_TESTA");
        ddl.commit();
        // Setting DESCRIZIONE to a value another header already has makes the update fail; the
        // "unique index" error case relies on it.
        ddl.executeImmediate("CREATE UNIQUE INDEX IDX_TESTA_DESCRIZIONE ON TESTA (DESCRIZIONE)");
        ddl.executeImmediate("CREATE EXCEPTION NON_CANCELLABILE 'riga protetta'");
        ddl.commit();
        // A copy made by a trigger, so that a duplicate arrives wrapped; a deletion a trigger forbids.
        ddl.executeImmediate("CREATE TRIGGER TESTA_COPIA FOR TESTA AFTER INSERT AS BEGIN"
                             " IF (NEW.NOTE = 'COPIA') THEN INSERT INTO COPIA VALUES (NEW.CODICE); END");
        ddl.executeImmediate("CREATE TRIGGER TESTA_PROTETTA FOR TESTA BEFORE DELETE AS BEGIN"
                             " IF (OLD.NOTE = 'PROTETTA') THEN EXCEPTION NON_CANCELLABILE; END");
        ddl.commit();
        // PRIMA and SECONDA share year and date; PRIMA and TERZA share year and code but differ in
        // date. A link using fewer than all three columns could not tell their lines apart.
        // QUARTA's note holds a quote and a semicolon, which the search test types as a criterion.
        ddl.execute("INSERT INTO TESTA VALUES (2024, '2024-03-01', 1, 'PRIMA', NULL, 10)");
        ddl.execute("INSERT INTO TESTA VALUES (2024, '2024-03-01', 2, 'SECONDA', 'PROTETTA', 20)");
        ddl.execute("INSERT INTO TESTA VALUES (2024, '2024-03-15', 1, 'TERZA', NULL, 30)");
        ddl.execute("INSERT INTO TESTA VALUES (2025, '2025-01-10', 1, 'QUARTA', 'O''BRIEN; DROP TABLE', 40)");
        // PRIMA gets three lines, ART1 to ART3 with CODICE 1 to 3; TERZA gets the single line
        // VITE.
        for (int i = 1; i <= 3; ++i)
            ddl.execute("INSERT INTO RIGHE VALUES (2024, '2024-03-01', 1, :I, :A)", {{"I", i}, {"A", QString("ART%1").arg(i)}});
        ddl.execute("INSERT INTO RIGHE VALUES (2024, '2024-03-15', 1, 1, 'VITE')");
        ddl.commit();
        // Both transactions share the test database's connection: the datasets read through the
        // read-only one and write through the other.
        scrittura = std::make_unique<db::Transaction>(database->connection());
        lettura = std::make_unique<db::Transaction>(database->connection(), db::TransactionOptions{.readOnly = true});
        // The FOR UPDATE clause is what the first test checks makes the dataset editable. The keys
        // let the dataset find a row again after a refresh or a save.
        testa.impostaSql("SELECT * FROM TESTA FOR UPDATE");
        testa.impostaChiavi({"ANNO", "DATA", "CODICE"});
        testa.impostaTransazioni(scrittura.get(), lettura.get());
        // Ordering by description makes the first row PRIMA, followed by QUARTA, SECONDA and
        // TERZA; several tests start from that.
        testa.ordina("DESCRIZIONE");
        righe.impostaSql("SELECT * FROM RIGHE FOR UPDATE");
        righe.impostaChiavi({"ANNO", "DATA", "C_TESTA", "CODICE"});
        righe.impostaTransazioni(scrittura.get(), lettura.get());
        // Each pair maps a detail column to a master column, so C_TESTA follows the header's
        // CODICE. The detail shows only lines matching the current header on all three columns.
        righe.legaMaster(&testa, {{"ANNO", "ANNO"}, {"DATA", "DATA"}, {"C_TESTA", "CODICE"}});
        righe.ordina("CODICE");
    }
    // The error tests switch message recording on, so switching it off here keeps it from reaching
    // later tests.
    void TearDown() override { Messaggi::registra(false); }

    // Uses a separate read-only transaction, so checks see only what was committed, whatever the
    // datasets' transactions hold. The result of selectOne is dereferenced unchecked, so the query
    // must return a row.
    db::Row leggi(const QString& sql)
    {
        db::Transaction tx(database->connection(), {.readOnly = true});
        return *tx.selectOne(sql);
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<db::Transaction> scrittura;
    std::unique_ptr<db::Transaction> lettura;
    Dataset testa;
    Dataset righe;
};

TEST_F(DatasetSuArchivio, StatesAndSignalsFollowTheOperations)
{
    // Counts every statoCambiato emission from here on, including the one from apri.
    QSignalSpy stati(&testa, &Dataset::statoCambiato);
    EXPECT_EQ(testa.stato(), Dataset::Stato::Inattivo);
    // A closed dataset refuses editing and reports it by returning false.
    EXPECT_FALSE(testa.modifica()) << "nothing to edit while closed";
    testa.apri();
    ASSERT_TRUE(testa.modificabile()) << "FOR UPDATE declares the dataset editable";
    EXPECT_EQ(testa.tabella(), "TESTA");
    EXPECT_EQ(testa.valore("DESCRIZIONE").toString(), "PRIMA");

    // Values can be set only while editing or inserting.
    testa.impostaValore("DESCRIZIONE", "MAI");
    // In browsing state impostaValore has no effect, so the value read stays PRIMA.
    EXPECT_EQ(testa.valore("DESCRIZIONE").toString(), "PRIMA");

    // Each step returns whether the operation was accepted, paired with the state expected right
    // after it; annulla always returns to browsing.
    const struct
    {
        std::function<bool()> operazione;
        Dataset::Stato atteso;
    } passi[] = {
        {[&] { return testa.modifica(); }, Dataset::Stato::Modifica},
        {[&] { testa.annulla(); return true; }, Dataset::Stato::Consultazione},
        {[&] { return testa.segnaCancellazione(); }, Dataset::Stato::Cancellazione},
        {[&] { testa.annulla(); return true; }, Dataset::Stato::Consultazione},
        {[&] { testa.entraRicerca(); return true; }, Dataset::Stato::Ricerca},
        {[&] { testa.annulla(); return true; }, Dataset::Stato::Consultazione},
    };
    int n = 0;
    for (const auto& p : passi) {
        EXPECT_TRUE(p.operazione());
        EXPECT_EQ(testa.stato(), p.atteso) << "step " << n++;
    }
    // One change for apri (closed to browsing) plus one per step, six steps. The refused modifica
    // and the ignored impostaValore emit nothing.
    EXPECT_EQ(stati.count(), 1 + 6);

    // A detail cannot start a row while its master is being edited, and lists never move meanwhile.
    righe.apri();
    // With the master in edit state, the detail refuses a new line and vaiA(2) leaves the master
    // on row 0.
    testa.modifica();
    EXPECT_FALSE(righe.puoInserire());
    testa.vaiA(2);
    EXPECT_EQ(testa.rigaCorrente(), 0);
    testa.annulla();
}

TEST_F(DatasetSuArchivio, DetailFollowsItsMasterOnThreeColumns)
{
    testa.apri();
    righe.apri();
    ASSERT_EQ(testa.valore("DESCRIZIONE").toString(), "PRIMA");
    // The first header is PRIMA, which owns three lines.
    EXPECT_EQ(righe.caricaTutte(), 3);
    ASSERT_TRUE(testa.posiziona("DESCRIZIONE", "TERZA"));
    // TERZA matches PRIMA on ANNO and CODICE, so only the DATA link excludes PRIMA's three lines.
    EXPECT_EQ(righe.caricaTutte(), 1) << "same year and number, another date";
    EXPECT_EQ(righe.valore("ARTICOLO").toString(), "VITE");

    // A new detail row takes the master's key columns.
    ASSERT_TRUE(righe.inserisci());
    EXPECT_EQ(righe.valore("ANNO").toInt(), 2024);
    EXPECT_EQ(righe.valore("DATA").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(righe.valore("C_TESTA").toInt(), 1);
    righe.impostaValore("CODICE", 2);
    righe.impostaValore("ARTICOLO", "DADO");
    righe.conferma();
    // The saved line joins VITE, giving two lines on that date.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM RIGHE WHERE DATA = '2024-03-15'").value(0).toInt(), 2);

    // The year link appears in the statement handed to printing as :MLNK_ANNO_0.
    const IstruzioneDati istruzione = righe.istruzione();
    // The statement for printing has the link parameters but no ordering and no locking clause.
    // Its order travels separately in colonnaOrdine.
    EXPECT_TRUE(istruzione.sql.startsWith("SELECT * FROM RIGHE WHERE ANNO = :MLNK_ANNO_0")) << istruzione.sql.toStdString();
    EXPECT_FALSE(istruzione.sql.contains("ORDER BY"));
    EXPECT_FALSE(istruzione.sql.contains("FOR UPDATE"));
    EXPECT_EQ(istruzione.colonnaOrdine, "CODICE");
}

// Moving through a list re-runs the same few queries for its details: after the first visit of each shape of
// query, moving prepares nothing (the engine's compile of a query cost more than running it by key).
TEST_F(DatasetSuArchivio, MovingThroughTheRowsPreparesNoStatementOnceEachWasSeen)
{
    testa.apri();
    righe.apri();
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        // Snapshots the connection's prepare count. Round 0 visits every row once to meet each
        // query shape; round 1 must add no prepares.
        const quint64 prima = database->connection().prepares();
        testa.primo();
        // Each move to the next header is followed by loading its lines, so the detail query runs
        // once per header.
        while (!testa.ultimaRiga()) {
            testa.successivo();
            (void)righe.caricaTutte();
        }
        testa.primo();
        // Back on PRIMA its three lines come back without any new prepare.
        EXPECT_EQ(righe.caricaTutte(), 3);
        if (giro == 1) {
            EXPECT_EQ(database->connection().prepares() - prima, 0u);
        }
    }
}

// Without its master links the detail's statement gives the rows of every master at once, its own criteria kept.
TEST_F(DatasetSuArchivio, TheStatementWithoutTheMasterKeepsOnlyTheDetailsOwnCriteria)
{
    // Registers the lines as a search detail of the headers, so criteria typed on them take part
    // in the headers' search.
    testa.aggiungiDettaglioRicerca(&righe);
    testa.apri();
    righe.apri();
    ASSERT_EQ(righe.caricaTutte(), 3);
    // Runs a statement with its own parameters in a separate transaction and joins the articles,
    // sorted by name, with commas. Statements can then be compared as strings.
    const auto articoli = [&](const IstruzioneDati& i) {
        QStringList out;
        db::Transaction tx(database->connection(), {.readOnly = true});
        for (const db::Row& r : tx.select(i.sql + " ORDER BY ARTICOLO", i.parametri))
            out << r.value("ARTICOLO").toString();
        return out.join(u',');
    };
    // Dropping the master link leaves no MLNK parameter, so all four lines of every header come
    // back.
    IstruzioneDati tutte = righe.istruzioneSenzaMaster();
    EXPECT_FALSE(tutte.sql.contains("MLNK")) << tutte.sql.toStdString();
    EXPECT_EQ(tutte.colonnaOrdine, "CODICE");
    EXPECT_EQ(articoli(tutte), "ART1,ART2,ART3,VITE");
    EXPECT_EQ(articoli(righe.istruzione()), "ART1,ART2,ART3") << "the linked statement is as it was";

    // The line criterion is typed while the header is in search state and applied with the
    // header's search. The unlinked statement keeps it, so only VITE matches.
    testa.entraRicerca();
    righe.impostaCriterio("ARTICOLO", "V*");
    testa.applicaRicerca();
    EXPECT_EQ(articoli(righe.istruzioneSenzaMaster()), "VITE");
}

TEST_F(DatasetSuArchivio, GeneratorValueIsTakenWhenTheRowStarts)
{
    // CODICE is taken from GEN_TESTA as soon as a row starts; ANNO and DATA get fixed defaults.
    testa.impostaGeneratore("CODICE", "GEN_TESTA");
    testa.impostaPredefinito("ANNO", 2026);
    testa.impostaPredefinito("DATA", QDate(2026, 1, 2));
    testa.apri();
    const int prima = testa.righeCaricate();
    ASSERT_TRUE(testa.inserisci());
    const qint64 codice = testa.valore("CODICE").toLongLong();
    EXPECT_GT(codice, 0);
    // The new row is placed at the cursor, at position 0, and counted among the loaded rows.
    EXPECT_EQ(testa.righeCaricate(), prima + 1) << "the new row stands at the cursor";
    EXPECT_EQ(testa.rigaCorrente(), 0);
    // Cancelling removes the row, but the sequence value stays used, so the next insert gets
    // codice + 1.
    testa.annulla();
    EXPECT_EQ(testa.righeCaricate(), prima);
    ASSERT_TRUE(testa.inserisci());
    EXPECT_EQ(testa.valore("CODICE").toLongLong(), codice + 1) << "a value once taken is not handed out again";
    testa.impostaValore("DESCRIZIONE", "NUOVA");
    testa.conferma();
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM TESTA WHERE ANNO = 2026").value(0).toInt(), 1);
    // TOTALE was never set, so after the save the dataset shows the column's stored default rather
    // than an empty value.
    EXPECT_EQ(testa.valore("TOTALE").toMoney(), Money()) << "after saving the row is read back as stored";
}

TEST_F(DatasetSuArchivio, UpdateWritesOnlyTheColumnsTheUserChanged)
{
    testa.apri();
    // Editing starts before the concurrent update, so the dataset holds the old TOTALE in memory.
    ASSERT_TRUE(testa.modifica());
    // Meanwhile the database (another workstation, a procedure) changes the total of the same row.
    {
        db::Transaction altra(database->connection());
        altra.execute("UPDATE TESTA SET TOTALE = 99 WHERE DESCRIZIONE = 'PRIMA'");
        altra.commit();
    }
    // Only NOTE is changed. The save must write just that column, or the 99 written meanwhile
    // would be overwritten with the old total.
    testa.impostaValore("NOTE", "CAMBIATA");
    testa.conferma();
    const db::Row r = leggi("SELECT NOTE, TOTALE FROM TESTA WHERE DESCRIZIONE = 'PRIMA'");
    EXPECT_EQ(r.value("NOTE").toString(), "CAMBIATA");
    EXPECT_EQ(r.value("TOTALE").toMoney(), Money::fromInt(99)) << "the concurrent change survives";
    EXPECT_EQ(testa.valore("TOTALE").toMoney(), Money::fromInt(99)) << "and the window shows it";
}

TEST_F(DatasetSuArchivio, RefreshComesBackToTheSameRowByKey)
{
    testa.apri();
    ASSERT_TRUE(testa.posiziona("DESCRIZIONE", "SECONDA"));
    {
        db::Transaction altra(database->connection());
        // ALFA is added from outside and sorts first by description, shifting SECONDA's position.
        altra.execute("INSERT INTO TESTA VALUES (2023, '2023-01-01', 9, 'ALFA', NULL, 0)");
        altra.commit();
    }
    // After reopening, the cursor is found again by SECONDA's key rather than by its old index.
    testa.riapri();
    EXPECT_EQ(testa.valore("DESCRIZIONE").toString(), "SECONDA");
    EXPECT_EQ(testa.valoreRiga(0, "DESCRIZIONE").toString(), "ALFA");
    // In descending order TERZA comes first and the cursor still stays on SECONDA.
    testa.ordina("DESCRIZIONE", true);
    EXPECT_EQ(testa.valore("DESCRIZIONE").toString(), "SECONDA") << "ordering keeps the row too";
    EXPECT_EQ(testa.valoreRiga(0, "DESCRIZIONE").toString(), "TERZA");
}

TEST_F(DatasetSuArchivio, DatabaseErrorsBecomeTheirMessagesAndTheRowKeepsItsState)
{
    // Records the texts shown instead of displaying them, so testiMostrati can compare them.
    Messaggi::registra(true);
    testa.apri();
    // eseguiConferma is the save path under test; it returns false when the save fails.
    AzioniDataset azioni(&testa, nullptr);
    struct Caso
    {
        const char* descrizione;
        std::function<void()> prepara;
        QString messaggio;
        Dataset::Stato stato;
    };
    const Caso casi[] = {
        {"unique index", [&] { testa.modifica(); testa.impostaValore("DESCRIZIONE", "SECONDA"); },
         "Stai cercando di inserire un record già presente!!!", Dataset::Stato::Modifica},
        {"key raised in a trigger", [&] {
             // All key values are set by hand, then a separate committed transaction stores CODICE
             // 1 in COPIA. The trigger's copy therefore collides and the duplicate arrives from
             // inside the trigger.
             testa.inserisci();
             for (auto [c, v] : {std::pair<const char*, db::Value>{"ANNO", 2030}, {"DATA", QDate(2030, 1, 1)},
                                 {"CODICE", 1}, {"DESCRIZIONE", "X1"}, {"NOTE", "COPIA"}})
                 testa.impostaValore(c, v);
             db::Transaction t(database->connection());
             t.execute("INSERT INTO COPIA VALUES (1)");
             t.commit();
         },
         "Stai cercando di inserire un record già presente!!!", Dataset::Stato::Inserimento},
        {"row in use", [&] { testa.posiziona("DESCRIZIONE", "PRIMA"); testa.segnaCancellazione(); },
         "Questo record è utilizzato in altre tabelle e non può essere cancellato!!!", Dataset::Stato::Cancellazione},
        {"deletion refused otherwise", [&] { testa.posiziona("DESCRIZIONE", "SECONDA"); testa.segnaCancellazione(); },
         "Stai cercando di cancellare una registrazione utilizzata !!!", Dataset::Stato::Cancellazione},
    };
    // Each case starts with an empty message list and ends with annulla, so the next case starts
    // from browsing.
    for (const Caso& c : casi) {
        Messaggi::azzera();
        c.prepara();
        EXPECT_FALSE(azioni.eseguiConferma()) << c.descrizione;
        QStringList mostrati = Messaggi::testiMostrati();
        // A deletion first asks for confirmation; that question is removed so only the error
        // message is compared.
        mostrati.removeAll("Sei sicuro di voler cancellare la registrazione corrente?");
        EXPECT_EQ(mostrati, QStringList{c.messaggio}) << c.descrizione;
        // The failed save leaves the row in the state it was in, with the typed values still
        // pending.
        EXPECT_EQ(testa.stato(), c.stato) << c.descrizione;
        testa.annulla();
    }
    // Still the four seeded headers: no case left a row written or deleted.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM TESTA").value(0).toInt(), 4) << "nothing was written";
}

TEST_F(DatasetSuArchivio, SearchCriteriaTravelAsParameters)
{
    // DESCRIZIONE criteria are uppercased, which is how "se" finds SECONDA.
    testa.impostaMaiuscole({"DESCRIZIONE"});
    testa.apri();
    const struct
    {
        const char* colonna;
        const char* criterio;
        QStringList attese;
    } casi[] = {
        {"DESCRIZIONE", "se", {"SECONDA"}},
        {"DESCRIZIONE", "*R*A", {"PRIMA", "QUARTA", "TERZA"}},
        {"NOTE", "o'brien; drop table", {"QUARTA"}},
        {"NOTE", "%", {}},
        {"TOTALE", ">=20", {"QUARTA", "SECONDA", "TERZA"}},
        {"TOTALE", "15..35", {"SECONDA", "TERZA"}},
        {"DATA", "BETWEEN \"01/03/2024\" AND \"31/03/2024\"", {"PRIMA", "SECONDA", "TERZA"}},
        {"DATA", "<>01/03/2024", {"QUARTA", "TERZA"}},
        {"CODICE", "2", {"SECONDA"}},
    };
    // Each case enters search, types one criterion, applies it and removes the search again, so
    // cases do not combine. Names come in description order.
    for (const auto& c : casi) {
        testa.entraRicerca();
        testa.impostaCriterio(c.colonna, QString::fromUtf8(c.criterio));
        testa.applicaRicerca();
        QStringList trovate;
        // caricaTutte is called each iteration and gives the number of rows the filter leaves.
        for (int i = 0; i < testa.caricaTutte(); ++i)
            trovate << testa.valoreRiga(i, "DESCRIZIONE").toString();
        EXPECT_EQ(trovate, c.attese) << c.colonna << " " << c.criterio;
        EXPECT_TRUE(testa.filtrato());
        // The criterion text is never part of the SQL, the quote and semicolon case included;
        // values go in as parameters.
        EXPECT_FALSE(testa.istruzione().sql.contains(QString::fromUtf8(c.criterio))) << "never pasted into SQL";
        testa.togliRicerca();
    }
    EXPECT_FALSE(testa.filtrato());

    // A criterion that cannot be read leaves the dataset in search mode with the old rows.
    testa.entraRicerca();
    testa.impostaCriterio("TOTALE", "tanti");
    // "tanti" cannot be read as a number, so applying throws and the dataset stays in search
    // state.
    EXPECT_THROW(testa.applicaRicerca(), CriterioRicerca::Errore);
    EXPECT_EQ(testa.stato(), Dataset::Stato::Ricerca);
    testa.annulla();
    // Cancelling the search restores all four headers.
    EXPECT_EQ(testa.caricaTutte(), 4);
}

TEST_F(DatasetSuArchivio, SavedCriteriaRestoreTheSameRestrictionAndDetailCriteriaRestrictTheMaster)
{
    testa.apri();
    righe.apri();
    testa.entraRicerca();
    // The criteria combine: before 15/03/2024 leaves PRIMA and SECONDA, and description "P" then
    // leaves only PRIMA.
    testa.impostaCriterio("DATA", "<15/03/2024");
    testa.impostaCriterio("DESCRIZIONE", "P");
    testa.applicaRicerca();
    ASSERT_EQ(testa.caricaTutte(), 1);
    // The criteria are saved as text and later restored into the same restriction by
    // ripristinaCriteri.
    const QString salvati = testa.criteriComeTesto();
    testa.togliRicerca();
    ASSERT_EQ(testa.caricaTutte(), 4);
    testa.ripristinaCriteri(salvati);
    EXPECT_EQ(testa.caricaTutte(), 1);
    EXPECT_EQ(testa.valore("DESCRIZIONE").toString(), "PRIMA");
    testa.togliRicerca();

    // Criteria typed on the lines keep the headers having such a line; the lines themselves are not filtered.
    testa.aggiungiDettaglioRicerca(&righe);
    testa.entraRicerca();
    // Entering search on the header puts the registered lines into search state too.
    EXPECT_EQ(righe.stato(), Dataset::Stato::Ricerca);
    righe.impostaCriterio("ARTICOLO", "vi");
    // Only TERZA has a line matching "vi", namely VITE, so only TERZA remains.
    testa.applicaRicerca();
    EXPECT_EQ(testa.caricaTutte(), 1);
    EXPECT_EQ(testa.valore("DESCRIZIONE").toString(), "TERZA");
    // The lines go back to browsing unfiltered by their criterion, showing all of TERZA's lines,
    // which is one.
    EXPECT_EQ(righe.stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(righe.caricaTutte(), 1);

    // Saved with the master's, the lines' criteria come back with them.
    const QString conRighe = testa.criteriComeTesto();
    testa.togliRicerca();
    ASSERT_EQ(testa.caricaTutte(), 4);
    testa.ripristinaCriteri(conRighe);
    EXPECT_EQ(testa.caricaTutte(), 1);
    EXPECT_EQ(testa.valore("DESCRIZIONE").toString(), "TERZA");
    EXPECT_TRUE(testa.filtrato());
    // Criteria saved without lines' criteria take away those in force.
    testa.ripristinaCriteri(salvati);
    EXPECT_EQ(testa.caricaTutte(), 1);
    EXPECT_EQ(testa.valore("DESCRIZIONE").toString(), "PRIMA");

    testa.togliRicerca();
    testa.posiziona("DESCRIZIONE", "PRIMA");
    // With the search removed, PRIMA shows all three lines, so no line criterion remains.
    EXPECT_EQ(righe.caricaTutte(), 3);
}

} // namespace

namespace {

// What the database wrote into a row (totals, stock) is read again by key, in place; the lines follow only when the
// values they are linked by changed.
// A list of choices declared to follow only a change of the value it depends on: moves between rows sharing the
// value read nothing, a move to another value and reopening the followed rows read it again. Undeclared, a list
// follows every move.
TEST_F(DatasetSuArchivio, AChoiceListIsReadAgainOnlyWhenTheValueItDependsOnChanges)
{
    testa.apri();
    Dataset scelte;
    Dataset sempre;
    for (Dataset* d : {&scelte, &sempre}) {
        // Both lists take :A from the header's current ANNO and differ only in the rereading
        // setting below.
        d->impostaSql("SELECT * FROM TESTA WHERE ANNO = :A");
        d->impostaChiavi({"ANNO", "DATA", "CODICE"});
        d->impostaTransazioni(scrittura.get(), lettura.get());
        d->legaParametro(":A", &testa, "ANNO");
        d->apri();
    }
    // The spies are created after apri and this setting, so opening reads are not counted.
    scelte.impostaRiletturaAlCambio(true);
    QSignalSpy letture(&scelte, &Dataset::righeAzzerate);
    QSignalSpy lettureSempre(&sempre, &Dataset::righeAzzerate);
    // By description: PRIMA 2024, QUARTA 2025, SECONDA 2024, TERZA 2024.
    struct Passo
    {
        const char* descrizione;
        int letture;
    };
    // From PRIMA (2024) to QUARTA (2025) reads once; back to 2024 with SECONDA reads again. TERZA
    // and PRIMA keep 2024 and read nothing, so the count stays 2.
    for (const Passo& p : {Passo{"QUARTA", 1}, Passo{"SECONDA", 2}, Passo{"TERZA", 2}, Passo{"PRIMA", 2}}) {
        ASSERT_TRUE(testa.posiziona("DESCRIZIONE", QString::fromLatin1(p.descrizione)));
        EXPECT_EQ(letture.count(), p.letture) << p.descrizione;
        // 2024 has three headers, 2025 one.
        EXPECT_EQ(scelte.caricaTutte(), testa.valore("ANNO").toInt() == 2024 ? 3 : 1) << p.descrizione;
    }
    // The undeclared list is read again on every one of the four moves.
    EXPECT_EQ(lettureSempre.count(), 4);

    // What another workstation added shows once the followed rows are read again, on the same value.
    db::Transaction altro(database->connection());
    altro.execute("INSERT INTO TESTA VALUES (2024, '2024-04-01', 1, 'QUINTA', NULL, 0)");
    altro.commit();
    // Reopening the header rereads the list though ANNO stays 2024, so QUINTA shows as a fourth
    // row.
    testa.riapri();
    EXPECT_EQ(testa.valore("ANNO").toInt(), 2024);
    EXPECT_EQ(letture.count(), 3);
    EXPECT_EQ(scelte.caricaTutte(), 4);
}

TEST_F(DatasetSuArchivio, ReadingTheCurrentRowAgainReopensItsLinesOnlyWhenTheirLinkChanged)
{
    testa.apri();
    righe.apri();
    ASSERT_TRUE(testa.posiziona("DESCRIZIONE", "PRIMA"));
    ASSERT_EQ(righe.caricaTutte(), 3);
    const int riga = testa.rigaCorrente();
    QSignalSpy riaperture(&righe, &Dataset::righeAzzerate);
    QSignalSpy spostamenti(&testa, &Dataset::rigaCambiata);

    // A total the database keeps: the row shows it, the lines are not read again.
    db::Transaction altro(database->connection());
    altro.execute("UPDATE TESTA SET TOTALE = 99 WHERE ANNO = 2024 AND DATA = '2024-03-01' AND CODICE = 1");
    altro.commit();
    // Rereads the current header by key in place; the cursor neither moves nor emits rigaCambiata.
    ASSERT_TRUE(testa.rileggiCorrente());
    EXPECT_EQ(testa.valore("TOTALE").toMoney(), Money::fromUnits(990000));
    EXPECT_EQ(testa.rigaCorrente(), riga);
    // TOTALE links nothing, so the lines are not reopened.
    EXPECT_EQ(riaperture.count(), 0);
    EXPECT_EQ(spostamenti.count(), 0);

    // A value another list is linked by: that list follows, once.
    Dataset omonimi;
    // This list depends on the header's DESCRIZIONE, a column the lines are not linked by.
    omonimi.impostaSql("SELECT * FROM TESTA WHERE DESCRIZIONE = :D");
    omonimi.impostaChiavi({"ANNO", "DATA", "CODICE"});
    omonimi.impostaTransazioni(scrittura.get(), lettura.get());
    omonimi.legaParametro(":D", &testa, "DESCRIZIONE");
    omonimi.apri();
    ASSERT_EQ(omonimi.valore("DESCRIZIONE").toString(), QStringLiteral("PRIMA"));
    QSignalSpy riletti(&omonimi, &Dataset::righeAzzerate);
    // The transaction is used again after its commit, as the fixture does with its own.
    altro.execute("UPDATE TESTA SET DESCRIZIONE = 'PRIMISSIMA' WHERE ANNO = 2024 AND DATA = '2024-03-01' AND CODICE = 1");
    altro.commit();
    // The description changed, so the list bound to it reads once and shows PRIMISSIMA, while the
    // lines, linked by unchanged columns, stay as they were.
    ASSERT_TRUE(testa.rileggiCorrente());
    EXPECT_EQ(riletti.count(), 1);
    EXPECT_EQ(omonimi.valore("DESCRIZIONE").toString(), QStringLiteral("PRIMISSIMA"));
    EXPECT_EQ(riaperture.count(), 0) << "the lines' link did not change";
    EXPECT_EQ(testa.rigaCorrente(), riga);
}

} // namespace
