/*
 * A row of checkable buttons over a stacked widget. aggiungi adds a page with its button, and a
 * click goes through vaiA and the guard; mostra switches without asking. After every attempt
 * segnaPulsanti checks only the button of the page shown, so a refused click, which Qt has already
 * checked, pops back up.
 */
#include "PaginePulsanti.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

PaginePulsanti::PaginePulsanti(QWidget* parent) : QWidget(parent)
{
    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(4);
    auto* riga = new QHBoxLayout;
    riga->setSpacing(2);
    // The stretch stays last: aggiungi inserts each button before it, which keeps the buttons
    // packed to the left.
    riga->addStretch();
    corpo->addLayout(riga);
    m_pagine = new QStackedWidget(this);
    corpo->addWidget(m_pagine, 1);
}

int PaginePulsanti::aggiungi(const QString& titolo, QWidget* pagina)
{
    const int indice = m_pagine->addWidget(pagina);
    auto* b = new QPushButton(titolo, this);
    b->setCheckable(true);
    b->setAutoDefault(false);
    // The buttons never take the keyboard from the window's fields and lists.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, indice] { vaiA(indice); });
    // The button row is the body layout's first item, as the constructor laid it out.
    auto* riga = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
    riga->insertWidget(riga->count() - 1, b);
    m_pulsanti.append(b);
    segnaPulsanti();
    return indice;
}

bool PaginePulsanti::vaiA(int pagina)
{
    const int ora = m_pagine->currentIndex();
    if (pagina != ora && (!m_guardia || m_guardia(ora, pagina)))
        mostra(pagina);
    segnaPulsanti();
    return m_pagine->currentIndex() == pagina;
}

void PaginePulsanti::mostra(int pagina)
{
    // On the same page no signal is sent; only the buttons are set again.
    if (pagina == m_pagine->currentIndex()) {
        segnaPulsanti();
        return;
    }
    m_pagine->setCurrentIndex(pagina);
    segnaPulsanti();
    emit paginaCambiata(pagina);
}

int PaginePulsanti::corrente() const
{
    return m_pagine->currentIndex();
}

QWidget* PaginePulsanti::pagina(int indice) const
{
    return m_pagine->widget(indice);
}

void PaginePulsanti::segnaPulsanti()
{
    for (int i = 0; i < m_pulsanti.size(); ++i)
        m_pulsanti[i]->setChecked(i == m_pagine->currentIndex());
}
