#include "ConflittoRiga.h"

// The user's message is built from the kind of conflict and handed to the database error with its
// codes.
ConflittoRiga::ConflittoRiga(Tipo tipo, QList<qint64> codici)
    : db::DbError(std::move(codici), testo(tipo)), m_tipo(tipo)
{
}

QString ConflittoRiga::testo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Modificata:
        return QStringLiteral("La registrazione è stata modificata da un'altra postazione: i dati sono stati riletti e "
                              "le modifiche non sono state salvate.");
    case Tipo::Cancellata:
        return QStringLiteral("La registrazione è stata cancellata da un'altra postazione.");
    case Tipo::Bloccata:
        return QStringLiteral("La registrazione è in uso su un'altra postazione: l'operazione non è stata eseguita, "
                              "riprovare tra qualche istante.");
    }
    // Reached only for a value outside the three enumerators; it gives an empty text.
    return {};
}
