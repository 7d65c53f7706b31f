// Adding cores to the catalogue and deleting them from the dialog.

#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "support/failing_fs.h"
#include "ui/dialog_fixture.h"

namespace zelva::test {
namespace {

// Asked on each add in an entry mode before anything else is checked; the refusals below come
// after it, and with no mode ticked it is not asked at all.
const std::string kAddQuestion{
    " А не забыли ли Вы перед добавлением выбрать материал?\nЕсли забыли, нажмите \"Отмена\""_w1251};
const std::string kDeleteQuestion{"Вы уверены в удалении этого сердечника из базы?"_w1251};
const std::string kEmptyName{" Вы забыли перед добавлением ввести название сердечника"_w1251};
const std::string kMissingDimensions{" Вы забыли перед добавлением ввести все размеры"_w1251};

// Drives the fake window as a user would; each helper that clicks add or delete queues the answer
// to its question first, since the question is asked during the click.
class AddDeleteTest : public DialogTest {
protected:
    void TypeDimensions(const std::string& od, const std::string& id, const std::string& h) {
        window_.TypeText(ControlOf("OuterDiameter"), od);
        window_.TypeText(ControlOf("InnerDiameter"), id);
        window_.TypeText(ControlOf("RingHeight"), h);
    }
    void TypeCoreData(const SampleCore& core) {
        window_.TypeText(ControlOf("CoreArea"), core.ae);
        window_.TypeText(ControlOf("WindowArea"), core.an);
        window_.TypeText(ControlOf("PathLength"), core.le);
        window_.TypeText(ControlOf("CoreVolume"), core.ve);
    }
    // Adds a core in data entry: ticks the box, types the name and data, confirms.
    void AddInDataEntry(const std::string& name, const SampleCore& data) {
        window_.ClickCheckBox(ctl::kDataEntry);
        window_.TypeCoreName(name);
        TypeCoreData(data);
        AddConfirmed();
    }
    // Clicks "Добавить в базу" with OK given to the question.
    void AddConfirmed() {
        window_.okCancelAnswers.push_back(true);
        window_.Click(ctl::kAddCore);
    }
    void DeleteConfirmed() {
        window_.okCancelAnswers.push_back(true);
        window_.Click(ctl::kDeleteCore);
    }
    // After a stored add the dialog goes back to browsing: both entry boxes unticked and every
    // core field disabled.
    void ExpectBrowsing() {
        EXPECT_FALSE(window_.checked[ctl::kDimensionEntry]);
        EXPECT_FALSE(window_.checked[ctl::kDataEntry]);
        for (const int id : ctl::kCoreFields) EXPECT_FALSE(window_.IsEnabled(id)) << id;
    }
    std::vector<std::string> ListedCores() const { return window_.List(ctl::kCoreList).items; }
};

TEST_F(AddDeleteTest, AddsACoreByItsDimensions) {
    StartWithSample();
    window_.ClickCheckBox(ctl::kDimensionEntry);
    window_.TypeCoreName("R20");
    TypeDimensions("20", "10", "5");
    window_.ChooseMaterial(1);  // "-26 MicroMetals ..."
    AddConfirmed();

    // The question first; the calculation of the new core may warn after it.
    ASSERT_GE(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].kind, Box::Kind::Question);
    EXPECT_EQ(window_.boxes[0].text, kAddQuestion);
    EXPECT_EQ(window_.boxes[0].title, kAttention);
    EXPECT_EQ(window_.BoxesOf(Box::Kind::Question).size(), 1u);

    // The expected record fits a ring of 20, 10 and 5: (20 - 10) / 2 * 5 = 25.00, pi * 5 * 5 =
    // 78.54, pi * (20 + 10) / 2 = 47.1 and 25 * 47.12 / 1000 = 1.178; the name takes the chosen
    // material's suffix.
    const SampleCore added{"R20-26", "25.00", "78.54", "47.1", "1.178"};
    // The new record is appended after the whole old text, and the dialog's copy of the text
    // matches the file.
    EXPECT_EQ(CatalogueOnDisk(), SampleCatalogue() + added.Record());
    EXPECT_EQ(dialog_->catalogueText(), CatalogueOnDisk());
    EXPECT_EQ(ListedCores(),
              (std::vector<std::string>{"Plain", "R20-26", "T50-52", "T50-8", "T68-26", "W60-52"}));
    EXPECT_EQ(window_.SelectedCore(), "R20-26");
    // R20-26 sorts second in the list, so coreIndex is 1.
    EXPECT_EQ(dialog_->coreIndex(), 1);
    EXPECT_EQ(dialog_->pendingCoreName(), "R20-26");
    EXPECT_EQ(dialog_->materialText(), "-26 MicroMetals (желтый/белый)"_w1251);
    ExpectBrowsing();
    DesignSheet inputs;
    inputs.OuterDiameter = "20";
    inputs.InnerDiameter = "10";
    inputs.RingHeight = "5";
    ExpectShowsCalculation(added, 0, inputs);
}

TEST_F(AddDeleteTest, AddsACoreByItsDataExactlyAsTyped) {
    StartWithSample();
    window_.TypeMaterialText("-26 -8");  // typed by hand, with two suffixes in it
    // Data entry stores the texts as typed: the comma in 12,5 stays, and an empty An is written
    // rather than refused.
    AddInDataEntry("D1", SampleCore{"D1", "12,5", "", "30", "1"});

    // The name gains both suffixes of the hand-typed material text, without its space.
    const SampleCore added{"D1-26-8", "12,5", "", "30", "1"};
    EXPECT_EQ(CatalogueOnDisk(), SampleCatalogue() + added.Record());
    EXPECT_NE(CatalogueOnDisk().find("An = \r\n"), std::string::npos);
    // First in sorted order: the search from the second item comes round to it last.
    EXPECT_EQ(ListedCores().front(), "D1-26-8");
    EXPECT_EQ(window_.SelectedCore(), "D1-26-8");
    EXPECT_EQ(dialog_->coreIndex(), 0);
    ExpectBrowsing();
    ExpectShowsCalculation(added, 0);
    // The field shows a decimal point while the file keeps the comma.
    EXPECT_EQ(Shown("CoreArea"), "12.5");
}

TEST_F(AddDeleteTest, NameWithoutMaterialKeepsTheMaterialCode) {
    StartWithSample();
    window_.ChooseCore("T50-8");
    // With no material text the name stays bare and the material list keeps no selection; the
    // calculation keeps code 2, in use since T50-8 was chosen.
    window_.TypeMaterialText("");  // no material chosen
    const SampleCore bare{"Bare", "10", "20", "30", "1"};
    AddInDataEntry("Bare", bare);

    EXPECT_EQ(CatalogueOnDisk(), SampleCatalogue() + bare.Record());
    EXPECT_EQ(window_.SelectedCore(), "Bare");
    EXPECT_EQ(window_.List(ctl::kMaterialList).selection, -1);  // as it was
    ExpectShowsCalculation(bare, 2);
}

TEST_F(AddDeleteTest, NameThatExistsAlreadyIsRefusedNamingIt) {
    StartWithSample();
    window_.ChooseMaterial(2);  // "-52"
    // T50 with material 2 becomes T50-52, a name already in the sample, so the add is refused and
    // the file stays as it was.
    AddInDataEntry("T50", SampleCore{"T50-52", "1", "2", "3", "4"});

    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{DuplicateNameMessage("T50-52")}));
    EXPECT_NE(DuplicateNameMessage("T50-52").find("\"T50-52\""), std::string::npos);
    EXPECT_EQ(CatalogueOnDisk(), SampleCatalogue());
    EXPECT_EQ(ListedCores(), kSampleList);
    // The mode and the typed name stay, for the user to choose another name.
    EXPECT_TRUE(window_.checked[ctl::kDataEntry]);
    EXPECT_EQ(window_.List(ctl::kCoreList).editText, "T50");
}

TEST_F(AddDeleteTest, AddKeepsTheCoresAddedBehindTheDialog) {
    StartWithSample();
    // Another program (zelva-cli, a second window) adds a core after the start-up.
    const SampleCore behind{"Behind-8", "11", "22", "33", "0.5"};
    // The file now holds a record the dialog never loaded.
    WriteCatalogue(SampleCatalogue() + behind.Record());

    AddInDataEntry("New", SampleCore{"New", "1", "2", "3", "4"});

    const SampleCore added{"New", "1", "2", "3", "4"};
    // The add rereads the file, so the new record follows the one added behind the dialog rather
    // than the dialog's own copy.
    EXPECT_EQ(CatalogueOnDisk(), SampleCatalogue() + behind.Record() + added.Record());
    EXPECT_EQ(dialog_->catalogueText(), CatalogueOnDisk());
    EXPECT_EQ(ListedCores(), (std::vector<std::string>{"Behind-8", "New", "Plain", "T50-52", "T50-8",
                                                       "T68-26", "W60-52"}));
    EXPECT_EQ(window_.SelectedCore(), "New");
    // The core added behind the dialog can be chosen with its own data.
    window_.ChooseCore("Behind-8");
    EXPECT_EQ(Shown("CoreArea"), "11");
    EXPECT_EQ(Shown("CoreVolume"), "0.5");
}

TEST_F(AddDeleteTest, DeleteKeepsTheCoresChangedBehindTheDialog) {
    StartWithSample();
    const SampleCore behind{"Behind-8", "11", "22", "33", "0.5"};
    // Behind the dialog one core is added and T68-26 deleted already.
    WriteCatalogue(kW60.Record() + kT50Mix8.Record() + kPlain.Record() + kT50Mix52.Record() +
                   behind.Record());

    // T50-8 is deleted from the file as it now stands, so T68-26 stays gone and Behind-8 stays.
    window_.ChooseCore("T50-8");
    DeleteConfirmed();
    const std::string left = kW60.Record() + kPlain.Record() + kT50Mix52.Record() + behind.Record();
    EXPECT_EQ(CatalogueOnDisk(), left);
    EXPECT_EQ(dialog_->catalogueText(), left);
    EXPECT_EQ(ListedCores(), (std::vector<std::string>{"Behind-8", "Plain", "T50-52", "W60-52"}));

    // Deleting the core that is gone from the file already writes nothing and lists the file.
    window_.ChooseCore("W60-52");
    WriteCatalogue(kPlain.Record());
    DeleteConfirmed();
    EXPECT_EQ(CatalogueOnDisk(), kPlain.Record());
    EXPECT_EQ(ListedCores(), (std::vector<std::string>{"Plain"}));
    EXPECT_TRUE(window_.BoxesOf(Box::Kind::Error).empty());
}

// One catalogue text that the dialog must refuse to rewrite, with the message that both the add
// and the delete are expected to show.
struct HostileFileCase {
    const char* what;
    std::string text;
    std::string message;  // shown after the add's question
};

class HostileCatalogueTest : public AddDeleteTest,
                             public ::testing::WithParamInterface<HostileFileCase> {};

// The catalogue on disk is changed behind the dialog into one that may not be rewritten.
TEST_P(HostileCatalogueTest, AddAndDeleteAreRefusedAndTheFileStays) {
    const HostileFileCase& c = GetParam();
    StartWithSample();
    // The file is changed after the start, so the dialog has loaded the sample and meets the bad
    // text only when it rereads the file for an edit.
    WriteCatalogue(c.text);

    window_.ChooseCore("T50-8");
    DeleteConfirmed();
    AddInDataEntry("New", kT68);

    // Both questions are still asked; each refusal follows its question.
    EXPECT_EQ(window_.BoxesOf(Box::Kind::Question).size(), 2u);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{c.message, c.message}));
    EXPECT_EQ(CatalogueOnDisk(), c.text);
    // The dialog keeps the text it loaded, not the refused one.
    EXPECT_EQ(dialog_->catalogueText(), SampleCatalogue());
    EXPECT_EQ(ListedCores(), kSampleList);
    EXPECT_TRUE(window_.checked[ctl::kDataEntry]);
}

std::string NearLimitCatalogue() {
    std::string text = SampleCatalogue();
    // Within 45 bytes of the limit: no six-line record fits any more.
    while (text.size() < kCatalogueSizeLimit - 45) text += "; a note\r\n";
    return text;
}

// Three damaged texts: a zero byte before the records, a record cut off at the end, and a cut
// record at the start; each test is named after its case's what.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileCatalogueTest,
    ::testing::Values(
        HostileFileCase{"ZeroByte", std::string(1, '\0') + SampleCatalogue(),
                        std::string(kCatalogueZeroByteEditMessage)},
        HostileFileCase{"CutLastRecord", SampleCatalogue() + "[T80-2", CutRecordMessage("T80-2")},
        HostileFileCase{"CutRecordInTheMiddle", "[T80-2\r\nAe = 1\r\n\r\n" + SampleCatalogue(),
                        CutRecordMessage("T80-2")}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AddDeleteTest, AddThatWouldPassTheSizeLimitIsRefused) {
    StartWithSample();
    const std::string text = NearLimitCatalogue();
    WriteCatalogue(text);
    // The record [New] with kT68's data takes 52 bytes, more than the at most 45 left.
    AddInDataEntry("New", kT68);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{std::string(kCatalogueWouldBeTooLargeMessage)}));
    EXPECT_EQ(CatalogueOnDisk(), text);
    EXPECT_EQ(ListedCores(), kSampleList);
    EXPECT_TRUE(window_.checked[ctl::kDataEntry]);
}

TEST_F(AddDeleteTest, NewFirstNameSelectsTheNextItemThatBeginsWithIt) {
    StartWithSample();
    // Pla is stored and sorts first, but the search for the typed name starts at the second item
    // and finds Plain, which begins with Pla, before it comes round to Pla itself.
    AddInDataEntry("Pla", SampleCore{"Pla", "1", "2", "3", "4"});

    EXPECT_EQ(ListedCores().front(), "Pla");
    EXPECT_EQ(window_.SelectedCore(), "Plain");
    EXPECT_EQ(dialog_->coreIndex(), 1);
    ExpectShowsCalculation(kPlain, 1);
}

// One refused add: the mode box to tick, the name, whether the height is typed, the answer to
// queue, and the box texts expected, in order.
struct RefusedAddCase {
    const char* what;
    std::optional<int> box;  // the entry mode's check box; nothing: browsing
    std::string name;
    bool allDimensions;
    std::optional<bool> answer;  // to the question; nothing: not asked
    std::vector<std::string> boxes;
};

class RefusedAddTest : public AddDeleteTest,
                       public ::testing::WithParamInterface<RefusedAddCase> {};

TEST_P(RefusedAddTest, ChangesNothing) {
    const RefusedAddCase& c = GetParam();
    StartWithSample();
    if (c.box) window_.ClickCheckBox(*c.box);
    window_.TypeCoreName(c.name);
    TypeDimensions("20", "10", c.allDimensions ? "5" : "");
    TypeCoreData(kT68);
    window_.ChooseMaterial(1);
    // The ticks and enabled fields are snapshotted before the click, so the test can show that the
    // refusal changed none of them.
    const auto checked = window_.checked;
    const auto enabled = window_.enabled;
    // Boxes from the start-up and the typing are cleared, so only the click's own boxes are
    // compared.
    window_.ClearRecords();
    if (c.answer) window_.okCancelAnswers.push_back(*c.answer);

    window_.Click(ctl::kAddCore);

    std::vector<std::string> shown;
    for (const Box& box : window_.boxes) {
        shown.push_back(box.text);
        EXPECT_EQ(box.title, kAttention);
    }
    EXPECT_EQ(shown, c.boxes);
    // Each queued answer was taken, so the question came exactly once whenever an answer was
    // given.
    EXPECT_TRUE(window_.okCancelAnswers.empty());
    EXPECT_EQ(CatalogueOnDisk(), SampleCatalogue());
    EXPECT_EQ(dialog_->catalogueText(), SampleCatalogue());
    EXPECT_EQ(ListedCores(), kSampleList);
    EXPECT_EQ(window_.checked, checked);
    EXPECT_EQ(window_.enabled, enabled);
    EXPECT_EQ(window_.List(ctl::kCoreList).editText, c.name);
}

// With neither box ticked the click shows nothing, not even the question. The Del name is split
// into "R\x7F" "1" because a hex escape would otherwise swallow the 1 as another digit. A name of
// blanks counts as empty, whereas a dimension of blanks counts as typed (see
// DimensionOfBlanksCountsAsFilledIn).
INSTANTIATE_TEST_SUITE_P(
    Add, RefusedAddTest,
    ::testing::Values(
        RefusedAddCase{"NeitherBoxTicked", std::nullopt, "Plain", true, std::nullopt, {}},
        RefusedAddCase{
            "CancelledAtTheQuestion", ctl::kDimensionEntry, "R1", true, false, {kAddQuestion}},
        // The name is tested first; the dimensions are not looked at then.
        RefusedAddCase{
            "EmptyName", ctl::kDimensionEntry, "", false, true, {kAddQuestion, kEmptyName}},
        RefusedAddCase{"EmptyDimension",
                       ctl::kDimensionEntry,
                       "R1",
                       false,
                       true,
                       {kAddQuestion, kMissingDimensions}},
        RefusedAddCase{"OpeningBracket",
                       ctl::kDataEntry,
                       "R[1",
                       true,
                       true,
                       {kAddQuestion, std::string(kBracketNameMessage)}},
        RefusedAddCase{"LineBreak",
                       ctl::kDataEntry,
                       "Ring\r\nAe = 5",
                       true,
                       true,
                       {kAddQuestion, std::string(kControlCharacterNameMessage)}},
        RefusedAddCase{"Tab",
                       ctl::kDimensionEntry,
                       "R\t1",
                       true,
                       true,
                       {kAddQuestion, std::string(kControlCharacterNameMessage)}},
        RefusedAddCase{"BlankName", ctl::kDataEntry, "   ", true, true, {kAddQuestion, kEmptyName}},
        RefusedAddCase{"Del",
                       ctl::kDataEntry,
                       "R\x7F"
                       "1",
                       true,
                       true,
                       {kAddQuestion, std::string(kControlCharacterNameMessage)}},
        RefusedAddCase{"ClosingBracket",
                       ctl::kDimensionEntry,
                       "R1]x",
                       true,
                       true,
                       {kAddQuestion, std::string(kBracketNameMessage)}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AddDeleteTest, DimensionOfBlanksCountsAsFilledIn) {
    StartWithSample();
    window_.ClickCheckBox(ctl::kDimensionEntry);
    window_.TypeCoreName("R1");
    // A single blank in OuterDiameter is enough for the add to go on.
    TypeDimensions(" ", "10", "5");
    AddConfirmed();
    // Only the start of the appended record is checked: it begins with the typed name R1, right
    // after the sample text.
    EXPECT_EQ(CatalogueOnDisk().substr(SampleCatalogue().size(), 3), "[R1");
}

// "Удалить из базы" on X-26 where a "[X-26]" also stands inside A-26's line: X-26's own record
// goes, and every line of A-26 stays.
TEST_F(AddDeleteTest, DeleteTakesTheRecordNotABracketedNameInsideAnotherRecord) {
    // The Ae line of A-26 ends with [X-26], so a search for the bracketed name alone would first
    // hit inside A-26's record.
    const std::string a26 = "[A-26]\r\nAe = 10 [X-26]\r\nAn = 20\r\nle = 30\r\nVe = 40\r\n\r\n";
    const SampleCore x26{"X-26", "1", "2", "3", "4"};
    WriteCatalogue(a26 + SampleCatalogue() + x26.Record());
    Start();
    EXPECT_EQ(ListedCores(), (std::vector<std::string>{"A-26", "Plain", "T50-52", "T50-8", "T68-26",
                                                       "W60-52", "X-26"}));
    window_.ChooseCore("X-26");
    EXPECT_EQ(Shown("CoreArea"), "1");

    DeleteConfirmed();
    // Every byte of A-26's record stays, its [X-26] included.
    EXPECT_EQ(CatalogueOnDisk(), a26 + SampleCatalogue());
    EXPECT_EQ(ListedCores(),
              (std::vector<std::string>{"A-26", "Plain", "T50-52", "T50-8", "T68-26", "W60-52"}));
    window_.ChooseCore("A-26");
    EXPECT_EQ(Shown("CoreVolume"), "40");
}

TEST_F(AddDeleteTest, DeletesTheSelectedRecord) {
    StartWithSample();
    window_.ChooseCore("T50-8");
    DeleteConfirmed();

    // Exactly one box, the delete's question; nothing else is shown after it.
    ASSERT_EQ(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].text, kDeleteQuestion);
    EXPECT_EQ(window_.boxes[0].title, kAttention);
    const std::string left = kT68.Record() + kW60.Record() + kPlain.Record() + kT50Mix52.Record();
    EXPECT_EQ(CatalogueOnDisk(), left);
    EXPECT_EQ(dialog_->catalogueText(), left);
    EXPECT_EQ(ListedCores(), (std::vector<std::string>{"Plain", "T50-52", "T68-26", "W60-52"}));
    // Nothing selected and nothing calculated; the deleted core's data stay on show.
    EXPECT_EQ(window_.List(ctl::kCoreList).selection, -1);
    EXPECT_EQ(window_.List(ctl::kCoreList).editText, "");
    // coreIndex stays at 2, the place T50-8 had before the delete.
    EXPECT_EQ(dialog_->coreIndex(), 2);
    EXPECT_EQ(dialog_->coreName(), "T50-52");  // the last name listed
    ExpectShowsCalculation(kT50Mix8, 2);

    // Typing a name now brings back the item at the deleted one's place, without its data.
    window_.TypeCoreName("x");
    // After the delete the list is Plain, T50-52, T68-26, W60-52, so index 2 is now T68-26.
    EXPECT_EQ(window_.SelectedCore(), "T68-26");
    ExpectShowsCalculation(kT50Mix8, 2);
}

TEST_F(AddDeleteTest, DeletesTheLastRecordUpToTheEndOfTheText) {
    StartWithSample();
    window_.ChooseCore("T50-52");
    DeleteConfirmed();
    // No record follows the last one, so the delete takes the text up to its end.
    EXPECT_EQ(CatalogueOnDisk(),
              kT68.Record() + kW60.Record() + kT50Mix8.Record() + kPlain.Record());
}

TEST_F(AddDeleteTest, DeletesOnlyTheRecordOfItsOwnName) {
    const SampleCore outer{"XR20-8", "1", "2", "3", "4"};
    const SampleCore inner{"R20-8", "5", "6", "7", "8"};
    const SampleCore other{"Z-26", "9", "10", "11", "12"};
    // XR20-8's header ends with R20-8], so a match without the opening bracket would take the
    // wrong record.
    WriteCatalogue(outer.Record() + inner.Record() + other.Record());
    Start();
    window_.ChooseCore("R20-8");
    DeleteConfirmed();
    // Z-26, after the deleted record, moves up unchanged.
    EXPECT_EQ(CatalogueOnDisk(), outer.Record() + other.Record());
    EXPECT_EQ(ListedCores(), (std::vector<std::string>{"XR20-8", "Z-26"}));
}

TEST_F(AddDeleteTest, DeleteInACatalogueWithACutRecordIsRefusedNamingIt) {
    const std::string text = kT68.Record() + "[broken";
    WriteCatalogue(text);
    Start();
    // The list shows an empty item first and T68-26 second; ChooseCore(1) takes T68-26.
    ASSERT_EQ(ListedCores(), (std::vector<std::string>{"", "T68-26"}));
    window_.ClearRecords();
    window_.ChooseCore(1);
    DeleteConfirmed();
    EXPECT_EQ(CatalogueOnDisk(), text);
    EXPECT_EQ(dialog_->catalogueText(), text);
    EXPECT_EQ(ListedCores(), (std::vector<std::string>{"", "T68-26"}));
    // The refusal names the cut record, bracket included, and comes as a message rather than an
    // error box.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{CutRecordMessage("broken")}));
    EXPECT_NE(CutRecordMessage("broken").find("\"[broken\""), std::string::npos);
    EXPECT_TRUE(window_.BoxesOf(Box::Kind::Error).empty());
}

TEST_F(AddDeleteTest, DeleteCancelledOrWithoutSelectionChangesNothing) {
    StartWithSample();
    window_.okCancelAnswers.push_back(false);
    window_.Click(ctl::kDeleteCore);
    // A cancelled delete leaves the selection on Plain.
    EXPECT_EQ(window_.SelectedCore(), "Plain");
    EXPECT_EQ(dialog_->coreIndex(), 0);

    window_.ClickCheckBox(ctl::kDataEntry);  // clears the selection
    DeleteConfirmed();
    EXPECT_EQ(dialog_->coreIndex(), -1);  // taken from the list, which has no selection

    // Both deletes asked their question, and neither showed anything else.
    EXPECT_EQ(window_.BoxesOf(Box::Kind::Question).size(), 2u);
    EXPECT_EQ(window_.boxes.size(), 2u);
    EXPECT_EQ(CatalogueOnDisk(), SampleCatalogue());
    EXPECT_EQ(ListedCores(), kSampleList);
    EXPECT_TRUE(window_.checked[ctl::kDataEntry]);
}

TEST_F(AddDeleteTest, DeleteInAnEntryModeLeavesTheModeOn) {
    StartWithSample();
    window_.ClickCheckBox(ctl::kDataEntry);
    window_.ChooseCore("T68-26");
    DeleteConfirmed();
    EXPECT_TRUE(window_.checked[ctl::kDataEntry]);
    for (const int id : ctl::kCoreDataFields) EXPECT_TRUE(window_.IsEnabled(id)) << id;
    EXPECT_EQ(ListedCores().size(), kSampleList.size() - 1);
}

enum class FailingFolder { ReadOnly, Full };

class FailedRewriteTest : public AddDeleteTest,
                          public ::testing::WithParamInterface<FailingFolder> {
protected:
    // Starts in a folder that can be written, then makes current a folder in which the
    // catalogue (a copy of the sample) cannot be rewritten, as a file dialog may do.
    void EnterFailingFolder() {
        StartWithSample();
        const FolderFiles files{{kCatalogueFile, SampleCatalogue()}};
        if (GetParam() == FailingFolder::ReadOnly) {
            // emplace builds the folder inside the fixture, so it lives until the test ends.
            const auto& folder = readOnly_.emplace(files);
            // GTEST_SKIP returns only from this helper, so each test checks IsSkipped before going
            // on.
            if (!folder.ok()) GTEST_SKIP() << folder.why();
            failing_ = folder.path();
        } else {
            const auto& folder = full_.emplace(files);
            if (!folder.ok()) GTEST_SKIP() << folder.why();
            failing_ = folder.path();
        }
        guard_.emplace(failing_);
    }
    void ExpectNothingChanged() {
        const std::vector<Box> errors = window_.BoxesOf(Box::Kind::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The message names the file by its full path.
        EXPECT_NE(errors[0].text.find((failing_ / kCatalogueFile).string()), std::string::npos)
            << errors[0].text;
        // The old bytes must be intact: the failed rewrite may neither truncate nor partly write
        // the file.
        EXPECT_EQ(ReadFileBytes(failing_ / kCatalogueFile), SampleCatalogue());
        EXPECT_EQ(dialog_->catalogueText(), SampleCatalogue());
        EXPECT_EQ(ListedCores(), kSampleList);
    }

    // Members are destroyed in reverse order, so guard_, declared last, brings back the current
    // folder before the mounts are detached and the TempDirs removed.
    std::optional<ReadOnlyFolder> readOnly_;
    std::optional<FullFileSystem> full_;
    std::filesystem::path failing_;
    std::optional<CurrentDirGuard> guard_;  // goes first, before the folders
};

TEST_P(FailedRewriteTest, AddLeavesFileListAndModeAsTheyWere) {
    EnterFailingFolder();
    if (IsSkipped()) return;
    AddInDataEntry("New", kT68);

    ExpectNothingChanged();
    // The failed add leaves the mode on and the fields enabled, as a refused add does.
    EXPECT_TRUE(window_.checked[ctl::kDataEntry]);
    for (const int id : ctl::kCoreDataFields) EXPECT_TRUE(window_.IsEnabled(id)) << id;
    EXPECT_EQ(window_.List(ctl::kCoreList).editText, "New");

    // The next add that can be written holds only its own record.
    guard_.reset();
    // The name and data typed for the failed add are still in the fields, so confirming again
    // writes the same record to the writable catalogue.
    AddConfirmed();
    EXPECT_EQ(CatalogueOnDisk(),
              SampleCatalogue() + CoreRecord("New", "68.8", "165.1", "65", "4.47"));
}

TEST_P(FailedRewriteTest, DeleteLeavesFileAndListAsTheyWere) {
    EnterFailingFolder();
    if (IsSkipped()) return;
    window_.ChooseCore("T50-8");
    DeleteConfirmed();

    ExpectNothingChanged();
    // The selection stays on the core that could not be deleted.
    EXPECT_EQ(window_.SelectedCore(), "T50-8");
}

INSTANTIATE_TEST_SUITE_P(Folders, FailedRewriteTest,
                         ::testing::Values(FailingFolder::ReadOnly, FailingFolder::Full),
                         [](const auto& info) {
                             return std::string(info.param == FailingFolder::ReadOnly
                                                    ? "ReadOnlyFolder"
                                                    : "FullFileSystem");
                         });

TEST_F(AddDeleteTest, PartlyLoadedCatalogueIsNeverRewritten) {
    int records = 0;
    const std::string text = OversizedCatalogue(records);
    WriteCatalogue(text);
    Start();
    window_.ClearRecords();

    window_.ClickCheckBox(ctl::kDataEntry);
    window_.TypeCoreName("New");
    AddConfirmed();
    window_.ClickCheckBox(ctl::kDataEntry);
    DeleteConfirmed();

    const std::string locked{kCatalogueEditLockedMessage};
    std::vector<std::string> shown;
    for (const Box& box : window_.boxes) shown.push_back(box.text);
    // Both edits are refused after their questions with the same lock message, and the file keeps
    // its bytes.
    EXPECT_EQ(shown, (std::vector<std::string>{kAddQuestion, locked, kDeleteQuestion, locked}));
    EXPECT_EQ(CatalogueOnDisk(), text);
}

}  // namespace
}  // namespace zelva::test
