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
        } else if ((cp >= 0x80 && cp <= 0x9F) || IsInvisibleFormat(cp)) {
            out += "\\u" + hex(static_cast<unsigned>(cp), 4);
        } else {
            out += sequence;
        }
    }
    return out;
}

std::string LoadCatalogueForReading(const std::string& file) {
    CatalogueLoad load = LoadCatalogueFile(file, CatalogueAccess::Read);
    switch (load.status) {
        case CatalogueLoadStatus::Missing:
            throw Failure(kExitFile, "cannot open the catalogue '" + file + "'");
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
