#include "catalogue/catalogue_edit.h"

#include <algorithm>
#include <vector>

#include "catalogue/catalogue_text.h"

namespace zelva {

std::string BuildCoreRecord(std::string_view name, const DesignSheet& sheet) {
    std::string record;
    record.reserve(name.size() + sheet.CoreArea.size() + sheet.WindowArea.size() +
                   sheet.PathLength.size() + sheet.CoreVolume.size() + 32);
    record.append("[").append(name).append("]\r\n");
    record.append("Ae = ").append(sheet.CoreArea).append("\r\n");
    record.append("An = ").append(sheet.WindowArea).append("\r\n");
    record.append("le = ").append(sheet.PathLength).append("\r\n");
    record.append("Ve = ").append(sheet.CoreVolume).append("\r\n");
    record.append("\r\n");
    return record;
}

std::string AppendMaterialSuffixes(std::string name, std::string_view materialText) {
    for (const std::string_view suffix : {"-26", "-52", "-8"}) {
        if (materialText.find(suffix) != std::string_view::npos) name.append(suffix);
    }
    return name;
}

bool CoreNameHasBrackets(std::string_view name) {
    return name.find_first_of("[]") != std::string_view::npos;
}

bool CoreNameHasControlCharacters(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127;
    });
}

bool CoreNameIsBlank(std::string_view name) {
    return !name.empty() && name.find_first_not_of(" \xA0") == std::string_view::npos;
}

bool CatalogueHasCoreName(std::string_view text, std::string_view name) {
    const std::vector<CoreRecordSpan> records = ScanCoreRecords(text);
    return std::any_of(records.begin(), records.end(), [&](const CoreRecordSpan& record) {
        return record.close != std::string_view::npos && record.name(text) == name;
    });
}

std::string ShownCoreName(std::string_view name) {
    if (name.size() <= kMostNameShown) return std::string(name);
    return std::string(name.substr(0, kMostNameShown)) + "...";
}

std::string DuplicateNameMessage(std::string_view name) {
    return std::string(" Сердечник \""_w1251) + ShownCoreName(name) +
           std::string("\" уже есть в базе. Выберите другое название."_w1251);
}

std::string AppendCoreRecord(std::string& text, std::string_view name, std::string_view record) {
    if (CatalogueHasCoreName(text, name)) return DuplicateNameMessage(name);
    text.append(record);
    return {};
}

bool RemoveCoreRecord(std::string& text, std::string_view name) {
    for (const CoreRecordSpan& record : ScanCoreRecords(text)) {
        // A "[" left open at the end of the text lists an empty name but is no record.
        if (record.close == std::string::npos || record.name(text) != name) continue;
        text.erase(record.open, record.end - record.open);
        return true;
    }
    return false;
}

}  // namespace zelva
