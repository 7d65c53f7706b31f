/*
 * Turns the ring-size table into catalogue text in two passes. ParseRingTable cuts the CSV into
 * lines, skips the first line and blank ones, splits each row with SplitRow, and accepts a row
 * only if its first four cells are filled and every listed mix is "-8", "-26" or "-52".
 * BuildShippedCatalogue then takes each size and each of its mixes, fills a fresh DesignSheet with
 * the three dimensions, lets ComputeRingData derive the rest, and appends one core record named
 * size plus mix.
 */
#include "shipped_catalogue.h"

#include <stdexcept>

#include "calc/design_sheet.h"
#include "catalogue/catalogue_edit.h"
#include "catalogue/ring_geometry.h"

namespace zelva {
namespace {

std::vector<std::string> SplitRow(std::string_view line) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote, so "a""b" yields a"b.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell is always pushed, so a trailing comma gives an empty final cell.
    cells.push_back(cell);
    return cells;
}

std::vector<std::string> SplitMixes(const std::string& text) {
    std::vector<std::string> mixes;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        // Empty pieces are skipped, so "-8;;-26;" yields just "-8" and "-26".
        if (end > start) mixes.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return mixes;
}

}  // namespace

std::vector<RingSize> ParseRingTable(std::string_view csv) {
    std::vector<RingSize> sizes;
    std::size_t pos = 0;
    int lineNumber = 0;
    while (pos < csv.size()) {
        std::size_t end = csv.find('\n', pos);
        if (end == std::string_view::npos) end = csv.size();
        std::string_view line = csv.substr(pos, end - pos);
        // Dropping the CR lets CR LF files parse the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        // The counter also counts blank lines, so error messages name the real file line; the
        // first line is skipped even if it is blank.
        if (++lineNumber == 1 || line.empty()) continue;  // the header
        const std::vector<std::string> cells = SplitRow(line);
        // size,od_mm,id_mm,h_mm,le_mm,ae_mm2,ve_cm3,window_mm2,mixes,al_26_nH,al_52_nH,al_8_nH,...
        if (cells.size() < 9 || cells[0].empty() || cells[1].empty() || cells[2].empty() ||
            cells[3].empty()) {
            throw std::runtime_error("malformed row at line " + std::to_string(lineNumber));
        }
        for (const std::string& mix : SplitMixes(cells[8])) {
            if (mix != "-8" && mix != "-26" && mix != "-52") {
                throw std::runtime_error("unknown mix '" + mix + "' at line " +
                                         std::to_string(lineNumber));
            }
        }
        // AL columns past the end of a short row read as empty strings.
        const auto cell = [&](std::size_t k) { return k < cells.size() ? cells[k] : std::string(); };
        // A size whose mix cell is empty gets no mixes and so produces no records.
        sizes.push_back({cells[0], cells[1], cells[2], cells[3], SplitMixes(cells[8]),
                         {cell(9), cell(10), cell(11)}});
    }
    return sizes;
}

std::string BuildShippedCatalogue(const std::vector<RingSize>& sizes) {
    std::string text;
    for (const RingSize& ring : sizes) {
        for (const std::string& mix : ring.mixes) {
            // What the user would do: type the dimensions, choose the mix, add the ring.
            DesignSheet sheet;
            sheet.OuterDiameter = ring.od;
            sheet.InnerDiameter = ring.id;
            sheet.RingHeight = ring.height;
            // The dimensions are copied as written, so the derived data is the same as when a user
            // types them in.
            ComputeRingData(sheet);
            text += BuildCoreRecord(AppendMaterialSuffixes(ring.size, mix), sheet);
        }
    }
    return text;
}

}  // namespace zelva
