/*
 * Builds the warehouses window from two datasets: warehouses as master and shelves tied to the
 * current warehouse through C_MAGAZZINO, each on its own page of a button-switched page set.
 * Signals drive the rest. A change of warehouse row, a reset, or a new PERCORSOIMMAGINE reloads
 * the plan's picture. Any state change of either dataset runs seguiStato, which forces the
 * warehouses' page while a warehouse is searched or edited, locks the actions and the bar, and
 * redraws the shelf. Shelf changes and plan resizes run mostraScaffale, which turns the stored
 * edges into a pixel rectangle, while dragging or resizing that rectangle runs scriviBordi, which
 * writes the edges back as percentages.
 */
#include "TfrmMagazzini.h"

#include "AreaPianta.h"
#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DialoghiFile.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "ModuloCampi.h"
#include "PaginePulsanti.h"
#include "TRunTimePanel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// True only for the two states with a row being edited; Ricerca and Cancellazione do not count, so
// the picture button and the movable rectangle stay off while searching or deleting.
bool inModifica(const Dataset* d)
{
    return d->stato() == Dataset::Stato::Modifica || d->stato() == Dataset::Stato::Inserimento;
}

} // namespace

// Both datasets are configured before the pages are built, because the pages' fields and grids
// bind to them; the signal connections come after the pages because they use m_area and
// m_rettangolo, which creaPaginaScaffali creates.
TfrmMagazzini::TfrmMagazzini(QWidget* parent) : FinestraDati(QStringLiteral("Archivio Magazzini"), aiutoLungo(), parent)
{
    Magazzini = creaDataset(QStringLiteral("SELECT * FROM MAGAZZINI FOR UPDATE"), {"CODICE"},
                            QStringLiteral("GEN_MAGAZZINI"));
    Magazzini->impostaMaiuscole({"DESCRIZIONE"});
    Magazzini->impostaOrdinabili({"DESCRIZIONE", "NOTEBREVI"});
    Magazzini->impostaRicercabili({"DESCRIZIONE", "NOTEBREVI", "PERCORSOIMMAGINE"});
    Magazzini->impostaEtichetta("DESCRIZIONE", QStringLiteral("Magazzino"));
    Magazzini->impostaEtichetta("NOTEBREVI", QStringLiteral("Note brevi"));
    Magazzini->impostaEtichetta("PERCORSOIMMAGINE", QStringLiteral("Percorso immagine"));
    Magazzini->impostaEtichetta("NOTE", QStringLiteral("Note"));
    Magazzini->ordina("DESCRIZIONE");

    Scaffali = creaDataset(QStringLiteral("SELECT * FROM SCAFFALI FOR UPDATE"), {"C_MAGAZZINO", "CODICE"},
                           QStringLiteral("GEN_SCAFFALI"));
    // A shelf row belongs to the warehouse whose CODICE equals its C_MAGAZZINO, which is also the
    // first column of the shelves' key.
    Scaffali->legaMaster(Magazzini, {{"C_MAGAZZINO", "CODICE"}});
    Scaffali->impostaMaiuscole({"DESCRIZIONE"});
    Scaffali->impostaPredefinito("TIPOFORMA", 1);
    // A new shelf is the plan's central square.
    Scaffali->impostaPredefinito("SINISTRA", 40);
    Scaffali->impostaPredefinito("ALTO", 40);
    Scaffali->impostaPredefinito("DESTRA", 60);
    // Read as percentages of the plan, 40 to 60 on both axes on a 500 by 400 plan gives a box
    // about 200 to 300 across and 160 to 240 down.
    Scaffali->impostaPredefinito("BASSO", 60);
    Scaffali->impostaOrdinabili({"DESCRIZIONE"});
    Scaffali->impostaRicercabili({"DESCRIZIONE", "SINISTRA", "ALTO", "DESTRA", "BASSO"});
    Scaffali->impostaEtichetta("DESCRIZIONE", QStringLiteral("Scaffale"));
    Scaffali->impostaEtichetta("SINISTRA", QStringLiteral("Sin"));
    Scaffali->impostaEtichetta("ALTO", QStringLiteral("Alto"));
    Scaffali->impostaEtichetta("DESTRA", QStringLiteral("Des"));
    Scaffali->impostaEtichetta("BASSO", QStringLiteral("Basso"));
    Scaffali->ordina("DESCRIZIONE");

    m_azioniMagazzini = new AzioniDataset(Magazzini, this, false, true);
    m_azioniScaffali = new AzioniDataset(Scaffali, this, true, false);

    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);
    // The warehouses' navigation and update bars share one container, so seguiStato can enable or
    // disable both with a single call.
    m_barraMagazzini = new QWidget(this);
    auto* barre = new QHBoxLayout(m_barraMagazzini);
    barre->setContentsMargins(0, 0, 0, 0);
    barre->setSpacing(6);
    m_navigazione = new BarraNavigazioneDati(m_barraMagazzini);
    m_navigazione->collega(Magazzini);
    m_aggiornamento = new BarraAggiornamento(m_barraMagazzini);
    m_aggiornamento->collega(m_azioniMagazzini);
    barre->addWidget(m_navigazione);
    barre->addWidget(m_aggiornamento);
    barre->addStretch();
    corpo->addWidget(m_barraMagazzini);

    // Pages are added in the order of the enum Pagina, so index 0 is PaginaMagazzini and index 1
    // PaginaScaffali.
    m_pagine = new PaginePulsanti(this);
    m_pagine->aggiungi(QStringLiteral("Magazzini"), creaPaginaMagazzini());
    m_pagine->aggiungi(QStringLiteral("Scaffali"), creaPaginaScaffali());
    // A page is left only while its list is browsing.
    m_pagine->impostaGuardia([this](int ora, int) {
        // The first argument is the page currently shown, the one being left; Inattivo counts as
        // browsing so a closed list never blocks a switch.
        const Dataset* lasciato = ora == PaginaMagazzini ? Magazzini : Scaffali;
        return lasciato->stato() == Dataset::Stato::Consultazione || lasciato->stato() == Dataset::Stato::Inattivo;
    });
    // After each switch, assicuraFuoco is given the widget of the page now shown.
    connect(m_pagine, &PaginePulsanti::paginaCambiata, this, [this] { assicuraFuoco(m_pagine->pagina(pagina())); });
    corpo->addWidget(m_pagine, 1);

    // Starting an insert puts the cursor in the description box of the list being inserted, so
    // typing can begin at once.
    connect(m_azioniMagazzini, &AzioniDataset::inserimentoIniziato, this, [this] { m_campoMagazzino->setFocus(); });
    connect(m_azioniScaffali, &AzioniDataset::inserimentoIniziato, this, [this] { m_campoScaffale->setFocus(); });

    // The plan follows the warehouse; the rectangle follows the shelf and the plan's size.
    connect(Magazzini, &Dataset::rigaCambiata, this, &TfrmMagazzini::caricaPianta);
    connect(Magazzini, &Dataset::righeAzzerate, this, &TfrmMagazzini::caricaPianta);
    // Only the picture's path reloads the plan; other edits of the warehouse row leave the loaded
    // picture alone.
    connect(Magazzini, &Dataset::valoreCambiato, this, [this](const QString& colonna) {
        if (colonna == QStringLiteral("PERCORSOIMMAGINE"))
            caricaPianta();
    });
    // Both lists feed the same handler because its locks depend on the pair of states, not on
    // either alone.
    for (Dataset* d : {Magazzini, Scaffali})
        connect(d, &Dataset::statoCambiato, this, &TfrmMagazzini::seguiStato);
    connect(Scaffali, &Dataset::rigaCambiata, this, &TfrmMagazzini::mostraScaffale);
    connect(Scaffali, &Dataset::righeAzzerate, this, &TfrmMagazzini::mostraScaffale);
    // Every shelf value change redraws, so edges typed into their boxes move the rectangle as
    // well.
    connect(Scaffali, &Dataset::valoreCambiato, this, [this] { mostraScaffale(); });
    connect(m_area, &AreaPianta::dimensioniCambiate, this, &TfrmMagazzini::mostraScaffale);
    // Both a drop and a resize write the rectangle's edges back into the shelf row.
    connect(m_rettangolo, &TRunTimePanel::rilasciato, this, &TfrmMagazzini::scriviBordi);
    connect(m_rettangolo, &TRunTimePanel::ridimensionato, this, &TfrmMagazzini::scriviBordi);

    // No state change has been signalled yet, so the lock rules are applied once here by hand.
    cambiaPagina(PaginaMagazzini);
    seguiStato();
    resize(720, 520);
}

QWidget* TfrmMagazzini::creaPaginaMagazzini()
{
    auto* pagina = new QWidget(this);
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    auto* campi = new QWidget(pagina);
    ModuloCampi m(campi, Magazzini, 0);
    m.allunga(0, 1);
    auto* descrizione = m.testo(0, 0, "DESCRIZIONE");
    m_campoMagazzino = descrizione;
    m.testo(1, 0, "NOTEBREVI");
    // The path is read-only here; it changes only through the "..." button, which stores an
    // absolute path with native separators.
    m.testo(2, 0, "PERCORSOIMMAGINE")->impostaSolaLettura(true);
    m_immagine = new QToolButton(campi);
    m_immagine->setObjectName(QStringLiteral("btnPercorsoImmagine"));
    m_immagine->setText(QStringLiteral("..."));
    m_immagine->setToolTip(QStringLiteral("Selezionare il percorso della mappa"));
    m.aggiungi(m_immagine, 2, 1);
    m.griglia()->setAlignment(m_immagine, Qt::AlignLeft);
    m.memo(3, 0, "NOTE", 2)->setFixedHeight(60);
    l->addWidget(campi);
    auto* griglia = new GrigliaDati(Magazzini,
                                   {{"DESCRIZIONE", QStringLiteral("Magazzino"), 200},
                                    {"NOTEBREVI", QStringLiteral("Note"), 137}},
                                   pagina);
    griglia->setObjectName(QStringLiteral("grigliaMagazzini"));
    griglia->impostaColonnaElastica("DESCRIZIONE");
    l->addWidget(griglia, 1);
    impostaFuocoIniziale(griglia);
    connect(m_immagine, &QToolButton::clicked, this, &TfrmMagazzini::scegliImmagine);
    return pagina;
}

QWidget* TfrmMagazzini::creaPaginaScaffali()
{
    auto* pagina = new QWidget(this);
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    auto* barra = new BarraAggiornamento(pagina);
    barra->setObjectName(QStringLiteral("barraScaffali"));
    barra->collega(m_azioniScaffali);
    l->addWidget(barra);

    auto* campi = new QWidget(pagina);
    // The form starts bound to Magazzini to show the current warehouse's name read-only;
    // m.su(Scaffali) then rebinds it, so the fields after it edit the shelf.
    ModuloCampi m(campi, Magazzini, 0);
    m.testo(0, 0, "DESCRIZIONE", 0, 5, QStringLiteral("Magazzino selezionato"))->impostaSolaLettura(true);
    m.su(Scaffali);
    m_campoScaffale = m.testo(1, 0, "DESCRIZIONE", 0, 5);
    m_campoScaffale->setObjectName(QStringLiteral("SCAFFALE"));
    int coppia = 0;
    // The four edges share row 2, coppia giving them columns 0 to 3 in the order left, top, right,
    // bottom.
    for (const char* bordo : {"SINISTRA", "ALTO", "DESTRA", "BASSO"})
        m.testo(2, coppia++, QString::fromLatin1(bordo), 60);
    l->addWidget(campi);

    auto* sotto = new QHBoxLayout;
    m_grigliaScaffali = new GrigliaDati(Scaffali, {{"DESCRIZIONE", QStringLiteral("Scaffale"), 0}}, pagina);
    m_grigliaScaffali->setObjectName(QStringLiteral("grigliaScaffali"));
    m_grigliaScaffali->setFixedWidth(150);
    m_grigliaScaffali->impostaColonnaElastica("DESCRIZIONE");
    // The same Troncati mode is passed to PiantaMagazzino::rettangolo in mostraScaffale, so the
    // drawn rectangle and the stored edges use one pixel rounding.
    m_area = new AreaPianta(PiantaMagazzino::Pixel::Troncati, false, pagina);
    // As a child of the plan area, the rectangle's geometry is in the area's coordinates, the ones
    // rettangolo and percentuali work with; it stays hidden until a shelf is shown.
    m_rettangolo = new TRunTimePanel(m_area);
    m_rettangolo->hide();
    sotto->addWidget(m_grigliaScaffali);
    sotto->addWidget(m_area, 1);
    l->addLayout(sotto, 1);
    return pagina;
}

int TfrmMagazzini::pagina() const
{
    return m_pagine->corrente();
}

QAbstractButton* TfrmMagazzini::pulsantePagina(Pagina p) const
{
    return m_pagine->pulsante(p);
}

bool TfrmMagazzini::cambiaPagina(Pagina p)
{
    return m_pagine->vaiA(p);
}

void TfrmMagazzini::seguiStato()
{
    const Dataset::Stato magazzini = Magazzini->stato();
    // Searching, editing, inserting or deleting a warehouse happens on its page.
    if (magazzini == Dataset::Stato::Ricerca || magazzini == Dataset::Stato::Modifica ||
        magazzini == Dataset::Stato::Inserimento || magazzini == Dataset::Stato::Cancellazione) {
        m_pagine->mostra(PaginaMagazzini);
    }
    // The warehouses' bar only while the shelves browse; no shelf without a warehouse browsing.
    const Dataset::Stato scaffali = Scaffali->stato();
    const bool scaffaliLiberi = scaffali == Dataset::Stato::Consultazione || scaffali == Dataset::Stato::Inattivo;
    m_barraMagazzini->setEnabled(scaffaliLiberi);
    m_azioniMagazzini->impostaBloccate(!scaffaliLiberi);
    // Shelf actions stay locked unless the warehouse list is browsing and has rows, so no shelf is
    // added under an unsaved, searched or absent warehouse.
    m_azioniScaffali->impostaBloccate(magazzini != Dataset::Stato::Consultazione || Magazzini->vuoto());
    m_immagine->setEnabled(inModifica(Magazzini));
    // The rectangle can be dragged only while its shelf is being edited or inserted, matching the
    // check in scriviBordi.
    m_rettangolo->impostaMobile(inModifica(Scaffali));
    // Redrawn after the state change because entering or leaving Ricerca hides or shows the
    // rectangle.
    mostraScaffale();
}

void TfrmMagazzini::caricaPianta()
{
    // With the warehouses closed or empty, an empty path is passed to caricaImmagine.
    const QString percorso =
        Magazzini->aperto() && !Magazzini->vuoto() ? Magazzini->valore("PERCORSOIMMAGINE").toString() : QString();
    m_area->pianta().caricaImmagine(percorso);
    m_area->update();
}

void TfrmMagazzini::mostraScaffale()
{
    // Edges written back from the rectangle do not move it under the mouse.
    if (m_scrivendo || !m_rettangolo)
        return;
    // While searching, the row holds search values rather than a shelf, so nothing is drawn.
    if (!Scaffali->aperto() || Scaffali->vuoto() || Scaffali->stato() == Dataset::Stato::Ricerca) {
        m_rettangolo->hide();
        return;
    }
    ScaffalePianta s;
    s.descrizione = Scaffali->valore("DESCRIZIONE").toString();
    s.sinistra = Scaffali->valore("SINISTRA").toDouble();
    s.alto = Scaffali->valore("ALTO").toDouble();
    s.destra = Scaffali->valore("DESTRA").toDouble();
    s.basso = Scaffali->valore("BASSO").toDouble();
    // Converts the edges into pixels of the area's current size, e.g. 40/40/60/60 on 500 by 400
    // gives about 200 to 300 across and 160 to 240 down.
    const QRect r = PiantaMagazzino::rettangolo(s, m_area->size(), PiantaMagazzino::Pixel::Troncati);
    m_rettangolo->setGeometry(r);
    m_rettangolo->impostaTesto(s.descrizione);
    // Shown only when PiantaMagazzino::visibile accepts the computed rectangle.
    m_rettangolo->setVisible(PiantaMagazzino::visibile(r));
}

void TfrmMagazzini::scriviBordi()
{
    // Outside editing or inserting, a moved rectangle writes nothing back to the row.
    if (!inModifica(Scaffali))
        return;
    // A plan of no size (not laid out yet, minimised) has no percentages to give.
    const auto bordi = PiantaMagazzino::percentuali(m_rettangolo->geometry(), m_area->size());
    if (!bordi)
        return;
    // Any valoreCambiato raised by these four writes reaches mostraScaffale, which returns at once
    // while the flag is set, so the rectangle is not repositioned from half-written edges under
    // the mouse.
    m_scrivendo = true;
    const char* colonne[] = {"SINISTRA", "ALTO", "DESTRA", "BASSO"};
    // The column names follow the order of the four values in bordi: left, top, right, bottom.
    for (int i = 0; i < 4; ++i)
        Scaffali->impostaValore(QString::fromLatin1(colonne[i]), (*bordi)[size_t(i)]);
    m_scrivendo = false;
}

void TfrmMagazzini::scegliImmagine()
{
    // Refuses unless the warehouse is being edited or inserted, like the button's enabled state.
    if (!inModifica(Magazzini))
        return;
    const QString file = DialoghiFile::apri(this, QStringLiteral("Selezionare il percorso della mappa"),
                                            QDir::currentPath(),
                                            QStringLiteral("Immagini (*.bmp *.jpg *.jpeg *.png *.gif)"));
    if (!file.isEmpty()) {
        Magazzini->impostaValore("PERCORSOIMMAGINE", QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
        return;
    }
    // A cancelled dialog offers to clear the picture; yes stores a null value, and the resulting
    // valoreCambiato reloads the plan empty.
    if (Messaggi::domanda(this, QStringLiteral("Annullo l'immagine selezionata?")))
        Magazzini->impostaValore("PERCORSOIMMAGINE", db::Value());
}
