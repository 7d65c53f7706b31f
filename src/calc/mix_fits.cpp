#include "calc/mix_fits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace zelva {
namespace {

// The maker's coefficients (bias b converted to H in A/m, loss to B in T and W/m3).
constexpr std::array<MixFit, 3> kFits = {{
    {"-26", 75.0, 0.01, 5.224815977456197e-09, 1.71976660351884, 0.0,
     0.0146215272956355, 4.12823799211121e-08, 0.84747546300864, 7.14758194663683, 825.0,
     1.0e-06, 6.940530789282138e-05, 0.00047725842198682064, 0.019},
    {"-52", 75.0, 0.01, 1.4772870810761913e-09, 1.8406335926474, 0.0,
     0.0150203367031256, 5.37449280647241e-09, 0.919997658486591, 8.58353738211987, 650.0,
     1.0e-06, 6.940530789282138e-05, 0.0005274961506170123, 0.0069},
    {"-8", 35.0, 0.01, 6.827552624689731e-09, 1.42524422567231, 0.0,
     0.126552312944975, 1.97520111817099e-07, 0.663518501641029, 27.0440558333147, 255.0,
     1.9e-06, 0.00012619146889603888, 0.00022606977883586241, 0.0005},
}};

// The maker's published AL, nH per turn² of one ring, by material code (-26, -52, -8).
constexpr std::array<PublishedSize, 25> kSizes = {{
    {"T20", {18.5, 17, 0}},    {"T25", {24.5, 23, 10}},   {"T30", {33.5, 30.5, 14}},
    {"T37", {28.5, 26, 12}},   {"T44", {37, 35, 18}},     {"T50", {33, 33, 17.5}},
    {"T68", {43.5, 40, 0}},    {"T80", {46, 42, 18}},     {"T94", {60, 57, 0}},
    {"T106", {93, 95, 45}},    {"T106A", {67, 0, 0}},     {"T106B", {124, 0, 0}},
    {"T130", {81, 89, 35}},    {"T157", {100, 99, 42}},   {"T184", {169, 0, 72}},
    {"T200", {92, 92, 42.5}},  {"T200A", {160, 0, 0}},    {"T225", {98, 0, 42.5}},
    {"T225A", {160, 0, 0}},    {"T250", {0, 0, 0}},       {"T300", {80, 80, 0}},
    {"T300A", {160, 0, 0}},    {"T400", {131, 131, 60}},  {"T400A", {262, 0, 0}},
    {"T520", {149, 0, 0}},
}};

constexpr std::string_view kMixSuffix[3] = {"-26", "-52", "-8"};

// The longest size of the table: a longer name is no published size, whatever its letters.
constexpr std::size_t kLongestSize = [] {
    std::size_t longest = 0;
    for (const PublishedSize& entry : kSizes) longest = std::max(longest, entry.Size.size());
    return longest;
}();

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

const MixFit* MixFitByCode(int code) {
    if (code < 0 || code >= static_cast<int>(kFits.size())) return nullptr;
    return &kFits[static_cast<std::size_t>(code)];
}

double BiasPercent(const MixFit& fit, double h) {
    return 1.0 / (fit.BiasA + fit.BiasB * std::pow(std::fabs(h), fit.BiasC)) + fit.BiasD;
}

namespace {

// ∫₀ᴴ %µ(h)/100 dh. With %µ/100 = 1/(α + β·h^c) + d/100, α = 100a and β = 100b, the
// substitution u = (β/α)^(1/c)·h turns the first part into (β/α)^(-1/c)/α · F(u) with
// F(u) = ∫₀ᵘ dt / (1 + t^c), a function of c alone. F is tabulated once per mix on a grid in
// x = ln u, with its exact slope dF/dx = u / (1 + u^c), and read back by cubic Hermite
// interpolation (error of the order of the grid step to the fourth power, below 1e-8 relative).
// Outside the grid F follows its series: u - u^(c+1)/(c+1) below, and
// F(∞) - u^(1-c)/(c-1) + u^(1-2c)/(2c-1) above, where F(∞) = (π/c) / sin(π/c).
class BiasIntegralTable {
public:
    static constexpr double kLowest = -14.0;   // ln u of the first grid point
    static constexpr double kHighest = 18.0;   // ln u of the last
    static constexpr int kSteps = 2048;
    static constexpr double kStep = (kHighest - kLowest) / kSteps;

    explicit BiasIntegralTable(const MixFit& fit) : c_(fit.BiasC) {
        const double alpha = 100.0 * fit.BiasA;
        const double beta = 100.0 * fit.BiasB;
        scale_ = std::pow(beta / alpha, 1.0 / c_);            // u per A/m
        logScale_ = std::log(scale_);
        outer_ = 1.0 / (scale_ * alpha);                      // A/m per unit of F
        linear_ = fit.BiasD / 100.0;
        const double pi = 3.141592653589793;
        infinity_ = (pi / c_) / std::sin(pi / c_);
        // Five-point Gauss-Legendre over each step of the grid in x.
        static constexpr double kNodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0,
                                             0.5384693101056831, 0.9061798459386640};
        static constexpr double kWeights[5] = {0.2369268850561891, 0.4786286704993665,
                                               0.5688888888888889, 0.4786286704993665,
                                               0.2369268850561891};
        values_.resize(kSteps + 1);
        slopes_.resize(kSteps + 1);
        values_[0] = Below(std::exp(kLowest));
        for (int k = 0; k <= kSteps; ++k) {
            const double x = kLowest + k * kStep;
            slopes_[k] = Slope(x);
            if (k == kSteps) break;
            double sum = 0;
            for (int q = 0; q < 5; ++q) sum += kWeights[q] * Slope(x + kStep * 0.5 * (1.0 + kNodes[q]));
            values_[k + 1] = values_[k] + sum * kStep * 0.5;
        }
    }

    double operator()(double h) const {
        const double magnitude = std::fabs(h);
        double f = 0;
        if (magnitude > 0) {
            const double x = std::log(magnitude) + logScale_;
            if (x < kLowest) {
                f = Below(magnitude * scale_);
            } else if (x >= kHighest) {
                f = Above(magnitude * scale_);
            } else {
                const double position = (x - kLowest) / kStep;
                const int k = std::min(static_cast<int>(position), kSteps - 1);
                const double t = position - k;
                const double t2 = t * t;
                const double t3 = t2 * t;
                f = (2 * t3 - 3 * t2 + 1) * values_[k] + (t3 - 2 * t2 + t) * kStep * slopes_[k] +
                    (-2 * t3 + 3 * t2) * values_[k + 1] + (t3 - t2) * kStep * slopes_[k + 1];
            }
        } else if (std::isnan(magnitude)) {
            return magnitude;
        }
        return std::copysign(f * outer_ + (linear_ != 0 ? linear_ * magnitude : 0.0), h);
    }

    // F near 0 and far out, by their series.
    double Below(double u) const { return u - std::pow(u, c_ + 1.0) / (c_ + 1.0); }
    double Above(double u) const {
        if (std::isinf(u)) return infinity_;
        return infinity_ - std::pow(u, 1.0 - c_) / (c_ - 1.0) +
               std::pow(u, 1.0 - 2.0 * c_) / (2.0 * c_ - 1.0);
    }

private:
    double Slope(double x) const {
        const double u = std::exp(x);
        return u / (1.0 + std::pow(u, c_));
    }

    double c_, scale_, logScale_, outer_, linear_, infinity_;
    std::vector<double> values_, slopes_;
};

}  // namespace

double BiasIntegral(const MixFit& fit, double h) {
    static const std::array<BiasIntegralTable, 3> tables = {
        BiasIntegralTable(kFits[0]), BiasIntegralTable(kFits[1]), BiasIntegralTable(kFits[2])};
    for (std::size_t k = 0; k < kFits.size(); ++k) {
        if (&fit == &kFits[k]) return tables[k](h);
    }
    return BiasIntegralTable(fit)(h);  // a fit of the caller's own: its table made for this call
}

double FrequencyFactor(const MixFit& fit, double frequencyKhz) {
    const double mu =
        1.0 / (fit.FrequencyA + fit.FrequencyB * std::pow(frequencyKhz * 1000.0, fit.FrequencyC)) +
        fit.FrequencyD;
    return mu / fit.InitialPermeability;
}

double TemperatureFactor(const MixFit& fit, double celsius) {
    return 1.0 + fit.TemperatureCoefficient * 1e-6 * (celsius - 25.0);
}

double FrequencyTemperatureFactor(const MixFit& fit, double frequencyKhz, double celsius) {
    return FrequencyFactor(fit, frequencyKhz) * TemperatureFactor(fit, celsius);
}

double FitLossDensity(const MixFit& fit, double bac, double frequencyKhz) {
    const double f = frequencyKhz * 1000.0;
    const double s = fit.LossA / std::pow(bac, 3.0) + fit.LossB / std::pow(bac, 2.3) +
                     fit.LossC / std::pow(bac, 1.65);
    return (f / s + fit.LossD * f * f * bac * bac) * 0.001;  // W/m3 to mW/cm3
}

namespace {
template <typename F>
double ByCode(int code, F f) {
    const MixFit* fit = MixFitByCode(code);
    return fit ? f(*fit) : std::numeric_limits<double>::quiet_NaN();
}
}  // namespace

double BiasPercentByCode(int code, double h) {
    return ByCode(code, [&](const MixFit& fit) { return BiasPercent(fit, h); });
}
double FrequencyFactorByCode(int code, double frequencyKhz) {
    return ByCode(code, [&](const MixFit& fit) { return FrequencyFactor(fit, frequencyKhz); });
}
double TemperatureFactorByCode(int code, double celsius) {
    return ByCode(code, [&](const MixFit& fit) { return TemperatureFactor(fit, celsius); });
}
double FitLossDensityByCode(int code, double bac, double frequencyKhz) {
    return ByCode(code, [&](const MixFit& fit) { return FitLossDensity(fit, bac, frequencyKhz); });
}

std::span<const PublishedSize> PublishedSizes() { return kSizes; }

std::optional<double> PublishedAlNh(std::string_view coreName, int materialCode) {
    if (materialCode < 0 || materialCode >= 3) return std::nullopt;
    const std::string_view suffix = kMixSuffix[materialCode];
    if (coreName.size() <= suffix.size() || !coreName.ends_with(suffix)) return std::nullopt;
    const std::string_view size = coreName.substr(0, coreName.size() - suffix.size());
    if (size.size() > kLongestSize) return std::nullopt;
    for (const PublishedSize& entry : kSizes) {
        if (SameIgnoringCase(entry.Size, size)) {
            const double al = entry.AlNh[materialCode];
            if (al > 0) return al;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace zelva
