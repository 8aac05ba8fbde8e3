/*
 * Splits a SELECT statement's text into pieces so callers can add conditions, joins, columns,
 * ordering and a row limit, and then rebuild the text. The pieces are the WITH prefix, the limits,
 * the quantifier, the columns, FROM, WHERE, GROUP BY, HAVING, PLAN, the UNION part, ORDER BY and a
 * trailing clause. The constructor first removes any FOR UPDATE. `analizza` then cuts the text at
 * depth-zero keywords, and `analizzaColonne` and `analizzaFrom` break the select list and the
 * sources into items used to turn column names into expressions. When the cut fails,
 * `m_riconosciuta` is not set, `testo` gives back the stored text, and the modifying methods and
 * the count throw DbError.
 */
#include "IstruzioneSelect.h"

#include "DbError.h"
#include "LessicoSql.h"

namespace {

using Token = LessicoSql::Token;
using Tipo = LessicoSql::Tipo;

// Words that end a table's reference in FROM: none of them is its alias.
const QLatin1String FineFonte[] = {
    QLatin1String("WHERE"),   QLatin1String("JOIN"),   QLatin1String("INNER"), QLatin1String("LEFT"),
    QLatin1String("RIGHT"),   QLatin1String("FULL"),   QLatin1String("OUTER"), QLatin1String("CROSS"),
    QLatin1String("NATURAL"), QLatin1String("ON"),     QLatin1String("USING"), QLatin1String("GROUP"),
    QLatin1String("HAVING"),  QLatin1String("PLAN"),   QLatin1String("UNION"), QLatin1String("ORDER"),
    QLatin1String("ROWS"),    QLatin1String("OFFSET"), QLatin1String("FETCH"), QLatin1String("FOR"),
    QLatin1String("WITH"),    QLatin1String("LATERAL")};

// Words that cannot be a select-list item's alias, nor stand right before one.
const QLatin1String Riservate[] = {
    QLatin1String("AND"),      QLatin1String("OR"),         QLatin1String("NOT"),      QLatin1String("IS"),
    QLatin1String("NULL"),     QLatin1String("END"),        QLatin1String("COLLATE"),  QLatin1String("AS"),
    QLatin1String("DISTINCT"), QLatin1String("ALL"),        QLatin1String("BETWEEN"),  QLatin1String("LIKE"),
    QLatin1String("IN"),       QLatin1String("CONTAINING"), QLatin1String("STARTING"), QLatin1String("WITH"),
    QLatin1String("ESCAPE"),   QLatin1String("SIMILAR"),    QLatin1String("TRUE"),     QLatin1String("FALSE"),
    QLatin1String("UNKNOWN"),  QLatin1String("THEN"),       QLatin1String("ELSE"),     QLatin1String("WHEN"),
    QLatin1String("CASE"),     QLatin1String("FROM"),       QLatin1String("SELECT"),   QLatin1String("FOR")};

// True when the token is any of the listed words, matched the way LessicoSql::parola matches one
// word.
template <size_t N> bool tra(const QString& sql, const Token& t, const QLatin1String (&parole)[N])
{
    for (const QLatin1String& p : parole)
        if (LessicoSql::parola(sql, t, p))
            return true;
    return false;
}

// Tokens that can stand as an identifier: a bare word or a quoted name.
bool nome(const Token& t)
{
    return t.tipo == Tipo::Parola || t.tipo == Tipo::NomeQuotato;
}

// A name as SQL writes it: upper case unless quoted.
QString nomeSql(const QString& sql, const Token& t)
{
    const QString s = LessicoSql::testo(sql, t);
    // For example `abc` becomes `ABC`, while `"Abc"` keeps its quotes and case.
    return t.tipo == Tipo::NomeQuotato ? s : s.toUpper();
}

// A name as the database reports it.
QString nomeSemplice(const QString& sql, const Token& t)
{
    const QString s = LessicoSql::testo(sql, t);
    if (t.tipo != Tipo::NomeQuotato)
        return s.toUpper();
    // The quotes are stripped and doubled quotes are undoubled: `"A""B"` gives `A"B`.
    return s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// With comments dropped, neighbouring indexes are neighbouring words. The full list is still
// passed to `pezzo`, so line comments keep their line breaks.
std::vector<Token> significativi(const std::vector<Token>& tutti)
{
    std::vector<Token> out;
    for (const Token& t : tutti)
        if (!LessicoSql::commento(t))
            out.push_back(t);
    return out;
}

// The index after the parenthesis that closes the one at `i`.
size_t dopoParentesi(const std::vector<Token>& t, size_t i)
{
    // The closing parenthesis is found by matching depth, so the opening and closing tokens of a
    // pair carry the same depth. An unclosed one gives the end of the list.
    const int profondita = t[i].profondita;
    for (size_t j = i + 1; j < t.size(); ++j)
        if (t[j].tipo == Tipo::Chiusa && t[j].profondita == profondita)
            return j + 1;
    return t.size();
}

bool rigaCommentata(const QString& sql, const Token& t)
{
    // Only `--` comments run to the end of the line. A block comment closes itself, so it needs no
    // break after it.
    return t.tipo == Tipo::Commento && QStringView(sql).mid(t.inizio, 2) == u"--";
}

// The text from `da` to `a`, trimmed; a line comment at its end keeps its line break, or it would swallow what
// follows it once the pieces are put together again.
QString pezzo(const QString& sql, const std::vector<Token>& tutti, int da, int a)
{
    QString s = sql.mid(da, a - da).trimmed();
    // Walks back to the last token that ends at or before `a`. A newline is added only when that
    // token is a line comment inside the range.
    for (auto it = tutti.rbegin(); it != tutti.rend(); ++it) {
        if (it->fine() > a)
            continue;
        if (it->inizio >= da && rigaCommentata(sql, *it))
            s += u'\n';
        break;
    }
    return s;
}

bool contieneOr(const QString& condizione)
{
    // Only a depth-zero OR counts: `(A OR B) AND C` needs no extra parentheses.
    for (const Token& t : LessicoSql::dividi(condizione))
        if (t.profondita == 0 && LessicoSql::parola(condizione, t, QLatin1String("OR")))
            return true;
    return false;
}

QString racchiudi(const QString& condizione)
{
    // Keeps AND binding to whole conditions: `A OR B` joined to `C` becomes `(A OR B) AND C`, not
    // `A OR B AND C`.
    return contieneOr(condizione) ? u'(' + condizione + u')' : condizione;
}

} // namespace

IstruzioneSelect::IstruzioneSelect(const QString& sql)
{
    // Analysis runs on the text without FOR UPDATE, so a trailing FOR never counts as the end of
    // FROM. Whether a FOR UPDATE was there is kept in `m_perAggiornamento`.
    m_testo = togliForUpdate(sql, &m_perAggiornamento);
    analizza();
}

QString IstruzioneSelect::senzaForUpdate(const QString& sql)
{
    bool trovato = false;
    // The flag is discarded; callers get only the text.
    return togliForUpdate(sql, &trovato);
}

QString IstruzioneSelect::togliForUpdate(const QString& sql, bool* trovato)
{
    *trovato = false;
    const std::vector<Token> tutti = LessicoSql::dividi(sql);
    // Steps past comment tokens, so a comment between FOR and UPDATE does not stop the match.
    const auto prossimo = [&](size_t k) {
        while (k < tutti.size() && LessicoSql::commento(tutti[k]))
            ++k;
        return k;
    };
    QString out = sql;
    // From the end, so that the places of what comes before stay valid.
    for (size_t j = tutti.size(); j-- > 0;) {
        const Token& t = tutti[j];
        // Only a depth-zero FOR is taken, so a FOR inside a sub-query stays. The loop goes on and
        // removes every matching clause.
        if (t.profondita != 0 || !LessicoSql::parola(sql, t, QLatin1String("FOR")))
            continue;
        size_t k = prossimo(j + 1);
        if (k >= tutti.size() || !LessicoSql::parola(sql, tutti[k], QLatin1String("UPDATE")))
            continue;
        size_t ultimo = k;
        k = prossimo(k + 1);
        // In `FOR UPDATE OF A, B`, `ultimo` moves to each name in turn and ends on B. The list
        // stops at the first name that no comma follows.
        if (k < tutti.size() && LessicoSql::parola(sql, tutti[k], QLatin1String("OF"))) {
            // FOR UPDATE OF A, B
            for (k = prossimo(k + 1); k < tutti.size() && nome(tutti[k]); k = prossimo(k + 1)) {
                ultimo = k;
                k = prossimo(k + 1);
                if (k >= tutti.size() || tutti[k].tipo != Tipo::Virgola)
                    break;
            }
        }
        int da = t.inizio;
        // The removal starts at the end of the previous token, so the space before FOR goes too.
        // After a line comment it starts one character later, which keeps the break that ends the
        // comment.
        if (j > 0)
            da = tutti[j - 1].fine() + (rigaCommentata(sql, tutti[j - 1]) ? 1 : 0);
        out.remove(da, tutti[ultimo].fine() - da);
        *trovato = true;
    }
    return out;
}

void IstruzioneSelect::analizza()
{
    bool completo = false;
    const std::vector<Token> tutti = LessicoSql::dividi(m_testo, &completo);
    // When the lexer does not report the text as complete, nothing is parsed and the statement
    // stays unrecognised.
    if (!completo)
        return;
    const std::vector<Token> t = significativi(tutti);
    // True when token `k` exists, sits at depth zero and is the given word. Indexes past the end
    // simply give false.
    const auto e = [&](size_t k, const char* parola) {
        return k < t.size() && t[k].profondita == 0 && LessicoSql::parola(m_testo, t[k], QLatin1String(parola));
    };

    size_t i = 0;
    // Each common table expression must be a name, optionally a column list in parentheses, AS,
    // and a parenthesised query. A comma leads to the next one, and any other shape leaves the
    // statement unrecognised.
    if (e(0, "WITH")) {
        // Common table expressions: name [(columns)] AS (select) [, ...]
        i = e(1, "RECURSIVE") ? 2 : 1;
        for (;;) {
            if (i >= t.size() || !nome(t[i]))
                return;
            ++i;
            if (i < t.size() && t[i].tipo == Tipo::Aperta)
                i = dopoParentesi(t, i);
            if (!e(i, "AS") || i + 1 >= t.size() || t[i + 1].tipo != Tipo::Aperta)
                return;
            i = dopoParentesi(t, i + 1);
            if (i < t.size() && t[i].tipo == Tipo::Virgola) {
                ++i;
                continue;
            }
            break;
        }
    }
    if (!e(i, "SELECT"))
        return;
    // Everything before SELECT, WITH section and comments included, is kept as written.
    m_prefisso = pezzo(m_testo, tutti, 0, t[i].inizio);

    size_t k = i + 1;
    int inizioLimiti = -1;
    // Each FIRST or SKIP takes one token or one parenthesised group. `m_limiti` spans from the
    // first keyword to the last argument, so `FIRST 10 SKIP (5)` is kept whole.
    while (e(k, "FIRST") || e(k, "SKIP")) {
        if (inizioLimiti < 0)
            inizioLimiti = t[k].inizio;
        if (++k >= t.size())
            return;
        k = t[k].tipo == Tipo::Aperta ? dopoParentesi(t, k) : k + 1;
        m_limiti = m_testo.mid(inizioLimiti, t[k - 1].fine() - inizioLimiti);
    }
    if (e(k, "DISTINCT") || e(k, "ALL"))
        m_quantificatore = LessicoSql::testo(m_testo, t[k++]).toUpper();

    size_t from = k;
    while (from < t.size() && !e(from, "FROM"))
        ++from;
    // With no depth-zero FROM, or nothing between the select head and FROM, the statement stays
    // unrecognised.
    if (from >= t.size() || from == k)
        return;
    // Starts after the last token of the head (SELECT, limits or quantifier), so the list holds
    // only the items.
    m_colonne = pezzo(m_testo, tutti, t[k - 1].fine(), t[from].inizio);

    // The clauses after FROM, in the order SQL wants them; the branches of a UNION go whole into its piece.
    enum Clausola
    {
        Where,
        Gruppo,
        Having,
        Plan,
        Unione,
        Ordine,
        Coda
    };
    struct Inizio
    {
        Clausola clausola;
        size_t parola; // the first keyword
        size_t corpo;  // the first token after the keywords
    };
    std::vector<Inizio> inizi;
    const auto coda = [&](size_t j) {
        if (e(j, "ROWS"))
            return true;
        if (e(j, "FETCH"))
            return e(j + 1, "FIRST") || e(j + 1, "NEXT");
        if (e(j, "WITH"))
            return e(j + 1, "LOCK");
        if (e(j, "OFFSET") && j + 1 < t.size()) {
            const size_t dopo = t[j + 1].tipo == Tipo::Aperta ? dopoParentesi(t, j + 1) : j + 2;
            return e(dopo, "ROW") || e(dopo, "ROWS");
        }
        return false;
    };
    bool unione = false;
    // Once UNION has been seen, only ORDER BY and the trailing clauses are recognised. The WHERE
    // and other clauses of later branches stay inside the UNION piece.
    for (size_t j = from + 1; j < t.size(); ++j) {
        if (t[j].profondita != 0)
            continue;
        Inizio inizio{Where, j, j + 1};
        // For ORDER BY and the other keyword clauses, `corpo` lies past the keywords, so the
        // keywords are dropped from the stored text. UNION and the trailing clauses have `corpo`
        // equal to `parola`, so their text keeps its keyword.
        if (e(j, "ORDER") && e(j + 1, "BY"))
            inizio = {Ordine, j, j + 2};
        else if (coda(j))
            inizio = {Coda, j, j};
        else if (unione)
            continue;
        else if (e(j, "WHERE"))
            inizio = {Where, j, j + 1};
        else if (e(j, "GROUP") && e(j + 1, "BY"))
            inizio = {Gruppo, j, j + 2};
        else if (e(j, "HAVING"))
            inizio = {Having, j, j + 1};
        else if (e(j, "PLAN"))
            inizio = {Plan, j, j + 1};
        else if (e(j, "UNION"))
            inizio = {Unione, j, j};
        else
            continue;
        // The comparison depends on the enumerators' order. A clause that repeats or comes out of
        // order, such as WHERE after ORDER BY, leaves the statement unrecognised.
        if (!inizi.empty() && inizio.clausola <= inizi.back().clausola)
            return;
        inizi.push_back(inizio);
        unione = unione || inizio.clausola == Unione;
        // After a trailing clause nothing more is cut, and all of the rest goes into `m_coda`.
        if (inizio.clausola == Coda)
            break;
    }
    const int fineTesto = int(m_testo.size());
    // FROM runs up to the first recognised clause, or to the end of the text. An empty FROM leaves
    // the statement unrecognised.
    m_from = pezzo(m_testo, tutti, t[from].fine(), inizi.empty() ? fineTesto : t[inizi.front().parola].inizio);
    if (m_from.isEmpty())
        return;
    for (size_t n = 0; n < inizi.size(); ++n) {
        const Inizio& c = inizi[n];
        // A clause whose keywords are dropped starts after its last keyword. UNION and the
        // trailing clauses start at their keyword.
        const int da = c.corpo > c.parola ? t[c.corpo - 1].fine() : t[c.parola].inizio;
        const int a = n + 1 < inizi.size() ? t[inizi[n + 1].parola].inizio : fineTesto;
        const QString testo = pezzo(m_testo, tutti, da, a);
        switch (c.clausola) {
        case Where:
            m_where = testo;
            break;
        case Gruppo:
            m_gruppo = testo;
            break;
        case Having:
            m_having = testo;
            break;
        case Plan:
            m_plan = testo;
            break;
        case Unione:
            m_unione = testo;
            break;
        case Ordine:
            m_ordine = testo;
            break;
        case Coda:
            m_coda = testo;
            break;
        }
    }
    // Set only after every piece has been cut. Only then do the item and source analyses run on
    // the pieces.
    m_riconosciuta = true;
    analizzaColonne();
    analizzaFrom();
}

void IstruzioneSelect::analizzaColonne()
{
    m_voci.clear();
    const std::vector<Token> t = significativi(LessicoSql::dividi(m_colonne));
    const QString& s = m_colonne;
    size_t inizio = 0;
    // `j` runs one past the end, so the last item is closed without a trailing comma. Depth-zero
    // commas split the items, and empty ones, as in `,,`, are skipped.
    for (size_t j = 0; j <= t.size(); ++j) {
        if (j < t.size() && !(t[j].tipo == Tipo::Virgola && t[j].profondita == 0))
            continue;
        const std::vector<Token> voce(t.begin() + qsizetype(inizio), t.begin() + qsizetype(j));
        inizio = j + 1;
        if (voce.empty())
            continue;
        Voce v;
        const auto simbolo = [&](const Token& x, QChar c) { return x.tipo == Tipo::Simbolo && s[x.inizio] == c; };
        const size_t n = voce.size();
        if (n == 1 && simbolo(voce[0], u'*')) {
            v.stella = true;
        } else if (n == 3 && nome(voce[0]) && simbolo(voce[1], u'.') && simbolo(voce[2], u'*')) {
            v.stella = true;
            v.qualificatore = nomeSql(s, voce[0]);
        } else {
            size_t fineEspressione = n;
            const Token& ultimo = voce[n - 1];
            // An alias is a final unreserved name after a token that can end an operand. In `A.B
            // X` the item is `A.B` named X, while `A + B` has no alias because `+` ends no
            // operand.
            if (n >= 2 && nome(ultimo) && !tra(s, ultimo, Riservate)) {
                const Token& prima = voce[n - 2];
                const bool chiudeOperando = prima.tipo == Tipo::Chiusa || prima.tipo == Tipo::Stringa ||
                                            prima.tipo == Tipo::Numero || prima.tipo == Tipo::Parametro ||
                                            prima.tipo == Tipo::NomeQuotato ||
                                            (prima.tipo == Tipo::Parola && !tra(s, prima, Riservate));
                // `PRICE AS P` gives the expression `PRICE`. AS needs at least one token before
                // it.
                if (LessicoSql::parola(s, prima, QLatin1String("AS")) && n >= 3)
                    fineEspressione = n - 2;
                else if (chiudeOperando)
                    fineEspressione = n - 1;
            }
            // Only a bare name or `Q.NAME` counts as a plain column. Anything else is derived.
            v.colonna = (fineEspressione == 1 && nome(voce[0])) ||
                        (fineEspressione == 3 && nome(voce[0]) && simbolo(voce[1], u'.') && nome(voce[2]));
            v.espressione = s.mid(voce[0].inizio, voce[fineEspressione - 1].fine() - voce[0].inizio);
            // An alias names the item. Otherwise a plain column takes its last part, and an
            // expression without an alias gets no name, so `voce` never finds it.
            if (fineEspressione < n) {
                v.nome = nomeSemplice(s, ultimo);
                v.nomeSql = nomeSql(s, ultimo);
            } else if (v.colonna) {
                v.nome = nomeSemplice(s, voce[fineEspressione - 1]);
                v.nomeSql = nomeSql(s, voce[fineEspressione - 1]);
            }
        }
        m_voci.push_back(v);
    }
}

void IstruzioneSelect::analizzaFrom()
{
    m_fonti.clear();
    const QString& s = m_from;
    const std::vector<Token> t = significativi(LessicoSql::dividi(s));
    // A source starts at the beginning, after a depth-zero comma or after JOIN. Tokens in between,
    // such as ON conditions and LEFT, are skipped.
    bool nuova = true;
    for (size_t i = 0; i < t.size();) {
        if (t[i].profondita == 0 &&
            (t[i].tipo == Tipo::Virgola || LessicoSql::parola(s, t[i], QLatin1String("JOIN")))) {
            nuova = true;
            ++i;
            continue;
        }
        if (!nuova || t[i].profondita != 0) {
            ++i;
            continue;
        }
        nuova = false;
        if (LessicoSql::parola(s, t[i], QLatin1String("LATERAL")))
            ++i;
        if (i >= t.size())
            break;
        Fonte f;
        // A parenthesised derived table gets no name, only a possible alias.
        if (t[i].tipo == Tipo::Aperta) {
            i = dopoParentesi(t, i);
        } else if (nome(t[i])) {
            // A name, perhaps of a package's procedure, and the procedure's parameters.
            f.nome = nomeSql(s, t[i]);
            f.nomeSemplice = nomeSemplice(s, t[i]);
            ++i;
            // Dotted parts are joined: `PKG.PROC` gives the name `PKG.PROC` and the simple name
            // `PROC`.
            while (i + 1 < t.size() && t[i].tipo == Tipo::Simbolo && s[t[i].inizio] == u'.' && nome(t[i + 1])) {
                f.nome += u'.' + nomeSql(s, t[i + 1]);
                f.nomeSemplice = nomeSemplice(s, t[i + 1]);
                i += 2;
            }
            if (i < t.size() && t[i].tipo == Tipo::Aperta)
                i = dopoParentesi(t, i);
        } else {
            ++i;
            continue;
        }
        if (i < t.size() && LessicoSql::parola(s, t[i], QLatin1String("AS")))
            ++i;
        // A following clause word is not taken as an alias, so in `T JOIN U` the word JOIN is not
        // T's alias.
        if (i < t.size() && nome(t[i]) && !tra(s, t[i], FineFonte))
            f.alias = nomeSql(s, t[i++]);
        m_fonti.push_back(f);
    }
    // The first source sets the main table and its alias. For a derived table the name is empty.
    if (!m_fonti.empty()) {
        m_tabella = m_fonti.front().nome;
        m_alias = m_fonti.front().alias;
    }
}

void IstruzioneSelect::verificaModificabile(bool condizione) const
{
    // `condizione` is true for changes to WHERE or FROM. These are refused on a compound statement
    // because `testo` writes WHERE before the UNION piece, so the condition would reach only the
    // first branch.
    if (!m_riconosciuta)
        throw db::DbError(QStringLiteral("Istruzione SELECT non riconosciuta: %1").arg(m_testo));
    if (condizione && composta())
        throw db::DbError(QStringLiteral("Un'istruzione con UNION non accetta altre condizioni: %1").arg(m_testo));
}

const IstruzioneSelect::Voce* IstruzioneSelect::voce(const QString& colonna) const
{
    // The match ignores case and returns the first one. Star items and unnamed expressions are
    // never matched.
    for (const Voce& v : m_voci)
        if (!v.stella && !v.nome.isEmpty() && v.nome.compare(colonna, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

QString IstruzioneSelect::qualifica(const QString& qualificatore, const QString& colonna, bool sempre) const
{
    // One table without an alias: its columns need no name before them, and the text stays as it was written.
    if (qualificatore.isEmpty() || (!sempre && m_alias.isEmpty() && m_fonti.size() <= 1))
        return colonna;
    return qualificatore + u'.' + colonna;
}

// Tries, in order: a named select item; a source the `*` items cover whose simple name matches
// `relazione`; the first `*`'s qualifier; and finally `qualificatore()`. With `SELECT A.*, B.*
// FROM T1 A JOIN T2 B`, column X of relation T2 gives `B.X`.
QString IstruzioneSelect::risolvi(const QString& colonna, const QString& relazione, bool sempre) const
{
    if (const Voce* v = voce(colonna)) {
        // A column the select list names bare belongs to the first table of FROM for a sub-query too.
        if (sempre && v->colonna && !v->espressione.contains(u'.'))
            return qualifica(qualificatore(), v->espressione, true);
        return v->espressione;
    }
    const auto nomeFonte = [](const Fonte& f) { return f.alias.isEmpty() ? f.nome : f.alias; };
    const Voce* prima = nullptr;
    for (const Voce& v : m_voci) {
        if (!v.stella)
            continue;
        if (!prima)
            prima = &v;
        // Without a relation, only the first star item is looked at.
        if (relazione.isEmpty())
            break;
        // The table the database names for the column, among those the "*" spans.
        for (const Fonte& f : m_fonti)
            if (f.nomeSemplice.compare(relazione, Qt::CaseInsensitive) == 0 &&
                (v.qualificatore.isEmpty() || v.qualificatore.compare(nomeFonte(f), Qt::CaseInsensitive) == 0))
                return qualifica(nomeFonte(f), colonna, sempre);
    }
    if (prima && !prima->qualificatore.isEmpty())
        return qualifica(prima->qualificatore, colonna, sempre);
    return qualifica(qualificatore(), colonna, sempre);
}

QString IstruzioneSelect::espressione(const QString& colonna, const QString& relazione) const
{
    return risolvi(colonna, relazione, false);
}

QString IstruzioneSelect::espressioneQualificata(const QString& colonna, const QString& relazione) const
{
    return risolvi(colonna, relazione, true);
}

bool IstruzioneSelect::derivata(const QString& colonna) const
{
    const Voce* v = voce(colonna);
    return v && !v->colonna;
}

QString IstruzioneSelect::espressioneOrdine(const QString& colonna, const QString& relazione) const
{
    const Voce* v = voce(colonna);
    // A compound statement is ordered by output names. A derived item is ordered by its alias, and
    // a plain column by its expression.
    if (composta())
        return v ? v->nomeSql : colonna;
    if (v && !v->colonna)
        return v->nomeSql;
    return espressione(colonna, relazione);
}

void IstruzioneSelect::aggiungiCondizione(const QString& condizione)
{
    if (condizione.trimmed().isEmpty())
        return;
    verificaModificabile(true);
    // With WHERE `A OR B` and the condition `C`, the result is `(A OR B) AND C`.
    m_where = m_where.isEmpty() ? racchiudi(condizione)
                                : racchiudi(m_where) + QStringLiteral(" AND ") + racchiudi(condizione);
}

void IstruzioneSelect::impostaOrdine(const QString& ordine)
{
    verificaModificabile(false);
    m_ordine = ordine;
}

void IstruzioneSelect::ordina(const QString& colonna, bool discendente, const QString& relazione)
{
    impostaOrdine(espressioneOrdine(colonna, relazione) +
                  (discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
}

void IstruzioneSelect::sostituisciColonne(const QString& colonne)
{
    verificaModificabile(false);
    m_colonne = colonne;
    analizzaColonne();
}

void IstruzioneSelect::aggiungiColonne(const QString& colonne)
{
    verificaModificabile(false);
    // A bare `*` becomes `q.*` before the new items are appended, and the items are parsed again.
    qualificaStella();
    m_colonne += QStringLiteral(", ") + colonne;
    analizzaColonne();
}

void IstruzioneSelect::aggiungiJoin(const QString& join)
{
    verificaModificabile(true);
    // Once the join is added, a bare `*` would also take in the joined table's columns, so it is
    // narrowed to the first table first.
    qualificaStella();
    analizzaColonne();
    m_from += u' ' + join;
}

void IstruzioneSelect::qualificaStella()
{
    const QString q = qualificatore();
    if (!q.isEmpty()) {
        const std::vector<Token> t = significativi(LessicoSql::dividi(m_colonne));
        // Works from the end, so each replacement leaves the places of earlier tokens valid.
        for (size_t j = t.size(); j-- > 0;) {
            // Only a `*` standing alone between commas is replaced. `T.*` and a multiplication
            // such as `A * B` are left as they are.
            const bool soloStella = t[j].tipo == Tipo::Simbolo && m_colonne[t[j].inizio] == u'*' &&
                                    (j == 0 || t[j - 1].tipo == Tipo::Virgola) &&
                                    (j + 1 == t.size() || t[j + 1].tipo == Tipo::Virgola);
            if (soloStella && t[j].profondita == 0)
                m_colonne.replace(t[j].inizio, 1, q + QStringLiteral(".*"));
        }
    }
}

void IstruzioneSelect::limitaPrime(int righe)
{
    verificaModificabile(false);
    // Replaces all the limits: any SKIP is dropped, so `limitaPrime(1)` leaves only `FIRST 1`.
    m_limiti = QStringLiteral("FIRST %1").arg(righe);
}

QString IstruzioneSelect::testo() const
{
    // The stored text is already without FOR UPDATE. The rebuilt text does not add it back either.
    if (!m_riconosciuta)
        return m_testo;
    QString out;
    if (!m_prefisso.isEmpty())
        out += m_prefisso + u' ';
    out += QStringLiteral("SELECT");
    if (!m_limiti.isEmpty())
        out += u' ' + m_limiti;
    if (!m_quantificatore.isEmpty())
        out += u' ' + m_quantificatore;
    out += u' ' + m_colonne + QStringLiteral(" FROM ") + m_from;
    const auto clausola = [&out](const char* parola, const QString& testo) {
        if (!testo.isEmpty())
            out += QLatin1String(parola) + testo;
    };
    clausola(" WHERE ", m_where);
    clausola(" GROUP BY ", m_gruppo);
    clausola(" HAVING ", m_having);
    clausola(" PLAN ", m_plan);
    // The UNION and trailing pieces keep their own keywords, so only a space comes before them.
    clausola(" ", m_unione);
    clausola(" ORDER BY ", m_ordine);
    clausola(" ", m_coda);
    return out;
}

QString IstruzioneSelect::testoConteggio() const
{
    verificaModificabile(false);
    // Works on a copy, so this statement is not changed.
    IstruzioneSelect c = *this;
    c.m_ordine.clear();
    // A lock clause has no place in a count.
    if (c.m_coda.startsWith(QStringLiteral("WITH"), Qt::CaseInsensitive))
        c.m_coda.clear();
    // A plain count is used only when each row of the query is a row of the tables. `SELECT * FROM
    // T WHERE X=1 ORDER BY Y` becomes `SELECT COUNT(*) FROM T WHERE X=1`. A DISTINCT query is
    // counted as a derived table Q, with its ordering removed.
    const bool righeDellaTabella = m_quantificatore != QStringLiteral("DISTINCT") && m_gruppo.isEmpty() &&
                                   m_having.isEmpty() && !composta() && m_limiti.isEmpty() && c.m_coda.isEmpty();
    if (!righeDellaTabella)
        return QStringLiteral("SELECT COUNT(*) FROM (%1) Q").arg(c.testo());
    c.sostituisciColonne(QStringLiteral("COUNT(*)"));
    return c.testo();
}
