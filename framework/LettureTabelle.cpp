/*
 * Reads Firebird's monitoring tables in a read-only transaction, for the current connection only,
 * and returns the sequential and indexed record reads counted so far for each user table; tables
 * whose names start with RDB$ or MON$ are left out.
 */
#include "LettureTabelle.h"

#include "Transaction.h"

std::map<QString, LettureTabella> lettureFinora(db::Connection& connessione)
{
    db::Transaction tx(connessione, {.readOnly = true});
    std::map<QString, LettureTabella> out;
    // TRIM removes the padding of the fixed-length table name, so the keys are the plain names; a
    // table listed twice keeps the counts of its last row.
    for (const db::Row& r : tx.select(QStringLiteral("SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_SEQ_READS,"
                                                     " R.MON$RECORD_IDX_READS"
                                                     " FROM MON$ATTACHMENTS A"
                                                     " JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID"
                                                     " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID"
                                                     " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"
                                                     " AND T.MON$TABLE_NAME NOT STARTING WITH 'RDB$'"
                                                     " AND T.MON$TABLE_NAME NOT STARTING WITH 'MON$'")))
        out[r.value(0).toString()] = {r.value(1).toLongLong(), r.value(2).toLongLong()};
    return out;
}
