// The two entry modes of the core panel and typing into the core list's edit field.

#include <string>
#include <vector>

#include "ui/dialog_fixture.h"

namespace zelva::test {
namespace {

// Browsing means neither check box is ticked.
enum class Mode { Browsing, Dimensions, Data };

// `what` names the instance, and `after` is the mode expected once every click is done.
struct TransitionCase {
    const char* what;
    std::vector<int> clicks;  // check boxes clicked in turn
    Mode after;
};

class EntryModeTest : public DialogTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(EntryModeTest, ChecksEnablesAndEmptiesAsTheModeSays) {
    const TransitionCase& c = GetParam();
    StartWithSample();
    window_.ChooseCore("T68-26");
    window_.TypeText(ControlOf("InductanceUh"), "12");  // read by every set-up and tear-down
    // Each click must cause exactly one redraw, counted from this baseline.
    const int redraws = window_.redraws;
    const std::string turns = Shown("Turns");
    window_.ClearRecords();

    // Clicking the ticked box again unticks it and returns to browsing, while clicking the other
    // box moves to that box's mode.
    for (const int box : c.clicks) window_.ClickCheckBox(box);

    // At most one box is ticked after any sequence.
    EXPECT_EQ(window_.checked[ctl::kDimensionEntry], c.after == Mode::Dimensions);
    EXPECT_EQ(window_.checked[ctl::kDataEntry], c.after == Mode::Data);
    for (const int id : ctl::kDimensionFields) {
        EXPECT_EQ(window_.IsEnabled(id), c.after == Mode::Dimensions) << id;
    }
    for (const int id : ctl::kCoreDataFields) {
        EXPECT_EQ(window_.IsEnabled(id), c.after == Mode::Data) << id;
    }
    EXPECT_EQ(window_.redraws, redraws + static_cast<int>(c.clicks.size()));
    // The core index held for T68-26 stays 3 after every transition, including those that clear
    // the list's selection.
    EXPECT_EQ(dialog_->coreIndex(), 3);
    // The typed inductance survives every transition.
    EXPECT_EQ(Shown("InductanceUh"), "12");

    DesignSheet inputs;
    inputs.InductanceUh = "12";
    if (c.after == Mode::Browsing) {
        // The core chosen before comes back and is calculated again.
        EXPECT_EQ(window_.SelectedCore(), "T68-26");
        ExpectShowsCalculation(kT68, 0, inputs);
    } else {
        // Ready for a new core: no selection, empty name and core fields, old results.
        EXPECT_EQ(window_.List(ctl::kCoreList).selection, -1);
        EXPECT_EQ(window_.List(ctl::kCoreList).editText, "");
        for (const int id : ctl::kCoreFields) EXPECT_EQ(window_.Text(id), "") << id;
        EXPECT_EQ(Shown("Turns"), turns);
        EXPECT_TRUE(window_.boxes.empty());
    }
}

// Each instance is named after its `what` text through the lambda.
INSTANTIATE_TEST_SUITE_P(
    States, EntryModeTest,
    ::testing::Values(
        TransitionCase{"BrowsingToDimensions", {ctl::kDimensionEntry}, Mode::Dimensions},
        TransitionCase{"BrowsingToData", {ctl::kDataEntry}, Mode::Data},
        TransitionCase{"DimensionsToData", {ctl::kDimensionEntry, ctl::kDataEntry}, Mode::Data},
        TransitionCase{
            "DataToDimensions", {ctl::kDataEntry, ctl::kDimensionEntry}, Mode::Dimensions},
        TransitionCase{
            "DimensionsToBrowsing", {ctl::kDimensionEntry, ctl::kDimensionEntry}, Mode::Browsing},
        TransitionCase{"DataToBrowsing", {ctl::kDataEntry, ctl::kDataEntry}, Mode::Browsing},
        TransitionCase{"DataToDimensionsToBrowsing",
                       {ctl::kDataEntry, ctl::kDimensionEntry, ctl::kDimensionEntry},
                       Mode::Browsing}),
    [](const auto& info) { return std::string(info.param.what); });

// Unticking brings back the selected "Plain" but keeps the typed outer diameter in its control.
TEST_F(DialogTest, UntickingKeepsTheTypedDimensions) {
    StartWithSample();
    window_.ClickCheckBox(ctl::kDimensionEntry);
    window_.TypeText(ControlOf("OuterDiameter"), "20,5");
    window_.ClickCheckBox(ctl::kDimensionEntry);
    EXPECT_EQ(Shown("OuterDiameter"), "20,5");
    EXPECT_EQ(window_.SelectedCore(), "Plain");
}

// In dimension entry a chosen core is undone. The selection, the edit text and the core fields are
// emptied, the core index becomes 0, no calculation runs, and the mode stays.
TEST_F(DialogTest, ChoosingACoreInDimensionEntryIsRefused) {
    StartWithSample();
    window_.ClickCheckBox(ctl::kDimensionEntry);
    window_.TypeText(ControlOf("OuterDiameter"), "20");
    const std::string turns = Shown("Turns");

    window_.ChooseCore("T50-8");

    EXPECT_EQ(window_.List(ctl::kCoreList).selection, -1);
    EXPECT_EQ(window_.List(ctl::kCoreList).editText, "");
    for (const int id : ctl::kCoreFields) EXPECT_EQ(window_.Text(id), "") << id;
    EXPECT_EQ(dialog_->coreIndex(), 0);
    EXPECT_EQ(Shown("Turns"), turns);
    EXPECT_TRUE(window_.checked[ctl::kDimensionEntry]);
    for (const int id : ctl::kDimensionFields) EXPECT_TRUE(window_.IsEnabled(id)) << id;
}

// In data entry the choice is accepted and calculated with the core's data and material code 2,
// and the data fields stay editable.
TEST_F(DialogTest, ChoosingACoreInDataEntryFillsTheEditableFields) {
    StartWithSample();
    window_.ClickCheckBox(ctl::kDataEntry);
    window_.ChooseCore("T50-8");
    EXPECT_TRUE(window_.checked[ctl::kDataEntry]);
    EXPECT_EQ(dialog_->coreIndex(), 2);
    ExpectShowsCalculation(kT50Mix8, 2);
    for (const int id : ctl::kCoreDataFields) EXPECT_TRUE(window_.IsEnabled(id)) << id;
}

// While browsing, typing into the list's edit field puts the selected name back and shows the
// sheet again. This overwrites the unread 47 with the sheet's 10.
TEST_F(DialogTest, TypingACoreNameWhileBrowsingPutsTheSelectedNameBack) {
    StartWithSample();
    window_.ChooseCore("T50-8");
    window_.TypeText(ControlOf("InductanceUh"), "47");  // not yet read by the dialog
    window_.ClearRecords();

    window_.TypeCoreName("T50-8x");

    EXPECT_EQ(window_.List(ctl::kCoreList).editText, "T50-8");
    EXPECT_EQ(window_.SelectedCore(), "T50-8");
    EXPECT_EQ(Shown("InductanceUh"), "10");  // the sheet shown again over the typing
    EXPECT_TRUE(window_.boxes.empty());
}

TEST_F(DialogTest, TypingACoreNameInAnEntryModeIsKept) {
    StartWithSample();
    // Each box is clicked twice, so every pass starts again from browsing.
    for (const int box : {ctl::kDimensionEntry, ctl::kDataEntry}) {
        window_.ClickCheckBox(box);
        window_.TypeCoreName("New");
        EXPECT_EQ(window_.List(ctl::kCoreList).editText, "New");
        window_.ClickCheckBox(box);
    }
}

}  // namespace
}  // namespace zelva::test
