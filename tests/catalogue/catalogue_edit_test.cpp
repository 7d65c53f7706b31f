/*
 * Tests how a catalogue record is built from a design sheet and how records are added, found and
 * removed in the catalogue text. BuildCoreRecord writes the bracketed name and the four values Ae,
 * An, le and Ve, and its output is read back through ScanCoreNames and FindCoreValue.
 * AppendMaterialSuffixes forms a name from a base and a material text, and the name checks cover
 * blanks, brackets and the quoted form in the duplicate message. AppendCoreRecord and
 * RemoveCoreRecord must see the same records as the list and the lookup, so a bracketed name
 * inside a line never counts as a record.
 */
#include "catalogue/catalogue_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/cp1251.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/ring_geometry.h"

namespace zelva {
namespace {

// Fills only the four computed values; every other field of the sheet keeps its default.
DesignSheet SheetWithData(std::string ae, std::string an, std::string le, std::string ve) {
    DesignSheet sheet;
    sheet.CoreArea = std::move(ae);
    sheet.WindowArea = std::move(an);
    sheet.PathLength = std::move(le);
    sheet.CoreVolume = std::move(ve);
    return sheet;
}

// The layout is the bracketed name, then Ae, An, le and Ve as "label = value", each line ended by
// CRLF, then one empty line: six lines in all.
TEST(BuildCoreRecord, WritesSixLinesEndedByCrLf) {
    EXPECT_EQ(BuildCoreRecord("R20-26", SheetWithData("25.00", "78.54", "47.1", "1.178")),
              "[R20-26]\r\nAe = 25.00\r\nAn = 78.54\r\nle = 47.1\r\nVe = 1.178\r\n\r\n");
    // Typed data go in exactly as they stand, a comma or an empty text included.
    EXPECT_EQ(BuildCoreRecord("Кольцо"_w1251, SheetWithData("", "1,5", " 2", "x")),
              std::string("[Кольцо]\r\nAe = \r\nAn = 1,5\r\nle =  2\r\nVe = x\r\n\r\n"_w1251));
}

TEST(BuildCoreRecord, RecordOfRingDimensionsReadsBackThroughTheLookup) {
    DesignSheet sheet;
    sheet.OuterDiameter = "20";
    sheet.InnerDiameter = "10";
    sheet.RingHeight = "5";
    ComputeRingData(sheet);
    // The record "[XR20-26]" goes first so that the new name "R20-26" occurs earlier inside
    // another record's name; its lone Ae of 1 tells the two records apart.
    const std::string text = "[XR20-26]\r\nAe = 1\r\n\r\n" +
                             BuildCoreRecord(AppendMaterialSuffixes("R20", "-26 MicroMetals"), sheet);
    EXPECT_THAT(ScanCoreNames(text), ::testing::ElementsAre("XR20-26", "R20-26"));
    // The new record's own values, read back alone...
    const std::string own = text.substr(text.find("[R20"));
    EXPECT_EQ(FindCoreValue(own, "R20-26", "Ae"), "25.00");
    EXPECT_EQ(FindCoreValue(own, "R20-26", "An"), "78.54");
    EXPECT_EQ(FindCoreValue(own, "R20-26", "le"), "47.1");
    EXPECT_EQ(FindCoreValue(own, "R20-26", "Ve"), "1.178");
    // ...and behind a record whose name holds it: each core reads its own record only.
    EXPECT_EQ(FindCoreValue(text, "R20-26", "Ae"), "25.00");
    EXPECT_EQ(FindCoreValue(text, "XR20-26", "Ae"), "1");
    // XR20-26 has no Ve line, and the lookup must not take the Ve of the record that follows it.
    EXPECT_EQ(FindCoreValue(text, "XR20-26", "Ve"), "");
}

TEST(AppendMaterialSuffixes, AppendsEachSuffixTheMaterialTextHolds) {
    EXPECT_EQ(AppendMaterialSuffixes("R20", "-26 MicroMetals (желтый/белый)"_w1251), "R20-26");
    EXPECT_EQ(AppendMaterialSuffixes("R20", "-52 MicroMetals"), "R20-52");
    EXPECT_EQ(AppendMaterialSuffixes("R20", "-8 MicroMetals"), "R20-8");
    EXPECT_EQ(AppendMaterialSuffixes("R20", ""), "R20");
    // Several suffixes are all appended in the order -26, -52, -8, so "-26-8" keeps its order and
    // "-8 -52 -26" is reordered.
    EXPECT_EQ(AppendMaterialSuffixes("R20", "-26-8"), "R20-26-8");
    EXPECT_EQ(AppendMaterialSuffixes("R20", "-8 -52 -26"), "R20-26-52-8");  // fixed order
}

TEST(CoreNameIsBlank, RefusesOnlyNamesOfBlanks) {
    EXPECT_TRUE(CoreNameIsBlank(" "));
    EXPECT_TRUE(CoreNameIsBlank("   \xA0 "));  // a no-break space too
    EXPECT_FALSE(CoreNameIsBlank(""));         // empty has a message of its own
    EXPECT_FALSE(CoreNameIsBlank(" a "));
}

// Names longer than 100 characters are quoted as their first 100 followed by "..."; a name of
// exactly 100 characters is shown whole.
TEST(DuplicateNameMessage, QuotesAtMostTheFirst100Characters) {
    const std::string shortName = "T50-26";
    EXPECT_NE(DuplicateNameMessage(shortName).find("\"T50-26\""), std::string::npos);
    const std::string longName = std::string(100, 'x') + "TAIL";
    const std::string message = DuplicateNameMessage(longName);
    EXPECT_NE(message.find("\"" + std::string(100, 'x') + "...\""), std::string::npos) << message;
    EXPECT_EQ(message.find("TAIL"), std::string::npos);
    EXPECT_EQ(ShownCoreName(std::string(100, 'y')), std::string(100, 'y'));
}

// The list, the lookup, the test for a name that stands already and the removal see the same
// records: a "[X-26]" inside another record's line is none of them.
TEST(CatalogueRecords, OneRuleForListLookupAddAndDelete) {
    // A-26's Ae line carries "[X-26]" after its value, which must stay part of that line and never
    // start a record.
    const std::string a26 = "[A-26]\r\nAe = 10 [X-26]\r\nAn = 20\r\nle = 30\r\nVe = 40\r\n\r\n";
    const std::string b8 = "[B-8]\r\nAe = 1\r\nAn = 2\r\nle = 3\r\nVe = 4\r\n\r\n";
    const std::string text = a26 + b8;
    EXPECT_THAT(ScanCoreNames(text), ::testing::ElementsAre("A-26", "B-8"));
    EXPECT_EQ(FindCoreValue(text, "A-26", "An"), "20");
    EXPECT_EQ(FindCoreValue(text, "X-26", "Ae"), "");
    EXPECT_FALSE(CatalogueHasCoreName(text, "X-26"));

    std::string edited = text;
    // AppendCoreRecord gives an empty string when it adds the record and a non-empty message when
    // the name already stands.
    EXPECT_EQ(AppendCoreRecord(edited, "X-26", "[X-26]\r\nAe = 5\r\n\r\n"), "");
    EXPECT_THAT(ScanCoreNames(edited), ::testing::ElementsAre("A-26", "B-8", "X-26"));
    EXPECT_EQ(FindCoreValue(edited, "X-26", "Ae"), "5");
    EXPECT_NE(AppendCoreRecord(edited, "X-26", "[X-26]\r\n"), "");  // now it stands

    // Removing the appended record gives back the text byte for byte; a second removal finds
    // nothing and changes nothing, so the "[X-26]" inside A-26 is not taken for it.
    ASSERT_TRUE(RemoveCoreRecord(edited, "X-26"));
    EXPECT_EQ(edited, text);
    EXPECT_FALSE(RemoveCoreRecord(edited, "X-26"));
    EXPECT_EQ(edited, text);  // A-26 keeps every line
}

TEST(CoreNameHasBrackets, RefusesEitherBracket) {
    EXPECT_TRUE(CoreNameHasBrackets("a[b"));
    EXPECT_TRUE(CoreNameHasBrackets("ab]"));
    EXPECT_FALSE(CoreNameHasBrackets("R20-26 (x)"));
    EXPECT_FALSE(CoreNameHasBrackets(""));
}

// One removal case: its label, the text, the name to remove, whether a record should go, and the
// text expected afterwards.
struct RemoveCase {
    const char* what;
    std::string text;
    std::string name;
    bool removed;
    std::string after;
};

TEST(RemoveCoreRecord, RemovesExactlyTheRecordOfThatName) {
    const std::string a = "[A]\r\nAe = 1\r\n\r\n";
    const std::string b = "[B]\r\nAe = 2\r\n\r\n";
    const std::string c = "[C]\r\nAe = 3\r\n\r\n";
    // A record runs from its "[" to the next record's "[" or the end of the text, so
    // "[[x]y\r\n[z]" without "[x" is "[z]"; blanks before a "[" stay behind, and of two equal
    // names only the first record goes.
    const RemoveCase cases[] = {
        {"first record", a + b + c, "A", true, b + c},
        {"middle record", a + b + c, "B", true, a + c},
        {"last record runs to the end of the text", a + b + c, "C", true, a + b},
        {"last record without its empty line", a + "[B]\r\nAe = 2", "B", true, a},
        {"name found earlier inside another record's name",
         "[XR20-8]\r\nAe = 1\r\n\r\n[R20-8]\r\nAe = 2\r\n\r\n" + c, "R20-8", true,
         "[XR20-8]\r\nAe = 1\r\n\r\n" + c},
        {"name found earlier inside another record's notes",
         "[A]\r\nnote: B is older\r\n\r\n" + b + c, "B", true, "[A]\r\nnote: B is older\r\n\r\n" + c},
        {"the first of two equal names", a + b + "[A]\r\nAe = 9\r\n\r\n", "A", true,
         b + "[A]\r\nAe = 9\r\n\r\n"},
        {"notes before the first record stay", "notes\r\n" + a + b, "A", true, "notes\r\n" + b},
        {"a name with [ inside it", "[[x]y\r\n[z]", "[x", true, "[z]"},
        {"a [name] inside another record's line is no record",
         "[A-26]\r\nAe = 10 [X-26]\r\n\r\n" + b, "X-26", false,
         "[A-26]\r\nAe = 10 [X-26]\r\n\r\n" + b},
        {"the record of that name behind a [name] inside a line",
         "[A-26]\r\nAe = 10 [X-26]\r\n\r\n[X-26]\r\nAe = 2\r\n\r\n" + b, "X-26", true,
         "[A-26]\r\nAe = 10 [X-26]\r\n\r\n" + b},
        {"a record after blanks", a + "  [B]\r\nAe = 2\r\n\r\n" + c, "B", true, a + "  " + c},
        {"the first record behind a byte-order mark", "\xEF\xBB\xBF" + a + b, "A", true,
         "\xEF\xBB\xBF" + b},
        {"an unclosed [ at the end is no record", a + "[tail", "", false, a + "[tail"},
        {"empty brackets", a + "[]\r\n" + b, "", true, a + b},
        {"only the beginning of a name is no match", a + "[R20-8]\r\n", "R20", false,
         a + "[R20-8]\r\n"},
        {"letter case matters", a, "a", false, a},
        {"empty text", "", "A", false, ""},
    };
    for (const RemoveCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(RemoveCoreRecord(text, c.name), c.removed) << c.what;
        EXPECT_EQ(text, c.after) << c.what;
    }
}

// Each of the four records is removed from a fresh copy of the whole text, and the other three
// must remain in their order.
TEST(RemoveCoreRecord, NeverCutsIntoAnotherRecord) {
    // Each name also occurs earlier, inside another record's name or notes.
    const std::vector<std::pair<std::string, std::string>> records = {
        {"R20-8 big", "[R20-8 big]\r\nAe = 1\r\nR20-8 and R2 are smaller\r\n\r\n"},
        {"R20-8", "[R20-8]\r\nAe = 2\r\n\r\n"},
        {"R2", "[R2]\r\nAe = 3\r\n\r\n"},
        {"big", "[big]\r\nAe = 4\r\n\r\n"},
    };
    std::string text;
    for (const auto& record : records) text += record.second;
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string expected;
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (j != i) expected += records[j].second;
        }
        std::string after = text;
        EXPECT_TRUE(RemoveCoreRecord(after, records[i].first)) << records[i].first;
        EXPECT_EQ(after, expected) << records[i].first;
    }
}

}  // namespace
}  // namespace zelva
