// Any bytes as a catalogue text: the name scan, the list order, the lookups of every listed name
// (plain and through the index) and the removal of every record must hold together.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_index.h"
#include "catalogue/catalogue_text.h"

using namespace zelva;

namespace {

constexpr std::size_t kMostNames = 64;  // keeps one input's work small
constexpr std::string_view kLabels[] = {"Ae", "An", "le", "Ve"};

void Check(bool condition) {
    if (!condition) std::abort();
}

// Only blanks stand between the position and the start of its line (or a byte-order mark that
// opens the text).
bool BeginsALine(std::string_view text, std::size_t pos) {
    std::size_t start = text.substr(0, pos).find_last_of("\r\n");
    if (start != std::string_view::npos) {
        ++start;
    } else {
        start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    }
    return text.substr(start, pos - start).find_first_not_of(" \t") == std::string_view::npos;
}

void CheckScan(std::string_view text, const std::vector<CoreRecordSpan>& records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CoreRecordSpan& r = records[i];
        Check(text[r.open] == '[' && r.nameStart == r.open + 1);
        Check(i == 0 || r.open > records[i - 1].close);
        // Records follow each other without a gap, and each "[" begins a line.
        Check(r.end == (i + 1 < records.size() ? records[i + 1].open : text.size()));
        Check(BeginsALine(text, r.open));
        if (r.close == std::string_view::npos) {
            Check(i + 1 == records.size() && r.name(text).empty());
        } else {
            Check(text[r.close] == ']' && r.name(text).find(']') == std::string_view::npos);
        }
    }
}

void CheckOrder(const std::vector<std::string>& names) {
    const std::vector<std::string> sorted = SortCoreNames(names);
    Check(std::is_permutation(sorted.begin(), sorted.end(), names.begin(), names.end()));
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        Check(!CoreNameLess(sorted[i + 1], sorted[i]));
        Check(!CoreNameLess(sorted[i], sorted[i]));
    }
    for (std::size_t i = 0; i < std::min(sorted.size(), kMostNames); ++i) {
        const int found = FindItemByPrefix(sorted, sorted[i], static_cast<int>(i));
        if (sorted[i].empty()) {
            Check(found == -1);
        } else {
            Check(found >= 0 && StartsWithIgnoringCase(sorted[static_cast<std::size_t>(found)], sorted[i]));
        }
    }
}

// The lookups give values of plain characters only, taken from the core's own record, and the
// index gives the same.
void CheckLookups(std::string_view text, const std::vector<std::string>& names) {
    const CatalogueIndex index(text);
    const CatalogueIndex listed(text, names);
    const std::vector<std::array<std::string, 4>> all = listed.AllCoreValues();
    Check(all.size() == names.size());
    // The finder's list: the same names in list order, with the same data.
    const std::vector<ListedCore> cores = ListCatalogueCores(text);
    const std::vector<std::string> sorted = SortCoreNames(names);
    Check(cores.size() == sorted.size());
    for (std::size_t i = 0; i < std::min(cores.size(), kMostNames); ++i) {
        Check(cores[i].name == sorted[i]);
        for (std::size_t l = 0; l < std::size(kLabels); ++l) {
            Check(cores[i].values[l] == FindCoreValue(text, sorted[i], kLabels[l]));
        }
    }
    for (std::size_t i = 0; i < std::min(names.size(), kMostNames); ++i) {
        const CoreRecord* record = index.RecordOf(names[i]);
        Check(record == nullptr || record->name == names[i]);
        for (std::size_t l = 0; l < std::size(kLabels); ++l) {
            const std::string_view label = kLabels[l];
            const std::string value = FindCoreValue(text, names[i], label);
            Check(index.FindCoreValue(names[i], label) == value && all[i][l] == value);
            // No record, no value; a value lies inside the record's own body.
            Check(record != nullptr || value.empty());
            Check(value.empty() || record->body.find(value) != std::string_view::npos);
            for (char c : value) Check(static_cast<unsigned char>(c) >= 33 && static_cast<unsigned char>(c) <= 127);
            Check(value.size() <= text.size());
        }
    }
}

// Removing a record takes that record's name out of the list and leaves every other one.
void CheckRemovals(std::string_view text, const std::vector<CoreRecordSpan>& records,
                   const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < std::min(records.size(), kMostNames); ++i) {
        std::string after(text);
        const bool removed = RemoveCoreRecord(after, names[i]);
        // The record removed is the first closed one of that name.
        std::size_t first = records.size();
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (records[j].close != std::string_view::npos && names[j] == names[i]) {
                first = j;
                break;
            }
        }
        Check(removed == (first < records.size()));
        if (!removed) {
            Check(after == text);
            continue;
        }
        std::vector<std::string> expected = names;
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(first));
        Check(ScanCoreNames(after) == expected);
        Check(text.substr(0, records[first].open) == std::string_view(after).substr(0, records[first].open));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<CoreRecordSpan> records = ScanCoreRecords(text);
    const std::vector<std::string> names = ScanCoreNames(text);
    Check(records.size() == names.size());
    CheckScan(text, records);
    CheckOrder(names);
    CheckLookups(text, names);
    CheckRemovals(text, records, names);
    return 0;
}
