/*
 * Shows a modal map of warehouse plans for a statement's rows. MostraMappa reads, in one read-only
 * transaction, the warehouse and shelf pairs of those rows and the names of the warehouses they
 * name, fills the combo and runs the dialog until it closes. Each choice of warehouse reads its
 * picture and shelves in a fresh transaction and keeps only the shelves the stored pairs name. A
 * press or double-click on a drawn shelf stores the warehouse and shelf codes and accepts. m_righe
 * carries the pairs from the first read to every later redraw.
 */
#include "TfrmMappaMagazzino.h"

#include "AreaPianta.h"
#include "DbError.h"
#include "Messaggi.h"
#include "Modale.h"
#include "ModuliStampa.h"
#include "ServiziArticoli.h"
#include "Sessione.h"
#include "TQRMagazzino.h"
#include "Transaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// A short read-only transaction on the program's connection for one piece of work; false with the message shown
// when it fails.
bool leggi(QWidget* finestra, const std::function<void(ServiziArticoli&)>& lavoro)
{
    // Without a session, or when not connected and connecting fails, the work never runs and false
    // is returned.
    Sessione* s = Sessione::corrente();
    if (!s || (!s->connessa() && !s->ConnettiArchivio(finestra)))
        return false;
    try {
        // The commit follows the whole piece of work; a DbError from the work or the commit shows
        // its user message and gives false.
        db::Transaction tx(s->connessione(), {.readOnly = true});
        ServiziArticoli servizi(tx);
        lavoro(servizi);
        tx.commit();
        return true;
    } catch (const db::DbError& e) {
        Messaggi::errore(finestra, e.userMessage());
        return false;
    }
}

} // namespace

TfrmMappaMagazzino::TfrmMappaMagazzino(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Mappa magazzino"));
    m_magazzini = new QComboBox(this);
    m_magazzini->setObjectName(QStringLiteral("cmbMagazzino"));
    m_magazzini->setMinimumWidth(220);
    auto* etichetta = new QLabel(QStringLiteral("Magazzino"), this);
    etichetta->setBuddy(m_magazzini);
    m_stampa = new QPushButton(QStringLiteral("Stampa"), this);
    m_stampa->setAutoDefault(false);
    m_area = new AreaPianta(PiantaMagazzino::Pixel::Arrotondati, true, this);

    auto* barra = new QHBoxLayout;
    barra->addWidget(etichetta);
    barra->addWidget(m_magazzini);
    barra->addWidget(m_stampa);
    barra->addStretch();
    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->addLayout(barra);
    corpo->addWidget(m_area, 1);

    connect(m_magazzini, &QComboBox::currentIndexChanged, this, &TfrmMappaMagazzino::mostraMagazzino);
    connect(m_stampa, &QPushButton::clicked, this, &TfrmMappaMagazzino::stampa);
    connect(m_area, &AreaPianta::premuto, this, &TfrmMappaMagazzino::scegliIn);
    connect(m_area, &AreaPianta::doppioClic, this, &TfrmMappaMagazzino::scegliIn);
    resize(800, 600);
}

bool TfrmMappaMagazzino::MostraMappa(const IstruzioneDati& righe)
{
    // Cleared first so that a map closed without a press reports 0 and 0.
    MagazzinoScelto = 0;
    ScaffaleScelto = 0;
    // Each warehouse once per run of its rows, in the statement's order; unknown ones left out.
    QList<QPair<int, QString>> voci;
    if (!leggi(this, [&](ServiziArticoli& s) {
            m_righe = s.coppieMagazzinoScaffale(righe);
            int precedente = 0;
            for (const auto& [magazzino, scaffale] : std::as_const(m_righe)) {
                // Code 0 is skipped, and comparing with the previous code adds a warehouse once
                // per run of its rows: codes 3, 3, 5, 3 give entries 3, 5, 3.
                if (magazzino == 0 || magazzino == precedente)
                    continue;
                precedente = magazzino;
                // The pair's first member is the warehouse's name; its second, the picture's path,
                // is used in mostraMagazzino.
                if (const auto m = s.magazzino(magazzino))
                    voci.append({magazzino, m->first});
            }
        }))
        return false;
    {
        // Signals are blocked while refilling so clearing and adding items do not run
        // mostraMagazzino once per item; it runs once below instead.
        const QSignalBlocker blocco(m_magazzini);
        m_magazzini->clear();
        for (const auto& [codice, nome] : voci)
            m_magazzini->addItem(nome, codice);
    }
    if (m_magazzini->count() > 0)
        m_magazzini->setCurrentIndex(0);
    // Runs even with no items: currentData is then invalid, toInt gives 0, and the plan stays
    // empty.
    mostraMagazzino();
    setWindowState(windowState() | Qt::WindowMaximized);
    Modale::esegui(this);
    // Emptied under a signal block so closing does not redraw the plan for an empty combo.
    const QSignalBlocker blocco(m_magazzini);
    m_magazzini->clear();
    return true;
}

void TfrmMappaMagazzino::mostraMagazzino()
{
    PiantaMagazzino& pianta = m_area->pianta();
    // The plan is emptied before reading, so a failed read leaves nothing of the warehouse shown
    // before.
    pianta.togliImmagine();
    pianta.impostaScaffali({});
    const int magazzino = m_magazzini->currentData().toInt();
    if (magazzino != 0) {
        // Only the shelves the rows name, all of them however many.
        leggi(this, [&](ServiziArticoli& s) {
            if (const auto m = s.magazzino(magazzino))
                pianta.caricaImmagine(m->second);
            const QList<ScaffalePianta> tutti = s.scaffali(magazzino);
            QList<ScaffalePianta> mostrati;
            // For each pair of this warehouse every shelf with that code is appended, so a shelf
            // named by several rows is appended once per row.
            for (const auto& [m, scaffale] : std::as_const(m_righe)) {
                if (m != magazzino)
                    continue;
                for (const ScaffalePianta& sc : tutti)
                    if (sc.codice == scaffale)
                        mostrati.append(sc);
            }
            pianta.impostaScaffali(mostrati);
        });
    }
    m_area->update();
}

bool TfrmMappaMagazzino::scegliIn(QPoint punto)
{
    const PiantaMagazzino& pianta = m_area->pianta();
    // The index is into the shelves currently drawn; a negative value means the point hits none.
    const int i = pianta.scaffaleIn(punto, m_area->size(), m_area->pixel());
    if (i < 0)
        return false;
    // The shelf by its code: two shelves may share a name.
    MagazzinoScelto = m_magazzini->currentData().toInt();
    ScaffaleScelto = pianta.scaffali()[i].codice;
    accept();
    return true;
}

void TfrmMappaMagazzino::stampa()
{
    // Prints only when the report module is available, with the warehouse's name and the area's
    // current image.
    if (TQRMagazzino* report = ModuliStampa::QRMagazzino())
        report->Stampa(m_magazzini->currentText(), m_area->immagine());
}
