/*
 * Drives the dialog as a user would and records what the dialog does to the window. User actions
 * first change the stored control state and only then forward a notification to the attached
 * dialog through Notify, so the dialog reads the new value when it reacts. The IZelvaWindow
 * methods read and write the same maps. SetControlText on an edit box raises TextChanged back into
 * the dialog, counted in echoes, so the dialog's handlers re-enter while it is still setting a
 * text. Message boxes and file dialogs are appended to boxes with a copy of all control texts, and
 * questions and file dialogs are answered from the front of the script queues.
 */
#include "ui/fake_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "calc/design_sheet.h"
#include "catalogue/catalogue_text.h"
#include "ui/dialog_template.h"
#include "ui/zelva_dlg.h"

namespace zelva::test {
namespace {

// Edit boxes raise a text-change notification whenever their text changes; labels do not.
bool IsEditBox(int id) {
    // An id counts as an edit box when it is the control of a sheet field outside the Result
    // group. Result fields are labels, and ids that belong to no sheet field, such as lists and
    // buttons, count as not editable.
    for (const SheetField& field : SheetFields()) {
        if (ControlOfField(field) == id) return field.group != SheetFieldGroup::Result;
    }
    return false;
}

}  // namespace

// Before Attach there is no dialog, so actions only change the stored controls.
void FakeWindow::Notify(int id, Notification code) {
    if (dialog_ != nullptr) dialog_->OnCommand(id, code);
}

void FakeWindow::Click(int id) {
    Notify(id, Notification::Clicked);
}

void FakeWindow::ClickCheckBox(int id) {
    // operator[] creates an unseen box as unchecked, so the first click ticks it.
    checked[id] = !checked[id];
    Notify(id, Notification::Clicked);
}

void FakeWindow::TypeText(int id, const std::string& text) {
    // Typing the text already shown raises nothing, as with an edit box whose text does not
    // change.
    if (texts[id] == text) return;
    texts[id] = text;
    Notify(id, Notification::TextChanged);
}

void FakeWindow::ChooseCore(int index) {
    FakeList& list = lists[ctl::kCoreList];
    // A failed ASSERT returns from this function, leaving the list and the dialog untouched.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int>(list.items.size()));
    list.selection = index;
    // The edit field follows the selection, showing the chosen item's text.
    list.editText = list.items[static_cast<std::size_t>(index)];
    Notify(ctl::kCoreList, Notification::SelectionChanged);
}

void FakeWindow::ChooseCore(const std::string& name) {
    const auto& items = lists[ctl::kCoreList].items;
    const auto it = std::find(items.begin(), items.end(), name);
    // std::find takes the first equal item, so with duplicate names the earliest one is chosen.
    ASSERT_NE(it, items.end()) << "no core " << name << " in the list";
    ChooseCore(static_cast<int>(it - items.begin()));
}

void FakeWindow::TypeCoreName(const std::string& text) {
    // Only the edit text changes and the selection stays as it was, so the dialog must work from
    // the typed text.
    lists[ctl::kCoreList].editText = text;
    Notify(ctl::kCoreList, Notification::EditChanged);
}

void FakeWindow::TypeMaterialText(const std::string& text) {
    FakeList& list = lists[ctl::kMaterialList];
    // No notification is raised, so the dialog sees the material only when it next reads the list.
    // Clearing the selection makes GetListSelection report -1 for typed text.
    list.selection = -1;
    list.editText = text;
}

void FakeWindow::ChooseMaterial(int index) {
    FakeList& list = lists[ctl::kMaterialList];
    list.selection = index;
    // at() throws on an index outside the list; nothing is notified.
    list.editText = list.items.at(static_cast<std::size_t>(index));
}

std::string FakeWindow::Text(int id) const {
    const auto it = texts.find(id);
    // A control that was never written reads as empty text.
    return it == texts.end() ? std::string() : it->second;
}

bool FakeWindow::IsEnabled(int id) const {
    const auto it = enabled.find(id);
    return it == enabled.end() || it->second;
}

const FakeList& FakeWindow::List(int id) const {
    // A shared empty list is returned for ids never filled, so a read does not insert anything
    // into lists.
    static const FakeList kEmpty;
    const auto it = lists.find(id);
    return it == lists.end() ? kEmpty : it->second;
}

std::string FakeWindow::SelectedCore() const {
    const FakeList& list = List(ctl::kCoreList);
    // The result is empty when nothing is selected, for example right after SetListItems, which
    // resets the selection to -1.
    if (list.selection < 0) return {};
    return list.items.at(static_cast<std::size_t>(list.selection));
}

std::vector<Box> FakeWindow::BoxesOf(Box::Kind kind) const {
    std::vector<Box> found;
    for (const Box& box : boxes) {
        if (box.kind == kind) found.push_back(box);
    }
    return found;
}

void FakeWindow::ClearRecords() {
    boxes.clear();
    calls.clear();
}

void FakeWindow::Record(Box::Kind kind, std::string_view text, std::string_view title,
                        const FileDialogRequest& request) {
    // texts is copied whole, so later changes to the controls do not alter what the box recorded.
    boxes.push_back(Box{kind, std::string(text), std::string(title), request, texts});
}

std::string FakeWindow::GetControlText(int id) {
    return Text(id);
}

void FakeWindow::SetControlText(int id, std::string_view text) {
    // A reference into the map, created empty on the first write, so the comparison below also
    // covers ids never set.
    std::string& shown = texts[id];
    if (shown == text) return;
    shown = text;
    // The echo is sent while the dialog is still inside its own SetControlText call, so its change
    // handler runs re-entrantly. Labels get no echo.
    if (IsEditBox(id)) {
        ++echoes;
        Notify(id, Notification::TextChanged);
    }
}

void FakeWindow::SetListItems(int id, std::vector<std::string> items) {
    calls.push_back("SetListItems " + std::to_string(id));
    // Replacing the items drops any selection and edit text.
    lists[id] = FakeList{std::move(items), -1, {}};
}

int FakeWindow::GetListCount(int id) {
    return static_cast<int>(List(id).items.size());
}

std::string FakeWindow::GetListItemText(int id, int index) {
    const FakeList& list = List(id);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, static_cast<int>(list.items.size()));
    // After the failed expectations, empty text is returned so the caller can go on.
    if (index < 0 || index >= static_cast<int>(list.items.size())) return {};
    return list.items[static_cast<std::size_t>(index)];
}

int FakeWindow::FindListItem(int id, std::string_view prefix, int first) {
    // The stored items are searched with the shared FindItemByPrefix helper, so the prefix rules
    // are the same as in that helper.
    return FindItemByPrefix(List(id).items, prefix, first);
}

int FakeWindow::GetListSelection(int id) {
    return List(id).selection;
}

void FakeWindow::SetListSelection(int id, int index) {
    FakeList& list = lists[id];
    // An out-of-range index, including -1, clears both the selection and the edit text.
    if (index >= 0 && index < static_cast<int>(list.items.size())) {
        list.selection = index;
        list.editText = list.items[static_cast<std::size_t>(index)];
    } else {
        list.selection = -1;
        list.editText.clear();
    }
}

std::string FakeWindow::GetListEditText(int id) {
    return List(id).editText;
}

bool FakeWindow::IsChecked(int id) {
    // An unset id reads as unchecked and is inserted into checked.
    return checked[id];
}

void FakeWindow::SetChecked(int id, bool on) {
    checked[id] = on;
}

void FakeWindow::EnableControl(int id, bool on) {
    // For example, EnableControl(1120, false) logs "Enable 1120 0".
    calls.push_back("Enable " + std::to_string(id) + (on ? " 1" : " 0"));
    enabled[id] = on;
}

void FakeWindow::SetFocus(int id) {
    calls.push_back("SetFocus " + std::to_string(id));
    focus = id;
}

void FakeWindow::Redraw() {
    // Redraws are counted but not logged in calls.
    ++redraws;
}

void FakeWindow::SetWindowIcons() {
    calls.push_back("SetWindowIcons");
}

void FakeWindow::SetupTooltips() {
    calls.push_back("SetupTooltips");
}

void FakeWindow::ShowMessage(std::string_view text, std::string_view title) {
    calls.push_back("ShowMessage");
    Record(Box::Kind::Message, text, title);
}

bool FakeWindow::AskOkCancel(std::string_view text, std::string_view title) {
    calls.push_back("AskOkCancel");
    Record(Box::Kind::Question, text, title);
    // The box is logged before the script is checked, so an unanswered question still shows in
    // boxes and calls.
    if (okCancelAnswers.empty()) {
        ADD_FAILURE() << "a question that the script does not answer";
        return false;
    }
    const bool ok = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    return ok;
}

void FakeWindow::ShowError(std::string_view message) {
    calls.push_back("ShowError");
    Record(Box::Kind::Error, message, {});
}

std::optional<std::filesystem::path> FakeWindow::AnswerFileDialog(
    Box::Kind kind, const FileDialogRequest& r,
    std::deque<std::optional<std::filesystem::path>>& answers) {
    // Open and Save dialogs share this path; only the logged name, the box kind and the answer
    // queue differ.
    const bool open = kind == Box::Kind::OpenDialog;
    calls.push_back(open ? "AskOpenFileName" : "AskSaveFileName");
    Record(kind, {}, {}, r);
    if (answers.empty()) {
        ADD_FAILURE() << (open ? "an Open" : "a Save") << " dialog that the script does not answer";
        return std::nullopt;
    }
    // A queued nullopt is returned as is, which is how a script answers Cancel.
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::filesystem::path> FakeWindow::AskOpenFileName(const FileDialogRequest& r) {
    return AnswerFileDialog(Box::Kind::OpenDialog, r, openAnswers);
}

std::optional<std::filesystem::path> FakeWindow::AskSaveFileName(const FileDialogRequest& r) {
    return AnswerFileDialog(Box::Kind::SaveDialog, r, saveAnswers);
}

void FakeWindow::ShowAbout() {
    calls.push_back("ShowAbout");
    Record(Box::Kind::About, {}, {});
}

void FakeWindow::EndDialog() {
    calls.push_back("EndDialog");
    // Only ended is set. Later actions still notify the dialog.
    ended = true;
}

}  // namespace zelva::test
