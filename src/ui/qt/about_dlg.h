#pragma once

// The About box (template 100): the icon, the program's name, version and date, and OK.
// Modal, centred over its owner; OK, Enter, Escape and the close button end it.

#include <QDialog>

namespace zelva {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* owner);
    ~CAboutDlg() override;

    int DoModal() { return exec(); }
};

}  // namespace zelva
