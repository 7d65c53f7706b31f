#pragma once

// The catalogue text indexed once, so that every core of a large catalogue can be looked up
// without a scan of the whole text per lookup. Its answers are FindCoreValue's, byte for byte.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue_text.h"

namespace zelva {

class CatalogueIndex {
public:
    // Indexes the text's records, for lookups by name. `text` must outlive the index.
    explicit CatalogueIndex(std::string_view text);
    // The same, and the given names (the core list, say) for lookups by their place in that list.
    CatalogueIndex(std::string_view text, std::span<const std::string> names);

    std::string_view text() const { return text_; }

    // The first record of that name, or nullptr when the text has none.
    const CoreRecord* RecordOf(std::string_view name) const;

    // FindCoreValue(text, name, label).
    std::string FindCoreValue(std::string_view name, std::string_view label) const;

    // FindCoreValue of "Ae", "An", "le" and "Ve", in this order, for a name or for the name at
    // place `listed` of the names given to the index.
    std::array<std::string, 4> CoreValues(std::string_view name) const;
    std::array<std::string, 4> CoreValues(std::size_t listed) const;
    // CoreValues of every listed name, by its place; each record's data are read once.
    std::vector<std::array<std::string, 4>> AllCoreValues() const;

private:
    static constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);
    std::array<std::string, 4> ValuesOf(std::size_t record) const;
    std::size_t RecordIndex(std::string_view name) const;

    std::string_view text_;
    std::vector<CoreRecord> records_;
    // The place in records_ of the first record of each name, the keys viewing into the text.
    std::unordered_map<std::string_view, std::size_t> byName_;
    std::vector<std::size_t> listed_;
};

// A name of the core list as it stands in the text, with the body of the record that a lookup
// of the name reads (the first of its records that has its "]"), if there is one, and the
// number of times it stands in the list: identical names stand together and share that record.
struct ListedName {
    std::string_view name;
    std::string_view body;
    bool found = false;     // a record of the name has its "]"; else every datum reads empty
    std::size_t count = 1;  // items of the list with this name, one after another
};

// The core list of the text (SortCoreNames of ScanCoreNames) as views into the text, in list
// order, each run of identical names once; no name or datum is copied.
std::vector<ListedName> ListCatalogueNames(std::string_view text);

// The four data ("Ae", "An", "le", "Ve") of a listed name, as FindCoreValue reads them.
std::array<std::string, 4> ListedValues(const ListedName& listed);

// One item of the core list with its four data.
struct ListedCore {
    std::string name;
    std::array<std::string, 4> values;  // FindCoreValue of "Ae", "An", "le" and "Ve"
};

// The core list of the text (SortCoreNames of ScanCoreNames) with the four data of each name,
// in list order. The text is scanned once and each record's data are read once, however often
// its name stands in the list: the time grows with the size of the text, not with the number of
// names times the size of their records.
std::vector<ListedCore> ListCatalogueCores(std::string_view text);

}  // namespace zelva
