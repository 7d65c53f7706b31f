#pragma once

// Running the built zelva-cli in a test's own folder, with the shipped catalogue beside it.

#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace zelva::test {

inline ProcessResult Cli(const std::vector<std::string>& arguments, const TempDir& dir) {
    return RunProcess(ZELVA_CLI, arguments, dir.path());
}

// Copies the shipped catalogue into the folder as BaseRingCores.txt.
inline void InstallShippedCatalogue(const TempDir& dir) {
    WriteFileBytes(dir / "BaseRingCores.txt",
                   ReadFileBytes(std::string(ZELVA_SOURCE_DIR) + "/data/BaseRingCores.txt"));
}

}  // namespace zelva::test
