/*
 * Drives the articles window through the sizes dataset f->Misure and the articles dataset
 * f->Articoli with key presses and button clicks, then checks window states, field contents and
 * rows read back from ARTICOLI and ARTICOLI_DETT. As the assertions show, the shifted function
 * keys act on the sizes and the plain ones on the article: F2 edits, F3 inserts, Shift+F4 marks a
 * size for deletion and F5 posts or applies a search, while F8 starts a search and F6 leaves one.
 * Each test seeds its rows and sets options, some before apri() and some after, and reaches the
 * sizes panel through pannelloMisure().
 */
#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaArticoli.h"
#include "RoutineComuni.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

namespace {

// The articles window on a fresh archive, seen from its sizes.
class MisureArticoli : public ProvaArticoli
{
protected:
    // The sizes panel is index 2 of f->pannello; the first test checks switch 2 and then expects
    // this panel under f->areaInferiore().
    QWidget* pannelloMisure() const { return f->pannello(2); }
};

TEST_F(MisureArticoli, ThePanelInDettagliListsTheSizesAndIsUsableOnlyWhileTheArticleBrowsesOrSearches)
{
    articolo(1, "MAGLIA A RIGHE");
    misura(1, 1, "S", "MISURA = 'SMALL', PREZZOPUBBLICO = 12.5");
    misura(1, 2, "M", "MISURA = 'MEDIUM', PREZZOPUBBLICO = 13");
    // Only XL carries a bar code, so selecting grid row 2 further down is what puts 8001234567897
    // in the field.
    misura(1, 3, "XL", "MISURA = 'EXTRA LARGE', PREZZOPUBBLICO = 14.9, CODICEBARRE = '8001234567897'");
    ASSERT_NO_FATAL_FAILURE(apri());
    f->pagine()->setCurrentWidget(f->paginaDettagli());
    f->interruttore(2)->setChecked(true);
    ASSERT_TRUE(f->areaInferiore()->isAncestorOf(pannelloMisure()));
    ASSERT_TRUE(pannelloMisure()->isVisible());
    EXPECT_TRUE(pannelloMisure()->isEnabled());

    // etichette and colonne are parallel lists: entry i is the label text expected as buddy of the
    // field bound to column i, so 'Prz.Vend' belongs to PREZZOPUBBLICO and 'Prz.Cod.' to
    // PREZZONASCOSTO.
    const QStringList etichette = {"Sigla", "Misura", "Pezzi Conf.", "Prz.Vend", "Cod.Barre", "Prz.Cod.", "Note"};
    const QStringList colonne = {"SIGLA",          "MISURA", "PEZZICONFEZIONE", "PREZZOPUBBLICO", "CODICEBARRE",
                                 "PREZZONASCOSTO", "NOTE"};
    for (int i = 0; i < colonne.size(); ++i) {
        CampoTesto* c = f->campoMisura(colonne[i]);
        ASSERT_TRUE(c) << colonne[i].toStdString();
        EXPECT_TRUE(pannelloMisure()->isAncestorOf(c));
        EXPECT_EQ(c->dataset(), f->Misure);
        // The loop ORs over every QLabel in the panel, so a field passes if any one label has it
        // as buddy with the expected text, whatever the label order or extra labels.
        bool etichettata = false;
        for (QLabel* l : pannelloMisure()->findChildren<QLabel*>())
            etichettata = etichettata || (l->buddy() == c && l->text() == etichette[i]);
        EXPECT_TRUE(etichettata) << etichette[i].toStdString();
    }
    // The bar code takes thirteen digits and nothing else.
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
    // Worked case: from 80a0123-4567897512 the letter and the hyphen are dropped, leaving sixteen
    // digits, and only the first thirteen, 8001234567897, stay in the field.
    digita(f->campoMisura("CODICEBARRE"), "80a0123-4567897512");
    EXPECT_EQ(f->campoMisura("CODICEBARRE")->text(), "8001234567897");
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione);
    f->pagine()->setCurrentWidget(f->paginaDettagli());
    EXPECT_EQ(f->btnGeneraCodiceBarre()->toolTip(), "Genera codice a barre");
    EXPECT_EQ(f->btnGeneraPrezzoCodificato()->toolTip(), "Genera prezzo codificato");
    const QList<QAction*> pulsanti = f->barraMisure()->actions();
    EXPECT_TRUE(pulsanti.contains(f->azioniInferiori()->edita()));
    EXPECT_TRUE(pulsanti.contains(f->azioniInferiori()->nuovo()));
    EXPECT_TRUE(pulsanti.contains(f->azioniInferiori()->elimina()));
    EXPECT_TRUE(pulsanti.contains(f->azioniInferiori()->aggiorna()));
    EXPECT_TRUE(pulsanti.contains(f->azioniInferiori()->cancella()));
    // Five of the six toolbar actions are named above; the sixth is only counted.
    EXPECT_EQ(pulsanti.size(), 6) << "and the refresh";

    GrigliaDati* g = f->grigliaMisure();
    // Each entry reads COLUMN=WIDTH=pixels; MISURA's width is not fixed because the column
    // stretches, so only its prefix is compared.
    const QStringList layout = g->layout();
    ASSERT_EQ(layout.size(), 3);
    EXPECT_EQ(layout[0], "SIGLA=WIDTH=58");
    EXPECT_TRUE(layout[1].startsWith("MISURA=WIDTH=")) << "stretched";
    EXPECT_EQ(layout[2], "PREZZOPUBBLICO=WIDTH=98");
    ASSERT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(g->model()->index(2, 0).data().toString(), "XL");
    EXPECT_EQ(g->model()->index(2, 1).data().toString(), "EXTRA LARGE");
    // Model column 2 is PREZZOPUBBLICO, as the layout shows, and its grid header reads 'Prz.
    // Vendita' while the panel label for the same column is 'Prz.Vend'.
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), "Prz. Vendita");

    g->selectRow(2);
    EXPECT_EQ(f->campoMisura("CODICEBARRE")->text(), "8001234567897");
    // The window is resized and pending events flushed before the screenshot, so the saved picture
    // has the final geometry.
    f->resize(900, 640);
    QApplication::processEvents();
    schermata(f->window(), "articoli-misure.png");

    // Usable while the article is searched, not while it is edited.
    tasto(Qt::Key_F8);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Ricerca);
    EXPECT_TRUE(pannelloMisure()->isEnabled());
    tasto(Qt::Key_F6);
    // The plain F2 is pressed from DESCRIZIONE, an article field, and the assertion confirms the
    // article, not the size, enters edit.
    raggiungi(f->campo("DESCRIZIONE"));
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Modifica);
    EXPECT_FALSE(pannelloMisure()->isEnabled());
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << "the sizes' keys rest meanwhile";
    raggiungi(f->campo("DESCRIZIONE"));
    tasto(Qt::Key_F6);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
    EXPECT_TRUE(pannelloMisure()->isEnabled());

    // No article listed: no sizes either.
    f->Articoli->ripristinaCriteri(QStringLiteral("{\"DESCRIZIONE\":\"NESSUNO\"}"));
    ASSERT_TRUE(f->Articoli->vuoto());
    EXPECT_FALSE(pannelloMisure()->isEnabled());
}

TEST_F(MisureArticoli, ANewSizeTakesItsDefaultsTheOptionsAndItsBarCodeWithTheFocusOnSigla)
{
    articolo(1, "CAMICIA");
    // Each case sets options, inserts one size and posts it; the expected RICARICO and PERC_IVA
    // follow the options, and with ALIQUOTAIVA null the expected VAT is 20.
    const struct
    {
        const char* nome;
        const char* opzioni;
        bool codiceBarre;
        double ricarico;
        double iva;
    } casi[] = {
        {"generated code", "UTILIZZOCODBARREARTDETT = 'S', RICARICO = 40, ALIQUOTAIVA = 10", true, 40, 10},
        {"no code, no VAT option", "UTILIZZOCODBARREARTDETT = 'N', RICARICO = 25, ALIQUOTAIVA = NULL", false, 25, 20},
    };
    // As main() runs the program: the keys work where the program leaves the focus, the real prompt.
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        for (const auto& c : casi) {
            SCOPED_TRACE(c.nome);
            // The options change after apri(), and the insertion below already shows the new
            // markup and VAT, so no reopening of the window is needed.
            opzioni(QString::fromLatin1(c.opzioni));
            // After each insertion paginaVarie is in front, as checked below, so from the second
            // case on the click is needed to get back to Dettagli.
            if (f->pagine()->currentWidget() != f->paginaDettagli())
                clicPagina(f->pagine(), f->paginaDettagli());
            tasto(Qt::Key_F3, Qt::ShiftModifier);
            ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Inserimento) << messaggi().toStdString();
            // Focus lands on SIGLA, which is why scrivi("l") below fills the sign without choosing
            // a field first.
            ASSERT_EQ(QApplication::focusWidget(), f->campoMisura("SIGLA"));
            EXPECT_EQ(f->pagine()->currentWidget(), f->paginaVarie()) << "the panel's home comes forward";
            EXPECT_FALSE(f->pnlMaster()->isEnabled());
            EXPECT_TRUE(f->btnGeneraCodiceBarre()->isEnabled());
            EXPECT_EQ(f->Misure->valore("C_ARTICOLO").toInt(), 1);
            EXPECT_EQ(f->Misure->valore("AGGIORNAMENTOPREZZI").toString(), "S");
            EXPECT_EQ(f->Misure->valore("RICARICO").toDouble(), c.ricarico);
            EXPECT_EQ(f->Misure->valore("PERC_IVA").toDouble(), c.iva);
            for (const char* zero : {"PREZZOACQUISTO", "PREZZOPUBBLICO", "SCONTO1", "QUANTITA", "VALOREMAGAZZINO"})
                EXPECT_EQ(f->Misure->valore(QString::fromLatin1(zero)).toDouble(), 0.0) << zero;
            // With the option on, the code is 13 characters whose last is the EAN-13 check digit
            // of the first twelve; with it off the new size starts with a null code.
            const db::Value codice = f->Misure->valore("CODICEBARRE");
            if (c.codiceBarre) {
                ASSERT_EQ(codice.toString().size(), 13);
                EXPECT_EQ(codice.toString(), CheckDigitEAN(codice.toString().left(12)));
            } else {
                EXPECT_TRUE(codice.isNull());
            }
            // F2 belongs to the article, which waits for the size.
            tasto(Qt::Key_F2);
            EXPECT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
            // A lowercase l is typed, yet the count after the loop matches SIGLA = 'L' for both
            // cases, so the sign is stored in upper case.
            scrivi("l");
            tasto(Qt::Key_F5, Qt::ShiftModifier);
            ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
            EXPECT_TRUE(f->pnlMaster()->isEnabled());
            // The posted row, found by the new size's CODICE, holds the same value, null or
            // generated, that the insertion started with.
            EXPECT_EQ(leggi("SELECT CODICEBARRE FROM ARTICOLI_DETT WHERE C_ARTICOLO = 1 AND CODICE = :C",
                            {{"C", f->Misure->valore("CODICE")}}),
                      codice);
        }
        // One size per case, both under article 1.
        EXPECT_EQ(leggi("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = 1 AND SIGLA = 'L'").toInt(), 2);

        // A size marked for deletion holds the article too, until it is confirmed.
        tasto(Qt::Key_F4, Qt::ShiftModifier);
        ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Cancellazione);
        EXPECT_FALSE(f->pnlMaster()->isEnabled());
        tasto(Qt::Key_F2);
        EXPECT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
        ASSERT_TRUE(box().visti().isEmpty()) << messaggi().toStdString();
        // The Return is queued before the box opens, so box() answers the confirmation by itself
        // when Shift+F5 shows it.
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_EQ(box().visti().size(), 1) << "the deletion is confirmed";
        EXPECT_EQ(box().visti()[0].pulsanti, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
        EXPECT_TRUE(f->pnlMaster()->isEnabled());
        // Article 1 had two sizes before and keeps one after the confirmed deletion.
        EXPECT_EQ(leggi("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = 1").toInt(), 1);
    });
}

TEST_F(MisureArticoli, PrzVendInThePanelRunsTheSizesPriceChain)
{
    articolo(1, "FELPA", "PREZZOPUBBLICO = 99");
    // The seeded numbers agree with each other: 10 bought at 100% markup sells at 20, no discount
    // keeps 20, 20% VAT gives the public 24, and the catalogue 48 is twice that.
    misura(1, 1, "M",
           "AGGIORNAMENTOPREZZI = 'S', PREZZOACQUISTO = 10, PREZZOACQUISTONETTO = 10, RICARICO = 100, "
           "PREZZOVENDITA = 20, SCONTOVENDITA = 0, PREZZOSCONTATO = 20, PERC_IVA = 20, PREZZOPUBBLICO = 24, "
           "PREZZOCATALOGO = 48");
    ASSERT_NO_FATAL_FAILURE(apri());
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
    // Worked case: 12,00 including 20% VAT is 10 net (12 / 1.2), which against PREZZOVENDITA 20 is
    // a 50% discount; the catalogue price halves from 48 to 24 as the public price halves from 24
    // to 12.
    digita(f->campoMisura("PREZZOPUBBLICO"), "12,00");
    EXPECT_EQ(f->Misure->valore("PREZZOSCONTATO").toMoney(), Money::fromInt(10));
    EXPECT_EQ(f->Misure->valore("SCONTOVENDITA").toDouble(), 50.0);
    EXPECT_EQ(f->Misure->valore("PREZZOCATALOGO").toMoney(), Money::fromInt(24));
    EXPECT_EQ(f->campo("PREZZOSCONTATO")->text(), "10,00") << "the accounting panel shows the size";
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(leggi("SELECT SCONTOVENDITA FROM ARTICOLI_DETT WHERE CODICE = 1").toDouble(), 50.0);
    // The article's own PREZZOPUBBLICO stays 99: the size's price chain writes nothing back to
    // ARTICOLI.
    EXPECT_EQ(leggi("SELECT PREZZOPUBBLICO FROM ARTICOLI WHERE CODICE = 1").toMoney(), Money::fromInt(99));
}

TEST_F(MisureArticoli, PostingASizeChecksItsBarCodeOnlyWhenTheOptionIsOn)
{
    // EAN-13 worked: on 800123456789 the weights 1 and 3 alternate from the left and the sum is
    // 103, so the check digit is 10 minus 3, that is 7; ending in 8 instead of 9 the sum is 100,
    // and the digit is 0.
    EXPECT_EQ(CheckDigitEAN("800123456789"), "8001234567897");
    EXPECT_EQ(CheckDigitEAN("800123456788"), "8001234567880");
    articolo(1, "PANTALONE");
    misura(1, 1, "42");
    ASSERT_NO_FATAL_FAILURE(apri());
    // With option 'S' only an empty code or a thirteen-digit code with the right check digit
    // posts, so 8001234567891 fails on its digit and the twelve-digit code on its length; with 'N'
    // every code here posts.
    const struct
    {
        const char* opzione;
        const char* codice;
        bool accettato;
    } casi[] = {
        {"S", "8001234567897", true},
        {"S", "8001234567880", true},
        {"S", "8001234567891", false},
        {"S", "800123456789", false},
        {"S", "", true},
        {"N", "8001234567891", true},
        {"N", "800123456789", true},
        {"N", "123", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.opzione) + " " + c.codice);
        opzioni(QStringLiteral("UTILIZZOCODBARREARTDETT = '%1'").arg(QString::fromLatin1(c.opzione)));
        // Each case starts from a null code and a reopened sizes dataset, so nothing saved by the
        // case before can decide this one.
        esegui("UPDATE ARTICOLI_DETT SET CODICEBARRE = NULL");
        f->Misure->riapri();
        Messaggi::azzera();
        alElenco();
        tasto(Qt::Key_F2, Qt::ShiftModifier);
        ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
        digita(f->campoMisura("CODICEBARRE"), QString::fromLatin1(c.codice));
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        // COALESCE turns a null code into '', so the empty case and the rejected cases compare
        // against an empty string.
        const QString salvato = leggi("SELECT COALESCE(CODICEBARRE, '') FROM ARTICOLI_DETT").toString();
        if (c.accettato) {
            EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
            EXPECT_TRUE(Messaggi::mostrati().isEmpty());
            EXPECT_EQ(salvato, QString::fromLatin1(c.codice));
        } else {
            EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Modifica) << "the size stays in edit";
            ASSERT_EQ(Messaggi::mostrati().size(), 1);
            EXPECT_EQ(Messaggi::mostrati()[0].tipo, Messaggi::Tipo::Errore);
            EXPECT_EQ(Messaggi::mostrati()[0].testo, "Codice a barre errato");
            EXPECT_EQ(salvato, QString());
            // A rejected size is left in edit; cancelling it here lets the next case's Shift+F2
            // start from browsing.
            f->azioniInferiori()->eseguiAnnulla();
        }
    }

    // The article's own code is never checked.
    opzioni("UTILIZZOCODBARREARTDETT = 'S'");
    Messaggi::azzera();
    alElenco();
    tasto(Qt::Key_F2);
    digita(f->campo("CODICEBARRE"), "8001234567891");
    tasto(Qt::Key_F5);
    EXPECT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(leggi("SELECT CODICEBARRE FROM ARTICOLI WHERE CODICE = 1").toString(), "8001234567891");
}

TEST_F(MisureArticoli, ASizeStartedUnderANewArticlePostsTheArticleFirst)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    opzioni("UTILIZZOCODBARREARTDETT = 'N'");
    // With chkCreazioneMisura unchecked the article post adds no first size of its own, so the
    // only size is the one Shift+F3 starts.
    f->chkCreazioneMisura()->setChecked(false);

    // The article cannot be posted: no size starts.
    tasto(Qt::Key_F3);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Inserimento);
    // A 150-character description makes the post fail here: Shift+F3 leaves the article in insert,
    // shows a message and writes no article row.
    f->Articoli->impostaValore("DESCRIZIONE", QString(150, u'X'));
    tasto(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(f->Articoli->stato(), Dataset::Stato::Inserimento);
    EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione);
    EXPECT_FALSE(Messaggi::mostrati().isEmpty());
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ARTICOLI").toInt(), 0);

    Messaggi::azzera();
    f->Articoli->impostaValore("DESCRIZIONE", QStringLiteral("GIACCA"));
    // With a valid description Shift+F3 first posts the article, which goes back to browsing, and
    // then starts the size under the new CODICE.
    tasto(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Inserimento);
    const db::Value codice = f->Articoli->valore("CODICE");
    EXPECT_EQ(leggi("SELECT DESCRIZIONE FROM ARTICOLI WHERE CODICE = :C", {{"C", codice}}).toString(), "GIACCA");
    EXPECT_EQ(f->Misure->valore("C_ARTICOLO"), codice);
    EXPECT_EQ(QApplication::focusWidget(), f->campoMisura("SIGLA"));
    scrivi("48");
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(leggi("SELECT SIGLA FROM ARTICOLI_DETT WHERE C_ARTICOLO = :C", {{"C", codice}}).toString(), "48");
    // Posting through a size sets the session flag ArticoliModificati and leaves the sizes as the
    // dataset the accounting panel follows.
    EXPECT_TRUE(m->sessione().ArticoliModificati);
    EXPECT_EQ(f->datasetContabile(), f->Misure);
}

TEST_F(MisureArticoli, InPlainModeTheSizesKeysDoNothing)
{
    // ARTICOLI_MISURE = 'N' in VALORIDEFAULT turns modoMisure off; then Shift+F3 starts no size,
    // whether the article is browsed or being inserted.
    esegui("UPDATE VALORIDEFAULT SET ARTICOLI_MISURE = 'N'");
    articolo(1, "OMBRELLO");
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_FALSE(f->modoMisure());
    tasto(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione);
    tasto(Qt::Key_F3);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Inserimento);
    scrivi("OMBRELLINO");
    tasto(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(f->Articoli->stato(), Dataset::Stato::Inserimento) << "no size, so the article is not posted for one";
    EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione);
}

TEST_F(MisureArticoli, CreazioneMisuraShowsTheFirstSizeInThePanelOnlyWhenChecked)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    opzioni("UTILIZZOCODBARREARTDETT = 'N'");
    for (const bool creazione : {true, false}) {
        SCOPED_TRACE(creazione ? "checked" : "unchecked");
        f->chkCreazioneMisura()->setChecked(creazione);
        alElenco();
        tasto(Qt::Key_F3);
        // The article's SIGLA GB is what the grid's first row shows when the box is checked;
        // unchecked, the article posts with no size at all.
        f->Articoli->impostaValore("SIGLA", QStringLiteral("GB"));
        scrivi(creazione ? "GONNA" : "GILET");
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
        EXPECT_EQ(f->grigliaMisure()->model()->rowCount(), creazione ? 1 : 0);
        if (creazione) {
            EXPECT_EQ(f->grigliaMisure()->model()->index(0, 0).data().toString(), "GB");
        }
    }
}

TEST_F(MisureArticoli, CriteriaTypedOnASizeRestrictTheArticles)
{
    articolo(1, "BORSA");
    articolo(2, "CINTURA");
    articolo(3, "CAPPELLO", "CODICEBARRE = '8001234567880'");
    // Article 3 carries 8001234567880 on the article itself, while article 1 carries it on a size,
    // so the second search tells the two apart.
    misura(1, 1, "P", "CODICEBARRE = '8001234567880'");
    misura(2, 2, "G", "CODICEBARRE = '8001234567897'");
    ASSERT_NO_FATAL_FAILURE(apri());
    tasto(Qt::Key_F8);
    // F8 puts the sizes into search as well, so criteria can be typed in the size's bar code
    // field.
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Ricerca);
    digita(f->campoMisura("CODICEBARRE"), "8001234567897");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    ASSERT_EQ(f->griglia()->model()->rowCount(), 1);
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "CINTURA");
    // lblFiltro becomes visible within the window once the size criteria filter the article list.
    EXPECT_TRUE(f->lblFiltro()->isVisibleTo(f));

    // A size's code finds the article holding the size, not another article with the same code of its own.
    f->Articoli->togliRicerca();
    tasto(Qt::Key_F8);
    digita(f->campoMisura("CODICEBARRE"), "8001234567880");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->griglia()->model()->rowCount(), 1);
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "BORSA");
}

TEST_F(MisureArticoli, GeneraCodiceBarreGivesACodeToTheSizeAndOnlyToItsArticleWhenThatHasNone)
{
    opzioni("UTILIZZOCODBARREARTDETT = 'N'");
    articolo(1, "SCARPA", "CODICEBARRE = '1111111111116'");
    misura(1, 1, "39", "CODICEBARRE = '8001234567897'");
    articolo(2, "STIVALE");
    misura(2, 2, "40", "CODICEBARRE = '8001234567880'");
    articolo(3, "TACCO");
    misura(3, 3, "41", "CODICEBARRE = '2000000000105'");
    // GEN_ID with an increment of 0 reads the generator's current value without moving it, so two
    // readings show whether a code was drawn.
    const auto contatore = [this] {
        return leggi("SELECT GEN_ID(GEN_CODICIBARRE_ARTICOLI, 0) FROM RDB$DATABASE").toLongLong();
    };
    const auto codiceArticolo = [this](int codice) {
        return leggi("SELECT COALESCE(CODICEBARRE, '') FROM ARTICOLI WHERE CODICE = :C", {{"C", codice}}).toString();
    };
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Articoli->posiziona("CODICE", 1));

    // Browsing: nothing happens.
    const qint64 prima = contatore();
    EXPECT_FALSE(f->btnGeneraCodiceBarre()->isEnabled());
    f->generaCodiceBarreMisura();
    EXPECT_EQ(f->Misure->valore("CODICEBARRE").toString(), "8001234567897");
    EXPECT_EQ(contatore(), prima);

    // Editing, with the option off: a new code replaces the size's; the article's own code, typed by hand, stays,
    // and no other article changes.
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(f->btnGeneraCodiceBarre()->isEnabled());
    f->btnGeneraCodiceBarre()->click();
    const QString nuovo = f->Misure->valore("CODICEBARRE").toString();
    ASSERT_EQ(nuovo.size(), 13) << messaggi().toStdString();
    EXPECT_NE(nuovo, "8001234567897");
    EXPECT_EQ(nuovo, CheckDigitEAN(nuovo.left(12)));
    EXPECT_EQ(f->campoMisura("CODICEBARRE")->text(), nuovo);
    EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
    // Article 1 already had 1111111111116, so neither its row nor its header field takes the
    // size's new code.
    EXPECT_EQ(codiceArticolo(1), "1111111111116");
    EXPECT_EQ(f->campo("CODICEBARRE")->text(), "1111111111116");
    EXPECT_EQ(codiceArticolo(2), QString()) << "another article without a code is not touched";
    EXPECT_EQ(codiceArticolo(3), QString());
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(leggi("SELECT CODICEBARRE FROM ARTICOLI_DETT WHERE C_ARTICOLO = 1").toString(), nuovo);

    // An article without a code takes its size's new one, and its header shows it at once, while the size is still
    // being edited; the size's other changes go on.
    ASSERT_TRUE(f->Articoli->posiziona("CODICE", 2));
    alElenco();
    // The flag is cleared first, so the check below proves that the generation itself marks the
    // articles as changed.
    m->sessione().ArticoliModificati = false;
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    // A note typed before the generation has to survive it and post in the same row as the new
    // code.
    digita(f->campoMisura("NOTE"), "TACCO BASSO");
    f->btnGeneraCodiceBarre()->click();
    const QString secondo = f->Misure->valore("CODICEBARRE").toString();
    ASSERT_EQ(secondo.size(), 13) << messaggi().toStdString();
    EXPECT_EQ(codiceArticolo(2), secondo);
    EXPECT_EQ(f->campo("CODICEBARRE")->text(), secondo);
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "STIVALE");
    EXPECT_TRUE(m->sessione().ArticoliModificati);
    EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
    EXPECT_EQ(f->campoMisura("NOTE")->text(), "TACCO BASSO");
    EXPECT_EQ(codiceArticolo(3), QString());
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    // The concatenation checks the note and the generated code in the one row posted.
    EXPECT_EQ(leggi("SELECT NOTE || ' ' || CODICEBARRE FROM ARTICOLI_DETT WHERE C_ARTICOLO = 2").toString(),
              "TACCO BASSO " + secondo);

    // A size being inserted gets its code the same way; the article keeps the one it has now.
    tasto(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Inserimento);
    EXPECT_TRUE(f->Misure->valore("CODICEBARRE").isNull()) << "the option is off";
    f->btnGeneraCodiceBarre()->click();
    const QString terzo = f->Misure->valore("CODICEBARRE").toString();
    EXPECT_EQ(terzo, CheckDigitEAN(terzo.left(12)));
    // Each generation draws a different code, so the third differs from the second.
    EXPECT_NE(terzo, secondo);
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE CODICEBARRE = :B", {{"B", terzo}}).toInt(), 1);
    // Article 2 already owns secondo, so the third code does not replace it.
    EXPECT_EQ(codiceArticolo(2), secondo);
}

// The errors of the two procedures, in real message boxes answered by key: the Italian message alone.
TEST_F(MisureArticoli, BarCodeProcedureErrorsShowTheirItalianMessageAndKeepTheSize)
{
    opzioni("UTILIZZOCODBARREARTDETT = 'N'");
    articolo(1, "SCARPA");
    misura(1, 1, "39", "CODICEBARRE = '8001234567897'");
    ASSERT_NO_FATAL_FAILURE(apri());

    // The article cannot take the code: the new code stays in the size being edited.
    esegui("CREATE EXCEPTION E_PROVA_ARTICOLO 'Articolo bloccato dal magazziniere'");
    esegui("CREATE TRIGGER T_PROVA_ARTICOLO FOR ARTICOLI BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA_ARTICOLO; END");
    // The generation, its one error in a real box answered by key, and the main window active again.
    const auto generaConErrore = [this](const QString& messaggio) {
        {
            // BoxDaTastiera answers the box with the queued Return; the inner braces end it before
            // riattiva brings the main window back.
            BoxDaTastiera box;
            box.accoda(Qt::Key_Return);
            f->btnGeneraCodiceBarre()->click();
            ASSERT_EQ(box.visti().size(), 1);
            EXPECT_EQ(box.visti()[0].icona, QMessageBox::Critical);
            EXPECT_EQ(box.visti()[0].testo, messaggio);
        }
        ASSERT_NO_FATAL_FAILURE(riattiva());
    };
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
    ASSERT_NO_FATAL_FAILURE(generaConErrore("Articolo bloccato dal magazziniere"));
    EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
    // Although the article could not be updated, the size keeps the freshly drawn code, different
    // from its old one; the edit is then cancelled and the trigger dropped, so the prefix cases
    // meet no trigger.
    const QString generato = f->Misure->valore("CODICEBARRE").toString();
    EXPECT_EQ(generato.size(), 13);
    EXPECT_NE(generato, "8001234567897");
    f->azioniInferiori()->eseguiAnnulla();
    esegui("DROP TRIGGER T_PROVA_ARTICOLO");

    // A generation that fails stores nothing.
    const struct
    {
        const char* prefisso;
        const char* messaggio;
    } casi[] = {
        {"ABC", "Il prefisso dei codici a barre articoli deve essere fatto solo di cifre"},
        {"200000000000",
         "Il prefisso dei codici a barre articoli è troppo lungo: con più di 11 cifre non resta posto per la "
         "numerazione"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prefisso);
        opzioni(QStringLiteral("PREFISSOCODBARREART = '%1'").arg(QString::fromLatin1(c.prefisso)));
        alElenco();
        tasto(Qt::Key_F2, Qt::ShiftModifier);
        ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
        ASSERT_NO_FATAL_FAILURE(generaConErrore(QString::fromUtf8(c.messaggio)));
        // A failed generation leaves the size's old code in place.
        EXPECT_EQ(f->Misure->valore("CODICEBARRE").toString(), "8001234567897");
        f->azioniInferiori()->eseguiAnnulla();
    }
}

// A first size made from an article whose code is no EAN-13 keeps that code and can be changed and saved; a code
// typed or changed on it is checked.
TEST_F(MisureArticoli, AnInheritedBarCodeDoesNotKeepTheSizeFromBeingSaved)
{
    // Article codes unchecked and size codes checked: the codes inherited below, 5 and 17 digits
    // long, are no valid EAN-13, yet they must not block saving.
    opzioni("UTILIZZOCODBARREART = 'N', UTILIZZOCODBARREARTDETT = 'S'");
    ASSERT_NO_FATAL_FAILURE(apri());
    for (const char* codice : {"12345", "20012345678930123"}) {
        SCOPED_TRACE(codice);
        alElenco();
        tasto(Qt::Key_F3);
        ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Inserimento);
        scrivi("CIABATTA");
        digita(f->campo("CODICEBARRE"), QString::fromLatin1(codice));
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
        // Posting the article made one size that carries the article's code exactly as typed, even
        // at 17 digits.
        ASSERT_EQ(f->Misure->righeCaricate(), 1);
        ASSERT_EQ(f->Misure->valore("CODICEBARRE").toString(), QString::fromLatin1(codice));

        // A new price: saved, the code as it was.
        Messaggi::azzera();
        alElenco();
        tasto(Qt::Key_F2, Qt::ShiftModifier);
        ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
        digita(f->campoMisura("PREZZOPUBBLICO"), "19,90");
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
        EXPECT_TRUE(Messaggi::mostrati().isEmpty()) << messaggi().toStdString();
        // The row is found by article and by the unchanged code, which also proves the save left
        // the code as it was.
        EXPECT_EQ(leggi("SELECT PREZZOPUBBLICO FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A AND CODICEBARRE = :B",
                        {{"A", f->Articoli->valore("CODICE")}, {"B", QString::fromLatin1(codice)}})
                      .toMoney(),
                  *Money::parse("19,90"));

        // A code typed on it is checked, in a real box answered by key; the size stays in edit.
        tasto(Qt::Key_F2, Qt::ShiftModifier);
        digita(f->campoMisura("CODICEBARRE"), "8001234567891");
        {
            BoxDaTastiera box;
            box.accoda(Qt::Key_Return);
            tasto(Qt::Key_F5, Qt::ShiftModifier);
            // box.testi() lists the one box shown, holding the bar code error alone.
            EXPECT_EQ(box.testi(), QStringList{"Codice a barre errato"});
        }
        ASSERT_NO_FATAL_FAILURE(riattiva());
        EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
        // Typed back as it was, it is the inherited code again.
        digita(f->campoMisura("CODICEBARRE"), QString::fromLatin1(codice).left(13));
        if (QString::fromLatin1(codice).size() <= 13) {
            Messaggi::azzera();
            tasto(Qt::Key_F5, Qt::ShiftModifier);
            EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
        }
        // Cancelling closes the size edit still open in the long-code round before the next code
        // starts.
        f->azioniInferiori()->eseguiAnnulla();
    }
}

TEST_F(MisureArticoli, CodedPricesAreEmptiedOneByOneOrForEveryListedArticle)
{
    articolo(1, "ANELLO");
    articolo(2, "BRACCIALE");
    articolo(3, "COLLANA");
    misura(1, 1, "A1", "PREZZONASCOSTO = 'XAB'");
    misura(2, 2, "B1", "PREZZONASCOSTO = 'XBC'");
    misura(2, 3, "B2", "PREZZONASCOSTO = 'XCD'");
    misura(3, 4, "C1", "PREZZONASCOSTO = 'XDE'");
    // Reads a size's coded price, with a null read as an empty string.
    const auto codificato = [this](int codice) {
        return leggi("SELECT COALESCE(PREZZONASCOSTO, '') FROM ARTICOLI_DETT WHERE CODICE = :C", {{"C", codice}})
            .toString();
    };
    ASSERT_NO_FATAL_FAILURE(apri());

    // One size: only while it is edited.
    f->generaPrezzoCodificato();
    EXPECT_EQ(f->campoMisura("PREZZONASCOSTO")->text(), "XAB");
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    f->btnGeneraPrezzoCodificato()->click();
    EXPECT_EQ(f->campoMisura("PREZZONASCOSTO")->text(), QString());
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(codificato(1), QString());

    // Every size of the listed articles (not COLLANA).
    f->Articoli->ripristinaCriteri(QStringLiteral("{\"DESCRIZIONE\":\"BRAC\"}"));
    ASSERT_EQ(f->griglia()->model()->rowCount(), 1);
    Messaggi::azzera();
    f->btnPrezziNascosti()->click();
    EXPECT_EQ(messaggi(), "Operazione effettuata con successo");
    EXPECT_EQ(codificato(2), QString());
    EXPECT_EQ(codificato(3), QString());
    EXPECT_EQ(codificato(4), "XDE");

    // An error stops the loop: the sizes done stay posted.
    f->Articoli->togliRicerca();
    // Every size is reset to X, and the trigger fails only on size 3, the second of BRACCIALE, so
    // sizes 1 and 2 are emptied before the loop stops.
    esegui("UPDATE ARTICOLI_DETT SET PREZZONASCOSTO = 'X'");
    esegui("CREATE EXCEPTION E_PROVA_MISURA 'misura bloccata'");
    esegui("CREATE TRIGGER T_PROVA_MISURA FOR ARTICOLI_DETT BEFORE UPDATE AS BEGIN "
           "IF (NEW.CODICE = 3) THEN EXCEPTION E_PROVA_MISURA; END");
    Messaggi::azzera();
    f->btnPrezziNascosti()->click();
    ASSERT_EQ(Messaggi::mostrati().size(), 1) << messaggi().toStdString();
    EXPECT_EQ(Messaggi::mostrati()[0].tipo, Messaggi::Tipo::Errore);
    // The error reaches the user once, with a generic text rather than the trigger's message.
    EXPECT_EQ(Messaggi::mostrati()[0].testo, "Si è verificato un errore");
    EXPECT_EQ(codificato(1), QString()) << "ANELLO comes first";
    EXPECT_EQ(codificato(2), QString());
    EXPECT_EQ(codificato(3), "X");
    EXPECT_EQ(codificato(4), "X") << "COLLANA was not reached";
    // The sizes dataset is back in browsing after the failed loop.
    EXPECT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione);
}

} // namespace
