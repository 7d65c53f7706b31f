#include "cli/model_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/commands.h"

namespace zelva::cli {

MaterialModel ModelOptions::Single() const {
    const std::optional<MaterialModel> named = model ? ModelFromName(*model) : std::nullopt;
    return named.value_or(MaterialModel::Specified);
}

MakerOptions ModelOptions::Maker() const {
    MakerOptions maker;
    if (coreTemperature) {
        maker.coreTemperature = ParseOptionNumber(*coreTemperature, "--core-temperature",
                                                  "a temperature in degrees Celsius");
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

void AddModelOptions(CLI::App& command, ModelOptions& options) {
    command
        .add_option("--model", options.model,
                    "Material model: specified (the permeability table, default), maker (the "
                    "maker's curve fits and published AL) or both")
        ->check(CLI::IsMember(ModelChoices()));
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
