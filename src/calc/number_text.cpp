#include "calc/number_text.h"

#include <algorithm>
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    return i;
}

// Writes the decimal digits of n backwards, ending at `end`; returns the first digit.
char* WriteDigitsBackwards(char* end, std::uint64_t n) {
    do {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return end;
}

}  // namespace

double ParseDecimal(std::string_view text) {
    std::size_t i = SkipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t mantissaStart = i;
    bool digits = false;
    bool point = false;
    bool nonZero = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            nonZero = nonZero || c != '0';
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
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
        while (j < text.size() && IsDigit(text[j])) ++j;
        exponentEnd = j;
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

void WriteFixed(std::string& field, double value, int decimals) {
    if (std::isnan(value)) {
        field = "nan";
        return;
    }
    if (std::isinf(value)) {
        field = value < 0 ? "-inf" : "inf";
        return;
    }
    // Fast path: with a 64-bit long double mantissa, value * 10^decimals is exact for up to
    // three decimals, and rounding it to a whole number (to the even neighbour on a tie) gives
    // the correctly rounded result that printf gives.
    if constexpr (std::numeric_limits<long double>::digits >= 64) {
        constexpr long double kScale[] = {1.0L, 10.0L, 100.0L, 1000.0L};
        if (decimals >= 0 && decimals <= 3 && std::fabs(value) < 1e15) {
            const long double scaled = std::fabs(value) * kScale[decimals];
            auto whole = static_cast<std::uint64_t>(scaled);
            const long double fraction = scaled - static_cast<long double>(whole);
            if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) ++whole;
            char buffer[32];
            char* const end = buffer + sizeof buffer;
            char* first = WriteDigitsBackwards(end, whole);
            // Leading zeros so that there is a digit before the point.
            while (end - first <= decimals) *--first = '0';
            if (decimals > 0) {
                // Open a gap for the point.
                std::copy(first, end - decimals, first - 1);
                *(end - decimals - 1) = '.';
                --first;
            }
            if (std::signbit(value)) *--first = '-';
            field.assign(first, end);
            return;
        }
    }
    // Enough room for the largest double (309 digits) and the decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals);
    field.assign(buffer, result.ptr);
}

std::string FormatFixed(double value, int decimals) {
    std::string text;
    WriteFixed(text, value, decimals);
    return text;
}

}  // namespace zelva
