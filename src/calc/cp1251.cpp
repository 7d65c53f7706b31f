/*
 * Converts whole strings between UTF-8 and Windows-1251, using the header's per-character
 * converters.
 */
#include "calc/cp1251.h"

namespace zelva {

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // NextUtf8CodePoint advances i, so the loop has no increment of its own; characters the code
    // page lacks become '?'.
    for (std::size_t i = 0; i < utf8.size();) out += Cp1251FromCodePoint(NextUtf8CodePoint(utf8, i));
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251) {
        const char32_t cp = CodePointFromCp1251(c);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Every code point here is below 0x10000 (a table entry or U+FFFD), so three UTF-8
            // bytes always suffice.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace zelva
