/*
 * Splits SQL text in one left-to-right pass. Each turn of the loop looks at the current and the
 * next character, picks the kind of piece from them, and records its start, length and the
 * parenthesis depth at that point. Whitespace is skipped, not recorded. An unclosed string, quoted
 * name, block comment or q-string, a stray closing parenthesis, or parentheses left open all clear
 * the completeness flag. Splitting still goes on to the end of the text, so the tokens always
 * cover the whole input.
 */
#include "LessicoSql.h"

namespace {

// Only ASCII letters and the underscore start a word or a named parameter; any other letter
// becomes a one-character Simbolo.
bool inizioNome(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// After the first character, digits and '$' count too, so a name such as MON$TABLE_NAME stays one
// word.
bool parteNome(QChar c)
{
    return inizioNome(c) || c.isDigit() || c == u'$';
}

// For q-strings, a bracket pairs with its matching closer; any other character closes itself, so
// q'!abc!' ends at the "!'" pair.
QChar chiusuraQ(QChar apertura)
{
    switch (apertura.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return apertura;
    }
}

} // namespace

std::vector<LessicoSql::Token> LessicoSql::dividi(const QString& sql, bool* completo)
{
    std::vector<Token> out;
    bool chiuso = true;
    int profondita = 0;
    const int n = int(sql.size());
    int i = 0;
    // Records the token up to fine and moves i there. It takes the depth before the caller changes
    // it, so '(' is stored at the outer depth, and ')' at the outer depth too, since the depth
    // drops before it is recorded.
    const auto aggiungi = [&](Tipo tipo, int inizio, int fine) {
        out.push_back({tipo, inizio, fine - inizio, profondita});
        i = fine;
    };
    // A quoted text ends at the first quote not doubled.
    const auto fineQuotato = [&](int da, QChar quota) {
        for (int j = da; j < n; ++j) {
            if (sql[j] != quota)
                continue;
            // Two quotes in a row stand for one quote inside the text: both are skipped and the
            // scan goes on.
            if (j + 1 < n && sql[j + 1] == quota) {
                ++j;
                continue;
            }
            return j + 1;
        }
        // With no closing quote, the piece runs to the end of the text and the result is flagged
        // incomplete.
        chiuso = false;
        return n;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar dopo = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && dopo == u'-') {
            // A line comment stops before the newline, which the next turn skips as whitespace;
            // with no newline it runs to the end.
            const int a = int(sql.indexOf(u'\n', i));
            aggiungi(Tipo::Commento, i, a < 0 ? n : a);
        } else if (c == u'/' && dopo == u'*') {
            const int a = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            if (a < 0)
                chiuso = false;
            aggiungi(Tipo::Commento, i, a < 0 ? n : a + 2);
        } else if ((c == u'q' || c == u'Q') && dopo == u'\'' && i + 2 < n) {
            // q'{...}': the text ends at the closing mark followed by a quote.
            const QChar fine = chiusuraQ(sql[i + 2]);
            int j = i + 3;
            // The scan starts after the opening mark. For q'{ab}' it stops where '}' is followed
            // by a quote, and the token ends two characters later, after that quote.
            while (j + 1 < n && !(sql[j] == fine && sql[j + 1] == u'\''))
                ++j;
            if (j + 1 >= n) {
                chiuso = false;
                aggiungi(Tipo::Stringa, i, n);
            } else {
                aggiungi(Tipo::Stringa, i, j + 2);
            }
        } else if (c == u'\'') {
            aggiungi(Tipo::Stringa, i, fineQuotato(i + 1, u'\''));
        } else if (c == u'"') {
            aggiungi(Tipo::NomeQuotato, i, fineQuotato(i + 1, u'"'));
        } else if (c == u':' && inizioNome(dopo)) {
            int j = i + 1;
            while (j < n && parteNome(sql[j]))
                ++j;
            aggiungi(Tipo::Parametro, i, j);
        } else if (c == u'?') {
            aggiungi(Tipo::Parametro, i, i + 1);
        } else if (inizioNome(c)) {
            int j = i + 1;
            while (j < n && parteNome(sql[j]))
                ++j;
            aggiungi(Tipo::Parola, i, j);
        } else if (c.isDigit() || (c == u'.' && dopo.isDigit())) {
            int j = i + 1;
            while (j < n && (sql[j].isDigit() || sql[j] == u'.'))
                ++j;
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                int k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    j = k;
                    while (j < n && sql[j].isDigit())
                        ++j;
                }
            }
            aggiungi(Tipo::Numero, i, j);
        } else if (c == u'(') {
            aggiungi(Tipo::Aperta, i, i + 1);
            ++profondita;
        } else if (c == u')') {
            // A closing parenthesis with none open marks the text incomplete and keeps the depth
            // at zero instead of going negative.
            if (profondita == 0)
                chiuso = false;
            else
                --profondita;
            aggiungi(Tipo::Chiusa, i, i + 1);
        } else if (c == u',') {
            aggiungi(Tipo::Virgola, i, i + 1);
        } else {
            aggiungi(Tipo::Simbolo, i, i + 1);
        }
    }
    // Parentheses still open at the end also make the text incomplete.
    if (profondita != 0)
        chiuso = false;
    if (completo)
        *completo = chiuso;
    return out;
}

bool LessicoSql::parola(const QString& sql, const Token& t, QLatin1String parola)
{
    // Comparing the lengths first rejects words that merely begin with `parola`, such as SELECTED
    // against SELECT.
    return t.tipo == Tipo::Parola && t.lunghezza == parola.size() &&
           QStringView(sql).mid(t.inizio, t.lunghezza).compare(parola, Qt::CaseInsensitive) == 0;
}
