#pragma once

// Which catalogue file a command uses, the catalogue as the commands that only read it open it,
// and the texts of messages.

#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace zelva::cli {

// --catalogue FILE, with the order in which a catalogue is looked for without it.
void AddCatalogueFileOption(CLI::App& command, std::optional<std::string>& file);

// Where the catalogue of a command was found.
enum class CatalogueSource {
    Named,          // --catalogue FILE
    CurrentFolder,  // BaseRingCores.txt in the current folder
    DataFolder,     // the user's data folder, $XDG_DATA_HOME/zelvane or ~/.local/share/zelvane
    Shipped,        // the installation's own, ../share/zelvane from the program's folder
};

struct CatalogueLocation {
    std::string file;  // as it is opened
    CatalogueSource source = CatalogueSource::Named;
};

// The catalogue of a command that only reads it: the one --catalogue names; else
// BaseRingCores.txt in the current folder when one is there; else the user's data folder's when
// one is there; else the shipped one. Failure (file) naming the places looked in when there is
// none of them.
CatalogueLocation FindCatalogueToRead(const std::optional<std::string>& named);

// The catalogue that add and delete change: as FindCatalogueToRead, but in place of the shipped
// catalogue, which is never written, the user's data folder after it has been prepared as the
// launcher prepares it: the folder made, and the shipped catalogue copied into it when no
// catalogue is there (one that is there, even a link, is never replaced or followed). Failure
// (file) when there is no data folder, no shipped catalogue to start it from, or the copy fails.
CatalogueLocation FindCatalogueToChange(const std::optional<std::string>& named);

// The catalogue's full path for a header or for JSON, as a terminal may show it.
std::string ShownCataloguePath(const CatalogueLocation& location);
// "Catalogue: PATH (where it was found)".
std::string CatalogueHeader(const CatalogueLocation& location);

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
