// The standard buttons of the message boxes and the file dialogs speak Russian, as the rest of
// the window does.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "qt_window_support.h"
#include "ui/qt/qt_translation.h"

namespace zelva::test {
namespace {

// A button's or label's text as it reads, without the mark of its keyboard mnemonic.
QString Reads(const QString& text) { return QString(text).remove(u'&'); }

// The answered flag shows that the callback ran to its end. It stays false when no box opened or
// the box was not a message box.
struct QuestionButtons {
    QString ok, cancel;
    bool answered = false;
};

// Asks to delete the selected core, reads the question's buttons and answers "Cancel".
QuestionButtons ButtonsOfDeleteQuestion(ZelvaWindow& window) {
    QuestionButtons read;
    // The answer is registered before the click, because the click opens the box modally and
    // returns only after it closes.
    AnswerNextModal([&](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        ASSERT_NE(box, nullptr);
        read.ok = Reads(box->button(QMessageBox::Ok)->text());
        read.cancel = Reads(box->button(QMessageBox::Cancel)->text());
        read.answered = true;
        // Escape answers Cancel, so no core is deleted.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(window.Control(ctl::kDeleteCore), Qt::LeftButton);
    return read;
}

TEST_F(QtDialogTest, DeleteQuestionOffersOkAndCancelInRussian) {
    Start();
    const QuestionButtons buttons = ButtonsOfDeleteQuestion(*window_);
    ASSERT_TRUE(buttons.answered);
    EXPECT_EQ(buttons.ok, QString::fromUtf8("ОК"));
    EXPECT_EQ(buttons.cancel, QString::fromUtf8("Отмена"));
    // Cancelled: both cores stay.
    EXPECT_EQ(window_->GetListCount(ctl::kCoreList), 2);
}

// Qt's translation taken away for the life of the object, as on a system without it.
class WithoutQtTranslation {
public:
    WithoutQtTranslation()
        : translator_(qApp->findChild<QTranslator*>(QString::fromLatin1(kQtTranslationName))) {
        if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_);
    }
    ~WithoutQtTranslation() {
        if (translator_ != nullptr) QCoreApplication::installTranslator(translator_);
    }
    WithoutQtTranslation(const WithoutQtTranslation&) = delete;
    WithoutQtTranslation& operator=(const WithoutQtTranslation&) = delete;

private:
    QTranslator* translator_;
};

TEST_F(QtDialogTest, MessageBoxesSpeakRussianAlsoWithoutQtsTranslation) {
    // The translator is taken away before Start, so the window and its boxes are built without it.
    const WithoutQtTranslation without;
    Start();
    const QuestionButtons buttons = ButtonsOfDeleteQuestion(*window_);
    ASSERT_TRUE(buttons.answered);
    EXPECT_EQ(buttons.ok, QString::fromUtf8("ОК"));
    EXPECT_EQ(buttons.cancel, QString::fromUtf8("Отмена"));
}

TEST(QtTranslationTest, IsFoundInQtsFolderAndAMissingOneInstallsNothing) {
    EXPECT_TRUE(QFile::exists(QtTranslationsFolder() + QStringLiteral("/qtbase_ru.qm")))
        << "qt6-translations-l10n is not installed";
    // Start-up installed Qt's translation under the name that the test above looks for.
    EXPECT_NE(qApp->findChild<QTranslator*>(QString::fromLatin1(kQtTranslationName)), nullptr);

    TempDir empty;
    const qsizetype before = qApp->findChildren<QTranslator*>().size();
    // From a folder without the file, the install reports false and adds no translator child.
    EXPECT_FALSE(InstallQtTranslation(QString::fromStdString(empty.path().string())));
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), before);
}

struct FileDialogTexts {
    QString lookIn, fileName, fileType, accept, reject;
};

TEST_F(QtDialogTest, SaveDialogIsQtsOwnAndReadsRussian) {
    Start();
    FileDialogTexts texts;
    bool ownDialog = false;
    AnswerNextModal([&](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        // The DontUseNativeDialog option means this is Qt's widget dialog, whose labels and
        // buttons can be found by object name.
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        texts.lookIn = Reads(dialog->findChild<QLabel*>("lookInLabel")->text());
        texts.fileName = Reads(dialog->findChild<QLabel*>("fileNameLabel")->text());
        texts.fileType = Reads(dialog->findChild<QLabel*>("fileTypeLabel")->text());
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        texts.accept = Reads(buttons->button(QDialogButtonBox::Save)->text());
        texts.reject = Reads(buttons->button(QDialogButtonBox::Cancel)->text());
        // Rejecting closes the dialog without saving anything.
        static_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(window_->Control(ctl::kSave), Qt::LeftButton);
    EXPECT_TRUE(ownDialog);
    EXPECT_EQ(texts.lookIn, QString::fromUtf8("Перейти к:"));
    EXPECT_EQ(texts.fileName, QString::fromUtf8("Имя файла:"));
    EXPECT_EQ(texts.fileType, QString::fromUtf8("Типы файлов:"));
    EXPECT_EQ(texts.accept, QString::fromUtf8("Сохранить"));
    EXPECT_EQ(texts.reject, QString::fromUtf8("Отмена"));
}

}  // namespace
}  // namespace zelva::test
