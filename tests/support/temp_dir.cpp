/*
 * Keeps test files in throwaway folders. TempDir makes a uniquely named folder with mkdtemp and
 * removes it with everything in it when destroyed. CurrentDirGuard remembers the current folder
 * and goes back to it. The file helpers read and write whole files in binary and throw when a file
 * cannot be opened.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace zelva::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelva-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Every call takes ec, so the destructor never throws; an error ends the walk and removal is
    // still tried.
    std::error_code ec;
    // Give back write permission that a test may have taken away, then remove everything.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

CurrentDirGuard::CurrentDirGuard(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

CurrentDirGuard::~CurrentDirGuard() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + file.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zelva::test
