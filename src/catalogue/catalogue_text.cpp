#include "catalogue/catalogue_text.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/core_value.h"
#include "catalogue/name_order.h"

namespace zelva {

std::string_view CoreRecordSpan::name(std::string_view text) const {
    if (close == std::string_view::npos) return {};
    return text.substr(nameStart, close - nameStart);
}

namespace {

// Calls `visit` with each "[name]" of the text in text order, as ScanCoreRecords lists them.
template <typename Visit>
void ForEachCoreRecord(std::string_view text, Visit visit) {
    std::size_t p = 0;
    for (;;) {
        const std::size_t open = text.find('[', p);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(']', open + 1);
        visit(CoreRecordSpan{open, open + 1, close});
        if (close == std::string_view::npos) break;
        p = close;
    }
}

}  // namespace

std::vector<CoreRecordSpan> ScanCoreRecords(std::string_view text) {
    std::vector<CoreRecordSpan> records;
    ForEachCoreRecord(text, [&](const CoreRecordSpan& record) { records.push_back(record); });
    return records;
}

std::vector<std::string> ScanCoreNames(std::string_view text) {
    // At most one name for each "[": counted first, so that the list is made once.
    std::vector<std::string> names;
    std::size_t opens = 0;
    for (std::size_t p = text.find('['); p != std::string_view::npos; p = text.find('[', p + 1)) {
        ++opens;
    }
    names.reserve(opens);
    ForEachCoreRecord(text,
                      [&](const CoreRecordSpan& record) { names.emplace_back(record.name(text)); });
    return names;
}

bool CoreNameLess(std::string_view a, std::string_view b) {
    const int order = CompareNameKeys(a, b);
    if (order != 0) return order < 0;
    return a < b;  // char_traits<char> compares bytes as unsigned
}

std::vector<std::string> SortCoreNames(std::vector<std::string> names) {
    // Each name's first twelve weights are packed once, six weights to a word, high weight
    // first, with 0 past the name's end: where two heads differ, their order is the order of
    // CompareNameKeys, so most names are placed by comparing two words. Names whose heads agree
    // are compared in full, then by their bytes, then by their places, which keeps identical
    // names in text order.
    constexpr std::size_t kWeightsPerWord = 6;
    static_assert(kWeightsPerWord * kNameSortKeyBits <= 64);
    struct Entry {
        std::uint64_t head[2];
        std::size_t index;
    };
    std::vector<Entry> entries(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        Entry& entry = entries[i];
        for (std::size_t word = 0; word < 2; ++word) {
            std::uint64_t packed = 0;
            for (std::size_t k = word * kWeightsPerWord; k < (word + 1) * kWeightsPerWord; ++k) {
                packed =
                    (packed << kNameSortKeyBits) | (k < name.size() ? NameSortKey(name[k]) : 0u);
            }
            entry.head[word] = packed;
        }
        entry.index = i;
    }
    std::sort(entries.begin(), entries.end(), [&names](const Entry& a, const Entry& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const std::string& nameA = names[a.index];
        const std::string& nameB = names[b.index];
        if (const int order = CompareNameKeys(nameA, nameB); order != 0) return order < 0;
        if (const int order = nameA.compare(nameB); order != 0) return order < 0;
        return a.index < b.index;
    });
    // The names take their places in the list itself, one cycle of the order at a time: item j
    // is to hold the name that was at entries[j].index.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (entries[i].index == i) continue;
        std::string held = std::move(names[i]);
        std::size_t j = i;
        for (;;) {
            const std::size_t from = entries[j].index;
            entries[j].index = j;
            if (from == i) {
                names[j] = std::move(held);
                break;
            }
            names[j] = std::move(names[from]);
            j = from;
        }
    }
    return names;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (NameSortKey(text[i]) != NameSortKey(prefix[i])) return false;
    }
    return true;
}

int FindItemByPrefix(std::span<const std::string> items, std::string_view prefix, int first) {
    const int count = static_cast<int>(items.size());
    if (prefix.empty() || count == 0) return -1;
    if (first < 0 || first >= count) first = 0;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (StartsWithIgnoringCase(items[static_cast<std::size_t>(index)], prefix)) return index;
    }
    return -1;
}

std::string ReadCoreValueAt(std::string_view text, std::size_t equals) {
    std::size_t i = equals == std::string_view::npos ? 0 : equals + 1;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 33 || c > 127) break;
        ++i;
    }
    return std::string(text.substr(start, i - start));
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The position just after the next line break at or after `from` (CR, LF or CR LF each end a
// line), or npos when no line break follows.
std::size_t NextLineStart(std::string_view text, std::size_t from) {
    const std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) return end;
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
    return end + 1;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

// True when only blanks stand between the position and the start of its line.
bool BeginsALine(std::string_view text, std::size_t pos) {
    while (pos > 0 && IsBlank(text[pos - 1])) --pos;
    return pos == 0 || text[pos - 1] == '\n' || text[pos - 1] == '\r';
}

// The first "[" at or after `from` that begins a line, or npos.
std::size_t NextRecordOpen(std::string_view text, std::size_t from) {
    for (std::size_t open = text.find('[', from); open != std::string_view::npos;
         open = text.find('[', open + 1)) {
        if (BeginsALine(text, open)) return open;
    }
    return std::string_view::npos;
}

// The body of the record whose name ends at `close`, up to the next record's "[" at `next`.
std::string_view BodyOf(std::string_view text, std::size_t close, std::size_t next) {
    return next == std::string_view::npos ? text.substr(close + 1) : text.substr(close + 1, next - close - 1);
}

// Calls visit(name, body) for each record whose "[" begins a line, in text order, until it
// returns true.
template <typename Visit>
void VisitLookupRecords(std::string_view text, Visit visit) {
    for (std::size_t open = NextRecordOpen(text, 0); open != std::string_view::npos;) {
        const std::size_t close = text.find(']', open + 1);
        if (close == std::string_view::npos) break;
        const std::size_t next = NextRecordOpen(text, close + 1);
        if (visit(text.substr(open + 1, close - open - 1), BodyOf(text, close, next))) return;
        open = next;
    }
}

}  // namespace

std::vector<CoreRecord> ScanLookupRecords(std::string_view text) {
    std::vector<CoreRecord> records;
    VisitLookupRecords(text, [&](std::string_view name, std::string_view body) {
        records.push_back({name, body});
        return false;
    });
    return records;
}

std::string LabelValue(std::string_view body, std::string_view label) {
    // The rest of the name's own line is no label line.
    for (std::size_t line = NextLineStart(body, 0); line != std::string_view::npos && line < body.size();
         line = NextLineStart(body, line)) {
        const std::size_t start = SkipBlanks(body, line);
        if (body.compare(start, label.size(), label) != 0) continue;
        const std::size_t equals = SkipBlanks(body, start + label.size());
        if (equals < body.size() && body[equals] == '=') return ReadCoreValueAt(body, equals);
    }
    return {};
}

std::string FindCoreValue(std::string_view text, std::string_view name, std::string_view label) {
    std::string value;
    VisitLookupRecords(text, [&](std::string_view recordName, std::string_view body) {
        if (recordName != name) return false;
        value = LabelValue(body, label);
        return true;
    });
    return value;
}

std::optional<int> MaterialCodeFromName(std::string_view name) {
    if (name.find("-26") != std::string_view::npos) return 0;
    if (name.find("-52") != std::string_view::npos) return 1;
    if (name.find("-8") != std::string_view::npos) return 2;
    return std::nullopt;
}

}  // namespace zelva
