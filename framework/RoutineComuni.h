#pragma once

#include "Money.h"

#include <QString>
#include <optional>

// The input followed by its EAN check digit. Weights 3 and 1 alternate from the last character leftwards whatever
// the length, so twelve digits give an EAN-13 code and seven an EAN-8 one; an empty input gives "0".
// A character that is not a digit throws std::invalid_argument: callers pass digits only.
[[nodiscard]] QString CheckDigitEAN(const QString& digits);

// An amount written with ',' or, failing that, '.' as decimal separator: optional sign, digits, at most one
// separator, no thousands grouping, blanks around; more than four decimals round half to even. Any other text
// ("abc", "1.234,56") gives defaultValue. The program's decimal separator is left as it was.
[[nodiscard]] Money StrToValuta(const QString& text, Money defaultValue);
// The same reading; nothing for any other text, the empty one included.
[[nodiscard]] std::optional<Money> LeggiValuta(const QString& text);
