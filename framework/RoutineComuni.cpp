/*
 * Reads money text and computes the EAN check digit. LeggiValuta tries the strict convertiValuta
 * with ',' and then with '.', switching the program-wide decimal separator, which a guard object
 * restores on every exit, exceptions included. StrToValuta falls back to a default. convertiValuta
 * builds the amount in integer units and checks for overflow at each step.
 */
#include "RoutineComuni.h"

#include "FormatoNumeri.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Puts the program's decimal separator back when the conversion ends, however it ends.
struct SeparatoreDaRipristinare
{
    // Copying is deleted, so only one guard restores the separator it saved.
    SeparatoreDaRipristinare() : separatore(separatoreDecimale()) {}
    ~SeparatoreDaRipristinare() { impostaSeparatoreDecimale(separatore); }
    SeparatoreDaRipristinare(const SeparatoreDaRipristinare&) = delete;
    SeparatoreDaRipristinare& operator=(const SeparatoreDaRipristinare&) = delete;

    const QChar separatore;
};

// A strict reading with the program's current decimal separator: what Money::parse would guess
// (grouping, the other separator) is refused here, so the caller can try the other separator.
std::optional<Money> convertiValuta(const QString& text)
{
    constexpr int64_t maxUnits = std::numeric_limits<int64_t>::max();
    const QChar separatore = separatoreDecimale();
    const QString s = text.trimmed();
    qsizetype i = 0;

    bool negativo = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negativo = s[i] == u'-';
        ++i;
    }

    int64_t interi = 0;
    int cifre = 0;
    for (; i < s.size() && isAsciiDigit(s[i]); ++i, ++cifre) {
        // The check comes before multiplying: the whole part must still fit once scaled by 10 and
        // by Money::Unit.
        if (interi > maxUnits / Money::Unit / 10)
            return std::nullopt;
        interi = interi * 10 + (s[i].unicode() - u'0');
    }

    int64_t frazione = 0;
    int cifreFrazione = 0;
    int primaEccedente = 0; // the fifth decimal, which decides the rounding
    bool codaNonNulla = false;
    if (i < s.size() && s[i] == separatore) {
        for (++i; i < s.size() && isAsciiDigit(s[i]); ++i, ++cifreFrazione) {
            const int cifra = s[i].unicode() - u'0';
            if (cifreFrazione < Money::Scale)
                frazione = frazione * 10 + cifra;
            else if (cifreFrazione == Money::Scale)
                primaEccedente = cifra;
            else if (cifra != 0)
                codaNonNulla = true;
        }
    }
    // Trailing text is refused, and so is a string with no digit at all, such as "-" or ",".
    if (i != s.size() || cifre + cifreFrazione == 0)
        return std::nullopt;

    // Short fractions are scaled up, so "1,5" turns frazione 5 into 5000 with four decimals.
    for (int k = cifreFrazione; k < Money::Scale; ++k)
        frazione *= 10;
    if (interi > (maxUnits - frazione) / Money::Unit)
        return std::nullopt;
    int64_t unita = interi * Money::Unit + frazione;
    // Ties round half to even: "0,00005" stays 0 units because 0 is even, "0,00015" becomes 2, and
    // "0,000051" becomes 1.
    if (primaEccedente > 5 || (primaEccedente == 5 && (codaNonNulla || unita % 2 != 0))) {
        if (unita == maxUnits)
            return std::nullopt;
        ++unita;
    }
    return Money::fromUnits(negativo ? -unita : unita);
}

} // namespace

QString CheckDigitEAN(const QString& digits)
{
    int somma = 0;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = digits[i];
        if (!isAsciiDigit(c))
            throw std::invalid_argument("Carattere non numerico nel codice a barre");
        // Weights count from the right, so the last digit gets 3. For "12": 1·1 + 2·3 = 7, the
        // remainder is 7, the check digit is 3, and the result is "123".
        const int peso = (n - i) % 2 == 1 ? 3 : 1;
        somma += (c.unicode() - u'0') * peso;
    }
    const int resto = somma % 10;
    const int controllo = resto == 0 ? 0 : 10 - resto;
    return digits + QChar(u'0' + controllo);
}

std::optional<Money> LeggiValuta(const QString& text)
{
    const SeparatoreDaRipristinare ripristino;
    // ',' is tried first, so "1.5" succeeds only on the second pass.
    impostaSeparatoreDecimale(u',');
    if (const auto valore = convertiValuta(text))
        return valore;
    impostaSeparatoreDecimale(u'.');
    return convertiValuta(text);
}

Money StrToValuta(const QString& text, Money defaultValue)
{
    return LeggiValuta(text).value_or(defaultValue);
}
