#pragma once

#include "Value.h"

struct IstruzioneDati;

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

    // Every size of the articles `elenco` lists, in the list's order and then by key, takes the coded price of its net
    // purchase price and markup. Each size is committed on its own as it is written: on an error the sizes done stay
    // and the error is thrown. Returns the number of sizes written.
    int creaPrezziCodificati(const IstruzioneDati& elenco);

    // A bar code passes when its first twelve characters, if any, followed by their check digit give it back.
    [[nodiscard]] static bool codiceBarreValido(const QString& codice);
    // The coded price of a size from its net purchase price and markup. No coding is defined: it is the empty text.
    [[nodiscard]] static QString prezzoCodificato(const db::Value& prezzoAcquistoNetto, const db::Value& ricarico);

private:
    db::Transaction& m_tx;
};
