#pragma once

// The shipped catalogue BaseRingCores.txt, made from the table of T-series ring sizes in
// data/powder-toroids.csv: one record per size and listed mix, with the core data that adding
// the ring by its dimensions gives.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zelva {

struct RingSize {
    std::string size;   // "T106"
    std::string od;     // mm, as written in the table
    std::string id;
    std::string height;
    std::vector<std::string> mixes;  // "-8", "-26", "-52", in the table's order
    // The maker's published AL in nH per turn² by material code (al_26_nH, al_52_nH, al_8_nH),
    // as written; empty where there is none.
    std::array<std::string, 3> publishedAl;
};

// The rows of the table (header line first, comma-separated, the last column may be quoted).
// Throws std::runtime_error naming the line of a malformed row.
std::vector<RingSize> ParseRingTable(std::string_view csv);

// The catalogue text (Windows-1251, CR LF): for each size with at least one mix and each mix,
// the record of the name size + mix, its core data computed from the dimensions.
std::string BuildShippedCatalogue(const std::vector<RingSize>& sizes);

}  // namespace zelva
