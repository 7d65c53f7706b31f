#pragma once

// The design report: one page for the designer's files. Everything on it as plain data (texts in
// Windows-1251, figures already turned into texts, the curves as points and the drawing of the
// wound stack as shapes in millimetres); a face lays it out and draws it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/choke_result.h"
#include "calc/design_sheet.h"
#include "calc/wound_stack.h"
#include "design/design_curves.h"

namespace zelva {

// One line of a table: its label, one value per column, and the unit (may be empty).
struct ReportRow {
    std::string label;
    std::vector<std::string> values;
    std::string unit;
};

struct ReportTable {
    std::string title;
    std::vector<std::string> columns;  // the values' headers; empty for a table of one value
    std::vector<ReportRow> rows;
};

struct ReportCurve {
    std::string name;  // the model's
    std::vector<CurvePoint> points;
    std::optional<CurvePoint> workingPoint;
};

struct ReportChart {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    bool logarithmicX = false;
    std::vector<ReportCurve> curves;
};

// The drawing: the ring from above (centred on 0, 0) and its section through the axis (centred
// on sectionCentre, 0), y upwards, all in mm, to one scale.
struct DrawnCircle {
    double x = 0, y = 0, diameter = 0;
    enum class Kind { Core, Winding, Layer } kind = Kind::Core;
};
struct DrawnRect {
    double left = 0, bottom = 0, width = 0, height = 0;
    enum class Kind { Core, Winding } kind = Kind::Core;
};
// A dimension from (x1, y1) to (x2, y2) measuring `value` mm, with its text.
struct DimensionLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double value = 0;
    std::string text;
    std::string name;  // what it measures: "FinishedOuterDiameter", "FinishedInnerDiameter", …
};
struct StackDrawing {
    double sectionCentre = 0;
    // The box that holds every shape and dimension, mm.
    double left = 0, bottom = 0, right = 0, top = 0;
    std::vector<DrawnCircle> circles;
    std::vector<DrawnRect> rects;
    std::vector<DimensionLine> dimensions;
    std::string caption;
    bool layersElided = false;  // more layers than are drawn one by one
};

struct Report {
    std::string title;
    std::string stamp;  // the date and the program's name and version
    // False when the design cannot be calculated: `refusal` then says why, and only the inputs
    // are given, no figures.
    bool calculated = false;
    std::string refusal;
    std::vector<ReportTable> tables;
    std::vector<ReportChart> charts;
    std::optional<StackDrawing> drawing;
    std::vector<std::string> warnings;
};

struct ReportRequest {
    DesignSheet sheet;     // inputs and core data as entered; results are recalculated
    std::string coreName;  // Windows-1251; empty without a core
    MakerOptions options;  // what the maker's model is solved at
    // The model whose turns the winding's table and drawing show.
    MaterialModel drawnModel = MaterialModel::Maker;
    std::string date;     // "2026-12-17"
    std::string program;  // "Zelvane 1.0.0.1"
};

// The report of the design under both models. Never throws.
Report BuildReport(const ReportRequest& request);

// The drawing of a wound stack to scale; nothing when the stack is degenerate.
std::optional<StackDrawing> DrawStack(const WoundStack& stack, double wireDiameter);

// The tables as tab-separated text (Windows-1251), one line a row, a blank line between tables,
// as they paste into a spreadsheet; the title, the refusal and the warnings too.
std::string ReportTablesText(const Report& report);

// Lines a table cell or title would break: none, tabs and line ends become blanks.
std::string OneCell(std::string_view text);

}  // namespace zelva
