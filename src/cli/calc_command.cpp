#include <CLI/CLI.hpp>

#include "cli/commands.h"

namespace zelva::cli {

void AddCalcCommand(CLI::App&) {}

}  // namespace zelva::cli
