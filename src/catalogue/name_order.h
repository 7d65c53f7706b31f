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

// Compares two core names as a person reads them: a run of digits by its number (T20 < T106 <
// T130-2 < T130-26), everything else by the weights above; names equal so are then compared by
// CompareNameKeys ("T06" and "T6"). Negative, 0 or positive.
int CompareCoreNames(std::string_view a, std::string_view b);

}  // namespace zelva
