/*
 * Reads a town's description, province and postal code in the transaction the object was built
 * with.
 */
#include "ServiziClienti.h"

#include "Transaction.h"

std::optional<db::Row> ServiziClienti::comune(const db::Value& codice)
{
    // A null code is answered without a query.
    if (codice.isNull())
        return std::nullopt;
    return m_tx.selectOne(QStringLiteral("SELECT DESCRIZIONE, SIGLAPROVINCIA, CAP FROM COMUNI WHERE CODICE = :CODICE"),
                          {{QStringLiteral("CODICE"), codice}});
}
