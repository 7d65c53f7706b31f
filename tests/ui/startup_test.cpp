// The dialog's start-up: settings file, catalogue, the remembered core, the controls' state.

#include <string>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "support/failing_fs.h"
#include "ui/dialog_fixture.h"

namespace zelva::test {
namespace {

TEST_F(DialogTest, StartupRunsItsStepsInOrderAndCalculatesTheRememberedCore) {
    WriteCatalogue(SampleCatalogue());
    WriteSettings(DefaultRecord(1, "T68-26"));
    Start();

    const std::vector<std::string> expectedCalls = {
        "SetWindowIcons",    "SetListItems 1037", "SetupTooltips",
        "SetListItems 1034",  // the catalogue loaded: the list emptied
        "SetListItems 1034",  // the names listed
        "Enable 1120 0",     "Enable 1021 0",     "Enable 1022 0", "Enable 1028 0",
        "Enable 1029 0",     "Enable 1030 0",     "Enable 1031 0", "SetFocus 1"};
    EXPECT_EQ(window_.calls, expectedCalls);
    EXPECT_TRUE(window_.boxes.empty());

    const std::vector<std::string> materials = {
        std::string("-8 MicroMetals (желтый/красный)"_w1251),
        std::string("-26 MicroMetals (желтый/белый)"_w1251),
        std::string("-52 MicroMetals (зеленый/синий)"_w1251)};
    EXPECT_EQ(window_.List(ctl::kMaterialList).items, materials);
    EXPECT_EQ(window_.List(ctl::kMaterialList).selection, 1);  // "-26", from the core's name

    EXPECT_EQ(window_.List(ctl::kCoreList).items, kSampleList);
    EXPECT_EQ(window_.SelectedCore(), "T68-26");
    EXPECT_EQ(window_.List(ctl::kCoreList).editText, "T68-26");
    EXPECT_EQ(dialog_->coreIndex(), 3);
    EXPECT_EQ(dialog_->coreName(), "T68-26");

    // The reference design: the default inputs on this core.
    EXPECT_EQ(Shown("InductanceFactor"), "76.151");
    EXPECT_EQ(Shown("Turns"), "12");
    EXPECT_EQ(Shown("ResultInductance"), "10.966");
    EXPECT_EQ(Shown("ResultInductanceUnit"), "мкГн"_w1251);
    EXPECT_EQ(Shown("WireResistance"), "6.258");
    EXPECT_EQ(Shown("FillFactorLimit"), "0.4");
    EXPECT_EQ(Shown("WireDiameter"), "0.63");
    ExpectShowsCalculation(kT68, 0);

    for (const int id : ctl::kCoreFields) EXPECT_FALSE(window_.IsEnabled(id)) << id;
    for (const int id : {1, 2, 3, 4, 6, 7, 1032, 1033, 1034, 1037, 1010, 1007}) {
        EXPECT_TRUE(window_.IsEnabled(id)) << id;
    }
    EXPECT_EQ(window_.focus, ctl::kCalculate);
    EXPECT_FALSE(window_.ended);
}

TEST_F(DialogTest, StartupWithoutCatalogueSaysSoAndCalculatesNothing) {
    Start();

    ASSERT_EQ(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].kind, Box::Kind::Message);
    EXPECT_EQ(window_.boxes[0].text,
              "В папке с программой отсутствует файл базы данных сердечников!"_w1251);
    EXPECT_EQ(window_.boxes[0].title, kAttention);
    EXPECT_TRUE(window_.List(ctl::kCoreList).items.empty());
    EXPECT_EQ(window_.List(ctl::kCoreList).selection, -1);
    EXPECT_EQ(window_.List(ctl::kMaterialList).selection, -1);
    EXPECT_EQ(dialog_->coreIndex(), -1);
    EXPECT_EQ(dialog_->catalogueText(), "");
    // No calculation: empty results, the inputs as typed.
    EXPECT_EQ(Shown("Turns"), "");
    EXPECT_EQ(Shown("InductanceFactor"), "");
    EXPECT_EQ(Shown("FillFactorLimit"), "0,4");
    EXPECT_EQ(Shown("InductanceUh"), "10");
    for (const int id : ctl::kCoreFields) EXPECT_FALSE(window_.IsEnabled(id)) << id;
    EXPECT_EQ(window_.focus, ctl::kCalculate);
}

// A catalogue that another program keeps locked is there: the start says it is in use, not
// missing, and goes on with an empty list.
TEST_F(DialogTest, StartupWithACatalogueHeldByAnotherProgramSaysItIsInUse) {
    WriteCatalogue(SampleCatalogue());
    const HeldFile held(dir_ / kCatalogueFile);
    ASSERT_TRUE(held.ok());
    Start();

    ASSERT_EQ(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].kind, Box::Kind::Message);
    EXPECT_EQ(window_.boxes[0].text, kCatalogueInUseMessage);
    EXPECT_EQ(window_.boxes[0].title, kAttention);
    EXPECT_TRUE(window_.List(ctl::kCoreList).items.empty());
    EXPECT_EQ(dialog_->catalogueText(), "");
    EXPECT_EQ(Shown("Turns"), "");
    EXPECT_EQ(CatalogueOnDisk(), SampleCatalogue());
}

TEST_F(DialogTest, CataloguesWithoutCoresGiveNoMessageAndNoCalculation) {
    for (const std::string& text : {std::string(), std::string("no cores here\r\n")}) {
        SCOPED_TRACE(text);
        WriteCatalogue(text);
        window_ = FakeWindow();
        Start();
        EXPECT_TRUE(window_.boxes.empty());
        EXPECT_TRUE(window_.List(ctl::kCoreList).items.empty());
        EXPECT_EQ(dialog_->coreIndex(), -1);
        EXPECT_EQ(Shown("Turns"), "");
    }
}

struct RememberedCoreCase {
    const char* what;
    std::optional<std::string> settings;  // nothing: no settings file
    std::string selected;
    const SampleCore* core;
    int materialCode;
};

class RememberedCoreTest : public DialogTest,
                           public ::testing::WithParamInterface<RememberedCoreCase> {};

TEST_P(RememberedCoreTest, SelectsAndCalculates) {
    const RememberedCoreCase& c = GetParam();
    WriteCatalogue(SampleCatalogue());
    if (c.settings) WriteSettings(*c.settings);
    Start();

    EXPECT_TRUE(window_.boxes.empty());
    EXPECT_EQ(window_.SelectedCore(), c.selected);
    ExpectShowsCalculation(*c.core, c.materialCode);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, RememberedCoreTest,
    ::testing::Values(
        // The first core in sorted order; it has no suffix, so the default material stays.
        RememberedCoreCase{"NoSettingsFile", std::nullopt, "Plain", &kPlain, 1},
        RememberedCoreCase{"ExactName", DefaultRecord(1, "T68-26"), "T68-26", &kT68, 0},
        // Only the beginning of two listed names, in other letter case: the first of them.
        RememberedCoreCase{"BeginningOfNames", DefaultRecord(0, "t50"), "T50-52", &kT50Mix52, 1},
        // Nothing matches: the first item, and the stored material stays (no suffix there).
        RememberedCoreCase{"UnknownName", DefaultRecord(2, "Gone-26"), "Plain", &kPlain, 2},
        RememberedCoreCase{"EmptyName", DefaultRecord(0, ""), "Plain", &kPlain, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DialogTest, SettingsFileRestoresTheInputs) {
    WriteCatalogue(SampleCatalogue());
    WriteSettings(
        RecordBytes(0, {"22", "30,5", "5", "3", "200", "6", "0.35", "0,5", "T68-26", "2"}));
    Start();

    ExpectShowsCalculation(kT68, 0,
                           Inputs({"22", "30,5", "5", "3", "200", "6", "0.35", "0,5", "2"}));
    EXPECT_EQ(Shown("PulseVoltage"), "30.5");
}

TEST_F(DialogTest, ShortSettingsFileIsReportedOnceAndTheStartGoesOn) {
    WriteCatalogue(SampleCatalogue());
    WriteSettings(std::string("\x00\x00\x00\x00", 4));  // only the material code: -26
    Start();

    ASSERT_EQ(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].kind, Box::Kind::Error);
    EXPECT_EQ(window_.boxes[0].text, kEndOfFileMessage);
    EXPECT_EQ(window_.List(ctl::kCoreList).items, kSampleList);
    EXPECT_EQ(window_.SelectedCore(), "Plain");
    ExpectShowsCalculation(kPlain, 0);  // the code read, the other inputs at their defaults

    // The next exit writes the file whole again.
    window_.Click(ctl::kExit);
    EXPECT_TRUE(window_.ended);
    EXPECT_EQ(ReadFileBytes(dir_ / kSettingsFile),
              RecordBytes(0, {"10", "24", "12", "10", "100", "7", "0.4", "0.63", "Plain", "1"}));
}

TEST_F(DialogTest, SettingsFileThatCannotBeOpenedIsPassedOverInSilence) {
    WriteCatalogue(SampleCatalogue());
    std::filesystem::create_directory(dir_ / kSettingsFile);
    Start();
    EXPECT_TRUE(window_.boxes.empty());
    ExpectShowsCalculation(kPlain, 1);
}

TEST_F(DialogTest, LargeRingCountFromTheSettingsStaysAndIsUsed) {
    WriteCatalogue(SampleCatalogue());
    WriteSettings(DefaultRecord(1, "T68-26", "9"));
    Start();

    EXPECT_GT(window_.echoes, 0);  // the window did report the program's own writes
    EXPECT_EQ(Shown("RingCount"), "9");
    DesignSheet inputs;
    inputs.RingCount = "9";
    ExpectShowsCalculation(kT68, 0, inputs);
}

TEST_F(DialogTest, TooLargeCatalogueIsReportedAndListedInPart) {
    int count = 0;
    WriteCatalogue(OversizedCatalogue(count));
    Start();

    ASSERT_EQ(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].text, kCatalogueTooLargeMessage);
    EXPECT_EQ(window_.boxes[0].title, kAttention);
    EXPECT_FALSE(dialog_->catalogueEditable());
    EXPECT_LE(dialog_->catalogueText().size(), kCatalogueSizeLimit);
    const auto& items = window_.List(ctl::kCoreList).items;
    EXPECT_GT(items.size(), 0u);
    EXPECT_LT(items.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(window_.SelectedCore(), "Core0-26");
    EXPECT_NE(Shown("Turns"), "");
}

TEST_F(DialogTest, CatalogueWithAZeroByteIsReportedAndListedUpToIt) {
    WriteCatalogue(kT68.Record() + std::string(1, '\0') + kW60.Record());
    Start();

    ASSERT_EQ(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].text, kCatalogueZeroByteMessage);
    EXPECT_EQ(window_.boxes[0].title, kAttention);
    EXPECT_FALSE(dialog_->catalogueEditable());
    EXPECT_EQ(dialog_->catalogueText(), kT68.Record());
    EXPECT_EQ(window_.List(ctl::kCoreList).items, (std::vector<std::string>{"T68-26"}));
    EXPECT_EQ(window_.SelectedCore(), "T68-26");
}

// A catalogue saved as UTF-8 with a byte-order mark: the mark is no part of the first record,
// whose data are read, and the start says that the text is not Windows-1251.
TEST_F(DialogTest, Utf8CatalogueIsReadAndReportedAtStart) {
    WriteCatalogue("\xEF\xBB\xBF" + kT68.Record() + "[Кольцо-8]\r\nAe = 1\r\n\r\n");
    Start();

    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{std::string(kCatalogueNotWindows1251Message)}));
    EXPECT_EQ(window_.SelectedCore(), "T68-26");
    ExpectShowsCalculation(kT68, 0);
}

TEST_F(DialogTest, Windows1251CatalogueGivesNoEncodingMessage) {
    WriteCatalogue(SampleCatalogue() + std::string("[Кольцо-8]\r\nAe = 1\r\n\r\n"_w1251));
    Start();
    EXPECT_TRUE(window_.boxes.empty());
}

}  // namespace
}  // namespace zelva::test
