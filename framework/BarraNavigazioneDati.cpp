/*
 * Moves a dataset's current row from toolbar buttons and keeps those buttons enabled only when the
 * move is possible. Each action calls the followed dataset's move methods, and aggiornaStato
 * recomputes what is enabled whenever the dataset changes row, state or rows. collega swaps the
 * followed dataset, and the lambdas check the pointer because the bar may follow none.
 */
#include "BarraNavigazioneDati.h"

#include "Dataset.h"

#include <QStyle>

BarraNavigazioneDati::BarraNavigazioneDati(QWidget* parent, bool salti) : QToolBar(parent)
{
    setIconSize(QSize(16, 16));
    setFloatable(false);
    setMovable(false);
    m_primo = addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primo"));
    m_precedente = addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Precedente"));
    m_successivo = addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Successivo"));
    m_ultimo = addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Ultimo"));
    if (salti) {
        m_saltoIndietro = new QAction(style()->standardIcon(QStyle::SP_ArrowLeft), QStringLiteral("Salta indietro"), this);
        m_saltoAvanti = new QAction(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Salta avanti"), this);
        m_saltoIndietro->setToolTip(QStringLiteral("Salta indietro"));
        m_saltoAvanti->setToolTip(QStringLiteral("Salta avanti"));
        // insertAction puts each jump before the given action, giving first, jump back, previous,
        // next, jump forward, last.
        insertAction(m_precedente, m_saltoIndietro);
        insertAction(m_ultimo, m_saltoAvanti);
        connect(m_saltoIndietro, &QAction::triggered, this, [this] {
            if (m_dataset)
                m_dataset->vaiA(m_dataset->rigaCorrente() - m_salto);
        });
        connect(m_saltoAvanti, &QAction::triggered, this, [this] {
            if (m_dataset)
                m_dataset->vaiA(m_dataset->rigaCorrente() + m_salto);
        });
    }
    m_primo->setToolTip(QStringLiteral("Primo record"));
    m_precedente->setToolTip(QStringLiteral("Record precedente"));
    m_successivo->setToolTip(QStringLiteral("Record successivo"));
    m_ultimo->setToolTip(QStringLiteral("Ultimo record"));
    connect(m_primo, &QAction::triggered, this, [this] {
        if (m_dataset)
            m_dataset->primo();
    });
    connect(m_precedente, &QAction::triggered, this, [this] {
        if (m_dataset)
            m_dataset->precedente();
    });
    connect(m_successivo, &QAction::triggered, this, [this] {
        if (m_dataset)
            m_dataset->successivo();
    });
    connect(m_ultimo, &QAction::triggered, this, [this] {
        if (m_dataset)
            m_dataset->ultimo();
    });
    // No dataset yet, so every button starts disabled.
    aggiornaStato();
}

void BarraNavigazioneDati::collega(Dataset* dataset)
{
    // The old dataset's connections are cut, or its signals would keep refreshing this bar.
    for (const auto& c : m_legami)
        disconnect(c);
    m_legami.clear();
    m_dataset = dataset;
    if (dataset) {
        m_legami << connect(dataset, &Dataset::rigaCambiata, this, &BarraNavigazioneDati::aggiornaStato);
        m_legami << connect(dataset, &Dataset::statoCambiato, this, &BarraNavigazioneDati::aggiornaStato);
        m_legami << connect(dataset, &Dataset::righeAzzerate, this, &BarraNavigazioneDati::aggiornaStato);
    }
    aggiornaStato();
}

void BarraNavigazioneDati::aggiornaStato()
{
    // Moving is offered only while browsing a non-empty dataset, so a row being edited, inserted
    // or searched cannot be left from the bar.
    const bool muove = m_dataset && m_dataset->stato() == Dataset::Stato::Consultazione && !m_dataset->vuoto();
    m_primo->setEnabled(muove && !m_dataset->primaRiga());
    m_precedente->setEnabled(muove && !m_dataset->primaRiga());
    m_successivo->setEnabled(muove && !m_dataset->ultimaRiga());
    m_ultimo->setEnabled(muove && !m_dataset->ultimaRiga());
    if (m_saltoIndietro) {
        // At the first row both back actions are off, at the last row both forward ones.
        m_saltoIndietro->setEnabled(m_primo->isEnabled());
        m_saltoAvanti->setEnabled(m_ultimo->isEnabled());
    }
}
