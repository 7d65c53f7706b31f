#pragma once

// The catalogue text indexed once, so that every core of a large catalogue can be looked up
// without a scan of the whole text per lookup. Its answers are FindCoreValue's, byte for byte,
// including the odd ones (a name found earlier inside another record, a label inside a name,
// a label found nowhere).

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelva {

class CatalogueIndex {
public:
    // Indexes the text's own bracketed names, for lookups by name. `text` must outlive the index.
    explicit CatalogueIndex(std::string_view text);
    // Indexes the given names (the core list, say), for lookups by their place in that list;
    // lookups by name search the text.
    CatalogueIndex(std::string_view text, std::span<const std::string> names);

    std::string_view text() const { return text_; }

    // The position of the first occurrence of `name` in the text (text.find(name)). Indexed names
    // are answered from the index, any other text by a search.
    std::size_t FirstOccurrence(std::string_view name) const;

    // FindCoreValue(text, name, label).
    std::string FindCoreValue(std::string_view name, std::string_view label) const;

    // FindCoreValue of "Ae", "An", "le" and "Ve", in this order, for a name or for the name at
    // place `listed` of the names given to the index.
    std::array<std::string, 4> CoreValues(std::string_view name) const;
    std::array<std::string, 4> CoreValues(std::size_t listed) const;
    // CoreValues of every indexed name, by its place, found in one sweep over the positions.
    std::vector<std::array<std::string, 4>> AllCoreValues() const;

private:
    void IndexLabels();
    std::string ValueAfter(std::size_t nameAt, std::size_t label) const;
    std::array<std::string, 4> CoreValuesAt(std::size_t nameAt) const;

    std::string_view text_;
    // First occurrence of every indexed name, by its place and (for the text's own names) by
    // the name itself, the keys viewing into the text.
    std::vector<std::size_t> listedFirst_;
    std::unordered_map<std::string_view, std::size_t> first_;
    // Sorted positions of "Ae", "An", "le", "Ve" and of "=".
    std::array<std::vector<std::size_t>, 4> labels_;
    std::vector<std::size_t> equals_;
};

// The first occurrence of each pattern in the text (npos when it has none), all found in one
// pass over the text (Aho-Corasick).
std::vector<std::size_t> FindFirstOccurrences(std::string_view text,
                                              const std::vector<std::string_view>& patterns);

}  // namespace zelva
