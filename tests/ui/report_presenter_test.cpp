// The report preview's buttons, on a fake view.

#include "ui/report_presenter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "calc/cp1251.h"
#include "support/failing_fs.h"
#include "support/report_request.h"
#include "support/temp_dir.h"

namespace zelva::test {
namespace {

namespace fs = std::filesystem;

// Records the presenter's calls: shown counts previews, proposed keeps the offered PDF name,
// answer is what the save question returns (nothing means cancel), pdf and printed decide what
// RenderPdf and Print give back, and errors and statuses collect messages.
struct FakeReportView : IReportView {
    int shown = 0;
    std::optional<fs::path> answer;
    std::string proposed;
    std::string pdf = "%PDF-1.4 report";
    bool printed = true;
    std::string clipboard;
    std::vector<std::string> errors;
    std::vector<std::string> statuses;

    void ShowReport(const Report&) override { ++shown; }
    std::optional<fs::path> AskPdfFileName(std::string_view name) override {
        proposed = name;
        return answer;
    }
    std::string RenderPdf(const Report&) override { return pdf; }
    bool Print(const Report&) override { return printed; }
    void SetClipboardText(std::string_view text) override { clipboard = text; }
    void ShowError(std::string_view message) override { errors.emplace_back(message); }
    void ShowStatus(std::string_view text) override { statuses.emplace_back(text); }
};

TEST(ReportPresenterTest, SaveWritesThePdfUnderTheChosenNameAndCancelWritesNothing) {
    TempDir dir;
    FakeReportView view;
    ReportPresenter presenter(view, test::T106Request());
    presenter.Open();
    EXPECT_EQ(view.shown, 1);
    // Opening shows the report once and calculates it before any button is used.
    ASSERT_TRUE(presenter.report().calculated);

    presenter.OnSavePdf();  // cancelled
    // The name offered is built from the request's core name.
    EXPECT_EQ(view.proposed, "T106-26 x1.pdf");
    EXPECT_TRUE(fs::is_empty(dir.path()));

    view.answer = dir / "r.pdf";
    presenter.OnSavePdf();
    EXPECT_EQ(ReadFileBytes(dir / "r.pdf"), view.pdf);
    EXPECT_TRUE(view.errors.empty());
    // A successful save reports exactly one status line.
    ASSERT_EQ(view.statuses.size(), 1u);

    // A PDF that could not be drawn is said to be so, and the old file stays.
    view.pdf.clear();
    // An empty render gives one error and leaves the file from the last save unchanged.
    presenter.OnSavePdf();
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(ReadFileBytes(dir / "r.pdf"), "%PDF-1.4 report");
}

TEST(ReportPresenterTest, AFullDiskIsReportedAndLeavesTheOldFileWhole) {
    // Starts with r.pdf holding old bytes; the test is skipped where such a file system cannot be
    // made.
    FullFileSystem full(FolderFiles{{"r.pdf", "%PDF old"}});
    if (!full.ok()) GTEST_SKIP() << full.why();
    FakeReportView view;
    view.pdf = std::string(256 * 1024, 'x');
    ReportPresenter presenter(view, test::T106Request());
    presenter.Open();
    view.answer = full / "r.pdf";
    presenter.OnSavePdf();
    ASSERT_EQ(view.errors.size(), 1u);
    // The error names the file; it is Windows-1251 and is converted only for the failure output.
    EXPECT_NE(view.errors[0].find("r.pdf"), std::string::npos) << Cp1251ToUtf8(view.errors[0]);
    EXPECT_EQ(ReadFileBytes(full / "r.pdf"), "%PDF old");
    EXPECT_TRUE(view.statuses.empty());
}

TEST(ReportPresenterTest, CopyPutsTheTablesOnTheClipboardAndNamesAreMadeSafe) {
    FakeReportView view;
    ReportRequest request = test::T106Request();
    // Both '/' and ':' become '_' in the proposed name, while the clipboard gets exactly
    // ReportTablesText of the report.
    request.coreName = "a/b:c";
    ReportPresenter presenter(view, request);
    presenter.Open();
    presenter.OnCopy();
    EXPECT_EQ(view.clipboard, ReportTablesText(presenter.report()));
    EXPECT_NE(view.clipboard.find("Число витков дросселя\t"_w1251.data()), std::string::npos);
    EXPECT_EQ(presenter.ProposedFileName(), "a_b_c x1.pdf");

    view.printed = false;
    presenter.OnPrint();  // cancelled: nothing said
    // The one status came from the copy; a print that returns false adds neither a status nor an
    // error.
    EXPECT_EQ(view.statuses.size(), 1u);
}

}  // namespace
}  // namespace zelva::test
