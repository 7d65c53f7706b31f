// Saving and loading a calculation, and the settings file written at exit.

#include <optional>
#include <string>
#include <vector>

#include "files/safe_file.h"
#include "support/child_process.h"
#include "support/failing_fs.h"
#include "ui/dialog_fixture.h"
#include "ui/dialog_template.h"

namespace zelva::test {
namespace {

// Save and Load queue the dialog's answer before the click, because the window answers each file
// dialog from the front of its queue. A nullopt answer cancels.
class FilesTest : public DialogTest {
protected:
    void Save(const std::optional<std::filesystem::path>& answer) {
        window_.saveAnswers.push_back(answer);
        window_.Click(ctl::kSave);
    }
    void Load(const std::optional<std::filesystem::path>& answer) {
        window_.openAnswers.push_back(answer);
        window_.Click(ctl::kLoad);
    }
    // Writes a calculation file into the test folder and loads it.
    void LoadFile(const std::string& name, const std::string& bytes) {
        // The file is written as raw bytes, so tests can hand over records built by RecordBytes or
        // cut short.
        WriteFileBytes(dir_ / name, bytes);
        Load(dir_ / name);
    }
    // Types the nine inputs, in the order of Inputs().
    void TypeInputs(const std::vector<std::string>& texts) {
        // Inputs(texts) builds a sheet. The text of each Input-group field is then typed through
        // its control in SheetFields order, so every change raises its own notification.
        const DesignSheet typed = Inputs(texts);
        for (const SheetField& field : SheetFields()) {
            if (field.group == SheetFieldGroup::Input)
                window_.TypeText(ControlOfField(field), typed.*field.member);
        }
    }
};

TEST_F(FilesTest, SaveThenLoadBringsBackEveryInput) {
    StartWithSample();
    window_.ChooseCore("T50-8");
    TypeInputs({"47", "30,5", "5", "2,5", "150", "6", "0,35", "0,5", "3"});
    // Boxes and calls from start-up and typing are dropped, so only what Save produces is counted
    // below.
    window_.ClearRecords();
    Save(dir_ / "a.sav");

    const std::vector<Box> dialogs = window_.BoxesOf(Box::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    const FileDialogRequest& request = dialogs[0].request;
    EXPECT_EQ(request.title, "Сохранить как . . ."_w1251);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "Файлы расчёта дросселя *.sav"_w1251);
    EXPECT_EQ(request.filters[0].pattern, "*.sav");
    EXPECT_EQ(request.defaultExtension, "sav");
    // The inputs as the calculation run first has rewritten them.
    EXPECT_EQ(request.initialName, "T50-8 47мкГн, 5В, 2.5А"_w1251);
    // The save calculated first: its result was on show when the dialog opened.
    EXPECT_EQ(dialogs[0].controls.at(ControlOf("PulseVoltage")), "30.5");
    // The comma texts "30,5", "2,5" and "0,35" are stored with points, and the core name is
    // written before the last input.
    EXPECT_EQ(ReadFileBytes(dir_ / "a.sav"),
              RecordBytes(2, {"47", "30.5", "5", "2.5", "150", "6", "0.35", "0.5", "T50-8", "3"}));

    // Another design, then the saved one back.
    window_.ChooseCore("T68-26");
    TypeInputs({"1", "2", "3", "4", "5", "6", "7", "8", "1"});
    window_.ClearRecords();
    // The loaded file must bring back the core, the stored texts and their calculation, replacing
    // the T68-26 design typed just before.
    Load(dir_ / "a.sav");

    const std::vector<Box> opens = window_.BoxesOf(Box::Kind::OpenDialog);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].request.title, "Открыть файл сохранённого расчета"_w1251);
    ASSERT_EQ(opens[0].request.filters.size(), 2u);
    EXPECT_EQ(opens[0].request.filters[0].description, "Файлы расчёта дросселя *.sav"_w1251);
    EXPECT_EQ(opens[0].request.filters[0].pattern, "*.sav");
    EXPECT_EQ(opens[0].request.filters[1].description, "*.*");
    EXPECT_EQ(opens[0].request.filters[1].pattern, "*.*");
    EXPECT_EQ(opens[0].request.defaultExtension, "sav");
    // Unlike the Save dialog, the Open dialog proposes no initial name.
    EXPECT_EQ(opens[0].request.initialName, "");

    EXPECT_EQ(window_.SelectedCore(), "T50-8");
    EXPECT_EQ(dialog_->pendingCoreName(), "T50-8");
    ExpectShowsCalculation(kT50Mix8, 2,
                           Inputs({"47", "30.5", "5", "2.5", "150", "6", "0.35", "0.5", "3"}));
}

TEST_F(FilesTest, ProposedNameReplacesSlashesOfTheCoreName) {
    // The core name contains slashes, and the expected proposed name has them replaced by x.
    const SampleCore slashed{"R20/10/5-26", "25", "78.54", "47.1", "1.178"};
    WriteCatalogue(slashed.Record());
    Start();
    window_.TypeText(ControlOf("OutputVoltage"), "12,5");
    // A nullopt answers the Save dialog with Cancel.
    Save(std::nullopt);

    const std::vector<Box> dialogs = window_.BoxesOf(Box::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].request.initialName, "R20x10x5-26 10мкГн, 12.5В, 10А"_w1251);
    // Cancelled: the calculation stays, nothing is written.
    EXPECT_EQ(Shown("OutputVoltage"), "12.5");
    EXPECT_NE(Shown("Turns"), "");
    // No file under the proposed name was created in the test folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "R20x10x5-26 10мкГн, 12.5В, 10А.sav"));
}

TEST_F(FilesTest, SaveTargetThatCannotBeCreatedIsReported) {
    StartWithSample();
    // The target's folder does not exist.
    Save(dir_ / "no such folder" / "a.sav");
    WriteFileBytes(dir_ / "read-only.sav", "old");
    // Mode 0444 makes the existing file read-only.
    std::filesystem::permissions(dir_ / "read-only.sav", std::filesystem::perms(0444));
    Save(dir_ / "read-only.sav");

    const std::vector<Box> errors = window_.BoxesOf(Box::Kind::Error);
    ASSERT_EQ(errors.size(), 2u);
    // Both failures give the full path followed by the same "was not found." text.
    EXPECT_EQ(errors[0].text, FullPathText(dir_ / "no such folder" / "a.sav") + " was not found.");
    EXPECT_EQ(errors[1].text, FullPathText(dir_ / "read-only.sav") + " was not found.");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no such folder"));
    // The read-only target keeps its old bytes after the failed save.
    EXPECT_EQ(ReadFileBytes(dir_ / "read-only.sav"), "old");
}

// The causes that "was not found." does not describe get a message of their own, in Russian.
TEST_F(FilesTest, SaveTargetHeldOrNotAFileIsReportedInRussian) {
    StartWithSample();
    WriteFileBytes(dir_ / "held.sav", "old");
    // held lives until the end of the test, so the file is held while Save runs.
    const HeldFile held(dir_ / "held.sav");
    ASSERT_TRUE(held.ok());
    Save(dir_ / "held.sav");
    // A folder whose name ends in .sav, so the chosen path is a directory.
    std::filesystem::create_directory(dir_ / "folder.sav");
    Save(dir_ / "folder.sav");

    const std::vector<Box> errors = window_.BoxesOf(Box::Kind::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text,
              std::string("Файл "_w1251) + FullPathText(dir_ / "held.sav") +
                  std::string(" занят другой программой. Закройте её и попробуйте ещё раз."_w1251));
    EXPECT_EQ(errors[1].text,
              FullPathText(dir_ / "folder.sav") + std::string(" - это папка, а не файл."_w1251));
    // The held file keeps its old bytes.
    EXPECT_EQ(ReadFileBytes(dir_ / "held.sav"), "old");
}

// A user who may write the file but not create files beside it: the file is rewritten in place.
TEST_F(FilesTest, SaveOverAWritableFileInAFolderOfMode555) {
    const OtherUser user;
    // The test is skipped, with the reason from why(), when OtherUser cannot be set up.
    if (!user.ok()) GTEST_SKIP() << user.why();
    // Mode 0555 forbids creating entries in the folder, while a.sav belongs to the other user. The
    // save can therefore only succeed by rewriting the file in place.
    const SharedFolder folder(0555, {{"a.sav", {"old", user.uid()}}});
    StartWithSample();
    window_.ChooseCore("T50-8");
    // Save runs as the other user inside Run. The lambda hands back the error count, and the
    // expectation on it is checked outside Run.
    const int errors = user.Run([&] {
        Save(folder / "a.sav");
        return static_cast<int>(window_.BoxesOf(Box::Kind::Error).size());
    });
    EXPECT_EQ(errors, 0);
    // The default inputs with core T50-8 replace the old bytes.
    EXPECT_EQ(ReadFileBytes(folder / "a.sav"),
              RecordBytes(2, {"10", "24", "12", "10", "100", "7", "0.4", "0.63", "T50-8", "1"}));
}

TEST_F(FilesTest, SaveThatFailsOnAFullDiskIsReported) {
    FullFileSystem full(FolderFiles{{"a.sav", "old"}});
    // The test is skipped, with the reason from why(), when the full file system cannot be set up.
    if (!full.ok()) GTEST_SKIP() << full.why();
    StartWithSample();
    Save(full / "a.sav");
    ASSERT_EQ(window_.BoxesOf(Box::Kind::Error).size(), 1u);
    // A failed save leaves the existing file as it was.
    EXPECT_EQ(ReadFileBytes(full / "a.sav"), "old");
}

TEST_F(FilesTest, LoadCancelledOrOfAMissingFileChangesNothing) {
    StartWithSample();
    window_.TypeText(ControlOf("InductanceUh"), "47");
    const DesignSheet before = ShownSheet();
    // First a cancel, then a file that does not exist. Neither may change the shown texts or the
    // sheet.
    Load(std::nullopt);
    Load(dir_ / "missing.sav");
    EXPECT_EQ(window_.boxes.size(), 2u);  // the two Open dialogs and nothing else
    EXPECT_EQ(ShownSheet(), before);
    // The sheet still holds 10 because the typed 47 was only shown and never read by a
    // calculation.
    EXPECT_EQ(dialog_->sheet().InductanceUh, "10");
}

TEST_F(FilesTest, LoadOfAFileWhoseCoreIsGoneKeepsTheCoreSelectedBefore) {
    StartWithSample();
    window_.ChooseCore("T68-26");
    // Gone-8 is not in the catalogue. All the other texts of the record equal the defaults except
    // the inductance 47.
    LoadFile("gone.sav",
             RecordBytes(2, {"47", "24", "12", "10", "100", "7", "0.4", "0.63", "Gone-8", "1"}));

    // Because the file's core is missing, the selection made before the load stays.
    EXPECT_EQ(window_.SelectedCore(), "T68-26");
    DesignSheet inputs;
    inputs.InductanceUh = "47";
    ExpectShowsCalculation(kT68, 0, inputs);
}

TEST_F(FilesTest, LoadOfANameWithoutSuffixRestoresTheStoredMaterial) {
    StartWithSample();
    window_.ChooseCore("T68-26");
    // The record names a core without a suffix; the expected material comes from the record's code
    // 2.
    LoadFile("plain.sav", DefaultRecord(2, "Plain"));
    EXPECT_EQ(window_.SelectedCore(), "Plain");
    ExpectShowsCalculation(kPlain, 2);
}

TEST_F(FilesTest, LoadCalculatesTwiceSoEachWarningComesTwice) {
    StartWithSample();
    // At 1 kHz both warnings come.
    LoadFile("slow.sav",
             RecordBytes(1, {"10", "24", "12", "10", "1", "7", "0,4", "0,63", "T68-26", "1"}));
    // Loading runs the calculation twice, so each warning appears twice and in the same order both
    // times. The comma texts in the file are accepted.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kFillFactorWarning, kInductionWarning,
                                                        kFillFactorWarning, kInductionWarning}));
    DesignSheet inputs;
    inputs.FrequencyKhz = "1";
    ExpectShowsCalculation(kT68, 0, inputs);
}

TEST_F(FilesTest, LoadOfACutFileLeavesTheControlsAsTheyWere) {
    StartWithSample();
    window_.ChooseCore("T68-26");
    window_.TypeText(ControlOf("InductanceUh"), "33");  // shown, not yet read
    const DesignSheet before = ShownSheet();
    // Cut inside the fourth text: the material code and three texts can be read.
    const std::string record =
        RecordBytes(2, {"47", "30", "5", "2,5", "150", "6", "0.35", "0.5", "T50-8", "3"});
    // Boxes and calls from earlier steps are dropped, so the checks below see only what the failed
    // load produced.
    window_.ClearRecords();
    // The record is cut short inside its texts, so reading it hits the end of the file.
    LoadFile("cut.sav", record.substr(0, 4 + 3 + 3 + 2 + 2));

    const std::vector<Box> errors = window_.BoxesOf(Box::Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, kEndOfFileMessage);
    // No calculation ran, so no box follows the error.
    EXPECT_EQ(window_.boxes.size(), 2u);  // the Open dialog and the error: no calculation
    ExpectShows(before);
    EXPECT_EQ(window_.SelectedCore(), "T68-26");
    // No list refill, enable or focus change is logged, so the failed load touched none of the
    // controls that calls records.
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"AskOpenFileName", "ShowError"}));
    // The material code read before the cut is kept in the sheet even though the controls were
    // left alone.
    EXPECT_EQ(dialog_->sheet().MaterialCode, 2);

    // The next calculation uses the texts shown with the material read.
    window_.Click(ctl::kCalculate);
    DesignSheet inputs;
    inputs.InductanceUh = "33";
    ExpectShowsCalculation(kT68, 2, inputs);
}

TEST_F(FilesTest, LoadedRingCountAboveFiveStaysUntilTheUserEditsIt) {
    StartWithSample();
    WriteFileBytes(dir_ / "nine.sav", DefaultRecord(0, "T68-26", "9"));
    // The echo count is taken before the load, to show that the load's own text writes came back
    // as notifications.
    const int echoes = window_.echoes;
    Load(dir_ / "nine.sav");

    EXPECT_GT(window_.echoes, echoes);  // the window reported the dialog's own writes
    EXPECT_EQ(Shown("RingCount"), "9");
    DesignSheet inputs;
    inputs.RingCount = "9";
    ExpectShowsCalculation(kT68, 0, inputs);

    // A typed 98 ends up shown as 5, while the loaded 9 was kept until this edit.
    window_.TypeText(ctl::kRingCount, "98");
    EXPECT_EQ(Shown("RingCount"), "5");
}

TEST_F(FilesTest, ExitWritesTheSettingsFileAndEnds) {
    StartWithSample();
    window_.ChooseCore("T50-8");
    // Edited after the last calculation, so exit writes the shown text 33,3 with its comma rather
    // than a calculated value.
    window_.TypeText(ControlOf("InductanceUh"), "33,3");  // edited after the calculation
    // An existing settings file is replaced by the exit.
    WriteSettings("old settings");
    window_.Click(ctl::kExit);

    EXPECT_TRUE(window_.ended);
    EXPECT_TRUE(window_.boxes.empty());
    EXPECT_EQ(ReadFileBytes(dir_ / kSettingsFile),
              RecordBytes(2, {"33,3", "24", "12", "10", "100", "7", "0.4", "0.63", "T50-8", "1"}));
}

TEST_F(FilesTest, ExitWhereTheSettingsCannotBeCreatedEndsWithoutMessage) {
    ReadOnlyFolder folder;
    if (!folder.ok()) GTEST_SKIP() << folder.why();
    StartWithSample();
    // The settings file goes into the current folder, so the guard switches into the read-only
    // folder for the click.
    CurrentDirGuard into(folder.path());
    window_.Click(ctl::kExit);
    EXPECT_TRUE(window_.ended);
    EXPECT_TRUE(window_.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / kSettingsFile));
}

// In a sticky folder (as /tmp) the settings file of another user is rewritten in place.
TEST_F(FilesTest, ExitInAStickyFolderWritesAnotherUsersSettingsFileAndEnds) {
    const OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    // Mode 01777 is world-writable with the sticky bit set, and the settings file here is owned by
    // uid 0, a different user from the one that runs the exit.
    const SharedFolder folder(01777, {{kSettingsFile, {DefaultRecord(0, "Old"), 0}}});
    StartWithSample();
    window_.ChooseCore("T50-8");
    const int outcome = user.Run([&] {
        CurrentDirGuard into(folder.path());
        window_.Click(ctl::kExit);
        // ended and the box count are packed into one int so both come back from Run: 1 means
        // ended with no box.
        return (window_.ended ? 1 : 0) + 2 * static_cast<int>(window_.boxes.size());
    });
    EXPECT_EQ(outcome, 1);  // ended, no box
    EXPECT_EQ(ReadFileBytes(folder / kSettingsFile),
              RecordBytes(2, {"10", "24", "12", "10", "100", "7", "0.4", "0.63", "T50-8", "1"}));
    // The folder holds only the settings file, with no other file left beside it.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{kSettingsFile});
}

TEST_F(FilesTest, ExitWhoseWriteFailsIsReportedAndThenEnds) {
    FullFileSystem full(FolderFiles{{kSettingsFile, DefaultRecord(0, "Old")}});
    if (!full.ok()) GTEST_SKIP() << full.why();
    StartWithSample();
    // The exit writes into the full file system's folder.
    CurrentDirGuard into(full.path());
    // Start-up records are dropped, so calls holds only what the exit does.
    window_.ClearRecords();
    window_.Click(ctl::kExit);

    const std::vector<Box> errors = window_.BoxesOf(Box::Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The error text names the settings file's full path.
    EXPECT_NE(errors[0].text.find((full / kSettingsFile).string()), std::string::npos);
    // The error box first, then the end: a disk that stays full cannot hold the program open.
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"ShowError", "EndDialog"}));
    EXPECT_TRUE(window_.ended);
    // The old settings survive the failed write.
    EXPECT_EQ(ReadFileBytes(full / kSettingsFile), DefaultRecord(0, "Old"));
}

}  // namespace
}  // namespace zelva::test
