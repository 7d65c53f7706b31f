/*
 * Presents a calculated choke by its material model. ResultValues and RunToJson give JSON,
 * ModelRows gives table rows, and PrintComparison and ComparisonToJson lay the two runs of a
 * ModelComparison side by side. Each walks the model's figure list from ModelInfo by index and
 * reads result.figures at the same index. Outside the comparison, figures whose role is
 * ComparisonOnly are skipped. Texts from the model tables are Windows-1251 and are converted to
 * UTF-8 only where they reach the terminal.
 */
#include "cli/model_output.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "calc/cp1251.h"
#include "calc/material_model.h"

namespace zelva::cli {
namespace {

// The figure's label with its symbol, as the table shows it (Windows-1251).
std::string FigureLabel(std::string_view label, std::string_view symbol) {
    std::string text(label);
    if (!symbol.empty()) text.append(" ").append(symbol);
    return text;
}

// The figure with its source by name: "186.000 (published)".
std::string NamedFigure(const std::string& figure, const FigureNote* note) {
    // An empty figure stays empty, so no source is named for a figure that has no text.
    if (figure.empty() || note == nullptr) return figure;
    return figure + " (" + std::string(note->name) + ")";
}

nlohmann::json Number(double value) {
    // JSON has no infinity or NaN, so a non-finite result becomes null.
    return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json ResultValues(const ChokeResult& result) {
    nlohmann::json values = nlohmann::json::object();
    // A design not calculated gives an empty object, not fields of null.
    if (!result.calculated) return values;
    const std::pair<const char*, double> fields[] = {
        {"InductanceFactor", result.inductanceFactor},
        {"EffectivePermeability", result.permeability},
        {"ResultInductance", result.inductance},
        {"PeakInduction", result.peakInduction},
        {"InductionLimit", result.inductionLimit},
        {"TotalLoss", result.totalLoss},
        {"TemperatureRise", result.temperatureRise},
        {"Turns", result.turns},
        {"Strands", result.strands},
        {"WireLength", result.wireLength},
        {"WireResistance", result.wireResistance},
        {"FillFactor", result.fillFactor},
        {"MaxCurrentDensity", result.maxCurrentDensity},
        {"PeakCurrent", result.peakCurrent},
        {"RippleCurrent", result.ripple},
    };
    for (const auto& [name, value] : fields) values[name] = Number(value);
    const MaterialModelInfo& model = ModelInfo(result.model);
    // Relies on result.figures being indexed like model.figures; the model's figure names join the
    // fixed fields in the same object.
    for (std::size_t f = 0; f < model.figures.size(); ++f) {
        if (model.figures[f].role == FigureRole::ComparisonOnly) continue;
        values[std::string(model.figures[f].name)] = Number(result.figures[f].value);
    }
    return values;
}

std::vector<TableRow> ModelRows(const ChokeResult& result) {
    const MaterialModelInfo& model = ModelInfo(result.model);
    std::vector<TableRow> rows;
    // Two passes put every Condition figure before every Result figure, each group in the model's
    // own order.
    for (const FigureRole role : {FigureRole::Condition, FigureRole::Result}) {
        for (std::size_t f = 0; f < model.figures.size(); ++f) {
            const ModelFigure& figure = model.figures[f];
            if (figure.role != role) continue;
            const FigureValue& value = result.figures[f];
            rows.push_back({FigureLabel(figure.label, figure.symbol),
                            NamedFigure(FigureText(figure, value), value.note)});
        }
    }
    // The model's name heads the rows only when the model has a Condition or Result figure, so a
    // model with none adds no rows at all.
    if (!rows.empty()) {
        rows.insert(rows.begin(), {std::string("Модель материала"_w1251), std::string(model.name)});
    }
    return rows;
}

nlohmann::json RunToJson(const DesignSheet& sheet, const ChokeResult& result, bool named) {
    nlohmann::json object = SheetToJson(sheet, result);
    const MaterialModelInfo& model = ModelInfo(result.model);
    if (named) object["model"] = std::string(model.name);
    for (std::size_t f = 0; f < model.figures.size(); ++f) {
        const ModelFigure& figure = model.figures[f];
        if (figure.role == FigureRole::ComparisonOnly) continue;
        const FigureValue& value = result.figures[f];
        const std::string name(figure.name);
        // A jsonNumber figure keeps its raw double, while any other goes out as its formatted
        // text. A figure with a source also gets a key of its name plus "Source", e.g. "X" and
        // "XSource".
        if (figure.jsonNumber) {
            object[name] = value.value;
        } else {
            object[name] = FigureText(figure, value);
        }
        if (value.note != nullptr) object[name + "Source"] = std::string(value.note->name);
    }
    object["values"] = ResultValues(result);
    return object;
}

void PrintComparison(std::ostream& out, const ModelComparison& comparison,
                     const std::string& coreName) {
    // runs[0] supplies the shared inputs and the induction limit, while the header names each
    // column by its own run's model.
    const ComparedRun& specified = comparison.runs[0];
    PrintSheetInputs(out, specified.sheet, coreName);
    struct Row {
        std::string label, left, right, difference;
    };
    std::vector<Row> rows;
    rows.push_back({Cp1251ToUtf8("Результаты расчета"_w1251),
                    std::string(ModelName(comparison.runs[0].model)),
                    std::string(ModelName(comparison.runs[1].model)), "разница"});
    for (const ComparisonRow& r : comparison.rows) {
        std::string label = Cp1251ToUtf8(FigureLabel(r.label, r.symbol));
        // The limit is the material's, the same under both models.
        if (r.name == "PeakInduction")
            label += " " + Cp1251ToUtf8(specified.sheet.InductionLimitText);
        // A row named by a sheet field shows the two sheet texts; any other row is a further
        // figure and shows each run's figure with its source.
        const bool figure = FindSheetField(r.name) == nullptr;
        rows.push_back({label,
                        Cp1251ToUtf8(figure ? NamedFigure(r.figures[0], r.notes[0]) : r.specified),
                        Cp1251ToUtf8(figure ? NamedFigure(r.figures[1], r.notes[1]) : r.maker),
                        PercentText(r.percent)});
    }
    for (const ComparisonRow& r : comparison.conditions) {
        rows.push_back({Cp1251ToUtf8(FigureLabel(r.label, r.symbol)),
                        Cp1251ToUtf8(NamedFigure(r.figures[0], r.notes[0])),
                        Cp1251ToUtf8(NamedFigure(r.figures[1], r.notes[1])), ""});
    }

    // Widths are measured with DisplayWidth on the UTF-8 texts rather than by byte length, so
    // Cyrillic labels line up.
    std::size_t widths[4] = {0, 0, 0, 0};
    for (const Row& row : rows) {
        widths[0] = std::max(widths[0], DisplayWidth(row.label));
        widths[1] = std::max(widths[1], DisplayWidth(row.left));
        widths[2] = std::max(widths[2], DisplayWidth(row.right));
        widths[3] = std::max(widths[3], DisplayWidth(row.difference));
    }
    const auto pad = [](const std::string& text, std::size_t width) {
        return std::string(width - DisplayWidth(text), ' ');
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // The header stands at the left edge as the other group titles do; result rows are
        // indented.
        std::string line =
            (r == 0 ? "" : "  ") + row.label + pad(row.label, widths[0] + (r == 0 ? 2 : 0));
        line += "  " + pad(row.left, widths[1]) + row.left;
        line += "  " + pad(row.right, widths[2]) + row.right;
        line += "  " + pad(row.difference, widths[3]) + row.difference;
        // Cuts trailing spaces, such as those padding the empty difference of a condition row.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
    // Warnings follow the table, each tagged with the model of the run that raised it.
    for (const ComparedRun& run : comparison.runs) {
        for (const CalculationWarning w : run.result.Warnings()) {
            out << '\n'
                << Cp1251ToUtf8("Внимание! "_w1251) << '[' << ModelName(run.model) << "] "
                << Cp1251ToUtf8(WarningText(w)) << '\n';
        }
        if (HasNonFiniteResult(run.result)) {
            out << '\n'
                << Cp1251ToUtf8("Внимание! "_w1251) << '[' << ModelName(run.model) << "] "
                << Cp1251ToUtf8(NonFiniteResultText()) << '\n';
        }
    }
}

nlohmann::json ComparisonToJson(const ModelComparison& comparison) {
    nlohmann::json object = nlohmann::json::object();
    object["model"] = "both";
    for (const ComparedRun& run : comparison.runs) {
        object[std::string(ModelName(run.model))] = RunToJson(run.sheet, run.result, true);
    }
    nlohmann::json difference = nlohmann::json::object();
    for (const ComparisonRow& r : comparison.rows) {
        // The difference holds only sheet fields; an absent percent becomes null.
        if (FindSheetField(r.name) == nullptr) continue;  // a further figure
        difference[r.name] = r.percent ? nlohmann::json(*r.percent) : nlohmann::json(nullptr);
    }
    object["difference"] = difference;
    return object;
}

}  // namespace zelva::cli
