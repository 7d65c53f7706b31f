#pragma once

// The user's data folder and its first catalogue, found and made exactly as the launcher
// zelvane does it, for programs that start without the launcher.

#include <filesystem>

#include "files/safe_file.h"

namespace zelva {

// The data folder: $XDG_DATA_HOME/zelvane when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/zelvane, a relative HOME taken from `currentFolder`. Empty when neither
// gives a folder. The arguments are the variables' values, null when unset.
std::filesystem::path UserDataFolder(const char* xdgDataHome, const char* home,
                                     const std::filesystem::path& currentFolder);

// Makes the folder (and the folders above it) and puts a copy of the shipped catalogue into it
// as BaseRingCores.txt, unless something, even a dangling symbolic link, already stands under
// that name (Exists: left as it is). The copy is placed by PlaceNewFile, so nothing planted
// there is written through and a cut copy never becomes the catalogue. CannotCreate with
// NotFound when the shipped catalogue cannot be read.
WriteResult SeedCatalogueFile(const std::filesystem::path& folder,
                              const std::filesystem::path& shipped);

}  // namespace zelva
