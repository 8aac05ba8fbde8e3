/*
 * Reads how many records the current connection has read from each of the program's tables, as the
 * engine's monitoring tables count them, and turns two such readings into per-table differences. A
 * test calls lettureFinora before and after an operation on the same connection, then passes both
 * maps to lettureTra. descriviLetture and totaleLetture take that result and give a message and a
 * sum.
 */
#include "LettureTabelle.h"

#include "Transaction.h"

std::map<QString, LettureTabella> lettureFinora(db::Connection& connessione)
{
    // A new transaction for each reading, so the monitoring rows are current as of this call.
    db::Transaction tx(connessione, {.readOnly = true});
    std::map<QString, LettureTabella> out;
    // System (RDB$) and monitoring (MON$) tables are left out, and the names are trimmed of their
    // padding so they work as map keys.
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

std::map<QString, qint64> lettureTra(const std::map<QString, LettureTabella>& prima,
                                     const std::map<QString, LettureTabella>& dopo)
{
    std::map<QString, qint64> out;
    for (const auto& [tabella, l] : dopo) {
        // A table missing from the first reading counts from zero.
        const LettureTabella p = prima.count(tabella) ? prima.at(tabella) : LettureTabella{};
        // Example: before it was 10 sequential and 5 by index, after it is 12 and 9, so n = 2 + 4
        // = 6; a table whose total did not grow is dropped.
        if (const qint64 n = l.sequenziali - p.sequenziali + l.indicizzate - p.indicizzate; n > 0)
            out[tabella] = n;
    }
    return out;
}

QString descriviLetture(const std::map<QString, qint64>& letture)
{
    QStringList out;
    for (const auto& [tabella, n] : letture)
        out << QStringLiteral("%1 %2").arg(tabella).arg(n);
    return out.join(QStringLiteral(", "));
}

qint64 totaleLetture(const std::map<QString, qint64>& letture)
{
    qint64 n = 0;
    for (const auto& [tabella, quante] : letture)
        n += quante;
    return n;
}
