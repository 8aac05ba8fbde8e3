#pragma once

#include <QString>
#include <vector>

// Cuts SQL text into the pieces that finding its clauses needs: words, quoted names, strings (also q'{...}'),
// parameters, numbers, parentheses, commas, other symbols and comments. Each piece knows where it stands in the
// text and how many parentheses are open around it, so a word inside a string, a comment or a sub-select is never
// taken for a clause of the statement itself.
class LessicoSql
{
public:
    enum class Tipo
    {
        Parola,
        NomeQuotato,
        Stringa,
        Parametro,
        Numero,
        Aperta,
        Chiusa,
        Virgola,
        Simbolo,
        Commento
    };

    struct Token
    {
        Tipo tipo = Tipo::Simbolo;
        int inizio = 0;
        int lunghezza = 0;
        // Parentheses open around the token; a parenthesis counts at the depth of the text outside it.
        int profondita = 0;
        [[nodiscard]] int fine() const { return inizio + lunghezza; }
    };

    // `completo` turns false when a string, a quoted name or a comment is not closed, or the parentheses do not
    // balance: the statement then cannot be split safely.
    static std::vector<Token> dividi(const QString& sql, bool* completo = nullptr);

    [[nodiscard]] static bool commento(const Token& t) { return t.tipo == Tipo::Commento; }
    // The token is the word `parola` (given in upper case), in any letter case.
    [[nodiscard]] static bool parola(const QString& sql, const Token& t, QLatin1String parola);
    [[nodiscard]] static QString testo(const QString& sql, const Token& t) { return sql.mid(t.inizio, t.lunghezza); }
};
