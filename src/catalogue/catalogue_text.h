#pragma once

// The core catalogue held as one text: the scan of core names, the value lookup, the material
// from a name, and the order of the core list.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/cp1251.h"

namespace zelva {

// A record of the catalogue: a "[" that begins a line (after blanks, if any; a byte-order mark
// at the start of the text counts for nothing), its name up to the next "]", and its body from
// just after that "]" to the next "[" that begins a line, or to the end of the text. A "[" inside
// a line (a note, a value, a name) begins no record. The list, the lookups, the removal and the
// test for a name that stands already all see these records and no others.
//
// `close` is npos when no "]" follows the "[": the name is then empty, the record has no body
// and is the last one.
struct CoreRecordSpan {
    std::size_t open;       // position of "["
    std::size_t nameStart;  // open + 1
    std::size_t close;      // position of the "]" that ends the name, or npos
    std::size_t end;        // position of the next record's "[", or the size of the text
    std::string_view name(std::string_view text) const;
    std::string_view body(std::string_view text) const;
};

// The records of the text, in text order (the core list's scan).
std::vector<CoreRecordSpan> ScanCoreRecords(std::string_view text);
// Their names in text order; a record whose "[" has no "]" after it gives an empty name.
std::vector<std::string> ScanCoreNames(std::string_view text);

// The first record whose name does not end on its own line: its "]" is missing, or stands on a
// later line, so that the records in between are taken into its name. What follows its "[" on
// that line; nothing when every record is whole.
std::optional<std::string_view> FindCutRecord(std::string_view text);

// The core list's order: alphabetical with letter case ignored (Latin and Cyrillic letters of
// Windows-1251 alike, Latin before Cyrillic, "ё" right after "е"); names that compare equal that
// way are ordered by their bytes, and identical names stay in text order.
bool CoreNameLess(std::string_view a, std::string_view b);
std::vector<std::string> SortCoreNames(std::vector<std::string> names);
// The places of the names in that order: item k of the list is names[order[k]].
std::vector<std::size_t> CoreNameOrder(std::span<const std::string_view> names);

// True when `text` begins with `prefix`, letter case ignored as in CoreNameLess.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// The first item that begins with `prefix` (letter case ignored), searching from item `first`
// to the end and then wrapping around to the items before it; -1 when none does or the prefix
// is empty. `first` outside the list searches from item 0.
int FindItemByPrefix(std::span<const std::string> items, std::string_view prefix, int first);

// A record with its name closed, as the lookup reads it.
struct CoreRecord {
    std::string_view name;
    std::string_view body;
};

// The records of ScanCoreRecords that have a "]", in text order.
std::vector<CoreRecord> ScanLookupRecords(std::string_view text);

// The value of a label in a record's body: the first line of the body that begins (after blanks)
// with the label, followed by blanks and "="; from just after that "=", blanks (code 32 only)
// skipped, then the run of characters with codes 33..127. Empty when no line of the body has it.
std::string LabelValue(std::string_view body, std::string_view label);

// LabelValue of each of the labels, read in one pass over the body.
template <std::size_t N>
std::array<std::string, N> LabelValues(std::string_view body,
                                       const std::array<std::string_view, N>& labels);

// The value stored under `label` ("Ae", "An", "le", "Ve") for the core `name`: LabelValue in the
// body of the first record whose name equals `name`, letter case mattering. Empty when there is
// no such record. Another core's record is never read, whatever names or values it holds.
std::string FindCoreValue(std::string_view text, std::string_view name, std::string_view label);

// The material code from a name's suffix: "-26" gives 0, "-52" 1, "-8" 2, tested in this
// order as substrings anywhere in the name; nothing when none occurs.
std::optional<int> MaterialCodeFromName(std::string_view name);

// True when every byte of the text belongs to a well-formed UTF-8 sequence (no overlong forms,
// no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// True when the catalogue text is written in UTF-8 rather than in Windows-1251: it opens with
// UTF-8's byte-order mark, or it holds bytes of 128 or more and all of them form UTF-8
// sequences, which Russian text in Windows-1251 practically never does.
bool IsUtf8Catalogue(std::string_view text);

// Shown (title "Внимание!") when the catalogue is not Windows-1251 text.
inline constexpr std::string_view kCatalogueNotWindows1251Message =
    "Файл базы данных сердечников записан не в кодировке Windows-1251 (похоже, в UTF-8): "
    "русские буквы в названиях сердечников будут показаны неверно. Сохраните файл в "
    "кодировке Windows-1251."_w1251;

}  // namespace zelva
