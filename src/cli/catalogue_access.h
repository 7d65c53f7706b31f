#pragma once

// The catalogue file as the commands that only read it open it.

#include <string>
#include <string_view>

namespace zelva::cli {

// The catalogue file's text. Failure (file) naming the file when it cannot be opened; a file
// too large to hold whole is read in part, with the dialog's warning on stderr.
std::string LoadCatalogueForReading(const std::string& file);

// The one-line message for stderr of a Windows-1251 text that may span lines.
std::string OneLine(std::string_view cp1251);

}  // namespace zelva::cli
