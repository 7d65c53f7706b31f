#pragma once

// File access at the edges of the program: whole-file reads, and rewrites that never leave a
// user's file empty or short.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelva {

enum class WriteStatus {
    Ok,
    CannotCreate,  // the file could not be created or opened for writing; nothing was written
    WriteFailed,   // writing failed after the file was opened (a full disk, a device error)
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    // For a failure, the file layer's message naming the file by its full path (Windows-1251):
    // "%1 was not found." when it cannot be created, "Disk full while accessing %1." for a full
    // disk, and the like for other errors.
    std::string message;

    bool ok() const { return status == WriteStatus::Ok; }
};

// Replaces the file's contents with `bytes`. The new text goes to a temporary file in the same
// folder, is flushed to the disk and then renamed over the file, so that when any step fails
// the old file is still there, whole and unchanged, and no temporary file is left behind.
// A file that exists but may not be written (read-only, or its folder is) is not replaced and
// counts as CannotCreate.
WriteResult WriteFileSafely(const std::filesystem::path& file, std::string_view bytes);

// The file's bytes, or nothing when it cannot be opened for reading. At most `limit` bytes are
// read; `truncated` (when given) tells whether the file held more.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::size_t limit = static_cast<std::size_t>(-1),
                                         bool* truncated = nullptr);

// The full path of a file named relative to the current folder, as the messages show it,
// converted to Windows-1251.
std::string FullPathText(const std::filesystem::path& file);

}  // namespace zelva
