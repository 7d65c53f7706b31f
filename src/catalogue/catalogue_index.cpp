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

std::vector<ListedCore> ListCatalogueCores(std::string_view text) {
    std::vector<std::string> names = SortCoreNames(ScanCoreNames(text));
    const CatalogueIndex index(text, names);
    std::vector<std::array<std::string, 4>> values = index.AllCoreValues();
    std::vector<ListedCore> cores;
    cores.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        cores.push_back({std::move(names[i]), std::move(values[i])});
    }
    return cores;
}

}  // namespace zelva
