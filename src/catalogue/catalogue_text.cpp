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

std::string_view CoreRecordSpan::body(std::string_view text) const {
    if (close == std::string_view::npos) return {};
    return text.substr(close + 1, end - close - 1);
}

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// True when only blanks stand between the position and the start of its line; a byte-order
// mark that opens the text is no character of the first line.
bool BeginsALine(std::string_view text, std::size_t pos) {
    while (pos > 0 && IsBlank(text[pos - 1])) --pos;
    if (pos == kUtf8ByteOrderMark.size() && text.starts_with(kUtf8ByteOrderMark)) return true;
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

// Calls `visit` with each record of the text in text order, until it returns true. The text is
// walked once: each record ends where the search for the next one stops.
template <typename Visit>
void ForEachCoreRecord(std::string_view text, Visit visit) {
    for (std::size_t open = NextRecordOpen(text, 0); open != std::string_view::npos;) {
        const std::size_t close = text.find(']', open + 1);
        const std::size_t next =
            close == std::string_view::npos ? close : NextRecordOpen(text, close + 1);
        const std::size_t end = next == std::string_view::npos ? text.size() : next;
        if (visit(CoreRecordSpan{open, open + 1, close, end})) return;
        open = next;
    }
}

}  // namespace

std::vector<CoreRecordSpan> ScanCoreRecords(std::string_view text) {
    std::vector<CoreRecordSpan> records;
    ForEachCoreRecord(text, [&](const CoreRecordSpan& record) {
        records.push_back(record);
        return false;
    });
    return records;
}

std::vector<std::string> ScanCoreNames(std::string_view text) {
    std::vector<std::string> names;
    ForEachCoreRecord(text, [&](const CoreRecordSpan& record) {
        names.emplace_back(record.name(text));
        return false;
    });
    return names;
}

std::optional<std::string_view> FindCutRecord(std::string_view text) {
    std::optional<std::string_view> cut;
    ForEachCoreRecord(text, [&](const CoreRecordSpan& record) {
        const std::size_t lineEnd =
            std::min(text.find_first_of("\r\n", record.nameStart), text.size());
        if (record.close != std::string_view::npos && record.close < lineEnd) return false;
        cut = text.substr(record.nameStart, lineEnd - record.nameStart);
        return true;
    });
    return cut;
}

bool CoreNameLess(std::string_view a, std::string_view b) {
    const int order = CompareNameKeys(a, b);
    if (order != 0) return order < 0;
    return a < b;  // char_traits<char> compares bytes as unsigned
}

std::vector<std::size_t> CoreNameOrder(std::span<const std::string_view> names) {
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
        const std::string_view name = names[i];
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
    const auto before = [names](const Entry& a, const Entry& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const std::string_view nameA = names[a.index];
        const std::string_view nameB = names[b.index];
        if (const int order = CompareNameKeys(nameA, nameB); order != 0) return order < 0;
        if (const int order = nameA.compare(nameB); order != 0) return order < 0;
        return a.index < b.index;
    };
    // A catalogue kept in order (or one name many times over) is recognised in one pass.
    if (!std::is_sorted(entries.begin(), entries.end(), before)) {
        std::sort(entries.begin(), entries.end(), before);
    }
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].index;
    return order;
}

std::vector<std::string> SortCoreNames(std::vector<std::string> names) {
    std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<std::size_t> order = CoreNameOrder(views);
    // The names take their places in the list itself, one cycle of the order at a time: item j
    // is to hold the name that was at order[j].
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (order[i] == i) continue;
        std::string held = std::move(names[i]);
        std::size_t j = i;
        for (;;) {
            const std::size_t from = order[j];
            order[j] = j;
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

// The position just after the next line break at or after `from` (CR, LF or CR LF each end a
// line), or npos when no line break follows.
std::size_t NextLineStart(std::string_view text, std::size_t from) {
    // A plain walk: find_first_of looks each character up in the set of two.
    std::size_t end = from;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end >= text.size()) return std::string_view::npos;
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
    return end + 1;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

}  // namespace

std::vector<CoreRecord> ScanLookupRecords(std::string_view text) {
    std::vector<CoreRecord> records;
    ForEachCoreRecord(text, [&](const CoreRecordSpan& record) {
        if (record.close != std::string_view::npos) {
            records.push_back({record.name(text), record.body(text)});
        }
        return false;
    });
    return records;
}

namespace {

// Calls found(label, equals) for the first line of the body that holds each label, `equals`
// being the position of its "=", until found returns true.
template <typename Found>
void ForEachLabelLine(std::string_view body, std::span<const std::string_view> labels,
                      Found found) {
    // The rest of the name's own line is no label line.
    for (std::size_t line = NextLineStart(body, 0);
         line != std::string_view::npos && line < body.size(); line = NextLineStart(body, line)) {
        const std::size_t start = SkipBlanks(body, line);
        const std::string_view rest = body.substr(start);
        for (std::size_t l = 0; l < labels.size(); ++l) {
            const std::string_view label = labels[l];
            // Most lines are told apart by their first character.
            if (!label.empty() && (rest.empty() || rest[0] != label[0])) continue;
            if (!rest.starts_with(label)) continue;
            const std::size_t equals = SkipBlanks(body, start + label.size());
            if (equals < body.size() && body[equals] == '=' && found(l, equals)) return;
        }
    }
}

}  // namespace

std::string LabelValue(std::string_view body, std::string_view label) {
    std::string value;
    ForEachLabelLine(body, std::span(&label, 1), [&](std::size_t, std::size_t equals) {
        value = ReadCoreValueAt(body, equals);
        return true;
    });
    return value;
}

template <std::size_t N>
std::array<std::string, N> LabelValues(std::string_view body,
                                       const std::array<std::string_view, N>& labels) {
    std::array<std::string, N> values;
    std::array<bool, N> read{};
    std::size_t left = N;
    ForEachLabelLine(body, labels, [&](std::size_t l, std::size_t equals) {
        if (read[l]) return false;
        read[l] = true;
        values[l] = ReadCoreValueAt(body, equals);
        return --left == 0;
    });
    return values;
}

template std::array<std::string, 4> LabelValues(std::string_view,
                                                const std::array<std::string_view, 4>&);

std::string FindCoreValue(std::string_view text, std::string_view name, std::string_view label) {
    std::string value;
    ForEachCoreRecord(text, [&](const CoreRecordSpan& record) {
        if (record.close == std::string_view::npos || record.name(text) != name) return false;
        value = LabelValue(record.body(text), label);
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

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

bool IsUtf8Catalogue(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) return true;
    const bool high = std::any_of(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return high && IsValidUtf8(text);
}

}  // namespace zelva
