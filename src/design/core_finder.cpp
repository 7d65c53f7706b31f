#include "design/core_finder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "calc/number_text.h"
#include "catalogue/catalogue_index.h"
#include "catalogue/catalogue_text.h"

namespace zelva {
namespace {

constexpr std::array<std::string DesignSheet::*, kRankFigures.size()> kFigureMembers = {
    &DesignSheet::Turns,         &DesignSheet::Strands,   &DesignSheet::FillFactor,
    &DesignSheet::PeakInduction, &DesignSheet::TotalLoss, &DesignSheet::TemperatureRise,
    &DesignSheet::WireLength};

// The calculation prints a value that is not a finite number as "inf", "-inf" or "nan".
bool FiniteText(std::string_view text) {
    return text != "inf" && text != "-inf" && text != "nan";
}

double ShownValue(const std::string& text) {
    if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<double>::infinity();
    if (text == "-inf") return -std::numeric_limits<double>::infinity();
    return ParseDecimal(text);
}

double OrderKey(const DesignSheet& sheet, double coreVolume, int rings, RankOrder order) {
    switch (order) {
        case RankOrder::Loss:
            return ShownValue(sheet.TotalLoss);
        case RankOrder::Rise:
            return ShownValue(sheet.TemperatureRise);
        case RankOrder::Volume:
            break;
    }
    return coreVolume * rings;
}

bool Listed(const DesignSheet& sheet, std::uint8_t warnings, double key,
            const RankRequest& request) {
    if (request.maxRise && !(ShownValue(sheet.TemperatureRise) <= *request.maxRise)) return false;
    if (request.all) return true;
    if (warnings != 0 || !std::isfinite(key)) return false;
    for (const auto member : kFigureMembers) {
        if (!FiniteText(sheet.*member)) return false;
    }
    return true;
}

// Ascending by key, a key that is not a number last; then list order and ring count.
bool RanksBefore(const RankedDesign& a, const RankedDesign& b) {
    const bool aNan = std::isnan(a.key);
    const bool bNan = std::isnan(b.key);
    if (aNan != bNan) return bNan;
    if (!aNan && a.key != b.key) return a.key < b.key;
    if (a.core != b.core) return a.core < b.core;
    return a.rings < b.rings;
}

std::uint8_t WarningBits(const std::vector<CalculationWarning>& warnings) {
    std::uint8_t bits = 0;
    for (const CalculationWarning w : warnings) {
        bits |= w == CalculationWarning::FillFactorExceeded ? 1 : 2;
    }
    return bits;
}

// What choosing a core puts into the sheet, looked up once for all its ring counts.
struct CoreData {
    std::string ae, an, le, ve;
    std::optional<int> material;
    double volume = 0;      // Ve as the calculation reads it
    std::string_view name;  // for the published AL of the maker's model
    // All four data read as positive numbers: a core whose record lacks one (its value is then
    // empty, read as 0) gives figures that look sound and mean nothing.
    bool complete = false;
};

CoreData MakeCoreData(std::array<std::string, 4> values, std::string_view core) {
    auto& [ae, an, le, ve] = values;
    CoreData data{
        std::move(ae), std::move(an), std::move(le), std::move(ve), MaterialCodeFromName(core), 0,
        core};
    std::string volume = data.ve;
    data.volume = ReadNumber(volume);
    data.complete = true;
    for (std::string value : {data.ae, data.an, data.le, data.ve}) {
        if (!(ReadNumber(value) > 0)) data.complete = false;
    }
    return data;
}

std::vector<CalculationWarning> Calculate(const CoreData& data, const RankRequest& request,
                                          int rings, DesignSheet& sheet) {
    sheet.CoreArea = data.ae;
    sheet.WindowArea = data.an;
    sheet.PathLength = data.le;
    sheet.CoreVolume = data.ve;
    sheet.MaterialCode = data.material.value_or(request.inputs.MaterialCode);
    sheet.RingCount = std::to_string(rings);
    if (request.model == MaterialModel::Maker) {
        return CalculateChokeMaker(sheet, data.name, request.maker).warnings;
    }
    return CalculateChoke(sheet);
}

}  // namespace

std::string_view RankResult::Figure(const RankedDesign& design, std::size_t figure) const {
    const std::string_view texts = figureTexts.at(design.part);
    std::size_t start = design.figures;
    for (std::size_t i = 0; i < figure; ++i) start = texts.find('\0', start) + 1;
    return texts.substr(start, texts.find('\0', start) - start);
}

std::vector<CalculationWarning> RankResult::Warnings(const RankedDesign& design) const {
    std::vector<CalculationWarning> warnings;
    if (design.warnings & 1) warnings.push_back(CalculationWarning::FillFactorExceeded);
    if (design.warnings & 2) warnings.push_back(CalculationWarning::InductionExceeded);
    return warnings;
}

namespace {

bool Cancelled(const RankRequest& request) {
    return request.cancel != nullptr && request.cancel->load(std::memory_order_relaxed);
}

// The designs of the cores [begin, end) of the list, with their figure texts.
struct RankPart {
    std::vector<RankedDesign> designs;
    std::string figureTexts;
    std::exception_ptr error;
};

void RankCoreRange(const std::vector<CoreData>& cores, std::size_t begin, std::size_t end,
                   const RankRequest& request, std::uint8_t partIndex, RankPart& part) {
    try {
        constexpr std::size_t kTextsPerDesign = 48;  // seven short figures, as a rule
        const std::size_t most =
            (end - begin) *
            static_cast<std::size_t>(std::max(0, request.mostRings - request.fewestRings + 1));
        part.designs.reserve(most);
        part.figureTexts.reserve(most * kTextsPerDesign);
        // One sheet serves every design: each calculation rewrites all of its results, and the
        // inputs read the same after their commas have become points.
        DesignSheet sheet = request.inputs;
        for (std::size_t core = begin; core < end; ++core) {
            if (Cancelled(request)) break;
            const CoreData& data = cores[core];
            if (!request.all && !data.complete) continue;
            for (int rings = request.fewestRings; rings <= request.mostRings; ++rings) {
                const std::uint8_t warnings = WarningBits(Calculate(data, request, rings, sheet));
                const double key = OrderKey(sheet, data.volume, rings, request.order);
                if (!Listed(sheet, warnings, key, request)) continue;
                part.designs.push_back(
                    {key, core, part.figureTexts.size(), rings, warnings, partIndex});
                for (const auto member : kFigureMembers) {
                    part.figureTexts += sheet.*member;
                    part.figureTexts += '\0';
                }
            }
        }
    } catch (...) {
        part.error = std::current_exception();
    }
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
            cores.push_back(MakeCoreData(std::move(listed[i].values), result.cores[i]));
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
                                 count * (w + 1) / workers, std::cref(request),
                                 static_cast<std::uint8_t>(w), std::ref(parts[w]));
        }
        RankCoreRange(cores, 0, count / workers, request, 0, parts[0]);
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
        result.figureTexts.push_back(std::move(part.figureTexts));
    }
    parts.clear();
    std::sort(result.designs.begin(), result.designs.end(), RanksBefore);
    if (request.top != 0 && result.designs.size() > request.top) {
        result.designs.resize(request.top);
    }
    return result;
}

}  // namespace zelva
