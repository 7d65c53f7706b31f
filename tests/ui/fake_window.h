#pragma once

// A scripted stand-in for the main dialog's window. It keeps what the controls show, records
// every box and file dialog in order, answers questions and file dialogs from a script, and,
// like the Qt window, reports a changed edit-box text back to the dialog at once, also when the
// dialog itself set it.

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/window_interface.h"

namespace zelva {
class CZelvaDlg;
}

namespace zelva::test {

struct FakeList {
    std::vector<std::string> items;
    int selection = -1;
    std::string editText;
};

// One modal box or file dialog, as the dialog asked for it.
struct Box {
    enum class Kind { Message, Question, Error, OpenDialog, SaveDialog, About };
    Kind kind;
    std::string text;                     // message, question or error text; empty for the others
    std::string title;                    // title of a message or question
    FileDialogRequest request;            // for the file dialogs
    std::map<int, std::string> controls;  // what the controls showed while the box was up
};

class FakeWindow final : public IZelvaWindow {
public:
    // The dialog that receives the notifications the window raises.
    void Attach(CZelvaDlg& dialog) { dialog_ = &dialog; }

    // --- What the user does. Each action changes the control and then notifies the dialog.
    void Click(int id);          // a push button (1 also stands for Enter, 2 Escape)
    void ClickCheckBox(int id);  // ticks or unticks, then notifies
    void TypeText(int id, const std::string& text);  // replaces an edit box's text
    void ChooseCore(int index);                      // picks an item of the core list
    void ChooseCore(const std::string& name);
    void TypeCoreName(const std::string& text);      // types into the core list's edit field
    void TypeMaterialText(const std::string& text);  // the material list raises nothing
    void ChooseMaterial(int index);

    // --- The script. Every question and file dialog takes the next answer; one asked with no
    // answer left fails the test and is answered with Cancel.
    std::deque<bool> okCancelAnswers;
    std::deque<std::optional<std::filesystem::path>> openAnswers;
    std::deque<std::optional<std::filesystem::path>> saveAnswers;

    // --- What the window shows and what happened to it.
    std::map<int, std::string> texts;
    std::map<int, FakeList> lists;
    std::map<int, bool> checked;
    std::map<int, bool> enabled;  // a control missing here is enabled
    int focus = 0;
    std::vector<Box> boxes;
    // The window operations that change something, in order ("SetWindowIcons",
    // "SetListItems 1037", "Enable 1120 0", "SetFocus 1", "ShowMessage", ...).
    std::vector<std::string> calls;
    int echoes = 0;  // text-change notifications sent back while the dialog set a text
    int redraws = 0;
    bool ended = false;

    std::string Text(int id) const;
    bool IsEnabled(int id) const;
    const FakeList& List(int id) const;
    std::string SelectedCore() const;  // the selected item of the core list, or ""
    std::vector<Box> BoxesOf(Box::Kind kind) const;
    void ClearRecords();  // forgets boxes and calls, keeps the controls

    // --- IZelvaWindow
    std::string GetControlText(int id) override;
    void SetControlText(int id, std::string_view text) override;
    void SetListItems(int id, std::vector<std::string> items) override;
    int GetListCount(int id) override;
    std::string GetListItemText(int id, int index) override;
    int FindListItem(int id, std::string_view prefix, int first) override;
    int GetListSelection(int id) override;
    void SetListSelection(int id, int index) override;
    std::string GetListEditText(int id) override;
    bool IsChecked(int id) override;
    void SetChecked(int id, bool checked) override;
    void EnableControl(int id, bool enabled) override;
    void SetFocus(int id) override;
    void Redraw() override;
    void SetWindowIcons() override;
    void SetupTooltips() override;
    void ShowMessage(std::string_view text, std::string_view title) override;
    bool AskOkCancel(std::string_view text, std::string_view title) override;
    void ShowError(std::string_view message) override;
    std::optional<std::filesystem::path> AskOpenFileName(const FileDialogRequest& r) override;
    std::optional<std::filesystem::path> AskSaveFileName(const FileDialogRequest& r) override;
    void ShowAbout() override;
    void EndDialog() override;

private:
    void Notify(int id, Notification code);
    std::optional<std::filesystem::path> AnswerFileDialog(
        Box::Kind kind, const FileDialogRequest& r,
        std::deque<std::optional<std::filesystem::path>>& answers);
    void Record(Box::Kind kind, std::string_view text, std::string_view title,
                const FileDialogRequest& request = {});

    CZelvaDlg* dialog_ = nullptr;
};

}  // namespace zelva::test
