#include "files/file_reading.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

#include "files/exclusive_file.h"

namespace zelva {
namespace {

// Reads what is left of the file into `out`, up to `limit` bytes in all. False for a read error.
bool ReadInto(int fd, std::string& out, std::size_t limit, bool* truncated) {
    char buffer[65536];
    for (;;) {
        // Ask for one byte past the limit so that a longer file shows itself.
        const std::size_t room = limit - out.size();
        const std::size_t want = room >= sizeof buffer ? sizeof buffer : room + 1;
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        const std::size_t take = std::min(static_cast<std::size_t>(n), limit - out.size());
        out.append(buffer, take);
        if (take < static_cast<std::size_t>(n)) {
            if (truncated != nullptr) *truncated = true;
            return true;
        }
    }
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, std::size_t limit,
                                         bool* truncated) {
    if (truncated != nullptr) *truncated = false;
    const UniqueFd fd = OpenForExclusiveRead(file);
    if (!fd) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::nullopt;

    // A sparse file may claim far more than it holds: the size only guides the first reserve.
    constexpr std::uint64_t kReserveLimit = 4 << 20;
    std::string out;
    try {
        out.reserve(std::min<std::uint64_t>(
            {limit, static_cast<std::uint64_t>(st.st_size), kReserveLimit}));
        if (!ReadInto(fd.get(), out, limit, truncated)) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // too large to hold counts as unreadable
    }
    return out;
}

}  // namespace zelva
