#pragma once

// The catalogue file as the commands that only read it open it, and the texts of messages.

#include <string>
#include <string_view>

namespace zelva::cli {

// The catalogue file's text; a catalogue that may be read but not written serves as well.
// Failure (file) naming the file when it cannot be opened; a file too large to hold whole, or
// holding a zero byte, is read in part, with the dialog's warning on stderr.
std::string LoadCatalogueForReading(const std::string& file);

// The one-line message for stderr of a Windows-1251 text that may span lines.
std::string OneLine(std::string_view cp1251);

// A message as it may be shown on a terminal: control characters (below 32, 127 and U+0080 to
// U+009F) written as \n, \r, \t or \xHH, \u00HH, invisible formatting characters (direction
// overrides and marks, line separators, zero-width ones) as \uHHHH, and bytes that are not UTF-8
// as \xHH, so that no text of the user's can move the cursor, change colours, read backwards or
// pass for another line.
std::string EscapeForMessage(std::string_view utf8);

}  // namespace zelva::cli
