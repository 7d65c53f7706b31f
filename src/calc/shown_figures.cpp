/*
 * Computes the signed per-cent change between two optional figures and writes it to one decimal,
 * with a plus sign only on a change that shows as non-zero.
 */
#include "calc/shown_figures.h"

#include <cmath>

#include "calc/number_text.h"

namespace zelva {

std::optional<double> PercentChange(std::optional<double> from, std::optional<double> to) {
    if (!from || !to) return std::nullopt;
    if (*from == *to) return 0.0;
    if (*from == 0) return std::nullopt;
    return (*to - *from) / std::fabs(*from) * 100.0;
}

std::string PercentText(std::optional<double> percent) {
    if (!percent) return "";
    std::string text = FormatFixed(*percent, 1);
    // A tiny change shows as "0.0 %" whatever its sign: −0.04 gives "-0.0", made "0.0"; +0.04
    // gives "0.0", so it gets no plus either.
    if (text == "-0.0") text = "0.0";
    return (*percent > 0 && text != "0.0" ? "+" : "") + text + " %";
}

}  // namespace zelva
