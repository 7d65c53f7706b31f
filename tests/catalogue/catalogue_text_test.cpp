/*
 * Tests the text rules that the catalogue list, sort, search and value lookup share. ScanCoreNames
 * and ScanCoreRecords find records by a "[" that begins a line, after blanks or after a byte-order
 * mark at the very start, and a name ends at its first "]". FindCutRecord reports a name whose "]"
 * is not on its own line, and the encoding checks tell UTF-8 from Windows-1251. The order tests
 * hold SortCoreNames to CoreNameLess, which ignores Latin and Cyrillic case, and FindCoreValue is
 * checked case by case for reading one label's value from the named record only.
 */
#include "catalogue/catalogue_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/cp1251.h"

namespace zelva {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Turns a _w1251 literal into a std::string so that it fits the string vectors and the matchers.
std::string W(std::string_view cp1251) { return std::string(cp1251); }

// --- the name scan -------------------------------------------------------------------------

struct ScanCase {
    const char* what;
    std::string text;
    std::vector<std::string> names;
};

TEST(ScanCoreNames, FollowsTheBracketsInTextOrder) {
    // An unclosed "[" lists an empty name and ends the scan; within a line only its first "[" can
    // open a record, so "[][][]" lists one empty name.
    const ScanCase cases[] = {
        {"empty text", "", {}},
        {"no bracket at all", "notes only\r\n", {}},
        {"two records with notes between", "[a]\r\nAe = 1\r\nnote\r\n[b]\r\n", {"a", "b"}},
        {"duplicates both listed", "[a]\r\n\r\n[a]\r\n", {"a", "a"}},
        {"empty brackets", "[]", {""}},
        {"unclosed bracket ends the scan", "[a]\r\n[b", {"a", ""}},
        {"unclosed bracket alone", "[abc", {""}},
        {"stray ] is passed over", "x]y\r\n[z]]w\n[v]", {"z", "v"}},
        {"a name ends at its first ]", "[a]b]", {"a"}},
        {"a [ inside a name belongs to it", "[[x]y\r\n[z]", {"[x", "z"}},
        {"a [ inside a line begins no record", "[A-26]\r\nAe = 10 [X-26]\r\nsee [1]\r\n", {"A-26"}},
        {"[ ] one after the other on a line", "[][][]", {""}},
        {"blanks before the [", " \t[a]\r\n  [b]", {"a", "b"}},
        {"any line end", "[a]\r[b]\n[c]", {"a", "b", "c"}},
        {"a byte-order mark before the first record", "\xEF\xBB\xBF[a]\r\n[b]", {"a", "b"}},
        {"a byte-order mark elsewhere is text", "x\xEF\xBB\xBF[a]", {}},
        {"Cyrillic names", W("[Кольцо-52]\r\n[К20]"_w1251), {W("Кольцо-52"_w1251), W("К20"_w1251)}},
    };
    for (const ScanCase& c : cases) {
        EXPECT_THAT(ScanCoreNames(c.text), ElementsAreArray(c.names)) << c.what;
    }
}

// In "x\n[ab]y [q]\n[c" the first record opens at 2, its name runs from 3 to 5, and it ends at 12,
// the "[" of the next record, with "[q]" kept in its body; the unclosed last record has close npos
// and runs to the end of the text, 14.
TEST(ScanCoreRecords, GivesPositionsOfBracketsAndNpos) {
    const std::string text = "x\n[ab]y [q]\n[c";
    const auto records = ScanCoreRecords(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].open, 2u);
    EXPECT_EQ(records[0].nameStart, 3u);
    EXPECT_EQ(records[0].close, 5u);
    EXPECT_EQ(records[0].end, 12u);
    EXPECT_EQ(records[0].name(text), "ab");
    EXPECT_EQ(records[0].body(text), "y [q]\n");
    EXPECT_EQ(records[1].open, 12u);
    EXPECT_EQ(records[1].close, std::string::npos);
    EXPECT_EQ(records[1].end, text.size());
    EXPECT_EQ(records[1].name(text), "");
    EXPECT_EQ(records[1].body(text), "");
}

// A name whose "]" is missing or stands on a later line takes the records in between into it:
// such a record is found wherever it stands, with what follows its "[" on its line.
TEST(FindCutRecord, FindsARecordWhoseNameDoesNotEndOnItsLine) {
    const std::string whole = "[A]\r\nAe = 1\r\n\r\n";
    const struct {
        const char* what;
        std::string text;
        std::optional<std::string> cut;
    } cases[] = {
        {"whole records", whole + "[B]\r\nAe = 2 [x\r\n", std::nullopt},
        {"no record", "notes [x\r\n", std::nullopt},
        {"empty text", "", std::nullopt},
        {"a last record without its ]", whole + "[T80-2", "T80-2"},
        {"in the middle, swallowing the next record", "[T80-2\r\nAe = 1\r\n" + whole, "T80-2"},
        {"the ] on a later line", whole + "[T80\r\n-2]\r\nAe = 1\r\n", "T80"},
        {"the first of two", "[a\n[b]\n[c", "a"},
        {"a record at the very end", whole + "[", ""},
    };
    // Only whether a cut record is found, and its name, are compared; with no "]", the name runs
    // to the end of its line or of the text.
    for (const auto& c : cases) {
        const auto cut = FindCutRecord(c.text);
        EXPECT_EQ(cut.has_value(), c.cut.has_value()) << c.what;
        if (cut && c.cut) {
            EXPECT_EQ(*cut, *c.cut) << c.what;
        }
    }
}

// A byte-order mark alone is enough for UTF-8, while text that reads the same in both encodings,
// or that holds a byte which cannot stand in valid UTF-8, is not taken as UTF-8.
TEST(IsUtf8Catalogue, TellsUtf8FromWindows1251) {
    EXPECT_FALSE(IsUtf8Catalogue(""));
    EXPECT_FALSE(IsUtf8Catalogue("[T50-26]\r\nAe = 1\r\n"));  // plain ASCII is both
    EXPECT_FALSE(IsUtf8Catalogue("[Кольцо-26]\r\n[Ёлка]\r\n"_w1251));
    EXPECT_FALSE(IsUtf8Catalogue("[T50]\r\nAe = 12\xB0\r\n"));  // a lone cp1251 "°"
    EXPECT_TRUE(IsUtf8Catalogue("[Кольцо-26]\r\n[Ёлка]\r\n"));  // this source file is UTF-8
    EXPECT_TRUE(IsUtf8Catalogue("\xEF\xBB\xBF[T50-26]\r\n"));   // a byte-order mark
    EXPECT_TRUE(IsUtf8Catalogue("\xEF\xBB\xBF"));
}

TEST(IsValidUtf8, RefusesMalformedSequences) {
    EXPECT_TRUE(IsValidUtf8("abc"));
    EXPECT_TRUE(IsValidUtf8("Ё \xE2\x80\xAE \xF0\x9F\x98\x80"));
    // Each string below breaks the UTF-8 rules, including ones that stop in the middle of a
    // sequence.
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3",
                            "\x80", "\xFF", "a\xE2\x80"}) {
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    }
}

// --- the list order ------------------------------------------------------------------------

TEST(SortCoreNames, IgnoresCaseOverLatinAndCyrillic) {
    // "10" before "9" shows digits are compared one at a time; digits come before "_" and letters,
    // names equal but for case stay apart with the capital first, Latin precedes Cyrillic, and
    // "Ель" before "Ёж" puts Ё after Е.
    const std::vector<std::string> names = {
        "b", W("Жук"_w1251), "A", W("Ёж"_w1251), "10", W("а1"_w1251), "a",
        W("Ель"_w1251), "Z", "9", W("Б"_w1251), "_x", W("ж"_w1251), "a"};
    EXPECT_THAT(SortCoreNames(names),
                ElementsAre("10", "9", "_x", "A", "a", "a", "b", "Z", "а1"_w1251, "Б"_w1251,
                            "Ель"_w1251, "Ёж"_w1251, "ж"_w1251, "Жук"_w1251));
}

// The sort works on keys made once per name, from the first weights of each name; it must give
// exactly the order of CoreNameLess, for short names and for long ones that agree beyond them.
TEST(SortCoreNames, AgreesWithCoreNameLessOnRandomNames) {
    // A fixed-seed linear congruential generator, so the same names come back on each run; the low
    // eight bits are dropped before the modulo.
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    // The zero byte is appended on its own, because inside the literal it would end the string.
    const std::string alphabet =
        "aAbBzZ0-9 _[]" + std::string("аАяЯёЁеЕґҐ"_w1251) + "\xff\x80" + std::string(1, '\0');
    // Common beginnings one short of, as long as and one past the part of a name that the sort
    // looks at first, in both letter cases.
    const std::vector<std::string> stems = {"",
                                            "T157000-26-",
                                            "t157000-26-A",
                                            "T157000-26-a",
                                            "T157000-26-aZ",
                                            std::string("Кольцо-Ґ-ёж-"_w1251),
                                            std::string("кольцо-ґ-ЁЖ-"_w1251)};
    // Two passes: 3000 names of up to four random bytes, then 3000 stems, each followed by up to
    // three random bytes.
    for (const auto& [maxTail, useStems] : {std::pair{5u, false}, std::pair{4u, true}}) {
        std::vector<std::string> names;
        for (int i = 0; i < 3000; ++i) {
            std::string name =
                useStems ? stems[next(static_cast<std::uint32_t>(stems.size()))] : "";
            const auto length = next(maxTail);
            for (std::uint32_t k = 0; k < length; ++k)
                name += alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
            names.push_back(name);
        }
        std::vector<std::string> expected = names;
        // stable_sort with CoreNameLess is the reference; SortCoreNames must return exactly the
        // same sequence.
        std::stable_sort(
            expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return CoreNameLess(a, b); });
        EXPECT_EQ(SortCoreNames(names), expected) << (useStems ? "long names" : "short names");
    }
}

TEST(CoreNameLess, IsAStrictOrderThatSeparatesCaseVariants) {
    // Case is ignored until names differ, so "R20-26" against "r20-8" is decided at "2" against
    // "8".
    EXPECT_TRUE(CoreNameLess("R20-26", "r20-8"));
    EXPECT_TRUE(CoreNameLess("r20", "R20-26"));  // a prefix comes first
    // Equal but for case: ordered by bytes, so the order does not depend on the input order.
    EXPECT_TRUE(CoreNameLess("КОЛЬЦО"_w1251, "кольцо"_w1251));
    EXPECT_FALSE(CoreNameLess("кольцо"_w1251, "КОЛЬЦО"_w1251));
    EXPECT_FALSE(CoreNameLess("same", "same"));
    // Latin before Cyrillic, even where the Cyrillic letter looks Latin.
    EXPECT_TRUE(CoreNameLess("z", "А"_w1251));
    // The other Cyrillic letters of the code page follow the Russian alphabet.
    EXPECT_TRUE(CoreNameLess("я"_w1251, "Ї"_w1251));
    EXPECT_TRUE(CoreNameLess("Ґ"_w1251, "ґx"_w1251));
}

TEST(StartsWithIgnoringCase, FoldsLatinAndCyrillicLetters) {
    EXPECT_TRUE(StartsWithIgnoringCase("R20-26", "r2"));
    EXPECT_TRUE(StartsWithIgnoringCase("Кольцо Ёлка"_w1251, "кОЛЬЦО ё"_w1251));
    EXPECT_TRUE(StartsWithIgnoringCase("abc", ""));
    EXPECT_FALSE(StartsWithIgnoringCase("ab", "abc"));
    // Ё and Е count as different letters for this match.
    EXPECT_FALSE(StartsWithIgnoringCase("Ёлка"_w1251, "Е"_w1251));
    EXPECT_FALSE(StartsWithIgnoringCase("[a", "{A"));  // only letters have a case
}

TEST(FindItemByPrefix, SearchesFromTheGivenItemAndWrapsAround) {
    const std::vector<std::string> items = {"R10-26", "r20-8", "T50", W("Кольцо"_w1251)};
    // The index is where the search starts; the first matching item from there on, wrapping back
    // to the start, is returned, and -1 when nothing matches.
    EXPECT_EQ(FindItemByPrefix(items, "R", 0), 0);
    EXPECT_EQ(FindItemByPrefix(items, "R", 1), 1);
    EXPECT_EQ(FindItemByPrefix(items, "R", 2), 0);   // wrapped around
    EXPECT_EQ(FindItemByPrefix(items, "t5", 3), 2);
    EXPECT_EQ(FindItemByPrefix(items, "КОЛ"_w1251, 0), 3);
    EXPECT_EQ(FindItemByPrefix(items, "R", 9), 0);   // outside the list: from the first item
    EXPECT_EQ(FindItemByPrefix(items, "R", -1), 0);
    EXPECT_EQ(FindItemByPrefix(items, "X", 0), -1);
    EXPECT_EQ(FindItemByPrefix(items, "", 0), -1);   // an empty text finds nothing
    EXPECT_EQ(FindItemByPrefix({}, "R", 0), -1);
}

// --- the value lookup ----------------------------------------------------------------------

struct LookupCase {
    const char* what;
    std::string text;
    std::string name;
    std::string label;
    std::string value;
};

// The value follows the label and "=" after any spaces, and ends at a space, a line end or a byte
// of 128 or more; a tab right after "=" gives an empty value, and every kept byte stays as it is,
// a comma included.
TEST(FindCoreValue, ReadsTheCoresOwnRecordByteForByte) {
    const std::string standard = "[R20-26]\r\nAe = 25.00\r\nAn = 78.54\r\nle = 47.1\r\nVe = 1.178\r\n\r\n";
    // Only the named record is read: a label missing from it gives an empty value, and a label
    // inside a name is not a label line.
    const LookupCase cases[] = {
        {"Ae", standard, "R20-26", "Ae", "25.00"},
        {"An", standard, "R20-26", "An", "78.54"},
        {"le", standard, "R20-26", "le", "47.1"},
        {"Ve", standard, "R20-26", "Ve", "1.178"},
        {"no spaces", "[A]\r\nAe=12.5\r\n", "A", "Ae", "12.5"},
        {"several blanks", "[A]\r\nAe =    12.5\r\n", "A", "Ae", "12.5"},
        {"a comma stays", "[A]\r\nAe = 12,5\r\n", "A", "Ae", "12,5"},
        {"a tab is not passed over", "[A]\r\nAe =\t12.5\r\n", "A", "Ae", ""},
        {"empty value", "[A]\r\nAe = \r\nAn = 3\r\n", "A", "Ae", ""},
        {"value at the end of the text", "[A]\r\nAe = 7", "A", "Ae", "7"},
        {"a byte of 128 or more ends the value", "[A]\r\nAe = 12\xB0" "5\r\n", "A", "Ae", "12"},
        {"code 127 still belongs to it", "[A]\r\nAe = 1\x7F" "2 x", "A", "Ae", "1\x7F" "2"},
        {"labels in another order", "[A]\r\nVe = 4\r\nAe = 1\r\n", "A", "Ae", "1"},
        {"a name found earlier inside another record's name is not that record",
         "[XR20-8]\r\nAe = 1\r\n\r\n[R20-8]\r\nAe = 2\r\n\r\n", "R20-8", "Ae", "2"},
        {"a label inside the name is no label line",
         "[Cable-8]\r\nAe = 3\r\nAn = 4\r\nle = 5\r\nVe = 6\r\n\r\n", "Cable-8", "le", "5"},
        {"a label missing in its record is empty, not taken from a later one",
         "[A]\r\nAn = 1\r\n\r\n[B]\r\nAe = 2\r\n\r\n", "A", "Ae", ""},
        {"a label found nowhere after the name is empty",
         "[First-26]\r\nAe = 1\r\n\r\n[Second]\r\nAn = 2\r\n\r\n", "Second", "Ae", ""},
        {"a label with no = after it is empty", "[A]\r\nAe", "A", "Ae", ""},
        {"a name found nowhere is empty", "[A]\r\nAe = 1\r\n", "Zz", "Ae", ""},
        {"a name that is only part of a record's name is empty", "[T106-26]\r\nAe = 1\r\n", "106-26", "Ae", ""},
        {"letter case matters in the name", "[b]\r\nAe = 1\r\n[B]\r\nAe = 2\r\n", "B", "Ae", "2"},
        {"a Cyrillic name", W("[К-52]\r\nAe = 9\r\n"_w1251), W("К-52"_w1251), "Ae", "9"},
        {"a [name] inside another record's line is no record",
         "[A-26]\r\nAe = 10 [X-26]\r\nAn = 3\r\n", "X-26", "An", ""},
        {"the record after a [name] inside a line keeps its own values",
         "[A-26]\r\nAe = 10 [X-26]\r\n\r\n[X-26]\r\nAe = 2\r\n", "X-26", "Ae", "2"},
        {"the first record behind a byte-order mark", "\xEF\xBB\xBF[A]\r\nAe = 5\r\n", "A", "Ae",
         "5"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(FindCoreValue(c.text, c.name, c.label), c.value) << c.what;
    }
}

TEST(MaterialCodeFromName, TestsTheSuffixesInOrderAnywhereInTheName) {
    // The suffixes "-26", "-52" and "-8" give 0, 1 and 2 and are tried in that order anywhere in
    // the name, so "T-80" holds "-8" and gives 2; a name with no suffix gives no code.
    EXPECT_EQ(MaterialCodeFromName("T50-26"), 0);
    EXPECT_EQ(MaterialCodeFromName("T50-52"), 1);
    EXPECT_EQ(MaterialCodeFromName("T50-8"), 2);
    EXPECT_EQ(MaterialCodeFromName("T50-8-26"), 0);   // "-26" is tested first
    EXPECT_EQ(MaterialCodeFromName("T-52x-8"), 1);
    EXPECT_EQ(MaterialCodeFromName("T-80"), 2);       // a substring anywhere
    EXPECT_EQ(MaterialCodeFromName("T50"), std::nullopt);
    EXPECT_EQ(MaterialCodeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace zelva
