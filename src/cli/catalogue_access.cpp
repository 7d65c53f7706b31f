/*
 * Decides which catalogue file a command reads or changes, and shapes text for terminal messages.
 * FindUnnamed tries the --catalogue name, then the current folder, then the user's data folder.
 * When all three find nothing, reading falls back to the catalogue installed beside the
 * executable, while changing seeds the data folder from that catalogue instead. Paths shown to the
 * user pass through EscapeForMessage. LoadCatalogueForReading turns load statuses into Failures or
 * stderr warnings.
 */
#include "cli/catalogue_access.h"


#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "calc/cp1251.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_seed.h"
#include "cli/commands.h"

#ifndef ZELVA_CLI_TO_DATA
// Relative to the executable's folder. A build may define its own value before this point.
#define ZELVA_CLI_TO_DATA "../share/zelvane"
#endif

namespace zelva::cli {
namespace {

namespace fs = std::filesystem;

// True when the folder holds an entry of that name, whatever it is: a link, even a broken one,
// is the user's catalogue too.
bool EntryThere(const fs::path& file) {
    // The error code keeps an unreadable entry from throwing, so it simply counts as absent.
    // symlink_status does not follow links, so a broken link still counts as present.
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

// The user's data folder, as the launcher finds it; nothing without XDG_DATA_HOME or HOME.
std::optional<fs::path> DataFolder() {
    std::error_code error;
    // On failure current is left empty and is passed on as it is.
    fs::path current = fs::current_path(error);
    fs::path folder = UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), current);
    if (folder.empty()) return std::nullopt;
    return folder;
}

// The installation's catalogue, found from where this program lies (links to it resolved), so
// that an installation under any prefix, or unpacked anywhere, finds its own.
fs::path ShippedCatalogue() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the empty path returned here makes both Find functions treat
    // the shipped catalogue as absent.
    if (error) return {};
    return (self.parent_path() / ZELVA_CLI_TO_DATA / kCatalogueFileName).lexically_normal();
}

// Looked at in this order when --catalogue names no file; nothing when that place has none.
std::optional<CatalogueLocation> FindUnnamed(const std::optional<std::string>& named) {
    // A named file is returned without checking that it exists; whoever opens it reports a missing
    // file.
    if (named) return CatalogueLocation{*named, CatalogueSource::Named};
    const std::string here(kCatalogueFileName);
    // A bare file name, so it resolves against the current folder.
    if (EntryThere(here)) return CatalogueLocation{here, CatalogueSource::CurrentFolder};
    if (const std::optional<fs::path> folder = DataFolder()) {
        const fs::path file = *folder / kCatalogueFileName;
        if (EntryThere(file)) return CatalogueLocation{file.string(), CatalogueSource::DataFolder};
    }
    return std::nullopt;
}

std::string Quoted(const fs::path& file) {
    return "'" + file.string() + "'";
}

// The places looked in, for the message that none of them holds a catalogue.
std::string PlacesLookedIn(const fs::path& shipped) {
    const std::optional<fs::path> folder = DataFolder();
    // Each place tried gets its own clause, and a missing data folder is named as such rather than
    // left out.
    return "none in the current folder (" + std::string(kCatalogueFileName) + ")" +
           (folder ? ", none in " + Quoted(*folder)
                   : std::string(", no data folder (neither XDG_DATA_HOME nor HOME is set)")) +
           ", and no shipped catalogue " + Quoted(shipped);
}

}  // namespace

std::string OneLine(std::string_view cp1251) {
    // CR and LF each become a space, so CR LF becomes two. Only leading spaces are then dropped:
    // "\r\nText " gives "Text ", and a text of nothing but spaces gives an empty string.
    std::string text = Cp1251ToUtf8(cp1251);
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

namespace {

// Characters that print nothing yet change how the rest of a line reads: the direction marks,
// embeddings, overrides and isolates (a right-to-left override shows a text backwards), the
// line and paragraph separators, zero-width characters and the byte-order mark.
bool IsInvisibleFormat(char32_t cp) {
    return cp == 0x061C || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::string EscapeForMessage(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Emits the low 4*digits bits as hex, most significant first; hex(0x1B, 2) gives "1B".
    const auto hex = [](unsigned value, int digits) {
        std::string out;
        for (int d = digits - 1; d >= 0; --d) out += kHex[(value >> (4 * d)) & 0xF];
        return out;
    };
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = NextUtf8CodePoint(utf8, i);
        const std::string_view sequence = utf8.substr(start, i - start);
        // U+FFFD counts as real only when it came from its own three-byte encoding. Any other
        // sequence that decodes to it is treated as malformed.
        const bool malformed = cp == 0xFFFD && sequence != "\xEF\xBF\xBD";
        if (malformed) {
            // One byte at a time, so that what follows a bad byte is read again.
            out += "\\x" + hex(static_cast<unsigned char>(utf8[start]), 2);
            i = start + 1;
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp < 0x20 || cp == 0x7F) {
            // For example, ESC (0x1B) becomes \x1B, so it cannot start a terminal escape sequence.
            out += "\\x" + hex(static_cast<unsigned>(cp), 2);
        } else if ((cp >= 0x80 && cp <= 0x9F) || IsInvisibleFormat(cp)) {
            out += "\\u" + hex(static_cast<unsigned>(cp), 4);
        } else {
            // Everything else is copied byte for byte, multi-byte characters included.
            out += sequence;
        }
    }
    return out;
}

void AddCatalogueFileOption(CLI::App& command, std::optional<std::string>& file) {
    command.add_option("--catalogue", file,
                       "Core catalogue file; without it BaseRingCores.txt in the current folder, "
                       "else the one in the user's data folder ($XDG_DATA_HOME/zelvane, by "
                       "default ~/.local/share/zelvane), else the shipped one, of which add and "
                       "delete change a copy made in the data folder");
}

CatalogueLocation FindCatalogueToRead(const std::optional<std::string>& named) {
    if (std::optional<CatalogueLocation> found = FindUnnamed(named)) return *found;
    const fs::path shipped = ShippedCatalogue();
    std::error_code error;
    // The error-code overload makes an unreadable path count as absent instead of throwing.
    if (!shipped.empty() && fs::exists(shipped, error)) {
        return CatalogueLocation{shipped.string(), CatalogueSource::Shipped};
    }
    throw Failure(kExitFile, "cannot open the catalogue: " + PlacesLookedIn(shipped) +
                                 "; --catalogue FILE names one");
}

CatalogueLocation FindCatalogueToChange(const std::optional<std::string>& named) {
    if (std::optional<CatalogueLocation> found = FindUnnamed(named)) return *found;
    const std::optional<fs::path> folder = DataFolder();
    // Checked before the shipped catalogue, so with neither variable set the message names the
    // missing data folder.
    if (!folder) {
        throw Failure(kExitFile,
                      "neither XDG_DATA_HOME nor HOME is set, so there is no data "
                      "folder for the catalogue; --catalogue FILE names one");
    }
    const fs::path shipped = ShippedCatalogue();
    std::error_code error;
    if (shipped.empty() || !fs::exists(shipped, error)) {
        throw Failure(kExitFile, "no catalogue to change: " + PlacesLookedIn(shipped) +
                                     " to start one from; --catalogue FILE names one (add "
                                     "starts a new one there)");
    }
    const fs::path catalogue = *folder / kCatalogueFileName;
    // A catalogue already present in the folder (Exists) is not an error; it is used as it stands.
    const WriteResult seeded = SeedCatalogueFile(*folder, shipped);
    if (!seeded.ok() && seeded.status != WriteStatus::Exists) {
        throw Failure(kExitFile, "could not copy the shipped catalogue " + Quoted(shipped) +
                                     " to " + Quoted(catalogue) + ": " +
                                     Cp1251ToUtf8(seeded.message));
    }
    return CatalogueLocation{catalogue.string(), CatalogueSource::DataFolder};
}

std::string ShownCataloguePath(const CatalogueLocation& location) {
    std::error_code error;
    // If absolute() fails, the path is shown as given. Otherwise it is normalised: "./x/../f" from
    // /home/u shows as /home/u/f.
    const fs::path absolute = fs::absolute(location.file, error);
    return EscapeForMessage(
        (error ? fs::path(location.file) : absolute.lexically_normal()).string());
}

std::string CatalogueHeader(const CatalogueLocation& location) {
    std::string where;
    switch (location.source) {
        case CatalogueSource::Named:
            where = "named by --catalogue";
            break;
        case CatalogueSource::CurrentFolder:
            where = "the current folder's";
            break;
        case CatalogueSource::DataFolder:
            where = "the user's data folder";
            break;
        case CatalogueSource::Shipped:
            where = "shipped with the program, read only";
            break;
    }
    return "Catalogue: " + ShownCataloguePath(location) + " (" + where + ")";
}

std::string LoadCatalogueForReading(const std::string& file) {
    // Missing and Busy stop the command. TooLarge and ZeroByte only print a warning, and the
    // partial text is still returned.
    CatalogueLoad load = LoadCatalogueFile(file, CatalogueAccess::Read);
    switch (load.status) {
        case CatalogueLoadStatus::Missing:
            throw Failure(kExitFile, "cannot open the catalogue '" + file + "'");
        case CatalogueLoadStatus::Busy:
            throw Failure(kExitFile, "the catalogue '" + file + "' is in use by another program");
        case CatalogueLoadStatus::TooLarge:
            std::cerr << "zelva-cli: " << EscapeForMessage(file) << ": "
                      << OneLine(kCatalogueTooLargeMessage) << '\n';
            break;
        case CatalogueLoadStatus::ZeroByte:
            std::cerr << "zelva-cli: " << EscapeForMessage(file) << ": "
                      << OneLine(kCatalogueZeroByteMessage) << '\n';
            break;
        case CatalogueLoadStatus::Loaded:
            break;
    }
    // Moved out, since load is not used again.
    return std::move(load.text);
}

}  // namespace zelva::cli
