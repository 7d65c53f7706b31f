#include "cli/model_output.h"

#include <ostream>

#include "calc/cp1251.h"
#include "calc/model_curves.h"
#include "calc/number_text.h"
#include "calc/shown_figures.h"

namespace zelva::cli {
namespace {

// The results that have a label of their own (units and the limit go with their value).
bool ComparedResult(const SheetField& field) {
    return field.group == SheetFieldGroup::Result && !field.label.empty();
}

std::string Fixed(double value, int decimals) { return FormatFixed(value, decimals); }

// The row labels of the maker's further figures (Windows-1251).
constexpr std::string_view kAlLabel = "AL без подмагничивания, нГн/виток^2"_w1251;
constexpr std::string_view kDcFluxLabel = "Индукция от постоянного тока, Т"_w1251;
constexpr std::string_view kFactorLabel = "Множитель частоты и температуры F_f·F_T"_w1251;
constexpr std::string_view kTemperatureLabel = "Температура сердечника, °C"_w1251;

std::string AlText(const ModelRun& run) {
    return Fixed(run.figures.unbiasedAlNh, 3) + " (" + std::string(AlSourceName(run.figures.alSource)) + ")";
}

}  // namespace

ModelRun RunModel(MaterialModel model, const DesignSheet& sheet, const std::string& coreName,
                  const MakerOptions& options) {
    ModelRun run{model, sheet, {}, {}};
    if (model == MaterialModel::Maker) {
        MakerResult result = CalculateChokeMaker(run.sheet, coreName, options);
        run.warnings = std::move(result.warnings);
        run.figures = result.figures;
    } else {
        run.warnings = CalculateChoke(run.sheet);
    }
    return run;
}

std::vector<TableRow> MakerRows(const ModelRun& run, const MakerOptions& options) {
    return {
        {std::string("Модель материала"_w1251), "maker"},
        {std::string(kTemperatureLabel), Fixed(options.coreTemperature, 1)},
        {std::string(kAlLabel), AlText(run)},
        {std::string(kDcFluxLabel), Fixed(run.figures.dcFluxDensity, 3)},
        {std::string(kFactorLabel), Fixed(run.figures.factor, 3)},
    };
}

nlohmann::json RunToJson(const ModelRun& run, const MakerOptions& options) {
    nlohmann::json object = SheetToJson(run.sheet, run.warnings);
    object["model"] = std::string(ModelName(run.model));
    if (run.model == MaterialModel::Maker) {
        object["CoreTemperature"] = options.coreTemperature;
        object["UnbiasedAl"] = Fixed(run.figures.unbiasedAlNh, 3);
        object["UnbiasedAlSource"] = std::string(AlSourceName(run.figures.alSource));
        object["DcFluxDensity"] = Fixed(run.figures.dcFluxDensity, 3);
        object["FrequencyTemperatureFactor"] = Fixed(run.figures.factor, 3);
    }
    return object;
}

std::optional<double> PercentDifference(const DesignSheet& specified, const DesignSheet& maker,
                                        const SheetField& field) {
    return PercentChange(ShownResultValue(specified, field), ShownResultValue(maker, field));
}

void PrintComparison(std::ostream& out, const ModelRun& specified, const ModelRun& maker,
                     const std::string& coreName, const MakerOptions& options) {
    PrintSheetInputs(out, specified.sheet, coreName);
    struct Row {
        std::string label, left, right, difference;
    };
    std::vector<Row> rows;
    rows.push_back({Cp1251ToUtf8("Результаты расчета"_w1251), "specified", "maker", "разница"});
    for (const SheetField& field : SheetFields()) {
        if (!ComparedResult(field)) continue;
        std::string label = Cp1251ToUtf8(field.label);
        std::string left = Cp1251ToUtf8(specified.sheet.*field.member);
        std::string right = Cp1251ToUtf8(maker.sheet.*field.member);
        if (field.name == "ResultInductance") {
            left += " " + Cp1251ToUtf8(specified.sheet.ResultInductanceUnit);
            right += " " + Cp1251ToUtf8(maker.sheet.ResultInductanceUnit);
        }
        if (field.name == "WireResistance") {
            left += " " + Cp1251ToUtf8(specified.sheet.WireResistanceUnit);
            right += " " + Cp1251ToUtf8(maker.sheet.WireResistanceUnit);
        }
        // The limit is the material's, the same under both models.
        if (field.name == "PeakInduction") label += " " + Cp1251ToUtf8(specified.sheet.InductionLimitText);
        rows.push_back({label, left, right, PercentText(PercentDifference(specified.sheet, maker.sheet, field))});
    }
    // The unbiased AL of the specified model is where its iteration starts, from the geometry.
    const WoundCore core = WoundCoreFromSheet(specified.sheet, coreName, options.coreTemperature);
    const double specifiedAl = SpecifiedUnbiasedAlUh(core) * 1000.0;
    const std::string shownAl = Fixed(specifiedAl, 3);
    const auto alDifference =
        PercentChange(ShownNumber(shownAl), ShownNumber(Fixed(maker.figures.unbiasedAlNh, 3)));
    rows.push_back({Cp1251ToUtf8(kAlLabel), shownAl + " (geometry)", AlText(maker), PercentText(alDifference)});
    rows.push_back({Cp1251ToUtf8(kDcFluxLabel), "", Fixed(maker.figures.dcFluxDensity, 3), ""});
    rows.push_back({Cp1251ToUtf8(kFactorLabel), "", Fixed(maker.figures.factor, 3), ""});
    rows.push_back({Cp1251ToUtf8(kTemperatureLabel), "", Fixed(options.coreTemperature, 1), ""});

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
        // The header stands at the left edge as the other group titles do; result rows are indented.
        std::string line = (r == 0 ? "" : "  ") + row.label + pad(row.label, widths[0] + (r == 0 ? 2 : 0));
        line += "  " + pad(row.left, widths[1]) + row.left;
        line += "  " + pad(row.right, widths[2]) + row.right;
        line += "  " + pad(row.difference, widths[3]) + row.difference;
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
    for (const ModelRun* run : {&specified, &maker}) {
        for (const CalculationWarning w : run->warnings) {
            out << '\n' << Cp1251ToUtf8("Внимание! "_w1251) << '[' << ModelName(run->model) << "] "
                << Cp1251ToUtf8(WarningText(w)) << '\n';
        }
    }
}

nlohmann::json ComparisonToJson(const ModelRun& specified, const ModelRun& maker,
                                const MakerOptions& options) {
    nlohmann::json object = nlohmann::json::object();
    object["model"] = "both";
    object["specified"] = RunToJson(specified, options);
    object["maker"] = RunToJson(maker, options);
    nlohmann::json difference = nlohmann::json::object();
    for (const SheetField& field : SheetFields()) {
        if (!ComparedResult(field)) continue;
        const std::optional<double> percent = PercentDifference(specified.sheet, maker.sheet, field);
        difference[std::string(field.name)] = percent ? nlohmann::json(*percent) : nlohmann::json(nullptr);
    }
    object["difference"] = difference;
    return object;
}

}  // namespace zelva::cli
