#include "OpzioniArchivio.h"

#include "Transaction.h"

#include <QDebug>

OpzioniArchivio OpzioniArchivio::leggi(db::Transaction& tx)
{
    auto riga = tx.selectOne(QStringLiteral("SELECT * FROM VALORIDEFAULT"));
    return OpzioniArchivio(riga ? std::move(*riga) : db::Row());
}

db::Value OpzioniArchivio::valore(const QString& colonna) const
{
    const int i = m_riga.indexOf(colonna);
    if (i >= 0)
        return m_riga.value(i);
    // A name the table does not have is the program's mistake: said where a developer looks, never sent to SQL.
    if (!m_riga.isEmpty())
        qWarning() << "VALORIDEFAULT has no column" << colonna;
    return {};
}
