#pragma once

// What the main dialog's handlers need of the window, and nothing more. The Qt window implements
// it for people; a scripted fake implements it for the tests. No toolkit type appears here: all
// texts are Windows-1251 byte strings, file paths are native paths.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelva {

// Control ids of the main dialog.
namespace ctl {
inline constexpr int kCalculate = 1;  // IDOK, the default button "Рассчитать!"
inline constexpr int kExit = 2;       // IDCANCEL, "Выход"; Escape and closing the window too
inline constexpr int kSave = 3;
inline constexpr int kLoad = 4;
inline constexpr int kAddCore = 6;
inline constexpr int kDeleteCore = 7;
inline constexpr int kDimensionEntry = 1032;
inline constexpr int kDataEntry = 1033;
inline constexpr int kCoreList = 1034;
inline constexpr int kMaterialList = 1037;
inline constexpr int kRingCount = 1010;
inline constexpr int kAboutCommand = 57664;  // the menu bar's "О программе..."
// The seven core fields, in the order the start-up disables them.
inline constexpr int kCoreFields[7] = {1120, 1021, 1022, 1028, 1029, 1030, 1031};
inline constexpr int kDimensionFields[3] = {1120, 1021, 1022};
inline constexpr int kCoreDataFields[4] = {1028, 1029, 1030, 1031};
}  // namespace ctl

// The notifications that the event table maps to handlers.
enum class Notification {
    Clicked,           // a push button or check box clicked by the user (Enter and Escape too)
    SelectionChanged,  // the user chose an item in a list
    EditChanged,       // the user changed the text in a list's edit field
    TextChanged,       // the text of an edit box changed (by anyone)
    Command,           // a menu command
};

struct FileFilter {
    std::string description;  // Windows-1251
    std::string pattern;      // "*.sav"
};

struct FileDialogRequest {
    std::string title;  // Windows-1251
    std::vector<FileFilter> filters;  // the first is chosen at first
    std::string defaultExtension;     // appended to a name typed without an extension
    std::string initialName;          // Windows-1251 text for the file-name field
};

class IZelvaWindow {
public:
    virtual ~IZelvaWindow() = default;

    // Text of an edit box or result label bound to a sheet field. SetControlText writes only a
    // text that differs from the one shown, so an unchanged box keeps its caret and selection.
    virtual std::string GetControlText(int id) = 0;
    virtual void SetControlText(int id, std::string_view text) = 0;

    // Lists (the core list 1034 and the material list 1037). SetListItems replaces all items,
    // in the order given, and leaves no selection and an empty edit field.
    virtual void SetListItems(int id, std::vector<std::string> items) = 0;
    virtual int GetListCount(int id) = 0;
    virtual std::string GetListItemText(int id, int index) = 0;
    // The list's own search: the first item that begins with `prefix`, letter case ignored,
    // from item `first` to the end and then from the top; -1 when none does or the prefix is
    // empty.
    virtual int FindListItem(int id, std::string_view prefix, int first) = 0;
    // -1 when nothing is selected.
    virtual int GetListSelection(int id) = 0;
    // A valid index selects that item and puts its text into the edit field; -1 or an index
    // past the last item clears the selection and the edit field. Raises no notification.
    virtual void SetListSelection(int id, int index) = 0;
    virtual std::string GetListEditText(int id) = 0;

    // Check boxes; SetChecked raises no notification.
    virtual bool IsChecked(int id) = 0;
    virtual void SetChecked(int id, bool checked) = 0;

    virtual void EnableControl(int id, bool enabled) = 0;
    virtual void SetFocus(int id) = 0;
    virtual void Redraw() = 0;

    // Start-up steps of the window itself.
    virtual void SetWindowIcons() = 0;
    virtual void SetupTooltips() = 0;

    // Modal boxes owned by the dialog. ShowMessage: no icon, one OK button. AskOkCancel: true
    // only when OK was pressed. ShowError: the application's error box, titled "Zelva", with a
    // stop icon and an OK button.
    virtual void ShowMessage(std::string_view text, std::string_view title) = 0;
    virtual bool AskOkCancel(std::string_view text, std::string_view title) = 0;
    virtual void ShowError(std::string_view message) = 0;

    // The common file dialogs; nothing when cancelled or when the dialog fails. The Open dialog
    // accepts only an existing file; the Save dialog asks nothing before replacing one.
    virtual std::optional<std::filesystem::path> AskOpenFileName(const FileDialogRequest& r) = 0;
    virtual std::optional<std::filesystem::path> AskSaveFileName(const FileDialogRequest& r) = 0;

    // The About box, modal.
    virtual void ShowAbout() = 0;

    // Ends the dialog's modal run.
    virtual void EndDialog() = 0;
};

}  // namespace zelva
