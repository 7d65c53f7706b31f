#include "catalogue/catalogue_seed.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "catalogue/catalogue_file.h"

namespace zelva {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadSharedFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

fs::path UserDataFolder(const char* xdgDataHome, const char* home, const fs::path& currentFolder) {
    // XDG base directories: a relative or empty XDG_DATA_HOME is to be ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return fs::path(xdgDataHome) / "zelvane";
    if (home == nullptr || home[0] == '\0') return {};
    const fs::path folder = fs::path(home) / ".local" / "share" / "zelvane";
    return folder.is_absolute() ? folder : currentFolder / folder;
}

WriteResult SeedCatalogueFile(const fs::path& folder, const fs::path& shipped) {
    const fs::path catalogue = folder / kCatalogueFileName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        const std::string shown = FullPathText(catalogue);
        return {WriteStatus::CannotCreate, ProblemOfOpenError(ec.value()), shown,
                FileProblemMessage(ProblemOfOpenError(ec.value()), shown)};
    }
    if (fs::exists(fs::symlink_status(catalogue, ec)))
        return {WriteStatus::Exists, FileProblem::None, FullPathText(catalogue), {}};
    // The shipped catalogue is shared by every user and every start, and nobody changes it, so
    // it is read without taking the exclusive hold that the user's own files are read under.
    const std::optional<std::string> bytes = ReadSharedFile(shipped);
    if (!bytes) {
        const std::string shown = FullPathText(shipped);
        return {WriteStatus::CannotCreate, FileProblem::NotFound, shown,
                FileProblemMessage(FileProblem::NotFound, shown)};
    }
    return PlaceNewFile(catalogue, *bytes);
}

}  // namespace zelva
