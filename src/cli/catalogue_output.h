#pragma once

// The catalogue's texts on a terminal: names escaped where they are printed and shortened where
// a message quotes them, and the catalogue read with a warning when it is not Windows-1251.

#include <string>
#include <string_view>

namespace zelva::cli {

// A Windows-1251 text of the catalogue or the sheet as UTF-8 for a terminal, its control
// characters escaped as messages escape them (EscapeForMessage), so that a name cannot move the
// cursor, reset the terminal or pass for another line.
std::string TerminalText(std::string_view cp1251);

// A name (UTF-8) as a message quotes it: its first 100 characters, and "..." when it is longer.
std::string QuotedName(std::string_view utf8);

// LoadCatalogueForReading, with a warning on stderr when the catalogue is written in UTF-8
// rather than Windows-1251 (its names would be garbled).
std::string ReadCatalogueText(const std::string& file);

}  // namespace zelva::cli
