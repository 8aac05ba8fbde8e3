#include "ServiziArticoli.h"

#include "Dataset.h"
#include "RoutineComuni.h"
#include "Statement.h"
#include "Transaction.h"

#include <QRegularExpression>

QString ServiziArticoli::nuovoCodiceBarre()
{
    const auto r = m_tx.selectOne(QStringLiteral("SELECT CODICEBARRE FROM GENERA_CB_ARTICOLI"));
    if (!r || r->value(0).isNull())
        return {};
    return CheckDigitEAN(r->value(0).toString());
}

void ServiziArticoli::creaPrimaMisura(const db::Value& articolo)
{
    m_tx.execute(QStringLiteral("EXECUTE PROCEDURE CREA_PRIMA_MISURA :C_ARTICOLO"),
                 {{QStringLiteral("C_ARTICOLO"), articolo}});
}

void ServiziArticoli::aggiornaCodiceBarreArticolo(const db::Value& articolo, const QString& codiceBarre)
{
    // FORZA stays in the procedure's signature; a code an article carries is never replaced whatever it says.
    m_tx.execute(QStringLiteral("EXECUTE PROCEDURE AGGIORNA_CB_ARTICOLI('S', 'S', :C_ARTICOLO, :CODICEBARRE)"),
                 {{QStringLiteral("C_ARTICOLO"), articolo}, {QStringLiteral("CODICEBARRE"), codiceBarre}});
}

int ServiziArticoli::creaPrezziCodificati(const IstruzioneDati& elenco)
{
    // The listed articles' sizes in one read, joined by the sizes' article index, before the first write.
    const QString ordine = elenco.colonnaOrdine.isEmpty() ? QString()
                                                          : QStringLiteral("L.%1%2, ").arg(
                                                                elenco.colonnaOrdine,
                                                                elenco.discendente ? QStringLiteral(" DESC") : QString());
    const QString sql = QStringLiteral("SELECT D.CODICE, D.PREZZOACQUISTONETTO, D.RICARICO FROM (%1) L "
                                       "JOIN ARTICOLI_DETT D ON D.C_ARTICOLO = L.CODICE ORDER BY %2L.CODICE, D.CODICE")
                            .arg(elenco.sql, ordine);
    struct Misura
    {
        db::Value codice;
        QString prezzo;
    };
    std::vector<Misura> misure;
    {
        db::Statement lettura(m_tx, sql);
        for (const auto& [nome, valore] : elenco.parametri)
            lettura.bind(nome, valore);
        lettura.execute();
        while (lettura.next())
            misure.push_back({lettura.value(0), prezzoCodificato(lettura.value(1), lettura.value(2))});
    }
    m_tx.commit();
    int scritte = 0;
    db::Statement scrittura(m_tx, QStringLiteral("UPDATE ARTICOLI_DETT SET PREZZONASCOSTO = :P WHERE CODICE = :C"));
    for (const Misura& m : misure) {
        scrittura.bind(QStringLiteral("P"), m.prezzo);
        scrittura.bind(QStringLiteral("C"), m.codice);
        scrittura.execute();
        m_tx.commit();
        ++scritte;
    }
    return scritte;
}

bool ServiziArticoli::codiceBarreValido(const QString& codice)
{
    const QString corpo = codice.left(12);
    if (corpo.trimmed().isEmpty())
        return true;
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    if (!cifre.match(corpo).hasMatch())
        return false;
    return CheckDigitEAN(corpo) == codice;
}

QString ServiziArticoli::prezzoCodificato(const db::Value& /*prezzoAcquistoNetto*/, const db::Value& /*ricarico*/)
{
    return {};
}
