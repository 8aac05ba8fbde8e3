/*
 * Checks how ValueText renders a db::Value. plain prints numbers with the program's decimal
 * separator and leaves text unchanged, while amount reads numeric text with either separator and
 * prints two decimals. Dates print as day/month/year and add the time only when it is not
 * midnight.
 */
#include "ValueText.h"

#include "FormatoNumeri.h"

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    db::Value value;
    const char* plain;
    const char* amount;
};

TEST(ValueText, PrintsValuesAndAmountsWithTheProgramsDecimalSeparator)
{
    // Decimal{34450, 4} is 3.445 and rounds to the even 3,44, while -3.455 goes to -3,46.
    // Decimal{123456789, 4} keeps 12345,6789 in plain but becomes 12345,68 as an amount.
    const TextCase cases[] = {
        {db::Value("12,5"), "12,5", "12,50"},
        {db::Value("12.5"), "12.5", "12,50"},
        {db::Value(" 7 "), " 7 ", "7,00"},
        {db::Value(db::Decimal{125000, 4}), "12,5", "12,50"},
        {db::Value(db::Decimal{123456789, 4}), "12345,6789", "12345,68"},
        {db::Value(db::Decimal{-34550, 4}), "-3,455", "-3,46"}, // halves to even
        {db::Value(db::Decimal{34450, 4}), "3,445", "3,44"},
        {db::Value(3), "3", "3,00"},
        {db::Value(1234.5), "1234,5", "1234,50"},
        {db::Value(), "", ""},
        {db::Value("Roma"), "Roma", "Roma"},             // not a number: printed unchanged
        {db::Value("1.234,50"), "1.234,50", "1.234,50"}, // grouped digits do not read as a number
        {db::Value(""), "", ""},
        {db::Value(QDate(2004, 3, 5)), "05/03/2004", "05/03/2004"},
        {db::Value(QDateTime(QDate(2004, 3, 5), QTime(14, 30, 5))), "05/03/2004 14:30:05", "05/03/2004 14:30:05"},
        {db::Value(QDateTime(QDate(2004, 3, 5), QTime(0, 0))), "05/03/2004", "05/03/2004"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(ValueText::plain(c.value), QString::fromUtf8(c.plain));
        EXPECT_EQ(ValueText::amount(c.value), QString::fromUtf8(c.amount));
    }
}

TEST(ValueText, FollowsAChangedDecimalSeparator)
{
    impostaSeparatoreDecimale(u'.');
    EXPECT_EQ(ValueText::amount(db::Value("12,5")), "12.50");
    EXPECT_EQ(ValueText::amount(db::Value(db::Decimal{125000, 4})), "12.50");
    EXPECT_EQ(ValueText::plain(db::Value(db::Decimal{125000, 4})), "12.5");
    EXPECT_EQ(separatoreDecimale(), u'.'); // reading a text does not leave the separator changed
    // The comma is set back because the other test expects it.
    impostaSeparatoreDecimale(u',');
}

} // namespace
