#include "RoutineComuni.h"

#include "FormatoNumeri.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct EanCase
{
    const char* body;
    const char* expected;
};

TEST(RoutineComuniTest, CheckDigitEANAppendsTheCheckDigit)
{
    const EanCase cases[] = {
        {"400638133393", "4006381333931"},
        {"1234567", "12345670"},
        {"", "0"},
        // Published EAN-13, UPC-A (as EAN-13) and EAN-8 codes.
        {"590123412345", "5901234123457"},
        {"978030640615", "9780306406157"},
        {"001234567890", "0012345678905"},
        {"9638507", "96385074"},
        {"4017072", "40170725"},
        // The weights start from the last character whatever the length: 5*3 = 15; 1*1 + 2*3 = 7.
        {"5", "55"},
        {"12", "123"},
        {"0", "00"},
        {"000000000000", "0000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(CheckDigitEAN(QString::fromUtf8(c.body)), QString::fromUtf8(c.expected));
    }
}

TEST(RoutineComuniTest, CheckDigitEANRefusesNonDigits)
{
    const char* cases[] = {
        "40063813339A",       " 400638133393", "400638133393 ", "-1", "12.3",
        "\u0661\u0662\u0663", // digits, but not ASCII ones
        "\uff11\uff12",       // full-width digits
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        EXPECT_THROW((void)CheckDigitEAN(QString::fromUtf8(body)), std::invalid_argument);
    }
    try {
        (void)CheckDigitEAN(QStringLiteral("12X"));
        FAIL() << "no error for a letter";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Carattere non numerico nel codice a barre");
    }
}

struct ValutaCase
{
    const char* text;
    int64_t expectedUnits;
};

// Distinct from every amount below, so a case that falls back to it cannot pass by accident.
constexpr int64_t defaultUnits = 990000;

TEST(RoutineComuniTest, StrToValutaReadsEitherSeparatorStrictly)
{
    const ValutaCase cases[] = {
        {"12,50", 125000},
        {"12.50", 125000},
        {"  -3,5 ", -35000},
        {"+2", 20000},
        {"0", 0},
        {",5", 5000},
        {"5.", 50000},
        {"1.234", 12340}, // no grouping: the point is the decimal separator
        {"922337203685477,5807", 9223372036854775807},
        // More than four decimals round half to even.
        {"12,345678", 123457},
        {"0,00005", 0},
        {"0,00015", 2},
        {"0.000050001", 1},
        {"-0,00015", -2},
        {"2,67445", 26744},
        // Not amounts: the default.
        {"", defaultUnits},
        {"   ", defaultUnits},
        {"abc", defaultUnits},
        {"1.234,56", defaultUnits},
        {"1,234.56", defaultUnits},
        {"1.234.567", defaultUnits},
        {"1,2,3", defaultUnits},
        {"1 234", defaultUnits},
        {"1e3", defaultUnits},
        {"12,50 \u20ac", defaultUnits},
        {",", defaultUnits},
        {"-", defaultUnits},
        {"- 5", defaultUnits},
        {"--5", defaultUnits},
        {"\u0661\u0662", defaultUnits},
        {"922337203685478", defaultUnits}, // beyond the range of an amount
        {"99999999999999999999999999", defaultUnits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToValuta(QString::fromUtf8(c.text), Money::fromUnits(defaultUnits)).units(), c.expectedUnits);
    }
}

TEST(RoutineComuniTest, StrToValutaGivesTheDefaultItIsPassed)
{
    EXPECT_EQ(StrToValuta(QStringLiteral("abc"), Money()).units(), 0);
    EXPECT_EQ(StrToValuta(QStringLiteral("1.234,56"), Money::fromUnits(-12345)).units(), -12345);
}

TEST(RoutineComuniTest, StrToValutaLeavesTheProgramSeparatorAsItWas)
{
    const QChar separators[] = {u',', u'.'};
    const ValutaCase cases[] = {
        {"12,50", 125000}, {"12.50", 125000}, {"abc", 0}, {"1.234,56", 0}, {"1,5", 15000}, {"1.5", 15000},
    };
    for (const QChar before : separators) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.text << " with separator " << char(before.unicode()));
            impostaSeparatoreDecimale(before);
            // The result does not depend on the separator in force: ',' is always tried first.
            EXPECT_EQ(StrToValuta(QString::fromUtf8(c.text), Money()).units(), c.expectedUnits);
            EXPECT_EQ(separatoreDecimale(), before);
        }
    }
    impostaSeparatoreDecimale(u',');
}

} // namespace
