// Which catalogue zelva-cli uses without --catalogue, and how add and delete prepare the user's
// data folder from the shipped catalogue, run from an installation in a scratch prefix.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_text.h"
#include "support/failing_fs.h"
#include "support/run_process.h"
#include "support/sample_catalogue.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Shipped() {
    return test::ReadFileBytes(std::string(ZELVA_SOURCE_DIR) + "/data/BaseRingCores.txt");
}

// Sets an environment variable (or unsets it) for the lifetime of the object.
class EnvGuard {
public:
    // The old value is saved before anything changes so the destructor can put it back; if the
    // variable was unset, old_ stays empty and the destructor unsets it again rather than setting
    // an empty string.
    EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restoring relies on guards ending in reverse order of construction: when guards on the same
    // name nest, as in DataFolderFollowsTheXdgRules, each inner one puts back what the outer one
    // set, and the outer one then puts back the value from before the test.
    ~EnvGuard() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Copying is deleted because two copies would each restore the variable, and the second
    // restore would undo whatever was set after the first.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Only the pointer is kept, not a copy of the name; every guard in the shown code is given a
    // string literal, which outlives the guard.
    const char* name_;
    std::optional<std::string> old_;
};

// The program installed as `cmake --install` puts it: PREFIX/bin/zelva-cli and
// PREFIX/share/zelvane/BaseRingCores.txt; a user's data home; an empty current folder.
class Installed : public ::testing::Test {
protected:
    // Members are built in declaration order, so dataHomeDir_ exists before dataHome_ reads its
    // path, and since dataHome_ is declared last it is destroyed first, restoring XDG_DATA_HOME
    // before the scratch folders go away. The body then builds the installed layout inside
    // prefix_.
    Installed() : dataHome_("XDG_DATA_HOME", dataHomeDir_.path().string()) {
        fs::create_directories(prefix_ / "bin");
        fs::create_directories(prefix_ / "share/zelvane");
        // The built program is copied rather than linked, so its own location is inside the
        // prefix, beside the share folder written on the next line.
        fs::copy_file(ZELVA_CLI, program());
        test::WriteFileBytes(shipped(), Shipped());
    }

    fs::path program() const { return prefix_ / "bin/zelva-cli"; }
    fs::path shipped() const { return prefix_ / "share/zelvane/BaseRingCores.txt"; }
    // Nothing in the fixture creates this file, so a missing data-folder catalogue is the starting
    // state of every test.
    fs::path dataCatalogue() const { return dataHomeDir_ / "zelvane/BaseRingCores.txt"; }
    const fs::path& here() const { return here_.path(); }

    // Every run starts in here(), which is empty, so a BaseRingCores.txt in the current folder is
    // found only where a test writes one.
    test::ProcessResult Run(const std::vector<std::string>& arguments) const {
        return test::RunProcess(program(), arguments, here());
    }
    // The first line of `cores`.
    std::string Header() const {
        const std::string out = Run({"cores"}).out;
        // With no newline in the output, find returns npos and substr yields the whole output.
        return out.substr(0, out.find('\n'));
    }

    test::TempDir prefix_;
    test::TempDir dataHomeDir_;
    test::TempDir here_;
    EnvGuard dataHome_;
};

// Reading (calc and cores) must use the shipped file and leave the data home untouched; the first
// add then copies the shipped catalogue into the data folder and appends to the copy, so the copy
// equals the shipped bytes plus one record.
TEST_F(Installed, ReadsTheShippedCatalogueAndAddsToACopyInTheDataFolder) {
    const auto calc = Run({"calc", "--core", "T106-26", "--json"});
    ASSERT_EQ(calc.status, 0) << calc.err;
    const auto json = nlohmann::json::parse(calc.out);
    EXPECT_EQ(json.at("Turns"), "12");
    EXPECT_EQ(json.at("CoreArea"), "69.04");
    EXPECT_EQ(json.at("catalogue"), shipped().string());
    EXPECT_EQ(Header(),
              "Catalogue: " + shipped().string() + " (shipped with the program, read only)");
    EXPECT_FALSE(fs::exists(dataHomeDir_ / "zelvane")) << "reading prepared the data folder";

    // The name and material are joined into the core's name: "K" with "-26" becomes "K-26", as the
    // expected record below shows.
    const auto add = Run({"add", "K", "--material", "-26", "--dims", "20", "10", "5"});
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(test::ReadFileBytes(dataCatalogue()),
              Shipped() + test::CoreRecord("K-26", "25.00", "78.54", "47.1", "1.178"));
    EXPECT_EQ(test::ReadFileBytes(shipped()), Shipped());
    // Nothing lands in the current folder, and the data folder holds only the catalogue, so no
    // temporary or partial file is left beside it.
    EXPECT_THAT(test::FolderEntries(here()), ::testing::IsEmpty());
    EXPECT_THAT(test::FolderEntries(dataHomeDir_ / "zelvane"),
                ::testing::ElementsAre("BaseRingCores.txt"));

    // From now on the data folder's catalogue is the one read, and deleted from.
    EXPECT_EQ(Header(), "Catalogue: " + dataCatalogue().string() + " (the user's data folder)");
    const auto k = Run({"calc", "--core", "K-26", "--json"});
    ASSERT_EQ(k.status, 0) << k.err;
    EXPECT_EQ(nlohmann::json::parse(k.out).at("catalogue"), dataCatalogue().string());
    // delete now works on the data-folder copy; afterwards the shipped file must still be byte for
    // byte what the fixture installed.
    EXPECT_EQ(Run({"delete", "T106-26"}).status, 0);
    EXPECT_THAT(Run({"cores"}).out, ::testing::Not(HasSubstr("T106-26\n")));
    EXPECT_EQ(test::ReadFileBytes(shipped()), Shipped());
}

TEST_F(Installed, DeleteFirstPreparesTheDataFolderToo) {
    // A delete as the very first change also copies the shipped catalogue first and then removes
    // one core, so the copy has exactly one name fewer than the shipped file.
    const auto run = Run({"delete", "T106-26"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> names = ScanCoreNames(test::ReadFileBytes(dataCatalogue()));
    EXPECT_EQ(names.size() + 1, ScanCoreNames(Shipped()).size());
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("T106-26")));
    EXPECT_EQ(test::ReadFileBytes(shipped()), Shipped());
}

TEST_F(Installed, OrderIsOptionThenCurrentFolderThenDataFolderThenShipped) {
    // Three candidates are written at once so that removing one later shows which comes next in
    // the order.
    fs::create_directories(dataHomeDir_ / "zelvane");
    test::WriteFileBytes(dataCatalogue(), test::CoreRecord("Data-8", "1", "2", "3", "4"));
    test::WriteFileBytes(here() / "BaseRingCores.txt",
                         test::CoreRecord("Here-8", "1", "2", "3", "4"));
    test::WriteFileBytes(here() / "other.txt", test::CoreRecord("Other-8", "1", "2", "3", "4"));
    const std::string current = (here() / "BaseRingCores.txt").string();
    const std::string other = (here() / "other.txt").string();

    // A relative --catalogue is taken against the current folder, as the expected full path in
    // other shows.
    EXPECT_EQ(Run({"cores", "--catalogue", "other.txt"}).out,
              "Catalogue: " + other + " (named by --catalogue)\nOther-8\n");
    // The current folder's file wins over the data folder's, which holds only Data-8.
    EXPECT_EQ(Run({"cores"}).out, "Catalogue: " + current + " (the current folder's)\nHere-8\n");
    // Each command that reads uses the same one.
    const auto rank = Run({"rank", "--json", "--all"});
    ASSERT_EQ(rank.status, 0) << rank.err;
    EXPECT_EQ(nlohmann::json::parse(rank.out).at(0).at("catalogue"), current);
    EXPECT_EQ(nlohmann::json::parse(Run({"calc", "--core", "Here", "--json"}).out).at("catalogue"),
              current);
    // Without a core calc reads no catalogue.
    EXPECT_EQ(nlohmann::json::parse(Run({"calc", "--json"}).out).at("catalogue"), nullptr);
    // add writes to the catalogue it reads, here the current folder's, appending New-8 after
    // Here-8; the data-folder file is left alone.
    EXPECT_EQ(Run({"add", "New", "--material", "-8", "--data", "1", "2", "3", "4"}).status, 0);
    EXPECT_THAT(ScanCoreNames(test::ReadFileBytes(current)),
                ::testing::ElementsAre("Here-8", "New-8"));

    // With the current folder's file gone, the data folder's is next; the shipped file is still
    // never reached or changed.
    fs::remove(here() / "BaseRingCores.txt");
    EXPECT_EQ(Run({"cores"}).out,
              "Catalogue: " + dataCatalogue().string() + " (the user's data folder)\nData-8\n");
    EXPECT_EQ(Run({"add", "New", "--material", "-8", "--data", "1", "2", "3", "4"}).status, 0);
    EXPECT_THAT(ScanCoreNames(test::ReadFileBytes(dataCatalogue())),
                ::testing::ElementsAre("Data-8", "New-8"));
    EXPECT_EQ(test::ReadFileBytes(shipped()), Shipped());
}

// A catalogue in the data folder is the user's whatever it holds: an empty one is not filled from
// the shipped one, and a link, even a broken one, is neither replaced nor followed.
TEST_F(Installed, DataFolderCatalogueIsNeverReplacedNorFollowed) {
    fs::create_directories(dataHomeDir_ / "zelvane");
    // An empty file still counts as the user's catalogue: cores prints only its header, and add
    // appends to it instead of first copying the shipped records.
    test::WriteFileBytes(dataCatalogue(), "");
    EXPECT_EQ(Run({"cores"}).out,
              "Catalogue: " + dataCatalogue().string() + " (the user's data folder)\n");
    ASSERT_EQ(Run({"add", "K", "--material", "-26", "--dims", "20", "10", "5"}).status, 0);
    EXPECT_EQ(test::ReadFileBytes(dataCatalogue()),
              test::CoreRecord("K-26", "25.00", "78.54", "47.1", "1.178"));

    // The link points at a file that does not exist; every command must fail with status 1 and
    // name the link's path, and must neither create nowhere.txt through the link nor replace the
    // link with a copy.
    fs::remove(dataCatalogue());
    const fs::path nowhere = dataHomeDir_ / "nowhere.txt";
    fs::create_symlink(nowhere, dataCatalogue());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"cores"}, {"calc", "--core", "T106"}, {"delete", "T106-26"}}) {
        const auto run = Run(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_THAT(run.err, HasSubstr(dataCatalogue().string())) << run.err;
    }
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_TRUE(fs::is_symlink(dataCatalogue()));
}

TEST_F(Installed, ProgramReachedThroughALinkFindsItsOwnCatalogue) {
    // The program is started through a symbolic link in another folder and must still report the
    // shipped catalogue of the prefix the real binary lives in.
    test::TempDir elsewhere;
    fs::create_symlink(program(), elsewhere / "zelva-cli");
    const auto run = test::RunProcess((elsewhere / "zelva-cli").string(),
                                      {"calc", "--core", "T106-26", "--json"}, here());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out).at("catalogue"), shipped().string());
}

// Without XDG_DATA_HOME, or with one that is not absolute, the data folder is
// ~/.local/share/zelvane; without HOME either there is none, and only reading works.
TEST_F(Installed, DataFolderFollowsTheXdgRules) {
    test::TempDir home;
    // HOME points at a scratch folder so the fallback data folder is created there.
    const EnvGuard homeGuard("HOME", home.path().string());
    const fs::path homeCatalogue = home / ".local/share/zelvane/BaseRingCores.txt";
    // An unset, an empty and a relative XDG_DATA_HOME all fall back to HOME/.local/share; each
    // pass removes the copy so the next add has to make it again from the shipped file.
    for (const std::optional<std::string>& dataHome :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{"relative"}}) {
        const EnvGuard guard("XDG_DATA_HOME", dataHome);
        ASSERT_EQ(Run({"add", "K", "--material", "-26", "--dims", "20", "10", "5"}).status, 0);
        EXPECT_EQ(test::ReadFileBytes(homeCatalogue),
                  Shipped() + test::CoreRecord("K-26", "25.00", "78.54", "47.1", "1.178"));
        fs::remove(homeCatalogue);
    }
    EXPECT_THAT(test::FolderEntries(here()), ::testing::IsEmpty());

    // With neither variable set, calc still succeeds because reading needs no data folder, but add
    // fails with status 1.
    const EnvGuard noDataHome("XDG_DATA_HOME", std::nullopt);
    const EnvGuard noHome("HOME", std::nullopt);
    EXPECT_EQ(Run({"calc", "--core", "T106-26"}).status, 0);
    const auto add = Run({"add", "K", "--material", "-26", "--dims", "20", "10", "5"});
    EXPECT_EQ(add.status, 1);
    EXPECT_THAT(add.err, HasSubstr("neither XDG_DATA_HOME nor HOME is set"));
}

// Without any catalogue, reading names the places looked in and changing creates nothing.
TEST_F(Installed, NoCatalogueAnywhereIsAFileErrorNamingThePlaces) {
    // With the shipped file removed there is no catalogue anywhere; each command, reading or
    // changing, must fail with a single error line naming the file name, the data folder and the
    // shipped path.
    fs::remove(shipped());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"cores"},
          {"calc", "--core", "T106"},
          {"rank"},
          {"add", "K", "--material", "-26", "--dims", "20", "10", "5"},
          {"delete", "T106-26"}}) {
        const auto run = Run(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_THAT(run.err, HasSubstr("BaseRingCores.txt")) << run.err;
        EXPECT_THAT(run.err, HasSubstr((dataHomeDir_ / "zelvane").string())) << run.err;
        EXPECT_THAT(run.err, HasSubstr(shipped().string())) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_THAT(test::FolderEntries(here()), ::testing::IsEmpty());
    EXPECT_THAT(test::FolderEntries(dataHomeDir_.path()), ::testing::IsEmpty());
}

// Copies that start at the same moment: one copy becomes the catalogue, none is replaced, and
// every core added is kept.
TEST_F(Installed, RacingFirstAddsKeepEveryCore) {
    // The shell starts kAdds adds in the background at once and waits for all; "$0" is the program
    // path given after the script, and each add prints "fail" to stdout only when it exits
    // non-zero, so an empty stdout means every add succeeded.
    constexpr int kAdds = 12;
    const auto run = test::RunProcess(
        "/bin/sh",
        {"-c",
         "i=0; while [ $i -lt " + std::to_string(kAdds) +
             " ]; do "
             "\"$0\" add A$i --material -8 --dims 30 10 5 >/dev/null || echo fail & "
             "i=$((i+1)); done; wait",
         program().string()},
        here());
    EXPECT_EQ(run.out, "") << run.err;
    const std::vector<std::string> names = ScanCoreNames(test::ReadFileBytes(dataCatalogue()));
    // Each racing add either made the copy or appended to the one another made; a copy that
    // replaced another, or an append that was lost, would leave fewer names than shipped plus
    // kAdds.
    EXPECT_EQ(names.size(), ScanCoreNames(Shipped()).size() + kAdds);
    EXPECT_THAT(test::FolderEntries(dataHomeDir_ / "zelvane"),
                ::testing::ElementsAre("BaseRingCores.txt"));
}

// A copy cut short by a full disk never becomes the catalogue, and nothing of it is left.
TEST_F(Installed, FullDiskLeavesNoCatalogueAndNoPartialCopy) {
    const test::FullFileSystem full;
    // The test is skipped, not failed, when the full file system cannot be set up here.
    if (!full.ok()) GTEST_SKIP() << full.why();
    const EnvGuard guard("XDG_DATA_HOME", full.path().string());
    const auto run = Run({"add", "K", "--material", "-26", "--dims", "20", "10", "5"});
    EXPECT_EQ(run.status, 1);
    // Either message is accepted, since the disk may run out while creating the folder or while
    // copying into it.
    EXPECT_THAT(run.err, ::testing::AnyOf(HasSubstr("could not copy the shipped catalogue"),
                                          HasSubstr("cannot create the data folder")))
        << run.err;
    EXPECT_FALSE(fs::exists(full / "zelvane/BaseRingCores.txt"));
    if (fs::exists(full / "zelvane")) {
        EXPECT_THAT(test::FolderEntries(full / "zelvane"), ::testing::IsEmpty());
    }
    EXPECT_THAT(test::FolderEntries(full / "zelvane"), ::testing::IsEmpty());
    EXPECT_EQ(test::ReadFileBytes(shipped()), Shipped());
}

}  // namespace
}  // namespace zelva
