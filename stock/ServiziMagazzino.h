#pragma once

#include "Value.h"

#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// The stock ledger's work on the archive apart from the rows its windows edit. Each call works in the transaction it
// is given.
class ServiziMagazzino
{
public:
    explicit ServiziMagazzino(db::Transaction& transazione) : m_tx(transazione) {}

    // A movement written by a document (a purchase, a sale, an invoice: its FLAG_CHI) is changed and deleted only
    // from that document. For such a movement, the text the database gives when it refuses a write to it, naming
    // the document; nothing for a movement of the user's own (direct loads and unloads, quick movements).
    [[nodiscard]] std::optional<QString> rifiutoMovimento(const db::Value& movimento, const db::Value& flagChi);

private:
    db::Transaction& m_tx;
};
