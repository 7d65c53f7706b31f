#pragma once

// The subcommands of zelva-cli. Each registers itself on the application; its callback throws
// Failure to end the program with a message and an exit status.

#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace zelva::cli {

inline constexpr int kExitFile = 1;   // a file that cannot be read or written, a core not found
inline constexpr int kExitUsage = 2;  // an argument that is not understood

// A one-line message for stderr (UTF-8) and the exit status.
struct Failure : std::runtime_error {
    Failure(int status, const std::string& message) : std::runtime_error(message), status(status) {}
    int status;
};

void AddCalcCommand(CLI::App& app);
void AddCatalogueCommands(CLI::App& app);  // cores, ring, add, delete
void AddRankCommand(CLI::App& app);

}  // namespace zelva::cli
