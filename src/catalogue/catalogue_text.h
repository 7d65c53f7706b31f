#pragma once

// The core catalogue held as one text: the scan of core names, the value lookup, the material
// from a name, and the order of the core list.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelva {

// One "[name]" found by the name scan. `close` is npos when no "]" follows the "[", in which
// case the name is empty and the scan ended there.
struct CoreRecordSpan {
    std::size_t open;       // position of "["
    std::size_t nameStart;  // open + 1
    std::size_t close;      // position of the "]" that ends the name, or npos
    std::string_view name(std::string_view text) const;
};

// The bracketed names of the text, in text order (the core list's scan): from each "[" to the
// next "]"; a "[" without a "]" after it adds one empty name and ends the scan.
std::vector<CoreRecordSpan> ScanCoreRecords(std::string_view text);
std::vector<std::string> ScanCoreNames(std::string_view text);

// The core list's order: alphabetical with letter case ignored (Latin and Cyrillic letters of
// Windows-1251 alike, Latin before Cyrillic, "ё" right after "е"); names that compare equal that
// way are ordered by their bytes, and identical names stay in text order.
bool CoreNameLess(std::string_view a, std::string_view b);
std::vector<std::string> SortCoreNames(std::vector<std::string> names);

// True when `text` begins with `prefix`, letter case ignored as in CoreNameLess.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// The first item that begins with `prefix` (letter case ignored), searching from item `first`
// to the end and then wrapping around to the items before it; -1 when none does or the prefix
// is empty. `first` outside the list searches from item 0.
int FindItemByPrefix(std::span<const std::string> items, std::string_view prefix, int first);

// A core's own record as the lookup reads it: "[name]" whose "[" begins a line (after blanks,
// if any); its body runs from just after the "]" to the next line that begins with "[" (after
// blanks), or to the end of the text.
struct CoreRecord {
    std::string_view name;
    std::string_view body;
};

// The records of the text in text order. A "[" at the start of a line with no "]" after it ends
// the body before it and the scan, as it ends the name scan.
std::vector<CoreRecord> ScanLookupRecords(std::string_view text);

// The value of a label in a record's body: the first line of the body that begins (after blanks)
// with the label, followed by blanks and "="; from just after that "=", blanks (code 32 only)
// skipped, then the run of characters with codes 33..127. Empty when no line of the body has it.
std::string LabelValue(std::string_view body, std::string_view label);

// The value stored under `label` ("Ae", "An", "le", "Ve") for the core `name`: LabelValue in the
// body of the first record whose name equals `name`, letter case mattering. Empty when there is
// no such record. Another core's record is never read, whatever names or values it holds.
std::string FindCoreValue(std::string_view text, std::string_view name, std::string_view label);

// The material code from a name's suffix: "-26" gives 0, "-52" 1, "-8" 2, tested in this
// order as substrings anywhere in the name; nothing when none occurs.
std::optional<int> MaterialCodeFromName(std::string_view name);

}  // namespace zelva
