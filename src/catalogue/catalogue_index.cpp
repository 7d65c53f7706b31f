#include "catalogue/catalogue_index.h"

namespace zelva {
namespace {

constexpr std::array<std::string_view, 4> kLabels = {"Ae", "An", "le", "Ve"};

}  // namespace

CatalogueIndex::CatalogueIndex(std::string_view text)
    : text_(text), records_(ScanLookupRecords(text)) {
    byName_.reserve(records_.size());
    // emplace keeps the first record of a name that stands twice.
    for (std::size_t i = 0; i < records_.size(); ++i) byName_.emplace(records_[i].name, i);
}

CatalogueIndex::CatalogueIndex(std::string_view text, std::span<const std::string> names)
    : CatalogueIndex(text) {
    listed_.reserve(names.size());
    for (const std::string& name : names) listed_.push_back(RecordIndex(name));
}

std::size_t CatalogueIndex::RecordIndex(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? kNoRecord : it->second;
}

const CoreRecord* CatalogueIndex::RecordOf(std::string_view name) const {
    const std::size_t i = RecordIndex(name);
    return i == kNoRecord ? nullptr : &records_[i];
}

std::string CatalogueIndex::FindCoreValue(std::string_view name, std::string_view label) const {
    const CoreRecord* record = RecordOf(name);
    return record == nullptr ? std::string() : LabelValue(record->body, label);
}

std::array<std::string, 4> CatalogueIndex::ValuesOf(std::size_t record) const {
    if (record == kNoRecord) return {};
    return LabelValues(records_[record].body, kLabels);
}

std::array<std::string, 4> CatalogueIndex::CoreValues(std::string_view name) const {
    return ValuesOf(RecordIndex(name));
}

std::array<std::string, 4> CatalogueIndex::CoreValues(std::size_t listed) const {
    return ValuesOf(listed_.at(listed));
}

std::vector<std::array<std::string, 4>> CatalogueIndex::AllCoreValues() const {
    // A name that stands many times (a catalogue of empty records "[]", say) shares its first
    // record, whose body may be long: its data are read the first time only.
    std::vector<std::array<std::string, 4>> values;
    values.reserve(listed_.size());
    std::vector<std::size_t> readAt(records_.size(), kNoRecord);
    for (const std::size_t record : listed_) {
        if (record == kNoRecord) {
            values.emplace_back();
        } else if (readAt[record] != kNoRecord) {
            values.push_back(values[readAt[record]]);
        } else {
            readAt[record] = values.size();
            values.push_back(ValuesOf(record));
        }
    }
    return values;
}

std::vector<ListedName> ListCatalogueNames(std::string_view text) {
    const std::vector<CoreRecordSpan> records = ScanCoreRecords(text);
    std::vector<std::string_view> names(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) names[i] = records[i].name(text);
    const std::vector<std::size_t> order = CoreNameOrder(names);
    // Identical names stand together in the list, in text order; a lookup of that name finds the
    // first of their records that has its "]" (a record without one is named "" in the list), so
    // its body serves them all.
    std::vector<ListedName> listed;
    for (std::size_t first = 0; first < order.size();) {
        const std::string_view name = names[order[first]];
        std::size_t end = first + 1;
        while (end < order.size() && names[order[end]] == name) ++end;
        ListedName entry{name, {}, false, end - first};
        for (std::size_t k = first; k < end; ++k) {
            const CoreRecordSpan& record = records[order[k]];
            if (record.close != std::string_view::npos) {
                entry.body = record.body(text);
                entry.found = true;
                break;
            }
        }
        listed.push_back(entry);
        first = end;
    }
    return listed;
}

std::array<std::string, 4> ListedValues(const ListedName& listed) {
    if (!listed.found) return {};
    return LabelValues(listed.body, kLabels);
}

std::vector<ListedCore> ListCatalogueCores(std::string_view text) {
    const std::vector<ListedName> names = ListCatalogueNames(text);
    std::size_t count = 0;
    for (const ListedName& listed : names) count += listed.count;
    std::vector<ListedCore> cores;
    cores.reserve(count);
    for (const ListedName& listed : names) {
        // The data of a record are read once, however often its name stands in the list.
        cores.insert(cores.end(), listed.count,
                     ListedCore{std::string(listed.name), ListedValues(listed)});
    }
    return cores;
}

}  // namespace zelva
