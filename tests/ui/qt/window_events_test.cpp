// User events of the window and what they hand to the dialog logic; the window's own
// operations raise nothing.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "qt_window_support.h"
#include "ui/qt/fit_width_validator.h"
#include "ui/qt/list_combo.h"
#include "ui/qt/template_widgets.h"

namespace zelva::test {
namespace {

using N = Notification;

// Each user click reaches the dialog as one Clicked event for its id, in order; SetChecked from
// the program changes the tick without an event.
TEST_F(RecordingWindowTest, ButtonAndCheckBoxClicksReachTheDialogProgrammaticTicksDoNot) {
    Start();
    for (int id : {1, 2, 3, 4, 6, 7, 1032, 1033}) {
        QTest::mouseClick(window_->Control(id), Qt::LeftButton);
    }
    EXPECT_EQ(events_, (std::vector<Event>{{1, N::Clicked}, {2, N::Clicked}, {3, N::Clicked},
                                           {4, N::Clicked}, {6, N::Clicked}, {7, N::Clicked},
                                           {1032, N::Clicked}, {1033, N::Clicked}}));
    EXPECT_TRUE(window_->IsChecked(1032));  // ticked by the click itself
    events_.clear();
    window_->SetChecked(1032, false);
    window_->SetChecked(1033, false);
    EXPECT_FALSE(window_->IsChecked(1032));
    EXPECT_TRUE(events_.empty());
    // The cancel command alone does not close the window.
    EXPECT_TRUE(window_->isVisible());
}

// The control that has focus, and the button id that Enter must click.
struct EnterCase {
    int focusId;
    int expectedId;
};
void PrintTo(const EnterCase& c, std::ostream* os) { *os << "Enter on " << c.focusId << " runs " << c.expectedId; }

class EnterKeyTest : public RecordingWindowTest, public ::testing::WithParamInterface<EnterCase> {};

// Return and keypad Enter each give one Clicked: the default button 1 from edit boxes, lists and
// the check box, and from a push button that button itself.
TEST_P(EnterKeyTest, EnterRunsTheDefaultButtonOrTheFocusedPushButton) {
    Start();
    window_->SetFocus(GetParam().focusId);
    // Without this check, a SetFocus that missed would make the events test another control.
    ASSERT_EQ(TemplateControlId(QApplication::focusWidget()), GetParam().focusId);
    PressKey(Qt::Key_Return);
    // The keypad key carries KeypadModifier, as it does from a real keypad, and must act like
    // Return.
    PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    const Event expected{GetParam().expectedId, N::Clicked};
    EXPECT_EQ(events_, (std::vector<Event>{expected, expected}));
    EXPECT_TRUE(window_->isVisible());
}

// 1007, 1010, 1032, 1034 and 1037 fall back to button 1; push buttons 2, 3 and 7 click themselves.
INSTANTIATE_TEST_SUITE_P(Controls, EnterKeyTest,
                         ::testing::Values(EnterCase{1007, 1}, EnterCase{1010, 1}, EnterCase{1032, 1},
                                           EnterCase{1034, 1}, EnterCase{1037, 1}, EnterCase{1, 1},
                                           EnterCase{2, 2}, EnterCase{3, 3}, EnterCase{7, 7}),
                         [](const auto& info) { return "FocusOn" + std::to_string(info.param.focusId); });

TEST_F(RecordingWindowTest, EscapeAndClosingAreTheCancelCommandAndOnlyEndDialogCloses) {
    Start();
    window_->SetFocus(1007);
    PressKey(Qt::Key_Escape);
    // close returns false while the dialog logic has not ended the dialog, so the window stays
    // open.
    EXPECT_TRUE(window_->close() == false);  // refused: the stand-in did not end the dialog
    EXPECT_TRUE(window_->isVisible());
    // One event from Escape and one from the refused close, both as a click on button 2.
    EXPECT_EQ(events_, (std::vector<Event>{{2, N::Clicked}, {2, N::Clicked}}));

    // From here the fixture ends the dialog on the cancel command, so close succeeds with
    // Rejected.
    endOnCancel_ = true;
    events_.clear();
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->result(), QDialog::Rejected);
    EXPECT_EQ(events_, (std::vector<Event>{{2, N::Clicked}}));
}

TEST_F(RecordingWindowTest, RunModalReturnsWhenTheDialogEndsThroughTheExitButton) {
    endOnCancel_ = true;
    // The zero timer queues the click to run inside RunModal's event loop, once the window is
    // shown.
    QTimer::singleShot(0, window_.get(), [this] {
        QTest::mouseClick(window_->Control(ctl::kExit), Qt::LeftButton);
    });
    EXPECT_EQ(window_->RunModal(), QDialog::Rejected);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(RecordingWindowTest, CoreListKeepsTheOrderGivenAndReportsOnlyTheUsersChoicesAndEdits) {
    Start();
    // Unsorted and with "T50-8" twice: the list keeps both the order and the duplicate.
    const std::vector<std::string> items = {"T80-26", "T50-8", "t50-52", "T50-8"};
    window_->SetListItems(ctl::kCoreList, items);
    auto& list = *qobject_cast<ListCombo*>(window_->Control(ctl::kCoreList));
    ASSERT_EQ(window_->GetListCount(ctl::kCoreList), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window_->GetListItemText(ctl::kCoreList, i), items[i]);
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), -1);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), "");

    window_->SetListSelection(ctl::kCoreList, 2);
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), 2);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), "t50-52");
    // Index 4 is past the last item, so the selection is cleared rather than refused.
    window_->SetListSelection(ctl::kCoreList, 4);
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), -1);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), "");
    window_->SetListSelection(ctl::kCoreList, 0);

    // The list's own search: letter case ignored, from the given item on and then from the top.
    EXPECT_EQ(window_->FindListItem(ctl::kCoreList, "t50", 0), 1);
    // Matches are on the beginning of a name: "T50-52" skips item 1 ("T50-8") and finds item 2
    // whatever the case.
    EXPECT_EQ(window_->FindListItem(ctl::kCoreList, "T50-52", 0), 2);
    // From item 1 nothing begins with "t80", so the search wraps to item 0.
    EXPECT_EQ(window_->FindListItem(ctl::kCoreList, "t80", 1), 0);
    // Starting at 2 skips the first "T50-8" and finds the second at 3.
    EXPECT_EQ(window_->FindListItem(ctl::kCoreList, "T50-8", 2), 3);
    EXPECT_EQ(window_->FindListItem(ctl::kCoreList, "T60", 0), -1);
    EXPECT_EQ(window_->FindListItem(ctl::kCoreList, "", 0), -1);
    // Searching moves no selection and raises no event.
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), 0);
    EXPECT_TRUE(events_.empty());

    // Down arrow: the user chooses the next item.
    list.setFocus();
    // From item 0 the Down key selects item 1, and a selection change is the only event.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(events_, (std::vector<Event>{{ctl::kCoreList, N::SelectionChanged}}));
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), 1);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), "T50-8");

    // Typing: an edit of the text, the list loses its selection, the text stays as typed.
    events_.clear();
    // Backspace is an edit: one EditChanged, and the selection is cleared even though the text
    // came from item 1.
    PressKey(Qt::Key_Backspace);
    EXPECT_EQ(events_, (std::vector<Event>{{ctl::kCoreList, N::EditChanged}}));
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), -1);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), "T50-");

    // Typing another item's name and pressing Enter calculates; it chooses nothing, and nor
    // does leaving the field.
    events_.clear();
    // Two keys give two EditChanged; the text now equals item 2's name apart from case, yet no
    // item is chosen.
    TypeText(list, "52");
    PressKey(Qt::Key_Return);
    // Enter gives a click of button 1, and moving the focus away adds no event.
    window_->SetFocus(ctl::kCalculate);
    EXPECT_EQ(events_, (std::vector<Event>{{ctl::kCoreList, N::EditChanged},
                                           {ctl::kCoreList, N::EditChanged},
                                           {1, N::Clicked}}));
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), -1);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), "T50-52");

    // A choice in the dropped-down list.
    events_.clear();
    list.showPopup();
    QAbstractItemView* view = list.view();
    // The popup must be on screen before visualRect gives a row position that a click can hit.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(3, 0));
    // Row 3 is the second "T50-8"; the selection follows the row clicked (3), not the first item
    // with that text (1).
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(events_, (std::vector<Event>{{ctl::kCoreList, N::SelectionChanged}}));
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), 3);
}

TEST_F(RecordingWindowTest, ListShowsNamesInTheirOwnLettersAndGivesBackTheirBytes) {
    Start();
    // The stored bytes are Windows-1251; the combo shows them as Unicode and gives back the same
    // bytes.
    const std::vector<std::string> items = {std::string("Кольцо №2-26"_w1251), "T50-8"};
    window_->SetListItems(ctl::kCoreList, items);
    auto& list = *qobject_cast<ListCombo*>(window_->Control(ctl::kCoreList));
    EXPECT_EQ(list.itemText(0), QString::fromUtf8("Кольцо №2-26"));
    EXPECT_EQ(window_->GetListItemText(ctl::kCoreList, 0), items[0]);
    // Index 2 is past the end of two items and gives an empty string.
    EXPECT_EQ(window_->GetListItemText(ctl::kCoreList, 2), "");
    window_->SetListSelection(ctl::kCoreList, 0);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), items[0]);

    list.showPopup();
    QAbstractItemView* view = list.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), QString::fromUtf8("Кольцо №2-26"));
    list.hidePopup();

    // A new set of items replaces the old in one step.
    window_->SetListItems(ctl::kCoreList, {"T68-26"});
    EXPECT_EQ(window_->GetListCount(ctl::kCoreList), 1);
    EXPECT_EQ(window_->GetListItemText(ctl::kCoreList, 0), "T68-26");
    // Filling, selecting and replacing items raise no event.
    EXPECT_TRUE(events_.empty());
}

TEST_F(RecordingWindowTest, DroppedDownListShowsAtMostThirtyItemsOfFifteenThousand) {
    Start();
    std::vector<std::string> items;
    // Every name has the same width: "T", six digits, "-26".
    for (int i = 0; i < 15000; ++i) items.push_back("T" + std::to_string(100000 + i) + "-26");
    window_->SetListItems(ctl::kCoreList, items);
    auto& list = *qobject_cast<ListCombo*>(window_->Control(ctl::kCoreList));
    EXPECT_EQ(list.count(), 15000);
    list.showPopup();
    QAbstractItemView* view = list.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Visible rows are the viewport height divided by the first row's height; between 10 and 30
    // means the popup shows neither all 15000 items nor too few.
    const int rowHeight = view->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    EXPECT_LE(view->viewport()->height() / rowHeight, 30);
    EXPECT_GE(view->viewport()->height() / rowHeight, 10);
    list.hidePopup();
}

TEST_F(RecordingWindowTest, EditBoxesTakeNoMoreThanFitsAndTheRingCountDigitsOnly) {
    Start();
    QLineEdit& inductance = Edit(1007);
    inductance.clear();
    events_.clear();
    inductance.setFocus();
    // Forty eights are wider than the box; the validator refuses each key that would make the text
    // wider than the available width.
    TypeText(inductance, QString(40, u'8'));
    const QString typed = inductance.text();
    EXPECT_GT(typed.size(), 1);
    EXPECT_LT(typed.size(), 40);
    const auto* validator = static_cast<const FitWidthValidator*>(inductance.validator());
    // The accepted text fits and one more '8' would not, so the limit is a width and not a
    // character count.
    EXPECT_LE(inductance.fontMetrics().horizontalAdvance(typed), validator->AvailableWidth());
    EXPECT_GT(inductance.fontMetrics().horizontalAdvance(typed + u'8'), validator->AvailableWidth());
    // Every accepted keystroke was a change of the text.
    EXPECT_EQ(events_.size(), static_cast<std::size_t>(typed.size()));
    EXPECT_EQ(events_.front(), (Event{1007, N::TextChanged}));

    QLineEdit& rings = Edit(ctl::kRingCount);
    rings.clear();
    rings.setFocus();
    events_.clear();
    // The ring count takes digits only: '2' and '3' pass, while 'a', ',' and '-' are refused
    // without an event.
    TypeText(rings, "2a,-3");
    EXPECT_EQ(rings.text(), "23");
    EXPECT_EQ(events_, (std::vector<Event>{{1010, N::TextChanged}, {1010, N::TextChanged}}));

    // The program's own texts are not refused, and they too are changes of the text.
    events_.clear();
    // Text set by the program escapes both the digits rule and the width rule, and still reports
    // one TextChanged.
    window_->SetControlText(ctl::kRingCount, "2,5 and more text than fits");
    EXPECT_EQ(window_->GetControlText(ctl::kRingCount), "2,5 and more text than fits");
    EXPECT_EQ(events_, (std::vector<Event>{{1010, N::TextChanged}}));
    // The user can still shorten such a text and type digits into it, but nothing wider.
    rings.setFocus();
    // The caret goes after "2,5", so Backspace removes the '5'.
    rings.setCursorPosition(3);
    PressKey(Qt::Key_Backspace);
    EXPECT_EQ(rings.text(), "2, and more text than fits");
    // A digit added to a text that is already too wide is refused.
    TypeText(rings, "7");
    EXPECT_EQ(rings.text(), "2, and more text than fits");  // wider than before
    // Once the text fits, 'x' is still refused while '7' is accepted.
    rings.setText("2,5");
    rings.setCursorPosition(3);
    TypeText(rings, "x7");
    EXPECT_EQ(rings.text(), "2,57");
}

TEST_F(RecordingWindowTest, TextsCrossBetweenWindows1251AndTheControlsUnchanged) {
    Start();
    const std::string text{"мкГн №5 «ёЁ»"_w1251};
    // 1104 is a label: Qt gets the Unicode form of the bytes, and reading it back gives the same
    // bytes.
    window_->SetControlText(1104, text);
    EXPECT_EQ(window_->GetControlText(1104), text);
    EXPECT_EQ(qobject_cast<QLabel*>(window_->Control(1104))->text(), QString::fromUtf8("мкГн №5 «ёЁ»"));
    // The window does not turn the comma into a point.
    window_->SetControlText(1007, "0,63");
    EXPECT_EQ(window_->GetControlText(1007), "0,63");
    // A character that the code page lacks comes back as '?'.
    Edit(1005).setText(QString::fromUtf8("1ä"));
    EXPECT_EQ(window_->GetControlText(1005), "1?");
}

}  // namespace
}  // namespace zelva::test
