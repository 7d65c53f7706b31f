#pragma once

#include <filesystem>
#include <string>

namespace zelva::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the object goes. Tests that touch files work only inside one of these.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Makes the process's current folder `dir` for the lifetime of the object.
class CurrentDirGuard {
public:
    explicit CurrentDirGuard(const std::filesystem::path& dir);
    ~CurrentDirGuard();
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

private:
    std::filesystem::path previous_;
};

// Whole-file helpers for fixtures.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace zelva::test
