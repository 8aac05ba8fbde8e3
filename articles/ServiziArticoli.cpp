#include "ServiziArticoli.h"

#include "RoutineComuni.h"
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
