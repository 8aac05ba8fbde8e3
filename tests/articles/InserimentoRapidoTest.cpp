/*
 * Tests the quick article insertion window, opened through SelezioneArticoli::inserisci with a
 * caller's read-write transaction. The inserisci helper types six entries in the window's order,
 * with Return after each, lets the save run, and reports whether the window stayed open. Results
 * are then read back from ARTICOLI and ARTICOLI_DETT. The cases cover valid and refused entries,
 * the derived price chain, generated bar codes, a prefix the archive refuses, the commit that
 * outlives the caller's rollback, and going back with Shift+Return.
 */
#include "ProvaArticoli.h"
#include "RoutineComuni.h"
#include "SelezioneArticoli.h"
#include "TfrmWizardArticoli.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The quick insertion window as a caller opens it, in a read-write transaction of the caller's.
class InserimentoRapidoTest : public ProvaArticoli
{
protected:
    void allestisci() override
    {
        ProvaArticoli::allestisci();
        avvia();
    }

    struct Voci
    {
        QString descrizione;
        QString misura;
        QString codice;
        // Defaults for cases that give only the description, size and code: net 10, sale 15,
        // public 18,30.
        QString netto = QStringLiteral("10,00");
        QString vendita = QStringLiteral("15,00");
        QString pubblico = QStringLiteral("18,30");
    };

    // The entries typed from where the window leaves the focus, Enter after each: leaving the public price saves.
    std::optional<SelezioneArticoli::NuovoArticolo> inserisci(const Voci& v, bool* rimastaAperta = nullptr)
    {
        std::optional<SelezioneArticoli::NuovoArticolo> nuovo;
        // The caller's transaction, ended when inserisci returns.
        db::Transaction tx(connessione());
        conFinestra<TfrmWizardArticoli>([&] { nuovo = SelezioneArticoli::inserisci(m, tx); },
                                        [&](TfrmWizardArticoli* w) {
                                            // The window opens with the focus on the description,
                                            // where the six entries start.
                                            EXPECT_EQ(QApplication::focusWidget(), w->descrizione());
                                            for (const QString& t : {v.descrizione, v.misura, v.codice, v.netto,
                                                                     v.vendita, v.pubblico}) {
                                                scrivi(t);
                                                tasto(Qt::Key_Return);
                                            }
                                            // The save runs once the focus has moved on.
                                            QApplication::processEvents();
                                            // Read before the window closes; a refused entry
                                            // leaves it visible.
                                            if (rimastaAperta)
                                                *rimastaAperta = w->isVisible();
                                        });
        return nuovo;
    }
    int articoli() { return leggi("SELECT COUNT(*) FROM ARTICOLI").toInt(); }
};

TEST_F(InserimentoRapidoTest, AGoodEntryMakesAnArticleWithOneSizeAndABadOneSaysSoAndMakesNothing)
{
    // Sixty characters, of which the stored description keeps fifty.
    const QString lunga = QString(60, u'X');
    const struct
    {
        const char* nome;
        Voci voci;
        bool creato;
        const char* descrizione;
        const char* codice; // expected; null: none
    } casi[] = {
        {"a right EAN-13 code", {"guanti lana", "tg. 8", "8001234567897"}, true, "GUANTI LANA", "8001234567897"},
        {"no code", {"sciarpa", "", ""}, true, "SCIARPA", nullptr},
        {"sixty characters keep fifty", {lunga, "M", ""}, true, "", nullptr},
        {"a wrong check digit", {"guanti", "", "8001234567891"}, false, nullptr, nullptr},
        {"twelve digits", {"guanti", "", "800123456789"}, false, nullptr, nullptr},
        {"letters in the code", {"guanti", "", "80012345678AB"}, false, nullptr, nullptr},
        {"no description", {"", "M", ""}, false, nullptr, nullptr},
        {"an empty price", {"guanti", "", "", "10,00", "", "18,30"}, false, nullptr, nullptr},
        {"a price that is not a number", {"guanti", "", "", "dieci", "15", "18,30"}, false, nullptr, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Cleared for each case, so only this insertion's messages are compared.
        Messaggi::azzera();
        const int prima = articoli();
        bool aperta = false;
        const auto nuovo = inserisci(c.voci, &aperta);
        EXPECT_EQ(nuovo.has_value(), c.creato);
        if (!c.creato) {
            EXPECT_TRUE(aperta) << "the entries stay for correcting";
            // A refused entry shows exactly one message, the generic one.
            EXPECT_EQ(testiMessaggi(), QStringList{"Errore nei dati inseriti"});
            EXPECT_EQ(articoli(), prima);
            continue;
        }
        EXPECT_EQ(articoli(), prima + 1);
        const db::Params a{{"A", nuovo->articolo}};
        // An empty expected description marks the sixty-character case, stored as fifty X.
        const QString descrizione = c.descrizione[0] ? QString::fromLatin1(c.descrizione) : QString(50, u'X');
        EXPECT_EQ(leggi("SELECT DESCRIZIONE FROM ARTICOLI WHERE CODICE = :A", a).toString(), descrizione);
        EXPECT_EQ(leggi("SELECT CODICEBARRE FROM ARTICOLI WHERE CODICE = :A", a),
                  c.codice ? db::Value(c.codice) : db::Value());
        EXPECT_EQ(leggi("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", a).toInt(), 1);
        EXPECT_EQ(leggi("SELECT CODICE FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", a).toInt(), nuovo->misura);
        // A saved article sets the session's ArticoliModificati flag.
        EXPECT_TRUE(m->sessione().ArticoliModificati);
    }
}

TEST_F(InserimentoRapidoTest, ThePricesMakeAConsistentChainAndTheSizeTakesItsName)
{
    const auto nuovo = inserisci({"borsa", "rossa", "", "10,00", "15,00", "18,30"});
    ASSERT_TRUE(nuovo);
    const db::Params a{{"A", nuovo->articolo}};
    const auto valore = [&](const char* colonna) {
        return leggi(QStringLiteral("SELECT %1 FROM ARTICOLI WHERE CODICE = :A").arg(QString::fromLatin1(colonna)), a);
    };
    EXPECT_EQ(valore("PREZZOACQUISTO").toMoney(), Money::fromInt(10));
    EXPECT_EQ(valore("PREZZOACQUISTONETTO").toMoney(), Money::fromInt(10));
    // A markup of 50: the sale price of 15 over the net price of 10.
    EXPECT_DOUBLE_EQ(valore("RICARICO").toDouble(), 50.0);
    EXPECT_EQ(valore("PREZZOVENDITA").toMoney(), Money::fromInt(15));
    // 18,30 with the options' VAT of 22%: 15,00 discounted, no sales discount.
    EXPECT_EQ(valore("PREZZOSCONTATO").toMoney(), Money::fromInt(15));
    EXPECT_NEAR(valore("SCONTOVENDITA").toDouble(), 0.0, 1e-9);
    EXPECT_EQ(valore("PREZZOPUBBLICO").toMoney(), Money::fromUnits(183000));
    // 18,30 is 183000 units, so a catalog price of 366000 is twice the public price.
    EXPECT_EQ(valore("PREZZOCATALOGO").toMoney(), Money::fromUnits(366000));
    EXPECT_EQ(valore("ATTIVO").toString(), "S");
    // The size's name is stored in capitals, and the size carries the article's public price.
    EXPECT_EQ(leggi("SELECT MISURA FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", a).toString(), "ROSSA");
    EXPECT_EQ(leggi("SELECT PREZZOPUBBLICO FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", a).toMoney(),
              Money::fromUnits(183000));
}

TEST_F(InserimentoRapidoTest, AGeneratedCodeOrARefusalOfTheArchiveWithItsOwnText)
{
    // With UTILIZZOCODBARREART set to 'S', an article entered with no code gets a thirteen-digit
    // one.
    opzioni("UTILIZZOCODBARREART = 'S'");
    const auto nuovo = inserisci({"cintura", "", ""});
    ASSERT_TRUE(nuovo);
    const QString codice =
        leggi("SELECT CODICEBARRE FROM ARTICOLI WHERE CODICE = :A", {{"A", nuovo->articolo}}).toString();
    ASSERT_EQ(codice.size(), 13);
    // CheckDigitEAN returns the twelve digits with their check digit appended, so equality proves
    // the thirteenth digit is right.
    EXPECT_EQ(CheckDigitEAN(codice.left(12)), codice);

    // A prefix of letters: the archive refuses the code, its message comes first, nothing is made.
    opzioni("PREFISSOCODBARREART = 'AB'");
    Messaggi::azzera();
    const int prima = articoli();
    bool aperta = false;
    EXPECT_FALSE(inserisci({"cintura", "", ""}, &aperta));
    EXPECT_TRUE(aperta);
    const QStringList testi = testiMessaggi();
    ASSERT_EQ(testi.size(), 2) << testi.join('|').toStdString();
    // The archive's refusal text comes first, and the window's generic message second.
    EXPECT_NE(testi[0], "Errore nei dati inseriti");
    EXPECT_EQ(testi[1], "Errore nei dati inseriti");
    EXPECT_EQ(articoli(), prima);
}

TEST_F(InserimentoRapidoTest, TheArticleIsCommittedAtOnceAndPlainModeKeepsOneSize)
{
    modoSemplice();
    std::optional<SelezioneArticoli::NuovoArticolo> nuovo;
    {
        // The caller gives up its own transaction afterwards: the article stays.
        db::Transaction tx(connessione());
        conFinestra<TfrmWizardArticoli>([&] { nuovo = SelezioneArticoli::inserisci(m, tx); },
                                        [](TfrmWizardArticoli* w) {
                                            // The fields are filled directly and saved by the
                                            // button, with no typing.
                                            w->descrizione()->setText(QStringLiteral("OMBRELLO"));
                                            w->prezzoAcquistoNetto()->setText(QStringLiteral("5"));
                                            w->prezzoVendita()->setText(QStringLiteral("8"));
                                            w->prezzoPubblico()->setText(QStringLiteral("9,76"));
                                            clic(w->btnSalva());
                                        });
        ASSERT_TRUE(nuovo);
        // Rolling back the caller's transaction after the window has saved leaves the article in
        // place.
        tx.rollback();
    }
    // A separate connection on the same profile sees only committed rows.
    db::Connection altra;
    altra.open(m->sessione().profilo());
    db::Transaction vista(altra, {.readOnly = true});
    EXPECT_EQ(vista.selectOne("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", {{"A", nuovo->articolo}})
                  ->value(0)
                  .toInt(),
              1)
        << "another workstation sees the article with its one size";
}

TEST_F(InserimentoRapidoTest, ShiftEnterGoesBackWithoutSavingAndCancelMakesNothing)
{
    const int prima = articoli();
    std::optional<SelezioneArticoli::NuovoArticolo> nuovo;
    db::Transaction tx(connessione());
    conFinestra<TfrmWizardArticoli>([&] { nuovo = SelezioneArticoli::inserisci(m, tx); },
                                    [](TfrmWizardArticoli* w) {
                                        scrivi("guanti");
                                        // Five Returns pass the description, size, code, net price
                                        // and sale price, leaving the focus on the public price.
                                        for (int i = 0; i < 5; ++i)
                                            tasto(Qt::Key_Return);
                                        ASSERT_EQ(QApplication::focusWidget(), w->prezzoPubblico());
                                        scrivi("12");
                                        // Shift+Return on the public price moves back to the sale
                                        // price without saving.
                                        tasto(Qt::Key_Return, Qt::ShiftModifier);
                                        QApplication::processEvents();
                                        EXPECT_EQ(QApplication::focusWidget(), w->prezzoVendita());
                                        EXPECT_TRUE(w->isVisible());
                                        // Cancel closes the window with no article: inserisci
                                        // gives no value and the article count is unchanged.
                                        clic(w->btnAnnulla());
                                    });
    EXPECT_FALSE(nuovo);
    EXPECT_EQ(articoli(), prima);
}

} // namespace
