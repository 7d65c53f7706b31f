#pragma once

// The main dialog: it owns the program's whole state and runs every handler of its event table.
// It reaches the window only through IZelvaWindow; the window hands every user event to
// OnCommand and runs OnInitDialog once, when its controls exist and before it shows itself.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/design_sheet.h"
#include "catalogue/catalogue_file.h"
#include "design/design_curves.h"
#include "design/report.h"
#include "files/safe_file.h"
#include "ui/window_interface.h"

namespace zelva {

class CZelvaDlg {
public:
    // Touches nothing of the window: the sheet holds its defaults, CoreIndex is 0.
    explicit CZelvaDlg(IZelvaWindow& window);
    CZelvaDlg(const CZelvaDlg&) = delete;
    CZelvaDlg& operator=(const CZelvaDlg&) = delete;

    // Start-up: icons, material list, tooltips, settings file, catalogue, the remembered core,
    // the seven core fields disabled, the focus on "Рассчитать!".
    void OnInitDialog();

    // The event table. Enter arrives as (1, Clicked), Escape and closing the window as
    // (2, Clicked), the menu's About as (57664, Command). Notifications that arrive while the
    // sheet is being moved to or from the controls are discarded. True when a handler ran.
    bool OnCommand(int controlId, Notification code);

    // Handlers, one per event (and those that other handlers call directly).
    void OnCalculate();
    void OnRingCountChange();
    void OnExit();
    void OnSave();
    void OnLoad();
    void OnAbout();
    void SelectCore();
    void SelectPendingCore();
    void ToggleDimensionEntry();
    void ToggleDataEntry();
    void AddCore();
    void DeleteCore();
    void CoreNameEdited();

    // Steps shared by the handlers and the start-up.
    void LoadCatalogue();
    void ListCoreNames();
    void ReadSettingsFile();
    WriteResult WriteSettingsFile();
    std::string BuildProposedFileName() const;

    // The two transfers between the sheet and the bound controls.
    void ReadSheetFromControls();
    void ShowSheetInControls();

    // For windows beside the dialog (the core finder). They change nothing of the dialog's own
    // behaviour.
    // The sheet as the next calculation would read it: the texts of the controls and the
    // dialog's material code. The dialog's state is left as it is.
    DesignSheet SheetInControls();
    // Chooses a core of the list and a ring count as the user would: the ring count is typed
    // into its box (its own handler runs), then the core is chosen in the list (SelectCore,
    // which calculates and shows the result with its warnings). `listIndex` is the core's place
    // in the list when known; a list that holds another name there is searched for the first
    // item of exactly that name. Nothing is done when the list has no such core, or while a new
    // core is being typed in by its dimensions (choosing a listed core would empty the fields
    // typed so far).
    enum class CoreChoice { Chosen, NotListed, DimensionEntry };
    CoreChoice ChooseCoreAndRings(const std::string& name, int listIndex, int rings);
    // The report of the design in the controls, for the report's preview: the sheet as the next
    // calculation would read it and the chosen core (date and program left for the window).
    ReportRequest ReportOfDesign();
    // Runs after every calculation that the dialog has shown (OnCalculate); none by default.
    void SetCalculationListener(std::function<void()> listener) { calculated_ = std::move(listener); }

    // Read-only views of the state, for the window and for tests.
    const DesignSheet& sheet() const { return Sheet; }
    // The numbers of the last calculation; before the first one, and once a new core is being
    // typed in, a design not calculated (the sheet's stack only).
    CalculatedDesign calculation() const;
    const std::string& catalogueText() const { return CatalogueText; }
    const std::string& coreName() const { return CoreName; }
    const std::string& pendingCoreName() const { return PendingCoreName; }
    const std::string& materialText() const { return MaterialText; }
    int coreIndex() const { return CoreIndex; }
    // False when the catalogue file last read was too large to be held whole or held a zero
    // byte: rewriting it from the part held would lose the rest, so adding and deleting are
    // refused (each change checks the file on disk again).
    bool catalogueEditable() const { return CatalogueEditable; }

private:
    enum class EntryMode { Dimensions, Data };

    void SetUpEntryMode(EntryMode mode);
    void TearDownEntryMode(EntryMode mode);
    void SelectMaterialInList(int materialCode);
    // Applies the change to the catalogue file as it stands on disk, under its lock. On success
    // the text on disk becomes CatalogueText; a refusal is shown in a message box, a failure of
    // the file in the error box, and CatalogueText stays as it was.
    bool ChangeCatalogue(const CatalogueChange& change, bool createWhenMissing);

    IZelvaWindow& window_;
    int transferDepth_ = 0;  // > 0 while a transfer runs: notifications are discarded
    std::function<void()> calculated_;

    DesignSheet Sheet;
    std::optional<CalculatedDesign> Calculation;
    std::string CatalogueText;
    std::string CoreName;
    std::string PendingCoreName;
    std::string MaterialText;
    int CoreIndex = 0;
    bool CatalogueEditable = true;
};

}  // namespace zelva
