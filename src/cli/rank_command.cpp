// zelva-cli rank: the core finder. Every core of the catalogue with every ring count of a range,
// calculated as the dialog calculates it, the usable designs listed in order.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "calc/material_model.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/core_selection.h"
#include "cli/catalogue_access.h"
#include "cli/catalogue_output.h"
#include "cli/commands.h"
#include "cli/model_options.h"
#include "cli/model_output.h"
#include "cli/sheet_arguments.h"
#include "design/core_finder.h"

namespace zelva::cli {
namespace {

// Filled by CLI11 from the rank subcommand; the defaults match the help (rings 1-5, sort by
// volume), and MakeRequest turns the whole into a RankRequest.
struct RankOptions {
    std::vector<std::string> assignments;
    std::optional<std::string> catalogue;
    std::string rings = "1-5";
    std::optional<std::string> maxRise;
    std::string sort = "volume";
    // Signed, so that zero or a negative count reaches MakeRequest and is refused with a message.
    std::optional<long long> top;
    bool all = false;
    bool json = false;
    ModelOptions model;
};

constexpr int kMostRings = 5;  // the dialog's limit for the ring count

// "N" or "A-B" with 1 <= A <= B <= 5.
void ParseRings(const std::string& text, RankRequest& request) {
    // True only when the whole part is an int, so "2x" or an empty side of the dash fails.
    const auto number = [&](std::string_view part, int& value) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return ec == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    // Only the first dash splits. "-3" gives an empty lower part and fails, and "2" sets both ends
    // to 2.
    const std::size_t dash = text.find('-');
    const std::string_view all(text);
    const bool ok = dash == std::string::npos
                        ? number(all, request.fewestRings) && number(all, request.mostRings)
                        : number(all.substr(0, dash), request.fewestRings) &&
                              number(all.substr(dash + 1), request.mostRings);
    // Bounds are checked after parsing: "3-2" and "0-4" both parse but are refused here.
    if (!ok || request.fewestRings < 1 || request.mostRings > kMostRings ||
        request.fewestRings > request.mostRings) {
        throw Failure(kExitUsage, "--rings must be N or A-B with 1 <= A <= B <= 5: '" + text + "'");
    }
}

// The fields that each design sets itself may not be given.
void RefuseDesignFields(const std::vector<std::string>& assignments) {
    for (const std::string& assignment : assignments) {
        // The field name is the text before the first '='; with no '=', the whole assignment is
        // looked up.
        const SheetField* field = FindSheetField(assignment.substr(0, assignment.find('=')));
        if (field == nullptr) continue;  // left to ApplyAssignments
        if (field->name == "RingCount") {
            throw Failure(kExitUsage, "RingCount is set by --rings, not by '" + assignment + "'");
        }
        if (field->group == SheetFieldGroup::CoreData) {
            throw Failure(kExitUsage,
                          std::string(field->name) + " comes from each core of the catalogue");
        }
        if (field->group == SheetFieldGroup::Result) {
            throw Failure(kExitUsage, std::string(field->name) + " is a result of the calculation");
        }
    }
}

RankRequest MakeRequest(const RankOptions& options) {
    RankRequest request;
    // Runs before the assignments reach the inputs, so these fields get their own message about
    // rings, core data or results.
    RefuseDesignFields(options.assignments);
    ApplyAssignments(options.assignments, request.inputs);
    ParseRings(options.rings, request);
    if (options.maxRise)
        request.maxRise = ParseOptionNumber(*options.maxRise, "--max-rise", "a number of degrees");
    // CLI11 limits --sort to volume, loss or rise, so the final branch is taken only for volume.
    request.order = options.sort == "loss"   ? RankOrder::Loss
                    : options.sort == "rise" ? RankOrder::Rise
                                             : RankOrder::Volume;
    request.all = options.all;
    // The help for rank leaves out "both", but the check still accepts it, so it is refused here
    // with a pointer to calc.
    if (options.model.Both()) {
        throw Failure(kExitUsage,
                      "rank calculates under one model: --model specified or --model maker "
                      "(calc --model both compares the two on one design)");
    }
    request.model = options.model.Single();
    // Maker runs for the specified model too, so its checks and its ignored-option notes on stderr
    // apply to every rank.
    request.maker = options.model.Maker();
    if (options.top) {
        if (*options.top < 1) {
            throw Failure(kExitUsage,
                          "--top must be at least 1: '" + std::to_string(*options.top) + "'");
        }
        request.top = static_cast<std::size_t>(*options.top);
    }
    return request;
}

// The warnings' names of a design, ResultNotFinite last when one of its figures is not finite.
std::vector<std::string> WarningNames(const RankResult& result, const RankedDesign& design) {
    std::vector<std::string> names;
    for (const CalculationWarning w : result.Warnings(design)) names.emplace_back(WarningName(w));
    // A non-finite figure adds kResultNotFinite once, however many such figures there are, and
    // only for a calculated design.
    for (std::size_t f = 0; f < kRankFigures.size(); ++f) {
        if (design.calculated && !std::isfinite(design.figures[f])) {
            names.emplace_back(kResultNotFinite);
            break;
        }
    }
    return names;
}

std::string WarningList(const RankResult& result, const RankedDesign& design) {
    std::string list;
    for (const std::string& name : WarningNames(result, design))
        list += (list.empty() ? "" : ",") + name;
    return list;
}

// Each listed design calculated once more as calc calculates it, for what the ranking does not
// keep: the model's further figures and the results as numbers. The sheet of each core is made
// once.
class DesignCalculator {
public:
    DesignCalculator(std::string_view catalogueText, const RankRequest& request,
                     const RankResult& result)
        : text_(catalogueText), request_(request), result_(result) {}

    // The first design of a core copies the request's inputs, applies the core and caches that
    // sheet by core index. Each design then copies the cached sheet and sets only RingCount, so
    // designs of one core with different ring counts share the core work.
    ChokeResult Calculate(const RankedDesign& design) {
        auto core = sheets_.find(design.core);
        if (core == sheets_.end()) {
            DesignSheet sheet = request_.inputs;
            ApplyCoreToSheet(text_, result_.cores[design.core], sheet);
            core = sheets_.emplace(design.core, std::move(sheet)).first;
        }
        DesignSheet sheet = core->second;
        sheet.RingCount = std::to_string(design.rings);
        return CalculateChoke(sheet, request_.model, result_.cores[design.core], request_.maker);
    }

private:
    // A view and references into the caller's catalogue text, request and result, which must
    // outlive the calculator; RunRank keeps all three alive while printing.
    std::string_view text_;
    const RankRequest& request_;
    const RankResult& result_;
    // Keyed by index into result.cores and filled lazily by Calculate.
    std::unordered_map<std::size_t, DesignSheet> sheets_;
};

// The further figures that the table adds for the maker's model, by name.
constexpr std::array<std::string_view, 5> kMakerColumns = {"CoreTemperature", "CoreLoss",
                                                           "CopperLoss", "InductanceMin", "Layers"};

// One row of texts per design: Core, RingCount, the figures, the maker's own figures under its
// model and, with --all, the warnings.
std::vector<std::vector<std::string>> Rows(const RankResult& result, bool all,
                                           DesignCalculator& calculator, MaterialModel model) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header = {"Core", "RingCount"};
    header.insert(header.end(), kRankFigures.begin(), kRankFigures.end());
    std::vector<std::size_t> extra;
    // Those of them that the model has (the specified model has none).
    for (const std::string_view name : kMakerColumns) {
        if (const auto f = FigureIndex(ModelInfo(model), name)) {
            extra.push_back(*f);
            header.emplace_back(name);
        }
    }
    if (all) header.emplace_back("warnings");
    rows.push_back(header);
    for (const RankedDesign& design : result.designs) {
        // The core's name passes through TerminalText, so its control characters cannot act on the
        // terminal; the ranking's figures are only converted.
        std::vector<std::string> row = {TerminalText(result.cores[design.core]),
                                        std::to_string(design.rings)};
        for (std::size_t f = 0; f < kRankFigures.size(); ++f) {
            row.push_back(Cp1251ToUtf8(result.Figure(design, f)));
        }
        if (!extra.empty()) {
            const ChokeResult calculated = calculator.Calculate(design);
            for (const std::size_t f : extra) {
                // A design whose recalculation was not calculated gets empty cells, keeping the
                // row as wide as the header.
                row.push_back(calculated.calculated
                                  ? FigureText(ModelInfo(model).figures[f], calculated.figures[f])
                                  : std::string());
            }
        }
        if (all) row.push_back(WarningList(result, design));
        rows.push_back(std::move(row));
    }
    return rows;
}

void PrintTable(const RankResult& result, bool all, DesignCalculator& calculator,
                MaterialModel model) {
    const std::vector<std::vector<std::string>> rows = Rows(result, all, calculator, model);
    // Every row has as many cells as the header, so the header sets the column count.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Padding is counted in DisplayWidth, so UTF-8 names line up by what is shown, not by
            // bytes.
            const std::string pad(widths[c] - DisplayWidth(row[c]), ' ');
            // The name and the warnings to the left, the figures to the right.
            const bool left = c == 0 || (all && c + 1 == row.size());
            line += c == 0 ? "" : "  ";
            line += left ? row[c] + pad : pad + row[c];
        }
        // Cuts the padding after a left-aligned last cell.
        line.erase(line.find_last_not_of(' ') + 1);
        std::cout << line << '\n';
    }
}

// The objects keep the order of the table's columns.
void PrintJson(const RankResult& result, const ModelOptions& model, const std::string& catalogue,
               DesignCalculator& calculator) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const RankedDesign& design : result.designs) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        // The name goes out converted but not through TerminalText, since dump escapes control
        // characters in JSON strings itself.
        object["Core"] = Cp1251ToUtf8(result.cores[design.core]);
        object["CoreName"] = object["Core"];
        object["RingCount"] = std::to_string(design.rings);
        if (model.model) object["model"] = *model.model;  // asked for by name
        for (std::size_t f = 0; f < kRankFigures.size(); ++f) {
            object[std::string(kRankFigures[f])] = Cp1251ToUtf8(result.Figure(design, f));
        }
        object["warnings"] = WarningNames(result, design);
        object["catalogue"] = catalogue;
        // The results as numbers, unrounded, as calc gives them.
        object["values"] = ResultValues(calculator.Calculate(design));
        list.push_back(std::move(object));
    }
    std::cout << list.dump(2) << '\n';
}

void RunRank(const RankOptions& options) {
    // The request is checked before the catalogue is looked for or read, so a usage error is told
    // even when no catalogue can be opened.
    const RankRequest request = MakeRequest(options);
    const CatalogueLocation catalogue = FindCatalogueToRead(options.catalogue);
    const std::string text = ReadCatalogueText(catalogue.file);
    const RankResult result = RankCores(text, request);
    DesignCalculator calculator(text, request, result);
    // An empty result still prints the table's header or "[]" after this message, and the exit
    // status stays 0.
    if (result.designs.empty()) {
        std::cerr << "zelva-cli: no design of the catalogue '" << ShownCataloguePath(catalogue)
                  << "' qualifies\n";
    }
    if (options.json) {
        PrintJson(result, options.model, ShownCataloguePath(catalogue), calculator);
    } else {
        PrintTable(result, options.all, calculator, request.model);
    }
}

}  // namespace

void AddRankCommand(CLI::App& app) {
    // Shared, so that the callback, which runs after this function returns, owns the options CLI11
    // writes into.
    auto options = std::make_shared<RankOptions>();
    CLI::App* rank = app.add_subcommand(
        "rank",
        "Find cores: every core with every ring count, the designs without warnings in order");
    rank->footer(FieldListHelp(false));
    rank->add_option("assignments", options->assignments, "FIELD=TEXT inputs of the sheet");
    AddCatalogueFileOption(*rank, options->catalogue);
    rank->add_option("--rings", options->rings, "Ring counts to try: N or A-B, within 1-5")
        ->capture_default_str();
    rank->add_option("--max-rise", options->maxRise, "Highest temperature rise, degrees");
    rank->add_option("--sort", options->sort,
                     "Order: stacked core volume, total loss or temperature rise")
        ->check(CLI::IsMember({"volume", "loss", "rise"}))
        ->capture_default_str();
    rank->add_option("--top", options->top, "Show only the first N designs");
    rank->add_flag("--all", options->all,
                   "Every design with its warnings, not only the usable ones");
    rank->add_flag("--json", options->json, "Print a JSON list of objects");
    AddModelOptions(*rank, options->model, false);
    // CLI11 runs the callback after parsing, once every option has been stored in options.
    rank->callback([options] { RunRank(*options); });
}

}  // namespace zelva::cli
