#pragma once

#include "IstruzioneSelect.h"
#include "Statement.h"
#include "Transaction.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The statement a list shows, as a printout needs it: the SQL as executed (links and criteria included) without
// the list's ORDER BY, its parameter values, and the ordering apart (IstruzioneSelect puts it back, qualified).
struct IstruzioneDati
{
    QString sql;
    db::Params parametri;
    QString colonnaOrdine;
    bool discendente = false;
};

// A query of a data window, with no widgets: its rows, the current row, its state and the edits of that row.
// An SQL declared "FOR UPDATE" makes the dataset editable on the first table of its FROM; saving writes INSERT,
// UPDATE (only the columns the user changed) and DELETE by key in the window's read-write transaction and commits.
// Columns the statement computes or reads from other tables are never written. Links, criteria and ordering are
// added to the statement at its top level (IstruzioneSelect), whatever its shape. Rows are read lazily through a
// read-only transaction, which survives the commits of the other.
class Dataset : public QObject
{
    Q_OBJECT

public:
    enum class Stato
    {
        Inattivo,
        Consultazione,
        Modifica,
        Inserimento,
        Cancellazione,
        Ricerca
    };
    enum class Operazione
    {
        Modifica,
        Inserimento,
        Cancellazione
    };

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // --- declaration ---
    void impostaSql(const QString& sql);
    void impostaTransazioni(db::Transaction* scrittura, db::Transaction* lettura);
    void impostaChiavi(const QStringList& colonne) { m_chiavi = maiuscole(colonne); }
    void impostaGeneratore(const QString& colonna, const QString& generatore);
    // Rows of this dataset follow the current row of `master`: each pair is (this column, master column).
    void legaMaster(Dataset* master, const QList<QPair<QString, QString>>& colonne);
    // The parameter ":nome" of the SQL takes the value of `colonna` in the current row of `sorgente`, and the
    // dataset reopens when that row moves.
    void legaParametro(const QString& nome, Dataset* sorgente, const QString& colonna);
    // A fixed value for a parameter of the SQL, taken at the next opening.
    void impostaParametro(const QString& nome, const db::Value& valore);
    // A list of choices that depends on the current row (the shelves of its warehouse) is read again when a move
    // reaches a row with other values for it; rows sharing them keep what was read. Reopening the row it follows
    // still reads it again.
    void impostaRiletturaAlCambio(bool attiva) { m_riletturaAlCambio = attiva; }
    void impostaPredefinito(const QString& colonna, const db::Value& valore);
    void impostaMaiuscole(const QStringList& colonne);
    void impostaVuotoNullo(const QStringList& colonne);
    // Columns the database computes itself at every save (stock values, totals): a save never writes them, so
    // what the database wrote there meanwhile is no conflict; the row read back after the save shows them.
    void impostaCalcolateDalDatabase(const QStringList& colonne);
    [[nodiscard]] bool calcolataDalDatabase(const QString& colonna) const
    {
        return m_calcolateDalDatabase.contains(colonna.toUpper());
    }
    void impostaOrdinabili(const QStringList& colonne) { m_ordinabili = maiuscole(colonne); }
    void impostaRicercabili(const QStringList& colonne) { m_ricercabili = maiuscole(colonne); }
    void impostaEtichetta(const QString& colonna, const QString& testo)
    {
        m_etichette.insert(colonna.toUpper(), testo);
    }
    // Extra lines under "Sei sicuro di voler cancellare la registrazione corrente?".
    void impostaRigheConfermaCancellazione(const QStringList& righe) { m_righeConferma = righe; }

    [[nodiscard]] bool modificabile() const { return m_modificabile; }
    // The table saves write, and the alias the statement gives it (empty when none).
    [[nodiscard]] const QString& tabella() const { return m_istruzione.tabella(); }
    [[nodiscard]] const QString& aliasTabella() const { return m_istruzione.alias(); }
    [[nodiscard]] const QStringList& chiavi() const { return m_chiavi; }
    [[nodiscard]] bool maiuscola(const QString& colonna) const { return m_maiuscole.contains(colonna.toUpper()); }
    [[nodiscard]] bool ordinabile(const QString& colonna) const { return m_ordinabili.contains(colonna.toUpper()); }
    [[nodiscard]] bool ricercabile(const QString& colonna) const;
    [[nodiscard]] QString etichetta(const QString& colonna) const;
    [[nodiscard]] const QStringList& righeConfermaCancellazione() const { return m_righeConferma; }
    [[nodiscard]] Dataset* master() const { return m_master; }

    // --- opening and rows ---
    void apri();
    void chiudi();
    // Reads again and goes back to the same row by key.
    void riapri();
    [[nodiscard]] bool aperto() const { return m_stato != Stato::Inattivo; }
    [[nodiscard]] Stato stato() const { return m_stato; }
    // A row is being edited, inserted or marked for deletion.
    [[nodiscard]] bool inAttesa() const
    {
        return m_stato == Stato::Modifica || m_stato == Stato::Inserimento || m_stato == Stato::Cancellazione;
    }

    // A list ordered by one column, with a key, holds a window of its rows, not the list from its first row:
    // reaching a row opens the window around it by key (rows from its ordering value on, read forwards, and rows
    // before it, read by the reverse ordering), the window grows at both ends as the list scrolls, and rows far
    // from where the user is are dropped and read again by key when needed. Row indices are indices into the
    // window. Lists without ordering or key hold every row they read, from the first.
    // Rows held; more may follow (lazily, as a list scrolls).
    [[nodiscard]] int righeCaricate() const { return int(m_righe.size()); }
    [[nodiscard]] bool altreRighe() const { return !m_avanti.finita(); }
    // Rows of the list stand before the first row held.
    [[nodiscard]] bool altrePrima() const { return !m_inizioLista; }
    // Rows read when the list opens (100 unless set): a list that shows fewer (a selector's drop-down) reads fewer at
    // each key typed into it.
    void impostaPrimaLettura(int righe) { m_primaLettura = std::max(1, righe); }
    // Fetches up to `quante` more rows at the end; returns how many arrived. Nothing is dropped: for work that
    // goes through the rows by index.
    int caricaAltre(int quante);
    // The same as a list scrolls on: rows far above are dropped (righeTolte), the current row among them.
    int scorriAvanti(int quante);
    // Fetches up to `quante` rows before the first one held; returns
    // how many arrived, put before the others (righeAnteposte). Rows far below may be dropped.
    int caricaPrima(int quante);
    // Every row from the list's first, for work that goes through the whole list.
    int caricaTutte();
    [[nodiscard]] bool vuoto() const { return m_righe.empty(); }
    [[nodiscard]] int rigaCorrente() const { return m_corrente; }
    void vaiA(int riga);
    void primo();
    void precedente() { vaiA(m_corrente - 1); }
    void successivo();
    // The list's last row, read by the reverse ordering: the rows before it are not read.
    void ultimo();
    // While rigaCambiata() is emitted because the current row was among rows dropped far from where the list
    // is being looked at: the row moved to the nearest one held, and views need not bring it into sight.
    [[nodiscard]] bool rigaSpostataDalTaglio() const { return m_spostataDalTaglio; }
    [[nodiscard]] bool primaRiga() const { return m_inizioLista && m_corrente <= 0; }
    [[nodiscard]] bool ultimaRiga() const { return !altreRighe() && m_corrente >= int(m_righe.size()) - 1; }
    // Moves to the first row whose column equals the value; false (and no move) when none.
    bool posiziona(const QString& colonna, const db::Value& valore);
    // Moves to the row with that key, opening the window around it when it is not held; false (and no move)
    // when the list has no such row.
    bool posizionaChiave(const db::Row& chiave);
    // Moves to the first row, in the list's order, whose ordering column begins with `testo`: one indexed query
    // finds its key, then the window opens around it. False (and no move) when no row matches.
    bool posizionaPrefisso(const QString& testo);
    // Moves to the first row, in the list's order, whose columns match `valori` all together: a whole-number column
    // equal to its value, a text column beginning with it whatever the case, any other column equal to it read as
    // its edit box reads it. One indexed query finds the row's key, then the window opens around it. False (and no
    // move) when no row matches, a column is unknown or a value cannot be read.
    bool posizionaCorrispondenza(const QList<QPair<QString, QString>>& valori);
    // Rows the dataset has read from the database since it was made, to check that reaching a row stays bounded.
    [[nodiscard]] qint64 righeLette() const { return m_righeLette; }
    // The statement the list runs (links, criteria and ordering included), to check its plan.
    [[nodiscard]] QString sqlElenco(db::Params* parametri = nullptr) const;
    // The statement caricaPrima() runs to read the values before the first row's by the reverse ordering (after
    // the rows sharing the first row's value), to check its plan; empty when no row stands before.
    [[nodiscard]] QString sqlPrima(db::Params* parametri = nullptr) const;
    // The statement posizionaPrefisso() runs first (the first value with the prefix), to check its plan.
    [[nodiscard]] QString sqlPrefisso(db::Params* parametri = nullptr, const QString& testo = {}) const;
    // How many rows the list has, counted by the database without reading them.
    [[nodiscard]] qint64 conteggio();
    // Reads the current row again by its key (what a procedure just wrote into it), while browsing; the position,
    // the other rows stay as they are, and the datasets linked to it read again only when a value they are linked
    // by changed. False when there is nothing to read.
    bool rileggiCorrente();

    // --- columns and values ---
    [[nodiscard]] QStringList colonne() const;
    [[nodiscard]] db::ColumnInfo infoColonna(const QString& colonna) const;
    [[nodiscard]] int indiceColonna(const QString& colonna) const;
    // The value in the current row (the edited value while editing or inserting).
    [[nodiscard]] db::Value valore(const QString& colonna) const;
    [[nodiscard]] db::Value valoreRiga(int riga, const QString& colonna) const;
    [[nodiscard]] const db::Row* riga(int indice) const;
    // Only while editing or inserting: upper-case and blank-is-null columns are applied here.
    void impostaValore(const QString& colonna, const db::Value& valore);
    [[nodiscard]] bool modificato(const QString& colonna) const;
    // A field shows text that cannot be read as its column's kind: the row cannot be saved until it is mended.
    // `didascalia` names the field to the user.
    void segnaIlleggibile(const QString& colonna, const QString& didascalia, bool illeggibile);
    // The captions of the fields holding unreadable text, in the order they were typed.
    [[nodiscard]] QStringList campiIlleggibili() const;

    // How many times conferma() writes a save that met rows just changed by another workstation.
    static constexpr int TentativiSalvataggio = 5;

    // --- editing ---
    bool modifica();
    bool inserisci();
    bool segnaCancellazione();
    // Saves the pending edit, insertion or deletion and commits; on failure the transaction is rolled back,
    // the row keeps its state and db::DbError is thrown. An edit changes the row only where each column it
    // writes still holds what was read, and an edit or a deletion must change exactly one row; otherwise nothing
    // is written, the row is read again (shown as it now is, or taken out of the list when gone), the dataset goes
    // back to browsing and ConflittoRiga is thrown. A row another transaction holds past the lock timeout throws
    // ConflittoRiga too, and the row keeps its state so that the save can be tried again. A save whose writes
    // (its triggers' included) met a row another transaction changed and committed meanwhile is rolled back and
    // written again from the start, up to TentativiSalvataggio times, before it gives up the same way.
    void conferma();
    void annulla();
    [[nodiscard]] bool puoModificare() const;
    [[nodiscard]] bool puoInserire() const;
    [[nodiscard]] bool puoCancellare() const { return puoModificare(); }

    // --- ordering ---
    void ordina(const QString& colonna, bool discendente = false);
    [[nodiscard]] const QString& colonnaOrdine() const { return m_ordine; }
    [[nodiscard]] bool ordineDiscendente() const { return m_discendente; }

    // --- search ---
    void entraRicerca();
    void impostaCriterio(const QString& colonna, const QString& testo);
    [[nodiscard]] QString criterio(const QString& colonna) const { return m_criteriInCorso.value(colonna.toUpper()); }
    // Applies the criteria typed in search mode; throws CriterioRicerca::Errore for a criterion that cannot be read
    // (the dataset stays in search mode), and db::DbError when the database refuses them (the criteria in force
    // before come back and the list is read with them).
    void applicaRicerca();
    void togliRicerca();
    // Criteria are in force: its own, or those of a detail that restrict it.
    [[nodiscard]] bool filtrato() const;
    // The criteria in force as text, those typed on a detail that restricts it included, to be restored later with
    // ripristinaCriteri().
    [[nodiscard]] QString criteriComeTesto() const;
    void ripristinaCriteri(const QString& testo);
    // Criteria typed on a dataset linked to this one restrict this one to rows having a matching detail.
    void aggiungiDettaglioRicerca(Dataset* dettaglio);
    // The row of the declared statement (its own parameters included; links, criteria and ordering not) whose
    // columns hold these values, read by one query on them and kept out of the list: a lookup over a big table
    // shows its value so. Nothing when no row holds them.
    [[nodiscard]] std::optional<db::Row> leggiRiga(const db::Row& valori);

    // The statement as executed, for printing.
    [[nodiscard]] IstruzioneDati istruzione() const;
    // The same without the links to the master: with its criteria, the rows of every master row at once (a
    // summary that joins the details to its own list of masters).
    [[nodiscard]] IstruzioneDati istruzioneSenzaMaster() const;

signals:
    void statoCambiato(Dataset::Stato stato);
    void rigaCambiata();
    void righeAzzerate();
    void righeAggiunte(int prima, int ultima);
    // Rows arrived before the first one held: indices of the others grew by `quante`.
    void righeAnteposte(int quante);
    // Rows about to be dropped from the window, and then dropped.
    void righeDaTogliere(int prima, int ultima);
    void righeTolte(int prima, int ultima);
    void rigaInserita(int riga);
    void rigaRimossa(int riga);
    void rigaAggiornata(int riga);
    void valoreCambiato(const QString& colonna);
    // A new row was started: windows set the values that depend on the moment here.
    void nuovaRiga();
    void dopoConferma(Dataset::Operazione operazione);
    void filtroCambiato(bool filtrato);
    // The current row was read again and these columns, some of which others are linked by, changed.
    void rigaRiletta(const QSet<QString>& colonne);

private:
    static QStringList maiuscole(const QStringList& l);
    void impostaStato(Stato s);
    void esegui(const db::Row* chiaveDaRitrovare);
    // The declared statement, with the values of its own parameters (fixed and linked to another dataset).
    IstruzioneSelect istruzioneBase(db::Params& parametri) const;
    // The same with the master links and the search criteria in force (own and of details).
    IstruzioneSelect costruisciIstruzione(db::Params& parametri, bool conMaster = true) const;
    QString costruisciSql(db::Params& parametri, bool conOrdine, bool conMaster = true) const;
    // `qualificate`: every column named with its table, for a sub-query inside another statement.
    QString condizioniRicerca(const QHash<QString, QString>& criteri, bool qualificate, int& contatore,
                              db::Params& parametri) const;
    // The table the database reports for a result column, once the dataset has been opened.
    [[nodiscard]] QString relazione(const QString& colonna) const;
    // The column is the write table's own, so a save may write it.
    [[nodiscard]] bool scrivibile(const QString& colonna) const;
    db::Row chiaveCorrente() const;
    std::optional<db::Row> rileggiRiga(const db::Row& chiave);
    // Writes the pending edit, insertion or deletion in the started transaction, without committing; returns how
    // many rows it changed (see conferma()).
    quint64 scriviModifiche(Stato operazione, const db::Row& chiaveOriginale);
    // Runs an UPDATE or DELETE of one row and returns how many rows it changed (see conferma()).
    quint64 scriviRiga(const QString& sql, const db::Params& parametri, const db::Row& chiave);
    [[nodiscard]] bool rigaBloccata(const db::Row& chiave);
    [[nodiscard]] bool rigaSparita(const db::Row& chiave);
    // After a save that changed no row: shows the row as it now is, or takes it out, and throws ConflittoRiga.
    [[noreturn]] void rileggiDopoConflitto(const db::Row& chiave);
    // "K1 = :K_0 AND K2 = :K_1 ..." for a key, its values added to `parametri`; with `istruzione` the columns are
    // named as that statement needs them.
    QString condizioneChiave(const db::Row& chiave, db::Params& parametri,
                             const IstruzioneSelect* istruzione = nullptr) const;
    // Reads the rows again for the row of `sorgente` (none: for the rows it follows); unless `sempre`, only when
    // the values it takes from them changed, if so declared.
    void seguiMaster(const Dataset* sorgente, bool sempre = true);
    void seguiSeLegato(const QSet<QString>& colonne);
    // The values of the rows this dataset follows that its statement takes (links to a master and parameters).
    std::vector<db::Value> valoriLegati() const;
    db::Transaction& lettura();

    // The list's order is its ordering column, then its key: rows sharing an ordering value follow each other by
    // key, so any row is a place the list can be cut at and read again from, however many rows share its value.
    // One statement of a stretch of the list: rows whose ordering column compares with `valore` by `operatore`
    // (">", ">=", "<", "<=", "IS NOT NULL"; empty: every row), ordered by it; or, for a group (`gruppo`), the rows
    // whose ordering column is `valore` ("=" or "IS NULL"), in key order, after (or before) `chiave` when given.
    // A group is first read as it comes, through the column's index, and put in key order here; one larger than a
    // block is read again ordered by key (`perChiave`): the database then walks the key's index.
    struct Tratto
    {
        QString operatore;
        db::Value valore;
        bool discendente = false;
        bool gruppo = false;
        std::optional<db::Row> chiave;
        bool inclusa = false; // the row with `chiave` is part of the stretch
        bool perChiave = false;
    };
    // A reading of the list in one direction: the open cursor, the stretches still to open, rows ready and the rows
    // of an ordering value still arriving from a stretch over values (they are put in key order once all came,
    // and read again as a group of their own, by key and in blocks, when there are more than a block of them).
    struct Lettura
    {
        std::unique_ptr<db::Statement> cursore;
        Tratto aperto;
        std::vector<Tratto> tratti;
        std::deque<db::Row> pronte;
        std::vector<db::Row> gruppo;
        bool perChiave = true; // rows of one ordering value are put in key order
        std::vector<db::Value> grandi; // values found shared by more than a block of rows
        [[nodiscard]] bool finita() const { return !cursore && tratti.empty() && pronte.empty() && gruppo.empty(); }
    };
    // The window can move: an ordering column, a key, and a statement whose conditions can be added to.
    [[nodiscard]] bool finestraMobile() const;
    // Firebird puts NULLs first ascending and last descending: the reverse ordering gives exactly the reverse list.
    // The rows from the row `riga` on (`inclusa`) or after it, in the order `discendente`.
    [[nodiscard]] std::vector<Tratto> trattiDa(const db::Row& riga, bool inclusa, bool discendente) const;
    // The rows whose ordering value comes after `valore` in the order `discendente`; `conNulli`: the NULLs too
    // when they come after it.
    [[nodiscard]] static std::vector<Tratto> trattiDopoValore(const db::Value& valore, bool discendente,
                                                              bool conNulli);
    [[nodiscard]] std::vector<Tratto> trattiAvanti(const db::Row& riga, bool inclusa) const
    {
        return trattiDa(riga, inclusa, m_discendente);
    }
    // The rows before `riga`, in the reverse order.
    [[nodiscard]] std::vector<Tratto> trattiIndietro(const db::Row& riga) const
    {
        return trattiDa(riga, false, !m_discendente);
    }
    // `prime`: at most that many rows (0: all).
    QString sqlTratto(const Tratto& tratto, int prime, db::Params& parametri) const;
    std::unique_ptr<db::Statement> apriTratto(const Tratto& tratto, int prime);
    // The next row of a reading.
    bool leggiAvanti(Lettura& lettura, db::Row& riga);
    void chiudiGruppo(Lettura& lettura) const;
    [[nodiscard]] bool primaPerChiave(const db::Row& a, const db::Row& b) const;
    // Up to `quante` rows of the stretches, in their order. `fine`: no row follows them.
    std::vector<db::Row> leggiIndietro(std::vector<Tratto> tratti, int quante, bool& fine);
    int leggiBlocco(int quante);
    [[nodiscard]] int indiceChiave(const db::Row& chiave, int da = 0) const;
    [[nodiscard]] bool stessaChiave(const db::Row& a, const db::Row& b) const;
    [[nodiscard]] db::Value valoreOrdine(const db::Row& riga) const { return riga.value(m_ordine); }
    // Opens the window on the row `riga` (its key and ordering value, as the database has them now); false when
    // the list has no such row, and then nothing changed. `avvisa`: the views and linked datasets are told.
    bool apriFinestra(const db::Row& riga, bool avvisa = true);
    // Opens the window on the first row of the stretches `avanti` when `giusta` accepts it, with the rows of
    // `indietro` before it.
    bool apriFinestra(std::vector<Tratto> avanti, std::vector<Tratto> indietro,
                      const std::function<bool(const db::Row&)>& giusta, bool avvisa);
    [[nodiscard]] static Tratto trattoGruppo(const db::Value& valore, bool discendente);
    // Drops rows beyond the window's bound, from the top or the bottom.
    void togliSopra();
    void togliSotto();
    // "SELECT FIRST 1 <key>" of the first row, in the list's order, meeting `condizione`; `soloValore`: its
    // ordering value instead, found by the ordering alone.
    [[nodiscard]] QString sqlPrimaChiave(db::Params& parametri, const QString& condizione,
                                         bool soloValore = false) const;
    std::optional<db::Row> primaChiave(const QString& sql, const db::Params& parametri);

    IstruzioneSelect m_istruzione;
    bool m_modificabile = false;
    db::Transaction* m_scrittura = nullptr;
    db::Transaction* m_lettura = nullptr;
    QStringList m_chiavi;
    QString m_colonnaGeneratore;
    QString m_generatore;
    QPointer<Dataset> m_master;
    QList<QPair<QString, QString>> m_legamiMaster;
    struct LegameParametro
    {
        QString nome;
        QPointer<Dataset> sorgente;
        QString colonna;
    };
    QList<LegameParametro> m_legamiParametro;
    bool m_riletturaAlCambio = false;
    // valoriLegati() when the rows were last read; none while closed.
    std::optional<std::vector<db::Value>> m_valoriLetti;
    // Columns of this dataset that other datasets are linked by.
    QSet<QString> m_colonneLegate;
    QHash<QString, db::Value> m_parametri;
    QHash<QString, db::Value> m_predefiniti;
    QSet<QString> m_maiuscole;
    QSet<QString> m_vuotoNullo;
    QSet<QString> m_calcolateDalDatabase;
    QStringList m_ordinabili;
    QStringList m_ricercabili;
    QHash<QString, QString> m_etichette;
    QStringList m_righeConferma;
    QList<QPointer<Dataset>> m_dettagliRicerca;

    Stato m_stato = Stato::Inattivo;
    std::vector<db::Row> m_righe;
    std::vector<db::ColumnInfo> m_colonne;
    std::shared_ptr<const QStringList> m_nomi;
    // The reading after the last row held, continued as the list scrolls on.
    Lettura m_avanti;
    // The first row held is the list's first.
    bool m_inizioLista = true;
    bool m_spostataDalTaglio = false;
    qint64 m_righeLette = 0;
    int m_primaLettura;
    int m_corrente = -1;
    db::Row m_buffer;
    QSet<QString> m_assegnate;
    QList<QPair<QString, QString>> m_illeggibili; // (column, caption)
    QString m_ordine;
    bool m_discendente = false;
    QHash<QString, QString> m_criteri;        // in force
    QHash<QString, QString> m_criteriInCorso; // being typed in search mode
    Stato m_statoPrimaRicerca = Stato::Consultazione;
};
