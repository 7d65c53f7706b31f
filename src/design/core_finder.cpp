#include "design/core_finder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "calc/material_model.h"
#include "calc/number_text.h"
#include "catalogue/catalogue_index.h"
#include "catalogue/catalogue_text.h"

namespace zelva {
namespace {

constexpr std::size_t kRiseFigure = 5;
constexpr std::size_t kLossFigure = 4;

// The kRankFigures of a calculated design, in their order.
std::array<double, kRankFigures.size()> RankFigures(const ChokeResult& r) {
    return {r.turns,     r.strands,         r.fillFactor, r.peakInduction,
            r.totalLoss, r.temperatureRise, r.wireLength};
}

// A figure as the dialog shows it, read back; a design not calculated shows an empty text, read
// as 0.
double Shown(const RankedDesign& design, std::size_t figure) {
    if (!design.calculated) return 0.0;
    return RoundAsShown(design.figures[figure], kRankFigureDecimals[figure]);
}

double OrderKey(const RankedDesign& design, double coreVolume, RankOrder order) {
    switch (order) {
        case RankOrder::Loss:
            return Shown(design, kLossFigure);
        case RankOrder::Rise:
            return Shown(design, kRiseFigure);
        case RankOrder::Volume:
            break;
    }
    return coreVolume * design.rings;
}

bool Listed(const RankedDesign& design, const RankRequest& request) {
    if (request.maxRise && !(Shown(design, kRiseFigure) <= *request.maxRise)) return false;
    if (request.all) return true;
    if (design.warnings != 0 || !std::isfinite(design.key)) return false;
    if (!design.calculated) return true;
    for (const double figure : design.figures) {
        if (!std::isfinite(figure)) return false;
    }
    return true;
}

// What choosing a core puts into the sheet, read once for all its ring counts.
struct CoreData {
    double ae = 0, an = 0, le = 0, ve = 0;  // as the calculation reads them
    std::optional<int> material;
    std::string_view name;  // for the published AL of the maker's model
    // All four data read as positive numbers: a core whose record lacks one (its value is then
    // empty, read as 0) gives figures that look sound and mean nothing.
    bool complete = false;
};

CoreData MakeCoreData(const std::array<std::string, 4>& values, std::string_view core) {
    CoreData data;
    data.ae = NumberOf(values[0]);
    data.an = NumberOf(values[1]);
    data.le = NumberOf(values[2]);
    data.ve = NumberOf(values[3]);
    data.material = MaterialCodeFromName(core);
    data.name = core;
    data.complete = data.ae > 0 && data.an > 0 && data.le > 0 && data.ve > 0;
    return data;
}

}  // namespace

std::string RankResult::Figure(const RankedDesign& design, std::size_t figure) const {
    if (!design.calculated) return {};
    return FormatFixed(design.figures.at(figure), kRankFigureDecimals.at(figure));
}

double RankResult::ShownFigure(const RankedDesign& design, std::size_t figure) const {
    return Shown(design, figure);
}

std::vector<CalculationWarning> RankResult::Warnings(const RankedDesign& design) const {
    return WarningList(design.warnings);
}

bool OrderedBefore(double valueA, const RankedDesign& a, double valueB, const RankedDesign& b,
                   bool descending) {
    const bool aNan = std::isnan(valueA);
    const bool bNan = std::isnan(valueB);
    if (aNan != bNan) return bNan;
    if (!aNan && valueA != valueB) return descending ? valueA > valueB : valueA < valueB;
    if (a.core != b.core) return a.core < b.core;
    return a.rings < b.rings;
}

namespace {

bool Cancelled(const RankRequest& request) {
    return request.cancel != nullptr && request.cancel->load(std::memory_order_relaxed);
}

// The designs of the cores [begin, end) of the list.
struct RankPart {
    std::vector<RankedDesign> designs;
    std::exception_ptr error;
};

void RankCoreRange(const std::vector<CoreData>& cores, std::size_t begin, std::size_t end,
                   const RankRequest& request, RankPart& part) {
    try {
        part.designs.reserve((end - begin) * static_cast<std::size_t>(std::max(
                                                 0, request.mostRings - request.fewestRings + 1)));
        // The inputs as the calculation reads them, once; each design sets its core and rings.
        DesignSheet typed = request.inputs;
        ChokeInputs inputs = ReadChokeInputs(typed);
        const MaterialModelInfo& model = ModelInfo(request.model);
        const std::optional<std::size_t> coreLoss = FigureIndex(model, "CoreLoss");
        const std::optional<std::size_t> copperLoss = FigureIndex(model, "CopperLoss");
        for (std::size_t core = begin; core < end; ++core) {
            if (Cancelled(request)) break;
            const CoreData& data = cores[core];
            if (!request.all && !data.complete) continue;
            inputs.ae = data.ae;
            inputs.an = data.an;
            inputs.le = data.le;
            inputs.ve = data.ve;
            const int material = data.material.value_or(request.inputs.MaterialCode);
            for (int rings = request.fewestRings; rings <= request.mostRings; ++rings) {
                inputs.rings = rings;
                CompleteInputs(inputs);
                const ChokeResult r = model.solve(inputs, material, data.name, request.maker);
                RankedDesign design;
                design.core = core;
                design.rings = rings;
                design.warnings = static_cast<std::uint8_t>(r.warnings);
                design.calculated = r.calculated;
                design.figures = RankFigures(r);
                design.inductance = r.inductance, design.ripple = r.ripple;
                if (coreLoss) design.coreLoss = r.figures[*coreLoss].value;
                if (copperLoss) design.copperLoss = r.figures[*copperLoss].value;
                design.key = OrderKey(design, data.ve, request.order);
                if (Listed(design, request)) part.designs.push_back(design);
            }
        }
    } catch (...) {
        part.error = std::current_exception();
    }
}

// Ascending by key, a key that is not a number last; then list order and ring count. The designs
// stand in list order and ring count already, so that order is their place, and a stable sort by
// the key alone gives the order. The keys are sorted as integers of the same order, by their bytes
// from the lowest (a radix sort: no comparison to mispredict), then the designs are gathered.
void SortByKey(std::vector<RankedDesign>& designs) {
    struct Entry {
        std::uint64_t key;
        std::size_t place;
    };
    // The key's bits as an unsigned integer of the same order: negative keys reversed below the
    // positive ones, both zeros one, every not-a-number above infinity.
    const auto ordered = [](double key) -> std::uint64_t {
        if (std::isnan(key)) return ~std::uint64_t{0};
        if (key == 0) key = 0.0;
        const auto bits = std::bit_cast<std::uint64_t>(key);
        return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
    };
    std::vector<Entry> entries(designs.size());
    std::vector<Entry> spare(designs.size());
    for (std::size_t i = 0; i < designs.size(); ++i) entries[i] = {ordered(designs[i].key), i};
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const Entry& e : entries) ++start[((e.key >> shift) & 0xFF) + 1];
        if (start[((entries.empty() ? 0 : entries[0].key) >> shift & 0xFF) + 1] == entries.size()) {
            continue;  // every key has this byte alike
        }
        for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        for (const Entry& e : entries) spare[start[(e.key >> shift) & 0xFF]++] = e;
        entries.swap(spare);
    }
    std::vector<RankedDesign> sorted;
    sorted.reserve(designs.size());
    for (const Entry& entry : entries) sorted.push_back(designs[entry.place]);
    designs = std::move(sorted);
}

std::size_t WorkerCount(const RankRequest& request, std::size_t cores) {
    constexpr std::size_t kFewestCoresPerWorker = 256;
    std::size_t workers =
        request.threads != 0 ? request.threads : std::thread::hardware_concurrency();
    workers = std::min<std::size_t>(workers, 64);
    return std::max<std::size_t>(1, std::min(workers, cores / kFewestCoresPerWorker));
}

}  // namespace

RankResult RankCores(std::string_view catalogueText, const RankRequest& request) {
    RankResult result;
    std::vector<CoreData> cores;
    {
        std::vector<ListedCore> listed = ListCatalogueCores(catalogueText);
        result.cores.reserve(listed.size());
        for (ListedCore& core : listed) result.cores.push_back(std::move(core.name));
        cores.reserve(listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            cores.push_back(MakeCoreData(listed[i].values, result.cores[i]));
        }
    }
    if (Cancelled(request)) return result;

    // The list is cut into one stretch of cores per worker; the first runs in this thread.
    const std::size_t workers = WorkerCount(request, cores.size());
    std::vector<RankPart> parts(workers);
    {
        std::vector<std::jthread> threads;
        const std::size_t count = cores.size();
        for (std::size_t w = 1; w < workers; ++w) {
            threads.emplace_back(RankCoreRange, std::cref(cores), count * w / workers,
                                 count * (w + 1) / workers, std::cref(request), std::ref(parts[w]));
        }
        RankCoreRange(cores, 0, count / workers, request, parts[0]);
    }

    std::size_t designs = 0;
    for (const RankPart& part : parts) {
        if (part.error) std::rethrow_exception(part.error);
        designs += part.designs.size();
    }
    result.designs = std::move(parts[0].designs);
    result.designs.reserve(designs);
    for (RankPart& part : parts) {
        if (&part != &parts[0]) {
            result.designs.insert(result.designs.end(), part.designs.begin(), part.designs.end());
        }
    }
    parts.clear();
    SortByKey(result.designs);
    if (request.top != 0 && result.designs.size() > request.top) {
        result.designs.resize(request.top);
    }
    return result;
}

}  // namespace zelva
