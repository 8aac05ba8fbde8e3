/*
 * Drives the information, selection and quick-insertion article windows end to end inside
 * comeMain, over a small archive of three articles, four sizes and one supplier. Each window is
 * opened the way a user or a caller opens it, keys are typed where the focus lands, and results
 * are read both from the window's fields and from the database. conFinestra runs the opening call,
 * hands the window to a second callback that works it, and its result is expected to be 1.
 */
#include "ProvaArticoli.h"
#include "SelezioneArticoli.h"
#include "TfrmInfoArticoli.h"
#include "TfrmWizardArticoli.h"
#include "TfrmZoomArticoli.h"

#include <QLineEdit>

namespace {

// The three article dialogs as the program runs them: started as main() starts it, real message boxes answered by
// key, the keys typed where the windows leave the focus.
class ArticoliDialoghiUsoReale : public ProvaArticoli
{
protected:
    void allestisci() override
    {
        ProvaArticoli::allestisci();
        // Supplier 7 is the one whose name the information window shows in DES_FORNITORE.
        esegui("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (7, 'ORAFI RIUNITI')");
        articolo(1, "ANELLO ORO", "C_FORNITORE = 7, PREZZOPUBBLICO = 120");
        // Article 1 has two sizes, 11 and 12; the selection below picks the second, size 12 with
        // purchase price 64.
        misura(1, 11, "AN-12", "MISURA = 'MISURA 12', CODICEBARRE = '2000000000015', PREZZOACQUISTO = 60, "
                               "PREZZOPUBBLICO = 120, QUANTITA = 3");
        misura(1, 12, "AN-14", "MISURA = 'MISURA 14', CODICEBARRE = '2000000000022', PREZZOACQUISTO = 64, "
                               "PREZZOPUBBLICO = 128, QUANTITA = 2");
        articolo(2, "BRACCIALE ARGENTO", "C_FORNITORE = 7");
        misura(2, 21, "BR", "CODICEBARRE = '2000000000039', PREZZOACQUISTO = 20, PREZZOPUBBLICO = 45, QUANTITA = 7");
        articolo(3, "COLLANA PERLE");
        misura(3, 31, "CP", "CODICEBARRE = '2000000000046', PREZZOACQUISTO = 80, PREZZOPUBBLICO = 190");
    }
};

TEST_F(ArticoliDialoghiUsoReale, InformationFromTheMenuSelectionAndQuickInsertionFromACaller)
{
    comeMain([&] {
        // "Informazioni Articoli": a bar code typed in, then a description.
        QAction* voce = m->azione(QStringLiteral("Magazzino +"), QStringLiteral("Informazioni Articoli"));
        ASSERT_TRUE(voce && voce->isEnabled());
        voce->trigger();
        TfrmInfoArticoli* info = TfrmInfoArticoli::aperta();
        ASSERT_TRUE(info);
        ASSERT_TRUE(QTest::qWaitForWindowActive(info));
        tasto(Qt::Key_B, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), info->ricercaCodiceBarre());
        // Twelve digits that begin only the bar code 2000000000022, so the size shown is MISURA 14
        // of article 1, supplied by ORAFI RIUNITI.
        scrivi("200000000002");
        EXPECT_EQ(info->campo("MISURA")->text(), "MISURA 14");
        EXPECT_EQ(info->campo("DES_FORNITORE")->text(), "ORAFI RIUNITI");
        tasto(Qt::Key_D, Qt::AltModifier);
        // Lowercase text still finds BRACCIALE ARGENTO, whose single size holds quantity 7.
        scrivi("brac");
        EXPECT_EQ(info->campo("DESCRIZIONE")->text(), "BRACCIALE ARGENTO");
        EXPECT_EQ(info->campo("QUANTITA")->text(), "7");
        schermata(info, "informazioni-articoli.png");
        info->close();
        riattiva();

        // A caller asks for an article: F8, a description, Enter twice applies the search; Enter on a size confirms.
        QStringList richieste{"C_ARTICOLO=ARTICOLI.CODICE", "C_ARTICOLO_DETT=CODICE", "DES_MISURA=MISURA",
                              "PREZZO=PREZZOACQUISTO"};
        bool scelto = false;
        // Each request is a name and a column of the chosen row; seleziona rewrites the value part
        // in place, so richieste ends with C_ARTICOLO=1 and the price written with a comma and two
        // decimals.
        EXPECT_EQ(conFinestra<TfrmZoomArticoli>([&] { scelto = SelezioneArticoli::seleziona(m, richieste); },
                                                [](TfrmZoomArticoli* z) {
                                                    EXPECT_EQ(QApplication::focusWidget(), z->grigliaArticoli());
                                                    tasto(Qt::Key_F8);
                                                    scrivi("anello");
                                                    tasto(Qt::Key_Return);
                                                    tasto(Qt::Key_Return);
                                                    // Only ANELLO ORO matches the description criterion.
                                                    ASSERT_EQ(z->grigliaArticoli()->model()->rowCount(), 1);
                                                    GrigliaDati* g = z->grigliaMisure();
                                                    // Row 1 is the article's second size, code 12, which
                                                    // the final Return confirms.
                                                    clic(g->viewport(), g->visualRect(g->model()->index(1, 0)).center());
                                                    schermata(z, "selezione-articoli.png");
                                                    tasto(Qt::Key_Return);
                                                }),
                  1);
        EXPECT_TRUE(scelto);
        EXPECT_EQ(richieste, (QStringList{"C_ARTICOLO=1", "C_ARTICOLO_DETT=12", "DES_MISURA=MISURA 14", "PREZZO=64,00"}));
        riattiva();

        // Quick insertion: a wrong code is answered by a real box, then corrected and saved.
        db::Transaction tx(m->sessione().connessione());
        std::optional<SelezioneArticoli::NuovoArticolo> nuovo;
        conFinestra<TfrmWizardArticoli>([&] { nuovo = SelezioneArticoli::inserisci(m, tx); },
                                        [this](TfrmWizardArticoli* w) {
                                            // Description, an empty size, a code whose check digit
                                            // is wrong, then the net, sale and public prices, with
                                            // Return after each to move on.
                                            for (const char* t : {"orecchini", "", "8001234567891", "30", "45",
                                                                  "54,90"}) {
                                                scrivi(QString::fromLatin1(t));
                                                if (QString::fromLatin1(t) == "54,90") {
                                                    schermata(w, "inserimento-rapido.png");
                                                    // The answer is queued before the Return that leaves
                                                    // the public price and saves, so that key closes the
                                                    // real error box.
                                                    box().accoda(Qt::Key_Return);
                                                }
                                                tasto(Qt::Key_Return);
                                            }
                                            QApplication::processEvents();
                                            ASSERT_EQ(box().testi(), QStringList{"Errore nei dati inseriti"});
                                            EXPECT_TRUE(w->isVisible());
                                            // The window system gives the window back its activation.
                                            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                                            // The entries stay after the refusal; only the code is
                                            // replaced, by one with a right check digit, and then
                                            // the focus is brought back to the public price, whose
                                            // Return saves.
                                            svuota(w->codiceBarre());
                                            scrivi("8001234567897");
                                            raggiungi(w->prezzoPubblico());
                                            tasto(Qt::Key_Return);
                                            QApplication::processEvents();
                                        });
        ASSERT_TRUE(nuovo);
        // The description is stored in capitals.
        EXPECT_EQ(leggi("SELECT DESCRIZIONE FROM ARTICOLI WHERE CODICE = :A", {{"A", nuovo->articolo}}).toString(),
                  "ORECCHINI");
    });
}

} // namespace
