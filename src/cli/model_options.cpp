/*
 * Turns the text of the model options into the calculation's settings. AddModelOptions binds the
 * options on a subcommand, so CLI11 fills a ModelOptions before the command's callback reads it.
 * Single then picks the one model, and Maker checks and converts the temperatures and the
 * worst-case flag. Temperatures stay text until Maker runs, so their number checks and usage
 * failures happen inside the command, through ParseOptionNumber.
 */
#include "cli/model_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

#include "cli/commands.h"

namespace zelva::cli {
namespace {

// Lower bound for both temperature options; -273.2, for example, is refused as a usage error.
constexpr double kAbsoluteZeroCelsius = -273.15;

}  // namespace

MaterialModel ModelOptions::Single() const {
    // An absent --model, or any name for which ModelFromName gives no model, falls back to the
    // specified model.
    const std::optional<MaterialModel> named = model ? ModelFromName(*model) : std::nullopt;
    return named.value_or(MaterialModel::Specified);
}

namespace {

double Temperature(const std::string& text, const std::string& option) {
    const double celsius = ParseOptionNumber(text, option, "a temperature in degrees Celsius");
    if (celsius < kAbsoluteZeroCelsius) {
        throw Failure(kExitUsage, option + " lies below absolute zero (-273.15): '" + text + "'");
    }
    return celsius;
}

}  // namespace

MakerOptions ModelOptions::Maker() const {
    MakerOptions maker;
    // Checked before either temperature is parsed, so giving both options is refused even when one
    // of them is not a number.
    if (coreTemperature && ambient) {
        throw Failure(kExitUsage,
                      "--core-temperature and --ambient exclude each other: the core temperature "
                      "is either given or solved from the ambient");
    }
    if (coreTemperature)
        maker.coreTemperature = Temperature(*coreTemperature, "--core-temperature");
    if (ambient) maker.ambient = Temperature(*ambient, "--ambient");
    maker.worstCase = worstCase;
    // The specified model has no temperature: the output is what it would be without it.
    if (!model || *model == "specified") {
        for (const auto& [given, option] :
             {std::pair{coreTemperature.has_value(), "--core-temperature"},
              std::pair{ambient.has_value(), "--ambient"}, std::pair{worstCase, "--worst-case"}}) {
            if (!given) continue;
            std::cerr << "zelva-cli: " << option << " is ignored: only the maker's model "
                      << "(--model maker or both) takes it into account\n";
        }
    }
    return maker;
}

namespace {

// Every model's name, then "both".
std::vector<std::string> ModelChoices() {
    std::vector<std::string> names;
    for (const MaterialModelInfo* model : MaterialModels()) names.emplace_back(model->name);
    names.emplace_back("both");
    return names;
}

}  // namespace

void AddModelOptions(CLI::App& command, ModelOptions& options, bool offerBoth) {
    const std::string models = "Material model: specified (the permeability table, default)" +
                               std::string(offerBoth ? ", " : " or ") +
                               "maker (the maker's curve fits and published AL)" +
                               (offerBoth ? " or both (the two side by side)" : "");
    // "both" is taken by a command that compares nothing, too, so that it can say why it refuses.
    const std::vector<std::string> choices = ModelChoices();
    std::string offered;
    // Builds the help's set from the same names the check accepts, e.g. "{specified,maker}" when
    // "both" is not offered.
    for (const std::string& name : choices) {
        if (name == "both" && !offerBoth) continue;
        offered += (offered.empty() ? "{" : ",") + name;
    }
    command.add_option("--model", options.model, models)
        ->check(CLI::IsMember(choices).description(offered + "}"));
    command.add_option("--core-temperature", options.coreTemperature,
                       "Core temperature in degrees Celsius for the maker's model: the design is "
                       "solved at it (excludes --ambient)");
    command.add_option("--ambient", options.ambient,
                       "Ambient temperature in degrees Celsius for the maker's model (default 25): "
                       "the turns are chosen at it and the core temperature solved from it");
    command.add_flag("--worst-case", options.worstCase,
                     "Maker's model at its tolerances: AL -10 % (the turns reach the inductance "
                     "even so) and core loss +15 %");
}

double ParseOptionNumber(std::string text, const std::string& option, const std::string& what) {
    // A comma counts as the decimal point, so "0,5" parses as 0.5. "1,000.5" becomes "1.000.5" and
    // fails the end check.
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses empty text, trailing characters such as "25C", and the infinities or NaN that
    // from_chars reads from "inf" or "nan".
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value)) {
        throw Failure(kExitUsage, option + " is not " + what + ": '" + text + "'");
    }
    return value;
}

}  // namespace zelva::cli
