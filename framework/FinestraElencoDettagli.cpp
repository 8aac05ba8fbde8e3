#include "FinestraElencoDettagli.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "CampoMemo.h"
#include "Dataset.h"
#include "DbError.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "RicercaIncrementale.h"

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
    m_barraRicerca = new QToolBar(m_pnlMaster);
    m_barraRicerca->setIconSize(QSize(16, 16));
    m_conta = new QAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QStringLiteral("Conta"), this);
    m_conta->setToolTip(QStringLiteral("Conta i record"));
    m_conteggio = new QLabel(m_pnlMaster);
    m_conteggio->setMinimumWidth(60);
    m_btnStampa = new QToolButton(m_pnlMaster);
    m_btnStampa->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_btnStampa->setText(QStringLiteral("Stampa"));
    m_btnStampa->setToolTip(QStringLiteral("Stampa tutti i record correntemente visualizzati"));
    m_btnStampa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_btnStampa->setPopupMode(QToolButton::MenuButtonPopup);
    m_menuStampa = new QMenu(m_btnStampa);
    m_btnStampa->setMenu(m_menuStampa);
    m_btnStampa->setEnabled(false);
    m_lblFiltro = new QLabel(QStringLiteral("DATI FILTRATI"), m_pnlMaster);
    QFont grassetto = m_lblFiltro->font();
    grassetto.setBold(true);
    m_lblFiltro->setFont(grassetto);
    m_lblFiltro->setStyleSheet(QStringLiteral("color: #008080;"));
    m_lblFiltro->hide();
    barra->addWidget(m_barraNavigazione);
    barra->addWidget(m_barraAggiornamento);
    barra->addWidget(m_barraRicerca);
    barra->addWidget(m_conteggio);
    barra->addWidget(m_btnStampa);
    barra->addStretch();
    barra->addWidget(m_lblFiltro);
    corpo->addWidget(m_pnlMaster);

    m_pagine = new QTabWidget(this);
    m_elenco = new QWidget(m_pagine);
    auto* elencoLayout = new QVBoxLayout(m_elenco);
    elencoLayout->setContentsMargins(2, 2, 2, 2);
    m_dettagli = new QWidget(m_pagine);
    m_pagine->addTab(m_elenco, QStringLiteral("&Elenco"));
    m_pagine->addTab(m_dettagli, QStringLiteral("&Dettagli"));
    corpo->addWidget(m_pagine, 1);
    connect(m_pagine, &QTabWidget::currentChanged, this, &FinestraElencoDettagli::seguiPagina);

    connect(m_conta, &QAction::triggered, this, [this] {
        if (!m_principale || !m_principale->aperto())
            return;
        try {
            m_conteggio->setText(QString::number(m_principale->conteggio()));
        } catch (const db::DbError& e) {
            Messaggi::errore(this, e.text());
        }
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
    m_barraRicerca->addAction(m_azioni->cerca());
    m_barraRicerca->addAction(m_conta);
    m_ultimoCambiato = m_principale;
    m_barrePagina.insert(m_elenco, m_azioni);
    m_barrePagina.insert(m_dettagli, m_azioni);

    connect(m_principale, &Dataset::statoCambiato, this, [this](Dataset::Stato s) {
        m_ultimoCambiato = m_principale;
        if (s == Dataset::Stato::Modifica || s == Dataset::Stato::Inserimento || s == Dataset::Stato::Cancellazione ||
            s == Dataset::Stato::Ricerca)
            portaDettagli(!m_dettagliSoloDaElenco);
        aggiornaStato();
    });
    connect(m_principale, &Dataset::filtroCambiato, this, [this] {
        m_ultimoCambiato = m_principale;
        aggiornaStato();
    });
    connect(m_principale, &Dataset::righeAzzerate, this, [this] {
        m_conteggio->clear();
        aggiornaStato();
    });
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
    connect(m_griglia, &GrigliaDati::rigaDoppioClic, this, [this] { m_pagine->setCurrentWidget(m_dettagli); });
    return m_griglia;
}

QWidget* FinestraElencoDettagli::aggiungiPagina(const QString& titolo)
{
    auto* pagina = new QWidget(m_pagine);
    m_pagine->addTab(pagina, titolo);
    if (m_azioni)
        m_barrePagina.insert(pagina, m_azioni);
    return pagina;
}

void FinestraElencoDettagli::salvaAllUscita(CampoMemo* note)
{
    connect(note, &CampoMemo::uscito, this, [this, note] {
        Dataset* d = note->dataset();
        if (d && (d->stato() == Dataset::Stato::Modifica || d->stato() == Dataset::Stato::Inserimento)) {
            AzioniDataset* azioni = d == m_inferiore ? m_azioniInferiori : m_azioni;
            if (azioni)
                azioni->eseguiConferma();
        }
    });
}

AzioniDataset* FinestraElencoDettagli::impostaInferiore(Dataset* inferiore, QWidget* parte)
{
    m_inferiore = inferiore;
    m_parteInferiore = parte;
    if (!inferiore->parent())
        inferiore->setParent(this);
    aggiungiDataset(inferiore);
    m_azioniInferiori = new AzioniDataset(inferiore, this, true, false);
    m_principale->aggiungiDettaglioRicerca(inferiore);
    connect(inferiore, &Dataset::statoCambiato, this, [this] {
        m_ultimoCambiato = m_inferiore;
        aggiornaStato();
    });
    connect(inferiore, &Dataset::filtroCambiato, this, [this] {
        m_ultimoCambiato = m_inferiore;
        aggiornaStato();
    });
    return m_azioniInferiori;
}

void FinestraElencoDettagli::barrePerPagina(QWidget* pagina, AzioniDataset* azioni)
{
    m_barrePagina.insert(pagina, azioni);
    seguiPagina();
}

RicercaIncrementale* FinestraElencoDettagli::creaRicercaIncrementale()
{
    // The box sits in a holder with a margin: as the corner widget itself it would run past the pages' edge.
    auto* angolo = new QWidget(m_pagine);
    auto* riga = new QHBoxLayout(angolo);
    riga->setContentsMargins(0, 0, 6, 2);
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
    if (daQualsiasiPagina || m_pagine->currentWidget() == m_elenco)
        m_pagine->setCurrentWidget(m_dettagli);
}

void FinestraElencoDettagli::leggiSoloInPagina(Dataset* dettagli, QWidget* pagina)
{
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
    apriDatasetPagina();
    // The field that had the focus may have gone with the page it was on.
    assicuraFuoco(m_pagine->currentWidget());
    AzioniDataset* azioni = m_barrePagina.value(m_pagine->currentWidget(), m_azioni);
    if (!azioni)
        return;
    m_barraAggiornamento->collega(azioni);
    m_barraNavigazione->collega(azioni->dataset());
}

void FinestraElencoDettagli::aggiornaStato()
{
    if (!m_principale)
        return;
    const Dataset::Stato s = m_principale->stato();
    m_btnStampa->setEnabled(m_stampaDisponibile && s == Dataset::Stato::Consultazione);
    // "DATI FILTRATI" tells whether the main list is restricted (criteria typed on a lower dataset restrict it
    // too); a window may have it follow the dataset whose state changed last instead.
    Dataset* d = m_filtroDaUltimoCambiato && m_ultimoCambiato ? m_ultimoCambiato : m_principale;
    m_lblFiltro->setVisible(d->filtrato());
    if (m_parteInferiore) {
        const bool consentita = (s == Dataset::Stato::Consultazione || s == Dataset::Stato::Ricerca) &&
                                !m_principale->vuoto();
        m_parteInferiore->setEnabled(consentita);
        // While a lower row is pending the main row cannot move.
        m_pnlMaster->setEnabled(!(m_inferiore && m_inferiore->inAttesa()));
    }
}

void FinestraElencoDettagli::keyPressEvent(QKeyEvent* event)
{
    const bool invio = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (invio && m_principale && m_principale->stato() == Dataset::Stato::Ricerca) {
        // Enter applies the criteria, as the save button does in search mode.
        m_azioni->eseguiConferma();
        event->accept();
        return;
    }
    FinestraDati::keyPressEvent(event);
}
