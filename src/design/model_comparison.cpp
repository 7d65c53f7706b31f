/*
 * Calculates one sheet under both the specified and the maker's material model and lays out the
 * two results side by side. Each run works on its own copy of the sheet, so the two runs never
 * read each other's output. Rows come first from the sheet's labelled result fields, which give
 * each side's text with its unit and the percent change between the shown values. Next come the
 * models' further figures, matched across the two models by name. The models' condition figures
 * are kept apart, with no percent.
 */
#include "design/model_comparison.h"

#include <algorithm>
#include <cmath>

#include "calc/material_model.h"
#include "calc/number_text.h"

namespace zelva {
namespace {

// The text with the unit shown beside it, if any.
std::string WithUnit(const DesignSheet& sheet, const SheetField& field) {
    // The field's member pointer picks which text of the sheet to read.
    const std::string& text = sheet.*field.member;
    // These two results keep their unit in a separate sheet field, which is appended after a
    // space.
    if (field.member == &DesignSheet::ResultInductance)
        return text + " " + sheet.ResultInductanceUnit;
    if (field.member == &DesignSheet::WireResistance) return text + " " + sheet.WireResistanceUnit;
    return text;
}

std::optional<double> ShownFigure(const ModelFigure& figure, const FigureValue& value) {
    const double shown = RoundAsShown(value.value, figure.decimals);
    // A figure that rounds to a non-finite number gives no value, so PercentChange gets nothing
    // for that side.
    if (!std::isfinite(shown)) return std::nullopt;
    return shown;
}

// The rows of the further figures of both runs, matched by name, in the order the models list
// them: those of `conditions` or the others.
std::vector<ComparisonRow> FigureRows(const std::array<ComparedRun, 2>& runs, bool conditions) {
    std::vector<ComparisonRow> rows;
    // Side 0 is the specified model's run and side 1 the maker's, as CompareModels fills runs.
    for (std::size_t side = 0; side < runs.size(); ++side) {
        const ChokeResult& result = runs[side].result;
        const std::span<const ModelFigure> figures = ModelInfo(result.model).figures;
        for (std::size_t f = 0; f < figures.size(); ++f) {
            const ModelFigure& figure = figures[f];
            if ((figure.role == FigureRole::Condition) != conditions) continue;
            // A figure that both models have shares one row. Rows keep the order in which names
            // are first met: the specified model's figures first, then names only the maker's
            // model has.
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const ComparisonRow& r) { return r.name == figure.name; });
            if (row == rows.end()) {
                row = rows.insert(rows.end(), ComparisonRow{});
                row->name = figure.name;
                row->label = figure.label;
                row->symbol = figure.symbol;
            }
            // The result's figures are indexed in the same order as its model's figure list.
            const FigureValue& value = result.figures[f];
            row->figures[side] = FigureText(figure, value);
            row->notes[side] = value.note;
            std::string shown = row->figures[side];
            // The note goes only into the displayed text; figures[side] keeps the bare figure for
            // the check below.
            if (value.note != nullptr) shown += " (" + std::string(value.note->text) + ")";
            (side == 0 ? row->specified : row->maker) = shown;
        }
    }
    // Condition rows get no percent change.
    if (conditions) return rows;
    // The difference where both models have the figure.
    for (ComparisonRow& row : rows) {
        // An empty side means that model lacks the figure, so there is nothing to compare.
        if (row.figures[0].empty() || row.figures[1].empty()) continue;
        std::optional<double> shown[2];
        for (std::size_t side = 0; side < runs.size(); ++side) {
            const ChokeResult& result = runs[side].result;
            const MaterialModelInfo& model = ModelInfo(result.model);
            // The index is looked up again per side, since the same name can sit at different
            // places in the two models' lists.
            if (const std::optional<std::size_t> f = FigureIndex(model, row.name))
                shown[side] = ShownFigure(model.figures[*f], result.figures[*f]);
        }
        row.percent = PercentChange(shown[0], shown[1]);
    }
    return rows;
}

}  // namespace

ModelComparison CompareModels(const DesignSheet& sheet, std::string_view coreName,
                              const MakerOptions& options) {
    ModelComparison comparison;
    const MaterialModel models[2] = {MaterialModel::Specified, MaterialModel::Maker};
    for (std::size_t side = 0; side < 2; ++side) {
        ComparedRun& run = comparison.runs[side];
        run.model = models[side];
        // CalculateChoke writes its results into the sheet it is given, so each run gets its own
        // copy.
        run.sheet = sheet;
        run.result = CalculateChoke(run.sheet, run.model, coreName, options);
    }
    const ComparedRun& specified = comparison.runs[0];
    const ComparedRun& maker = comparison.runs[1];
    comparison.specifiedWarnings = specified.result.Warnings();
    comparison.makerWarnings = maker.result.Warnings();

    for (const SheetField& field : SheetFields()) {
        // Only result fields that carry a label get a row.
        if (field.group != SheetFieldGroup::Result || field.label.empty()) continue;
        ComparisonRow row;
        row.label = field.label;
        row.name = field.name;
        row.specified = WithUnit(specified.sheet, field);
        row.maker = WithUnit(maker.sheet, field);
        // The change is between the values as shown, not the raw ones.
        row.percent = PercentChange(ShownResultValue(specified.result, field),
                                    ShownResultValue(maker.result, field));
        comparison.rows.push_back(std::move(row));
    }
    for (ComparisonRow& row : FigureRows(comparison.runs, false)) {
        comparison.rows.push_back(std::move(row));
    }
    // Conditions are returned apart from rows, with no percent change.
    comparison.conditions = FigureRows(comparison.runs, true);
    return comparison;
}

}  // namespace zelva
