#include <CLI/CLI.hpp>

#include "cli/commands.h"

namespace zelva::cli {

void AddRankCommand(CLI::App&) {}

}  // namespace zelva::cli
