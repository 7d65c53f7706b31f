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
// the old file is still there, whole and unchanged, and no temporary file is left behind. The
// temporary file has no name until it is complete where the file system allows that; named
// temporaries that killed runs left beside the file are removed.
// A symbolic link is followed once: the link stays and the file it names is written (created,
// when the link dangles).
// A folder that refuses the temporary file (no right to create files in it, or a sticky folder
// and a file of another user) but holds a writable file gets that file rewritten in place:
// the room for the new text is reserved first, so that a full disk leaves the old text as it
// was; a failure after that leaves the file mixed, and is reported.
// A file that may not be written (read-only, on a read-only file system, or new in a folder
// that refuses new files) counts as CannotCreate.
WriteResult WriteFileSafely(const std::filesystem::path& file, std::string_view bytes);

// WriteFileSafely for a caller that holds the file locked (flock, LOCK_EX) through `lockedFd`
// while it reads and rewrites it: that lock does not count as another program's hold.
WriteResult WriteLockedFileSafely(const std::filesystem::path& file, int lockedFd,
                                  std::string_view bytes);

// Makes the writes above use named temporary files even where the file system offers unnamed
// ones, as they do where it does not; for tests of that case.
void UseNamedTemporaryFiles(bool named);

// The file's bytes, or nothing when it cannot be opened for reading. At most `limit` bytes are
// read; `truncated` (when given) tells whether the file held more.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::size_t limit = static_cast<std::size_t>(-1),
                                         bool* truncated = nullptr);

// The full path of a file named relative to the current folder, as the messages show it,
// converted to Windows-1251.
std::string FullPathText(const std::filesystem::path& file);

// The file layer's messages for a file that cannot be opened or created ("%1 was not found.")
// and for an error it has no message of its own for, naming the file as FullPathText does.
std::string NotFoundMessage(const std::filesystem::path& file);
std::string UnknownErrorMessage(const std::filesystem::path& file);

}  // namespace zelva
