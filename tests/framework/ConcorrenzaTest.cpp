/*
 * Tests how two workstations on one shared archive resolve conflicting saves of the same customer
 * row. The conflicts covered are a change committed elsewhere, a deletion elsewhere, a row still
 * locked by an open transaction, a lock released while A is waiting, and a key inserted elsewhere.
 * Each case calls `prepara` to rebuild three customers and two fresh `Postazione` objects. A
 * starts an edit or deletion, B changes or holds the row through its own connection, and then A
 * saves through `salvaA`, which runs the F5 action and collects the warnings shown. Results are
 * checked against the archive, read by `inArchivio` in its own read-only transaction, and against
 * what A's dataset now displays. A last test checks how the lock-wait setting is read from the ini
 * file.
 */
#include "AzioniDataset.h"
#include "ConflittoRiga.h"
#include "Dataset.h"
#include "DbError.h"
#include "Impostazioni.h"
#include "Messaggi.h"
#include "Money.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Valori = std::vector<std::pair<QString, db::Value>>;

// One workstation: an attachment of its own to the shared archive, a window's two transactions and the customers'
// dataset declared as the customers window declares it.
struct Postazione
{
    // Order matters here: the connection is opened before both transactions are built on it, and
    // SQL, key, transactions and sort order are all set before `apri`. The write transaction waits
    // `attesaBlocchi` seconds for a locked row. The read-only one is handed to the dataset as its
    // second transaction.
    Postazione(const db::ConnectionProfile& profilo, int attesaBlocchi)
    {
        connessione.open(profilo);
        scrittura =
            std::make_unique<db::Transaction>(connessione, db::TransactionOptions{.lockTimeoutSeconds = attesaBlocchi});
        lettura = std::make_unique<db::Transaction>(connessione, db::TransactionOptions{.readOnly = true});
        clienti.impostaSql(QStringLiteral("SELECT * FROM CLIENTI FOR UPDATE"));
        clienti.impostaChiavi({"CODICE"});
        clienti.impostaTransazioni(scrittura.get(), lettura.get());
        clienti.ordina(QStringLiteral("NOMINATIVO"));
        clienti.apri();
    }
    // Returns false when no loaded row has that code; the deletion cases use this to check that
    // the customer left A's list.
    bool vai(int codice) { return clienti.posiziona(QStringLiteral("CODICE"), codice); }
    // Leaves the row in edit state without saving. The `ASSERT_TRUE`s return only from this
    // helper, so callers wrap it in `ASSERT_NO_FATAL_FAILURE`.
    void modifica(int codice, const Valori& valori)
    {
        ASSERT_TRUE(vai(codice));
        ASSERT_TRUE(clienti.modifica());
        for (const auto& [colonna, valore] : valori)
            clienti.impostaValore(colonna, valore);
    }
    // Saved at once, as a workstation does with F2 ... F5.
    void salva(int codice, const Valori& valori)
    {
        modifica(codice, valori);
        clienti.conferma();
    }
    // Like `salva`, this calls `conferma` directly rather than through the window's actions, so a
    // conflict reaches the caller as a thrown `ConflittoRiga`, not as a warning.
    void cancella(int codice)
    {
        ASSERT_TRUE(vai(codice));
        ASSERT_TRUE(clienti.segnaCancellazione());
        clienti.conferma();
    }

    // Declared before the transactions and the dataset, so members are destroyed in reverse order:
    // the dataset first, then both transactions, then the connection.
    db::Connection connessione;
    std::unique_ptr<db::Transaction> scrittura;
    std::unique_ptr<db::Transaction> lettura;
    Dataset clienti;
};

// 70000 'N' characters followed by " fine", 70005 in all. The memo case swaps "fine" for "FINE",
// so the two values differ only in their last four characters.
const QString NotaLunga = QString(70000, u'N') + QStringLiteral(" fine");

// Two workstations, A and B, on one archive with three customers; A waits one second for a row B holds.
class Concorrenza : public ::testing::Test
{
protected:
    // `Messaggi::registra(true)` turns on the recording that `salvaA` reads back through
    // `mostrati` and that answers questions from `accodaRisposta`; `TearDown` turns it off again.
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        Messaggi::registra(true);
        prepara();
    }
    void TearDown() override { Messaggi::registra(false); }

    // A fresh archive and workstations, for each case of a table.
    void prepara()
    {
        // The workstations are dropped before `database` is reassigned, so no workstation's
        // connection outlives the `TestDatabase` it was opened on.
        a.reset();
        b.reset();
        database = std::make_unique<TestDatabase>();
        db::Transaction tx(database->connection());
        const QString sql = QStringLiteral("INSERT INTO CLIENTI (CODICE, NOMINATIVO, INDIRIZZO, TELEFONO1, "
                                           "AFFIDABILITA, NOTE) VALUES (:C, :N, :I, :T, :A, :NOTE)");
        // Customer 1 has a phone and a null note, customer 2 a short note and no phone, and
        // customer 3 the long memo; the conflict tables pick among them by value kind.
        tx.execute(sql, {{"C", 1}, {"N", "ROSSI MARIO"}, {"I", "VIA ROMA 1"}, {"T", "06 111"}, {"A", 3}, {"NOTE", {}}});
        tx.execute(sql,
                   {{"C", 2}, {"N", "BIANCHI LUCA"}, {"I", "VIALE VENETO 3"}, {"T", {}}, {"A", 0}, {"NOTE", "BREVE"}});
        tx.execute(sql,
                   {{"C", 3}, {"N", "VERDI GIUSEPPE"}, {"I", "VIA VERDI 9"}, {"T", {}}, {"A", 0}, {"NOTE", NotaLunga}});
        tx.commit();
        // Opened after the commit, so both workstations load all three customers; each waits one
        // second for a locked row.
        a = std::make_unique<Postazione>(database->profile(), 1);
        b = std::make_unique<Postazione>(database->profile(), 1);
    }

    // The customer as the archive holds it now, seen by neither workstation.
    std::optional<db::Row> inArchivio(int codice)
    {
        // A transaction of its own on the database's connection, so it sees only what has been
        // committed; it returns nullopt once the customer is gone.
        db::Transaction tx(database->connection(), {.readOnly = true});
        return tx.selectOne(QStringLiteral("SELECT * FROM CLIENTI WHERE CODICE = :C"), {{"C", codice}});
    }
    // A's save through its F5 action: whether it went through, and the warnings it showed.
    std::pair<bool, QStringList> salvaA()
    {
        AzioniDataset azioni(&a->clienti, nullptr);
        // Clears earlier messages so that `avvisi` holds only what this save showed.
        Messaggi::azzera();
        // A deletion asks first; the clerk answers OK.
        if (a->clienti.stato() == Dataset::Stato::Cancellazione)
            Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
        const bool riuscito = azioni.eseguiConferma();
        QStringList avvisi;
        for (const Messaggi::Mostrato& m : Messaggi::mostrati()) {
            if (m.testo.startsWith(QStringLiteral("Sei sicuro di voler cancellare")))
                continue;
            avvisi << m.testo;
            // Any conflict warning must be shown as an `Avviso`, whatever the case expects of its
            // text.
            if (m.testo.contains(QStringLiteral("un'altra postazione"))) {
                EXPECT_EQ(m.tipo, Messaggi::Tipo::Avviso) << m.testo.toStdString();
            }
        }
        return {riuscito, avvisi};
    }
    // Used only in failure output: each value is cut to 20 characters, so the long memo stays
    // readable.
    static QString testo(const db::Row& r)
    {
        QStringList valori;
        for (const db::Value& v : r.values())
            valori << v.toString().left(20);
        return valori.join(u'|');
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Postazione> a;
    std::unique_ptr<Postazione> b;
};

// The expected result of A's save, shared by the three conflict tests.
enum class Esito
{
    Salvata,
    Modificata,
    Cancellata
};

const char* nome(Esito e)
{
    // Label printed with a failed expectation about whether A's save went through.
    return e == Esito::Salvata ? "saved" : e == Esito::Modificata ? "changed elsewhere" : "deleted elsewhere";
}

// What B saved stays; A's save goes through only when nothing it writes has changed since A read it.
TEST_F(Concorrenza, ASaveWritesOnlyOverWhatTheWindowReadAndSaysWhenTheRowMovedOn)
{
    // Each case names the customer, what B saves or deletes, and what A writes or deletes. For
    // example, "a total the database keeps" has B change only SALDO while A writes INDIRIZZO, and
    // it is expected to save.
    const Valori indirizzoDiA{{"INDIRIZZO", "VIA A 1"}};
    // What B saves meanwhile, and what A then writes; none: the workstation deletes the row.
    const struct
    {
        const char* nome;
        int codice;
        std::optional<Valori> scriveB;
        std::optional<Valori> scriveA;
        Esito esito;
    } casi[] = {
        {"same column (the reported case)", 1, Valori{{"INDIRIZZO", "VIA B 2"}, {"TELEFONO1", "06 222"}}, indirizzoDiA,
         Esito::Modificata},
        {"another column", 1, Valori{{"TELEFONO1", "06 222"}}, indirizzoDiA, Esito::Salvata},
        {"a total the database keeps", 1, Valori{{"SALDO", Money::fromInt(100)}}, indirizzoDiA, Esito::Salvata},
        {"empty column filled", 1, Valori{{"EMAIL", "B@B.IT"}}, Valori{{"EMAIL", "A@A.IT"}}, Esito::Modificata},
        {"column emptied", 1, Valori{{"INDIRIZZO", db::Value()}}, indirizzoDiA, Esito::Modificata},
        {"number", 1, Valori{{"AFFIDABILITA", 5}}, Valori{{"AFFIDABILITA", 4}}, Esito::Modificata},
        {"memo", 2, Valori{{"NOTE", "NOTA DI B"}}, Valori{{"NOTE", "NOTA DI A"}}, Esito::Modificata},
        {"long memo changed at its end", 3, Valori{{"NOTE", QString(NotaLunga).replace("fine", "FINE")}},
         Valori{{"NOTE", "NOTA DI A"}, {"TELEFONO1", "06 333"}}, Esito::Modificata},
        {"long memo untouched", 3, Valori{{"TELEFONO1", "06 444"}}, Valori{{"NOTE", "NOTA DI A"}}, Esito::Salvata},
        {"empty memo written", 1, Valori{{"TELEFONO1", "06 222"}},
         Valori{{"NOTE", "NOTA DI A"}, {"INDIRIZZO", "VIA A 1"}}, Esito::Salvata},
        {"edit of a deleted row", 1, std::nullopt, indirizzoDiA, Esito::Cancellata},
        {"edit with nothing typed of a deleted row", 1, std::nullopt, Valori{}, Esito::Cancellata},
        {"deletion of a deleted row", 1, std::nullopt, std::nullopt, Esito::Cancellata},
        // A deletion concerns the customer, not the values it had.
        {"deletion of a changed row", 1, Valori{{"INDIRIZZO", "VIA B 2"}}, std::nullopt, Esito::Salvata},
    };
    // Every case starts from a freshly built archive and new workstations, so no case sees
    // another's writes.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        prepara();
        ASSERT_TRUE(a->vai(c.codice));
        // Kept so the deletion branch can check that A's list lost exactly one row.
        const int righe = a->clienti.righeCaricate();
        // A starts first, B saves while A is typing.
        if (c.scriveA) {
            ASSERT_TRUE(a->clienti.modifica());
            for (const auto& [colonna, valore] : *c.scriveA)
                a->clienti.impostaValore(colonna, valore);
        } else {
            ASSERT_TRUE(a->clienti.segnaCancellazione());
        }
        if (c.scriveB) {
            ASSERT_NO_FATAL_FAILURE(b->salva(c.codice, *c.scriveB));
        } else {
            ASSERT_NO_FATAL_FAILURE(b->cancella(c.codice));
        }
        // The row as B left it. On a conflict, the archive must still equal this after A's
        // attempt.
        const std::optional<db::Row> primaDiA = inArchivio(c.codice);

        const auto [riuscito, avvisi] = salvaA();
        // Whatever the outcome, the attempt leaves A's dataset browsing.
        EXPECT_EQ(a->clienti.stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(riuscito, c.esito == Esito::Salvata) << nome(c.esito);
        const std::optional<db::Row> dopo = inArchivio(c.codice);
        switch (c.esito) {
        case Esito::Salvata:
            EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('\n').toStdString();
            if (!c.scriveA) {
                EXPECT_FALSE(dopo);
                break;
            }
            // Each column must hold A's value if A wrote it, otherwise its value before A's save.
            // In "another column", INDIRIZZO must be "VIA A 1" from A and TELEFONO1 "06 222" from
            // B.
            ASSERT_TRUE(dopo && primaDiA);
            // B's change is still there: only A's columns changed.
            for (int i = 0; i < dopo->size(); ++i) {
                const QString colonna = dopo->names().at(i);
                const auto scritto = std::find_if(c.scriveA->begin(), c.scriveA->end(),
                                                  [&](const auto& p) { return p.first == colonna; });
                EXPECT_EQ(dopo->value(i), scritto != c.scriveA->end() ? scritto->second : primaDiA->value(i))
                    << colonna.toStdString();
            }
            // A's current row must equal the archive, including columns B changed and A never
            // touched, such as SALDO.
            EXPECT_EQ(a->clienti.riga(a->clienti.rigaCorrente())->values(), dopo->values())
                << "A shows the row as saved";
            break;
        // On a change elsewhere, the archive is untouched by A, and A stays on the same customer
        // while showing B's values.
        case Esito::Modificata:
            EXPECT_EQ(avvisi, QStringList{ConflittoRiga::testo(ConflittoRiga::Tipo::Modificata)});
            ASSERT_TRUE(dopo && primaDiA);
            EXPECT_EQ(dopo->values(), primaDiA->values()) << "nothing of A's was written";
            EXPECT_EQ(a->clienti.valore("CODICE").toInt(), c.codice);
            EXPECT_EQ(a->clienti.riga(a->clienti.rigaCorrente())->values(), dopo->values())
                << "A shows B's row: " << testo(*a->clienti.riga(a->clienti.rigaCorrente())).toStdString();
            break;
        // On a deletion elsewhere, the row is gone from both the archive and A's loaded rows.
        case Esito::Cancellata:
            EXPECT_EQ(avvisi, QStringList{ConflittoRiga::testo(ConflittoRiga::Tipo::Cancellata)});
            EXPECT_FALSE(dopo);
            EXPECT_EQ(a->clienti.righeCaricate(), righe - 1) << "the row is out of A's list";
            EXPECT_FALSE(a->vai(c.codice));
            break;
        }
    }
}

// The reported case to its end: A, told, edits again from what B saved and this time saves.
TEST_F(Concorrenza, AfterTheWarningTheNextEditStartsFromTheOtherWorkstationsRow)
{
    // A starts an edit without saving, and B then saves the same column.
    ASSERT_NO_FATAL_FAILURE(a->modifica(1, {{"INDIRIZZO", "VIA A 1"}}));
    ASSERT_NO_FATAL_FAILURE(b->salva(1, {{"INDIRIZZO", "VIA B 2"}, {"TELEFONO1", "06 222"}}));
    try {
        a->clienti.conferma();
        FAIL() << "saved over B's address";
    } catch (const ConflittoRiga& e) {
        EXPECT_EQ(e.tipo(), ConflittoRiga::Tipo::Modificata);
    }
    // After the conflict, A's dataset browses B's values. The next edit therefore starts from B's
    // phone, and A's second save writes only INDIRIZZO, keeping "06 222".
    EXPECT_EQ(a->clienti.stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(a->clienti.valore("INDIRIZZO").toString(), "VIA B 2");
    EXPECT_EQ(a->clienti.valore("TELEFONO1").toString(), "06 222");
    ASSERT_NO_FATAL_FAILURE(a->salva(1, {{"INDIRIZZO", "VIA A 1"}}));
    const db::Row r = *inArchivio(1);
    EXPECT_EQ(r.value("INDIRIZZO").toString(), "VIA A 1");
    EXPECT_EQ(r.value("TELEFONO1").toString(), "06 222");
}

// B holds the row in a transaction still open, as during its own save or a long procedure.
TEST_F(Concorrenza, ARowHeldPastTheLockTimeoutKeepsTheSavePendingToBeTriedAgain)
{
    // `tieneB` is the statement B runs and leaves open. `confermaB` says whether B then commits or
    // rolls back. `poi` is the outcome of A's second try.
    const struct
    {
        const char* nome;
        const char* tieneB;
        bool confermaB;
        std::optional<Valori> scriveA; // none: A deletes
        Esito poi;
    } casi[] = {
        {"B's other column, committed", "UPDATE CLIENTI SET TELEFONO1 = '06 222' WHERE CODICE = 1", true,
         Valori{{"INDIRIZZO", "VIA A 1"}}, Esito::Salvata},
        {"B's same column, committed", "UPDATE CLIENTI SET INDIRIZZO = 'VIA B 2' WHERE CODICE = 1", true,
         Valori{{"INDIRIZZO", "VIA A 1"}}, Esito::Modificata},
        {"B's same column, rolled back", "UPDATE CLIENTI SET INDIRIZZO = 'VIA B 2' WHERE CODICE = 1", false,
         Valori{{"INDIRIZZO", "VIA A 1"}}, Esito::Salvata},
        {"B's deletion, committed", "DELETE FROM CLIENTI WHERE CODICE = 1", true, Valori{{"INDIRIZZO", "VIA A 1"}},
         Esito::Cancellata},
        {"A deletes", "UPDATE CLIENTI SET TELEFONO1 = '06 222' WHERE CODICE = 1", true, std::nullopt, Esito::Salvata},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        prepara();
        // B's transaction stays open through A's first save. Since `prepara` gave A a one-second
        // wait, that first save must stop with the `Bloccata` warning.
        db::Transaction tieneB(b->connessione);
        tieneB.execute(QString::fromLatin1(c.tieneB));
        if (c.scriveA) {
            ASSERT_NO_FATAL_FAILURE(a->modifica(1, *c.scriveA));
        } else {
            ASSERT_TRUE(a->vai(1));
            ASSERT_TRUE(a->clienti.segnaCancellazione());
        }
        // Either edit or deletion state; a save stopped by the lock must leave it unchanged, so
        // the same pending operation can be tried again.
        const Dataset::Stato stato = a->clienti.stato();

        auto [riuscito, avvisi] = salvaA();
        EXPECT_FALSE(riuscito);
        EXPECT_EQ(avvisi, QStringList{ConflittoRiga::testo(ConflittoRiga::Tipo::Bloccata)});
        EXPECT_EQ(a->clienti.stato(), stato) << "still pending";
        if (c.scriveA) {
            EXPECT_EQ(a->clienti.valore("INDIRIZZO").toString(), "VIA A 1") << "what A typed is kept";
        }
        // Neither B's uncommitted update nor anything of A's has reached the archive, so the
        // address is still the one `prepara` inserted.
        EXPECT_EQ(inArchivio(1)->value("INDIRIZZO").toString(), "VIA ROMA 1");

        // Releases B's lock; the second `salvaA` retries from the same pending state without A
        // retyping anything.
        if (c.confermaB)
            tieneB.commit();
        else
            tieneB.rollback();
        std::tie(riuscito, avvisi) = salvaA();
        EXPECT_EQ(riuscito, c.poi == Esito::Salvata) << nome(c.poi);
        EXPECT_EQ(a->clienti.stato(), Dataset::Stato::Consultazione);
        const std::optional<db::Row> dopo = inArchivio(1);
        switch (c.poi) {
        case Esito::Salvata:
            EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('\n').toStdString();
            if (c.scriveA) {
                ASSERT_TRUE(dopo);
                EXPECT_EQ(dopo->value("INDIRIZZO").toString(), "VIA A 1");
                // TELEFONO1 keeps B's value only if B committed, and "06 111" from `prepara`
                // otherwise.
                EXPECT_EQ(dopo->value("TELEFONO1").toString(), c.confermaB ? "06 222" : "06 111");
            } else {
                EXPECT_FALSE(dopo);
            }
            break;
        case Esito::Modificata:
            EXPECT_EQ(avvisi, QStringList{ConflittoRiga::testo(ConflittoRiga::Tipo::Modificata)});
            EXPECT_EQ(dopo->value("INDIRIZZO").toString(), "VIA B 2");
            EXPECT_EQ(a->clienti.valore("INDIRIZZO").toString(), "VIA B 2");
            break;
        case Esito::Cancellata:
            EXPECT_EQ(avvisi, QStringList{ConflittoRiga::testo(ConflittoRiga::Tipo::Cancellata)});
            EXPECT_FALSE(a->vai(1));
            break;
        }
    }
}

// B ends its transaction while A's save is waiting for the row: A's save then judges what B left.
TEST_F(Concorrenza, ARowSetFreeDuringTheWaitIsJudgedByWhatTheOtherCommitted)
{
    // `indirizzo` and `telefono` are the archive's expected values after A's save; both are null
    // when B's deletion removes the row.
    const struct
    {
        const char* nome;
        const char* tieneB;
        bool confermaB;
        Esito esito;
        const char* indirizzo;
        const char* telefono;
    } casi[] = {
        {"other column committed", "UPDATE CLIENTI SET TELEFONO1 = '06 222' WHERE CODICE = 1", true, Esito::Salvata,
         "VIA A 1", "06 222"},
        {"same column committed", "UPDATE CLIENTI SET INDIRIZZO = 'VIA B 2' WHERE CODICE = 1", true, Esito::Modificata,
         "VIA B 2", "06 111"},
        {"same column rolled back", "UPDATE CLIENTI SET INDIRIZZO = 'VIA B 2' WHERE CODICE = 1", false, Esito::Salvata,
         "VIA A 1", "06 111"},
        {"deletion committed", "DELETE FROM CLIENTI WHERE CODICE = 1", true, Esito::Cancellata, nullptr, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        prepara();
        // A waits long enough for B to end first, whatever the machine's pace.
        a = std::make_unique<Postazione>(database->profile(), 30);
        // A's attachment id, used by the monitor thread to pick out A's statements among all
        // running ones.
        const qint64 connessioneA = db::Transaction(a->connessione, {.readOnly = true})
                                        .selectOne(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                                        ->value(0)
                                        .toLongLong();
        // B takes the row before A starts editing, so A's save will block on it.
        db::Transaction tieneB(b->connessione);
        tieneB.execute(QString::fromLatin1(c.tieneB));
        ASSERT_NO_FATAL_FAILURE(a->modifica(1, {{"INDIRIZZO", "VIA A 1"}}));

        // B ends its transaction once the monitoring tables show A's UPDATE running, that is waiting for the row.
        std::atomic<bool> vistaInAttesa = false;
        // Polls up to 2000 times, 10 ms apart, through B's connection. Each poll opens a new
        // read-only transaction, so it reads fresh monitoring data. B's transaction is ended even
        // if A's UPDATE was never seen, so A's save cannot hang; `vistaInAttesa` reports that
        // afterwards.
        std::thread altra([&] {
            for (int i = 0; i < 2000 && !vistaInAttesa; ++i) {
                db::Transaction monitor(b->connessione, {.readOnly = true});
                vistaInAttesa = monitor
                                    .selectOne(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS "
                                                              "WHERE MON$ATTACHMENT_ID = :A AND MON$STATE = 1 "
                                                              "AND MON$SQL_TEXT STARTING WITH 'UPDATE'"),
                                               {{"A", connessioneA}})
                                    ->value(0)
                                    .toInt() > 0;
                if (!vistaInAttesa)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (c.confermaB)
                tieneB.commit();
            else
                tieneB.rollback();
        });
        // Runs on the main thread and blocks on B's row while the other thread watches for it and
        // then releases it.
        const auto [riuscito, avvisi] = salvaA();
        // Joined before any check and before the scope ends: the thread captures locals by
        // reference, and a joinable `std::thread` that is destroyed calls `std::terminate`.
        altra.join();
        EXPECT_TRUE(vistaInAttesa) << "A's save waited for B";
        EXPECT_EQ(riuscito, c.esito == Esito::Salvata) << nome(c.esito);
        EXPECT_EQ(a->clienti.stato(), Dataset::Stato::Consultazione);
        const std::optional<db::Row> dopo = inArchivio(1);
        switch (c.esito) {
        case Esito::Salvata:
            EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('\n').toStdString();
            break;
        case Esito::Modificata:
            EXPECT_EQ(avvisi, QStringList{ConflittoRiga::testo(ConflittoRiga::Tipo::Modificata)});
            break;
        case Esito::Cancellata:
            EXPECT_EQ(avvisi, QStringList{ConflittoRiga::testo(ConflittoRiga::Tipo::Cancellata)});
            break;
        }
        if (c.indirizzo) {
            ASSERT_TRUE(dopo);
            EXPECT_EQ(dopo->value("INDIRIZZO").toString(), c.indirizzo);
            EXPECT_EQ(dopo->value("TELEFONO1").toString(), c.telefono);
            EXPECT_EQ(a->clienti.valore("INDIRIZZO").toString(), c.indirizzo) << "A shows the row as it is";
        } else {
            EXPECT_FALSE(dopo);
            EXPECT_FALSE(a->vai(1));
        }
    }
}

// A new customer keyed as one B has just inserted, committed or not yet: the usual duplicate message.
TEST_F(Concorrenza, AKeyAnotherWorkstationJustInsertedIsADuplicate)
{
    // Key 50 is inserted by B both after its commit and while its transaction is still open.
    for (const bool confermataB : {true, false}) {
        SCOPED_TRACE(confermataB ? "committed" : "not yet committed");
        prepara();
        db::Transaction inserisceB(b->connessione);
        inserisceB.execute(QStringLiteral("INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (50, 'NUOVO DI B')"));
        if (confermataB)
            inserisceB.commit();
        ASSERT_TRUE(a->clienti.inserisci());
        a->clienti.impostaValore("CODICE", 50);
        a->clienti.impostaValore("NOMINATIVO", "NUOVO DI A");
        const auto [riuscito, avvisi] = salvaA();
        EXPECT_FALSE(riuscito);
        EXPECT_EQ(avvisi, QStringList{"Stai cercando di inserire un record già presente!!!"});
        // A stays in insert mode with what it typed, so the key can be changed and saved again.
        EXPECT_EQ(a->clienti.stato(), Dataset::Stato::Inserimento);
        inserisceB.commit();
        // The customer kept in the archive is B's; A's row was never written.
        EXPECT_EQ(inArchivio(50)->value("NOMINATIVO").toString(), "NUOVO DI B");
    }
}

// An empty file and a negative or non-numeric value give the default. 0 is accepted as is, 600 is
// cut to the maximum, and the key under another section is ignored.
TEST(AttesaBlocchi, ReadFromOpzioniIniWithinItsBounds)
{
    const struct
    {
        const char* ini;
        int secondi;
    } casi[] = {
        {"", Impostazioni::attesaBlocchiPredefinita},
        {"[DATABASE]\nATTESA_BLOCCHI=2\n", 2},
        {"[DATABASE]\nATTESA_BLOCCHI=0\n", 0},
        {"[DATABASE]\nATTESA_BLOCCHI=600\n", Impostazioni::attesaBlocchiMassima},
        {"[DATABASE]\nATTESA_BLOCCHI=-1\n", Impostazioni::attesaBlocchiPredefinita},
        {"[DATABASE]\nATTESA_BLOCCHI=tre\n", Impostazioni::attesaBlocchiPredefinita},
        {"[GENERALI]\nATTESA_BLOCCHI=2\n", Impostazioni::attesaBlocchiPredefinita},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ini);
        // Each case writes its own ini under the file name `Impostazioni` expects, in a new
        // temporary directory, and reads the setting through an `Impostazioni` built on that
        // directory.
        QTemporaryDir cartella;
        QFile file(cartella.filePath(Impostazioni::nomeFile()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.ini);
        file.close();
        EXPECT_EQ(Impostazioni(cartella.path()).attesaBlocchi(), c.secondi);
    }
}

} // namespace
