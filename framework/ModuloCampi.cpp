/*
 * Lays out data fields on a page as a grid of label-field pairs. Pair k puts its label in grid
 * column 2k and its field from column 2k+1 on, and a span of e pairs gives the field 2e-1 columns.
 * Each builder creates the widget on the page, names it after the column in upper case, places it
 * through posa() or directly, and binds it to the current dataset. su() switches that dataset for
 * the fields created after it. A grid layout already on the page is reused, so several ModuloCampi
 * can fill the same page.
 */
#include "ModuloCampi.h"

#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoRadio.h"
#include "CampoSN.h"
#include "CampoScelta.h"
#include "CampoTesto.h"
#include "Dataset.h"

#include <QGridLayout>
#include <QLabel>

// Margins and spacing are set only on a grid created here; a grid already on the page keeps its
// own.
ModuloCampi::ModuloCampi(QWidget* pagina, Dataset* dataset, int margine) : m_pagina(pagina), m_dataset(dataset)
{
    m_griglia = qobject_cast<QGridLayout*>(pagina->layout());
    if (!m_griglia) {
        m_griglia = new QGridLayout(pagina);
        m_griglia->setContentsMargins(margine, margine, margine, margine);
        m_griglia->setHorizontalSpacing(8);
        m_griglia->setVerticalSpacing(5);
    }
}

ModuloCampi& ModuloCampi::su(Dataset* dataset)
{
    m_dataset = dataset;
    return *this;
}

void ModuloCampi::posa(QWidget* campo, CampoDati* dati, int riga, int coppia, int estensione, const QString& colonna,
                       const QString& etichetta, Qt::Alignment allineamentoEtichetta)
{
    campo->setObjectName(colonna.toUpper());
    // A null label asks the dataset for the column's label, while an empty but non-null one shows
    // no label at all.
    const QString testo = etichetta.isNull() ? m_dataset->etichetta(colonna) : etichetta;
    if (!testo.isEmpty()) {
        auto* l = new QLabel(testo, m_pagina);
        l->setBuddy(campo);
        m_griglia->addWidget(l, riga, coppia * 2, allineamentoEtichetta);
    }
    // For pair 1 spanning 2, the label sits in column 2 and the field starts at column 3 and
    // covers 3 columns, up to column 5, the last field column of pair 2.
    m_griglia->addWidget(campo, riga, coppia * 2 + 1, 1, estensione * 2 - 1);
    // A null dati places the widget without binding it to any data.
    if (dati)
        dati->collega(m_dataset, colonna);
}

CampoTesto* ModuloCampi::testo(int riga, int coppia, const QString& colonna, int larghezza, int estensione,
                               const QString& etichetta)
{
    auto* c = new CampoTesto(m_pagina);
    // A width of zero or less leaves the width free.
    if (larghezza > 0)
        c->setMaximumWidth(larghezza);
    posa(c, c, riga, coppia, estensione, colonna, etichetta);
    return c;
}

CampoMemo* ModuloCampi::memo(int riga, int coppia, const QString& colonna, int estensione, const QString& etichetta,
                              bool etichettaSopra)
{
    auto* c = new CampoMemo(m_pagina);
    if (!etichettaSopra) {
        posa(c, c, riga, coppia, estensione, colonna, etichetta, Qt::AlignLeft | Qt::AlignTop);
        // The memo's row takes the spare height of the page.
        m_griglia->setRowStretch(riga, 1);
        return c;
    }
    // With the label above, the label and the memo each span all 2*estensione columns from the
    // label column, and the memo goes on the next grid row, which stretches. Unlike posa(), the
    // label is added even when its text is empty.
    c->setObjectName(colonna.toUpper());
    auto* l = new QLabel(etichetta.isNull() ? m_dataset->etichetta(colonna) : etichetta, m_pagina);
    l->setBuddy(c);
    m_griglia->addWidget(l, riga, coppia * 2, 1, estensione * 2);
    m_griglia->addWidget(c, riga + 1, coppia * 2, 1, estensione * 2);
    m_griglia->setRowStretch(riga + 1, 1);
    c->collega(m_dataset, colonna);
    return c;
}

CampoSN* ModuloCampi::sn(int riga, int coppia, const QString& colonna, const QString& testo)
{
    // The checkbox carries its own text, so it has no separate label and sits in the field column
    // of its pair.
    auto* c = new CampoSN(testo.isNull() ? m_dataset->etichetta(colonna) : testo, m_pagina);
    c->setObjectName(colonna.toUpper());
    m_griglia->addWidget(c, riga, coppia * 2 + 1);
    c->collega(m_dataset, colonna);
    return c;
}

CampoSN* ModuloCampi::snInTesta(int riga, const QString& colonna, const QString& testo, int estensione)
{
    auto* c = new CampoSN(testo.isNull() ? m_dataset->etichetta(colonna) : testo, m_pagina);
    c->setObjectName(colonna.toUpper());
    // Starts at grid column 0, covering the label column too, and spans estensione pairs.
    m_griglia->addWidget(c, riga, 0, 1, estensione * 2);
    c->collega(m_dataset, colonna);
    return c;
}

CampoRadio* ModuloCampi::radio(int riga, int coppia, const QString& colonna, const QList<QPair<QString, QString>>& voci,
                               Qt::Orientation orientamento, int estensione, const QString& etichetta)
{
    auto* c = new CampoRadio(voci, orientamento, m_pagina);
    posa(c, c, riga, coppia, estensione, colonna, etichetta);
    return c;
}

CampoScelta* ModuloCampi::scelta(int riga, int coppia, const QString& colonna,
                                 const QList<QPair<QString, db::Value>>& voci, const QString& etichetta)
{
    auto* c = new CampoScelta(voci, m_pagina);
    posa(c, c, riga, coppia, 1, colonna, etichetta);
    // A choice spans one pair only and keeps its natural width, aligned left in its cell.
    m_griglia->setAlignment(c, Qt::AlignLeft);
    return c;
}

CampoLookup* ModuloCampi::lookup(int riga, int coppia, Dataset* elenco, const QList<QPair<QString, QString>>& legami,
                                 const QString& mostrata, const QList<ColonnaGriglia>& colonne, int estensione,
                                 const QString& etichetta)
{
    auto* c = new CampoLookup(elenco, legami, mostrata, colonne, m_pagina);
    // Rows added meanwhile in their own windows appear at the next drop-down.
    c->impostaRilettura(CampoLookup::Rilettura::Sempre);
    // The field is named and labelled after the first member of the last pair of legami, so legami
    // must hold at least one pair.
    posa(c, c, riga, coppia, estensione, legami.last().first, etichetta);
    return c;
}

void ModuloCampi::aggiungi(QWidget* widget, int riga, int coppia, int estensione)
{
    // Placed like a field, with no label and no binding.
    m_griglia->addWidget(widget, riga, coppia * 2 + 1, 1, estensione * 2 - 1);
}

void ModuloCampi::allunga(int coppia, int fattore)
{
    // Stretches only the field column of the pair; the label column keeps its width.
    m_griglia->setColumnStretch(coppia * 2 + 1, fattore);
}
