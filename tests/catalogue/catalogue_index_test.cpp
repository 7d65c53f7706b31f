#include "catalogue/catalogue_index.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "catalogue/catalogue_text.h"

namespace zelva {
namespace {

// Every listed name and a few other texts, with the four labels and some others, looked up
// through the index and by FindCoreValue.
void ExpectSameAnswers(const std::string& text) {
    const CatalogueIndex index(text);
    std::vector<std::string> names = ScanCoreNames(text);
    for (const char* other : {"", "A", "R20", "-8", "\r\n", "zz-not-there"}) names.emplace_back(other);
    for (const std::string& name : names) {
        const CoreRecord* record = index.RecordOf(name);
        if (record != nullptr) {
            EXPECT_EQ(record->name, name);
        }
        for (const char* label : {"Ae", "An", "le", "Ve", "e", "", "Xy"}) {
            ASSERT_EQ(index.FindCoreValue(name, label), FindCoreValue(text, name, label))
                << "name '" << name << "' label '" << label << "' in\n" << text;
        }
    }
    // Indexed by their places in a list, one by one and all at once.
    const CatalogueIndex listed(text, names);
    const auto all = listed.AllCoreValues();
    ASSERT_EQ(all.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::array<std::string, 4> expected = {
            FindCoreValue(text, names[i], "Ae"), FindCoreValue(text, names[i], "An"),
            FindCoreValue(text, names[i], "le"), FindCoreValue(text, names[i], "Ve")};
        EXPECT_EQ(listed.CoreValues(i), expected) << names[i];
        EXPECT_EQ(index.CoreValues(names[i]), expected) << names[i];
        EXPECT_EQ(all[i], expected) << "name '" << names[i] << "' in\n" << text;
    }
}

TEST(CatalogueIndex, AnswersAsFindCoreValueOnTrickyCatalogues) {
    const std::string cases[] = {
        "",
        "[R20-26]\r\nAe = 25.00\r\nAn = 78.54\r\nle = 47.1\r\nVe = 1.178\r\n\r\n",
        // A name found earlier inside another record's name and inside another's values.
        "[XR20-8]\r\nAe = 1\r\n\r\n[R20-8]\r\nAe = 2\r\nAn = 3\r\nle = 4\r\nVe = 5\r\n\r\n"
        "[2]\r\nAe = 6\r\n\r\n",
        // A label inside a name; a label missing from its record; a label found nowhere after.
        "[Cable-8]\r\nAe = 3\r\nAn = 4\r\nle = 5\r\nVe = 6\r\n\r\n[A]\r\nAn = 1\r\n\r\n"
        "[B]\r\nAe = 2\r\n\r\n[Last]\r\nAn = 9\r\n",
        // Names inside names at every depth, duplicates, empty and unclosed names.
        "[abcabc]\r\n[bca]\r\n[abc]\r\n[c]\r\n[abc]\r\n[]\r\nAe=1\r\n[cab",
        // No "=" after a label; a name that is all of another's tail.
        "[Ring Ae]\r\nAe 5\r\n[Ae]\r\n",
        std::string("[Кольцо-52]\r\nAe = 1\r\n\r\n[кольцо-52]\r\nAe = 2\r\n\r\n[Ёлка]\r\nVe\xA0= 3"_w1251),
    };
    for (const std::string& text : cases) ExpectSameAnswers(text);
}

TEST(CatalogueIndex, AnswersAsFindCoreValueOnRandomCatalogues) {
    // Few distinct bytes, so that names overlap and occur inside each other and the labels.
    const std::string alphabet = "[[]]==  AAeenlV\r\n-28x\xC0";
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 200, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        ExpectSameAnswers(text);
    }
}

}  // namespace
}  // namespace zelva
