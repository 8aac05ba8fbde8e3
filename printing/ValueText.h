#pragma once

#include "Money.h"
#include "Value.h"

#include <QString>
#include <optional>

// How printouts write database values.
class ValueText
{
public:
    // Numbers with the program's decimal separator, as many decimals as they have and no thousands grouping
    // ("12,5"); dates dd/MM/yyyy; timestamps dd/MM/yyyy hh:mm:ss, or the date alone at midnight; nulls empty.
    [[nodiscard]] static QString plain(const db::Value& value);
    // An amount ("M" fields and totals): two decimals, the program's decimal separator, no thousands grouping
    // ("1234,50"). The column widths of the printouts are made for ungrouped amounts, and the printed text reads
    // back with StrToValuta. A value that cannot be read as a number is printed as plain() gives it.
    [[nodiscard]] static QString amount(const db::Value& value);
    // The number a value stands for: numeric values exactly, texts read like StrToValuta (decimal comma, then
    // decimal point); nothing for nulls and for texts that are not numbers.
    [[nodiscard]] static std::optional<Money> number(const db::Value& value);
};
