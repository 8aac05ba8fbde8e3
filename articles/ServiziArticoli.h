#pragma once

#include "Row.h"
#include "Value.h"

#include <QList>
#include <QPair>
#include <optional>

struct IstruzioneDati;
struct ScaffalePianta;

#include <QString>

namespace db {
class Transaction;
}

// The articles' work on the archive, apart from the rows their windows edit: new bar codes, the first size of a new
// article, the article's bar code following its sizes, and the rules of bar codes and coded prices.
// Each call works in the transaction it is given and throws db::DbError; committing or rolling back is the caller's,
// but for the coded prices, which commit size by size.
class ServiziArticoli
{
public:
    explicit ServiziArticoli(db::Transaction& transazione) : m_tx(transazione) {}

    // A bar code never handed out before (GENERA_CB_ARTICOLI, with the prefix of the options) with its EAN-13 check
    // digit; empty when the archive gives no body.
    [[nodiscard]] QString nuovoCodiceBarre();
    // The first size of `articolo`, a copy of it (CREA_PRIMA_MISURA); an article that has sizes keeps them as they are.
    void creaPrimaMisura(const db::Value& articolo);
    // `articolo`, when it has no bar code of its own, takes `codiceBarre`, just given to one of its sizes
    // (AGGIORNA_CB_ARTICOLI); no other article is touched.
    void aggiornaCodiceBarreArticolo(const db::Value& articolo, const QString& codiceBarre);

    // The size (C_ARTICOLO, C_ARTICOLO_DETT) whose bar code is `codice`, the first by DESCRIZIONE_MISURA (then by key)
    // when several share it; nothing when none. The code's index leads and the few matches are sorted: walking the
    // description's index and filtering it by the code would read the sizes' whole index.
    [[nodiscard]] std::optional<db::Row> misuraPerCodiceBarre(const QString& codice);
    [[nodiscard]] static QString sqlMisuraPerCodiceBarre();
    // The pair names a size of ARTICOLI_MISURE (one read by its key).
    [[nodiscard]] bool misuraEsiste(const db::Value& articolo, const db::Value& misura);

    // Every size of the articles `elenco` lists, in the list's order and then by key, takes the coded price of its net
    // purchase price and markup. Each size is committed on its own as it is written: on an error the sizes done stay
    // and the error is thrown. Returns the number of sizes written.
    int creaPrezziCodificati(const IstruzioneDati& elenco);

    // What the information window shows of a sellable size: DESCRIZIONE, MISURA, CODICEBARRE, CATEGORIA,
    // DES_FORNITORE, PREZZOPUBBLICO, QUANTITA, PERCORSOFOTO. The nearest row to `testo`: the first one, in the
    // order of the bar codes (then of the descriptions with size), whose code is at or after the text; the last one
    // when none follows; nothing for an empty text or an archive without codes. The article's own code counts with
    // the sizes' codes, as a scanner finds it. Each call reads a few rows by index.
    [[nodiscard]] std::optional<db::Row> informazioniPerCodiceBarre(const QString& testo);
    // The same by description with size (DESCRIZIONE_MISURA, then the size's code).
    [[nodiscard]] std::optional<db::Row> informazioniPerDescrizione(const QString& testo);

    // The warehouse and shelf pairs of a statement's rows (C_MAGAZZINO, C_SCAFFALE), in its order; a null code is 0.
    [[nodiscard]] QList<QPair<int, int>> coppieMagazzinoScaffale(const IstruzioneDati& righe);
    // A warehouse's name and plan picture; nothing when there is no such warehouse.
    [[nodiscard]] std::optional<QPair<QString, QString>> magazzino(int codice);
    // The shelves of a warehouse, by their code.
    [[nodiscard]] QList<ScaffalePianta> scaffali(int magazzino);

    // A bar code passes when its first twelve characters, if any, followed by their check digit give it back.
    [[nodiscard]] static bool codiceBarreValido(const QString& codice);
    // The coded price of a size from its net purchase price and markup. No coding is defined: it is the empty text.
    [[nodiscard]] static QString prezzoCodificato(const db::Value& prezzoAcquistoNetto, const db::Value& ricarico);

private:
    db::Transaction& m_tx;
};
