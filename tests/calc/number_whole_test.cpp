// Whether the number rules read a text whole, or only its start (or nothing, as 0).

#include <gtest/gtest.h>

#include "calc/number_text.h"

namespace zelva {
namespace {

// A text is whole only when the number read from its start reaches its end. Leading whitespace
// passes, but trailing whitespace fails. A comma fails here, although ReadNumber would rewrite it.
// A second point, or an exponent letter or sign without digits, also fails, and so does a blank or
// empty text.
TEST(ReadsWhole, DecimalOnlyWhenTheNumberEndsWithTheText) {
    struct Case {
        const char* text;
        bool whole;
    };
    const Case cases[] = {
        {"100", true},    {"0.4", true},   {" 7", true},    {"\t7", true},    {"-4.5", true},
        {"+4.5", true},   {".5", true},    {"5.", true},    {"1.5e3", true},  {"2d1", true},
        {"2D-1", true},   {"2E+2", true},  {"03", true},    {"", false},      {"abc", false},
        {"12abc", false}, {"7 ", false},   {"7 a", false},  {"1 000", false}, {"3e", false},
        {"3e+", false},   {".", false},    {"-", false},    {"- 5", false},   {"0x1A", false},
        {"inf", false},   {"nan", false},  {"-inf", false}, {"0,4", false},   {"12.5.3", false},
        {"5.-3", false},  {"1e5x", false}, {" ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsWholeDecimal(c.text), c.whole) << '"' << c.text << '"';
}

// Only optional leading whitespace, one sign and at least one digit pass. A point, comma, exponent
// or trailing blank fails. A value that clamps at the int32 ends still counts as read whole.
TEST(ReadsWhole, IntegerTakesNoPointNorExponent) {
    struct Case {
        const char* text;
        bool whole;
    };
    const Case cases[] = {
        {"3", true},    {"03", true},
        {" \t9", true}, {"-7", true},
        {"+7", true},   {"99999999999999999999999", true},  // saturated, but read whole
        {"", false},    {"x1", false},
        {"9x", false},  {"2,5", false},
        {"2.5", false}, {"2e1", false},
        {"+", false},   {"3 ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsWholeInteger(c.text), c.whole) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zelva
