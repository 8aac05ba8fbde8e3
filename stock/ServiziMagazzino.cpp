#include "ServiziMagazzino.h"

#include "DbError.h"
#include "Transaction.h"

#include <QStringList>

std::optional<QString> ServiziMagazzino::rifiutoMovimento(const db::Value& movimento, const db::Value& flagChi)
{
    // The origins whose movements the database guards; the others stay the user's to change.
    static const QStringList DiDocumento = {QStringLiteral("ACQ"), QStringLiteral("VEN"), QStringLiteral("FAT")};
    if (movimento.isNull() || !DiDocumento.contains(flagChi.toString().trimmed()))
        return std::nullopt;
    // The procedure the ledger's triggers call to refuse the write: its text is the one a refused save shows.
    try {
        m_tx.execute(QStringLiteral("EXECUTE PROCEDURE RIFIUTA_MOVIMENTO_DI_DOCUMENTO :MOVIMENTO"),
                     {{QStringLiteral("MOVIMENTO"), movimento}});
    } catch (const db::DbError& e) {
        return e.userMessage();
    }
    return std::nullopt;
}
