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
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool CatalogueHasCoreName(std::string_view text, std::string_view name) {
    const std::vector<CoreRecordSpan> records = ScanCoreRecords(text);
    return std::any_of(records.begin(), records.end(), [&](const CoreRecordSpan& record) {
        return record.close != std::string_view::npos && record.name(text) == name;
    });
}

std::string DuplicateNameMessage(std::string_view name) {
    return std::string(" Сердечник \""_w1251) + std::string(name) +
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
        const std::size_t next = text.find('[', record.close);
        text.erase(record.open, next == std::string::npos ? std::string::npos : next - record.open);
        return true;
    }
    return false;
}

}  // namespace zelva
