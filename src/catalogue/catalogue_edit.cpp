#include "catalogue/catalogue_edit.h"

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
