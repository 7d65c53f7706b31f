// The window's modal boxes: message boxes, the file dialogs and the About box.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "qt_window_support.h"
#include "ui/dialog_template.h"
#include "ui/qt/about_dlg.h"
#include "ui/qt/dialog_units.h"

namespace zelva::test {
namespace {

// Filled by AnswerMessageBox from the box it met, so the test can check what the window showed
// after the window's call has returned; buttons holds the standard role of each button, in the
// box's own order.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QWidget* owner = nullptr;
    bool modal = false;
};

// Answers the next message box with `key`, noting what it showed.
void AnswerMessageBox(SeenBox& seen, Qt::Key key) {
    // The handler copies the box's setup before it presses the key, because the key ends the box.
    AnswerNextModal([&seen, key](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        // An ASSERT in a lambda that returns void ends only the lambda, so a widget of the wrong
        // kind leaves seen untouched and gets no key.
        ASSERT_NE(box, nullptr);
        // buttons starts empty here and is filled on the next line, because QMessageBox lists its
        // buttons as widgets and standardButton maps each one back to its role.
        seen = {box->windowTitle(), box->text(), box->icon(), {}, box->parentWidget(), box->isModal()};
        for (QAbstractButton* button : box->buttons()) seen.buttons.append(box->standardButton(button));
        // Return presses the box's default button and Escape its escape button, so with Ok and
        // Cancel the loop below expects true and false.
        QTest::keyClick(box, key);
    });
}

TEST_F(RecordingWindowTest, MessageBoxesCarryTheirTitleIconAndButtonsAndTellWhichWasPressed) {
    Start();
    SeenBox seen;
    AnswerMessageBox(seen, Qt::Key_Return);
    // The window gets Windows-1251 bytes; the comparisons with UTF-8 literals show that Qt
    // receives the same characters, line break included.
    window_->ShowMessage("Текст\nвторая строка"_w1251, "Внимание!"_w1251);
    EXPECT_EQ(seen.title, QString::fromUtf8("Внимание!"));
    EXPECT_EQ(seen.text, QString::fromUtf8("Текст\nвторая строка"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_EQ(seen.owner, window_.get());
    EXPECT_TRUE(seen.modal);

    struct Case {
        Qt::Key key;
        bool expected;
    };
    // seen is overwritten in each round, so the button checks below apply only to the box of that
    // round.
    for (const Case c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        AnswerMessageBox(seen, c.key);
        EXPECT_EQ(window_->AskOkCancel("Уверены?"_w1251, "Внимание!"_w1251), c.expected);
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_TRUE(seen.buttons.contains(QMessageBox::Ok));
        EXPECT_TRUE(seen.buttons.contains(QMessageBox::Cancel));
    }

    AnswerMessageBox(seen, Qt::Key_Return);
    // For an error the window sets its own title and a Critical icon, and it takes no title from
    // the caller.
    window_->ShowError("Disk full while accessing /x/Zelvane.ini.");
    EXPECT_EQ(seen.title, "Zelva");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, "Disk full while accessing /x/Zelvane.ini.");
    EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    // Showing and answering boxes reports no user event to the dialog logic.
    EXPECT_TRUE(events_.empty());
}

// Each default is the opposite of a value that a test below expects (native, overwrite question,
// ExistingFile, AcceptSave), so a dialog that was never met fails those checks.
struct SeenFileDialog {
    QString title;
    QStringList filters;
    QString selectedFilter, suffix, nameField;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
    bool native = true, confirmOverwrite = true;
};

// Answers the next file dialog by typing `name` (nothing: cancel), noting how it was set up.
void AnswerFileDialog(SeenFileDialog& seen, const QString& name) {
    AnswerNextModal([&seen, name](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        // This is the name field of Qt's own widget-based dialog, which exists only because the
        // window turns the native dialog off.
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        // Recorded before anything is typed, so nameField holds the name the window proposed.
        seen = {dialog->windowTitle(),
                dialog->nameFilters(),
                dialog->selectedNameFilter(),
                dialog->defaultSuffix(),
                field->text(),
                dialog->fileMode(),
                dialog->acceptMode(),
                !dialog->testOption(QFileDialog::DontUseNativeDialog),
                !dialog->testOption(QFileDialog::DontConfirmOverwrite)};
        // An empty name means cancel: after reject the window's Ask call returns no value.
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // Set whole: typing a path makes the dialog's completion step through its folders.
        field->setText(name);
        // As a click on the dialog's Open or Save button.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Title, filters as description and pattern, default suffix and proposed name; the open request
// has two filters and proposes no name.
const FileDialogRequest kSaveRequest{std::string("Сохранить как . . ."_w1251),
                                     {{std::string("Файлы расчёта дросселя *.sav"_w1251), "*.sav"}},
                                     "sav",
                                     std::string("T68x26 10мкГн, 12В, 10А"_w1251)};
const FileDialogRequest kOpenRequest{std::string("Открыть файл сохранённого расчета"_w1251),
                                     {{std::string("Файлы расчёта дросселя *.sav"_w1251), "*.sav"}, {"*.*", "*.*"}},
                                     "sav",
                                     ""};

// cwd_ is declared after dir_, so the folder exists before it becomes current, and the guard is
// destroyed before the folder.
class FileDialogTest : public RecordingWindowTest {
protected:
    FileDialogTest() : cwd_(dir_.path()) {}
    TempDir dir_;
    CurrentDirGuard cwd_;
};

TEST_F(FileDialogTest, SaveDialogProposesTheNameAddsTheExtensionAndReplacesWithoutAsking) {
    Start();
    // An existing old.sav makes the first answer a replacement; since the overwrite question is
    // off, only one modal needs answering.
    WriteFileBytes(dir_ / "old.sav", "x");
    SeenFileDialog seen;
    // Typed with its folder: the dialogs open in the folder last used.
    AnswerFileDialog(seen, QString::fromStdString((dir_ / "old").string()));
    // The typed "old" has no extension; the default suffix "sav" turns it into the file written
    // above.
    const auto chosen = window_->AskSaveFileName(kSaveRequest);
    ASSERT_TRUE(chosen.has_value());
    // Both sides are made canonical, because the returned path may spell the same folder
    // differently.
    EXPECT_EQ(std::filesystem::canonical(*chosen), std::filesystem::canonical(dir_ / "old.sav"));
    EXPECT_EQ(seen.title, QString::fromUtf8("Сохранить как . . ."));
    EXPECT_EQ(seen.filters, QStringList{QString::fromUtf8("Файлы расчёта дросселя *.sav (*.sav)")});
    EXPECT_EQ(seen.suffix, "sav");
    // The request's proposed name is in the field before any answer is typed.
    EXPECT_EQ(seen.nameField, QString::fromUtf8("T68x26 10мкГн, 12В, 10А"));
    EXPECT_EQ(seen.accept, QFileDialog::AcceptSave);
    EXPECT_FALSE(seen.native);
    EXPECT_FALSE(seen.confirmOverwrite);
    // The dialog leaves the process's current folder where it was.
    EXPECT_EQ(std::filesystem::current_path(), dir_.path());

    // A new Cyrillic name comes back as the native path of the file, with the extension.
    AnswerFileDialog(seen, QString::fromStdString((dir_ / "расчёт").string()));
    const auto fresh = window_->AskSaveFileName(kSaveRequest);
    ASSERT_TRUE(fresh.has_value());
    // Only the file name is compared to the Cyrillic literal; the folder is compared with the
    // temporary folder's canonical form.
    EXPECT_EQ(fresh->filename(), std::filesystem::path("расчёт.sav"));
    EXPECT_EQ(fresh->parent_path(), std::filesystem::canonical(dir_.path()));

    AnswerFileDialog(seen, {});
    EXPECT_FALSE(window_->AskSaveFileName(kSaveRequest).has_value());
}

TEST_F(FileDialogTest, OpenDialogListsBothFiltersAndAcceptsOnlyAnExistingFile) {
    Start();
    WriteFileBytes(dir_ / "calc.sav", "x");
    SeenFileDialog seen;
    AnswerFileDialog(seen, QString::fromStdString((dir_ / "calc.sav").string()));
    const auto chosen = window_->AskOpenFileName(kOpenRequest);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(std::filesystem::canonical(*chosen), std::filesystem::canonical(dir_ / "calc.sav"));
    EXPECT_EQ(seen.title, QString::fromUtf8("Открыть файл сохранённого расчета"));
    // The request's "*.*" pattern reaches Qt as "*", which matches every name; each filter shows
    // as its description followed by its patterns in brackets.
    EXPECT_EQ(seen.filters, (QStringList{QString::fromUtf8("Файлы расчёта дросселя *.sav (*.sav)"),
                                         QStringLiteral("*.* (*)")}));
    // Shown without its pattern, which the description names already.
    EXPECT_EQ(seen.selectedFilter, QString::fromUtf8("Файлы расчёта дросселя *.sav"));
    // ExistingFile mode accepts only a file that is there, which the next part relies on.
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen.nameField, "");
    EXPECT_EQ(std::filesystem::current_path(), dir_.path());

    // A name that is not there is refused; the dialog stays until cancelled.
    AnswerNextModal([this](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        // The dialog says that the file is not there, and stays.
        AnswerNextModal([](QWidget& warning) { static_cast<QDialog&>(warning).accept(); });
        field->setText(QString::fromStdString((dir_ / "missing.sav").string()));
        static_cast<QDialog*>(dialog)->accept();
        // Still visible: once the warning is dismissed, the dialog has refused the missing name.
        EXPECT_TRUE(dialog->isVisible());
        // Only this reject ends the dialog, so AskOpenFileName returns nothing.
        dialog->reject();
    });
    EXPECT_FALSE(window_->AskOpenFileName(kOpenRequest).has_value());
}

TEST_F(RecordingWindowTest, AboutBoxShowsTheIconNameVersionAndDateAndClosesByOkEnterEscapeAndClose) {
    Start();
    // One new box for each of the four closers: a click on its only push button, Enter, Escape,
    // and a close request.
    const std::vector<std::function<void(QDialog&)>> closers = {
        [](QDialog& box) { QTest::mouseClick(box.findChild<QPushButton*>(), Qt::LeftButton); },
        [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Return); },
        [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QDialog& box) { box.close(); },
    };
    for (const auto& close : closers) {
        // Set only inside the handler, so if no modal appears the check after ShowAbout fails.
        bool checked = false;
        AnswerNextModal([&](QWidget& widget) {
            auto* box = qobject_cast<CAboutDlg*>(&widget);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8("О програме"));
            EXPECT_EQ(box->parentWidget(), window_.get());
            EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            QStringList texts;
            bool hasIcon = false;
            // The icon is any label with a pixmap; texts are the non-empty labels, and the
            // comparison below also fixes their order as found.
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->pixmap().isNull()) hasIcon = true;
                if (!label->text().isEmpty()) texts.append(label->text());
            }
            EXPECT_TRUE(hasIcon);
            EXPECT_EQ(texts, (QStringList{QString::fromUtf8("Zelvane - Программа расчета дросселя на кольцах"),
                                          QString::fromUtf8("Версия 1.0.0.1"),
                                          QString::fromUtf8("8 апреля 2011 г.")}));
            auto* ok = box->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "OK");
            EXPECT_TRUE(ok->isDefault());
            // Centred over the main dialog.
            EXPECT_LE((box->geometry().center() - window_->geometry().center()).manhattanLength(), 4);
            checked = true;
            // Closing comes last because it ends the box and lets ShowAbout return.
            close(*box);
        });
        window_->ShowAbout();
        EXPECT_TRUE(checked);
        // No modal is left after each closer, so each round meets only its own box.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace zelva::test
