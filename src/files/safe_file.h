#pragma once

// Rewrites of a user's file that never leave it empty or short, and the placing of a new file
// that never writes through a name it did not create.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_messages.h"

namespace zelva {

enum class WriteStatus {
    Ok,
    CannotCreate,  // the file could not be created or opened for writing; nothing was written
    WriteFailed,   // writing failed after the file was opened (a full disk, a device error)
    Exists,        // PlaceNewFile: a file (or a link) of that name is there already; untouched
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    FileProblem problem = FileProblem::None;
    std::string path;  // the file as the messages name it (FullPathText)
    // For a failure, the file layer's message naming the file by its full path (Windows-1251):
    // "%1 was not found." when it cannot be created, "Disk full while accessing %1." for a full
    // disk, and the like for other errors (see FileProblemMessage).
    std::string message;

    bool ok() const { return status == WriteStatus::Ok; }
};

// The moments of a rewrite in place at which WriteOptions::atStep is called.
enum class WriteStep {
    InPlaceRoomReserved,  // the room for the new text is reserved; the file still shows the old
    InPlacePageWritten,   // the changed bytes of one more page are written (once for each page)
    InPlaceTextWritten,   // the new text is written, padded with blanks up to the old length
};

struct WriteOptions {
    // A descriptor through which the caller holds the file locked while it reads and rewrites
    // it: that lock does not count as another program's hold.
    int lockedFd = -1;
    // Named temporary files even where the file system offers unnamed ones, as where it does
    // not; for tests and measurements of that case.
    bool namedTemporaries = false;
    // Called at each step of a rewrite in place; for tests that stop a writer there.
    std::function<void(WriteStep)> atStep;
    // For a rewrite in place only: the text written instead of `bytes`, made from the file's
    // present text. It must read as `bytes` to the file's readers, and every state on the way
    // from the old text to it, one page at a time in file order (see PageWrites), must read as
    // the old text or as the new one. Not called when the present text cannot be read.
    std::function<std::string(std::string_view old)> inPlaceText;
};

// One write of a rewrite in place: `bytes` at `at`, all within one page.
struct PageWrite {
    std::size_t at = 0;
    std::string_view bytes;  // a part of the target text
};

// The writes that turn the text `old` into `target`, one page of `pageSize` bytes at a time in
// file order: for each page on which the two differ, the stretch from the first byte that
// differs to the last (bytes beyond the end of `old` always count as different). Linux stops a
// write() to a regular file for a kill only between pages, never inside the copy of a stretch
// that lies within one page, so each of these lands whole or not at all.
std::vector<PageWrite> PageWrites(std::string_view old, std::string_view target,
                                  std::size_t pageSize);

// The size of the pages by which PageWrites splits a rewrite in place.
std::size_t InPlacePageSize();

// Replaces the file's contents with `bytes`. The new text goes to a temporary file in the same
// folder, is flushed to the disk and then renamed over the file, so that when any step fails
// the old file is still there, whole and unchanged, and no temporary file is left behind. The
// temporary file has no name until it is complete where the file system allows that; named
// temporaries that killed runs left beside the file are removed.
// A symbolic link is followed once: the link stays and the file it names is written (created,
// when the link dangles).
// A folder that refuses the temporary file (no right to create files in it, or a sticky folder
// and a file of another user) but holds a writable file gets that file rewritten in place: the
// room for the new text is reserved first without changing what the file shows, so that a full
// disk leaves the old text as it was; then the pages that differ are written one at a time in
// file order (PageWrites), the new text padded with blanks up to the old length, and the
// padding cut off last. A change that lies within one page is thus one write, which a kill
// cannot split: a run stopped at any moment leaves the old text or the new one, followed at
// most by blanks (which the catalogue and the calculation files pass over), never zero bytes or
// the old text's tail. A change that spans pages can be stopped between them and leave the new
// text's first pages before the old text's last ones, unless `options.inPlaceText` gives a text
// whose every such state reads as the old or the new (the catalogue does; settings and
// calculation files are smaller than a page).
// A file that may not be written (read-only, on a read-only file system, or new in a folder
// that refuses new files) counts as CannotCreate.
WriteResult WriteFileSafely(const std::filesystem::path& file, std::string_view bytes);
WriteResult WriteFileSafely(const std::filesystem::path& file, std::string_view bytes,
                            const WriteOptions& options);

// Creates the file with `bytes` only where nothing stands under its name: the text is written
// and flushed under a temporary file first, which then gets the name by a hard link, and a link
// never replaces anything, nor writes through a symbolic link standing there. Exists when the
// name is taken (also by a dangling link, or by a second run at the same moment); a failure
// leaves no file of that name.
WriteResult PlaceNewFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace zelva
