#pragma once

#include "DbError.h"

// A save that found its row changed, removed or still held by another workstation. Its text is what the user
// reads. Being a db::DbError, every caller that reports database errors reports it too.
class ConflittoRiga : public db::DbError
{
public:
    enum class Tipo
    {
        Modificata, // a column being written no longer holds what the window read
        Cancellata, // the row is gone
        Bloccata    // another transaction kept the row past the lock timeout
    };

    explicit ConflittoRiga(Tipo tipo, QList<qint64> codici = {});

    [[nodiscard]] Tipo tipo() const { return m_tipo; }
    [[nodiscard]] static QString testo(Tipo tipo);

private:
    Tipo m_tipo;
};
