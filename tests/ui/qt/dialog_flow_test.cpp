// The window with the real dialog logic: what the user does through the widgets reaches the
// handlers and comes back on the screen.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include "qt_window_support.h"
#include "support/failing_fs.h"
#include "ui/dialog_template.h"
#include "ui/qt/about_dlg.h"

namespace zelva::test {
namespace {

// The results that the window shows, as a sheet.
DesignSheet ShownResults(ZelvaWindow& window) {
    // Only the result fields are read back from their controls through the member pointers, so the
    // inputs stay empty and the sheet compares equal to ResultsOf of a full sheet.
    DesignSheet shown;
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result)
            shown.*field.member = window.GetControlText(ControlOfField(field));
    }
    return shown;
}

DesignSheet ResultsOf(const DesignSheet& sheet) {
    DesignSheet results;
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result) results.*field.member = sheet.*field.member;
    }
    return results;
}

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// The current is typed with a comma, "8,5"; after Enter the box shows "8.5", and the window stays
// open because Enter calculates rather than closes.
TEST_F(QtDialogTest, TypedInputsAndEnterCalculateAndTheCommaBecomesAPoint) {
    Start();
    Retype(1007, "22");
    Retype(1015, "8,5");
    PressKey(Qt::Key_Return);
    DesignSheet inputs;
    inputs.InductanceUh = "22";
    inputs.OutputCurrent = "8,5";
    const DesignSheet expected = ExpectedSheet(kBigCore, 0, inputs);
    EXPECT_EQ(ShownResults(*window_), ResultsOf(expected));
    EXPECT_EQ(Shown("OutputCurrent"), "8.5");
    EXPECT_TRUE(window_->isVisible());
}

// The second Start reads back the settings file that Escape wrote; the core chosen before is
// selected again.
TEST_F(QtDialogTest, EscapeWritesTheSettingsAndClosesAndTheNextStartComesBackToThem) {
    Start();
    Retype(1005, "15");
    Retype(ctl::kRingCount, "3");
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
    ASSERT_TRUE(std::filesystem::exists(dir_ / "Zelvane.ini"));

    Start();
    EXPECT_EQ(Shown("OutputVoltage"), "15");
    EXPECT_EQ(Shown("RingCount"), "3");
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), kBigCore.name);
    // The close button of the title bar does the same.
    Retype(1005, "16");
    // close() returning true means the close from the title bar was accepted, and the third Start
    // shows that it also wrote the settings.
    EXPECT_TRUE(window_->close());
    Start();
    EXPECT_EQ(Shown("OutputVoltage"), "16");
}

TEST_F(QtDialogTest, RingCountTypedAboveFiveBecomesFive) {
    Start();
    // A ring count of 7 is held to the limit of 5.
    Retype(ctl::kRingCount, "7");
    EXPECT_EQ(Shown("RingCount"), "5");
}

TEST_F(QtDialogTest, CoreAddedByItsDimensionsGoesIntoTheCatalogueAndIsSelected) {
    Start();
    // Checking dimension entry enables every dimension field and empties the core name, ready for
    // a new core.
    Click(window_->Control(ctl::kDimensionEntry));
    for (int id : ctl::kDimensionFields) EXPECT_TRUE(window_->Control(id)->isEnabled());
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), "");

    QWidget* coreList = window_->Control(ctl::kCoreList);
    coreList->setFocus();
    TypeText(*coreList, "R40");
    Retype(1120, "40");
    Retype(1021, "24");
    Retype(1022, "15");
    // "-52" is the third material of the list.
    window_->Control(ctl::kMaterialList)->setFocus();
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    ASSERT_EQ(window_->GetListSelection(ctl::kMaterialList), 2);

    QString question;
    // The question box is modal, so its answer is armed before the click that opens it; Return
    // takes its default button.
    AnswerNextModal([&](QWidget& box) {
        question = static_cast<QMessageBox&>(box).text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    Click(window_->Control(ctl::kAddCore));
    EXPECT_TRUE(question.startsWith(QString::fromUtf8(" А не забыли ли Вы")));

    const std::string catalogue = ReadFileBytes(dir_ / "BaseRingCores.txt");
    // The name "R40" typed in the list gets the material's "-52" appended, and the catalogue gains
    // a section with that name followed by CRLF.
    EXPECT_NE(catalogue.find("[R40-52]\r\nAe = "), std::string::npos) << catalogue;
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), "R40-52");
    EXPECT_EQ(window_->GetListCount(ctl::kCoreList), 3);
    // Once the core is added, dimension entry is unchecked, the core fields are disabled again and
    // the results are calculated.
    EXPECT_FALSE(window_->IsChecked(ctl::kDimensionEntry));
    for (int id : ctl::kCoreFields) EXPECT_FALSE(window_->Control(id)->isEnabled());
    EXPECT_FALSE(Shown("CoreArea").empty());
    EXPECT_FALSE(Shown("Turns").empty());
}

// Answers the next file dialog with this path.
void ChooseFile(const std::filesystem::path& path) {
    AnswerNextModal([path](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        // The non-native file dialog's name box is found by its object name "fileNameEdit", filled
        // with the path, and the dialog is accepted.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST_F(QtDialogTest, SavedCalculationLoadsBackThroughTheFileDialogs) {
    Start();
    Retype(1007, "33");
    ChooseFile(dir_ / "choke");
    // Saving as "choke" writes "choke.sav": the extension is added.
    Click(window_->Control(ctl::kSave));
    ASSERT_TRUE(std::filesystem::exists(dir_ / "choke.sav"));

    Retype(1007, "44");
    // Moving the list selection without choosing the core lets the load show that it restores the
    // saved core as well as the saved inductance.
    window_->SetListSelection(ctl::kCoreList, 1);  // the other core, shown but not chosen
    ChooseFile(dir_ / "choke.sav");
    Click(window_->Control(ctl::kLoad));
    EXPECT_EQ(Shown("InductanceUh"), "33");
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), kBigCore.name);
    DesignSheet inputs;
    inputs.InductanceUh = "33";
    EXPECT_EQ(ShownResults(*window_), ResultsOf(ExpectedSheet(kBigCore, 0, inputs)));
}

TEST_F(QtDialogTest, OneClickOnTheMenuBarOpensTheAboutBoxAndTheDialogStaysAsItWas) {
    Start();
    const DesignSheet before = ShownResults(*window_);
    QMenuBar& bar = window_->MenuBar();
    bool opened = false;
    AnswerNextModal([&](QWidget& box) {
        opened = qobject_cast<CAboutDlg*>(&box) != nullptr;
        EXPECT_FALSE(window_->isActiveWindow());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    // A single click at the centre of the first menu action opens the About box; the main window
    // is not active while the box is up, and Escape closes it.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(bar.actions().front()).center());
    EXPECT_TRUE(opened);
    EXPECT_EQ(ShownResults(*window_), before);
    EXPECT_TRUE(window_->isVisible());
}

// The three ways of the cancel command a user takes most.
struct ExitWay {
    const char* name;
    void (*exit)(ZelvaWindow& window);
};
// Test names and messages then show each way by its name.
void PrintTo(const ExitWay& way, std::ostream* os) { *os << way.name; }

class ExitOnAFullDiskTest : public QtDialogTest, public ::testing::WithParamInterface<ExitWay> {};

TEST_P(ExitOnAFullDiskTest, ShowsTheErrorBoxAndOnceItIsClosedTheWindowEnds) {
    // The settings file on a disk with no room holds an old record; the test is skipped where such
    // a disk cannot be set up.
    FullFileSystem full(FolderFiles{{kSettingsFile, DefaultRecord(0, "Old")}});
    if (!full.ok()) GTEST_SKIP() << full.why();
    Start();
    // The working directory is moved onto the full disk so that the settings are written there.
    CurrentDirGuard into(full.path());
    bool windowUpBehindTheBox = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    AnswerNextModal([&](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        ASSERT_NE(box, nullptr);
        windowUpBehindTheBox = window_->isVisible();
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Each way of leaving must first show a critical box titled "Zelva" naming the settings path
    // with the window still up behind it, then close the window as Rejected and leave the old file
    // unchanged.
    GetParam().exit(*window_);
    EXPECT_TRUE(windowUpBehindTheBox);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(title, "Zelva");
    EXPECT_TRUE(text.contains(QString::fromStdString((full / kSettingsFile).string()))) << text.toStdString();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->result(), QDialog::Rejected);
    EXPECT_EQ(ReadFileBytes(full / kSettingsFile), DefaultRecord(0, "Old"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitOnAFullDiskTest,
    ::testing::Values(ExitWay{"Escape", [](ZelvaWindow&) { PressKey(Qt::Key_Escape); }},
                      ExitWay{"CloseButton", [](ZelvaWindow& window) { window.close(); }},
                      ExitWay{"ExitButton",
                              [](ZelvaWindow& window) { Click(window.Control(ctl::kExit)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// With the catalogue removed, the error box opens, parented to the window, before the window is
// shown; afterwards the core list is empty and nothing is calculated.
TEST_F(QtDialogTest, MissingCatalogueIsReportedBeforeTheWindowShowsWhichThenHasNoCores) {
    std::filesystem::remove(dir_ / "BaseRingCores.txt");
    bool windowShownDuringMessage = true;
    AnswerNextModal([&](QWidget& box) {
        windowShownDuringMessage = window_->isVisible();
        EXPECT_EQ(box.parentWidget(), window_.get());
        QTest::keyClick(&box, Qt::Key_Return);
    });
    Start();
    EXPECT_FALSE(windowShownDuringMessage);
    EXPECT_EQ(window_->GetListCount(ctl::kCoreList), 0);
    EXPECT_EQ(Shown("Turns"), "");
}

}  // namespace
}  // namespace zelva::test
