#include "catalogue/catalogue_index.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "catalogue/catalogue_text.h"
#include "catalogue/core_value.h"

namespace zelva {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::array<std::string_view, 4> kLabels = {"Ae", "An", "le", "Ve"};
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// A trie of the patterns with failure links. The trie is built level by level from the sorted
// patterns, so the children of a node lie next to each other, ordered by their byte.
class Automaton {
public:
    explicit Automaton(const std::vector<std::string_view>& sorted) { Build(sorted); }

    // Reports (pattern, end position + 1) for the first time each node that ends a pattern is
    // reached, walking the text once.
    template <typename Report>
    void Scan(std::string_view text, Report report) const {
        std::vector<bool> done(nodes_.size(), false);
        std::uint32_t state = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            state = Step(state, static_cast<unsigned char>(text[i]));
            // Every pattern ending here lies on the failure chain of the state. A node already
            // passed once had its chain reported then, at an earlier position.
            for (std::uint32_t u = state; u != 0 && !done[u]; u = nodes_[u].fail) {
                done[u] = true;
                if (nodes_[u].pattern != kNone) report(nodes_[u].pattern, i + 1);
            }
        }
    }

private:
    struct Node {
        std::uint32_t firstChild = 0;
        std::uint32_t childCount = 0;
        std::uint32_t fail = 0;
        std::uint32_t pattern = kNone;  // index of the pattern that ends here
        unsigned char byte = 0;
    };

    std::uint32_t Child(std::uint32_t node, unsigned char c) const {
        if (node == 0) return root_[c];
        const Node& n = nodes_[node];
        const auto begin = nodes_.begin() + n.firstChild;
        const auto end = begin + n.childCount;
        const auto it = std::lower_bound(begin, end, c, [](const Node& x, unsigned char b) { return x.byte < b; });
        return it != end && it->byte == c ? static_cast<std::uint32_t>(it - nodes_.begin()) : kNone;
    }

    std::uint32_t Step(std::uint32_t state, unsigned char c) const {
        for (;;) {
            const std::uint32_t next = Child(state, c);
            if (next != kNone) return next;
            if (state == 0) return 0;
            state = nodes_[state].fail;
        }
    }

    void Build(const std::vector<std::string_view>& sorted) {
        struct Range {
            std::size_t lo, hi;  // the patterns below the node
        };
        root_.fill(kNone);
        // One node per byte of a pattern beyond what it shares with the one before, and the root.
        std::size_t count = 1;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            std::size_t shared = 0;
            if (i > 0) {
                const std::string_view a = sorted[i - 1], b = sorted[i];
                while (shared < a.size() && shared < b.size() && a[shared] == b[shared]) ++shared;
            }
            count += sorted[i].size() - shared;
        }
        nodes_.reserve(count);
        std::vector<Range> ranges;
        ranges.reserve(count);
        nodes_.emplace_back();
        ranges.push_back({0, sorted.size()});
        // Breadth first: the nodes of depth d are split by their pattern's byte at d.
        for (std::size_t node = 0, depth = 0, levelEnd = 1; node < nodes_.size(); ++node) {
            if (node == levelEnd) {
                ++depth;
                levelEnd = nodes_.size();
            }
            std::size_t lo = ranges[node].lo;
            const std::size_t hi = ranges[node].hi;
            if (lo < hi && sorted[lo].size() == depth) nodes_[node].pattern = static_cast<std::uint32_t>(lo);
            while (lo < hi && sorted[lo].size() == depth) ++lo;  // equal patterns: the first one
            nodes_[node].firstChild = static_cast<std::uint32_t>(nodes_.size());
            while (lo < hi) {
                const auto byte = static_cast<unsigned char>(sorted[lo][depth]);
                std::size_t end = lo;
                while (end < hi && static_cast<unsigned char>(sorted[end][depth]) == byte) ++end;
                Node child;
                child.byte = byte;
                nodes_.push_back(child);
                ranges.push_back({lo, end});
                lo = end;
            }
            nodes_[node].childCount = static_cast<std::uint32_t>(nodes_.size()) - nodes_[node].firstChild;
        }
        for (std::uint32_t i = 0; i < nodes_[0].childCount; ++i) {
            root_[nodes_[1 + i].byte] = 1 + i;
        }
        // Failure links, again breadth first: a node's parent is always handled before it.
        for (std::uint32_t node = 0; node < nodes_.size(); ++node) {
            const Node& n = nodes_[node];
            for (std::uint32_t c = n.firstChild; c < n.firstChild + n.childCount; ++c) {
                nodes_[c].fail = node == 0 ? 0 : Step(n.fail, nodes_[c].byte);
            }
        }
    }

    std::vector<Node> nodes_;
    std::array<std::uint32_t, 256> root_{};
};

}  // namespace

std::vector<std::size_t> FindFirstOccurrences(std::string_view text,
                                              const std::vector<std::string_view>& patterns) {
    std::vector<std::size_t> first(patterns.size(), npos);
    // The empty text occurs at position 0, like text.find("") has it.
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i].empty()) {
            first[i] = 0;
        } else {
            order.push_back(i);
        }
    }
    if (order.empty() || text.size() >= kNone) {
        for (const std::uint32_t i : order) first[i] = text.find(patterns[i]);
        return first;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return patterns[a] < patterns[b]; });
    std::vector<std::string_view> sorted;
    sorted.reserve(order.size());
    for (const std::uint32_t i : order) sorted.push_back(patterns[i]);
    const Automaton automaton(sorted);

    // Equal patterns share one node; the node names the first of them in sorted order.
    std::vector<std::size_t> found(sorted.size(), npos);
    automaton.Scan(text, [&](std::uint32_t s, std::size_t end) { found[s] = end - sorted[s].size(); });
    for (std::size_t s = 0; s < sorted.size(); ++s) {
        const bool same = s > 0 && sorted[s] == sorted[s - 1];
        if (same) found[s] = found[s - 1];
        first[order[s]] = found[s];
    }
    return first;
}

CatalogueIndex::CatalogueIndex(std::string_view text) : text_(text) {
    std::vector<std::string_view> names;
    for (const CoreRecordSpan& record : ScanCoreRecords(text)) names.push_back(record.name(text));
    listedFirst_ = FindFirstOccurrences(text, names);
    first_.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) first_.emplace(names[i], listedFirst_[i]);
    IndexLabels();
}

CatalogueIndex::CatalogueIndex(std::string_view text, std::span<const std::string> names)
    : text_(text) {
    listedFirst_ = FindFirstOccurrences(text, std::vector<std::string_view>(names.begin(), names.end()));
    IndexLabels();
}

void CatalogueIndex::IndexLabels() {
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '=') equals_.push_back(i);
        if (i + 1 == text_.size()) break;
        for (std::size_t l = 0; l < kLabels.size(); ++l) {
            if (text_[i] == kLabels[l][0] && text_[i + 1] == kLabels[l][1]) labels_[l].push_back(i);
        }
    }
}

std::size_t CatalogueIndex::FirstOccurrence(std::string_view name) const {
    const auto it = first_.find(name);
    return it != first_.end() ? it->second : text_.find(name);
}

std::string CatalogueIndex::ValueAfter(std::size_t nameAt, std::size_t label) const {
    std::size_t k = npos;
    if (nameAt != npos) {
        const std::vector<std::size_t>& positions = labels_[label];
        const auto it = std::lower_bound(positions.begin(), positions.end(), nameAt);
        if (it != positions.end()) k = *it;
    }
    std::size_t e = npos;
    if (k != npos) {
        const auto it = std::lower_bound(equals_.begin(), equals_.end(), k);
        if (it != equals_.end()) e = *it;
    }
    return ReadCoreValueAt(text_, e);
}

std::string CatalogueIndex::FindCoreValue(std::string_view name, std::string_view label) const {
    const std::size_t n = FirstOccurrence(name);
    const auto known = std::find(kLabels.begin(), kLabels.end(), label);
    if (known != kLabels.end()) return ValueAfter(n, static_cast<std::size_t>(known - kLabels.begin()));
    // Any other label is searched for.
    const std::size_t k = n == npos ? npos : text_.find(label, n);
    return ReadCoreValueAt(text_, k == npos ? npos : text_.find('=', k));
}

std::array<std::string, 4> CatalogueIndex::CoreValuesAt(std::size_t nameAt) const {
    return {ValueAfter(nameAt, 0), ValueAfter(nameAt, 1), ValueAfter(nameAt, 2), ValueAfter(nameAt, 3)};
}

std::array<std::string, 4> CatalogueIndex::CoreValues(std::string_view name) const {
    return CoreValuesAt(FirstOccurrence(name));
}

std::array<std::string, 4> CatalogueIndex::CoreValues(std::size_t listed) const {
    return CoreValuesAt(listedFirst_.at(listed));
}

std::vector<std::array<std::string, 4>> CatalogueIndex::AllCoreValues() const {
    std::vector<std::array<std::string, 4>> values(listedFirst_.size());
    // By the place where each name first occurs: the label and "=" that follow it then lie
    // further on from one name to the next, so each list of positions is walked once.
    std::vector<std::size_t> order(listedFirst_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return listedFirst_[a] < listedFirst_[b]; });
    for (std::size_t label = 0; label < kLabels.size(); ++label) {
        const std::vector<std::size_t>& positions = labels_[label];
        std::size_t p = 0, q = 0;
        for (const std::size_t name : order) {
            const std::size_t n = listedFirst_[name];
            std::size_t e = npos;
            if (n != npos) {
                while (p < positions.size() && positions[p] < n) ++p;
                if (p < positions.size()) {
                    while (q < equals_.size() && equals_[q] < positions[p]) ++q;
                    if (q < equals_.size()) e = equals_[q];
                }
            }
            values[name][label] = ReadCoreValueAt(text_, e);
        }
    }
    return values;
}

}  // namespace zelva
