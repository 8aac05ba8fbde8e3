#pragma once

#include "FinestraElencoDettagli.h"
#include "InserimentoRapidoRighe.h"

#include <QHash>
#include <functional>
#include <optional>

class AzioniDataset;
class CampoLookup;
class CampoTesto;
class GrigliaDati;
class ModuloCampi;
class QGroupBox;
class Sessione;

// A stock document of the working year (a purchase, a sale): a header with a party and the totals the database
// keeps, and lines entered by bar code, by the size selector or through the article selection window, their amounts
// recomputed as the user types. The database mirrors the document as a stock movement; after each save of the
// header or of a line the header is read again by its key, the same document current.
class FinestraDocumentoMagazzino : public FinestraElencoDettagli
{
    Q_OBJECT

public:
    Dataset* Righe = nullptr;
    Dataset* ArticoliMisure = nullptr;

    [[nodiscard]] InserimentoRapidoRighe* inserimentoRapido() const { return m_rapido; }
    [[nodiscard]] AzioniDataset* azioniRighe() const { return m_azioniRighe; }
    [[nodiscard]] GrigliaDati* grigliaRighe() const { return m_grigliaRighe; }
    [[nodiscard]] QGroupBox* gruppoRighe() const { return m_gruppoRighe; }
    [[nodiscard]] CampoLookup* controparte() const { return m_controparte; }

    // The line's amounts from the boxes as typed, as after a size was copied. Nothing unless the line is open; a
    // box that cannot be read stops it silently, keeping what this pass assigned. Returns the caption of that box
    // (empty when it ran through).
    QString ricalcolaRiga() { return ricalcola({}); }

protected:
    FinestraDocumentoMagazzino(const QString& titolo, QWidget* parent);

    // Captions of columns, as the fields and messages name them.
    static void etichette(Dataset* dataset, const QList<QPair<const char*, const char*>>& voci);

    // The parties (suppliers, customers): a big table read by key to show a value, searched as typed on `nome`.
    // Declared before the documents, so that the first document shown can read its party.
    Dataset* creaControparti(const QString& tabella, const QString& nome);
    // The documents of the working year (key ANNO, DATA, CODICE from `generatore`). A new one is dated today and
    // takes the stock reason of the option `opzioneCausale`; its party is `colonnaControparte`. `totali` and the
    // movement are the database's, and so are `scritteAltrove`: columns other parts of the program write.
    Dataset* creaTestate(const QString& tabella, const QString& generatore, const QString& colonnaControparte,
                         const QString& opzioneCausale, const QStringList& totali,
                         const QStringList& scritteAltrove = {});
    // The lines, linked to their document by `colonnaDocumento`. A new line takes the header's party (when it has
    // one), movement and reason.
    Dataset* creaRighe(const QString& tabella, const QString& colonnaDocumento, const QString& generatore);
    // N° and date at the right of the top bar.
    void creaNumeroData();
    // The header's party: chosen (or taken away) only while the document is made, its `nome` copied into
    // `descrizione`; its list read again when dropped after the party's window raised `modificati`.
    CampoLookup* creaLookupControparte(ModuloCampi& campi, int riga, int coppia, const QString& descrizione,
                                       const QList<ColonnaGriglia>& colonne, int estensione,
                                       const QString& didascalia, bool Sessione::*modificati);
    // The header's totals down column `coppia` from `riga`, read-only, the last one larger and bold.
    QList<CampoTesto*> creaTotali(ModuloCampi& campi, int riga, int coppia, const QStringList& colonne);

    // What a window puts in its line editor after the bar-code strip. Its first two columns of pairs stretch.
    struct EditorRighe
    {
        // The copy and selection of the strip (lines, actions, the recomputation after a copy and the box the
        // scan leaves the focus in, the first of `ordine`, are filled in here).
        InserimentoRapidoRighe::Dichiarazione dichiarazione;
        // The boxes after the selector in their tab order; leaving the last one saves the line.
        QList<QWidget*> ordine;
        // The boxes whose keys recompute the line, by column.
        QList<QPair<QString, CampoTesto*>> importi;
        // The amounts the recomputation writes: criteria in search mode, read-only and skipped by Tab otherwise.
        QList<CampoTesto*> calcolati;
    };
    // The details page: the header's fields made by `testata` over the documents (it returns the field a new
    // document starts from), the short and long notes from row `rigaNote` across the first three pairs (leaving the
    // long ones saves the header), then the group of the lines titled `titoloRighe`: bars, list and editor, the
    // window's boxes made by `editor`.
    void componiDettagli(const std::function<CampoTesto*(ModuloCampi&)>& testata, int rigaNote,
                         const QString& titoloRighe, const std::function<EditorRighe(ModuloCampi&)>& editor);

    // The recomputation, started by a key in the box of `daColonna` (empty: after a copy or a selection).
    virtual QString ricalcola(const QString& daColonna) = 0;
    // Before a line is saved: the amounts once more from the boxes; a caption of a box that cannot be read stops it.
    virtual QString ricalcolaPrimaDiConfermare() { return ricalcola({}); }
    // What a recomputation box shows, read as its column reads it; nothing for a blank or unreadable text.
    [[nodiscard]] std::optional<db::Value> importo(const QString& colonna) const;
    [[nodiscard]] QString didascaliaImporto(const QString& colonna) const;
    [[nodiscard]] CampoTesto* campoImporto(const QString& colonna) const { return m_importi.value(colonna); }
    [[nodiscard]] bool rigaAperta() const;

private:
    void creaGruppoRighe(QWidget* pagina, const QString& titolo, const std::function<EditorRighe(ModuloCampi&)>& editor);
    void dopoSalvataggio();
    bool controllaRiga();

    Dataset* m_testate = nullptr;
    Dataset* m_controparti = nullptr;
    QString m_nomeControparte;
    QString m_colonnaControparte;
    InserimentoRapidoRighe* m_rapido = nullptr;
    AzioniDataset* m_azioniRighe = nullptr;
    GrigliaDati* m_grigliaRighe = nullptr;
    QGroupBox* m_gruppoRighe = nullptr;
    CampoLookup* m_controparte = nullptr;
    QHash<QString, CampoTesto*> m_importi;
};
