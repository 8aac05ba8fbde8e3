/*
 * Exercises ServiziArticoli directly on a TestDatabase set up by INIZIALIZZA_DB, with no window.
 * Each service is built on a transaction the test owns, so the test decides whether to commit or
 * roll back. It then checks the results in fresh transactions through the `esegui`, `leggi`,
 * `articolo` and `misure` helpers. Covered are new EAN-13 bar codes and their validation, the
 * Italian messages thrown as db::DbError, an article's first size, copying a bar code onto the
 * article, and coded prices for a list that keep the work done before a failure.
 * `conCifraControllo` works out the check digit on its own, to compare with the service's codes.
 */
#include "ServiziArticoli.h"

#include "Dataset.h"
#include "DbError.h"
#include "Messaggi.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

// EAN-13 check digit, worked out here on its own: digits weigh 1 and 3 in turn from the left.
QString conCifraControllo(const QString& corpo)
{
    // Reads only corpo[0..11], so the body needs twelve digits. For 800123456789 the sum is
    // 8+0+0+3+2+9+4+15+6+21+8+27 = 103, and (10 - 3) % 10 = 7 gives 8001234567897. A sum ending in
    // 0 gives 0 through the outer % 10.
    int somma = 0;
    for (int i = 0; i < 12; ++i)
        somma += corpo[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return corpo + QString::number((10 - somma % 10) % 10);
}

// The articles' services on an archive of their own, with no window anywhere.
class ServiziArticoliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
        esegui("EXECUTE PROCEDURE INIZIALIZZA_DB");
    }

    db::Connection& connessione() { return database->connection(); }
    void esegui(const QString& sql, const db::Params& parametri = {})
    {
        // Each call commits in its own transaction, so any later transaction sees the change.
        db::Transaction tx(connessione());
        tx.execute(sql, parametri);
        tx.commit();
    }
    db::Value leggi(const QString& sql, const db::Params& parametri = {})
    {
        db::Transaction tx(connessione(), {.readOnly = true});
        const auto r = tx.selectOne(sql, parametri);
        // No row gives a null Value.
        return r ? r->value(0) : db::Value();
    }
    int articolo(const QString& descrizione, const db::Value& codiceBarre = {})
    {
        db::Transaction tx(connessione());
        // The archive assigns CODICE and RETURNING brings it back. The row is used without a
        // check, so a failed insert throws.
        const int codice = tx.selectOne(QStringLiteral("INSERT INTO ARTICOLI (DESCRIZIONE, CODICEBARRE) "
                                                       "VALUES (:D, :CB) RETURNING CODICE"),
                                        {{"D", descrizione}, {"CB", codiceBarre}})
                               ->value(0)
                               .toInt();
        tx.commit();
        return codice;
    }
    int misure(int articolo)
    {
        return leggi("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", {{"A", articolo}}).toInt();
    }

    std::unique_ptr<TestDatabase> database;
};

TEST_F(ServiziArticoliTest, NewBarCodesAreEan13WithTheirCheckDigitTheOptionsPrefixAndNeverRepeat)
{
    const struct
    {
        const char* prefissoOpzioni;
        const char* inizio;
    } casi[] = {{"", "200"}, {"8001", "8001"}};
    // `visti` spans both prefixes, so no repeat is allowed across the whole run.
    QSet<QString> visti;
    static const QRegularExpression tredici(QStringLiteral("^[0-9]{13}$"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prefissoOpzioni);
        esegui("UPDATE VALORIDEFAULT SET PREFISSOCODBARREART = :P", {{"P", QString::fromLatin1(c.prefissoOpzioni)}});
        db::Transaction tx(connessione());
        ServiziArticoli servizi(tx);
        // Twenty-five codes from one service on one transaction, each checked for 13 digits, the
        // prefix, a check digit equal to the one worked out here, acceptance by codiceBarreValido,
        // and being new.
        for (int i = 0; i < 25; ++i) {
            const QString codice = servizi.nuovoCodiceBarre();
            ASSERT_TRUE(tredici.match(codice).hasMatch()) << codice.toStdString();
            EXPECT_TRUE(codice.startsWith(QLatin1String(c.inizio))) << codice.toStdString();
            EXPECT_EQ(codice, conCifraControllo(codice.left(12)));
            EXPECT_TRUE(ServiziArticoli::codiceBarreValido(codice)) << codice.toStdString();
            EXPECT_FALSE(visti.contains(codice)) << codice.toStdString() << " handed out twice";
            visti.insert(codice);
        }
    }

    // A code stored by hand on a size that begins with the next body is never handed out again.
    db::Transaction tx(connessione());
    ServiziArticoli servizi(tx);
    const QString ultimo = servizi.nuovoCodiceBarre();
    // The code that would follow `ultimo`: its first four characters, the eight digits at
    // positions 4 to 11 plus one and zero-padded back to eight, then the check digit; for example
    // 00000025 becomes 00000026.
    const QString successivo = conCifraControllo(
        ultimo.left(4) + QStringLiteral("%1").arg(ultimo.mid(4, 8).toLongLong() + 1, 8, 10, QLatin1Char('0')));
    // Stored on the transaction the service uses, so the service's next call has to see that code
    // and pass it by.
    tx.execute("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICEBARRE) VALUES (:A, :CB)",
               {{"A", articolo("A MANO")}, {"CB", successivo}});
    const QString dopo = servizi.nuovoCodiceBarre();
    EXPECT_NE(dopo, successivo);
    EXPECT_EQ(dopo, conCifraControllo(dopo.left(12)));
}

TEST_F(ServiziArticoliTest, FailuresAreThrownWithTheArchivesItalianMessageAndShowNothing)
{
    // Messages are recorded so that afterwards the test can check none was shown; recording is
    // turned off at the end.
    Messaggi::registra(true);
    const int senzaMisure = articolo("SCIARPA");
    const struct
    {
        const char* nome;
        const char* prefisso;
        std::function<void(ServiziArticoli&)> chiamata;
        const char* messaggio;
    } casi[] = {
        {"a prefix that is not digits", "20A", [](ServiziArticoli& s) { (void)s.nuovoCodiceBarre(); },
         "Il prefisso dei codici a barre articoli deve essere fatto solo di cifre"},
        {"no digits left for the numbering", "200000000000", [](ServiziArticoli& s) { (void)s.nuovoCodiceBarre(); },
         "Il prefisso dei codici a barre articoli è troppo lungo: con più di 11 cifre non resta posto per la "
         "numerazione"},
        {"a first size for no article", "", [](ServiziArticoli& s) { s.creaPrimaMisura(-1); }, "Articolo inesistente"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        esegui("UPDATE VALORIDEFAULT SET PREFISSOCODBARREART = :P", {{"P", QString::fromLatin1(c.prefisso)}});
        db::Transaction tx(connessione());
        ServiziArticoli servizi(tx);
        try {
            c.chiamata(servizi);
            // Each case must throw db::DbError; returning normally counts as a failure.
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.userMessage(), QString::fromUtf8(c.messaggio));
        }
    }
    EXPECT_TRUE(Messaggi::testiMostrati().isEmpty()) << "the window shows what the service throws";
    // SCIARPA, which no call names, still has no sizes.
    EXPECT_EQ(misure(senzaMisure), 0);
    Messaggi::registra(false);
}

TEST_F(ServiziArticoliTest, TheFirstSizeCopiesTheArticleOnceAndOnlyWhenTheCallerCommits)
{
    const int codice = articolo("MAGLIA", "8001234567897");
    esegui("UPDATE ARTICOLI SET SIGLA = 'MG1', PREZZOPUBBLICO = 19.9, RICARICO = 40 WHERE CODICE = :C",
           {{"C", codice}});
    {
        db::Transaction tx(connessione());
        ServiziArticoli servizi(tx);
        // The new size is visible inside the transaction, and the rollback removes it, so
        // creaPrimaMisura commits nothing of its own.
        servizi.creaPrimaMisura(codice);
        EXPECT_EQ(
            tx.selectOne("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", {{"A", codice}})->value(0).toInt(),
            1);
        tx.rollback();
    }
    EXPECT_EQ(misure(codice), 0) << "the service leaves committing to its caller";

    db::Transaction tx(connessione());
    ServiziArticoli servizi(tx);
    servizi.creaPrimaMisura(codice);
    // A second call on an article that already has its size adds nothing: one size after the
    // commit.
    servizi.creaPrimaMisura(codice);
    tx.commit();
    ASSERT_EQ(misure(codice), 1);
    db::Transaction lettura(connessione(), {.readOnly = true});
    const auto m = lettura.selectOne(
        "SELECT SIGLA, MISURA, CODICEBARRE, PREZZOPUBBLICO, RICARICO FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A",
        {{"A", codice}});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->value("SIGLA").toString(), "MG1");
    // MISURA stays null, while SIGLA, the bar code, PREZZOPUBBLICO (19.9 read back as 19,90) and
    // RICARICO are copied from the article.
    EXPECT_TRUE(m->value("MISURA").isNull());
    EXPECT_EQ(m->value("CODICEBARRE").toString(), "8001234567897");
    EXPECT_EQ(m->value("PREZZOPUBBLICO").toMoney(), *Money::parse("19,90"));
    EXPECT_EQ(m->value("RICARICO").toDouble(), 40.0);
}

TEST_F(ServiziArticoliTest, OnlyTheSizesArticleTakesTheNewCodeAndOnlyWhenItHasNone)
{
    const struct
    {
        const char* nome;
        const char* proprio;
        const char* atteso;
    } casi[] = {
        {"no code of its own", nullptr, "2000000000992"},
        {"an empty code", "", "2000000000992"},
        {"a code of its own", "8001234567897", "8001234567897"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // A null code and an empty one both count as none; only the third case keeps its own code.
        const int codice = articolo("GUANTI", c.proprio ? db::Value(c.proprio) : db::Value());
        const int altro = articolo("CAPPELLO");
        // A second article with no code whose size carries a different code must stay untouched.
        esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICEBARRE) VALUES (:A, '2000000000886')", {{"A", altro}});
        db::Transaction tx(connessione());
        ServiziArticoli(tx).aggiornaCodiceBarreArticolo(codice, QStringLiteral("2000000000992"));
        tx.commit();
        EXPECT_EQ(leggi("SELECT CODICEBARRE FROM ARTICOLI WHERE CODICE = :C", {{"C", codice}}).toString(),
                  QString::fromLatin1(c.atteso));
        EXPECT_TRUE(leggi("SELECT CODICEBARRE FROM ARTICOLI WHERE CODICE = :C", {{"C", altro}}).isNull())
            << "another article without a code is not touched";
    }
}

TEST_F(ServiziArticoliTest, CodedPricesFollowTheListsOrderAndCriteriaAndStopAtAFailureKeepingWhatWasDone)
{
    // Three articles of two sizes each; the list shows two of them, by description from Z to A.
    const int anello = articolo("ANELLO");
    const int bracciale = articolo("BRACCIALE");
    const int collana = articolo("COLLANA");
    // Every article gets sizes S and M with the coded price 'X'.
    for (const int a : {anello, bracciale, collana})
        for (const char* m : {"S", "M"})
            esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, MISURA, PREZZONASCOSTO) VALUES (:A, :M, 'X')",
                   {{"A", a}, {"M", m}});
    // The coded prices of an article's sizes by key, "-" for an empty one.
    const auto codificati = [this](int a) {
        db::Transaction tx(connessione(), {.readOnly = true});
        QString testo;
        for (const db::Row& r : tx.select("SELECT COALESCE(NULLIF(PREZZONASCOSTO, ''), '-') FROM ARTICOLI_DETT "
                                          "WHERE C_ARTICOLO = :A ORDER BY CODICE",
                                          {{"A", a}}))
            testo += r.value(0).toString();
        return testo;
    };
    // All articles except BRACCIALE, by description from Z to A: COLLANA, then ANELLO.
    IstruzioneDati elenco;
    elenco.sql = QStringLiteral("SELECT * FROM ARTICOLI WHERE DESCRIZIONE <> :D");
    elenco.parametri = {{"D", QStringLiteral("BRACCIALE")}};
    elenco.colonnaOrdine = QStringLiteral("DESCRIZIONE");
    elenco.discendente = true;

    // COLLANA comes first; the second size of ANELLO is refused.
    const int rifiutata = leggi("SELECT MAX(CODICE) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", {{"A", anello}}).toInt();
    esegui("CREATE EXCEPTION E_PROVA_MISURA 'misura bloccata'");
    // The trigger raises an exception when that size is updated, so the service fails partway
    // through.
    esegui(QStringLiteral("CREATE TRIGGER T_PROVA_MISURA FOR ARTICOLI_DETT BEFORE UPDATE AS BEGIN "
                          "IF (NEW.CODICE = %1) THEN EXCEPTION E_PROVA_MISURA; END")
               .arg(rifiutata));
    {
        db::Transaction tx(connessione());
        // tx is never committed, yet the checks below, made in new transactions, find the work
        // done before the failure in place.
        EXPECT_THROW(ServiziArticoli(tx).creaPrezziCodificati(elenco), db::DbError);
    }
    EXPECT_EQ(codificati(collana), "--") << "done before the failure, and kept";
    EXPECT_EQ(codificati(anello), "-X") << "the size before the refused one is kept";
    EXPECT_EQ(codificati(bracciale), "XX") << "not listed";

    esegui("DROP TRIGGER T_PROVA_MISURA");
    db::Transaction tx(connessione());
    // Returns 4, the sizes of the two listed articles, three of which were already emptied by the
    // failed run.
    EXPECT_EQ(ServiziArticoli(tx).creaPrezziCodificati(elenco), 4);
    EXPECT_EQ(codificati(anello), "--");
    EXPECT_EQ(codificati(bracciale), "XX");
}

TEST(ServiziArticoliCodici, ABarCodePassesWhenItsCheckDigitIsRightOrItHasNoBody)
{
    const struct
    {
        const char* codice;
        bool valido;
    } casi[] = {
        {"", true},
        {"   ", true},
        {"8001234567897", true},
        {"2000000000992", true},
        {"8001234567891", false},  // wrong check digit
        {"800123456789", false},   // the body without its check digit
        {"80012345678970", false}, // a digit too many
        {"12345", false},
        {"80012345A7897", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(ServiziArticoli::codiceBarreValido(QString::fromLatin1(c.codice)), c.valido);
    }
}

} // namespace
