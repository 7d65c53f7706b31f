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
    std::array<std::string, 4> values;
    if (record == kNoRecord) return values;
    for (std::size_t l = 0; l < kLabels.size(); ++l) values[l] = LabelValue(records_[record].body, kLabels[l]);
    return values;
}

std::array<std::string, 4> CatalogueIndex::CoreValues(std::string_view name) const {
    return ValuesOf(RecordIndex(name));
}

std::array<std::string, 4> CatalogueIndex::CoreValues(std::size_t listed) const {
    return ValuesOf(listed_.at(listed));
}

std::vector<std::array<std::string, 4>> CatalogueIndex::AllCoreValues() const {
    std::vector<std::array<std::string, 4>> values;
    values.reserve(listed_.size());
    for (const std::size_t record : listed_) values.push_back(ValuesOf(record));
    return values;
}

}  // namespace zelva
