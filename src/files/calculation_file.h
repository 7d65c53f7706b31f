#pragma once

// Calculation files and the settings file on disk, and the name proposed for a new file.

#include <filesystem>
#include <string>
#include <string_view>

#include "calc/design_sheet.h"
#include "files/calculation_record.h"
#include "files/safe_file.h"

namespace zelva {

inline constexpr std::string_view kSettingsFileName = "Zelvane.ini";

struct RecordFileRead {
    bool opened = false;                           // false: the file could not be opened
    RecordReadError error = RecordReadError::None;  // meaningful when opened
};

// Opens the file for reading and reads one record from it (see ReadCalculationRecord).
RecordFileRead ReadCalculationFile(const std::filesystem::path& file, DesignSheet& sheet,
                                   std::string& coreName);

// Writes one record with WriteFileSafely.
WriteResult WriteCalculationFile(const std::filesystem::path& file, const DesignSheet& sheet,
                                 std::string_view coreName);

// The name offered in the Save dialog: the core name with every "/" replaced by "x", a blank,
// the inductance, "мкГн, ", the output voltage, "В, ", the output current and "А"
// (Windows-1251). The dialog's buffer holds 253 bytes, so a longer name is cut to 253 bytes.
std::string BuildProposedFileName(std::string_view coreName, const DesignSheet& sheet);

}  // namespace zelva
