/*
 * Gives each Windows-1251 byte a sort weight that ignores letter case, and compares names by those
 * weights. The weights are built once, at compile time, into a 256-entry table that NameSortKey
 * reads. CompareNameKeys compares names weight by weight. CompareCoreNames also compares runs of
 * digits by their value, and falls back to CompareNameKeys when every piece ties.
 */
#include "catalogue/name_order.h"

#include <array>

#include "calc/cp1251.h"

namespace zelva {
namespace {

// Latin letters of either case weigh from 0x100 up, Cyrillic letters from 0x200 up, and other
// bytes their own value, so digits and punctuation come first; е weighs 0x20A, ё 0x20B and ж
// 0x20C.
constexpr std::uint16_t WeightOf(unsigned char byte) {
    if (byte >= 'A' && byte <= 'Z') return static_cast<std::uint16_t>(0x100 + (byte - 'A'));
    if (byte >= 'a' && byte <= 'z') return static_cast<std::uint16_t>(0x100 + (byte - 'a'));
    char32_t cp = CodePointFromCp1251(static_cast<char>(byte));
    if (cp >= 0x410 && cp <= 0x42F)
        cp += 0x20;  // А..Я
    else if (cp >= 0x400 && cp <= 0x40F)
        cp += 0x50;  // Ё, Ђ, Ѓ, Є, ...
    else if (cp == 0x490)
        cp = 0x491;                    // Ґ
    if (cp >= 0x430 && cp <= 0x44F) {  // а..я, leaving room for ё after е
        return static_cast<std::uint16_t>(0x200 + 2 * (cp - 0x430));
    }
    if (cp == 0x451) return static_cast<std::uint16_t>(0x200 + 2 * 5 + 1);  // ё
    if (cp >= 0x450 && cp <= 0x45F) return static_cast<std::uint16_t>(0x300 + (cp - 0x450));
    if (cp == 0x491) return 0x3FF;
    return byte;
}

constexpr std::array<std::uint16_t, 256> kWeights = [] {
    std::array<std::uint16_t, 256> weights{};
    for (int b = 0; b < 256; ++b)
        weights[static_cast<std::size_t>(b)] = WeightOf(static_cast<unsigned char>(b));
    return weights;
}();

// Every weight must fit in kNameSortKeyBits, since CoreNameOrder packs six of them into one 64-bit
// word.
static_assert([] {
    for (const std::uint16_t weight : kWeights) {
        if (weight >= (1u << kNameSortKeyBits)) return false;
    }
    return true;
}());

}  // namespace

std::uint16_t NameSortKey(char byte) {
    return kWeights[static_cast<unsigned char>(byte)];
}

int CompareNameKeys(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int wa = NameSortKey(a[i]);
        const int wb = NameSortKey(b[i]);
        if (wa != wb) return wa - wb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareCoreNames(std::string_view a, std::string_view b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Two numbers: leading zeros aside, the longer is larger, else the first digit that
            // differs decides.
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            const std::size_t startA = i;
            const std::size_t startB = j;
            while (i < a.size() && digit(a[i])) ++i;
            while (j < b.size() && digit(b[j])) ++j;
            // For example, "E8" against "E10": the runs have one and two digits, so "E8" comes
            // first.
            if (i - startA != j - startB) return i - startA < j - startB ? -1 : 1;
            const int order = a.substr(startA, i - startA).compare(b.substr(startB, j - startB));
            if (order != 0) return order;
            continue;
        }
        const int wa = NameSortKey(a[i++]);
        const int wb = NameSortKey(b[j++]);
        if (wa != wb) return wa - wb;
    }
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Names whose pieces all tie, such as "E07" and "E7", are ordered by their weights in full:
    // '0' weighs less than '7', so "E07" comes first.
    return CompareNameKeys(a, b);
}

}  // namespace zelva
