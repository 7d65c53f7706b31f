// The user's data folder and its first catalogue, as the launcher makes them.

#include "catalogue/catalogue_seed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/failing_fs.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;

// An absolute XDG folder gains "zelvane"; an unset, empty or relative one falls back to the home's
// .local/share/zelvane; a relative home is taken under the third argument; and no usable home
// gives an empty path.
TEST(UserDataFolder, FollowsTheLaunchersRule) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path folder;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/zelvane"},
        {nullptr, "/home/u", "/home/u/.local/share/zelvane"},
        {"", "/home/u", "/home/u/.local/share/zelvane"},
        {"relative", "/home/u", "/home/u/.local/share/zelvane"},
        {nullptr, "home", "/work/home/.local/share/zelvane"},
        {nullptr, nullptr, ""},
        {"relative", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserDataFolder(c.xdg, c.home, "/work"), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

// Seeding copies the shipped file into the folder, which it creates, and puts nothing else there.
TEST(SeedCatalogueFile, CopiesTheShippedCatalogueOnceAndNeverThroughALink) {
    test::TempDir dir;
    const std::string shipped = "[T106-26]\r\nAe = 65.6\r\n\r\n";
    test::WriteFileBytes(dir / "shipped.txt", shipped);
    const fs::path folder = dir / "data" / "zelvane";
    ASSERT_TRUE(SeedCatalogueFile(folder, dir / "shipped.txt").ok());
    EXPECT_EQ(test::ReadFileBytes(folder / "BaseRingCores.txt"), shipped);
    EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{"BaseRingCores.txt"});

    test::WriteFileBytes(folder / "BaseRingCores.txt", "[Mine]\r\n");
    // An existing catalogue, even one the user has changed, is reported as Exists and left as it
    // is.
    EXPECT_EQ(SeedCatalogueFile(folder, dir / "shipped.txt").status, WriteStatus::Exists);
    EXPECT_EQ(test::ReadFileBytes(folder / "BaseRingCores.txt"), "[Mine]\r\n");

    const fs::path linked = dir / "linked";
    fs::create_directories(linked);
    // A link in the catalogue's place counts as an existing file even though its target is
    // missing, and nothing is written through it.
    fs::create_symlink(dir / "victim.txt", linked / "BaseRingCores.txt");
    EXPECT_EQ(SeedCatalogueFile(linked, dir / "shipped.txt").status, WriteStatus::Exists);
    EXPECT_FALSE(fs::exists(dir / "victim.txt"));

    // With no shipped file to copy, seeding fails as CannotCreate and leaves no catalogue behind.
    const WriteResult missing = SeedCatalogueFile(dir / "other", dir / "no-such.txt");
    EXPECT_EQ(missing.status, WriteStatus::CannotCreate);
    EXPECT_FALSE(fs::exists(dir / "other" / "BaseRingCores.txt"));
}

}  // namespace
}  // namespace zelva
