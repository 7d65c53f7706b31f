#pragma once

// Byte strings written as hex pairs, "01 00 FF", for fixtures that give a file byte by byte.

#include <stdexcept>
#include <string>
#include <string_view>

namespace zelva::test {

inline std::string HexBytes(std::string_view hex) {
    std::string out;
    int pending = -1;
    for (const char c : hex) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c == ' ') continue;
        else throw std::invalid_argument("not a hex digit in a fixture");
        if (pending < 0) {
            pending = digit;
        } else {
            out += static_cast<char>(pending * 16 + digit);
            pending = -1;
        }
    }
    if (pending >= 0) throw std::invalid_argument("odd number of hex digits in a fixture");
    return out;
}

}  // namespace zelva::test
