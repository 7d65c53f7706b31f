// Typing into the real window: the dialog's handlers rewrite only the boxes whose text they
// change, so each key lands where the caret is and a selection survives Enter.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <string>

#include "qt_window_support.h"

namespace zelva::test {
namespace {

struct TypedRingCount {
    const char* keys;   // typed one by one into an emptied box
    const char* shown;  // what the box shows after the last key
};
void PrintTo(const TypedRingCount& c, std::ostream* os) { *os << '"' << c.keys << "\" shows \"" << c.shown << '"'; }

class RingCountTypingTest : public QtDialogTest, public ::testing::WithParamInterface<TypedRingCount> {};

TEST_P(RingCountTypingTest, EachKeyGoesAtTheCaretAndTheCountStaysThroughEnterAndExit) {
    const QString shown = QString::fromLatin1(GetParam().shown);
    Start();
    QLineEdit& rings = Edit(ctl::kRingCount);
    Retype(ctl::kRingCount, QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(rings.text(), shown);
    EXPECT_EQ(rings.cursorPosition(), shown.size());

    // Enter calculates; the box keeps its text and its caret, and a further key goes at its end.
    PressKey(Qt::Key_Return);
    EXPECT_EQ(rings.text(), shown);
    EXPECT_EQ(rings.cursorPosition(), shown.size());
    EXPECT_FALSE(Shown("Turns").empty());

    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
    // The settings file ends with the ring count, a text with a one-byte length before it.
    const std::string stored = ReadFileBytes(dir_ / kSettingsFile);
    const std::string expected = std::string(1, static_cast<char>(shown.size())) + GetParam().shown;
    ASSERT_GE(stored.size(), expected.size());
    EXPECT_EQ(stored.substr(stored.size() - expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, RingCountTypingTest,
                         ::testing::Values(TypedRingCount{"10", "5"}, TypedRingCount{"03", "03"},
                                           TypedRingCount{"12", "5"}, TypedRingCount{"4", "4"},
                                           TypedRingCount{"7", "5"}, TypedRingCount{"100", "5"},
                                           TypedRingCount{"003", "003"}),
                         [](const auto& info) { return "Typed" + std::string(info.param.keys); });

TEST_F(QtDialogTest, EnterKeepsTheSelectionOfABoxItLeavesUnchangedAndRewritesTheOthers) {
    Start();
    QLineEdit& inductance = Edit(1007);  // "10"
    inductance.setFocus();
    inductance.setSelection(1, 1);       // its "0"
    PressKey(Qt::Key_Return);
    EXPECT_EQ(inductance.text(), "10");
    EXPECT_EQ(inductance.selectedText(), "0");
    EXPECT_EQ(inductance.selectionStart(), 1);
    // The calculation's point in place of the comma reaches the box it changed.
    EXPECT_EQ(Edit(1035).text(), "0.4");
    // The next key replaces the selection.
    TypeText(inductance, "5");
    EXPECT_EQ(inductance.text(), "15");
}

}  // namespace
}  // namespace zelva::test
