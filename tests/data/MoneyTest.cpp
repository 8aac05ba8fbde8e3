/*
 * Checks the fixed-point `Money` amount, held as a count of ten-thousandths that `units()` returns
 * and `fromUnits` takes. The tests cover half-to-even rounding in integer division, rounding to
 * fewer decimals, construction from scaled integers and from doubles, percentages, multiplication
 * and division, parsing of either decimal separator, and Italian-style formatting. Each test runs
 * a table of cases in a loop, and `SCOPED_TRACE` names the input of any case that fails. The last
 * test ties parsing to both formatters by reading their four-decimal output back.
 */
#include "Money.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Amounts are written in ten-thousandths so every expected value is exact: 12345 is 1,2345.
struct DivisionCase
{
    int64_t numerator;
    int64_t denominator;
    int64_t expected;
};

TEST(MoneyTest, DivisionRoundsHalvesToTheEvenQuotient)
{
    // Ties go to the even neighbour whatever the signs: 5/2 = 2,5 gives 2, 7/2 = 3,5 gives 4, and
    // -5/2 gives -2. A remainder past the half rounds away from zero, so 26/10 = 2,6 gives 3,
    // while 25/10, an exact tie, stays at 2.
    const DivisionCase cases[] = {
        {5, 2, 2},   {7, 2, 4},  {-5, 2, -2}, {-7, 2, -4}, {5, -2, -2}, {-5, -2, 2}, {1, 3, 0},     {2, 3, 1},
        {-2, 3, -1}, {10, 5, 2}, {0, 7, 0},   {25, 10, 2}, {35, 10, 4}, {26, 10, 3}, {-26, 10, -3},
    };
    for (const auto& c : cases) {
        // All cases run in one test, so the trace tells which pair failed.
        SCOPED_TRACE(testing::Message() << c.numerator << " / " << c.denominator);
        EXPECT_EQ(Money::divideHalfEven(c.numerator, c.denominator), c.expected);
    }
}

struct RoundCase
{
    // Amount in ten-thousandths; decimals is the target precision, from 0 up to the stored 4.
    int64_t units;
    int decimals;
    int64_t expected;
};

TEST(MoneyTest, RoundedKeepsHalvesOnTheEvenDigit)
{
    // At two decimals a step is 100 units. For 123450 the dropped 50 is exactly half and 1234 is
    // even, so it stays 123400. For 123550 the kept 1235 is odd and becomes 1236.
    const RoundCase cases[] = {
        // At the second decimal.
        {123450, 2, 123400},   // 12,345 -> 12,34
        {123550, 2, 123600},   // 12,355 -> 12,36
        {123451, 2, 123500},   // 12,3451 -> 12,35: above the half
        {123449, 2, 123400},   // 12,3449 -> 12,34
        {-123450, 2, -123400}, // negatives mirror the positives
        {-123550, 2, -123600},
        {-123451, 2, -123500},
        {50, 2, 0},    // 0,005 -> 0,00
        {150, 2, 200}, // 0,015 -> 0,02
        {-50, 2, 0},   // -0,005 -> 0,00
        // Whole units and the third decimal.
        {25000, 0, 20000},
        {35000, 0, 40000},
        {-25000, 0, -20000},
        {-35000, 0, -40000},
        {12345, 3, 12340},
        {12355, 3, 12360},
        // Four decimals is already the precision.
        {12345, 4, 12345},
        {-1, 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " to " << c.decimals << " decimals");
        // Comparing raw units keeps every expectation an exact integer.
        EXPECT_EQ(Money::fromUnits(c.units).rounded(c.decimals).units(), c.expected);
    }
}

struct ScaledCase
{
    // value carries `decimals` digits after the point; fromScaled brings it to four.
    int64_t value;
    int decimals;
    int64_t expected;
};

TEST(MoneyTest, FromScaledRoundsAtTheFourthDecimal)
{
    // With fewer than four decimals the value is scaled up: {1234, 2} is 12,34, which is 123400
    // units. With more, the dropped digits are rounded: in {123445, 5} the dropped 5 is a tie and
    // 12344 is even, so it is kept.
    const ScaledCase cases[] = {
        {1234, 2, 123400},
        {5, 0, 50000},
        {-5, 0, -50000},
        {123445, 5, 12344}, // 1,23445 -> 1,2344
        {123455, 5, 12346}, // 1,23455 -> 1,2346
        {-123445, 5, -12344},
        {-123455, 5, -12346},
        {1234450001, 9, 12345}, // 1,234450001: just above the half
        {1234449999, 9, 12344},
        {5, 5, 0},  // 0,00005 -> 0
        {15, 5, 2}, // 0,00015 -> 0,0002
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
        EXPECT_EQ(Money::fromScaled(c.value, c.decimals).units(), c.expected);
    }
}

struct DoubleCase
{
    double value;
    int64_t expected;
};

// The expected units are those of the shortest decimal that reads back as the double. So 2.675,
// whose binary value lies below the half, still gives 26750. NaN and infinity give 0.
TEST(MoneyTest, FromDoubleTakesTheDecimalTheNumberWasWrittenAs)
{
    const DoubleCase cases[] = {
        {0.1, 1000},
        {2.675, 26750}, // stored as 2,67499999...; still 2,675
        {1.0 / 3.0, 3333},
        {2.0 / 3.0, 6667},
        {0.00005, 0}, // a written half rounds to even
        {0.00015, 2},
        {-0.00015, -2},
        {123456789012.3456, 1234567890123456},
        {-19.99, -199900},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(Money::fromDouble(c.value).units(), c.expected);
    }
}

struct FactorCase
{
    int64_t units;
    // A percentage for percent, a plain multiplier for multipliedBy.
    double factor;
    int64_t expected;
};

TEST(MoneyTest, PercentRoundsTheExactProductOnce)
{
    // 19,99 × 22% = 4,3978 is exact at four decimals. 1234,5678 × 7,5% = 92,592585 drops 85, which
    // is past the half, so it gives 92,5926.
    const FactorCase cases[] = {
        {1000000, 22.0, 220000}, // 100 * 22% = 22
        {199900, 22.0, 43978},   // 19,99 * 22% = 4,3978
        {123450, 50.0, 61725},   // 12,345 * 50% = 6,1725
        {12345678, 7.5, 925926}, // 1234,5678 * 7,5% = 92,592585
        {1, 50.0, 0},            // 0,00005 -> 0
        {3, 50.0, 2},            // 0,00015 -> 0,0002
        {-3, 50.0, -2},
        {5, 10.0, 0},
        {-1000000, 10.0, -100000},
        {1000000, 0.0, 0},
        {1000000, -5.0, -50000},
        // A rate computed by the program, not typed: one third of 300 is 100, not 99,9999.
        {3000000, 100.0 / 3.0, 1000000},
        // Rates below a ten-thousandth of a percent still count.
        {10000000000, 0.00005, 5000}, // 1.000.000 * 0,00005% = 0,5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " * " << c.factor << "%");
        EXPECT_EQ(Money::fromUnits(c.units).percent(c.factor).units(), c.expected);
    }
}

TEST(MoneyTest, MultipliedByDoubleRoundsTheExactProductOnce)
{
    // 999999999999999999 needs more digits than a double holds exactly, so this case fails if the
    // amount itself goes through a double.
    const FactorCase cases[] = {
        {100000, 1.5, 150000},
        {26750, 1.0, 26750},
        {-125000, 0.1, -12500},
        {1, 0.5, 0}, // 0,00005 -> 0
        {3, 0.5, 2}, // 0,00015 -> 0,0002
        {-3, 0.5, -2},
        {3000000, 1.0 / 3.0, 1000000}, // 300 * 1/3 = 100
        {10000000, 0.00005, 500},      // 1000 * 0,00005 = 0,05
        {999999999999999999, 1.0, 999999999999999999},
        {123456, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " * " << c.factor);
        EXPECT_EQ(Money::fromUnits(c.units).multipliedBy(c.factor).units(), c.expected);
    }
}

struct MoneyPairCase
{
    int64_t left;
    int64_t right;
    int64_t expected;
};

TEST(MoneyTest, MultipliedByMoneyRoundsHalfEven)
{
    // 37,50125 is a tie at the fifth decimal with an even 2 kept, giving 37,5012. 37,50375 turns
    // the odd 7 into 8, giving 37,5038. -1,23462345 gives -1,2346.
    const MoneyPairCase cases[] = {
        {125000, 30001, 375012}, // 12,5 * 3,0001 = 37,50125
        {125000, 30003, 375038}, // 12,5 * 3,0003 = 37,50375
        {125000, 3, 38},         // 12,5 * 0,0003 = 0,00375
        {-12345, 10001, -12346}, // -1,2345 * 1,0001 = -1,23462345
        {20000, -15000, -30000}, {999999999999999999, 10000, 999999999999999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " * " << c.right);
        EXPECT_EQ(Money::fromUnits(c.left).multipliedBy(Money::fromUnits(c.right)).units(), c.expected);
    }
}

TEST(MoneyTest, DividedByMoneyRoundsHalfEvenAndZeroDivisorGivesZero)
{
    // 10 / 3 gives 3,3333 and 1 / 8 gives 0,125. A zero divisor yields zero rather than an error.
    const MoneyPairCase cases[] = {
        {100000, 30000, 33333}, // 10 / 3
        {200000, 30000, 66667}, // 20 / 3
        {-100000, 30000, -33333},
        {10000, 80000, 1250}, // 1 / 8
        {1, 20000, 0},        // 0,0001 / 2 = 0,00005
        {3, 20000, 2},        // 0,0003 / 2 = 0,00015
        {100000, -40000, -25000},
        {100000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " / " << c.right);
        EXPECT_EQ(Money::fromUnits(c.left).dividedBy(Money::fromUnits(c.right)).units(), c.expected);
    }
}

TEST(MoneyTest, DividedByIntegerRoundsHalfEvenAndZeroDivisorGivesZero)
{
    // The divisor here is a plain integer, not an amount: 15 / 2 = 7,5 units rounds to 8 and -5 /
    // 2 to -2.
    const MoneyPairCase cases[] = {
        {100000, 3, 33333}, {5, 2, 2}, {15, 2, 8}, {-15, 2, -8}, {-5, 2, -2}, {100000, -4, -25000}, {100000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " / " << c.right);
        EXPECT_EQ(Money::fromUnits(c.left).dividedBy(c.right).units(), c.expected);
    }
}

struct ParseCase
{
    const char* text;
    int64_t expected;
};

TEST(MoneyTest, ParseAcceptsEitherSeparatorAndGrouping)
{
    // Repeated or mixed separators set grouping and decimal apart. A single one is always decimal,
    // so "1.234" is 1,234, which is 12340 units. Fourteen whole digits is the largest accepted.
    // Digits past the fourth decimal only decide the rounding, even when the deciding digit lies
    // beyond eighteen decimals.
    const ParseCase cases[] = {
        {"12,50", 125000},
        {"12.50", 125000},
        {"1.234,50", 12345000},
        {"1,234.50", 12345000},
        {"1.234.567", 12345670000},
        {"1,234,567", 12345670000},
        {"1.234.567,89", 12345678900},
        {"1,234,567.89", 12345678900},
        {"1.234", 12340}, // a lone separator is the decimal one
        {"-3", -30000},
        {"+3", 30000},
        {" 7 ", 70000},
        {"-1.234,50", -12345000},
        {",5", 5000},
        {"5,", 50000},
        {"0", 0},
        {"-0,00", 0},
        {"99999999999999,9999", 999999999999999999},
        // More than four decimals: half to even at the fourth.
        {"0,00005", 0},
        {"0,00015", 2},
        {"0,000051", 1},
        {"-0,00015", -2},
        {"1,23456789", 12346},
        {"2,67445", 26744},
        {"2,67455", 26746},
        // A tail beyond eighteen decimals still breaks a tie.
        {"0,000050000000000000000001", 1},
        {"0,000050000000000000000000", 0},
        {"0,000150000000000000000000", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Money::parse(QString::fromUtf8(c.text));
        // A failed ASSERT returns from the whole test, so later cases are not run; it also keeps
        // `parsed->` off an empty optional.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->units(), c.expected);
    }
}

TEST(MoneyTest, ParseRefusesWhatIsNotAnAmount)
{
    // Each must give an empty optional: bare signs or separators, letters, exponents, inner
    // spaces, groups not of three, a separator after the decimal one, fifteen whole digits, and
    // non-ASCII digits.
    const char* cases[] = {
        "",
        "   ",
        "-",
        "+",
        ",",
        ".",
        "-,",
        "abc",
        "12a",
        "1e3",
        "--5",
        "+-5",
        "1 234",
        "1,2,3", // groups of other than three digits
        "1.23.456",
        "1.234,5.6",       // a separator after the decimal one
        ",123.4",          // empty leading group
        "123456789012345", // beyond fourteen whole digits
        "\u0663",          // a digit, but not an ASCII one
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Money::parse(QString::fromUtf8(text)).has_value());
    }
}

struct FormatCase
{
    int64_t units;
    int decimals;
    bool group;
    const char* expected;
};

TEST(MoneyTest, ToStringWritesItalianStyle)
{
    // smallest exceeds largest in magnitude by one, so its row checks the sign and digits at the
    // one value with no positive int64 counterpart.
    const int64_t largest = std::numeric_limits<int64_t>::max();
    const int64_t smallest = std::numeric_limits<int64_t>::min();
    // The sign follows the rounded value: -40 at two decimals rounds to zero and prints "0,00".
    // -150 is a tie at -0,015 and goes to -0,02. 9999999 is 999,9999, which rounds up to 1.000,00
    // and so gains a group.
    const FormatCase cases[] = {
        {12345000, 2, true, "1.234,50"},
        {12345000, 2, false, "1234,50"},
        {-12345000, 2, true, "-1.234,50"},
        {0, 2, true, "0,00"},
        {-40, 2, true, "0,00"}, // rounds to zero: no minus sign
        {-50, 2, true, "0,00"},
        {-150, 2, true, "-0,02"},
        {12345678, 0, true, "1.235"},
        {12345678, 1, true, "1.234,6"},
        {12345678, 2, true, "1.234,57"},
        {12345678, 3, true, "1.234,568"},
        {12345678, 4, true, "1.234,5678"},
        {25000, 0, true, "2"},
        {35000, 0, true, "4"},
        {999999, 0, true, "100"},
        {999999, 2, true, "100,00"},
        {9999999, 2, true, "1.000,00"}, // the carry adds a group
        {10000, 4, true, "1,0000"},
        {1000000, 2, true, "100,00"},
        {10000000, 2, true, "1.000,00"},
        {1000000000000, 2, true, "100.000.000,00"},
        {999999999999999999, 4, true, "99.999.999.999.999,9999"},
        {999999999999999999, 2, true, "100.000.000.000.000,00"},
        {-999999999999999999, 4, true, "-99.999.999.999.999,9999"},
        {999999999999999999, 4, false, "99999999999999,9999"},
        {largest, 4, true, "922.337.203.685.477,5807"},
        {smallest, 4, true, "-922.337.203.685.477,5808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " with " << c.decimals << " decimals");
        EXPECT_EQ(Money::fromUnits(c.units).toString(c.decimals, c.group), QString::fromUtf8(c.expected));
    }
}

TEST(MoneyTest, ToPlainStringTrimsTrailingZeros)
{
    // toPlainString takes no arguments; decimals and group go unused here. Its output uses '.' as
    // the decimal point, has no grouping and drops trailing zeros.
    const FormatCase cases[] = {
        {12345000, 4, false, "1234.5"},      {0, 4, false, "0"}, {-5, 4, false, "-0.0005"}, {10000, 4, false, "1"},
        {-12345678, 4, false, "-1234.5678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(Money::fromUnits(c.units).toPlainString(), QString::fromUtf8(c.expected));
    }
}

TEST(MoneyTest, FourDecimalTextReadsBackExactly)
{
    // The largest case has the fourteen whole digits parse still accepts.
    const int64_t cases[] = {0, 1, -1, 12345678, -12345678, 10000, 9999, 1234567890123456, 999999999999999999};
    for (const int64_t units : cases) {
        SCOPED_TRACE(units);
        const Money amount = Money::fromUnits(units);
        for (const bool group : {true, false}) {
            // Both grouped and ungrouped four-decimal text must give back the same units.
            const auto back = Money::parse(amount.toString(4, group));
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->units(), units);
        }
        const auto plain = Money::parse(amount.toPlainString());
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(plain->units(), units);
    }
}

} // namespace
