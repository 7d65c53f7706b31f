// The launcher zelvane, run from a scratch root as the package lays it out: it seeds the user's
// data folder without writing through anything planted there, and starts Zelva in that folder
// whatever CDPATH and HOME say.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/failing_fs.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const std::string kShipped = "[T106-26]\r\nAe = 65.6\r\nAn = 143\r\nle = 63.5\r\nVe = 4.16\r\n\r\n";
const std::string kVictim = "a file of the user's that the launcher must never write\n";

// usr/bin/zelvane, usr/bin/Zelva (a stand-in that writes the folder it was started in to
// $ZELVA_TEST_STARTED_IN) and usr/share/zelvane/BaseRingCores.txt under a scratch root.
class Launcher : public ::testing::Test {
protected:
    Launcher() {
        const fs::path bin = root_ / "usr" / "bin";
        fs::create_directories(bin);
        fs::create_directories(root_ / "usr" / "share" / "zelvane");
        std::string script =
            test::ReadFileBytes(fs::path(ZELVA_SOURCE_DIR) / "packaging" / "zelvane.sh.in");
        const std::string placeholder = "@ZELVA_LAUNCHER_TO_DATA@";
        script.replace(script.find(placeholder), placeholder.size(), "../share/zelvane");
        test::WriteFileBytes(bin / "zelvane", script);
        test::WriteFileBytes(bin / "Zelva", "#!/bin/sh\npwd -P > \"$ZELVA_TEST_STARTED_IN\"\n");
        fs::permissions(bin / "zelvane", fs::perms(0755));
        fs::permissions(bin / "Zelva", fs::perms(0755));
        test::WriteFileBytes(root_ / "usr" / "share" / "zelvane" / "BaseRingCores.txt", kShipped);
    }

    fs::path launcher() const { return root_ / "usr" / "bin" / "zelvane"; }

    // Runs the launcher in `folder` with the environment `env` ("NAME=value", added to this
    // one's) through /bin/sh -c; the shell's exit status.
    int Run(const fs::path& folder, const std::string& env,
            const std::string& arguments = "") const {
        const std::string command = "cd '" + folder.string() + "' && env " + env + " '" +
                                    launcher().string() + "' " + arguments + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir root_;
};

// A symbolic link planted under the name the launcher used for its copy (the shell's process
// id) made it overwrite the link's target and turn the catalogue into a link to it.
TEST_F(Launcher, NeverWritesThroughALinkPlantedInTheDataFolder) {
    TempDir data;
    const fs::path folder = data / "zelvane";
    fs::create_directories(folder);
    const fs::path victim = data / "victim.txt";
    test::WriteFileBytes(victim, kVictim);
    const std::string launcherPath = launcher().string();
    const std::string dataHome = data.path().string();
    // The child plants the link under its own process id and then becomes the launcher's shell.
    const pid_t child = test::StartChild([&] {
        const std::string planted =
            (folder / (".BaseRingCores.txt." + std::to_string(::getpid()))).string();
        if (::symlink(victim.c_str(), planted.c_str()) != 0) ::_exit(90);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        ::execl("/bin/sh", "sh", launcherPath.c_str(), "--prepare-only",
                static_cast<char*>(nullptr));
        ::_exit(91);
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::ReadFileBytes(victim), kVictim);
    EXPECT_FALSE(fs::is_symlink(folder / "BaseRingCores.txt"));
    EXPECT_EQ(test::ReadFileBytes(folder / "BaseRingCores.txt"), kShipped);
    // Only the planted link stays beside the catalogue: no scratch copy is left behind.
    EXPECT_EQ(test::FolderEntries(folder).size(), 2u);
}

TEST_F(Launcher, SeedsTheCatalogueOnceAndLeavesNoScratchBehind) {
    TempDir data;
    const fs::path catalogue = data / "zelvane" / "BaseRingCores.txt";
    ASSERT_EQ(Run(data.path(), "XDG_DATA_HOME='" + data.path().string() + "'", "--prepare-only"),
              0);
    EXPECT_EQ(test::ReadFileBytes(catalogue), kShipped);
    EXPECT_EQ(test::FolderEntries(data / "zelvane"), std::vector<std::string>{"BaseRingCores.txt"});
    test::WriteFileBytes(catalogue, "[Mine]\r\n");
    ASSERT_EQ(Run(data.path(), "XDG_DATA_HOME='" + data.path().string() + "'", "--prepare-only"),
              0);
    EXPECT_EQ(test::ReadFileBytes(catalogue), "[Mine]\r\n");
}

// With a relative HOME the folder prepared and the folder Zelva starts in are the same, below
// the folder the launcher was started in, whatever CDPATH offers instead.
TEST_F(Launcher, StartsZelvaInTheDataFolderWhateverCdpathAndARelativeHomeSay) {
    TempDir work;
    TempDir elsewhere;
    fs::create_directories(elsewhere / "home" / ".local" / "share" / "zelvane");
    const fs::path startedIn = work / "started-in";
    const std::string env = "-u XDG_DATA_HOME HOME=home CDPATH='" + elsewhere.path().string() +
                            "' ZELVA_TEST_STARTED_IN='" + startedIn.string() + "'";
    ASSERT_EQ(Run(work.path(), env), 0);
    const fs::path expected = fs::canonical(work.path()) / "home" / ".local" / "share" / "zelvane";
    EXPECT_EQ(test::ReadFileBytes(startedIn), expected.string() + "\n");
    EXPECT_EQ(test::ReadFileBytes(expected / "BaseRingCores.txt"), kShipped);
    EXPECT_EQ(test::FolderEntries(elsewhere / "home" / ".local" / "share" / "zelvane"),
              std::vector<std::string>{});

    // An absolute data folder, too, is reached as it is named.
    TempDir data;
    fs::create_directories(elsewhere.path() / data.path().relative_path() / "zelvane");
    ASSERT_EQ(Run(work.path(), "XDG_DATA_HOME='" + data.path().string() + "' CDPATH='" +
                                   elsewhere.path().string() + "' ZELVA_TEST_STARTED_IN='" +
                                   startedIn.string() + "'"),
              0);
    EXPECT_EQ(test::ReadFileBytes(startedIn), fs::canonical(data / "zelvane").string() + "\n");
}

}  // namespace
}  // namespace zelva
