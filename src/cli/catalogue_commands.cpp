#include <CLI/CLI.hpp>

#include "cli/commands.h"

namespace zelva::cli {

void AddCatalogueCommands(CLI::App&) {}

}  // namespace zelva::cli
