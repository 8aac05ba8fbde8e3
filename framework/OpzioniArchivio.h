#pragma once

#include "Row.h"

namespace db {
class Transaction;
}

// The program's options kept in the archive: the one row of VALORIDEFAULT, read whole and looked up by column
// name, so that no caller ever puts a column name into SQL text. The session keeps the copy everyone reads
// (Sessione::opzione); only the options window, which edits the row, reads the table otherwise.
class OpzioniArchivio
{
public:
    // Reads the row in `tx`; throws db::DbError. An archive without the row gives every option null.
    static OpzioniArchivio leggi(db::Transaction& tx);

    // The value of the column, whatever its case; null when the table has no such column.
    [[nodiscard]] db::Value valore(const QString& colonna) const;

private:
    explicit OpzioniArchivio(db::Row riga) : m_riga(std::move(riga)) {}

    db::Row m_riga;
};
