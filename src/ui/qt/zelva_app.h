#pragma once

// The application: it runs the main dialog once and ends when the dialog has closed.

namespace zelva {

// The name under which the program introduces itself, also the title of its error box.
inline constexpr char kApplicationName[] = "Zelva";
inline constexpr char kApplicationVersion[] = "1.0.0.1";

class CZelvaApp {
public:
    virtual ~CZelvaApp() = default;

    // Constructs the main dialog, runs it modally and destroys it. Returns false: there is no
    // message loop of the application's own to enter afterwards.
    virtual bool InitInstance();
};

class ZelvaWindow;

// Runs the main dialog on `window` with the dialog logic behind it, from its start-up until it
// has ended.
void RunMainDialog(ZelvaWindow& window);

// Prepares the running QApplication for the program's windows: its name and version, and Qt's
// own texts in Russian (false when Qt's Russian translation is not installed; the program's
// message boxes still label their buttons in Russian then).
bool SetUpApplication();

// Runs the program in a QApplication of its own; needs a display. Returns the exit status.
int RunZelva(int argc, char** argv);

// True when a display (or a Qt platform chosen by hand) is there to show windows on.
bool DisplayAvailable();

}  // namespace zelva
