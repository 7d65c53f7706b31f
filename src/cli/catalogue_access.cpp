#include "cli/catalogue_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>

#include "calc/cp1251.h"
#include "catalogue/catalogue_file.h"
#include "cli/commands.h"

#ifndef ZELVA_CLI_TO_DATA
#define ZELVA_CLI_TO_DATA "../share/zelvane"
#endif

namespace zelva::cli {
namespace {

namespace fs = std::filesystem;

// True when the folder holds an entry of that name, whatever it is: a link, even a broken one,
// is the user's catalogue too.
bool EntryThere(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

// $XDG_DATA_HOME/zelvane, or ~/.local/share/zelvane when XDG_DATA_HOME is unset, empty or
// relative (which the XDG base directories say to ignore); nothing without HOME either.
std::optional<fs::path> DataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return fs::path(dataHome) / "zelvane";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local/share/zelvane";
    return std::nullopt;
}

// The installation's catalogue, found from where this program lies (links to it resolved), so
// that an installation under any prefix, or unpacked anywhere, finds its own.
fs::path ShippedCatalogue() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (self.parent_path() / ZELVA_CLI_TO_DATA / kCatalogueFileName).lexically_normal();
}

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the shipped catalogue to `catalogue` unless an entry of that name is there or appears
// meanwhile: written whole under a name of its own, made exclusively in the same folder, then
// linked to its place, which never replaces a file (not even one made at the same moment by
// another start), so that a copy cut short never becomes the catalogue. False when the copy
// could not be made.
bool CopyShipped(const fs::path& shipped, const fs::path& catalogue) {
    std::ifstream in(shipped, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) return false;
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path partial =
            catalogue.parent_path() / ("." + std::string(kCatalogueFileName) + "." +
                                       std::to_string(::getpid()) + "." + std::to_string(random()));
        const int fd =
            ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        const bool closed = ::close(fd) == 0;
        const bool linked = written && closed && ::link(partial.c_str(), catalogue.c_str()) == 0;
        const bool beatenToIt = !linked && errno == EEXIST;
        ::unlink(partial.c_str());
        return linked || (written && closed && beatenToIt);
    }
    return false;
}

// Looked at in this order when --catalogue names no file; nothing when that place has none.
std::optional<CatalogueLocation> FindUnnamed(const std::optional<std::string>& named) {
    if (named) return CatalogueLocation{*named, CatalogueSource::Named};
    const std::string here(kCatalogueFileName);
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
    return "none in the current folder (" + std::string(kCatalogueFileName) + ")" +
           (folder ? ", none in " + Quoted(*folder)
                   : std::string(", no data folder (neither XDG_DATA_HOME nor HOME is set)")) +
           ", and no shipped catalogue " + Quoted(shipped);
}

}  // namespace

std::string OneLine(std::string_view cp1251) {
    std::string text = Cp1251ToUtf8(cp1251);
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string EscapeForMessage(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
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
            out += "\\x" + hex(static_cast<unsigned>(cp), 2);
        } else if (cp >= 0x80 && cp <= 0x9F) {
            out += "\\u" + hex(static_cast<unsigned>(cp), 4);
        } else {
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
    if (!shipped.empty() && fs::exists(shipped, error)) {
        return CatalogueLocation{shipped.string(), CatalogueSource::Shipped};
    }
    throw Failure(kExitFile, "cannot open the catalogue: " + PlacesLookedIn(shipped) +
                                 "; --catalogue FILE names one");
}

CatalogueLocation FindCatalogueToChange(const std::optional<std::string>& named) {
    if (std::optional<CatalogueLocation> found = FindUnnamed(named)) return *found;
    const std::optional<fs::path> folder = DataFolder();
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
    fs::create_directories(*folder, error);
    if (error) throw Failure(kExitFile, "cannot create the data folder " + Quoted(*folder));
    const fs::path catalogue = *folder / kCatalogueFileName;
    if (!EntryThere(catalogue) && !CopyShipped(shipped, catalogue)) {
        throw Failure(kExitFile, "could not copy the shipped catalogue " + Quoted(shipped) +
                                     " to " + Quoted(catalogue));
    }
    return CatalogueLocation{catalogue.string(), CatalogueSource::DataFolder};
}

std::string ShownCataloguePath(const CatalogueLocation& location) {
    std::error_code error;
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
    return std::move(load.text);
}

}  // namespace zelva::cli
