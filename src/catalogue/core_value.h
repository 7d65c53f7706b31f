#pragma once

// The last step of a catalogue lookup, shared by FindCoreValue and the catalogue index.

#include <cstddef>
#include <string>
#include <string_view>

namespace zelva {

// The value that follows the "=" at position `equals` (npos reads from position 0): blanks
// (code 32 only) skipped, then the run of characters with codes 33..127, possibly empty.
std::string ReadCoreValueAt(std::string_view text, std::size_t equals);

}  // namespace zelva
