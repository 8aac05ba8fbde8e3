/*
 * Tests the categories window, which has a categories page and a sub-categories page, each over
 * its own dataset and with its own actions on the update bar. The fixture seeds ALFA, which has no
 * sub-categories, and BETA, which has one. Helpers find the grid of a dataset, click page and bar
 * buttons, and find the category field on the sub-categories page. One test adds a sub-category
 * under ALFA and checks that each category lists only its own. The other checks that the page
 * cannot change while either dataset has a pending row, and that F2 edits the category even from
 * the sub-categories page.
 */
#include "TfrmCategorie.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoTesto.h"
#include "ColoriStato.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"

#include <QAbstractButton>

namespace {

class Categorie : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'ALFA')");
        esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (2, 'BETA')");
        esegui("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (2, 1, 'BETA UNO')");
    }
    void apriCategorie()
    {
        f = apri<TfrmCategorie>("Magazzino +", "Categorie");
        ASSERT_TRUE(f);
    }

    // Returns the first grid in the window bound to the dataset, or nullptr when there is none.
    GrigliaDati* griglia(Dataset* d)
    {
        for (GrigliaDati* g : f->findChildren<GrigliaDati*>())
            if (g->dataset() == d)
                return g;
        return nullptr;
    }
    void clicPagina(TfrmCategorie::Pagina p) { clic(f->pulsantePagina(p)); }
    // A button of the update bar, as the user clicks it.
    void clicBarra(QAction* azione)
    {
        // widgetForAction gives nullptr when the action is not on the bar, which would mean the
        // bar is showing another page's actions.
        QWidget* b = f->barraAggiornamento()->widgetForAction(azione);
        ASSERT_TRUE(b) << "the bar shows the action of the page";
        clic(b);
    }
    // The sub-categories page shows the category's description too, in a field of its own.
    CampoTesto* categoriaSullaPaginaSottoCategorie()
    {
        // The sub-categories' DESCRIZIONE field is found first, and its parent is then searched
        // for the DESCRIZIONE bound to Categorie, which tells the two same-named fields apart.
        return campo<CampoTesto>(campo<CampoTesto>(f, "DESCRIZIONE", f->SottoCategorie)->parentWidget(), "DESCRIZIONE",
                                 f->Categorie);
    }

    // Set by apriCategorie and null until then.
    TfrmCategorie* f = nullptr;
};

// As main() runs the program: the window's keys and buttons work where the program leaves the focus.
TEST_F(Categorie, ANewSubCategoryJoinsTheCurrentCategoryAndEachCategoryListsOnlyItsOwn)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriCategorie());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Archivio Categorie Articoli"));
        EXPECT_TRUE(f->SottoCategorie->aperto()) << "both queries open at creation";
        ASSERT_EQ(f->Categorie->valore("DESCRIZIONE").toString(), QStringLiteral("ALFA"));

        clicPagina(TfrmCategorie::PaginaSottoCategorie);
        ASSERT_EQ(f->pagina(), TfrmCategorie::PaginaSottoCategorie);
        EXPECT_EQ(f->barraAggiornamento()->azioni(), f->azioniSottoCategorie()) << "the bar follows the page";
        // ALFA, the current category, has no sub-categories yet.
        EXPECT_TRUE(colonnaElenco(griglia(f->SottoCategorie), 0).isEmpty());
        EXPECT_EQ(categoriaSullaPaginaSottoCategorie()->text(), QStringLiteral("ALFA"));

        ASSERT_NO_FATAL_FAILURE(clicBarra(f->azioniSottoCategorie()->nuovo()));
        ASSERT_EQ(f->SottoCategorie->stato(), Dataset::Stato::Inserimento);
        auto* descrizione = campo<CampoTesto>(f, "DESCRIZIONE", f->SottoCategorie);
        ASSERT_EQ(QApplication::focusWidget(), descrizione);
        scrivi(QStringLiteral("alfa uno"));
        EXPECT_EQ(descrizione->text(), QStringLiteral("ALFA UNO"));
        ASSERT_NO_FATAL_FAILURE(clicBarra(f->azioniSottoCategorie()->aggiorna()));
        ASSERT_EQ(f->SottoCategorie->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        // C_CATEGORIA 1 is ALFA, the category that was current when the row was added.
        EXPECT_EQ(leggi("SELECT C_CATEGORIA FROM CATEGORIE_DETT WHERE DESCRIZIONE = 'ALFA UNO'").toInt(), 1);
        EXPECT_EQ(colonnaElenco(griglia(f->SottoCategorie), 0), QStringList{"ALFA UNO"});

        // Back to the categories, down to BETA, and its sub-categories only.
        clicPagina(TfrmCategorie::PaginaCategorie);
        ASSERT_EQ(f->pagina(), TfrmCategorie::PaginaCategorie);
        // The click gives the category list the focus, so Down moves the dataset from ALFA to
        // BETA.
        clicElenco(griglia(f->Categorie));
        tasto(Qt::Key_Down);
        ASSERT_EQ(f->Categorie->valore("DESCRIZIONE").toString(), QStringLiteral("BETA"));
        clicPagina(TfrmCategorie::PaginaSottoCategorie);
        EXPECT_EQ(colonnaElenco(griglia(f->SottoCategorie), 0), QStringList{"BETA UNO"});
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

TEST_F(Categorie, ThePageStaysWhileARowIsPendingAndTheKeysAlwaysActOnTheCategories)
{
    ASSERT_NO_FATAL_FAILURE(apriCategorie());
    clicPagina(TfrmCategorie::PaginaSottoCategorie);
    ASSERT_EQ(f->pagina(), TfrmCategorie::PaginaSottoCategorie);
    ASSERT_NO_FATAL_FAILURE(clicBarra(f->azioniSottoCategorie()->nuovo()));
    // The click is refused while the insert is pending: the page and the checked buttons stay as
    // they are, and no message is shown.
    clicPagina(TfrmCategorie::PaginaCategorie);
    EXPECT_EQ(f->pagina(), TfrmCategorie::PaginaSottoCategorie) << "refused while a sub-category is inserted";
    EXPECT_TRUE(f->pulsantePagina(TfrmCategorie::PaginaSottoCategorie)->isChecked());
    EXPECT_FALSE(f->pulsantePagina(TfrmCategorie::PaginaCategorie)->isChecked());
    EXPECT_TRUE(Messaggi::testiMostrati().isEmpty()) << "refused silently";
    ASSERT_NO_FATAL_FAILURE(clicBarra(f->azioniSottoCategorie()->cancella()));

    // F2 on the sub-category page edits the category, shown in its field on this page.
    clicElenco(griglia(f->SottoCategorie));
    // F2 acts on Categorie even with the focus in the sub-categories list.
    tasto(Qt::Key_F2);
    EXPECT_EQ(f->Categorie->stato(), Dataset::Stato::Modifica);
    EXPECT_EQ(f->SottoCategorie->stato(), Dataset::Stato::Consultazione);
    // The category's field on this page takes the colour of the Modifica state.
    EXPECT_EQ(colore(categoriaSullaPaginaSottoCategorie()), ColoriStato::perStato(Dataset::Stato::Modifica));
    clicPagina(TfrmCategorie::PaginaCategorie);
    EXPECT_EQ(f->pagina(), TfrmCategorie::PaginaSottoCategorie) << "refused while a category is edited";
    // F6 ends the edit, and only then does the page change and the bar switch to the categories'
    // actions.
    tasto(Qt::Key_F6);
    EXPECT_EQ(f->Categorie->stato(), Dataset::Stato::Consultazione);
    clicPagina(TfrmCategorie::PaginaCategorie);
    EXPECT_EQ(f->pagina(), TfrmCategorie::PaginaCategorie);
    EXPECT_EQ(f->barraAggiornamento()->azioni(), f->azioniCategorie());
}

} // namespace
