// The number-text rule, the ring-count rule and the output rule.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/number_text.h"

namespace zelva {
namespace {

// ReadNumber takes the field by reference, so each case checks two things: the value read from the
// start of the text, and the text left behind. In that text every comma becomes a point, even
// those after the number, as "12,5,3" shows, and nothing else changes. Leading whitespace is
// skipped. d and D act as exponent letters like e and E. An exponent letter or sign with no digits
// after it ends the number. A sign followed by a blank, hexadecimal, inf and nan all read as 0.
TEST(ReadNumber, ReadsTheDecimalAtTheStartAndRewritesCommas) {
    struct Case {
        const char* text;
        double value;
        const char* rewritten;
    };
    const Case cases[] = {
        {"0,4", 0.4, "0.4"},
        {"12,5,3", 12.5, "12.5.3"},
        {" 7", 7.0, " 7"},
        {"\t\n\v\f\r7", 7.0, "\t\n\v\f\r7"},
        {"7 a", 7.0, "7 a"},
        {"", 0.0, ""},
        {"abc", 0.0, "abc"},
        {"1,5e3", 1500.0, "1.5e3"},
        {"2d1", 20.0, "2d1"},
        {"2D-1", 0.2, "2D-1"},
        {"2E+2", 200.0, "2E+2"},
        {"3e", 3.0, "3e"},
        {"3e+", 3.0, "3e+"},
        {"-4.5", -4.5, "-4.5"},
        {"+4.5", 4.5, "+4.5"},
        {".5", 0.5, ".5"},
        {"5.", 5.0, "5."},
        {".", 0.0, "."},
        {"-", 0.0, "-"},
        {"- 5", 0.0, "- 5"},
        {"1 000", 1.0, "1 000"},
        {"0x1A", 0.0, "0x1A"},
        {"inf", 0.0, "inf"},
        {"INFINITY", 0.0, "INFINITY"},
        {"nan", 0.0, "nan"},
        {"-inf", 0.0, "-inf"},
        {"03", 3.0, "03"},
    };
    // Each case works on its own copy, so the rewrite never touches the constant table.
    for (const Case& c : cases) {
        std::string field = c.text;
        EXPECT_EQ(ReadNumber(field), c.value) << '"' << c.text << '"';
        EXPECT_EQ(field, c.rewritten) << '"' << c.text << '"';
    }
}

// An exponent too large gives infinity with its sign kept, and one too small gives 0, not an
// error. 0.1 and 68.8 must be the same doubles the compiler makes from those literals.
TEST(ReadNumber, RoundsCorrectlyAndSaturatesOutsideTheDoubleRange) {
    EXPECT_EQ(ParseDecimal("0.1"), 0.1);
    EXPECT_EQ(ParseDecimal("68.8"), 68.8);
    EXPECT_EQ(ParseDecimal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDecimal("-1d400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDecimal("1e-400"), 0.0);
}

// Reading stops at the first non-digit, so a comma or point ends the number. Values outside int32
// clamp to the nearer end, even with more digits than a 64-bit integer holds.
TEST(ReadInteger, ReadsLeadingDigitsAndSaturatesAtThe32BitEnds) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"3", 3},
        {"03", 3},
        {" \t9x", 9},
        {"2,5", 2},
        {"2.5", 2},
        {"", 0},
        {"x1", 0},
        {"-7", -7},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483649", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadInteger(c.text), c.value) << '"' << c.text << '"';
}

// decimals is the count of digits after the point. Infinity keeps its sign, but NaN prints "nan"
// whatever its sign bit. A negative value that rounds to zero keeps its minus sign.
TEST(FormatFixed, WritesLikePrintfWithAPoint) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {76.1512, 3, "76.151"},
        {57.25001, 1, "57.3"},
        {11.5, 0, "12"},
        {12.5, 0, "12"},  // halfway cases go to the even neighbour, as printf does
        {0.625, 2, "0.62"},
        {-0.3, 0, "-0"},
        {-1.5, 3, "-1.500"},
        {1e20, 3, "100000000000000000000.000"},
        {0.0, 3, "0.000"},
        {std::numeric_limits<double>::infinity(), 3, "inf"},
        {-std::numeric_limits<double>::infinity(), 0, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), 3, "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), 1, "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

// The largest double has 309 integer digits; with the point and three decimals that is 313
// characters, so the output must not be cut to a small buffer.
TEST(FormatFixed, TheLargestDoubleFits) {
    const std::string text = FormatFixed(std::numeric_limits<double>::max(), 3);
    EXPECT_EQ(text.size(), 309u + 4u);
    EXPECT_EQ(text.substr(0, 5), "17976");
}

// A small reproducible pseudo-random source for the comparisons with the C library.
class XorShift {
public:
    explicit XorShift(std::uint64_t seed) : state_(seed) {}
    // Three shift-xor steps on 64 bits. A given seed always yields the same sequence, so a failing
    // value can be found again.
    std::uint64_t operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // The result lies in [0, n); n must not be 0.
    std::uint64_t Below(std::uint64_t n) { return (*this)() % n; }

private:
    std::uint64_t state_;
};

// A figure of any magnitude from 1e-20 to 1e20, either sign.
double RandomFigure(XorShift& next) {
    // The top 53 bits of a draw, divided by 2^53, give a fraction in [0, 1) that a double holds
    // exactly. The power of ten runs from -20 to 19, and a third draw picks the sign, so each
    // figure uses three draws.
    const double mantissa = static_cast<double>(next() >> 11) / 9007199254740992.0;
    const int exponent = static_cast<int>(next() % 40) - 20;
    const double v = mantissa * std::pow(10.0, exponent);
    return (next() & 1) ? -v : v;
}

// FormatFixed must agree with the C library's printf, digit for digit, for values of every
// magnitude and for exact halfway cases.
TEST(FormatFixed, AgreesWithPrintfEverywhere) {
    // snprintf's %f writes the locale's decimal mark, so the C locale is set to make it a point,
    // as FormatFixed writes.
    std::setlocale(LC_NUMERIC, "C");
    XorShift next(0x9E3779B97F4A7C15ull);
    // Fixed values sit beside the random ones: decimal halves such as 0.0015 that a double cannot
    // hold exactly, exact binary halves such as 0.125 and 2.5, negative zero, and a negative value
    // that rounds to "-0.000".
    std::vector<double> values = {0.0005, 0.0015, 0.0025, 1.0005, 2.5, 0.125, 0.375, 1e15,
                                  999999999999999.9, 1e15 - 0.5, -0.0, -0.0004, 4503599627370497.0};
    // Each round adds two values, so 400000 random values join the fixed ones, and each is checked
    // at 0 to 3 decimals.
    for (int i = 0; i < 200000; ++i) {
        values.push_back(RandomFigure(next));
        // Exact halves at every scale.
        values.push_back(static_cast<double>(next() % 100000) / 8.0);
    }
    // The random values stay below 1e20 in size, so their longest text is far under 512 bytes.
    char expected[512];
    for (double v : values) {
        for (int decimals = 0; decimals <= 3; ++decimals) {
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
            // ASSERT stops at the first disagreement, so it is reported once rather than for every
            // remaining value.
            ASSERT_EQ(FormatFixed(v, decimals), expected) << v << " with " << decimals;
        }
    }
}

// ParseDecimal must agree with the C library's strtod on every plain decimal, to the last bit.
TEST(ParseDecimal, AgreesWithStrtodOnRandomDecimals) {
    std::setlocale(LC_NUMERIC, "C");
    XorShift random(0x2545F4914F6CDD1Dull);
    // next(n) draws a number below n.
    auto next = [&random](std::uint64_t n) { return random.Below(n); };
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        // A quarter of the texts get a sign. Then come 0 to 19 integer digits and, half the time,
        // a point with 0 to 19 more digits, so some texts have no digit at all.
        if (next(4) == 0) text += next(2) ? '-' : '+';
        const auto integerDigits = next(20);
        for (std::uint64_t k = 0; k < integerDigits; ++k) text += static_cast<char>('0' + next(10));
        if (next(2)) {
            text += '.';
            const auto fractionDigits = next(20);
            for (std::uint64_t k = 0; k < fractionDigits; ++k) {
                text += static_cast<char>('0' + next(10));
            }
        }
        // forStrtod gets the same digits but always spells the exponent with e, since strtod does
        // not take d or D as an exponent letter.
        std::string forStrtod = text;
        if (next(2)) {
            const char letters[] = {'e', 'E', 'd', 'D'};
            const char letter = letters[next(4)];
            // The exponent's size is drawn below 30 or below 400, so some texts overflow to
            // infinity or underflow to zero.
            const std::string exponent = (next(2) ? "-" : "") + std::to_string(next(next(2) ? 30 : 400));
            text += letter + exponent;
            forStrtod += 'e' + exponent;
        }
        // find_first_of gives npos, the largest value, when nothing is found. So a text with
        // digits and no exponent compares true. A text with no digit before the exponent, such as
        // "-." or ".e5", must read as plain +0.0.
        const bool hasDigit = text.find_first_of("0123456789") < text.find_first_of("eEdD");
        const double expected = hasDigit ? std::strtod(forStrtod.c_str(), nullptr) : 0.0;
        const double actual = ParseDecimal(text);
        // NaN never equals itself, so two NaN results are matched with isnan.
        ASSERT_TRUE(actual == expected || (std::isnan(actual) && std::isnan(expected)))
            << text << ": " << actual << " against " << expected;
        // == treats 0.0 and -0.0 as equal, so the sign bit is checked apart: "-0" must read as
        // negative zero, as strtod gives.
        ASSERT_EQ(std::signbit(actual), std::signbit(expected)) << text;
    }
}

}  // namespace
}  // namespace zelva

namespace zelva {
namespace {

// RoundAsShown is the shown text read back, to the last bit, and keeps infinite and not-a-number
// values as they are: on random figures at every scale, exact ties, values just beside a tie, and
// figures past the range of its exact arithmetic.
TEST(RoundAsShown, IsTheShownTextReadBack) {
    XorShift next(0x2545F4914F6CDD1Dull);
    std::vector<double> values = {0.0005, 0.0015, 0.0025, 1.0005, 2.5,  0.125, 0.375,
                                  1e15,   1e15 - 0.5, -0.0, -0.0004, 4503599627370497.0,
                                  9007199254740.993, 9007199254740.992, 1e300, -1e300,
                                  5e-324, 0.0};
    for (int i = 0; i < 200000; ++i) {
        values.push_back(RandomFigure(next));
        const double half = static_cast<double>(next() % 100000) / 8.0;
        values.push_back(half);
        // nextafter toward 0 and toward 1e9 gives the doubles just below and just above each exact
        // half, so rounding on both sides of a tie is checked.
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e9));
    }
    for (const double v : values) {
        for (int decimals = 0; decimals <= 3; ++decimals) {
            // The expected value is FormatFixed's text read back. RoundAsShown must match it in
            // sign as well, for example -0.0 where the text is "-0.000".
            const double expected = ParseDecimal(FormatFixed(v, decimals));
            const double shown = RoundAsShown(v, decimals);
            ASSERT_EQ(std::signbit(shown), std::signbit(expected)) << v << " with " << decimals;
            ASSERT_EQ(shown, expected) << v << " with " << decimals;
        }
    }
    constexpr double kInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundAsShown(kInf, 3), kInf);
    EXPECT_EQ(RoundAsShown(-kInf, 0), -kInf);
    EXPECT_TRUE(std::isnan(RoundAsShown(std::nan(""), 1)));
}

TEST(NumberOf, ReadsAsReadNumberWithoutChangingTheField) {
    // ReadNumber rewrites its argument, so it gets a separate copy, while NumberOf gets the text
    // itself.
    for (const std::string text : {"1,5", "0,63", "12", "", "abc", "1,2,3", " 7,25e1"}) {
        std::string field = text;
        EXPECT_EQ(NumberOf(text), ReadNumber(field)) << text;
    }
}

}  // namespace
}  // namespace zelva
