/*
 * Prepares catalogue text for the terminal. Windows-1251 is converted to UTF-8 and escaped, names
 * are cut to kMostNameShown characters with an ellipsis, and a catalogue that looks like UTF-8 is
 * still returned but with a warning.
 */
#include "cli/catalogue_output.h"

#include <iostream>

#include "calc/cp1251.h"
#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_text.h"
#include "cli/catalogue_access.h"

namespace zelva::cli {

std::string TerminalText(std::string_view cp1251) {
    return EscapeForMessage(Cp1251ToUtf8(cp1251));
}

std::string QuotedName(std::string_view utf8) {
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < utf8.size() && characters < kMostNameShown) {
        NextUtf8CodePoint(utf8, end);
        ++characters;
    }
    // The loop stopped at the end of the name, so a name of at most kMostNameShown characters is
    // returned whole, without dots.
    if (end >= utf8.size()) return std::string(utf8);
    return std::string(utf8.substr(0, end)) + "...";
}

std::string ReadCatalogueText(const std::string& file) {
    std::string text = LoadCatalogueForReading(file);
    if (IsUtf8Catalogue(text)) {
        std::cerr << "zelva-cli: " << EscapeForMessage(file) << ": "
                  << OneLine(kCatalogueNotWindows1251Message) << '\n';
    }
    return text;
}

}  // namespace zelva::cli
