// Writes the shipped catalogue from the table of ring sizes:
//   zelva-make-catalogue data/powder-toroids.csv data/BaseRingCores.txt

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "shipped_catalogue.h"

int main(int argc, char** argv) {
    // A wrong argument count exits with 2; any failure thrown below exits with 1.
    if (argc != 3) {
        std::cerr << "usage: zelva-make-catalogue TABLE.csv BaseRingCores.txt\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot open ") + argv[1]);
        // The table is read whole and in binary, so CR LF line ends reach the parser, which strips
        // the CR itself.
        const std::string csv{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string text = zelva::BuildShippedCatalogue(zelva::ParseRingTable(csv));
        // Truncating replaces any earlier catalogue rather than appending to it.
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Write errors are checked only after the flush, so a failed write is reported before
        // exiting.
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "zelva-make-catalogue: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
