#include "TfrmOpzioni.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoLookup.h"
#include "CampoSN.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DialoghiFile.h"
#include "Messaggi.h"
#include "PannelloDati.h"
#include "Sessione.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmOpzioni::TfrmOpzioni(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Opzioni programma"));
    // The key-help panel keeps nothing of this window: its few keys are those of the bar.
    m_dati = new PannelloDati(windowTitle(), QString(), this);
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
    m_azioni->edita()->setShortcut(QKeySequence(Qt::Key_F2));
    m_azioni->aggiorna()->setShortcut(QKeySequence(Qt::Key_F5));
    m_azioni->cancella()->setShortcut(QKeySequence(Qt::Key_F6));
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
    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->addWidget(m_dati);

    auto seguiStato = [this] { m_logo->setEnabled(ValoriDefault->stato() == Dataset::Stato::Modifica); };
    connect(ValoriDefault, &Dataset::statoCambiato, this, seguiStato);
    seguiStato();
    resize(480, 310);
}

bool TfrmOpzioni::FormCreate()
{
    return m_dati->FormCreate();
}

QFormLayout* TfrmOpzioni::modulo(QWidget* pagina)
{
    auto* f = new QFormLayout(pagina);
    f->setContentsMargins(8, 8, 8, 8);
    f->setVerticalSpacing(4);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return f;
}

QWidget* TfrmOpzioni::testo(QWidget* pagina, const QString& colonna, int larghezza)
{
    auto* c = new CampoTesto(ValoriDefault, colonna, pagina);
    c->setObjectName(colonna);
    if (larghezza > 0)
        c->setMaximumWidth(larghezza);
    return c;
}

QWidget* TfrmOpzioni::casella(QWidget* pagina, const QString& testo, const QString& colonna)
{
    auto* c = new CampoSN(testo, ValoriDefault, colonna, pagina);
    c->setObjectName(colonna);
    return c;
}

CampoLookup* TfrmOpzioni::lookup(QWidget* pagina, const QString& colonna, const QString& tabella,
                                 const QString& mostrata)
{
    auto* elenco = new Dataset(m_dati);
    elenco->impostaSql(QStringLiteral("SELECT * FROM %1").arg(tabella));
    elenco->impostaChiavi({"CODICE"});
    elenco->ordina(mostrata);
    m_dati->aggiungiDataset(elenco);
    // A width is given, and the stretch set once the list has its columns: a lookup column of width 0 asks for the
    // stretch before the list has a model.
    auto* c = new CampoLookup(elenco, {{colonna, "CODICE"}}, mostrata, {{mostrata, QString(), 200}}, pagina);
    c->elenco()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    c->setObjectName(colonna);
    c->impostaRilettura(CampoLookup::Rilettura::Sempre);
    c->collega(ValoriDefault, colonna);
    return c;
}

QWidget* TfrmOpzioni::creaPaginaGenerali()
{
    auto* pagina = new QWidget;
    QFormLayout* f = modulo(pagina);
    f->addRow(QStringLiteral("Ragione Sociale"), testo(pagina, "RAGIONESOCIALE"));
    f->addRow(QStringLiteral("Indirizzo"), testo(pagina, "INDIRIZZO"));

    auto* localita = new QHBoxLayout;
    localita->setSpacing(6);
    localita->addWidget(testo(pagina, "CAP", 70));
    auto* comune = new QLabel(QStringLiteral("Comune"), pagina);
    localita->addWidget(comune);
    QWidget* campoComune = testo(pagina, "COMUNE");
    comune->setBuddy(campoComune);
    localita->addWidget(campoComune, 1);
    auto* provincia = new QLabel(QStringLiteral("Prov."), pagina);
    localita->addWidget(provincia);
    QWidget* campoProvincia = testo(pagina, "SIGLAPROVINCIA", 44);
    provincia->setBuddy(campoProvincia);
    localita->addWidget(campoProvincia);
    f->addRow(QStringLiteral("CAP"), localita);

    f->addRow(QStringLiteral("P.IVA / Cod.Fisc."), testo(pagina, "PIVACODFISC", 200));
    f->addRow(QStringLiteral("Tel."), testo(pagina, "TELEFONO", 200));

    auto* logo = new QHBoxLayout;
    auto* percorso = new CampoTesto(ValoriDefault, "PERCORSOLOGO", pagina);
    percorso->setObjectName(QStringLiteral("PERCORSOLOGO"));
    percorso->impostaSolaLettura(true);
    logo->addWidget(percorso, 1);
    auto* pulsante = new QToolButton(pagina);
    pulsante->setObjectName(QStringLiteral("LogoButton"));
    pulsante->setText(QStringLiteral("..."));
    pulsante->setToolTip(QStringLiteral("Selezionare file logo aziendale"));
    connect(pulsante, &QToolButton::clicked, this, &TfrmOpzioni::LogoButtonClick);
    logo->addWidget(pulsante);
    m_logo = pulsante;
    f->addRow(QStringLiteral("Logo"), logo);

    f->addRow(casella(pagina, QStringLiteral("Privacy su inserimenti/modifiche"), "PRIVACY"));
    f->addRow(casella(pagina, QStringLiteral("Barra aiuto tasti funzione"), "BARRAAIUTO"));
    return pagina;
}

QWidget* TfrmOpzioni::creaPaginaClienti()
{
    auto* pagina = new QWidget;
    QFormLayout* f = modulo(pagina);
    f->addRow(QStringLiteral("Comune standard"), lookup(pagina, "C_COMUNE", "COMUNI"));
    f->addRow(casella(pagina, QStringLiteral("Controllo univocità sigle clienti"), "UTILIZZOSIGLACLIENTE"));
    return pagina;
}

QWidget* TfrmOpzioni::creaPaginaFatturazione()
{
    auto* pagina = new QWidget;
    QFormLayout* f = modulo(pagina);
    f->addRow(casella(pagina, QStringLiteral("Prezzi Ivati su Fatture"), "PREZZIIVATIFATTURAZIONE"));
    f->addRow(QStringLiteral("Vettore standard"),
              lookup(pagina, "C_VETTORE", "VETTORI", QStringLiteral("RAGIONESOCIALE")));
    f->addRow(QStringLiteral("Porto standard"), lookup(pagina, "C_PORTO", "PORTI"));
    f->addRow(QStringLiteral("Causale standard"), lookup(pagina, "C_CAUSALE", "CAUSALI"));
    f->addRow(QStringLiteral("Nota standard"), lookup(pagina, "C_NOTA", "NOTE"));
    f->addRow(casella(pagina, QStringLiteral("Suggerisci orario"), "ORARIOFATTURE"));
    f->addRow(QStringLiteral("Pagam. standard"), lookup(pagina, "C_CONDPAGAMENTO", "CONDIZIONIPAGAMENTO"));
    f->addRow(QStringLiteral("Sconto Palmare"), lookup(pagina, "C_SCONTOPALMARE", "SPESESCONTI"));
    return pagina;
}

QWidget* TfrmOpzioni::creaPaginaMagazzino()
{
    auto* pagina = new QWidget;
    QFormLayout* f = modulo(pagina);
    f->addRow(QStringLiteral("Causale Fattura Vendita"), lookup(pagina, "C_CAUSALE_FATTURA", "CAUSALI_MAGAZZINO"));
    f->addRow(casella(pagina, QStringLiteral("Abilita movimenti magazzino"), "MOVIMENTI_MAGAZZINO"));
    f->addRow(casella(pagina, QStringLiteral("Abilita movimenti rapidi magazzino"), "MOVIMENTI_RAPIDI_MAGAZZINO"));
    f->addRow(QStringLiteral("Causale Acquisto"), lookup(pagina, "C_CAUSALE_ACQUISTO", "CAUSALI_MAGAZZINO"));
    f->addRow(QStringLiteral("Causale Vendita"), lookup(pagina, "C_CAUSALE_VENDITA", "CAUSALI_MAGAZZINO"));
    return pagina;
}

void TfrmOpzioni::LogoButtonClick()
{
    if (ValoriDefault->stato() != Dataset::Stato::Modifica)
        return;
    const Sessione* s = Sessione::corrente();
    const QString file = DialoghiFile::apri(this, QStringLiteral("Selezionare file logo aziendale"),
                                            s ? s->cartellaProgramma() : QString(),
                                            QStringLiteral("Immagini (*.bmp *.jpg *.jpeg *.png *.gif)"));
    if (!file.isEmpty()) {
        ValoriDefault->impostaValore("PERCORSOLOGO", QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
        return;
    }
    if (!ValoriDefault->valore("PERCORSOLOGO").toString().isEmpty() &&
        Messaggi::domanda(this, QStringLiteral("Annullo il logo associato?")))
        ValoriDefault->impostaValore("PERCORSOLOGO", db::Value());
}

void TfrmOpzioni::reject()
{
    if (!m_dati->FormCloseQuery())
        return;
    m_dati->FormClose();
    QDialog::reject();
}

void TfrmOpzioni::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
}
