/*
 * Drives the article selection window the way another window calls it.
 * SelezioneArticoli::seleziona receives "NAME=source" requests and a starting position, opens a
 * TfrmZoomArticoli, and on confirmation rewrites each request with the chosen value, marking nulls
 * with MarcatoreNullo. The fixture adds two suppliers and five articles, one of them with two
 * sizes. Each test works the window inside `seleziona`, which also checks that exactly one such
 * window came up. The other tests cover writing an answer into a dataset row, positioning by code
 * or text prefix, the remembered search, the supplier lookup, the navigator and the picture.
 */
#include "ProvaArticoli.h"
#include "SelezioneArticoli.h"
#include "TfrmZoomArticoli.h"

#include "AzioniDataset.h"
#include "BarraNavigazioneDati.h"
#include "CampoLookup.h"
#include "Dataset.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QToolBar>

namespace {

// The tests change the marker to "<null>" only so that failure messages can be read.
const QString Nullo = SelezioneArticoli::MarcatoreNullo;

// The selection window as a caller opens it: an article with two sizes, one without sizes, and three articles whose
// codes begin alike.
class SelezioneArticoliTest : public ProvaArticoli
{
protected:
    // The base fixture's archive comes first, then `avvia`, then the rows. Codes 1, 12, 120 and
    // 1234 all begin with "1", so matching a code as a prefix would land on the wrong article.
    void allestisci() override
    {
        ProvaArticoli::allestisci();
        avvia();
        esegui("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (7, 'ORAFI RIUNITI')");
        esegui("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (8, 'ARGENTERIE')");
        articolo(1, "ANELLO", "PREZZOACQUISTO = 7, PREZZOPUBBLICO = 20, SCONTO1 = 5, C_FORNITORE = 7");
        // Size 11 has SCONTO1 NULL while its article has 5; its answer stays null, so the discount
        // comes from the size with no fallback to the article.
        misura(1, 11, "AN-S",
               "MISURA = 'PICCOLO', PREZZOACQUISTO = 8.5, SCONTO1 = NULL, CODICEBARRE = '2000000000015'");
        misura(1, 12, "AN-L", "MISURA = 'GRANDE', PREZZOACQUISTO = 9.25, SCONTO1 = 10, CODICEBARRE = '2000000000022'");
        // BRACCIALE has no sizes, so its answer comes from the article itself, and C_MISURA takes
        // the article's own code 2.
        articolo(2, "BRACCIALE", "PREZZOACQUISTO = 4.5, SCONTO1 = 2.5");
        articolo(120, "AAA CENTOVENTI");
        articolo(1234, "AAB MILLEDUECENTO");
        articolo(12, "ZZZ DODICI");
    }

    // A caller asks; `lavoro` works the window; the answer comes back.
    QStringList seleziona(QStringList richieste, const QStringList& posizione,
                          const std::function<void(TfrmZoomArticoli*)>& lavoro, bool* scelto = nullptr)
    {
        bool esito = false;
        // The first callable makes the call that opens the window and the second works the window.
        // The window count must be 1.
        const int venute = conFinestra<TfrmZoomArticoli>(
            [&] { esito = SelezioneArticoli::seleziona(m, richieste, posizione); }, lavoro);
        EXPECT_EQ(venute, 1);
        if (scelto)
            *scelto = esito;
        // `richieste` is a copy, rewritten by the call, and becomes the answer; it is empty when
        // nothing was chosen.
        return richieste;
    }

    // A bare column is read from the size, or from the article when it has no sizes; "ARTICOLI."
    // reads the article; a column that exists nowhere answers with the null marker.
    static const inline QStringList Acquisti = {"C_ARTICOLO=ARTICOLI.CODICE", "C_MISURA=CODICE",
                                                "C_ARTICOLO_DETT=CODICE",    "DES_ARTICOLO=ARTICOLI.DESCRIZIONE",
                                                "DES_MISURA=MISURA",         "PREZZO=PREZZOACQUISTO",
                                                "SCONTO1=SCONTO1",           "CATEGORIA=NESSUNA_COLONNA"};
};

TEST_F(SelezioneArticoliTest, TheAnswerComesFromTheSizeOrTheArticleAsTheUserConfirms)
{
    const struct
    {
        const char* nome;
        QStringList posizione;
        std::function<void(TfrmZoomArticoli*)> lavoro;
        QStringList atteso;
    } casi[] = {
        {"Enter on the second size",
         {"CODICE=1"},
         [](TfrmZoomArticoli* z) {
             GrigliaDati* g = z->grigliaMisure();
             // Clicks the centre of row 1's first cell, making size 12 current before Enter
             // confirms it.
             clic(g->viewport(), g->visualRect(g->model()->index(1, 0)).center());
             tasto(Qt::Key_Return);
         },
         {"C_ARTICOLO=1", "C_MISURA=12", "C_ARTICOLO_DETT=12", "DES_ARTICOLO=ANELLO", "DES_MISURA=GRANDE",
          "PREZZO=9,25", "SCONTO1=10", "CATEGORIA=" + Nullo}},
        {"a size whose discount is empty",
         {"CODICE=1"},
         [](TfrmZoomArticoli* z) {
             clicElenco(z->grigliaMisure());
             tasto(Qt::Key_Return);
         },
         {"C_ARTICOLO=1", "C_MISURA=11", "C_ARTICOLO_DETT=11", "DES_ARTICOLO=ANELLO", "DES_MISURA=PICCOLO",
          "PREZZO=8,50", "SCONTO1=" + Nullo, "CATEGORIA=" + Nullo}},
        {"double click on an article with sizes",
         {"CODICE=1"},
         [](TfrmZoomArticoli* z) { doppioClicElenco(z->grigliaArticoli()); },
         {"C_ARTICOLO=1", "C_MISURA=11", "DES_ARTICOLO=ANELLO", "PREZZO=8,50", "SCONTO1=" + Nullo,
          "CATEGORIA=" + Nullo}},
        {"double click on an article without sizes",
         {"descrizione=brac"},
         [](TfrmZoomArticoli* z) { doppioClicElenco(z->grigliaArticoli()); },
         {"C_ARTICOLO=2", "C_MISURA=2", "DES_ARTICOLO=BRACCIALE", "PREZZO=4,50", "SCONTO1=2,5",
          "CATEGORIA=" + Nullo}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        bool scelto = false;
        const QStringList risposta = seleziona(Acquisti, c.posizione, c.lavoro, &scelto);
        EXPECT_TRUE(scelto);
        EXPECT_EQ(risposta.join(" | ").replace(Nullo, "<null>").toStdString(),
                  c.atteso.join(" | ").replace(Nullo, "<null>").toStdString());
    }
}

TEST_F(SelezioneArticoliTest, AnAnswerIsWrittenIntoARowAsItsEditBoxesWouldWriteIt)
{
    // coppie splits each "name=value", turns the marker into a null QString and keeps an empty
    // value as an empty string that is not null.
    EXPECT_EQ(SelezioneArticoli::coppie({"A=1", "B=" + Nullo, "C=12,5", "D="}),
              (QList<QPair<QString, QString>>{{"A", "1"}, {"B", QString()}, {"C", "12,5"}, {"D", ""}}));
    db::Transaction scrittura(connessione());
    db::Transaction lettura(connessione(), {.readOnly = true});
    Dataset righe;
    righe.impostaTransazioni(&scrittura, &lettura);
    righe.impostaSql(QStringLiteral("SELECT CODICE, PREZZOACQUISTO, SCONTO1, DESCRIZIONE, DATAULTIMAMODIFICA "
                                    "FROM ARTICOLI FOR UPDATE"));
    righe.impostaChiavi({"CODICE"});
    righe.apri();
    ASSERT_TRUE(righe.modifica());
    // "1234,5" is read with a decimal comma, the marker sets the field to null, a column the
    // dataset lacks is passed over without failing, and a dd/MM/yyyy text becomes a date.
    EXPECT_TRUE(SelezioneArticoli::scrivi(&righe, {"PREZZOACQUISTO=1234,5", "SCONTO1=" + Nullo, "ESTRANEA=1",
                                                   "DATAULTIMAMODIFICA=31/12/2004"}));
    // fromUnits counts ten-thousandths here: 1234,5 × 10000 = 12345000.
    EXPECT_EQ(righe.valore("PREZZOACQUISTO").toMoney(), Money::fromUnits(12345000));
    EXPECT_TRUE(righe.valore("SCONTO1").isNull());
    EXPECT_EQ(righe.valore("DATAULTIMAMODIFICA").toDate(), QDate(2004, 12, 31));
    // A text that is not an amount makes scrivi return false.
    EXPECT_FALSE(SelezioneArticoli::scrivi(&righe, {"PREZZOACQUISTO=dodici"}));
    // Cancels the edit, so the archive stays as the fixture made it.
    righe.annulla();
}

TEST_F(SelezioneArticoliTest, NothingIsChosenUnlessAListWithRowsConfirms)
{
    const struct
    {
        const char* nome;
        std::function<void(TfrmZoomArticoli*)> lavoro;
    } casi[] = {
        {"Escape", [](TfrmZoomArticoli*) { tasto(Qt::Key_Escape); }},
        {"the close box", [](TfrmZoomArticoli* z) { z->close(); }},
        {"Enter on the articles moves on",
         [](TfrmZoomArticoli* z) {
             clicElenco(z->grigliaArticoli());
             tasto(Qt::Key_Return);
             // Enter on the articles list does not confirm, so the window stays open until the
             // selection returns, without a choice.
             EXPECT_TRUE(z->isVisible());
         }},
        {"double click on an empty sizes list",
         [](TfrmZoomArticoli* z) {
             // Article 2 has no sizes, so its sizes list is empty and conferma(true) also reports
             // that nothing was chosen.
             ASSERT_EQ(z->grigliaMisure()->model()->rowCount(), 0);
             doppioClicElenco(z->grigliaMisure());
             EXPECT_TRUE(z->isVisible()) << "an empty list confirms nothing";
             EXPECT_FALSE(z->conferma(true));
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Starts true so the check below sees seleziona write false.
        bool scelto = true;
        EXPECT_TRUE(seleziona(Acquisti, {"CODICE=2"}, c.lavoro, &scelto).isEmpty());
        EXPECT_FALSE(scelto);
    }
    // The layouts of both lists are written however the window ends.
    EXPECT_TRUE(QFile::exists(percorso("ZoomArtM.grd")));
    EXPECT_TRUE(QFile::exists(percorso("ZoomArtD.grd")));
}

TEST_F(SelezioneArticoliTest, TheListOpensOnTheArticleNamedByCodeOrByTextPrefix)
{
    const struct
    {
        const char* nome;
        QStringList posizione;
        const char* descrizione;
    } casi[] = {
        {"a code is matched whole, not as a prefix", {"CODICE=12"}, "ZZZ DODICI"},
        {"a text by its beginning, whatever the case", {"DESCRIZIONE=aab"}, "AAB MILLEDUECENTO"},
        {"two columns together", {"DESCRIZIONE=A", "CODICE=1"}, "ANELLO"},
        {"no match: the first row", {"CODICE=999"}, "AAA CENTOVENTI"},
        {"a code that is not a number: the first row", {"CODICE=1X"}, "AAA CENTOVENTI"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        seleziona(Acquisti, c.posizione, [&c](TfrmZoomArticoli* z) {
            EXPECT_EQ(z->Articoli->valore("DESCRIZIONE").toString(), QString::fromLatin1(c.descrizione));
            // The fetched rows must stay under 450.
            EXPECT_LT(z->Articoli->righeLette(), 450) << "reached by key, not by reading the list";
            tasto(Qt::Key_Escape);
        });
    }
}

TEST_F(SelezioneArticoliTest, TheSearchIsRememberedForTheNextSelectionSizesBarCodeIncluded)
{
    // F8, a description, Enter to the sizes' bar code, Enter leaves it and applies the search.
    seleziona(Acquisti, {}, [](TfrmZoomArticoli* z) {
        // F8 puts the articles dataset into search mode, with the focus on DESCRIZIONE.
        tasto(Qt::Key_F8);
        ASSERT_EQ(z->Articoli->stato(), Dataset::Stato::Ricerca);
        ASSERT_EQ(QApplication::focusWidget(), campo(z, "DESCRIZIONE", z->Articoli));
        scrivi("a");
        // "a" matches ANELLO, AAA CENTOVENTI and AAB MILLEDUECENTO; only ANELLO has a size with
        // the bar code typed next, so it alone remains.
        tasto(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), campo(z, "CODICEBARRE", z->Misure));
        scrivi("2000000000022");
        tasto(Qt::Key_Return);
        EXPECT_EQ(z->Articoli->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(colonnaElenco(z->grigliaArticoli(), 0), QStringList{"ANELLO"});
        EXPECT_TRUE(z->lblFiltro()->isVisible());
        tasto(Qt::Key_Escape);
    });
    // The applied search is kept in the session, which outlives the window, so the next selection
    // starts with it.
    EXPECT_FALSE(m->sessione().RicercaSelezioneArticoli.isEmpty());

    // The next selection starts filtered the same way; emptied there, the one after starts unfiltered.
    seleziona(Acquisti, {}, [this](TfrmZoomArticoli* z) {
        EXPECT_EQ(colonnaElenco(z->grigliaArticoli(), 0), QStringList{"ANELLO"});
        EXPECT_TRUE(z->lblFiltro()->isVisible());
        clicElenco(z->grigliaArticoli());
        tasto(Qt::Key_F8);
        // Clearing both fields and applying empties the stored search as well.
        svuota(campo(z, "DESCRIZIONE", z->Articoli));
        svuota(campo(z, "CODICEBARRE", z->Misure));
        tasto(Qt::Key_Return);
        EXPECT_EQ(z->Articoli->stato(), Dataset::Stato::Consultazione);
        EXPECT_FALSE(z->lblFiltro()->isVisible());
        EXPECT_TRUE(m->sessione().RicercaSelezioneArticoli.isEmpty());
        tasto(Qt::Key_Escape);
    });
    seleziona(Acquisti, {}, [](TfrmZoomArticoli* z) {
        // All five articles again, since the stored search was emptied.
        EXPECT_EQ(z->grigliaArticoli()->model()->rowCount(), 5);
        EXPECT_FALSE(z->lblFiltro()->isVisible());
        tasto(Qt::Key_Escape);
    });
}

TEST_F(SelezioneArticoliTest, APickedSupplierSearchesByIt)
{
    seleziona(Acquisti, {}, [](TfrmZoomArticoli* z) {
        tasto(Qt::Key_F8);
        // Picking ORAFI RIUNITI (code 7) and confirming leaves ANELLO, the only article with
        // C_FORNITORE = 7.
        auto* fornitore = campo<CampoLookup>(z, "C_FORNITORE");
        ASSERT_TRUE(fornitore);
        ASSERT_TRUE(scegliInTendina(fornitore, "ORAFI RIUNITI"));
        z->azioni()->eseguiConferma();
        EXPECT_EQ(colonnaElenco(z->grigliaArticoli(), 0), QStringList{"ANELLO"});
        EXPECT_TRUE(z->lblFiltro()->isVisible());
        tasto(Qt::Key_Escape);
    });
}

TEST_F(SelezioneArticoliTest, TheNavigatorJumpsAndThePictureFollowsTheArticle)
{
    // Article 1 gets a real 8×8 image; article 2 gets a path to a file that is never written.
    const QString foto = percorso("anello.png");
    QImage immagine(8, 8, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    ASSERT_TRUE(immagine.save(foto));
    esegui("UPDATE ARTICOLI SET PERCORSOFOTO = :P WHERE CODICE = 1", {{"P", foto}});
    esegui("UPDATE ARTICOLI SET PERCORSOFOTO = :P WHERE CODICE = 2", {{"P", percorso("nessuna.png")}});
    seleziona(Acquisti, {"CODICE=1"}, [](TfrmZoomArticoli* z) {
        EXPECT_FALSE(z->foto()->pixmap().isNull());
        // In description order (AAA, AAB, ANELLO, BRACCIALE, ZZZ) the article after ANELLO is
        // BRACCIALE.
        z->Articoli->successivo();
        EXPECT_TRUE(z->foto()->pixmap().isNull()) << "a missing file leaves the picture empty";
        EXPECT_EQ(z->navigatore()->actions().size(), 6);
        z->Articoli->primo();
        // From the first of five rows, the jump forward lands on the last one and the jump back
        // returns to the first.
        z->navigatore()->actions().at(4)->trigger(); // jump forward
        EXPECT_EQ(z->Articoli->valore("DESCRIZIONE").toString(), "ZZZ DODICI");
        z->navigatore()->actions().at(1)->trigger(); // jump back
        EXPECT_EQ(z->Articoli->valore("DESCRIZIONE").toString(), "AAA CENTOVENTI");
        tasto(Qt::Key_Escape);
    });
}

} // namespace
