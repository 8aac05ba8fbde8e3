/*
 * Ties a Dataset to a window's editing actions (edit, new, delete, save, cancel, search, re-read)
 * and turns their triggers into Dataset calls. The constructor creates the actions and connects
 * them to the esegui methods. It also subscribes aggiornaStato to the dataset's signals, and to
 * its master's signals, so the enabled state follows every change of state or row. Each esegui
 * method first asks the dataset for permission, then any check registered in m_controlliPrima.
 * eseguiConferma then adds the deletion prompt, the unreadable-field check and the m_controllo
 * hook. Database errors are shown through mostraErrore, which turns known error codes into fixed
 * messages.
 */
#include "AzioniDataset.h"

#include "ConflittoRiga.h"
#include "CriterioRicerca.h"
#include "DbError.h"
#include "Icone.h"
#include "Messaggi.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

// mostraErrore picks among the first three by error code, or by whether a deletion failed.
// eseguiConferma puts the fourth at the top of the deletion prompt.
const QString Duplicato = QStringLiteral("Stai cercando di inserire un record già presente!!!");
const QString InUso = QStringLiteral("Questo record è utilizzato in altre tabelle e non può essere cancellato!!!");
const QString CancellazioneFallita = QStringLiteral("Stai cercando di cancellare una registrazione utilizzata !!!");
const QString ConfermaCancellazione = QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?");

// Another workstation got there first: the dataset has already re-read the row or kept it pending.
void mostraConflitto(QWidget* finestra, const ConflittoRiga& conflitto)
{
    Messaggi::avviso(finestra, conflitto.text());
}

} // namespace

// inferiore marks a lower dataset, whose shortcuts take Shift so it can share a window with the
// main one. Without ricerca no search action is created, and every use of m_cerca checks it first.
AzioniDataset::AzioniDataset(Dataset* dataset, QWidget* finestra, bool inferiore, bool ricerca)
    : QObject(finestra), m_dataset(dataset), m_finestra(finestra), m_inferiore(inferiore)
{
    QStyle* stile = QApplication::style();
    m_edita = crea(QStringLiteral("Edita"), QStringLiteral("Modifica il record"), Qt::Key_F2);
    m_nuovo = crea(QStringLiteral("Nuovo"), QStringLiteral("Inserisce un record"), Qt::Key_F3);
    m_elimina = crea(QStringLiteral("Elimina"), QStringLiteral("Cancella il record"), Qt::Key_F4);
    m_aggiorna = crea(QStringLiteral("Aggiorna"), QStringLiteral("Salva le modifiche"), Qt::Key_F5);
    m_cancella = crea(QStringLiteral("Cancella"), QStringLiteral("Annulla le modifiche"), Qt::Key_F6);
    m_edita->setIcon(stile->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_nuovo->setIcon(stile->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_elimina->setIcon(stile->standardIcon(QStyle::SP_TrashIcon));
    m_aggiorna->setIcon(stile->standardIcon(QStyle::SP_DialogApplyButton));
    m_cancella->setIcon(stile->standardIcon(QStyle::SP_DialogCancelButton));
    connect(m_edita, &QAction::triggered, this, &AzioniDataset::eseguiModifica);
    connect(m_nuovo, &QAction::triggered, this, &AzioniDataset::eseguiInserimento);
    connect(m_elimina, &QAction::triggered, this, &AzioniDataset::eseguiCancellazione);
    connect(m_aggiorna, &QAction::triggered, this, &AzioniDataset::eseguiConferma);
    connect(m_cancella, &QAction::triggered, this, &AzioniDataset::eseguiAnnulla);
    if (ricerca) {
        m_cerca = crea(QStringLiteral("Search"), QStringLiteral("Ricerca nell'archivio"), Qt::Key_F8);
        // F8 is the main dataset's: a lower one is searched from its own bar only.
        if (inferiore)
            m_cerca->setShortcut(QKeySequence());
        m_cerca->setIcon(stile->standardIcon(QStyle::SP_FileDialogContentsView));
        connect(m_cerca, &QAction::triggered, this, &AzioniDataset::eseguiRicerca);
    }
    // Rileggi is not added to the window and has no key. It reopens only in Consultazione, so
    // pending changes are never discarded by a reload.
    m_rileggi = new QAction(stile->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Rileggi"), this);
    m_rileggi->setToolTip(QStringLiteral("Rileggi i dati dall'archivio"));
    connect(m_rileggi, &QAction::triggered, this, [this] {
        if (m_dataset->stato() != Dataset::Stato::Consultazione)
            return;
        try {
            m_dataset->riapri();
        } catch (const db::DbError& e) {
            mostraErrore(m_finestra, e, false);
        }
    });
    connect(dataset, &Dataset::statoCambiato, this, &AzioniDataset::aggiornaStato);
    connect(dataset, &Dataset::rigaCambiata, this, &AzioniDataset::aggiornaStato);
    connect(dataset, &Dataset::righeAzzerate, this, &AzioniDataset::aggiornaStato);
    // The master's state and current row are also re-checked here, so this dataset's buttons are
    // refreshed when the master moves or changes state.
    if (Dataset* master = dataset->master()) {
        connect(master, &Dataset::statoCambiato, this, &AzioniDataset::aggiornaStato);
        connect(master, &Dataset::rigaCambiata, this, &AzioniDataset::aggiornaStato);
    }
    // Sets the enabled state at once, before any signal arrives.
    aggiornaStato();
}

QAction* AzioniDataset::crea(const QString& testo, const QString& suggerimento, int tasto)
{
    auto* a = new QAction(testo, this);
    a->setToolTip(suggerimento);
    a->setStatusTip(suggerimento);
    // Shift+F2 edits a lower dataset while F2 edits the main one. WidgetWithChildrenShortcut keeps
    // each key within finestra and its children.
    a->setShortcut(QKeySequence(m_inferiore ? int(Qt::SHIFT) | tasto : tasto));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (m_finestra)
        m_finestra->addAction(a);
    return a;
}

// Rebuilds each key as crea does, or clears it. Entries whose action is null (no search action)
// are skipped. A lower dataset's search action is skipped too, so it stays without a key either
// way.
void AzioniDataset::impostaTastiAttivi(bool attivi)
{
    const std::pair<QAction*, int> tasti[] = {{m_edita, Qt::Key_F2},     {m_nuovo, Qt::Key_F3},
                                             {m_elimina, Qt::Key_F4},   {m_aggiorna, Qt::Key_F5},
                                             {m_cancella, Qt::Key_F6}, {m_cerca, Qt::Key_F8}};
    for (const auto& [a, tasto] : tasti)
        if (a && !(a == m_cerca && m_inferiore))
            a->setShortcut(attivi ? QKeySequence(m_inferiore ? int(Qt::SHIFT) | tasto : tasto) : QKeySequence());
}

void AzioniDataset::impostaBloccate(bool bloccate)
{
    // Returns early when nothing changes, so an unchanged call triggers no refresh.
    if (m_bloccate == bloccate)
        return;
    m_bloccate = bloccate;
    aggiornaStato();
}

void AzioniDataset::aggiornaStato()
{
    const Dataset::Stato s = m_dataset->stato();
    // While blocked, every action is off whatever the dataset allows. Save and Cancel are also
    // live in Ricerca, where Save applies the criteria.
    const bool libere = !m_bloccate;
    m_edita->setEnabled(libere && m_dataset->puoModificare());
    m_nuovo->setEnabled(libere && m_dataset->puoInserire());
    m_elimina->setEnabled(libere && m_dataset->puoCancellare());
    m_aggiorna->setEnabled(libere && (m_dataset->inAttesa() || s == Dataset::Stato::Ricerca));
    m_cancella->setEnabled(libere && (m_dataset->inAttesa() || s == Dataset::Stato::Ricerca));
    if (m_cerca)
        m_cerca->setEnabled(libere && s == Dataset::Stato::Consultazione);
    m_rileggi->setEnabled(libere && s == Dataset::Stato::Consultazione);
}

bool AzioniDataset::consentita(Dataset::Operazione operazione) const
{
    // The list is indexed by the operation's value. An empty function lets the operation through,
    // so only checks that were set can refuse it.
    const auto& controllo = m_controlliPrima[int(operazione)];
    return !controllo || controllo();
}

bool AzioniDataset::eseguiModifica()
{
    if (!m_dataset->puoModificare() || !consentita(Dataset::Operazione::Modifica))
        return false;
    return m_dataset->modifica();
}

bool AzioniDataset::eseguiInserimento()
{
    if (!m_dataset->puoInserire() || !consentita(Dataset::Operazione::Inserimento))
        return false;
    try {
        // A false return ends quietly, and a DbError is shown before returning false.
        // inserimentoIniziato is emitted only once an insertion has actually begun.
        if (!m_dataset->inserisci())
            return false;
    } catch (const db::DbError& e) {
        mostraErrore(m_finestra, e, false);
        return false;
    }
    emit inserimentoIniziato();
    return true;
}

bool AzioniDataset::eseguiCancellazione()
{
    if (!m_dataset->puoCancellare() || !consentita(Dataset::Operazione::Cancellazione))
        return false;
    // Only marks the row. It is removed when eseguiConferma gets the user's consent and calls
    // conferma.
    return m_dataset->segnaCancellazione();
}

bool AzioniDataset::eseguiConferma()
{
    const Dataset::Stato s = m_dataset->stato();
    // In Ricerca, Save applies the criteria instead of writing. A bad criterion or a database
    // error is shown, and false is returned.
    if (s == Dataset::Stato::Ricerca) {
        try {
            m_dataset->applicaRicerca();
            return true;
        } catch (const CriterioRicerca::Errore& e) {
            Messaggi::errore(m_finestra, e.testo());
        } catch (const db::DbError& e) {
            Messaggi::errore(m_finestra, e.text());
        }
        return false;
    }
    if (!m_dataset->inAttesa())
        return false;
    // A deletion asks the user, with the dataset's own lines after the question. Any other change
    // is refused while a field is unreadable, naming only the first such field. It then goes
    // through m_controllo if one is set.
    const bool cancellazione = s == Dataset::Stato::Cancellazione;
    if (cancellazione) {
        QStringList righe{ConfermaCancellazione};
        righe << m_dataset->righeConfermaCancellazione();
        // Cancel leaves the row marked.
        if (!Messaggi::conferma(m_finestra, righe.join(u'\n')))
            return false;
    } else if (const QStringList campi = m_dataset->campiIlleggibili(); !campi.isEmpty()) {
        // Nothing is written while a field shows what it could not read.
        Messaggi::errore(m_finestra, QStringLiteral("Il valore del campo \"%1\" non è valido: correggerlo o annullare "
                                                    "le modifiche.")
                                         .arg(campi.first()));
        return false;
    } else if (m_controllo && !m_controllo()) {
        return false;
    }
    try {
        m_dataset->conferma();
        return true;
    } catch (const db::DbError& e) {
        // cancellazione lets a failed deletion with no recognised code show the deletion message
        // rather than the raw one.
        mostraErrore(m_finestra, e, cancellazione);
    }
    return false;
}

void AzioniDataset::eseguiAnnulla()
{
    // Forwarded without checks. The action is disabled when nothing is pending, but a direct call
    // still reaches annulla.
    m_dataset->annulla();
}

bool AzioniDataset::eseguiRicerca()
{
    // Works only from Consultazione and only when a search action exists. Listeners are told
    // through ricercaIniziata after the dataset enters search.
    if (!m_cerca || m_dataset->stato() != Dataset::Stato::Consultazione)
        return false;
    m_dataset->entraRicerca();
    emit ricercaIniziata();
    return true;
}

// Any exception that is not a DbError shows its what() text. ConflittoRiga is tested before the
// codes because it is itself a DbError. After that, a duplicate or unique-key error gives
// Duplicato, a foreign-key error gives InUso, and a failed deletion gives CancellazioneFallita.
// Anything else shows the error's own userMessage().
void AzioniDataset::mostraErrore(QWidget* finestra, const std::exception& errore, bool cancellazione)
{
    const auto* e = dynamic_cast<const db::DbError*>(&errore);
    if (!e) {
        Messaggi::errore(finestra, QString::fromUtf8(errore.what()));
        return;
    }
    if (const auto* conflitto = dynamic_cast<const ConflittoRiga*>(e)) {
        mostraConflitto(finestra, *conflitto);
        return;
    }
    if (e->hasCode(db::codes::DuplicateValue) || e->hasCode(db::codes::UniqueKey)) {
        Messaggi::errore(finestra, Duplicato);
    } else if (e->hasCode(db::codes::ForeignKey)) {
        Messaggi::errore(finestra, InUso);
    } else if (cancellazione) {
        Messaggi::errore(finestra, CancellazioneFallita);
    } else {
        Messaggi::errore(finestra, e->userMessage());
    }
}
