/*
 * Builds the search bar as a toolbar plus a count label. collega puts the followed actions' search
 * action and the shared Conta action on the toolbar. Conta writes the dataset's row count into the
 * label. The label is cleared when the followed dataset signals righeAzzerate and when other
 * actions are connected.
 */
#include "BarraRicerca.h"

#include "AzioniDataset.h"
#include "DbError.h"
#include "Messaggi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolBar>

BarraRicerca::BarraRicerca(QWidget* parent) : QWidget(parent)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    m_barra = new QToolBar(this);
    m_barra->setIconSize(QSize(16, 16));
    m_conta = new QAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QStringLiteral("Conta"), this);
    m_conta->setToolTip(QStringLiteral("Conta i record"));
    m_conteggio = new QLabel(this);
    m_conteggio->setMinimumWidth(60);
    l->addWidget(m_barra);
    l->addWidget(m_conteggio);
    connect(m_conta, &QAction::triggered, this, [this] {
        Dataset* d = m_azioni ? m_azioni->dataset() : nullptr;
        // With no actions or a closed dataset the label stays as it is; a database error shows a
        // message and keeps the old count.
        if (!d || !d->aperto())
            return;
        try {
            m_conteggio->setText(QString::number(d->conteggio()));
        } catch (const db::DbError& e) {
            Messaggi::errore(window(), e.text());
        }
    });
}

void BarraRicerca::collega(AzioniDataset* azioni)
{
    // The same actions again leave toolbar, connections and count untouched.
    if (azioni == m_azioni)
        return;
    for (const auto& c : m_legami)
        disconnect(c);
    m_legami.clear();
    m_azioni = azioni;
    m_barra->clear();
    if (azioni && azioni->cerca())
        m_barra->addAction(azioni->cerca());
    m_barra->addAction(m_conta);
    if (azioni)
        m_legami << connect(azioni->dataset(), &Dataset::righeAzzerate, this, &BarraRicerca::azzeraConteggio);
    azzeraConteggio();
}

void BarraRicerca::azzeraConteggio()
{
    m_conteggio->clear();
}

QLabel* BarraRicerca::creaEtichettaFiltro(QWidget* parent)
{
    auto* etichetta = new QLabel(QStringLiteral("DATI FILTRATI"), parent);
    QFont grassetto = etichetta->font();
    grassetto.setBold(true);
    etichetta->setFont(grassetto);
    etichetta->setStyleSheet(QStringLiteral("color: #008080;"));
    etichetta->hide();
    return etichetta;
}
