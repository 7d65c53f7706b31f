#pragma once

// The temporary file beside a file that is being replaced: it holds the new text until it is
// complete and then takes the file's name.

#include <filesystem>
#include <string>

#include "files/exclusive_file.h"

namespace zelva {

// Removes the temporary files of `target` that killed runs left behind. A writer holds its
// temporary file locked until it has been renamed into place, so a temporary that can be locked
// belongs to a run that was killed.
void RemoveStaleTemporaries(const std::filesystem::path& target);

// The new text's file beside the target. Where the file system allows, it has no name until it
// is complete (O_TMPFILE), so a run killed while writing leaves nothing behind; elsewhere, or
// when `named` asks for it, it is named "." + the target's name + "." + six letters or digits.
// Either way it is locked while it lives, and removed unless it has been renamed into place.
class TempFile {
public:
    TempFile(const std::filesystem::path& target, bool named);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int createError() const { return fd_ ? 0 : error_; }
    int fd() const { return fd_.get(); }

    // Gives the complete file the target's name; the errno of the step that failed, or 0.
    int RenameTo(const std::filesystem::path& target);
    // Gives the complete file the target's name only where no file or link has that name:
    // EEXIST when one has. The errno of the step that failed, or 0.
    int LinkAs(const std::filesystem::path& target);

private:
    int Create();
    int GiveName();

    std::filesystem::path dir_;
    std::string prefix_;
    bool named_;
    std::string name_;  // empty while the file has no name
    UniqueFd fd_;
    int error_ = 0;
    bool renamed_ = false;
};

}  // namespace zelva
