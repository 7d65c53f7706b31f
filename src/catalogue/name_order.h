#pragma once

// The core list's letter order over Windows-1251 bytes.

#include <cstdint>
#include <string_view>

namespace zelva {

// The weight of a byte in the core list's order. Upper- and lower-case forms of a letter weigh
// the same; other bytes weigh differently from each other. Non-letters keep their byte order,
// Latin letters follow in alphabet order, and Cyrillic letters come last: the Russian alphabet
// with "ё" right after "е", then the other Cyrillic letters of the code page.
std::uint16_t NameSortKey(char byte);

// Every weight fits in this many bits.
inline constexpr unsigned kNameSortKeyBits = 10;

// Compares two names by their weights only: negative, 0 or positive.
int CompareNameKeys(std::string_view a, std::string_view b);

}  // namespace zelva
