#pragma once

#include "Row.h"

#include <optional>

namespace db {
class Transaction;
}

// The customers' reads of the archive apart from the rows their window edits.
// Each call works in the transaction it is given and throws db::DbError.
class ServiziClienti
{
public:
    explicit ServiziClienti(db::Transaction& transazione) : m_tx(transazione) {}

    // The town `codice` of COMUNI: its DESCRIZIONE, SIGLAPROVINCIA and CAP; nothing for a null or unknown code.
    [[nodiscard]] std::optional<db::Row> comune(const db::Value& codice);

private:
    db::Transaction& m_tx;
};
