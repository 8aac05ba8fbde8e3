#include "TfrmCategorie.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoTesto.h"
#include "ColoriStato.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaArchivio.h"

#include <QAbstractButton>

namespace {

class Categorie : public ProvaArchivio
{
protected:
    void SetUp() override
    {
        ProvaArchivio::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(avvia());
        esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'ALFA')");
        esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (2, 'BETA')");
        esegui("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (2, 1, 'BETA UNO')");
        f = apri<TfrmCategorie>("Magazzino +", "Categorie");
        ASSERT_TRUE(f);
        griglia(f->Categorie)->setFocus();
    }

    GrigliaDati* griglia(Dataset* d)
    {
        for (GrigliaDati* g : f->findChildren<GrigliaDati*>())
            if (g->dataset() == d)
                return g;
        return nullptr;
    }
    void clicPagina(TfrmCategorie::Pagina p) { QTest::mouseClick(f->pulsantePagina(p), Qt::LeftButton); }
    // A button of the update bar, as the user clicks it.
    void clicBarra(QAction* azione)
    {
        QWidget* b = f->barraAggiornamento()->widgetForAction(azione);
        ASSERT_TRUE(b) << "the bar shows the action of the page";
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList sottoCategorieElencate()
    {
        QStringList out;
        QAbstractItemModel* elenco = griglia(f->SottoCategorie)->model();
        for (int r = 0; r < elenco->rowCount(); ++r)
            out << elenco->index(r, 0).data().toString();
        return out;
    }

    TfrmCategorie* f = nullptr;
};

TEST_F(Categorie, ANewSubCategoryJoinsTheCurrentCategoryAndEachCategoryListsOnlyItsOwn)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Archivio Categorie Articoli"));
    EXPECT_TRUE(f->SottoCategorie->aperto()) << "both queries open at creation";
    ASSERT_EQ(f->Categorie->valore("DESCRIZIONE").toString(), QStringLiteral("ALFA"));

    clicPagina(TfrmCategorie::PaginaSottoCategorie);
    ASSERT_EQ(f->pagina(), TfrmCategorie::PaginaSottoCategorie);
    EXPECT_EQ(f->barraAggiornamento()->azioni(), f->azioniSottoCategorie()) << "the bar follows the page";
    EXPECT_TRUE(sottoCategorieElencate().isEmpty());
    EXPECT_EQ(f->findChild<CampoTesto*>(QStringLiteral("CATEGORIA"))->text(), QStringLiteral("ALFA"));

    ASSERT_NO_FATAL_FAILURE(clicBarra(f->azioniSottoCategorie()->nuovo()));
    ASSERT_EQ(f->SottoCategorie->stato(), Dataset::Stato::Inserimento);
    auto* descrizione = f->findChild<CampoTesto*>(QStringLiteral("SOTTOCATEGORIA"));
    ASSERT_EQ(QApplication::focusWidget(), descrizione);
    scrivi(descrizione, QStringLiteral("alfa uno"));
    EXPECT_EQ(descrizione->text(), QStringLiteral("ALFA UNO"));
    ASSERT_NO_FATAL_FAILURE(clicBarra(f->azioniSottoCategorie()->aggiorna()));
    ASSERT_EQ(f->SottoCategorie->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(leggi("SELECT C_CATEGORIA FROM CATEGORIE_DETT WHERE DESCRIZIONE = 'ALFA UNO'").toInt(), 1);
    EXPECT_EQ(sottoCategorieElencate(), QStringList{"ALFA UNO"});

    // Back to the categories, down to BETA, and its sub-categories only.
    clicPagina(TfrmCategorie::PaginaCategorie);
    ASSERT_EQ(f->pagina(), TfrmCategorie::PaginaCategorie);
    griglia(f->Categorie)->setFocus();
    tasto(Qt::Key_Down);
    ASSERT_EQ(f->Categorie->valore("DESCRIZIONE").toString(), QStringLiteral("BETA"));
    clicPagina(TfrmCategorie::PaginaSottoCategorie);
    EXPECT_EQ(sottoCategorieElencate(), QStringList{"BETA UNO"});
}

TEST_F(Categorie, ThePageStaysWhileARowIsPendingAndTheKeysAlwaysActOnTheCategories)
{
    clicPagina(TfrmCategorie::PaginaSottoCategorie);
    ASSERT_EQ(f->pagina(), TfrmCategorie::PaginaSottoCategorie);
    ASSERT_NO_FATAL_FAILURE(clicBarra(f->azioniSottoCategorie()->nuovo()));
    clicPagina(TfrmCategorie::PaginaCategorie);
    EXPECT_EQ(f->pagina(), TfrmCategorie::PaginaSottoCategorie) << "refused while a sub-category is inserted";
    EXPECT_TRUE(f->pulsantePagina(TfrmCategorie::PaginaSottoCategorie)->isChecked());
    EXPECT_FALSE(f->pulsantePagina(TfrmCategorie::PaginaCategorie)->isChecked());
    EXPECT_TRUE(Messaggi::testiMostrati().isEmpty()) << "refused silently";
    ASSERT_NO_FATAL_FAILURE(clicBarra(f->azioniSottoCategorie()->cancella()));

    // F2 on the sub-category page edits the category, shown in its field on this page.
    griglia(f->SottoCategorie)->setFocus();
    tasto(Qt::Key_F2);
    EXPECT_EQ(f->Categorie->stato(), Dataset::Stato::Modifica);
    EXPECT_EQ(f->SottoCategorie->stato(), Dataset::Stato::Consultazione);
    auto* categoria = f->findChild<CampoTesto*>(QStringLiteral("CATEGORIA"));
    EXPECT_EQ(categoria->palette().color(QPalette::Base), ColoriStato::perStato(Dataset::Stato::Modifica));
    clicPagina(TfrmCategorie::PaginaCategorie);
    EXPECT_EQ(f->pagina(), TfrmCategorie::PaginaSottoCategorie) << "refused while a category is edited";
    tasto(Qt::Key_F6);
    EXPECT_EQ(f->Categorie->stato(), Dataset::Stato::Consultazione);
    clicPagina(TfrmCategorie::PaginaCategorie);
    EXPECT_EQ(f->pagina(), TfrmCategorie::PaginaCategorie);
    EXPECT_EQ(f->barraAggiornamento()->azioni(), f->azioniCategorie());
}

} // namespace
