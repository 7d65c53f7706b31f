// The calculation from the dialog, choosing a core, the ring-count limit and the event table.

#include <string>
#include <vector>

#include "ui/dialog_fixture.h"
#include "ui/dialog_template.h"

namespace zelva::test {
namespace {

// Types a comma decimal, a new output current and an empty ring count, then clicks Calculate. The
// controls must then show CalculateChoke's result for those same texts on the plain core with
// material code 1. No box may appear, and the dialog must not end.
TEST_F(DialogTest, EnterCalculatesWhatTheControlsShowAndKeepsTheDialogOpen) {
    StartWithSample();
    window_.TypeText(ControlOf("InductanceUh"), "22,5");
    window_.TypeText(ControlOf("OutputCurrent"), "4");
    window_.TypeText(ControlOf("RingCount"), "");
    window_.Click(ctl::kCalculate);  // Enter arrives as the default button's click

    DesignSheet inputs;
    inputs.InductanceUh = "22,5";
    inputs.OutputCurrent = "4";
    inputs.RingCount = "";
    // ExpectedSheet runs CalculateChoke on these texts, so the comparison covers every control,
    // inputs included; the fields not set here keep DesignSheet's defaults.
    ExpectShowsCalculation(kPlain, 1, inputs);
    // The calculation rewrites the typed "22,5" with a point.
    EXPECT_EQ(Shown("InductanceUh"), "22.5");
    EXPECT_EQ(Shown("RingCount"), "1");  // an empty count is calculated as one ring
    EXPECT_TRUE(window_.boxes.empty());
    EXPECT_FALSE(window_.ended);
}

// A frequency of 1 and then choosing T68-26 must give exactly two message boxes, the fill-factor
// warning first, each titled kAttention.
TEST_F(DialogTest, TwoWarningsComeInOrderBeforeTheResultsShow) {
    StartWithSample();
    // At 1 kHz the ripple is huge: the winding overfills the window and the core saturates.
    window_.TypeText(ControlOf("FrequencyKhz"), "1");
    // A snapshot of every control before the calculation, to check what each box saw.
    const DesignSheet before = ShownSheet();

    window_.ChooseCore("T68-26");

    const std::vector<Box> messages = window_.BoxesOf(Box::Kind::Message);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, kFillFactorWarning);
    EXPECT_EQ(messages[1].text, kInductionWarning);
    for (const Box& box : messages) {
        EXPECT_EQ(box.title, kAttention);
        // While a box is up the controls still show the previous results.
        for (const SheetField& field : SheetFields()) {
            if (field.group != SheetFieldGroup::Result) continue;
            // box.controls holds the control texts captured when that box came up. Every result
            // field still equals the earlier snapshot, so the new results are written only after
            // both boxes.
            EXPECT_EQ(box.controls.at(ControlOfField(field)), before.*field.member) << field.name;
        }
    }
    DesignSheet inputs;
    inputs.FrequencyKhz = "1";
    // After the boxes, the calculation of T68-26 with material code 0 and the typed frequency is
    // shown.
    ExpectShowsCalculation(kT68, 0, inputs);

    // Each calculation warns again.
    window_.ClearRecords();
    window_.Click(ctl::kCalculate);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kFillFactorWarning, kInductionWarning}));
}

// A sample core, the material code the dialog must hold after choosing it, and the item the
// material list must select.
struct CoreChoiceCase {
    const SampleCore* core;
    int materialCode;
    int materialItem;  // the material list's item: -8, -26, -52
};

class CoreChoiceTest : public DialogTest, public ::testing::WithParamInterface<CoreChoiceCase> {};

TEST_P(CoreChoiceTest, FillsTheCoreFieldsSetsTheMaterialAndCalculates) {
    const CoreChoiceCase& c = GetParam();
    StartWithSample();
    window_.ChooseCore(c.core->name);

    EXPECT_EQ(dialog_->coreName(), c.core->name);
    EXPECT_EQ(window_.List(ctl::kMaterialList).selection, c.materialItem);
    ExpectShowsCalculation(*c.core, c.materialCode);

    // A core without a suffix keeps the material and the list as they were.
    window_.ChooseCore("Plain");
    EXPECT_EQ(window_.List(ctl::kMaterialList).selection, c.materialItem);
    // The plain core is calculated with the material code left from the first choice.
    ExpectShowsCalculation(kPlain, c.materialCode);
}

// The code and the list item do not follow one order: T68 gives code 0 and item 1, T50Mix52 gives
// code 1 and item 2, and T50Mix8 gives code 2 and item 0.
INSTANTIATE_TEST_SUITE_P(Suffixes, CoreChoiceTest,
                         ::testing::Values(CoreChoiceCase{&kT68, 0, 1},
                                           CoreChoiceCase{&kT50Mix52, 1, 2},
                                           CoreChoiceCase{&kT50Mix8, 2, 0}));

// After T68-26 (code 0), selecting item 0 and calculating still gives the code-0 results, so the
// list selection alone does not set the material code.
TEST_F(DialogTest, ChoosingAnotherMaterialChangesNoResult) {
    StartWithSample();
    window_.ChooseCore("T68-26");
    window_.ChooseMaterial(0);  // "-8"
    window_.Click(ctl::kCalculate);
    ExpectShowsCalculation(kT68, 0);
}

// Only counts above five are cut. "0" and "03" stay as typed, and the limit causes no calculation
// and no box.
TEST_F(DialogTest, RingCountAboveFiveBecomesFiveAsTheUserTypes) {
    struct Keystrokes {
        std::vector<std::string> texts;  // the field's text after each keystroke
        std::vector<std::string> shown;  // what the field shows after each
    };
    // The cases cover "5" kept, "6" cut, "12" cut only at the second keystroke, and eleven digits,
    // beyond int range, also becoming "5".
    const std::vector<Keystrokes> cases = {
        {{"7"}, {"5"}}, {{"1", "12"}, {"1", "5"}},  {{"5"}, {"5"}},
        {{"6"}, {"5"}}, {{"0", "03"}, {"0", "03"}}, {{"99999999999"}, {"5"}},
    };
    StartWithSample();
    const std::string turns = Shown("Turns");
    for (const Keystrokes& c : cases) {
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            window_.TypeText(ctl::kRingCount, c.texts[i]);
            EXPECT_EQ(Shown("RingCount"), c.shown[i]) << "typed " << c.texts[i];
            // The dialog's sheet follows the control after each keystroke.
            EXPECT_EQ(dialog_->sheet().RingCount, c.shown[i]);
        }
    }
    EXPECT_EQ(Shown("Turns"), turns);  // the limit does not calculate
    EXPECT_TRUE(window_.boxes.empty());
}

// The ring-count check reads every control into the sheet, not just the count, so the typed 47
// reaches the sheet and stays shown.
TEST_F(DialogTest, RingCountCheckReadsTheOtherControlsToo) {
    StartWithSample();
    window_.TypeText(ControlOf("InductanceUh"), "47");
    window_.TypeText(ctl::kRingCount, "8");
    EXPECT_EQ(Shown("InductanceUh"), "47");
    EXPECT_EQ(dialog_->sheet().InductanceUh, "47");
}

// A handled About command returns true, opens exactly one About box and leaves every control's
// text as it was.
TEST_F(DialogTest, AboutOpensTheAboutBoxAndChangesNothing) {
    StartWithSample();
    const DesignSheet before = ShownSheet();
    EXPECT_TRUE(dialog_->OnCommand(ctl::kAboutCommand, Notification::Command));
    ASSERT_EQ(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].kind, Box::Kind::About);
    EXPECT_EQ(ShownSheet(), before);
}

// Each pair is a real control with a notification its handler does not answer, such as Calculate
// with Command or the core list with Clicked. OnCommand must return false for all of them.
TEST_F(DialogTest, EventsWithoutHandlerDoNothing) {
    StartWithSample();
    window_.TypeText(ControlOf("InductanceUh"), "47");
    const DesignSheet before = ShownSheet();
    const std::vector<std::pair<int, Notification>> events = {
        {ctl::kMaterialList, Notification::SelectionChanged},
        {ctl::kMaterialList, Notification::EditChanged},
        {ControlOf("InductanceUh"), Notification::TextChanged},
        {ctl::kCalculate, Notification::Command},
        {ctl::kAboutCommand, Notification::Clicked},
        {ctl::kCoreList, Notification::Clicked},
        {1002, Notification::Clicked},
    };
    for (const auto& [id, code] : events) {
        EXPECT_FALSE(dialog_->OnCommand(id, code)) << id;
    }
    // The controls still show "47" while the sheet keeps "10", and window_.calls stays empty, so
    // no window call was made.
    EXPECT_EQ(ShownSheet(), before);
    EXPECT_EQ(dialog_->sheet().InductanceUh, "10");  // nothing read the controls
    EXPECT_TRUE(window_.boxes.empty());
    EXPECT_TRUE(window_.calls.empty());
}

// Exit writes the settings record from the control texts and ends the dialog without any box.
TEST_F(DialogTest, EscapeWritesTheSettingsAndEndsTheDialog) {
    StartWithSample();
    window_.TypeText(ControlOf("OutputVoltage"), "13,5");  // edited, not calculated
    window_.Click(ctl::kExit);                             // Escape and the close button too

    EXPECT_TRUE(window_.ended);
    EXPECT_TRUE(window_.boxes.empty());
    // The typed "13,5" is saved as typed, while 0.4 and 0.63 carry points, unlike DefaultRecord's
    // commas; the record also holds material code 1, core Plain and ring count 1.
    EXPECT_EQ(ReadFileBytes(dir_ / kSettingsFile),
              RecordBytes(1, {"10", "24", "13,5", "10", "100", "7", "0.4", "0.63", "Plain", "1"}));
}

}  // namespace
}  // namespace zelva::test
