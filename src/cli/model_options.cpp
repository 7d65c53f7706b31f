#include "cli/model_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

#include "cli/commands.h"

namespace zelva::cli {
namespace {

constexpr double kAbsoluteZeroCelsius = -273.15;

}  // namespace

MaterialModel ModelOptions::Single() const {
    const std::optional<MaterialModel> named = model ? ModelFromName(*model) : std::nullopt;
    return named.value_or(MaterialModel::Specified);
}

MakerOptions ModelOptions::Maker() const {
    MakerOptions maker;
    if (coreTemperature) {
        maker.coreTemperature = ParseOptionNumber(*coreTemperature, "--core-temperature",
                                                  "a temperature in degrees Celsius");
        if (maker.coreTemperature < kAbsoluteZeroCelsius) {
            throw Failure(kExitUsage, "--core-temperature lies below absolute zero (-273.15): '" +
                                          *coreTemperature + "'");
        }
        // The specified model has no temperature: the output is what it would be without it.
        if (!model || *model == "specified") {
            std::cerr << "zelva-cli: --core-temperature is ignored: only the maker's model "
                         "(--model maker or both) takes the core temperature into account\n";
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
    for (const std::string& name : choices) {
        if (name == "both" && !offerBoth) continue;
        offered += (offered.empty() ? "{" : ",") + name;
    }
    command.add_option("--model", options.model, models)
        ->check(CLI::IsMember(choices).description(offered + "}"));
    command.add_option("--core-temperature", options.coreTemperature,
                       "Core temperature in degrees Celsius for the maker's model (default 25)");
}

double ParseOptionNumber(std::string text, const std::string& option, const std::string& what) {
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value)) {
        throw Failure(kExitUsage, option + " is not " + what + ": '" + text + "'");
    }
    return value;
}

}  // namespace zelva::cli
