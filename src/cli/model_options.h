#pragma once

// --model and --core-temperature, shared by calc and rank.

#include <optional>
#include <string>

#include "calc/choke_result.h"
#include "calc/material_model.h"

namespace CLI {
class App;
}

namespace zelva::cli {

struct ModelOptions {
    std::optional<std::string> model;  // "specified", "maker" or "both"; absent: specified
    std::optional<std::string> coreTemperature;
    std::optional<std::string> ambient;
    bool worstCase = false;

    bool Both() const { return model == "both"; }
    // The one model asked for (specified unless --model maker).
    MaterialModel Single() const;
    // --core-temperature (fixed) or --ambient (the core temperature solved from it) in °C, the
    // ambient 25 when neither is given, and --worst-case. Failure (usage) for a text that is no
    // number, a temperature below absolute zero, or both temperature options.
    MakerOptions Maker() const;
};

// --model, offering "both" only where the command calculates under both models.
void AddModelOptions(CLI::App& command, ModelOptions& options, bool offerBoth = true);

// A decimal number (point or comma) and nothing else; Failure (usage) naming the option and
// what it should be otherwise.
double ParseOptionNumber(std::string text, const std::string& option, const std::string& what);

}  // namespace zelva::cli
