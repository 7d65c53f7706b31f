#pragma once

// The dialog templates: every control of the main dialog (102) and of the About box (100),
// in template order, with positions and sizes in dialog units. Pure data; the window builds
// its controls from these tables, so the template order is also the Tab order.

#include <cstdint>
#include <span>
#include <string_view>

#include "calc/design_sheet.h"

namespace zelva {

enum class ControlKind : std::uint8_t {
    PushButton,   // kDefault marks the default button
    CheckBox,     // ticks and unticks itself when clicked
    Edit,         // edit box bound to a sheet field
    ComboBox,     // drop-down: an editable text field above a list
    Label,        // fixed text
    ResultLabel,  // label showing a sheet field
    GroupBox,
    Icon,         // the application icon
};

// Style flags of a control.
namespace style {
inline constexpr unsigned kNone = 0;
inline constexpr unsigned kCentred = 1u << 0;          // text centred horizontally
inline constexpr unsigned kRight = 1u << 1;            // text right-aligned
inline constexpr unsigned kVerticallyCentred = 1u << 2;  // a single line in the middle of the height
inline constexpr unsigned kMultiLine = 1u << 3;        // button text may wrap onto two lines
inline constexpr unsigned kDigitsOnly = 1u << 4;       // edit box takes digits only
inline constexpr unsigned kSorted = 1u << 5;           // combo box keeps its items sorted
inline constexpr unsigned kDefault = 1u << 6;          // the default push button
inline constexpr unsigned kNoPrefix = 1u << 7;         // an ampersand shows as itself
}  // namespace style

struct TemplateControl {
    int id;                 // -1 for a control without an id
    ControlKind kind;
    std::string_view text;  // Windows-1251
    int x, y, w, h;         // dialog units
    unsigned styles;
    std::string_view field;  // the DesignSheet field shown in the control, or empty

    bool Has(unsigned flag) const { return (styles & flag) != 0; }
};

struct DialogTemplate {
    int resourceId;
    std::string_view caption;  // Windows-1251
    int width, height;         // client area, dialog units
    std::span<const TemplateControl> controls;
};

const DialogTemplate& MainDialogTemplate();   // 102
const DialogTemplate& AboutDialogTemplate();  // 100

// The control of `dialog` with this id, or nullptr.
const TemplateControl* FindTemplateControl(const DialogTemplate& dialog, int id);

// The id of the main dialog's control that shows the sheet field (the control the template
// binds to the field's name); -1 for a field no control shows.
int ControlOfField(const SheetField& field);

}  // namespace zelva
