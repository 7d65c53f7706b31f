#pragma once

// Reading a whole file that no other program holds.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zelva {

// The file's bytes, or nothing when it cannot be opened for reading. At most `limit` bytes are
// read; `truncated` (when given) tells whether the file held more.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::size_t limit = static_cast<std::size_t>(-1),
                                         bool* truncated = nullptr);

}  // namespace zelva
