#pragma once

#include "Dataset.h"

#include <QAction>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The keyboard and bar actions of a dataset: "Edita" (F2), "Nuovo" (F3), "Elimina" (F4), "Aggiorna" (F5),
// "Cancella" (F6) and, with a search bar, "Search" (F8); on a lower dataset the same with Shift. Each action is
// enabled only when its operation is possible, and the database errors become the program's messages.
class AzioniDataset : public QObject
{
    Q_OBJECT

public:
    // `ricerca`: with "Search" (F8; on a lower dataset a bar button without key).
    AzioniDataset(Dataset* dataset, QWidget* finestra, bool inferiore = false, bool ricerca = false);

    [[nodiscard]] Dataset* dataset() const { return m_dataset; }
    QAction* edita() const { return m_edita; }
    QAction* nuovo() const { return m_nuovo; }
    QAction* elimina() const { return m_elimina; }
    QAction* aggiorna() const { return m_aggiorna; }
    QAction* cancella() const { return m_cancella; }
    QAction* cerca() const { return m_cerca; }
    // "Rileggi": the list read again from the database, on the same row (no key).
    QAction* rileggi() const { return m_rileggi; }

    // The actions answer their keys only while `attive` (a window whose keys always act on one dataset
    // switches off the others).
    void impostaTastiAttivi(bool attivi);
    // Every action off whatever the dataset's state (another dataset of the window has a row pending).
    void impostaBloccate(bool bloccate);
    [[nodiscard]] bool bloccate() const { return m_bloccate; }

    // The operations behind the actions, also for buttons and code.
    bool eseguiModifica();
    bool eseguiInserimento();
    bool eseguiCancellazione();
    // Saves (asking first for a deletion) or, in search mode, applies the criteria. True when it went through.
    bool eseguiConferma();
    void eseguiAnnulla();
    bool eseguiRicerca();

    // Runs before a row is saved; returning false keeps the row in its state (a window's own checks).
    void impostaControlloPrimaDiConfermare(std::function<bool()> controllo) { m_controllo = std::move(controllo); }
    // Runs before an edit, an insertion or a deletion starts, from a key, a button or code; returning false leaves
    // the dataset as it was, before anything can be typed (a row the window does not let the user change).
    void impostaControlloPrimaDi(Dataset::Operazione operazione, std::function<bool()> controllo)
    {
        m_controlliPrima[int(operazione)] = std::move(controllo);
    }

    // Shows the message of a database error the way every data window does; `cancellazione` when deleting.
    static void mostraErrore(QWidget* finestra, const class std::exception& errore, bool cancellazione);

signals:
    // An insertion started (the window moves the focus to its first field).
    void inserimentoIniziato();
    void ricercaIniziata();

private:
    void aggiornaStato();
    QAction* crea(const QString& testo, const QString& suggerimento, int tasto);

    Dataset* m_dataset;
    QPointer<QWidget> m_finestra;
    bool m_inferiore;
    QAction* m_edita;
    QAction* m_nuovo;
    QAction* m_elimina;
    QAction* m_aggiorna;
    QAction* m_cancella;
    QAction* m_cerca = nullptr;
    QAction* m_rileggi;
    bool m_bloccate = false;
    std::function<bool()> m_controllo;
    std::function<bool()> m_controlliPrima[3];
    [[nodiscard]] bool consentita(Dataset::Operazione operazione) const;
};
