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

// The stacked core volume: known before the design is calculated.
double VolumeKey(double coreVolume, int rings) {
    return coreVolume * rings;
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
    return VolumeKey(coreVolume, design.rings);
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

// What choosing each core of the list puts into the sheet. Identical names stand together in the
// list and share their data, which are read once and kept once.
class CoreList {
public:
    // The core list's names go into `names`.
    CoreList(std::string_view catalogueText, std::vector<std::string>& names) {
        const std::vector<ListedName> listed = ListCatalogueNames(catalogueText);
        std::size_t count = 0;
        for (const ListedName& entry : listed) count += entry.count;
        data_.reserve(listed.size());
        dataOf_.reserve(count);
        names.reserve(count);
        for (const ListedName& entry : listed) {
            data_.push_back(MakeCoreData(ListedValues(entry), entry.name));
            dataOf_.insert(dataOf_.end(), entry.count,
                           static_cast<std::uint32_t>(data_.size() - 1));
            names.insert(names.end(), entry.count, std::string(entry.name));
        }
    }

    std::size_t size() const { return dataOf_.size(); }
    const CoreData& operator[](std::size_t core) const { return data_[dataOf_[core]]; }

private:
    std::vector<CoreData> data_;
    std::vector<std::uint32_t> dataOf_;  // by place in the list
};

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

// The designs that a worker has calculated and kept, in the order it made them.
struct RankPart {
    std::vector<RankedDesign> designs;
    std::exception_ptr error;
};

// Calculates designs of the request: its inputs as the calculation reads them, read once; each
// design sets its core and ring count.
class DesignMaker {
public:
    DesignMaker(const CoreList& cores, const RankRequest& request)
        : cores_(cores),
          request_(request),
          model_(ModelInfo(request.model)),
          coreLoss_(FigureIndex(model_, "CoreLoss")),
          copperLoss_(FigureIndex(model_, "CopperLoss")) {
        DesignSheet typed = request.inputs;
        inputs_ = ReadChokeInputs(typed);
    }

    // The design of the core with that ring count; false when it is not listed.
    bool Make(std::size_t core, int rings, RankedDesign& design) {
        const CoreData& data = cores_[core];
        inputs_.ae = data.ae;
        inputs_.an = data.an;
        inputs_.le = data.le;
        inputs_.ve = data.ve;
        inputs_.rings = rings;
        CompleteInputs(inputs_);
        const int material = data.material.value_or(request_.inputs.MaterialCode);
        const ChokeResult r = model_.solve(inputs_, material, data.name, request_.maker);
        design.core = core;
        design.rings = rings;
        design.warnings = static_cast<std::uint8_t>(r.warnings);
        design.calculated = r.calculated;
        design.figures = RankFigures(r);
        design.inductance = r.inductance, design.ripple = r.ripple;
        if (coreLoss_) design.coreLoss = r.figures[*coreLoss_].value;
        if (copperLoss_) design.copperLoss = r.figures[*copperLoss_].value;
        design.key = OrderKey(design, data.ve, request_.order);
        return Listed(design, request_);
    }

private:
    const CoreList& cores_;
    const RankRequest& request_;
    const MaterialModelInfo& model_;
    std::optional<std::size_t> coreLoss_, copperLoss_;
    ChokeInputs inputs_;
};

std::size_t RingCounts(const RankRequest& request) {
    return static_cast<std::size_t>(std::max(0, request.mostRings - request.fewestRings + 1));
}

// The designs of the cores [begin, end) of the list, in list order and ring count.
void RankCoreRange(const CoreList& cores, std::size_t begin, std::size_t end,
                   const RankRequest& request, RankPart& part) {
    try {
        part.designs.reserve((end - begin) * RingCounts(request));
        DesignMaker maker(cores, request);
        RankedDesign design;
        for (std::size_t core = begin; core < end; ++core) {
            if (Cancelled(request)) break;
            if (!request.all && !cores[core].complete) continue;
            for (int rings = request.fewestRings; rings <= request.mostRings; ++rings) {
                if (maker.Make(core, rings, design)) part.designs.push_back(design);
            }
        }
    } catch (...) {
        part.error = std::current_exception();
    }
}

// Asks for the cache lines of an object that is soon read.
template <typename T>
void Prefetch(const T* object) {
    const auto* bytes = reinterpret_cast<const char*>(object);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + sizeof(T) - 1);
}

// A design to calculate: its core and ring count.
struct Candidate {
    std::uint32_t core;
    std::int32_t rings;
};

// The candidates [begin, end) of an ordered list, each calculated and kept when it is listed, so
// that the kept designs stand in the list's order; no more than `top` of them (0: no limit).
void RankCandidates(const CoreList& cores, const std::vector<Candidate>& candidates,
                    std::size_t begin, std::size_t end, const RankRequest& request,
                    RankPart& part) {
    try {
        part.designs.reserve(end - begin);
        DesignMaker maker(cores, request);
        RankedDesign design;
        for (std::size_t k = begin; k < end; ++k) {
            if (request.top != 0 && part.designs.size() == request.top) break;
            if (Cancelled(request)) break;
            // The cores come in no order of the list: their data are fetched a few designs ahead,
            // and the name (the maker's model looks up its published AL) once they are there.
            if (k + 8 < end) Prefetch(&cores[candidates[k + 8].core]);
            if (k + 4 < end) Prefetch(cores[candidates[k + 4].core].name.data());
            if (maker.Make(candidates[k].core, candidates[k].rings, design)) {
                part.designs.push_back(design);
            }
        }
    } catch (...) {
        part.error = std::current_exception();
    }
}

// The order of the keys: ascending, a key that is not a number last, equal keys in their own
// order (a stable sort). The keys are sorted as integers of the same order, by their bits from
// the lowest, eleven at a time (a radix sort: no comparison to mispredict). Item k of the result
// is the place of the k-th key.
std::vector<std::uint32_t> KeyOrder(const std::vector<double>& keys) {
    struct Entry {
        std::uint64_t key;
        std::uint32_t place;
    };
    // The key's bits as an unsigned integer of the same order: negative keys reversed below the
    // positive ones, both zeros one, every not-a-number above infinity.
    const auto ordered = [](double key) -> std::uint64_t {
        if (std::isnan(key)) return ~std::uint64_t{0};
        if (key == 0) key = 0.0;
        const auto bits = std::bit_cast<std::uint64_t>(key);
        return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
    };
    std::vector<Entry> entries(keys.size());
    std::vector<Entry> spare(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        entries[i] = {ordered(keys[i]), static_cast<std::uint32_t>(i)};
    }
    // Six passes, each counting into a table that stays in the cache.
    constexpr int kBits = 11;
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kBits) - 1;
    std::vector<std::size_t> start(kMask + 2);
    for (int shift = 0; shift < 64; shift += kBits) {
        std::fill(start.begin(), start.end(), 0);
        for (const Entry& e : entries) ++start[((e.key >> shift) & kMask) + 1];
        if (start[((entries.empty() ? 0 : entries[0].key) >> shift & kMask) + 1] ==
            entries.size()) {
            continue;  // every key has these bits alike
        }
        for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        for (const Entry& e : entries) spare[start[(e.key >> shift) & kMask]++] = e;
        entries.swap(spare);
    }
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) order[k] = entries[k].place;
    return order;
}

// Ascending by key, a key that is not a number last; then list order and ring count. The designs
// stand in list order and ring count already, so that order is their place, and a stable sort by
// the key alone gives the order.
void SortByKey(std::vector<RankedDesign>& designs) {
    std::vector<double> keys(designs.size());
    for (std::size_t i = 0; i < designs.size(); ++i) keys[i] = designs[i].key;
    std::vector<RankedDesign> sorted;
    sorted.reserve(designs.size());
    for (const std::uint32_t place : KeyOrder(keys)) sorted.push_back(designs[place]);
    designs = std::move(sorted);
}

// Ordered by the stacked core volume, the key of every design is known before it is calculated:
// the candidates are put in order first and calculated in that order, so the kept designs need no
// sorting, and with `top` the calculation stops once that many are kept.
std::vector<Candidate> CandidatesByVolume(const CoreList& cores, const RankRequest& request) {
    std::vector<Candidate> candidates;
    std::vector<double> keys;
    candidates.reserve(cores.size() * RingCounts(request));
    keys.reserve(candidates.capacity());
    for (std::size_t core = 0; core < cores.size(); ++core) {
        if (!request.all && !cores[core].complete) continue;
        for (int rings = request.fewestRings; rings <= request.mostRings; ++rings) {
            candidates.push_back({static_cast<std::uint32_t>(core), rings});
            keys.push_back(VolumeKey(cores[core].ve, rings));
        }
    }
    std::vector<Candidate> ordered;
    ordered.reserve(candidates.size());
    for (const std::uint32_t place : KeyOrder(keys)) ordered.push_back(candidates[place]);
    return ordered;
}

std::size_t WorkerCount(const RankRequest& request, std::size_t cores) {
    constexpr std::size_t kFewestCoresPerWorker = 256;
    std::size_t workers =
        request.threads != 0 ? request.threads : std::thread::hardware_concurrency();
    workers = std::min<std::size_t>(workers, 64);
    return std::max<std::size_t>(1, std::min(workers, cores / kFewestCoresPerWorker));
}

// Runs work(begin, end, part) over stretches of [0, count), one per worker, the first in this
// thread, and joins the parts in order.
template <typename Work>
std::vector<RankedDesign> InParts(std::size_t workers, std::size_t count, Work work) {
    std::vector<RankPart> parts(workers);
    {
        std::vector<std::jthread> threads;
        for (std::size_t w = 1; w < workers; ++w) {
            threads.emplace_back(work, count * w / workers, count * (w + 1) / workers,
                                 std::ref(parts[w]));
        }
        work(0, count / workers, parts[0]);
    }
    std::size_t designs = 0;
    for (const RankPart& part : parts) {
        if (part.error) std::rethrow_exception(part.error);
        designs += part.designs.size();
    }
    std::vector<RankedDesign> joined = std::move(parts[0].designs);
    joined.reserve(designs);
    for (std::size_t w = 1; w < workers; ++w) {
        joined.insert(joined.end(), parts[w].designs.begin(), parts[w].designs.end());
    }
    return joined;
}

}  // namespace

RankResult RankCores(std::string_view catalogueText, const RankRequest& request) {
    RankResult result;
    const CoreList cores(catalogueText, result.cores);
    if (Cancelled(request)) return result;

    // The list is cut into one stretch per worker.
    const std::size_t workers = WorkerCount(request, cores.size());
    if (request.order == RankOrder::Volume) {
        const std::vector<Candidate> candidates = CandidatesByVolume(cores, request);
        result.designs = InParts(workers, candidates.size(),
                                 [&](std::size_t begin, std::size_t end, RankPart& part) {
                                     RankCandidates(cores, candidates, begin, end, request, part);
                                 });
    } else {
        result.designs =
            InParts(workers, cores.size(), [&](std::size_t begin, std::size_t end, RankPart& part) {
                RankCoreRange(cores, begin, end, request, part);
            });
        SortByKey(result.designs);
    }
    if (request.top != 0 && result.designs.size() > request.top) {
        result.designs.resize(request.top);
    }
    return result;
}

}  // namespace zelva
