#include "calc/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zelva {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    return i;
}

// Writes the decimal digits of n backwards, ending at `end`; returns the first digit.
char* WriteDigitsBackwards(char* end, std::uint64_t n) {
    // "00", "01", ... "99" side by side.
    static constexpr auto kPairs = [] {
        std::array<char, 200> pairs{};
        for (std::size_t k = 0; k < 100; ++k) {
            pairs[2 * k] = static_cast<char>('0' + k / 10);
            pairs[2 * k + 1] = static_cast<char>('0' + k % 10);
        }
        return pairs;
    }();
    while (n >= 100) {
        const auto pair = static_cast<std::size_t>(n % 100) * 2;
        n /= 100;
        *--end = kPairs[pair + 1];
        *--end = kPairs[pair];
    }
    if (n >= 10) {
        *--end = kPairs[n * 2 + 1];
        *--end = kPairs[n * 2];
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

}  // namespace

double ParseDecimal(std::string_view text) {
    std::size_t i = SkipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t mantissaStart = i;
    {
        // The usual text, plain digits with at most one point and no exponent, read in one
        // pass; anything else goes the long way below.
        const char* p = text.data() + i;
        const char* const end = text.data() + text.size();
        std::uint64_t whole = 0;
        auto digitRun = [&] {
            const char* const first = p;
            while (p != end && static_cast<unsigned char>(*p - '0') < 10) {
                whole = whole * 10 + static_cast<std::uint64_t>(*p++ - '0');
            }
            return p - first;
        };
        const auto integerDigits = digitRun();
        std::ptrdiff_t decimals = 0;
        if (p != end && *p == '.') {
            ++p;
            decimals = digitRun();
        }
        const auto count = integerDigits + decimals;
        const bool exponent = p != end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D');
        if (count > 0 && count <= 15 && !exponent) {
            static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            // Both numbers are exact: the division rounds correctly.
            const double value = static_cast<double>(whole) / kTens[decimals];
            return negative ? -value : value;
        }
    }
    // The digits as a whole number while they fit exactly (15 significant digits), and the
    // power of ten that scales it.
    std::uint64_t significand = 0;
    int significantDigits = 0;
    int scale = 0;
    bool digits = false;
    bool nonZero = false;
    auto takeDigits = [&](bool afterPoint) {
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            const auto digit = static_cast<std::uint64_t>(text[i] - '0');
            digits = true;
            if (significantDigits == 0 && digit == 0) {
                if (afterPoint) --scale;  // a leading zero of the decimals
                continue;
            }
            nonZero = true;
            if (++significantDigits <= 15) {
                significand = significand * 10 + digit;
                if (afterPoint) --scale;
            }
        }
    };
    takeDigits(false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        takeDigits(true);
    }
    if (!digits) return 0.0;
    const std::size_t mantissaEnd = i;
    bool negativeExponent = false;
    std::size_t exponentFirst = i, exponentEnd = i;  // the exponent's digits, if any
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        exponentFirst = j;
        int exponent = 0;
        for (; j < text.size() && IsDigit(text[j]); ++j) {
            exponent = std::min(exponent * 10 + (text[j] - '0'), 100000);
        }
        exponentEnd = j;
        scale += negativeExponent ? -exponent : exponent;
    }
    // Up to 15 significant digits are exact in a double, and so are the powers of ten up to
    // 10^22: one multiplication or division then rounds correctly.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (significantDigits <= 15 && scale >= -22 && scale <= 22) {
        const double whole = static_cast<double>(significand);
        const double value = scale < 0 ? whole / kPowers[-scale] : whole * kPowers[scale];
        return negative ? -value : value;
    }
    // from_chars reads this grammar (without the sign and with e or E for the exponent), rounds
    // correctly and ignores the locale. A d or D exponent is given to it as e.
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + exponentEnd;
    std::string rewritten;
    if (exponentEnd > exponentFirst && (text[mantissaEnd] == 'd' || text[mantissaEnd] == 'D')) {
        rewritten.assign(first, last);
        rewritten[mantissaEnd - mantissaStart] = 'e';
        first = rewritten.data();
        last = first + rewritten.size();
    }
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Past the range of a double: infinite when the exponent is large, zero when small.
        value = nonZero && !negativeExponent ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

double ReadNumber(std::string& field) {
    std::replace(field.begin(), field.end(), ',', '.');
    return ParseDecimal(field);
}

double NumberOf(std::string_view field) {
    if (field.empty()) return 0.0;  // as ParseDecimal reads it: the value of a missing label
    if (field.find(',') == std::string_view::npos) return ParseDecimal(field);
    std::string copy(field);
    return ReadNumber(copy);
}

std::int32_t ReadInteger(std::string_view text) {
    std::size_t i = SkipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;  // magnitude, held just past the 32-bit range at most
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), kMax + 1);
    }
    if (negative) return static_cast<std::int32_t>(std::max(-value, kMin));
    return static_cast<std::int32_t>(std::min(value, kMax));
}

namespace {

// The end of the digits at `i`, counted into `digits`.
std::size_t SkipDigits(std::string_view text, std::size_t i, std::size_t& digits) {
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    digits += i - first;
    return i;
}

std::size_t SkipSign(std::string_view text, std::size_t i) {
    return i < text.size() && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

constexpr std::uint64_t kScale[] = {1, 10, 100, 1000};

// For up to three decimals and |value| < 1e15: value = m * 2^e exactly, with m a whole number
// below 2^53 and e < 0 there, so |value| * 10^decimals = (m * 10^decimals) / 2^-e is split exactly
// into its whole part and its remainder, and rounded to the nearest whole number, to the even one
// on a tie: the correctly rounded figure that printf shows. False outside that range.
bool ScaledWhole(double value, int decimals, std::uint64_t& whole) {
    if (!(decimals >= 0 && decimals <= 3 && std::fabs(value) < 1e15)) return false;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int shift = 1075 - biased;  // value = mantissa * 2^-shift
    if (biased == 0) {
        shift = 1074;  // subnormal
    } else {
        mantissa |= std::uint64_t{1} << 52;
    }
    const std::uint64_t product = mantissa * kScale[decimals];  // below 2^63
    whole = 0;
    if (shift < 64) {  // |value| < 1e15 < 2^52 makes shift at least 1
        whole = product >> shift;
        const std::uint64_t remainder = product & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (remainder > half || (remainder == half && (whole & 1) != 0)) ++whole;
    }  // else the scaled value is below 1/2 and rounds to 0
    return true;
}

}  // namespace

bool ReadsWholeDecimal(std::string_view text) {
    std::size_t digits = 0;
    std::size_t i = SkipDigits(text, SkipSign(text, SkipSpace(text)), digits);
    if (i < text.size() && text[i] == '.') i = SkipDigits(text, i + 1, digits);
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t exponentDigits = 0;
        const std::size_t end = SkipDigits(text, SkipSign(text, i + 1), exponentDigits);
        if (exponentDigits > 0) i = end;  // without digits the exponent is not read
    }
    return i == text.size();
}

bool ReadsWholeInteger(std::string_view text) {
    std::size_t digits = 0;
    return SkipDigits(text, SkipSign(text, SkipSpace(text)), digits) == text.size() && digits > 0;
}

void WriteFixed(std::string& field, double value, int decimals) {
    if (std::isnan(value)) {
        field = "nan";
        return;
    }
    if (std::isinf(value)) {
        field = value < 0 ? "-inf" : "inf";
        return;
    }
    std::uint64_t whole = 0;
    if (ScaledWhole(value, decimals, whole)) {
        char buffer[32];
        char* const end = buffer + sizeof buffer;
        char* first = end;
        if (decimals > 0) {
            // The decimals with their leading zeros, the point, then the whole part.
            std::uint64_t fraction = whole % kScale[decimals];
            whole /= kScale[decimals];
            for (int k = 0; k < decimals; ++k) {
                *--first = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            *--first = '.';
        }
        first = WriteDigitsBackwards(first, whole);
        if (std::signbit(value)) *--first = '-';
        field.assign(first, end);
        return;
    }
    // Enough room for the largest double (309 digits) and the decimals.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    field.assign(buffer, result.ptr);
}

double RoundAsShown(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    std::uint64_t whole = 0;
    // whole / 10^decimals with whole below 2^53 is one correctly rounded division, as reading
    // the shown text is; larger figures take the text's own way.
    if (ScaledWhole(value, decimals, whole) && whole < (std::uint64_t{1} << 53)) {
        const double shown = static_cast<double>(whole) / static_cast<double>(kScale[decimals]);
        return std::signbit(value) ? -shown : shown;
    }
    return ParseDecimal(FormatFixed(value, decimals));
}

std::string FormatFixed(double value, int decimals) {
    std::string text;
    WriteFixed(text, value, decimals);
    return text;
}

}  // namespace zelva
