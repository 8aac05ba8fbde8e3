#pragma once

#include "Connection.h"
#include "Dataset.h"
#include "Impostazioni.h"
#include "IndexStatistics.h"
#include "OpzioniArchivio.h"

#include <QObject>
#include <memory>
#include <optional>

class QWidget;

namespace db {
class DbError;
class SchemaRunner;
} // namespace db

// The program's database session and the state the main window shares with every window: the one connection,
// the settings file, the working year and its list, the refresh flags of the archives, and the two panels
// (information and key help) that the active window writes into.
class Sessione : public QObject
{
    Q_OBJECT

public:
    explicit Sessione(const QString& cartellaProgramma, QObject* parent = nullptr);
    ~Sessione() override;

    // The session of the running program (the last one created and not yet destroyed).
    static Sessione* corrente();
    // A window's query parameter (":ANNO") follows the working year on screen; without a session it is null.
    static void legaAnnoEsercizio(Dataset* dataset, const QString& parametro = QStringLiteral(":ANNO"));

    [[nodiscard]] const QString& cartellaProgramma() const { return m_cartella; }
    // A picture path as stored: a relative one stands in the program's folder (the folder may move with its
    // archive); a full one is taken as it is. Without a session a relative path is left as it is.
    [[nodiscard]] static QString percorsoFile(const QString& percorso);
    Impostazioni& impostazioni() { return m_impostazioni; }
    db::Connection& connessione() { return m_connessione; }
    [[nodiscard]] bool connessa() const { return m_connessione.isOpen(); }
    // The profile every other attachment of the program (reports) is made from.
    [[nodiscard]] db::ConnectionProfile profilo() const { return m_impostazioni.profiloConnessione(); }

    // Reads Opzioni.INI: the working year and the database settings.
    void LeggiOpzioni();
    // Writes the working year to Opzioni.INI.
    bool ScriviOpzioni();
    // Connects when not connected, then upgrades an older archive, showing meanwhile that it is busy. On failure:
    // "Impossibile connettersi all'archivio del programma!!!" (with a second line when the reason is one the shop
    // can act on: the archive's version or upgrade, a server that does not answer or refuses the password) and
    // false; the program stays usable. When an interrupted upgrade had to be put back first, it says so.
    bool ConnettiArchivio(QWidget* parent = nullptr);
    void Disconnetti();

    // The working year as stored in Opzioni.INI; the year on screen is annoCorrente().
    [[nodiscard]] int AnnoEsercizio() const { return m_annoEsercizio; }
    void impostaAnnoEsercizio(int anno) { m_annoEsercizio = anno; }
    // The year list: the rows of ANNO; its current row is the working year every window links to.
    Dataset& Anni() { return m_anni; }
    // The ANNO of the year list's current row; 0 when the list is empty or closed.
    [[nodiscard]] int annoCorrente() const;

    // The program's option in column `colonna` of VALORIDEFAULT (not a setting of Opzioni.INI): null when not
    // connected, when the archive cannot be read, or for a column the table does not have. The row is read once and
    // kept; it is read again on first use after a connection, a change of the year on screen, rileggiOpzioni(), or
    // any read-write commit on the session's connection since it was read (whatever changed it went through one).
    [[nodiscard]] db::Value opzione(const QString& colonna);
    // The options window saved the row: the next use reads it again.
    void rileggiOpzioni() { m_opzioni.reset(); }

    // Reads BARRAAIUTO of the options and announces whether the key-help panel is shown.
    void leggiBarraAiuto();

    // Refresh flags raised after saves and lowered by the lookups that re-read their lists.
    bool ClientiModificati = false;
    bool ArticoliModificati = false;
    bool FornitoriModificati = false;
    // The article selection window's last search.
    QString RicercaSelezioneArticoli;

    // The information panel (title of the active window or a status text) and the key-help panel.
    void mostraInformazioni(const QString& testo) { emit testoInformazioni(testo); }
    void mostraAiuto(const QString& testo) { emit testoAiuto(testo); }

signals:
    void connessioneAperta();
    void connessioneChiusa();
    void barraAiuto(bool visibile);
    void testoInformazioni(const QString& testo);
    void testoAiuto(const QString& testo);

private:
    void apriConnessione(QWidget* parent, const db::ConnectionProfile& profilo);
    int aggiornaArchivio(QWidget* parent, db::SchemaRunner& aggiornamento);
    static QString motivoConnessioneFallita(const db::DbError& errore, const db::ConnectionProfile& profilo);
    void ConnAfterConnect();

    QString m_cartella;
    Impostazioni m_impostazioni;
    db::Connection m_connessione;
    // Index statistics older than a week are recomputed after connecting, from the event loop.
    db::IndexStatistics m_statistiche{m_connessione};
    std::unique_ptr<db::Transaction> m_tran;
    std::unique_ptr<db::Transaction> m_tranLista;
    Dataset m_anni;
    int m_annoEsercizio = 0;
    std::optional<OpzioniArchivio> m_opzioni;
    // Commits on the connection when m_opzioni was read.
    quint64 m_commitOpzioni = 0;
};
