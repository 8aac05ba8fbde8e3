/*
 * Builds the list-and-details window: a bar row (navigation, update, search, print and the "DATI
 * FILTRATI" label) above tabbed pages, starting with "Elenco" and "Dettagli". Each dataset is
 * recorded as a level holding its dataset, its actions, its page, whether it is a lower dataset
 * and the part it enables. The bars and the active keys follow the level of the current page. Some
 * pages own datasets that are opened only while that page shows. On every state, filter or row
 * change, aggiornaStato recomputes the print button, the filter label, which levels are blocked
 * while a row is pending, and where the focus goes. creaPrincipale must run before creaGriglia,
 * impostaInferiore, campoInBarra and creaRicercaIncrementale, which all use m_principale.
 */
#include "FinestraElencoDettagli.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "BarraRicerca.h"
#include "CampoTesto.h"
#include "CampoDati.h"
#include "Dataset.h"
#include "DbError.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "RicercaIncrementale.h"
#include "UscitaCampo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

FinestraElencoDettagli::FinestraElencoDettagli(const QString& titolo, const QString& aiuto, QWidget* parent)
    : FinestraDati(titolo, aiuto, parent)
{
    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);

    m_pnlMaster = new QWidget(this);
    m_pnlMaster->setObjectName(QStringLiteral("pnlMaster"));
    auto* barra = new QHBoxLayout(m_pnlMaster);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(6);
    m_barraNavigazione = new BarraNavigazioneDati(m_pnlMaster);
    m_barraAggiornamento = new BarraAggiornamento(m_pnlMaster);
    m_barraRicerca = new BarraRicerca(m_pnlMaster);
    m_btnStampa = new QToolButton(m_pnlMaster);
    m_btnStampa->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_btnStampa->setText(QStringLiteral("Stampa"));
    m_btnStampa->setToolTip(QStringLiteral("Stampa tutti i record correntemente visualizzati"));
    m_btnStampa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click on the main part of the button prints, and the arrow opens the menu. The button
    // stays disabled until abilitaStampa(true) is called and the main dataset is being browsed.
    m_btnStampa->setPopupMode(QToolButton::MenuButtonPopup);
    m_menuStampa = new QMenu(m_btnStampa);
    m_btnStampa->setMenu(m_menuStampa);
    m_btnStampa->setEnabled(false);
    m_lblFiltro = BarraRicerca::creaEtichettaFiltro(m_pnlMaster);
    barra->addWidget(m_barraNavigazione);
    barra->addWidget(m_barraAggiornamento);
    barra->addWidget(m_barraRicerca);
    barra->addWidget(m_btnStampa);
    barra->addStretch();
    // Placed after the stretch, so the filter label sits at the right end of the bar.
    barra->addWidget(m_lblFiltro);
    corpo->addWidget(m_pnlMaster);

    m_pagine = new QTabWidget(this);
    m_elenco = new QWidget(m_pagine);
    auto* elencoLayout = new QVBoxLayout(m_elenco);
    elencoLayout->setContentsMargins(2, 2, 2, 2);
    m_dettagli = new QWidget(m_pagine);
    m_pagine->addTab(m_elenco, QStringLiteral("&Elenco"));
    // Elenco is tab 0 and Dettagli is tab 1; pages from aggiungiPagina follow them.
    m_pagine->addTab(m_dettagli, QStringLiteral("&Dettagli"));
    corpo->addWidget(m_pagine, 1);
    // Each tab change opens or closes the page datasets, moves the focus back inside the window
    // and rebinds the bars.
    connect(m_pagine, &QTabWidget::currentChanged, this, &FinestraElencoDettagli::seguiPagina);

    // Enter in search mode applies the criteria of the dataset being searched, as the save button does.
    for (const Qt::Key invio : {Qt::Key_Return, Qt::Key_Enter})
        dichiaraTasto(
            QKeySequence(invio), [this] { return livelloInRicerca() != nullptr; },
            [this] {
                // The level is looked up again because the state may have changed between the
                // check and the run.
                if (const Livello* l = livelloInRicerca())
                    l->azioni->eseguiConferma();
            });
    resize(800, 560);
}

Dataset* FinestraElencoDettagli::creaPrincipale(const QString& sql, const QStringList& chiavi,
                                                const QString& generatore)
{
    m_principale = creaDataset(sql, chiavi, generatore);
    m_azioni = new AzioniDataset(m_principale, this, false, true);
    m_barraNavigazione->collega(m_principale);
    m_barraAggiornamento->collega(m_azioni);
    m_barraRicerca->collega(m_azioni);
    // Starts on the main dataset, so the filter label has a dataset to follow before anything
    // changes.
    m_ultimoCambiato = m_principale;
    // The main level has no page and is not a lower level, so livelloPagina never returns it and
    // azioniCorrenti falls back to m_azioni.
    aggiungiLivello({m_principale, m_azioni, nullptr, false, nullptr});

    connect(m_principale, &Dataset::statoCambiato, this, [this](Dataset::Stato s) {
        segnaCambiato(m_principale, s);
        // Entering edit, insert, delete or search moves to Dettagli. When m_dettagliSoloDaElenco
        // is set, this happens only from the Elenco tab, so an extra page stays in view.
        if (s == Dataset::Stato::Modifica || s == Dataset::Stato::Inserimento || s == Dataset::Stato::Cancellazione ||
            s == Dataset::Stato::Ricerca)
            portaDettagli(!m_dettagliSoloDaElenco);
        aggiornaStato();
    });
    // A filter change always marks the main dataset as the last changed, without the open/close
    // check of segnaCambiato.
    connect(m_principale, &Dataset::filtroCambiato, this, [this] {
        m_ultimoCambiato = m_principale;
        aggiornaStato();
    });
    connect(m_principale, &Dataset::righeAzzerate, this, &FinestraElencoDettagli::aggiornaStato);
    connect(m_principale, &Dataset::rigaCambiata, this, &FinestraElencoDettagli::aggiornaStato);
    connect(m_azioni, &AzioniDataset::inserimentoIniziato, this, [this] {
        if (m_campoInserimento)
            m_campoInserimento->setFocus();
    });
    return m_principale;
}

GrigliaDati* FinestraElencoDettagli::creaGriglia(const QList<ColonnaGriglia>& colonne)
{
    m_griglia = new GrigliaDati(m_principale, colonne, m_elenco);
    m_elenco->layout()->addWidget(m_griglia);
    impostaFuocoIniziale(m_griglia);
    // A double click on a row opens the Dettagli page.
    connect(m_griglia, &GrigliaDati::rigaDoppioClic, this, [this] { m_pagine->setCurrentWidget(m_dettagli); });
    return m_griglia;
}

QWidget* FinestraElencoDettagli::aggiungiPagina(const QString& titolo)
{
    auto* pagina = new QWidget(m_pagine);
    m_pagine->addTab(pagina, titolo);
    return pagina;
}

void FinestraElencoDettagli::salvaAllUscita(CampoDati* campo)
{
    auto* uscita = new UscitaCampo(campo->controllo());
    connect(uscita, &UscitaCampo::uscito, this, [this, campo] {
        Dataset* d = campo->dataset();
        // Confirms only a row being edited or inserted; leaving the field in any other state does
        // nothing.
        if (!d || (d->stato() != Dataset::Stato::Modifica && d->stato() != Dataset::Stato::Inserimento))
            return;
        // The confirm goes through the actions of the field's own level. A dataset with no level
        // gets no confirm.
        for (const Livello& l : std::as_const(m_livelli))
            if (l.dataset == d) {
                l.azioni->eseguiConferma();
                return;
            }
    });
}

void FinestraElencoDettagli::segnaCambiato(Dataset* dataset, Dataset::Stato stato)
{
    // A dataset opened or closed by the window (one read only while its page shows) is no change of the user's:
    // "DATI FILTRATI" keeps following the dataset last searched, edited or browsed again.
    const Dataset::Stato prima = m_statiVisti.value(dataset, Dataset::Stato::Inattivo);
    m_statiVisti.insert(dataset, stato);
    if (prima != Dataset::Stato::Inattivo && stato != Dataset::Stato::Inattivo)
        m_ultimoCambiato = dataset;
}

void FinestraElencoDettagli::aggiungiLivello(const Livello& livello)
{
    m_livelli.append(livello);
    Dataset* d = livello.dataset;
    // The main dataset's signals were already connected in creaPrincipale, so connecting them here
    // would run every handler twice.
    if (d != m_principale) {
        connect(d, &Dataset::statoCambiato, this, [this, d](Dataset::Stato s) {
            segnaCambiato(d, s);
            aggiornaStato();
        });
        connect(d, &Dataset::filtroCambiato, this, [this, d] {
            m_ultimoCambiato = d;
            aggiornaStato();
        });
    }
    // Re-applies which levels' keys are active now that the list includes the new level.
    seguiPagina();
}

AzioniDataset* FinestraElencoDettagli::impostaInferiore(Dataset* inferiore, QWidget* parte, QWidget* pagina,
                                                        bool ricerca)
{
    // Only the first lower dataset becomes the main dataset's search detail and is kept in
    // m_inferiore; later lower datasets only get a level.
    if (!m_inferiore) {
        m_inferiore = inferiore;
        m_principale->aggiungiDettaglioRicerca(inferiore);
    }
    if (!inferiore->parent())
        inferiore->setParent(this);
    // Joins the window's datasets, so FormCreate opens it and closing the window is refused while
    // its row is pending.
    aggiungiDataset(inferiore);
    auto* azioni = new AzioniDataset(inferiore, this, true, ricerca);
    if (!m_azioniInferiori)
        m_azioniInferiori = azioni;
    // A lower level with a null page keeps its keys active on every page (see seguiPagina).
    aggiungiLivello({inferiore, azioni, pagina, true, parte});
    return azioni;
}

AzioniDataset* FinestraElencoDettagli::datasetPerPagina(QWidget* pagina, Dataset* dataset)
{
    if (!dataset->parent())
        dataset->setParent(this);
    auto* azioni = new AzioniDataset(dataset, this, false, true);
    aggiungiLivello({dataset, azioni, pagina, false, nullptr});
    return azioni;
}

const FinestraElencoDettagli::Livello* FinestraElencoDettagli::livelloPagina() const
{
    QWidget* corrente = m_pagine->currentWidget();
    // Returns the first non-lower level whose page is the current tab.
    for (const Livello& l : m_livelli)
        if (!l.inferiore && l.pagina && l.pagina == corrente)
            return &l;
    return nullptr;
}

const FinestraElencoDettagli::Livello* FinestraElencoDettagli::livelloInRicerca() const
{
    // The current page's level comes first. Otherwise the first level in search mode is used, in
    // the order the levels were added, with the main level first.
    const Livello* pagina = livelloPagina();
    if (pagina && pagina->dataset->stato() == Dataset::Stato::Ricerca)
        return pagina;
    for (const Livello& l : m_livelli)
        if (l.dataset->stato() == Dataset::Stato::Ricerca)
            return &l;
    return nullptr;
}

AzioniDataset* FinestraElencoDettagli::azioniCorrenti() const
{
    const Livello* l = livelloPagina();
    // On Elenco, Dettagli or any page without its own dataset, the main actions apply.
    return l ? l->azioni : m_azioni;
}

CampoTesto* FinestraElencoDettagli::campoInBarra(const QString& etichetta, Dataset* dataset, const QString& colonna,
                                                 int larghezza)
{
    // Relies on the panel's layout being the QHBoxLayout created in the constructor.
    auto* barra = qobject_cast<QHBoxLayout*>(m_pnlMaster->layout());
    auto* testo = new QLabel(etichetta, m_pnlMaster);
    auto* campo = new CampoTesto(dataset, colonna, m_pnlMaster);
    campo->setObjectName(colonna);
    campo->setFixedWidth(larghezza);
    campo->setAlignment(Qt::AlignRight);
    testo->setBuddy(campo);
    // The bar field takes criteria only in search mode and is read-only otherwise.
    soloInRicerca(dataset, {campo});
    barra->addSpacing(12);
    barra->addWidget(testo);
    barra->addWidget(campo);
    return campo;
}

RicercaIncrementale* FinestraElencoDettagli::creaRicercaIncrementale()
{
    // The box sits in a holder with a margin: as the corner widget itself it would run past the pages' edge.
    auto* angolo = new QWidget(m_pagine);
    auto* riga = new QHBoxLayout(angolo);
    riga->setContentsMargins(0, 0, 6, 2);
    // The incremental search always works on the main dataset, whatever page is showing.
    m_ricercaIncrementale = new RicercaIncrementale(m_principale, angolo);
    m_ricercaIncrementale->setFixedWidth(180);
    riga->addWidget(m_ricercaIncrementale);
    m_pagine->setCornerWidget(angolo, Qt::TopRightCorner);
    return m_ricercaIncrementale;
}

void FinestraElencoDettagli::abilitaStampa(bool abilita)
{
    m_stampaDisponibile = abilita;
    aggiornaStato();
}

void FinestraElencoDettagli::portaDettagli(bool daQualsiasiPagina)
{
    // With false, the tab changes only from Elenco, so an extra page the user chose stays showing.
    if (daQualsiasiPagina || m_pagine->currentWidget() == m_elenco)
        m_pagine->setCurrentWidget(m_dettagli);
}

void FinestraElencoDettagli::leggiSoloInPagina(Dataset* dettagli, QWidget* pagina)
{
    // Only registered here; apriDatasetPagina opens and closes it as the tabs change.
    m_datasetPagina.append({dettagli, pagina});
    // Opened when its page shows; the dataset is declared with the window but not opened at creation.
    if (!dettagli->parent())
        dettagli->setParent(this);
}

void FinestraElencoDettagli::apriDatasetPagina()
{
    QWidget* corrente = m_pagine->currentWidget();
    for (const auto& [d, pagina] : m_datasetPagina) {
        if (pagina == corrente) {
            // The dataset opens only while the main dataset is open, so a change that runs before
            // the main dataset opens leaves it closed until the next tab change. An opening error
            // is shown and the page stays, with its dataset closed.
            if (!d->aperto() && m_principale && m_principale->aperto()) {
                try {
                    d->apri();
                } catch (const db::DbError& e) {
                    Messaggi::errore(this, e.userMessage());
                }
            }
        } else if (d->aperto() && !d->inAttesa()) {
            if (d->stato() == Dataset::Stato::Ricerca)
                d->annulla();
            d->chiudi();
        }
    }
}

void FinestraElencoDettagli::seguiPagina()
{
    // Runs before the bars rebind, so a page's dataset is already open when its actions take over
    // the bars.
    apriDatasetPagina();
    // The field that had the focus may have gone with the page it was on.
    assicuraFuoco(m_pagine->currentWidget());
    AzioniDataset* azioni = azioniCorrenti();
    if (!azioni)
        return;
    // The keys follow the bars: a page with a dataset of its own takes the F-keys from the main one; a lower
    // dataset bound to a page has its Shift keys there only.
    QWidget* corrente = m_pagine->currentWidget();
    // A lower level's keys are active when it has no page or its page is current. Every other
    // level's keys are active only when its actions are the current ones.
    for (const Livello& l : std::as_const(m_livelli)) {
        if (l.inferiore)
            l.azioni->impostaTastiAttivi(!l.pagina || l.pagina == corrente);
        else
            l.azioni->impostaTastiAttivi(l.azioni == azioni);
    }
    m_barraAggiornamento->collega(azioni);
    m_barraNavigazione->collega(azioni->dataset());
    m_barraRicerca->collega(azioni);
    // The count shown belonged to the previous dataset, so it is reset.
    m_barraRicerca->azzeraConteggio();
}

QLabel* FinestraElencoDettagli::etichettaConteggio() const
{
    return m_barraRicerca->conteggio();
}

QAction* FinestraElencoDettagli::azioneConta() const
{
    return m_barraRicerca->conta();
}

void FinestraElencoDettagli::aggiornaStato()
{
    // abilitaStampa can call this before creaPrincipale has run.
    if (!m_principale)
        return;
    const Dataset::Stato s = m_principale->stato();
    // Printing is possible only while the main dataset is being browsed, not while it is searched
    // or edited.
    m_btnStampa->setEnabled(m_stampaDisponibile && s == Dataset::Stato::Consultazione);
    // "DATI FILTRATI" tells whether the main list is restricted (criteria typed on a lower dataset restrict it
    // too); a window may have it follow the dataset whose state changed last instead.
    Dataset* d = m_filtroDaUltimoCambiato && m_ultimoCambiato ? m_ultimoCambiato : m_principale;
    m_lblFiltro->setVisible(d->filtrato());
    // While a row of one dataset is pending, the other datasets' actions and keys are off; while a lower row is
    // pending the main row cannot move.
    Dataset* inAttesa = nullptr;
    bool inferioreInAttesa = false;
    // If several rows are pending, the last one in level order is kept. Any pending lower level
    // sets inferioreInAttesa.
    for (const Livello& l : std::as_const(m_livelli))
        if (l.dataset->inAttesa()) {
            inAttesa = l.dataset;
            inferioreInAttesa = inferioreInAttesa || l.inferiore;
        }
    const bool consentita =
        (s == Dataset::Stato::Consultazione || s == Dataset::Stato::Ricerca) && !m_principale->vuoto();
    for (const Livello& l : std::as_const(m_livelli)) {
        // With no pending row nothing is blocked; otherwise every level except the pending one is
        // blocked.
        l.azioni->impostaBloccate(inAttesa && inAttesa != l.dataset);
        if (l.parte)
            l.parte->setEnabled(consentita);
    }
    // Turning off the whole bar panel keeps the main row from moving while a lower row is pending.
    m_pnlMaster->setEnabled(!inferioreInAttesa);
    // A part turned off with the focus inside it takes the focus away from the window, and its keys with it: Qt
    // passes it on, or up to the frame holding the window.
    QWidget* fuoco = QApplication::focusWidget();
    // Three cases: there is no focus while the window is active; the focus is inside the window on
    // a disabled widget; or the focus sits on a container of the window, such as its frame.
    if ((!fuoco && isActiveWindow()) || (fuoco && isAncestorOf(fuoco) && !fuoco->isEnabled()) ||
        (fuoco && fuoco != this && fuoco->isAncestorOf(this) && isActiveWindow()))
        assicuraFuoco(m_pagine->currentWidget());
}
