#pragma once

// The messages that name a file which could not be read or written, in the wording of the file
// layer ("%1 was not found.", "Disk full while accessing %1.") and, for the cases that wording
// has no message of its own for, in Russian for the window.

#include <filesystem>
#include <string>
#include <string_view>

namespace zelva {

// Why a file could not be opened, created or written.
enum class FileProblem {
    None,
    NotFound,        // missing, or in a missing folder; also a read-only file or file system
    HeldByAnother,   // another program holds it for its exclusive use
    FolderRefuses,   // the folder does not let this user create a file in it
    NameTooLong,     // the name or the path is longer than the system takes
    LinkLoop,        // symbolic links that lead round in a circle
    IsFolder,        // the name is a folder's
    NotRegularFile,  // a named pipe, a device or a socket
    DiskFull,        // no room left, or over the quota, or the file too large
    AccessDenied,    // writing refused after the file was opened
    HardwareError,   // the device reported an input/output error
    Unknown,
};

// For a failed open or create: the problem that errno `err` stands for.
FileProblem ProblemOfOpenError(int err);
// For a failed write, sync or rename after the file was opened.
FileProblem ProblemOfWriteError(int err);

enum class MessageLanguage {
    FileLayer,  // the file layer's own English wording, as zelva-cli and the specified cases show
                // it
    Window,     // the window: Russian for the problems the file layer's wording has no message for
};

// The message for `problem` with the file named by `shownPath` (Windows-1251, see FullPathText).
// Not-found, disk-full, access-denied, hardware and unknown errors keep the file layer's
// wording in both languages.
std::string FileProblemMessage(FileProblem problem, std::string_view shownPath,
                               MessageLanguage language = MessageLanguage::FileLayer);

// The full path of a file named relative to the current folder, as the messages show it,
// converted to Windows-1251.
std::string FullPathText(const std::filesystem::path& file);

// The file layer's messages for a file that cannot be opened or created ("%1 was not found.")
// and for an error it has no message of its own for, naming the file as FullPathText does.
std::string NotFoundMessage(const std::filesystem::path& file);
std::string UnknownErrorMessage(const std::filesystem::path& file);

}  // namespace zelva
