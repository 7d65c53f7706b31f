#pragma once

// The catalogue file BaseRingCores.txt.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "calc/cp1251.h"
#include "files/safe_file.h"

namespace zelva {

inline constexpr std::string_view kCatalogueFileName = "BaseRingCores.txt";
inline constexpr std::size_t kCatalogueSizeLimit = 999'999;

// Shown (title "Внимание!") at start-up when the catalogue file cannot be opened.
inline constexpr std::string_view kCatalogueMissingMessage =
    "В папке с программой отсутствует файл базы данных сердечников!"_w1251;
// Shown (title "Внимание!") when a catalogue larger than kCatalogueSizeLimit has been loaded.
inline constexpr std::string_view kCatalogueTooLargeMessage =
    "Файл базы данных сердечников больше 999999 байт. Загружены только сердечники из первых "
    "999999 байт; добавление и удаление сердечников отключено, чтобы не потерять остальные."_w1251;

enum class CatalogueLoadStatus {
    Loaded,
    Missing,   // could not be opened for reading and writing
    TooLarge,  // larger than kCatalogueSizeLimit: only whole records within the limit are held
};

struct CatalogueLoad {
    CatalogueLoadStatus status = CatalogueLoadStatus::Missing;
    // The file's bytes up to its first zero byte. For TooLarge, the part of the first
    // kCatalogueSizeLimit bytes that lies before the last "[" in them, so no record is cut.
    std::string text;
};

CatalogueLoad LoadCatalogueFile(const std::filesystem::path& file);

// Rewrites the catalogue file whole, safely (see WriteFileSafely).
WriteResult WriteCatalogueFile(const std::filesystem::path& file, std::string_view text);

}  // namespace zelva
