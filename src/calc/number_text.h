#pragma once

// How the program reads numbers out of texts and writes them back.

#include <cstdint>
#include <string>
#include <string_view>

namespace zelva {

// The decimal number at the start of a text: leading white space, an optional sign, digits with
// at most one point, an optional exponent (e, E, d or D). Reading stops at the first character
// that does not fit; a text without digits is 0. Hexadecimal forms and words such as "inf" or
// "nan" are not numbers here. Independent of the process locale.
double ParseDecimal(std::string_view text);

// Replaces every comma of the field by a point, in the field itself, then reads it.
double ReadNumber(std::string& field);
// The number ReadNumber reads from the field, the field left as it is.
double NumberOf(std::string_view field);

// The whole number at the start of a text: white space, an optional sign, decimal digits; 0 when
// there are none; outside the 32-bit range it is the nearer end of that range.
std::int32_t ReadInteger(std::string_view text);

// Whether the rules above read the whole text: there are digits, and the number they read ends
// where the text ends (a text such as "12abc", "3e", "abc" or "" is read only in part, or as 0).
// Commas are taken as they stand, so a field is checked after its commas became points.
bool ReadsWholeDecimal(std::string_view text);
bool ReadsWholeInteger(std::string_view text);

// printf-style "%.<decimals>f" with a point as decimal separator, whatever the locale.
// Infinite values are written "inf" or "-inf", not-a-number values "nan".
std::string FormatFixed(double value, int decimals);
// The same, written into an existing text.
void WriteFixed(std::string& field, double value, int decimals);

// The figure as FormatFixed shows it, read back: exactly ParseDecimal(FormatFixed(value,
// decimals)) for a finite value, and the value itself for an infinite or not-a-number one.
double RoundAsShown(double value, int decimals);

}  // namespace zelva
