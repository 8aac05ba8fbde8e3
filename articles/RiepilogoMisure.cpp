/*
 * Builds and runs one statement that joins a filtered article list to the sizes' statement, then
 * folds its rows into a sparse cross table of text cells. The size names are the columns, and the
 * articles or suppliers are the rows. istruzione merges the two statements and renames the sizes'
 * parameters so they cannot clash with the articles' ones. calcola names the rows and columns as
 * they are first met, collects the cells, then sorts the names and remaps every cell to its sorted
 * place; testo formats each value.
 */
#include "RiepilogoMisure.h"

#include "FormatoNumeri.h"
#include "IstruzioneSelect.h"
#include "LessicoSql.h"
#include "Money.h"
#include "Statement.h"
#include "Transaction.h"
#include "ValueText.h"

#include <algorithm>

namespace {

const QString AliasMisure = QStringLiteral("RIEP_MISURE");

// The sizes' statement numbers its criteria as the articles' does: its parameters take a prefix of their own.
QString rinominaParametri(const QString& sql, db::Params& parametri, const QString& prefisso)
{
    QString out = sql;
    // Tokens are walked from the last, so each insertion leaves the offsets of earlier tokens
    // valid. Example: :CODICE becomes :RIEPM_CODICE, and the bound name CODICE becomes
    // RIEPM_CODICE to match.
    const auto pezzi = LessicoSql::dividi(sql);
    for (auto it = pezzi.rbegin(); it != pezzi.rend(); ++it) {
        if (it->tipo != LessicoSql::Tipo::Parametro)
            continue;
        const QString testo = LessicoSql::testo(sql, *it);
        if (testo.startsWith(u':'))
            out.insert(it->inizio + 1, prefisso);
    }
    for (auto& p : parametri)
        p.first = prefisso + p.first;
    return out;
}

QString nomeAsse(const db::Value& v)
{
    const QString s = v.isNull() ? QString() : v.toString().trimmed();
    // Null or blank names become "-", so such sizes or suppliers still get a column or row.
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// The names in order, each once, and where each of the names as met went.
QList<int> ordina(QStringList& nomi)
{
    QList<int> indici(nomi.size());
    for (int i = 0; i < nomi.size(); ++i)
        indici[i] = i;
    // A stable, locale-aware sort, so equal names keep their order. Example: M, L, S sorts to L,
    // M, S and returns the places 1, 0, 2.
    std::stable_sort(indici.begin(), indici.end(),
                     [&](int a, int b) { return QString::localeAwareCompare(nomi[a], nomi[b]) < 0; });
    QStringList ordinati;
    QList<int> posto(nomi.size());
    for (int i : indici) {
        posto[i] = int(ordinati.size());
        ordinati << nomi[i];
    }
    nomi = ordinati;
    return posto;
}

} // namespace

IstruzioneDati RiepilogoMisure::istruzioneArticoli(Modo modo, const IstruzioneDati& articoli)
{
    IstruzioneDati out = articoli;
    if (modo == Modo::FornitoriMisure) {
        IstruzioneSelect s(articoli.sql);
        // Keeps every article column and adds the supplier's name from FORNITORI as DES_FORNITORE.
        s.sostituisciColonne(QStringLiteral("%1.*, (SELECT RAGIONESOCIALE FROM FORNITORI WHERE FORNITORI.CODICE = "
                                            "%1.C_FORNITORE) DES_FORNITORE")
                                 .arg(s.qualificatore()));
        out.sql = s.testo();
    }
    return out;
}

IstruzioneDati RiepilogoMisure::istruzione(Modo modo, const IstruzioneDati& articoli, const IstruzioneDati& misure)
{
    IstruzioneDati out = istruzioneArticoli(modo, articoli);
    IstruzioneSelect a(out.sql);
    db::Params parametriMisure = misure.parametri;
    IstruzioneSelect m(rinominaParametri(misure.sql, parametriMisure, QStringLiteral("RIEPM_")));
    QStringList colonne;
    // Reduces the sizes' statement to these six columns, each qualified and aliased by its own
    // name, with its ordering dropped, so it can serve as the derived table RIEP_MISURE.
    for (const char* c : {"C_ARTICOLO", "MISURA", "PREZZOACQUISTONETTO", "RICARICO", "PREZZOPUBBLICO", "QUANTITA"})
        colonne << QStringLiteral("%1 AS %2").arg(m.espressioneQualificata(QString::fromLatin1(c)),
                                                  QString::fromLatin1(c));
    m.sostituisciColonne(colonne.join(QStringLiteral(", ")));
    m.impostaOrdine({});
    // The LEFT JOIN keeps articles without sizes; their RIEP_ columns come back null.
    a.aggiungiJoin(QStringLiteral("LEFT JOIN (%1) %2 ON %2.C_ARTICOLO = %3")
                       .arg(m.testo(), AliasMisure, a.espressioneQualificata(QStringLiteral("CODICE"))));
    QStringList aggiunte;
    for (const char* c : {"C_ARTICOLO", "MISURA", "PREZZOACQUISTONETTO", "RICARICO", "PREZZOPUBBLICO", "QUANTITA"})
        aggiunte << QStringLiteral("%1.%2 AS RIEP_%3")
                        .arg(AliasMisure, QString::fromLatin1(c),
                             QString::fromLatin1(c) == QLatin1String("C_ARTICOLO") ? QStringLiteral("ARTICOLO")
                                                                                  : QString::fromLatin1(c));
    a.aggiungiColonne(aggiunte.join(QStringLiteral(", ")));
    // The list's order only: the database walks the ordering column's index and each article's sizes by their key.
    if (!out.colonnaOrdine.isEmpty())
        a.ordina(out.colonnaOrdine, out.discendente, a.tabella());
    out.sql = a.testo();
    // The renamed sizes' parameters follow the articles' own in the list.
    for (const auto& p : parametriMisure)
        out.parametri.push_back(p);
    return out;
}

QString RiepilogoMisure::testo(Dato dato, const db::Value& valore)
{
    if (valore.isNull())
        return {};
    switch (dato) {
    case Dato::PrezzoAcquistoNetto:
    case Dato::PrezzoVendita:
        return ValueText::amount(valore);
    case Dato::Ricarico: {
        // Example: 25 reads 25.00, with the point then replaced by separatoreDecimale().
        QString s = QString::number(valore.toDouble(), 'f', 2);
        return s.replace(u'.', separatoreDecimale());
    }
    case Dato::Quantita: {
        const Money q = valore.toMoney();
        QString s = q.toString(Money::Scale, false);
        // Whole quantities read whole; a fraction keeps its own decimals.
        const QChar sep = separatoreDecimale();
        // Example: 3.500 reads 3.5 and 2.000 reads 2, with the separator as written; a text with
        // no separator is left as is.
        if (s.contains(sep)) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(sep))
                s.chop(1);
        }
        return s;
    }
    }
    return {};
}

RiepilogoMisure::Tabella RiepilogoMisure::calcola(db::Transaction& transazione, Modo modo,
                                                  const IstruzioneDati& articoli, const IstruzioneDati& misure,
                                                  Dato dato)
{
    const IstruzioneDati i = istruzione(modo, articoli, misure);
    db::Statement st(transazione, i.sql);
    for (const auto& [nome, valore] : i.parametri)
        if (st.hasParameter(nome))
            st.bind(nome, valore);
    st.execute();
    const QStringList nomi = st.columnNames();
    const auto colonna = [&](const char* n) { return int(nomi.indexOf(QString::fromLatin1(n))); };
    const int codice = colonna("CODICE");
    const int riga = modo == Modo::FornitoriMisure ? colonna("DES_FORNITORE") : colonna("DESCRIZIONE");
    const int haMisura = colonna("RIEP_ARTICOLO");
    const int misura = colonna("RIEP_MISURA");
    const char* valori[] = {"RIEP_PREZZOACQUISTONETTO", "RIEP_RICARICO", "RIEP_PREZZOPUBBLICO", "RIEP_QUANTITA"};
    // The array follows Dato's order, so the enum's value picks the column.
    const int valoreCol = colonna(valori[int(dato)]);

    // Names as met, each once; cells as met, in order, so a later one writes over an earlier one.
    Tabella t;
    QHash<QString, int> righeViste;
    QHash<qint64, int> articoliVisti;
    QHash<QString, int> colonneViste;
    struct Cella
    {
        int riga, colonna;
        QString testo;
    };
    std::vector<Cella> celle;
    while (st.next()) {
        int r;
        // Suppliers are keyed by name, so all their articles share one row. Articles are keyed by
        // CODICE, so two articles with the same description still get separate rows.
        if (modo == Modo::FornitoriMisure) {
            const QString nome = nomeAsse(st.value(riga));
            r = righeViste.value(nome, -1);
            if (r < 0) {
                r = int(t.righe.size());
                righeViste.insert(nome, r);
                t.righe << nome;
            }
        } else {
            const qint64 chiave = st.value(codice).toLongLong();
            r = articoliVisti.value(chiave, -1);
            if (r < 0) {
                r = int(t.righe.size());
                articoliVisti.insert(chiave, r);
                t.righe << st.value(riga).toString();
            }
        }
        // A null RIEP_ARTICOLO marks an article the join found no size for; its row stays, with no
        // cells.
        if (st.value(haMisura).isNull())
            continue; // an article without sizes
        const QString nomeMisura = nomeAsse(st.value(misura));
        int c = colonneViste.value(nomeMisura, -1);
        if (c < 0) {
            c = int(t.colonne.size());
            colonneViste.insert(nomeMisura, c);
            t.colonne << nomeMisura;
        }
        // Cells keep their unsorted indices, because the final positions are known only after the
        // loop.
        celle.push_back({r, c, testo(dato, st.value(valoreCol))});
    }
    // Supplier rows are sorted; article rows keep the statement's order, shown by an empty
    // mapping.
    const QList<int> postoRiga = modo == Modo::FornitoriMisure ? ordina(t.righe) : QList<int>();
    const QList<int> postoColonna = ordina(t.colonne);
    const qint64 larghezza = t.colonne.size();
    t.celle.reserve(qsizetype(celle.size()));
    for (Cella& c : celle) {
        const int r = postoRiga.isEmpty() ? c.riga : postoRiga[c.riga];
        // insert overwrites, so the last row read for a cell wins. Example: with 3 columns, row 1
        // and column 2 go to key 5.
        t.celle.insert(qint64(r) * larghezza + postoColonna[c.colonna], std::move(c.testo));
    }
    return t;
}
