// zelva-cli report: the PDF as a user writes it, read back with the PDF tools.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/failing_fs.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;

using test::Cli;
using test::InstallShippedCatalogue;

// The PDF's text as pdftotext (poppler-utils) lays it out, a table's row on one line.
std::string PdfText(const fs::path& pdf, const test::TempDir& dir) {
    const test::ProcessResult run =
        test::RunProcess("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// The report program is built with the window (Qt); without it there is no PDF to read.
class CliReport : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef ZELVA_REPORT_PROGRAM
        GTEST_SKIP() << "built without the report program";
#endif
    }
};

std::vector<std::string> ReportArguments(const fs::path& output) {
    return {"report",           "--core", "T106-26",      "InductanceUh=10",
            "OutputCurrent=10", "-o",     output.string()};
}

TEST_F(CliReport, APageOfA4WithTheDesignAsTextAndEveryFontEmbedded) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    const fs::path pdf = dir / "r.pdf";
    const test::ProcessResult run = Cli(ReportArguments(pdf), dir);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(fs::exists(pdf));

    const std::string text = PdfText(pdf, dir);
    for (const std::string expected :
         {"T106-26", "Число витков", "Основная", "Производителя", "Коэффициент заполнения", "0.500",
          "Слоев", "Готовый размер: наружный диаметр", "Индуктивность от постоянного тока",
          "Намотанный пакет колец"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The turns of both models, as calc gives them, on the line of the turns.
    const std::size_t row = text.find("Число витков");
    const std::string line = text.substr(row, text.find('\n', row) - row);
    for (const std::string model : {"specified", "maker"}) {
        const test::ProcessResult calc = Cli({"calc", "--json", "--model", model, "--core",
                                              "T106-26", "InductanceUh=10", "OutputCurrent=10"},
                                             dir);
        ASSERT_EQ(calc.status, 0) << calc.err;
        const std::string turns = nlohmann::json::parse(calc.out).at("Turns");
        EXPECT_NE(line.find(" " + turns + " "), std::string::npos)
            << model << " turns " << turns << " in: " << line;
    }

    const test::ProcessResult fonts =
        test::RunProcess("/usr/bin/pdffonts", {pdf.string()}, dir.path());
    ASSERT_EQ(fonts.status, 0) << fonts.err;
    // name, type, encoding, emb, sub, uni, object: every font line says "yes" for emb.
    std::size_t lines = 0;
    std::size_t start = fonts.out.find('\n', fonts.out.find("----")) + 1;
    while (start < fonts.out.size()) {
        const std::size_t end = fonts.out.find('\n', start);
        const std::string line = fonts.out.substr(start, end - start);
        if (!line.empty()) {
            ++lines;
            EXPECT_NE(line.find(" yes "), std::string::npos) << line;
        }
        start = end == std::string::npos ? end : end + 1;
    }
    EXPECT_GT(lines, 0u);

    const test::ProcessResult info =
        test::RunProcess("/usr/bin/pdfinfo", {pdf.string()}, dir.path());
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
    const std::size_t pages = info.out.find("Pages:");
    ASSERT_NE(pages, std::string::npos);
    EXPECT_EQ(std::stoi(info.out.substr(pages + 6)), 1) << info.out;
}

TEST_F(CliReport, ADesignThatCannotBeCalculatedIsRefusedAndNoFileWritten) {
    test::TempDir dir;
    const fs::path pdf = dir / "r.pdf";
    // No core: nothing to calculate with.
    const test::ProcessResult noCore = Cli({"report", "-o", pdf.string()}, dir);
    EXPECT_EQ(noCore.status, 1);
    EXPECT_NE(noCore.err.find("no report written"), std::string::npos) << noCore.err;
    InstallShippedCatalogue(dir);
    const test::ProcessResult zero =
        Cli({"report", "--core", "T106-26", "FrequencyKhz=0", "-o", pdf.string()}, dir);
    EXPECT_EQ(zero.status, 1);
    EXPECT_FALSE(fs::exists(pdf));
    // A wrong option is a usage error, told by zelva-cli itself.
    const test::ProcessResult usage = Cli({"report", "--core", "T106-26"}, dir);
    EXPECT_EQ(usage.status, 2);
}

TEST_F(CliReport, APdfThatCannotBeWrittenIsReportedAndLeavesNoCutFile) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    test::FullFileSystem full;
    if (!full.ok()) GTEST_SKIP() << full.why();
    const test::ProcessResult onFull = Cli(ReportArguments(full / "r.pdf"), dir);
    EXPECT_EQ(onFull.status, 1);
    EXPECT_NE(onFull.err.find("r.pdf"), std::string::npos) << onFull.err;
    EXPECT_FALSE(fs::exists(full / "r.pdf"));

    test::ReadOnlyFolder refusing;
    ASSERT_TRUE(refusing.ok()) << refusing.why();
    const test::ProcessResult onRefusing = Cli(ReportArguments(refusing / "r.pdf"), dir);
    EXPECT_EQ(onRefusing.status, 1);
    EXPECT_FALSE(fs::exists(refusing / "r.pdf"));

    // An older report stays whole when the new one cannot be written over it.
    test::FullFileSystem fullWithOld(test::FolderFiles{{"r.pdf", "%PDF old"}});
    ASSERT_TRUE(fullWithOld.ok()) << fullWithOld.why();
    EXPECT_EQ(Cli(ReportArguments(fullWithOld / "r.pdf"), dir).status, 1);
    EXPECT_EQ(test::ReadFileBytes(fullWithOld / "r.pdf"), "%PDF old");
}

}  // namespace
}  // namespace zelva
