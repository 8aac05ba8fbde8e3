/*
 * Edits the single VALORIDEFAULT row in a dialog. One dataset holds the row. An action bar offers
 * only edit, save and cancel on F2, F5 and F6. Four tab pages are built with ModuloCampi, each
 * field bound to a column of the row. Each lookup has a dataset of its own over another table,
 * storing that table's CODICE in the row's column. After a confirmed save the current session
 * rereads its options. The logo button is enabled only while editing and fills PERCORSOLOGO from a
 * file dialog.
 */
#include "TfrmOpzioni.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoLookup.h"
#include "CampoSN.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DialoghiFile.h"
#include "Messaggi.h"
#include "ModuloCampi.h"
#include "PannelloDati.h"
#include "Sessione.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The key-help panel keeps nothing of this window: its few keys are those of the bar.
TfrmOpzioni::TfrmOpzioni(QWidget* parent) : DialogoDati(QStringLiteral("Opzioni programma"), QString(), parent)
{
    // The data area of the base dialog: the datasets, the bar, the pages and the layout all hang
    // on it.
    m_dati = dati();
    impostaCentroSchermo(true);
    // Return moves between fields and Shift+Return moves back, as the tests check.
    m_dati->impostaInvioTraCampi(true);

    ValoriDefault = new Dataset(m_dati);
    ValoriDefault->impostaSql(QStringLiteral("SELECT * FROM VALORIDEFAULT FOR UPDATE"));
    ValoriDefault->impostaChiavi({"CODICE"});
    m_dati->aggiungiDataset(ValoriDefault);

    // The program reads the options from the session's copy, which must follow what was saved here.
    connect(ValoriDefault, &Dataset::dopoConferma, this, [] {
        if (Sessione* s = Sessione::corrente())
            s->rileggiOpzioni();
    });

    // The row is the database's own: it is only edited, never inserted nor deleted.
    m_azioni = new AzioniDataset(ValoriDefault, m_dati);
    m_azioni->impostaTastiAttivi(false);
    // F2 edits, F5 saves and F6 cancels; these are the keys the tests press.
    m_azioni->edita()->setShortcut(QKeySequence(Qt::Key_F2));
    m_azioni->aggiorna()->setShortcut(QKeySequence(Qt::Key_F5));
    m_azioni->cancella()->setShortcut(QKeySequence(Qt::Key_F6));
    // SoloModifica keeps the bar to the edit, save and cancel actions once it is joined to
    // m_azioni.
    m_aggiornamento = new BarraAggiornamento(m_dati, BarraAggiornamento::SoloModifica);
    m_aggiornamento->collega(m_azioni);

    m_pagine = new QTabWidget(m_dati);
    m_pagine->addTab(creaPaginaGenerali(), QStringLiteral("Generali"));
    m_pagine->addTab(creaPaginaClienti(), QStringLiteral("Clienti"));
    m_pagine->addTab(creaPaginaFatturazione(), QStringLiteral("Fatturazione"));
    m_pagine->addTab(creaPaginaMagazzino(), QStringLiteral("Magazzino"));

    auto* corpo = new QVBoxLayout(m_dati);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);
    corpo->addWidget(m_aggiornamento);
    corpo->addWidget(m_pagine, 1);

    // Runs after the pages are built, because m_logo is set by creaPaginaGenerali. It is called
    // once by hand because the state signal has not fired yet.
    auto seguiStato = [this] { m_logo->setEnabled(ValoriDefault->stato() == Dataset::Stato::Modifica); };
    connect(ValoriDefault, &Dataset::statoCambiato, this, seguiStato);
    seguiStato();
    resize(480, 310);
}

CampoLookup* TfrmOpzioni::lookup(ModuloCampi& m, int riga, const QString& colonna, const QString& tabella,
                                 const QString& etichetta, const QString& mostrata)
{
    // Each lookup gets its own dataset, ordered by the shown column and added to the data area
    // like the main row.
    auto* elenco = new Dataset(m_dati);
    elenco->impostaSql(QStringLiteral("SELECT * FROM %1").arg(tabella));
    elenco->impostaChiavi({"CODICE"});
    elenco->ordina(mostrata);
    m_dati->aggiungiDataset(elenco);
    // A width is given, and the stretch set once the list has its columns: a lookup column of width 0 asks for the
    // stretch before the list has a model.
    CampoLookup* c = m.lookup(riga, 0, elenco, {{colonna, "CODICE"}}, mostrata, {{mostrata, QString(), 200}},
                              Coppie, etichetta);
    // Set only after m.lookup has given the list its columns, as the comment above requires.
    c->elenco()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return c;
}

QWidget* TfrmOpzioni::creaPaginaGenerali()
{
    auto* pagina = new QWidget;
    ModuloCampi m(pagina, ValoriDefault, 8);
    m.griglia()->setVerticalSpacing(4);
    m.allunga(1, 1);
    m.testo(0, 0, "RAGIONESOCIALE", 0, Coppie, QStringLiteral("Ragione Sociale"));
    m.testo(1, 0, "INDIRIZZO", 0, Coppie, QStringLiteral("Indirizzo"));
    m.testo(2, 0, "CAP", 70, 1, QStringLiteral("CAP"));
    m.testo(2, 1, "COMUNE", 0, 1, QStringLiteral("Comune"));
    m.testo(2, 2, "SIGLAPROVINCIA", 44, 1, QStringLiteral("Prov."));
    m.testo(3, 0, "PIVACODFISC", 200, Coppie, QStringLiteral("P.IVA / Cod.Fisc."));
    m.testo(4, 0, "TELEFONO", 200, Coppie, QStringLiteral("Tel."));
    // Read-only, so only the button beside it changes the stored path. The button takes the last
    // column of the same row.
    m.testo(5, 0, "PERCORSOLOGO", 0, Coppie - 1, QStringLiteral("Logo"))->impostaSolaLettura(true);
    auto* pulsante = new QToolButton(pagina);
    pulsante->setObjectName(QStringLiteral("LogoButton"));
    pulsante->setText(QStringLiteral("..."));
    pulsante->setToolTip(QStringLiteral("Selezionare file logo aziendale"));
    connect(pulsante, &QToolButton::clicked, this, &TfrmOpzioni::LogoButtonClick);
    m.aggiungi(pulsante, 5, Coppie - 1);
    m.griglia()->setAlignment(pulsante, Qt::AlignLeft);
    // Kept for seguiStato, which enables the button only while editing.
    m_logo = pulsante;
    m.snInTesta(6, "PRIVACY", QStringLiteral("Privacy su inserimenti/modifiche"), Coppie);
    m.snInTesta(7, "BARRAAIUTO", QStringLiteral("Barra aiuto tasti funzione"), Coppie);
    m.griglia()->setRowStretch(8, 1);
    return pagina;
}

QWidget* TfrmOpzioni::creaPaginaClienti()
{
    auto* pagina = new QWidget;
    ModuloCampi m(pagina, ValoriDefault, 8);
    m.griglia()->setVerticalSpacing(4);
    lookup(m, 0, "C_COMUNE", "COMUNI", QStringLiteral("Comune standard"));
    m.snInTesta(1, "UTILIZZOSIGLACLIENTE", QStringLiteral("Controllo univocità sigle clienti"), Coppie);
    m.griglia()->setRowStretch(2, 1);
    return pagina;
}

QWidget* TfrmOpzioni::creaPaginaFatturazione()
{
    auto* pagina = new QWidget;
    ModuloCampi m(pagina, ValoriDefault, 8);
    m.griglia()->setVerticalSpacing(4);
    m.snInTesta(0, "PREZZIIVATIFATTURAZIONE", QStringLiteral("Prezzi Ivati su Fatture"), Coppie);
    // The carrier's list shows RAGIONESOCIALE; the other lookups use the method's default shown
    // column.
    lookup(m, 1, "C_VETTORE", "VETTORI", QStringLiteral("Vettore standard"), QStringLiteral("RAGIONESOCIALE"));
    lookup(m, 2, "C_PORTO", "PORTI", QStringLiteral("Porto standard"));
    lookup(m, 3, "C_CAUSALE", "CAUSALI", QStringLiteral("Causale standard"));
    lookup(m, 4, "C_NOTA", "NOTE", QStringLiteral("Nota standard"));
    m.snInTesta(5, "ORARIOFATTURE", QStringLiteral("Suggerisci orario"), Coppie);
    lookup(m, 6, "C_CONDPAGAMENTO", "CONDIZIONIPAGAMENTO", QStringLiteral("Pagam. standard"));
    lookup(m, 7, "C_SCONTOPALMARE", "SPESESCONTI", QStringLiteral("Sconto Palmare"));
    m.griglia()->setRowStretch(8, 1);
    return pagina;
}

QWidget* TfrmOpzioni::creaPaginaMagazzino()
{
    auto* pagina = new QWidget;
    ModuloCampi m(pagina, ValoriDefault, 8);
    m.griglia()->setVerticalSpacing(4);
    lookup(m, 0, "C_CAUSALE_FATTURA", "CAUSALI_MAGAZZINO", QStringLiteral("Causale Fattura Vendita"));
    m.snInTesta(1, "MOVIMENTI_MAGAZZINO", QStringLiteral("Abilita movimenti magazzino"), Coppie);
    m.snInTesta(2, "MOVIMENTI_RAPIDI_MAGAZZINO", QStringLiteral("Abilita movimenti rapidi magazzino"), Coppie);
    lookup(m, 3, "C_CAUSALE_ACQUISTO", "CAUSALI_MAGAZZINO", QStringLiteral("Causale Acquisto"));
    lookup(m, 4, "C_CAUSALE_VENDITA", "CAUSALI_MAGAZZINO", QStringLiteral("Causale Vendita"));
    m.griglia()->setRowStretch(5, 1);
    return pagina;
}

void TfrmOpzioni::LogoButtonClick()
{
    // Returns unless editing, even if the button were clicked while disabled.
    if (ValoriDefault->stato() != Dataset::Stato::Modifica)
        return;
    const Sessione* s = Sessione::corrente();
    // Starts in the program's folder, or with no folder when no session is current.
    const QString file = DialoghiFile::apri(this, QStringLiteral("Selezionare file logo aziendale"),
                                            s ? s->cartellaProgramma() : QString(),
                                            QStringLiteral("Immagini (*.bmp *.jpg *.jpeg *.png *.gif)"));
    if (!file.isEmpty()) {
        // A chosen file is stored at once as an absolute path with native separators, with no
        // question asked.
        ValoriDefault->impostaValore("PERCORSOLOGO", QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
        return;
    }
    // Cancelled: the question is asked only when a logo is stored. Yes clears it to NULL; No keeps
    // it. With no logo stored, nothing is shown.
    if (!ValoriDefault->valore("PERCORSOLOGO").toString().isEmpty() &&
        Messaggi::domanda(this, QStringLiteral("Annullo il logo associato?")))
        ValoriDefault->impostaValore("PERCORSOLOGO", db::Value());
}
