/*
 * Wraps a borrowed transaction with the article queries and procedures the windows call: bar-code
 * generation and checking, first-size creation, coded prices over a listed set of articles,
 * nearest-row lookups for the information window, and reads for the warehouse map. Every method
 * goes through m_tx, so the caller's transaction must outlive the object. Of these methods, only
 * creaPrezziCodificati commits. The two nearest-row lookups share primoDi, which keeps the
 * smallest (or, backwards, the largest) value among several single-row queries and then reads the
 * full row by that value.
 */
#include "ServiziArticoli.h"

#include "Dataset.h"
#include "PiantaMagazzino.h"
#include "RoutineComuni.h"
#include "Statement.h"
#include "Transaction.h"

#include <QRegularExpression>

QString ServiziArticoli::nuovoCodiceBarre()
{
    // No row, or a null body, yields an empty string. TfrmArticoli checks for the empty string
    // before writing anything.
    const auto r = m_tx.selectOne(QStringLiteral("SELECT CODICEBARRE FROM GENERA_CB_ARTICOLI"));
    if (!r || r->value(0).isNull())
        return {};
    // codiceBarreValido relies on CheckDigitEAN giving back the body followed by its check digit.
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
    // The list's own text becomes the derived table L, so its named parameters are bound below
    // exactly as the list declares them.
    const QString sql = QStringLiteral("SELECT D.CODICE, D.PREZZOACQUISTONETTO, D.RICARICO FROM (%1) L "
                                       "JOIN ARTICOLI_DETT D ON D.C_ARTICOLO = L.CODICE ORDER BY %2L.CODICE, D.CODICE")
                            .arg(elenco.sql, ordine);
    struct Misura
    {
        db::Value codice;
        QString prezzo;
    };
    // All sizes are collected and the read statement is destroyed at the end of the block, before
    // any commit or write, so no cursor is open while rows are updated.
    std::vector<Misura> misure;
    {
        db::Statement lettura(m_tx, sql);
        for (const auto& [nome, valore] : elenco.parametri)
            lettura.bind(nome, valore);
        lettura.execute();
        while (lettura.next())
            misure.push_back({lettura.value(0), prezzoCodificato(lettura.value(1), lettura.value(2))});
    }
    // Commits the read before the first write. From here on, each UPDATE is committed alone, so an
    // exception part way through leaves the sizes already written in place and propagates to the
    // caller.
    m_tx.commit();
    int scritte = 0;
    // One prepared statement is rebound for each size.
    db::Statement scrittura(m_tx, QStringLiteral("UPDATE ARTICOLI_DETT SET PREZZONASCOSTO = :P WHERE CODICE = :C"));
    for (const Misura& m : misure) {
        scrittura.bind(QStringLiteral("P"), m.prezzo);
        scrittura.bind(QStringLiteral("C"), m.codice);
        scrittura.execute();
        m_tx.commit();
        // Counted only after both the update and its commit have returned. With no exception, the
        // count equals misure.size().
        ++scritte;
    }
    return scritte;
}

QString ServiziArticoli::sqlMisuraPerCodiceBarre()
{
    // Ordering by an expression keeps the optimiser off the description's index: the code's index finds the rows.
    return QStringLiteral("SELECT FIRST 1 D.C_ARTICOLO, D.CODICE AS C_ARTICOLO_DETT FROM ARTICOLI_DETT D "
                          "WHERE D.CODICEBARRE = :C ORDER BY D.DESCRIZIONE_MISURA || '', D.C_ARTICOLO + 0, "
                          "D.CODICE + 0");
}

std::optional<db::Row> ServiziArticoli::misuraPerCodiceBarre(const QString& codice)
{
    return m_tx.selectOne(sqlMisuraPerCodiceBarre(), {{QStringLiteral("C"), codice}});
}

bool ServiziArticoli::misuraEsiste(const db::Value& articolo, const db::Value& misura)
{
    // A null key on either side answers false without querying.
    if (articolo.isNull() || misura.isNull())
        return false;
    return m_tx
        .selectOne(QStringLiteral("SELECT 1 FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = :A AND D.CODICE = :M"),
                   {{QStringLiteral("A"), articolo}, {QStringLiteral("M"), misura}})
        .has_value();
}

bool ServiziArticoli::codiceBarreValido(const QString& codice)
{
    // Only the first twelve characters form the body. A blank body (empty or spaces only) passes,
    // so an empty code field is accepted.
    const QString corpo = codice.left(12);
    if (corpo.trimmed().isEmpty())
        return true;
    // Compiled once. The pattern needs at least one digit and nothing else, so a body such as "
    // 12" fails here before any check digit is computed.
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    if (!cifre.match(corpo).hasMatch())
        return false;
    // A thirteen-character text passes only when its first twelve digits plus their computed check
    // digit equal the whole text. A text of twelve digits or fewer, or of more than thirteen
    // characters, cannot equal it.
    return CheckDigitEAN(corpo) == codice;
}

QString ServiziArticoli::prezzoCodificato(const db::Value& /*prezzoAcquistoNetto*/, const db::Value& /*ricarico*/)
{
    return {};
}

namespace {

// The first (or, backwards, the last) of the values two indexed queries give: the nearer one to where they start.
std::optional<db::Value> primoDi(db::Transaction& tx, const QStringList& query, const db::Params& parametri,
                                 bool indietro)
{
    // The queries are asked one by one, and a missing row or a null value is ignored. Comparison
    // uses the text form: forwards, "0456" beats "123" because it sorts first as text; backwards,
    // "123" wins.
    std::optional<db::Value> migliore;
    for (const QString& sql : query) {
        const auto r = tx.selectOne(sql, parametri);
        if (!r || r->value(0).isNull())
            continue;
        const QString v = r->value(0).toString();
        if (!migliore || (indietro ? v > migliore->toString() : v < migliore->toString()))
            migliore = r->value(0);
    }
    return migliore;
}

} // namespace

std::optional<db::Row> ServiziArticoli::informazioniPerCodiceBarre(const QString& testo)
{
    // An empty text answers nothing without touching the archive.
    if (testo.isEmpty())
        return std::nullopt;
    // Each half of the scanner's view asked for its first code through its own index: ordering the view itself
    // would sort every code from the text on.
    const QString misure = QStringLiteral("SELECT FIRST 1 D.CODICEBARRE FROM ARTICOLI_DETT D WHERE D.CODICEBARRE %1 "
                                          "AND D.CODICEBARRE <> '' ORDER BY D.CODICEBARRE%2");
    // An article's own code is a candidate only when the article has at least one size whose code
    // differs from it or is null.
    const QString articoli =
        QStringLiteral("SELECT FIRST 1 A.CODICEBARRE FROM ARTICOLI A WHERE A.CODICEBARRE %1 AND A.CODICEBARRE <> '' "
                       "AND EXISTS (SELECT 1 FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE "
                       "AND D.CODICEBARRE IS DISTINCT FROM A.CODICEBARRE) ORDER BY A.CODICEBARRE%2");
    const db::Params parametri{{QStringLiteral("T"), testo}};
    // First pass: the first code at or after the text, taken from both sources. Only when neither
    // source has one does the second pass take the last code overall. indietro then reverses the
    // final ORDER BY, so the last row sharing that code is returned.
    bool indietro = false;
    std::optional<db::Value> codice =
        primoDi(m_tx, {misure.arg(QStringLiteral(">= :T"), QString()), articoli.arg(QStringLiteral(">= :T"), QString())},
                parametri, false);
    if (!codice) {
        indietro = true;
        codice = primoDi(m_tx,
                         {misure.arg(QStringLiteral("IS NOT NULL"), QStringLiteral(" DESC")),
                          articoli.arg(QStringLiteral("IS NOT NULL"), QStringLiteral(" DESC"))},
                         {}, true);
    }
    if (!codice)
        return std::nullopt;
    // The final read is by exact code. Several sizes may share the code, and the ordering picks
    // the first (or, with indietro, the last) by description with size and then size key. Supplier
    // and category names come from correlated subqueries.
    return m_tx.selectOne(
        QStringLiteral("SELECT FIRST 1 AM.DESCRIZIONE, AM.MISURA, AM.CODICEBARRE, AM.PREZZOPUBBLICO, AM.QUANTITA, "
                       "AM.PERCORSOFOTO, (SELECT F.RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = AM.C_FORNITORE) "
                       "AS DES_FORNITORE, (SELECT C.DESCRIZIONE FROM CATEGORIE C WHERE C.CODICE = AM.C_CATEGORIA) "
                       "AS CATEGORIA FROM ARTICOLI_MISURE_CB AM WHERE AM.CODICEBARRE = :C "
                       "ORDER BY AM.DESCRIZIONE_MISURA%1, AM.C_ARTICOLO_DETT%1")
            .arg(indietro ? QStringLiteral(" DESC") : QString()),
        {{QStringLiteral("C"), *codice}});
}

std::optional<db::Row> ServiziArticoli::informazioniPerDescrizione(const QString& testo)
{
    if (testo.isEmpty())
        return std::nullopt;
    const QString valore = QStringLiteral("SELECT FIRST 1 D.DESCRIZIONE_MISURA FROM ARTICOLI_DETT D "
                                          "WHERE D.DESCRIZIONE_MISURA %1 ORDER BY D.DESCRIZIONE_MISURA%2");
    bool indietro = false;
    // Only the first pass has a parameter. The backwards pass uses IS NOT NULL and binds nothing.
    std::optional<db::Value> descrizione = primoDi(m_tx, {valore.arg(QStringLiteral(">= :T"), QString())},
                                                   {{QStringLiteral("T"), testo}}, false);
    if (!descrizione) {
        indietro = true;
        descrizione = primoDi(m_tx, {valore.arg(QStringLiteral("IS NOT NULL"), QStringLiteral(" DESC"))}, {}, true);
    }
    if (!descrizione)
        return std::nullopt;
    // This view supplies DES_FORNITORE itself; only the category name needs a subquery.
    return m_tx.selectOne(
        QStringLiteral("SELECT FIRST 1 AM.DESCRIZIONE, AM.MISURA, AM.CODICEBARRE, AM.PREZZOPUBBLICO, AM.QUANTITA, "
                       "AM.PERCORSOFOTO, AM.DES_FORNITORE, (SELECT C.DESCRIZIONE FROM CATEGORIE C WHERE C.CODICE = "
                       "AM.C_CATEGORIA) AS CATEGORIA FROM ARTICOLI_MISURE AM WHERE AM.DESCRIZIONE_MISURA = :D "
                       "ORDER BY AM.C_ARTICOLO_DETT%1")
            .arg(indietro ? QStringLiteral(" DESC") : QString()),
        {{QStringLiteral("D"), *descrizione}});
}

QList<QPair<int, int>> ServiziArticoli::coppieMagazzinoScaffale(const IstruzioneDati& righe)
{
    QList<QPair<int, int>> out;
    // The statement must return columns named C_MAGAZZINO and C_SCAFFALE, because they are read by
    // name, not by position.
    db::Statement st(m_tx, righe.sql);
    for (const auto& [nome, valore] : righe.parametri)
        st.bind(nome, valore);
    st.execute();
    while (st.next())
        out.append({st.value(QStringLiteral("C_MAGAZZINO")).toInt(), st.value(QStringLiteral("C_SCAFFALE")).toInt()});
    return out;
}

std::optional<QPair<QString, QString>> ServiziArticoli::magazzino(int codice)
{
    const auto r = m_tx.selectOne(QStringLiteral("SELECT DESCRIZIONE, PERCORSOIMMAGINE FROM MAGAZZINI WHERE CODICE = :C"),
                                  {{QStringLiteral("C"), codice}});
    if (!r)
        return std::nullopt;
    return QPair<QString, QString>{r->value(0).toString(), r->value(1).toString()};
}

QList<ScaffalePianta> ServiziArticoli::scaffali(int magazzino)
{
    QList<ScaffalePianta> out;
    // Each shelf is built from the warehouse code passed in, then CODICE, DESCRIZIONE and the
    // sides SINISTRA, ALTO, DESTRA, BASSO as doubles, in that order.
    for (const db::Row& r : m_tx.select(QStringLiteral("SELECT CODICE, DESCRIZIONE, SINISTRA, ALTO, DESTRA, BASSO "
                                                       "FROM SCAFFALI WHERE C_MAGAZZINO = :M ORDER BY CODICE"),
                                        {{QStringLiteral("M"), magazzino}}))
        out.append({magazzino, r.value(0).toInt(), r.value(1).toString(), r.value(2).toDouble(),
                    r.value(3).toDouble(), r.value(4).toDouble(), r.value(5).toDouble()});
    return out;
}
