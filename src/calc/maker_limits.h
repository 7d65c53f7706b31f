#pragma once

// The maker's tolerances and the limit of the permeability data, for the maker's model.

namespace zelva {

// The maker's product tolerance guide: the AL of the power-conversion mixes (-26, -52, -8) is
// held to ±10 %, so a choke wound for L has between 0.9·L and 1.1·L in production.
inline constexpr double kInductanceMinFactor = 0.9;
inline constexpr double kInductanceMaxFactor = 1.1;

// The same guide: the core-loss curves hold to ±15 %; the upper bound is the one a design
// must stand.
inline constexpr double kCoreLossMaxFactor = 1.15;

// The strongest DC force with permeability data, A/m: the last point of the program's
// permeability table (50·2¹⁰ A/m, about 643 Oe), where every mix's table ends. The maker's bias
// fits are extrapolations beyond it.
inline constexpr double kFitFieldLimit = 51200.0;

}  // namespace zelva
