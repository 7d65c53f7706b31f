// Reads sheets, one a line (tab-separated: material code, core name, core temperature, then the
// sheet's text fields in the sheet's order), calculates each under both material models and
// prints every text of the calculated sheets, the warnings and the maker's further figures. Two
// builds of the program give the same output when they calculate alike.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "calc/choke.h"
#include "calc/design_sheet.h"
#include "calc/maker_model.h"
#include "calc/number_text.h"

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

std::string Exact(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

void Print(const zelva::DesignSheet& sheet, const std::vector<zelva::CalculationWarning>& warnings,
           std::string& out) {
    for (const zelva::SheetField& field : zelva::SheetFields()) {
        out += sheet.*field.member;
        out += '\t';
    }
    for (const zelva::CalculationWarning w : warnings) {
        out += zelva::WarningName(w);
        out += ',';
    }
    out += '\n';
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string out;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> parts = Split(line);
        zelva::DesignSheet sheet;
        sheet.MaterialCode = std::stoi(parts.at(0));
        const std::string core = parts.at(1);
        const zelva::MakerOptions options{zelva::ParseDecimal(parts.at(2))};
        std::size_t k = 3;
        for (const zelva::SheetField& field : zelva::SheetFields()) {
            if (field.group == zelva::SheetFieldGroup::Result) continue;
            sheet.*field.member = parts.at(k++);
        }
        zelva::DesignSheet specified = sheet;
        Print(specified, zelva::CalculateChoke(specified), out);
        zelva::DesignSheet maker = sheet;
        const zelva::MakerResult result = zelva::CalculateChokeMaker(maker, core, options);
        Print(maker, result.warnings, out);
        out += Exact(result.figures.unbiasedAlNh) + '\t' +
               std::string(zelva::AlSourceName(result.figures.alSource)) + '\t' +
               Exact(result.figures.dcFluxDensity) + '\t' + Exact(result.figures.factor) + '\n';
        if (out.size() > (1 << 20)) {
            std::cout << out;
            out.clear();
        }
    }
    std::cout << out;
}
