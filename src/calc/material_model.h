#pragma once

// The material models: each says how it solves a design into numbers, which further figures it
// has, and its permeability and inductance curves. One list holds them all; everything that
// offers a choice of model goes through it. A new model is a file of its own that defines its
// description, and one line in the list (material_model.cpp).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/choke_result.h"
#include "calc/choke_steps.h"
#include "calc/design_sheet.h"

namespace zelva {

struct MaterialModelInfo {
    MaterialModel id;
    std::string_view name;   // as `--model` names it: "specified"
    std::string_view label;  // Windows-1251, as the design assistant offers it
    // Its further figures; ChokeResult::figures holds their values in this order.
    std::span<const ModelFigure> figures;
    // The design of these inputs and material, for the named core (its published data, where the
    // model uses them). Sets the figures even where there is no material data to calculate with.
    ChokeResult (*solve)(const ChokeInputs& inputs, int materialCode, std::string_view coreName,
                         const MakerOptions& options);
    // Permeability (absolute, not per cent) at the DC force H (A/m); NaN without material data.
    double (*permeability)(const WoundCore& core, double h);
    // Inductance in µH of `turns` turns carrying the DC current `current` (A), H = N·I/le; NaN
    // without material data.
    double (*inductance)(const WoundCore& core, double turns, double current);
    // Solved from the air around the choke, with the maker's tolerances: the ambient and the
    // worst case of MakerOptions apply to it.
    bool heated = false;
};

// The place of the model's further figure of that name in its figures; nothing when it has none.
std::optional<std::size_t> FigureIndex(const MaterialModelInfo& model, std::string_view name);

// Every model, the specified one first.
std::span<const MaterialModelInfo* const> MaterialModels();
const MaterialModelInfo& ModelInfo(MaterialModel model);

// "specified" or "maker", and back (nothing for another text).
std::string_view ModelName(MaterialModel model);
std::optional<MaterialModel> ModelFromName(std::string_view name);

// Reads the sheet (commas become points in the fields read as numbers, a ring count of 0 becomes
// "1"), solves the design under the model and writes the seventeen results. Never throws.
ChokeResult CalculateChoke(DesignSheet& sheet, MaterialModel model, std::string_view coreName,
                           const MakerOptions& options = {});

// The seventeen result fields of the sheet as the dialog shows them; all empty for a design that
// could not be calculated.
void WriteResults(DesignSheet& sheet, const ChokeResult& result);

// True for a calculated design with a result figure, as the sheet shows it, that is infinite or
// not a number: the inputs were meaningless (a text that is no number, a zero that divides).
bool HasNonFiniteResult(const ChokeResult& result);

// Empties all seventeen results.
void ClearResults(DesignSheet& sheet);

// A result field's figure as shown (rounded to its decimals), in µH for the inductance and in Ω
// for the resistance whatever unit the sheet shows it in; nothing for a field that is no labelled
// figure, a design not calculated, or a figure that is no finite number.
std::optional<double> ShownResultValue(const ChokeResult& result, const SheetField& field);

// A further figure's text as shown, without its note.
std::string FigureText(const ModelFigure& figure, const FigureValue& value);

}  // namespace zelva
