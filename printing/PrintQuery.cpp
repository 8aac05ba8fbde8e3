/*
 * Builds a printout's statement from the window's SQL. When an ordering column is set, it replaces
 * the statement's ordering with that column and the chosen direction.
 */
#include "PrintQuery.h"

#include "IstruzioneSelect.h"

QString PrintQuery::statement() const
{
    IstruzioneSelect istruzione(sql);
    if (!orderBy.isEmpty())
        istruzione.impostaOrdine(istruzione.espressioneOrdine(orderBy) +
                                 (descending ? QStringLiteral(" DESC ") : QStringLiteral(" ASC ")));
    return istruzione.testo();
}

QString PrintQuery::withoutForUpdate(const QString& sql)
{
    return IstruzioneSelect::senzaForUpdate(sql);
}
