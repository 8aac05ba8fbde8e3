#pragma once

#include "Banco.h"
#include "Value.h"

#include <QString>
#include <QStringList>
#include <memory>

class QObject;
class QWidget;
class FinestraDocumentoMagazzino;
namespace db {
class Transaction;
}
class Dataset;
class TfrmMaster;

// The operations the bench measures on a shop's archive, each through the program as a clerk works it (the main
// window started as main() starts it, windows opened through the dispatcher, real keys and clicks offscreen) and as
// the bare database doing the same work (plain statements through the data layer). The inputs (bar codes, prefixes,
// keys near the end of a list) are taken from the archive itself, so the same operations run on the demo shop and
// on the shop at scale.
class OperazioniBanco
{
public:
    struct Opzioni
    {
        QString cartella;
        int riscaldamento = 2;
        int ripetizioni = 7;
        // The numbers of the operations to run; empty: all.
        QList<int> solo;
    };

    explicit OperazioniBanco(Opzioni opzioni);
    ~OperazioniBanco();

    // Runs the chosen operations and prints the table; returns false when one of them failed (not when a time
    // target was missed: times are reported, not judged here).
    bool esegui();

private:
    [[nodiscard]] bool scelta(int numero) const;
    void avvio();
    void memoria();
    void codiceBarre();
    void selettore();
    void elencoArticoli();
    void posizioneArticoli();
    void movimentoArticoli();
    void rigaVendita();
    void movimentoVendite();
    void ricercaClienti();

    // The program's main window, started once after the start-up measures and kept for the other operations.
    void avviaPrincipale();
    // The child window of a menu command, opened through the dispatcher.
    QWidget* apri(const QString& menu, const QString& voce);
    // A stock document window of "Magazzino +" on the last document of the year, its details page showing.
    FinestraDocumentoMagazzino* apriUltimoDocumento(const QString& voce);
    // How many sizes the archive holds (counted once: the operations add none), and a column of the size at
    // `posizione` in key order.
    qint64 numeroMisure();
    db::Value misuraAlPunto(db::Transaction& lettura, const QString& colonna, qint64 posizione);
    static void chiudi(QWidget* finestra);
    // Rows read so far by every dataset of the window (the framework's fetches).
    static qint64 prese(const QObject* finestra);
    // `mosse` clicks on the window's "Successivo", each shown before the next; the rows its datasets read meanwhile.
    static qint64 mosseSuccessivo(QWidget* finestra, const Dataset* principale, int mosse);
    db::Connection& connessione();
    // What the keys or clicks of an operation cost by themselves in the same window: a plain box connected to
    // nothing, a plain button. No program can go below it; the note sets the operation's time beside it.
    void pavimentoTasti(QWidget* finestra, const QString& operazione, const QString& testo);
    void pavimentoClic(QWidget* finestra, const QString& operazione, int clic);
    // One more run of the program's side of `o`, outside the times, noting the widgets it painted per step and the
    // records it read by table.
    void annotaPitture(const Banco::Operazione& o, int passi, const QString& passo);
    // The bare side of a search typed key by key: `sql`, with :P, run for each prefix of `testo`; the rows read.
    qint64 perOgniTasto(const QString& sql, const QString& testo);
    // Measures an operation typing `testo` into `finestra`, notes its paintings and its keys alone, and closes it.
    void misuraDigitazione(const Banco::Operazione& o, QWidget* finestra, const QString& numero, const QString& testo);
    // A message the program showed during an operation is noted beside it: it should have shown none.
    void controllaMessaggi(const QString& operazione);

    Opzioni m_opzioni;
    qint64 m_misure = -1;
    std::unique_ptr<TfrmMaster> m_principale;
    std::unique_ptr<Banco> m_banco;
};
