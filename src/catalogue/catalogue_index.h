#pragma once

// The catalogue text indexed once, so that every core of a large catalogue can be looked up
// without a scan of the whole text per lookup. Its answers are FindCoreValue's, byte for byte,
// including the odd ones (a name found earlier inside another record, a label inside a name,
// a label found nowhere).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelva {

class CatalogueIndex {
public:
    // `text` must outlive the index.
    explicit CatalogueIndex(std::string_view text);

    std::string_view text() const { return text_; }

    // The position of the first occurrence of `name` in the text (text.find(name)). Names of the
    // core list are answered from the index, any other text by a search.
    std::size_t FirstOccurrence(std::string_view name) const;

    // FindCoreValue(text, name, label).
    std::string FindCoreValue(std::string_view name, std::string_view label) const;

    // FindCoreValue of "Ae", "An", "le" and "Ve" for the name, in this order.
    std::array<std::string, 4> CoreValues(std::string_view name) const;

private:
    std::size_t LabelAtOrAfter(std::string_view label, std::size_t from) const;
    std::string ValueAfter(std::size_t nameAt, std::string_view label) const;

    std::string_view text_;
    // First occurrence of every bracketed name of the text (keys view into the text).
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
