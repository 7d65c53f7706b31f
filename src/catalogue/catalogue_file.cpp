#include "catalogue/catalogue_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "files/exclusive_file.h"

namespace zelva {
namespace {

// The catalogue is opened for reading and writing, since adding and deleting rewrite it: a file
// that may not be written (read-only, on a read-only file system, not a regular file) is as
// good as missing. Root may open a read-only file for writing, hence the look at the mode.
bool MayBeRewritten(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) {
        return false;
    }
    const UniqueFd fd(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return static_cast<bool>(fd);
}

}  // namespace

CatalogueLoad LoadCatalogueFile(const std::filesystem::path& file) {
    CatalogueLoad load;
    if (!MayBeRewritten(file)) return load;
    bool truncated = false;
    // A file that another program holds cannot be read and counts as missing as well.
    std::optional<std::string> bytes = ReadFileBytes(file, kCatalogueSizeLimit, &truncated);
    if (!bytes) return load;

    load.status = truncated ? CatalogueLoadStatus::TooLarge : CatalogueLoadStatus::Loaded;
    load.text = std::move(*bytes);
    const std::size_t zero = load.text.find('\0');
    if (zero != std::string::npos) {
        load.text.resize(zero);
    } else if (truncated) {
        // Keep only the records that lie whole within the limit.
        const std::size_t lastOpen = load.text.rfind('[');
        load.text.resize(lastOpen == std::string::npos ? 0 : lastOpen);
    }
    return load;
}

WriteResult WriteCatalogueFile(const std::filesystem::path& file, std::string_view text) {
    return WriteFileSafely(file, text);
}

}  // namespace zelva
