// Writes the benchmarks' 999,999-byte generated catalogue to standard output.

#include <iostream>

#include "generated_catalogue.h"

int main() {
    std::cout << zelva::bench::GeneratedCatalogue();
}
