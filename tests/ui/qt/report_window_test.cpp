// The report's preview window under the offscreen platform.

#include "ui/qt/report_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "calc/cp1251.h"
#include "support/report_request.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/report_pdf.h"

namespace zelva {
namespace {

TEST(ReportWindowTest, ThePreviewsButtonsAndTheTablesOnTheClipboard) {
    ReportWindow window(nullptr, test::T106Request());
    for (const char* name : {"savePdf", "print", "copy"})
        EXPECT_NE(window.findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    // Copy puts the report's tables on the clipboard. The clipboard text is compared whole with
    // ReportTablesText of the same report.
    window.findChild<QPushButton*>(QStringLiteral("copy"))->click();
    const QString text = QApplication::clipboard()->text();
    EXPECT_EQ(FromQt(text), ReportTablesText(window.Presenter().report()));
    EXPECT_TRUE(text.contains(ToQt("Число витков дросселя\t"_w1251)));
}

TEST(ReportWindowTest, ThePdfIsOneA4PageWhoseFontsAreEmbedded) {
    const QByteArray pdf = ReportPdf(BuildReport(test::T106Request()));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // A media box of 595 by 842 points is A4.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.000000 842.000000]"));
    // The newline after "/Type /Page" keeps "/Type /Pages" from being counted, so exactly one page
    // object is required. /FontFile2 shows an embedded TrueType font.
    EXPECT_EQ(pdf.count("/Type /Page\n"), 1) << pdf.count("/Type /Page");
    EXPECT_TRUE(pdf.contains("/FontFile2"));
}

}  // namespace
}  // namespace zelva
