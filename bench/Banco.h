#pragma once

#include "Connection.h"

#include <QList>
#include <QString>
#include <functional>

// The measuring bench: each operation runs on two sides in the same process and on the same connection, the
// program's own classes ("ours") and the bare database doing the same work ("bare"). Warm-up runs are discarded,
// the sides alternate which goes first so that caches favour neither, and the median of the repeated runs is kept.
// Beside the time, the records the database read during each run (sequentially and by index, from the monitoring
// tables of the attachment) and the rows the side fetched, so that a scan shows even where it costs little time.
class Banco
{
public:
    // One side of an operation. `prepara` runs before each timed run and is not timed; `esegui` is the timed work
    // and returns the rows it fetched (for ours, the rows the framework's datasets read).
    struct Lato
    {
        std::function<void()> prepara;
        std::function<qint64()> esegui;
        // Runs after each timed run, not timed (a line cancelled, a window closed).
        std::function<void()> dopo;
        // The attachment whose reads count, when not the bench's own (a start-up opens its own); read before
        // `dopo`, and counted from zero when it is not open before the run.
        std::function<db::Connection*()> connessione;
    };

    struct Operazione
    {
        QString nome;
        QString obiettivo;
        // The greatest ratio ours/bare that meets the target; 0 when the operation has no ratio target.
        double rapportoMassimo = 1.5;
        Lato nostro;
        Lato nudo;
    };

    struct Risultato
    {
        QString nome;
        double nostroMs = 0;
        double nudoMs = 0;
        qint64 letteNostre = 0;
        qint64 sequenzialiNostre = 0;
        qint64 preseNostre = 0;
        qint64 letteNude = 0;
        qint64 sequenzialiNude = 0;
        qint64 preseNude = 0;
        QString obiettivo;
        double rapportoMassimo = 0;
        // A figure that stands alone (memory): shown in place of the times.
        QString valore;
        bool rispettato = true;
        bool errore = false;
        QString nota;
    };

    Banco(int riscaldamento, int ripetizioni);
    // The attachment the operations run on: the program's own connection.
    void impostaConnessione(db::Connection* connessione) { m_connessione = connessione; }

    // Runs the operation: warm-ups, then the interleaved timed runs. An exception of either side becomes the
    // result's note and the operation counts as failed.
    Risultato misura(const Operazione& operazione);
    // A result with a figure of its own (memory, a note), added to the table as it is.
    void aggiungi(const Risultato& risultato) { m_risultati << risultato; }

    // A line more under the last operation's figures.
    void annota(const QString& nota)
    {
        if (m_risultati.isEmpty())
            return;
        QString& note = m_risultati.last().nota;
        note = note.isEmpty() ? nota : note + u'\n' + nota;
    }

    [[nodiscard]] const QList<Risultato>& risultati() const { return m_risultati; }
    // The table, in fixed columns for a terminal and a README.
    [[nodiscard]] QString tabella() const;
    // Every operation ran without error (times are not judged).
    [[nodiscard]] bool senzaErrori() const;

private:
    struct Corsa
    {
        double ms = 0;
        qint64 lette = 0;
        qint64 sequenziali = 0;
        qint64 prese = 0;
    };
    Corsa corri(const Lato& lato);

    db::Connection* m_connessione = nullptr;
    int m_riscaldamento;
    int m_ripetizioni;
    QList<Risultato> m_risultati;
};
