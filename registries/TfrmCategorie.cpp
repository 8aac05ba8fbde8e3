/*
 * Builds a two-page window over two linked lists: the categories, and the sub-categories whose
 * C_CATEGORIA matches the current category's CODICE. One navigation bar and one update bar serve
 * both pages, and seguiPagina attaches them to the list of the page shown after every page change.
 * Only the category actions keep their F-keys. Each page records the field that takes focus when
 * insertion starts, so a new row is typed where it shows. Page changes go through the guard, which
 * allows them only while both lists are browsing.
 */
#include "TfrmCategorie.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ModuloCampi.h"
#include "PaginePulsanti.h"

#include <QVBoxLayout>

TfrmCategorie::TfrmCategorie(QWidget* parent)
    : FinestraDati(QStringLiteral("Archivio Categorie Articoli"), aiutoBreve(), parent)
{
    Categorie = new Dataset(this);
    Categorie->impostaSql(QStringLiteral("SELECT * FROM CATEGORIE FOR UPDATE"));
    Categorie->impostaChiavi({"CODICE"});
    // New categories take CODICE from GEN_CATEGORIE.
    Categorie->impostaGeneratore("CODICE", QStringLiteral("GEN_CATEGORIE"));
    Categorie->impostaMaiuscole({"DESCRIZIONE"});
    Categorie->impostaOrdinabili({"CODICE", "DESCRIZIONE"});
    Categorie->impostaRicercabili({"CODICE", "DESCRIZIONE"});
    Categorie->impostaEtichetta("DESCRIZIONE", QStringLiteral("Categoria"));
    Categorie->impostaEtichetta("NOTE", QStringLiteral("Note"));
    Categorie->ordina("DESCRIZIONE");
    aggiungiDataset(Categorie);

    SottoCategorie = new Dataset(this);
    SottoCategorie->impostaSql(QStringLiteral("SELECT * FROM CATEGORIE_DETT FOR UPDATE"));
    // A sub-category row is identified by its category together with its own CODICE.
    SottoCategorie->impostaChiavi({"C_CATEGORIA", "CODICE"});
    SottoCategorie->impostaGeneratore("CODICE", QStringLiteral("GEN_CATEGORIE_DETT"));
    // Only the sub-categories of the current category are listed, with C_CATEGORIA tied to the
    // master's CODICE.
    SottoCategorie->legaMaster(Categorie, {{"C_CATEGORIA", "CODICE"}});
    SottoCategorie->impostaMaiuscole({"DESCRIZIONE"});
    SottoCategorie->impostaOrdinabili({"C_CATEGORIA", "CODICE", "DESCRIZIONE"});
    SottoCategorie->impostaRicercabili({"C_CATEGORIA", "CODICE", "DESCRIZIONE"});
    SottoCategorie->impostaEtichetta("DESCRIZIONE", QStringLiteral("Descrizione"));
    SottoCategorie->ordina("DESCRIZIONE");
    aggiungiDataset(SottoCategorie);

    m_azioniCategorie = new AzioniDataset(Categorie, this);
    m_azioniSottoCategorie = new AzioniDataset(SottoCategorie, this);
    // F2..F6 stay on the categories whichever page is shown; the sub-categories are reached by the bar.
    m_azioniSottoCategorie->impostaTastiAttivi(false);

    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);
    // The bars are created empty here and attached to a list only by seguiPagina.
    m_navigazione = new BarraNavigazioneDati(this);
    m_aggiornamento = new BarraAggiornamento(this);
    auto* barre = new QHBoxLayout;
    barre->setSpacing(6);
    barre->addWidget(m_navigazione);
    barre->addWidget(m_aggiornamento);
    barre->addStretch();
    corpo->addLayout(barre);

    m_pagine = new PaginePulsanti(this);
    m_pagine->aggiungi(QStringLiteral("Categorie"), creaPaginaCategorie());
    m_pagine->aggiungi(QStringLiteral("Sotto Categorie"), creaPaginaSottoCategorie());
    // The page changes only while both lists are browsing.
    m_pagine->impostaGuardia([this](int, int) {
        // Both lists must be browsing: a row being edited or inserted on either page keeps the
        // current page.
        return Categorie->stato() == Dataset::Stato::Consultazione &&
               SottoCategorie->stato() == Dataset::Stato::Consultazione;
    });
    // After every page change the bars follow the new page.
    connect(m_pagine, &PaginePulsanti::paginaCambiata, this, [this] { seguiPagina(); });
    corpo->addWidget(m_pagine, 1);

    connect(m_azioniCategorie, &AzioniDataset::inserimentoIniziato, this,
            [this] { m_campoCategoria[m_pagine->corrente()]->setFocus(); });
    connect(m_azioniSottoCategorie, &AzioniDataset::inserimentoIniziato, this,
            [this] { m_campoSottoCategoria->setFocus(); });

    // seguiPagina runs inside cambiaPagina whatever vaiA returns, so the bars are attached by the
    // end of construction.
    cambiaPagina(PaginaCategorie);
    resize(460, 440);
}

QWidget* TfrmCategorie::creaPaginaCategorie()
{
    auto* pagina = new QWidget(this);
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new GrigliaDati(Categorie, {{"DESCRIZIONE", QStringLiteral("Categoria"), 0}}, pagina), 1);

    auto* campi = new QWidget(pagina);
    ModuloCampi m(campi, Categorie, 0);
    CampoTesto* categoria = m.testo(0, 0, "DESCRIZIONE");
    m.memo(1, 0, "NOTE")->setFixedHeight(54);
    l->addWidget(campi);
    // The categories page's entry of the focus table.
    m_campoCategoria[PaginaCategorie] = categoria;
    return pagina;
}

QWidget* TfrmCategorie::creaPaginaSottoCategorie()
{
    auto* pagina = new QWidget(this);
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);

    auto* campi = new QWidget(pagina);
    // The sub-categories page also shows the current category's DESCRIZIONE, above the
    // sub-category field.
    ModuloCampi m(campi, Categorie, 0);
    CampoTesto* categoria = m.testo(0, 0, "DESCRIZIONE");
    // Object names tell the two DESCRIZIONE fields of this page apart.
    categoria->setObjectName(QStringLiteral("CATEGORIA"));
    // m.su(SottoCategorie) puts this field on the sub-category list; the category field above
    // stays on Categorie.
    CampoTesto* descrizione = m.su(SottoCategorie).testo(1, 0, "DESCRIZIONE");
    descrizione->setObjectName(QStringLiteral("SOTTOCATEGORIA"));
    l->addWidget(campi);
    l->addWidget(new GrigliaDati(SottoCategorie, {{"DESCRIZIONE", QStringLiteral("Sotto Categoria"), 0}}, pagina), 1);
    m_campoCategoria[PaginaSottoCategorie] = categoria;
    m_campoSottoCategoria = descrizione;
    return pagina;
}

int TfrmCategorie::pagina() const
{
    return m_pagine->corrente();
}

QAbstractButton* TfrmCategorie::pulsantePagina(Pagina p) const
{
    return m_pagine->pulsante(p);
}

bool TfrmCategorie::cambiaPagina(Pagina p)
{
    // vaiA may refuse through the guard; the bars are attached to whatever page is current either
    // way.
    const bool mostrata = m_pagine->vaiA(p);
    seguiPagina();
    return mostrata;
}

void TfrmCategorie::seguiPagina()
{
    // Any page other than the first counts as the sub-categories page.
    const bool categorie = m_pagine->corrente() == PaginaCategorie;
    m_navigazione->collega(categorie ? Categorie : SottoCategorie);
    m_aggiornamento->collega(categorie ? m_azioniCategorie : m_azioniSottoCategorie);
}
