#pragma once

// The second material model: the choke calculated with the maker's curve fits (bias,
// frequency, temperature, loss) and the published AL of the core, for the whole stack.
// The sheet's texts are read and written exactly as CalculateChoke does; only the figures differ.

#include <optional>
#include <string_view>
#include <vector>

#include "calc/choke_result.h"
#include "calc/design_sheet.h"
#include "calc/material_model.h"
#include "calc/mix_fits.h"

namespace zelva {

enum class AlSource {
    Published,  // n × the maker's published AL of the core
    Geometry,   // µi·µ0·A/le from the core data
};
std::string_view AlSourceName(AlSource source);  // "published" or "geometry"

// Unbiased AL of the stack under the maker's model (µH per turn²) and where it came from.
struct UnbiasedAl {
    double alUh = 0;
    AlSource source = AlSource::Geometry;
};
UnbiasedAl MakerUnbiasedAl(const WoundCore& core);

// The figures of the maker's model that the sheet has no field for (its further figures, by
// name).
struct MakerFigures {
    double unbiasedAlNh = 0;  // unbiased AL of the stack, nH per turn²
    AlSource alSource = AlSource::Geometry;
    double dcFluxDensity = 0;  // B_dc, T
    double factor = 0;         // F_f·F_T
};

struct MakerResult {
    std::vector<CalculationWarning> warnings;  // as CalculateChoke's, in its order
    MakerFigures figures;
};

// The core temperature (°C) a result was solved at: the maker's solved or given temperature,
// 25 for a model without one.
double SolvedCoreTemperature(const ChokeResult& result);

// Turns that no search goes past: beyond them the turns are infinite.
inline constexpr double kMostMakerTurns = 1000000.0;

// L(N) in µH: al·N²·%µ(H)/100 with H = N·I/le (A/m, le in mm), where al is the unbiased AL of
// the stack times F_f·F_T, in µH per turn².
double MakerInductance(const MixFit& fit, double al, double turns, double current, double le);

// The smallest whole N >= 1 with MakerInductance(N) >= wanted (µH); +inf when there is none up
// to kMostMakerTurns. L(N) grows with N for every mix (the fit falls slower than 1/H²), so the
// answer is exact: an estimate by Newton's method, checked against L on both sides, with a
// galloping and binary search where the check fails.
double MakerTurns(const MixFit& fit, double al, double wanted, double current, double le);

// The choke of the sheet under the maker's model. Reads the same fields by the same rules as
// CalculateChoke (commas become points, a ring count of 0 becomes "1") and writes the same
// seventeen results in the same formats. `coreName` is the catalogue name of the core, for its
// published AL (an empty name uses the geometry). A material code without data empties the
// results, as CalculateChoke does. Never throws.
MakerResult CalculateChokeMaker(DesignSheet& sheet, std::string_view coreName,
                                const MakerOptions& options = {});

}  // namespace zelva
