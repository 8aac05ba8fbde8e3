/*
 * Builds the archive window: a vertical body holding a framed grid of labelled fields, a row with
 * the navigation and update bars, and optionally the list of rows below. A subclass calls
 * creaPrincipale first, because campoTesto, campoMemo and creaGriglia all bind to m_principale as
 * it is at the moment of the call. Each field added takes the next grid row. The first field added
 * is the one that receives the focus when an insertion starts.
 */
#include "FinestraArchivio.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

FinestraArchivio::FinestraArchivio(const QString& titolo, QWidget* parent)
    : FinestraDati(titolo, aiutoBreve(), parent), m_navigazione(new BarraNavigazioneDati(this)),
      m_aggiornamento(new BarraAggiornamento(this))
{
    m_corpo = new QVBoxLayout(this);
    m_corpo->setContentsMargins(4, 4, 4, 4);
    m_corpo->setSpacing(4);

    auto* pannello = new QFrame(this);
    pannello->setFrameShape(QFrame::StyledPanel);
    m_campi = new QGridLayout(pannello);
    m_campi->setContentsMargins(8, 8, 8, 8);
    m_campi->setHorizontalSpacing(8);
    m_campi->setVerticalSpacing(4);
    // Only the field column stretches, so fields widen with the window while the labels keep their
    // natural width.
    m_campi->setColumnStretch(1, 1);
    m_corpo->addWidget(pannello);

    auto* barre = new QHBoxLayout;
    barre->setSpacing(6);
    barre->addWidget(m_navigazione);
    barre->addWidget(m_aggiornamento);
    barre->addStretch();
    m_corpo->addLayout(barre);
    resize(520, 460);
}

Dataset* FinestraArchivio::creaPrincipale(const QString& sql, const QStringList& chiavi, const QString& generatore)
{
    // The actions and both bars are bound to this dataset, so calling this twice would leave the
    // bars on the newer dataset and the older one still owned by the window.
    m_principale = creaDataset(sql, chiavi, generatore);
    m_azioni = new AzioniDataset(m_principale, this);
    m_navigazione->collega(m_principale);
    m_aggiornamento->collega(m_azioni);
    // When an insertion starts, the focus moves to the first field so typing can begin at once; if
    // no field was added, nothing moves.
    connect(m_azioni, &AzioniDataset::inserimentoIniziato, this, [this] {
        if (m_primoCampo)
            m_primoCampo->setFocus();
    });
    return m_principale;
}

void FinestraArchivio::ricordaPrimoCampo(QWidget* campo)
{
    // The first field recorded is kept, and later calls never replace it.
    if (!m_primoCampo)
        m_primoCampo = campo;
}

void FinestraArchivio::aggiungiCampo(const QString& etichetta, QWidget* campo)
{
    // With an empty label, column 0 of that row stays empty and the field sits alone in column 1.
    if (!etichetta.isEmpty()) {
        auto* l = new QLabel(etichetta, this);
        l->setBuddy(campo);
        m_campi->addWidget(l, m_righeCampi, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    m_campi->addWidget(campo, m_righeCampi, 1);
    // This counter is the only row index used, so each call lands on the row below the previous
    // one.
    ++m_righeCampi;
    ricordaPrimoCampo(campo);
}

CampoTesto* FinestraArchivio::campoTesto(const QString& etichetta, const QString& colonna, int larghezza)
{
    auto* c = new CampoTesto(this);
    c->setObjectName(colonna.toUpper());
    // Zero or a negative width leaves the field without a maximum width.
    if (larghezza > 0)
        c->setMaximumWidth(larghezza);
    aggiungiCampo(etichetta, c);
    // Bound once the dataset knows its columns (at opening); the binding itself follows every change.
    c->collega(m_principale, colonna);
    return c;
}

CampoMemo* FinestraArchivio::campoMemo(const QString& etichetta, const QString& colonna, int altezza)
{
    auto* c = new CampoMemo(this);
    c->setObjectName(colonna.toUpper());
    c->setFixedHeight(altezza);
    aggiungiCampo(etichetta, c);
    c->collega(m_principale, colonna);
    return c;
}

GrigliaDati* FinestraArchivio::creaGriglia(const QList<ColonnaGriglia>& colonne)
{
    // Stretch factor 1 gives the list all the spare height, and it becomes the widget that takes
    // the focus when the window opens.
    m_griglia = new GrigliaDati(m_principale, colonne, this);
    m_corpo->addWidget(m_griglia, 1);
    impostaFuocoIniziale(m_griglia);
    return m_griglia;
}
