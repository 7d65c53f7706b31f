// The three reference designs, typed as a user types them, and the texts the dialog must show.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "support/reference_designs.h"

namespace zelva {
namespace {

using test::ReferenceDesign;
using test::ReferenceDesigns;
using test::SheetFor;

void ExpectReference(const ReferenceDesign& design) {
    DesignSheet sheet = SheetFor(design);
    const auto warnings = CalculateChoke(sheet);
    EXPECT_EQ(warnings, design.warnings) << design.title;
    for (const auto& [name, text] : design.expected) {
        EXPECT_EQ(Cp1251ToUtf8(sheet.*FindSheetField(name)->member), text)
            << design.title << " field " << name;
    }
}

TEST(ChokeReference, ThreeDesignsGiveExactlyTheDialogTexts) {
    for (const auto& design : ReferenceDesigns()) ExpectReference(design);
}

// A user whose locale writes decimals with a comma must see the same texts: the Qt window sets
// the process locale from the environment.
TEST(ChokeReference, DecimalCommaLocaleChangesNoText) {
    const char* chosen = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no decimal-comma locale installed";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    for (const auto& design : ReferenceDesigns()) ExpectReference(design);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace zelva
