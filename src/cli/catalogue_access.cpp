#include "cli/catalogue_access.h"

#include <iostream>

#include "calc/cp1251.h"
#include "catalogue/catalogue_file.h"
#include "cli/commands.h"

namespace zelva::cli {

std::string OneLine(std::string_view cp1251) {
    std::string text = Cp1251ToUtf8(cp1251);
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string LoadCatalogueForReading(const std::string& file) {
    CatalogueLoad load = LoadCatalogueFile(file);
    if (load.status == CatalogueLoadStatus::Missing) {
        throw Failure(kExitFile, "cannot open the catalogue '" + file + "'");
    }
    if (load.status == CatalogueLoadStatus::TooLarge) {
        std::cerr << "zelva-cli: " << file << ": " << OneLine(kCatalogueTooLargeMessage) << '\n';
    }
    return std::move(load.text);
}

}  // namespace zelva::cli
