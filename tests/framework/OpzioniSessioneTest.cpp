/*
 * Checks that a session reads the options row once and keeps it until an event that may have
 * changed it. A second connection to the same archive changes the row behind the session's back.
 * SetUp builds a program folder with years 2003 and 2004, connects the session and opens that
 * connection with the session's own profile. TearDown closes it before the session is destroyed.
 * ragioneSocialeDaAltrove commits on the second connection, while ragioneSociale reads through the
 * session's kept options.
 */
#include "ProgrammaDiProva.h"
#include "Sessione.h"
#include "Transaction.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A session connected to a program folder's archive, and a second attachment to the same archive, as another
// workstation would have: what it changes reaches the session only when the session reads the options again.
class OpzioniSessione : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The second connection opens the program folder's own archive, which exists only in
        // embedded mode.
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "the program folder's archive is embedded";
        programma = std::make_unique<ProgrammaDiProva>(QList<int>{2003, 2004});
        sessione = std::make_unique<Sessione>(programma->cartella.path());
        ASSERT_TRUE(sessione->ConnettiArchivio());
        altra.open(sessione->profilo());
    }
    void TearDown() override
    {
        altra.close();
        sessione.reset();
    }

    void ragioneSocialeDaAltrove(const QString& testo)
    {
        db::Transaction tx(altra);
        // There is no WHERE clause, so every row of VALORIDEFAULT takes the new text.
        tx.execute("UPDATE VALORIDEFAULT SET RAGIONESOCIALE = :R", {{"R", testo}});
        tx.commit();
    }
    QString ragioneSociale() { return sessione->opzione(QStringLiteral("RAGIONESOCIALE")).toString(); }

    std::unique_ptr<ProgrammaDiProva> programma;
    std::unique_ptr<Sessione> sessione;
    db::Connection altra;
};

TEST_F(OpzioniSessione, TheRowIsKeptUntilSomethingThatMayHaveChangedItHappens)
{
    Sessione& s = *sessione;
    // Each case pairs an event with whether the session must read the options again after it.
    // Read-only and rolled-back work leave the kept row in place.
    const struct
    {
        const char* nome;
        std::function<void()> evento;
        bool rilette;
    } casi[] = {
        {"nothing", [] {}, false},
        {"a read-only transaction committed on the session's connection",
         [&s] {
             db::Transaction tx(s.connessione(), {.readOnly = true});
             (void)tx.selectOne("SELECT COUNT(*) FROM COMUNI");
             tx.commit();
         },
         false},
        {"a change committed on the session's connection",
         [&s] {
             db::Transaction tx(s.connessione());
             tx.execute("INSERT INTO COMUNI (DESCRIZIONE) VALUES ('ROMA')");
             tx.commit();
         },
         true},
        {"a change rolled back on the session's connection",
         [&s] {
             db::Transaction tx(s.connessione());
             tx.execute("INSERT INTO COMUNI (DESCRIZIONE) VALUES ('ROMA')");
             tx.rollback();
         },
         false},
        {"the options window saved", [&s] { s.rileggiOpzioni(); }, true},
        {"another year on screen",
         [&s] { ASSERT_TRUE(s.Anni().posiziona("ANNO", s.annoCorrente() == 2003 ? 2004 : 2003)); }, true},
        {"connected again",
         [&s] {
             s.Disconnetti();
             ASSERT_TRUE(s.ConnettiArchivio());
         },
         true},
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Numbering makes each case's texts unique, for example "PRIMA 3" and "DOPO 3" for the
        // third case, so a value left over from an earlier case cannot match.
        const QString prima = QStringLiteral("PRIMA %1").arg(++n);
        const QString dopo = QStringLiteral("DOPO %1").arg(n);
        ragioneSocialeDaAltrove(prima);
        s.rileggiOpzioni();
        ASSERT_EQ(ragioneSociale(), prima);
        ragioneSocialeDaAltrove(dopo);
        // The row changed elsewhere, but the session still answers with what it read at the
        // explicit reread two steps above.
        ASSERT_EQ(ragioneSociale(), prima) << "read once, kept";
        c.evento();
        EXPECT_EQ(ragioneSociale(), c.rilette ? dopo : prima);
    }
}

TEST_F(OpzioniSessione, ColumnsAreLookedUpByNameAndAnyOtherNameGivesNothing)
{
    ragioneSocialeDaAltrove(QStringLiteral("FERRAMENTA BIANCHI"));
    sessione->rileggiOpzioni();
    const struct
    {
        const char* colonna;
        const char* valore; // nullptr: null
    } casi[] = {
        {"RAGIONESOCIALE", "FERRAMENTA BIANCHI"},
        {"ragionesociale", "FERRAMENTA BIANCHI"},
        {"ARTICOLI_MISURE", "S"},
        {"NONESISTE", nullptr},
        {"", nullptr},
        {"RAGIONESOCIALE FROM RDB$DATABASE --", nullptr},
        {"(SELECT FIRST 1 RDB$RELATION_NAME FROM RDB$RELATIONS)", nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.colonna);
        // The lowercase name gives the same value, so lookup ignores case. Any text that is not a
        // column name, SQL fragments included, yields null rather than being run.
        const db::Value v = sessione->opzione(QString::fromLatin1(c.colonna));
        if (c.valore)
            EXPECT_EQ(v.toString(), QString::fromLatin1(c.valore));
        else
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    }

    sessione->Disconnetti();
    // Once disconnected, the session has no row to answer from, even for a column it answered
    // before.
    EXPECT_TRUE(sessione->opzione(QStringLiteral("RAGIONESOCIALE")).isNull()) << "no archive, no options";
}

} // namespace
