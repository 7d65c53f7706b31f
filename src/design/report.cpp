/*
 * BuildReport recalculates the sheet under both models through CompareModels and checks three
 * conditions in order: a usable core area, a calculation from both models, and finite results. If
 * any check fails, the report keeps only the input table and a refusal. Otherwise it adds the
 * converter, result, core and winding tables, two charts, the drawing and the warning lines. The
 * winding tables and the drawing come from a single run, chosen by request.drawnModel and wound
 * again with WindStack. ReportTablesText then flattens the tables into tab-separated lines and
 * passes every cell through OneCell, so no cell can break a line.
 */
#include "design/report.h"

#include <algorithm>
#include <cmath>

#include "calc/cp1251.h"
#include "calc/material.h"
#include "calc/material_model.h"
#include "calc/model_curves.h"
#include "calc/number_text.h"
#include "calc/shown_figures.h"
#include "design/model_comparison.h"

namespace zelva {
namespace {

// Layers drawn one by one; a winding of more is drawn as its outer and inner boundary.
constexpr std::int32_t kMostDrawnLayers = 40;
// Each model's inductance curve gets this many points, and so does the shared set of log-spaced
// forces for the permeability curve.
constexpr int kCurvePoints = 41;

// A NaN or infinite value becomes a dash, so a cell never shows what FormatFixed would make of it.
std::string Fixed(double value, int decimals) {
    return std::isfinite(value) ? FormatFixed(value, decimals) : std::string("—"_w1251);
}

// "Частота, кГц" -> {"Частота", "кГц"}: the dialog's labels carry their unit after the last comma.
ReportRow SplitLabel(std::string_view label, std::string value) {
    // The last ", " is the split point, so an earlier comma stays in the label: "A, B, мм" gives
    // {"A, B", "мм"}. A label without ", " keeps all its text and gets an empty unit.
    const std::size_t comma = label.rfind(", ");
    if (comma == std::string_view::npos) return {std::string(label), {std::move(value)}, {}};
    return {std::string(label.substr(0, comma)),
            {std::move(value)},
            std::string(label.substr(comma + 2))};
}

// Only Input-group fields appear, in the order SheetFields lists them. The material row is added
// only when MaterialByCode knows the sheet's code.
ReportTable InputTable(const DesignSheet& sheet) {
    ReportTable table{std::string("Исходные данные"_w1251), {}, {}};
    for (const SheetField& field : SheetFields()) {
        if (field.group != SheetFieldGroup::Input) continue;
        const std::string& value = sheet.*field.member;
        // RingCount gets a fixed label and no unit instead of a label split from its field.
        if (field.name == "RingCount") {
            table.rows.push_back({std::string("Число колец"_w1251), {value}, {}});
        } else {
            table.rows.push_back(SplitLabel(field.label, value));
        }
    }
    if (const MaterialData* material = MaterialByCode(sheet.MaterialCode)) {
        table.rows.push_back({std::string("Материал"_w1251), {std::string(material->Name)}, {}});
    }
    return table;
}

// A model as the window names it ("Основная", "Производителя").
std::string ModelLabel(MaterialModel model) {
    return std::string(ModelInfo(model).label);
}

// A column for each model of the comparison.
std::vector<std::string> ModelColumns(const ModelComparison& comparison) {
    std::vector<std::string> columns;
    for (const ComparedRun& run : comparison.runs) columns.push_back(ModelLabel(run.model));
    return columns;
}

// What follows from the inputs for the converter: the duty cycle, the time the switch is on and
// the volt-time product across the choke then, and the currents under each model.
ReportTable ConverterTable(const DesignSheet& sheet, const ModelComparison& comparison) {
    // NumberOf turns the entered texts into numbers. Frequency is in kHz, so duty / frequency *
    // 1000 gives µs: Vin 12, Vout 4.8 and 100 kHz give a duty of 0.4, an on-time of 4 µs and a
    // volt-time product of (12 − 4.8) · 4 = 28.8 V·µs.
    const double vin = NumberOf(sheet.PulseVoltage);
    const double vout = NumberOf(sheet.OutputVoltage);
    const double current = NumberOf(sheet.OutputCurrent);
    const double frequency = NumberOf(sheet.FrequencyKhz);
    const double duty = vout / vin;
    const double onTime = duty / frequency * 1000;  // µs
    ReportTable table{std::string("Преобразователь"_w1251), ModelColumns(comparison), {}};
    // The same figure under both models.
    const auto both = [&](std::string_view label, double value, int decimals,
                          std::string_view unit) {
        table.rows.push_back({std::string(label),
                              {Fixed(value, decimals), Fixed(value, decimals)},
                              std::string(unit)});
    };
    // These four figures depend only on the inputs, so both model columns get the same text.
    both("Коэффициент заполнения Vout/Vin"_w1251, duty, 3, {});
    both("Время открытого ключа"_w1251, onTime, 3, "мкс"_w1251);
    both("Вольт-секундное произведение (Vin-Vout)·tи"_w1251, (vin - vout) * onTime, 2,
         "В·мкс"_w1251);
    both("Постоянный ток"_w1251, current, 3, "А"_w1251);
    ReportRow ripple{std::string("Размах пульсаций тока"_w1251), {}, std::string("А"_w1251)};
    ReportRow rms{std::string("Действующий ток"_w1251), {}, std::string("А"_w1251)};
    ReportRow peak{std::string("Амплитуда тока"_w1251), {}, std::string("А"_w1251)};
    // Ripple and peak come from each run's result. The RMS current is that of a DC current plus a
    // triangular ripple of peak-to-peak dI, sqrt(I² + dI²/12): I = 5 A and dI = 1.2 A give sqrt(25
    // + 0.12) = 5.012 A.
    for (const ComparedRun& run : comparison.runs) {
        const double dI = run.result.ripple;
        ripple.values.push_back(Fixed(dI, 3));
        rms.values.push_back(Fixed(std::sqrt(current * current + dI * dI / 12), 3));
        peak.values.push_back(Fixed(run.result.peakCurrent, 3));
    }
    table.rows.push_back(std::move(ripple));
    table.rows.push_back(std::move(rms));
    table.rows.push_back(std::move(peak));
    return table;
}

// The note's text is appended in parentheses only when there is both a figure and a note: "0.25"
// with note "x" becomes "0.25 (x)".
std::string FigureCell(const std::string& figure, const FigureNote* note) {
    if (figure.empty() || note == nullptr) return figure;
    return figure + " (" + std::string(note->text) + ")";
}

// The columns are the two model labels plus one for the difference. A row whose name is not a
// sheet field is a further figure: it takes its symbol as the unit and shows each model's figure
// with its note. Sheet-field rows split their label to get the unit and show the values as given.
ReportTable ResultTable(const ModelComparison& comparison) {
    ReportTable table{
        std::string("Результаты расчета по двум моделям"_w1251), ModelColumns(comparison), {}};
    table.columns.push_back(std::string("разница"_w1251));
    for (const ComparisonRow& r : comparison.rows) {
        const bool figure = FindSheetField(r.name) == nullptr;
        ReportRow row =
            figure ? ReportRow{r.label, {}, std::string(r.symbol)} : SplitLabel(r.label, {});
        // SplitLabel has put one empty value into the row; clearing it leaves exactly three cells:
        // specified, maker and difference.
        row.values.clear();
        row.values.push_back(figure ? FigureCell(r.figures[0], r.notes[0]) : r.specified);
        row.values.push_back(figure ? FigureCell(r.figures[1], r.notes[1]) : r.maker);
        row.values.push_back(PercentText(r.percent));
        // The limit text comes from runs[0], the specified model's calculated sheet.
        if (r.name == "PeakInduction") {
            row.label +=
                std::string(" (предел "_w1251) + comparison.runs[0].sheet.InductionLimitText + ")";
        }
        table.rows.push_back(std::move(row));
    }
    // Condition rows get an empty third cell, so they line up under the difference column without
    // a percentage.
    for (const ComparisonRow& r : comparison.conditions) {
        table.rows.push_back(
            {r.label,
             {FigureCell(r.figures[0], r.notes[0]), FigureCell(r.figures[1], r.notes[1]), {}},
             std::string(r.symbol)});
    }
    return table;
}

// Only non-empty core-data and dimension fields are listed. The three ring rows come from the
// stack passed in, which is the drawn run's.
ReportTable CoreTable(const DesignSheet& sheet, const std::string& coreName,
                      const WoundStack& stack) {
    ReportTable table{std::string("Сердечник (одно кольцо)"_w1251), {}, {}};
    table.rows.push_back({std::string("Сердечник"_w1251), {coreName}, {}});
    for (const SheetField& field : SheetFields()) {
        if (field.group != SheetFieldGroup::CoreData && field.group != SheetFieldGroup::Dimension)
            continue;
        const std::string& value = sheet.*field.member;
        if (value.empty()) continue;  // ring dimensions only where known
        table.rows.push_back(SplitLabel(field.label, value));
    }
    table.rows.push_back({std::string("Кольцо по Ae, An, le: наружный диаметр"_w1251),
                          {Fixed(stack.outerDiameter, 2)},
                          std::string("мм"_w1251)});
    table.rows.push_back({std::string("Кольцо по Ae, An, le: внутренний диаметр"_w1251),
                          {Fixed(stack.innerDiameter, 2)},
                          std::string("мм"_w1251)});
    table.rows.push_back({std::string("Кольцо по Ae, An, le: высота"_w1251),
                          {Fixed(stack.ringHeight, 2)},
                          std::string("мм"_w1251)});
    return table;
}

// The title names the drawn model. When the stack does not fit, the layers row says so and the
// table ends without finished sizes, wire length or cooling surface.
ReportTable StackTable(const WoundStack& stack, const ChokeResult& result, double wire) {
    ReportTable table{std::string("Намотка, модель: "_w1251) + ModelLabel(result.model), {}, {}};
    const auto add = [&](std::string_view label, std::string value, std::string_view unit) {
        table.rows.push_back({std::string(label), {std::move(value)}, std::string(unit)});
    };
    add("Витков x жил, провод"_w1251,
        Fixed(result.turns, 0) + " x " + Fixed(result.strands, 0) + ", " + Fixed(wire, 2),
        "мм"_w1251);
    if (stack.status != StackStatus::Fits) {
        add("Слоев"_w1251, std::string("обмотка не помещается в окно"_w1251), {});
        return table;
    }
    add("Слоев"_w1251, std::to_string(stack.layers), {});
    add("Проводов в последнем слое"_w1251, Fixed(stack.lastLayerWires, 0), {});
    add("Готовый размер: наружный диаметр"_w1251, Fixed(stack.finishedOuterDiameter, 2),
        "мм"_w1251);
    add("Готовый размер: внутренний диаметр"_w1251, Fixed(stack.finishedInnerDiameter, 2),
        "мм"_w1251);
    add("Готовый размер: высота"_w1251, Fixed(stack.finishedHeight, 2), "мм"_w1251);
    // Divided by 1000 for the metre column: 12345 shows as 12.345.
    add("Длина провода (одна жила)"_w1251, Fixed(stack.wireLength / 1000, 3), "м"_w1251);
    add("Поверхность охлаждения"_w1251, Fixed(stack.coolingSurface, 2), "см2"_w1251);
    return table;
}

// Each model's curves at the core temperature its design was solved at.
std::vector<ReportChart> Charts(const ModelComparison& comparison, const std::string& coreName) {
    // The inductance chart has a linear x axis and the permeability chart a logarithmic one. The
    // forces are computed once and shared by both runs.
    ReportChart inductance{std::string("Индуктивность от постоянного тока"_w1251),
                           std::string("I, А"_w1251),
                           std::string("L, мкГн"_w1251),
                           false,
                           {}};
    ReportChart permeability{std::string("Проницаемость от напряженности поля"_w1251),
                             std::string("H, А/м"_w1251),
                             std::string("µ"_w1251),
                             true,
                             {}};
    const std::vector<double> forces = LogSpacedForces(kLowestForce, kHighestForce, kCurvePoints);
    for (const ComparedRun& run : comparison.runs) {
        // The design is rebuilt from the run's calculated sheet, given the run's result and solved
        // core temperature, so CurveDesignOf sees the state the run was solved at. A run for which
        // CurveDesignOf yields nothing adds a curve to neither chart.
        CalculatedDesign calculated = UncalculatedDesign(run.sheet);
        calculated.result = run.result;
        calculated.stack.coreTemperature = SolvedCoreTemperature(run.result);  // its heat
        const std::string name = ModelLabel(run.model);
        if (const std::optional<CurveDesign> design = CurveDesignOf(calculated, coreName)) {
            // The working point of the inductance curve is the design's current and the run's
            // calculated inductance. On the permeability chart it is the field strength at that
            // current and the permeability there.
            ReportCurve curve{name, InductanceCurve(run.model, *design, kCurvePoints),
                              CurvePoint{design->current, run.result.inductance}};
            inductance.curves.push_back(std::move(curve));
            permeability.curves.push_back(
                {name, PermeabilityCurve(run.model, design->Core(), forces),
                 CurvePoint{MagnetisingForce(*design, design->current),
                            PermeabilityUnder(run.model, design->Core(),
                                              MagnetisingForce(*design, design->current))}});
        }
    }
    return {inductance, permeability};
}

// Each warning of each run becomes one line prefixed with the model's label. An exceeded induction
// adds the material's name (when known) and the limit in tesla to two decimals. An exceeded fill
// factor adds the sheet's limit text. OneCell keeps each line on one line.
std::vector<std::string> WarningLines(const ModelComparison& comparison) {
    std::vector<std::string> lines;
    for (const ComparedRun& run : comparison.runs) {
        for (const CalculationWarning warning : run.result.Warnings()) {
            std::string line = std::string("Модель "_w1251) + ModelLabel(run.model) + ": " +
                               std::string(WarningText(warning));
            if (warning == CalculationWarning::InductionExceeded) {
                const MaterialData* material = MaterialByCode(run.sheet.MaterialCode);
                line += std::string(" Предел материала"_w1251) +
                        (material ? " " + std::string(material->Name) : std::string()) + ": " +
                        Fixed(run.result.inductionLimit, 2) + std::string(" Т"_w1251) + ".";
            } else if (warning == CalculationWarning::FillFactorExceeded) {
                line += std::string(" Предел заполнения окна: "_w1251) + run.sheet.FillFactorLimit +
                        ".";
            }
            lines.push_back(OneCell(line));
        }
    }
    return lines;
}

StackInput StackOf(const DesignSheet& sheet, const ChokeResult& result) {
    StackInput input;
    input.coreArea = NumberOf(sheet.CoreArea);
    input.windowArea = NumberOf(sheet.WindowArea);
    input.pathLength = NumberOf(sheet.PathLength);
    // A ring count is accepted only when it is finite and in [1, 1e6), which also keeps the cast
    // within int32. Anything else, such as an empty or NaN text, counts as 1 ring, and 2.7 is
    // truncated to 2.
    const double rings = NumberOf(sheet.RingCount);
    input.rings =
        std::isfinite(rings) && rings >= 1 && rings < 1e6 ? static_cast<std::int32_t>(rings) : 1;
    input.turns = result.turns;
    input.strands = result.strands;
    input.wireDiameter = NumberOf(sheet.WireDiameter);
    return input;
}

// The text is the prefix followed by the value to one decimal, for example "D = 24.3".
void AddDimension(StackDrawing& drawing, std::string name, double x1, double y1, double x2,
                  double y2, double value, std::string_view prefix) {
    drawing.dimensions.push_back(
        {x1, y1, x2, y2, value, std::string(prefix) + Fixed(value, 1), std::move(name)});
}

}  // namespace

// Tabs, carriage returns and line feeds each become one blank, so the length is unchanged.
std::string OneCell(std::string_view text) {
    std::string cell(text);
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return cell;
}

std::optional<StackDrawing> DrawStack(const WoundStack& stack, double d) {
    const bool fits = stack.status == StackStatus::Fits;
    const double od = stack.outerDiameter, id = stack.innerDiameter, h = stack.stackHeight;
    // The negated comparison also rejects NaN sizes. A stack that does not fit is still drawn,
    // with the core's own sizes and no winding shapes.
    if (stack.status == StackStatus::Degenerate || !(od > id && id > 0 && h > 0))
        return std::nullopt;
    const double odW = fits ? stack.finishedOuterDiameter : od;
    const double idW = fits ? stack.finishedInnerDiameter : id;
    const double hW = fits ? stack.finishedHeight : h;

    StackDrawing drawing;
    using C = DrawnCircle::Kind;
    // From above: the winding's outer boundary, the core, the layers inside the hole.
    if (fits && stack.layers > 0) drawing.circles.push_back({0, 0, odW, C::Winding});
    drawing.circles.push_back({0, 0, od, C::Core});
    drawing.circles.push_back({0, 0, id, C::Core});
    // Pairs of layer boundaries step one wire diameter further in and out for each k below the
    // drawn count. The outermost boundaries are the Winding circles. For 3 layers with d = 1, od =
    // 20 and id = 10, the layer circles are 8 and 22, then 6 and 24. With more than 40 layers,
    // only 39 pairs are drawn and layersElided is set.
    if (fits && stack.layers > 0) {
        drawing.layersElided = stack.layers > kMostDrawnLayers;
        const std::int32_t drawn = std::min(stack.layers, kMostDrawnLayers);
        for (std::int32_t k = 1; k < drawn; ++k) {
            drawing.circles.push_back({0, 0, id - 2 * k * d, C::Layer});
            drawing.circles.push_back({0, 0, od + 2 * k * d, C::Layer});
        }
        drawing.circles.push_back({0, 0, idW, C::Winding});
    }
    // The section through the axis, beside it.
    const double gap = std::max(odW * 0.25, 5.0);
    const double cx = odW + gap;
    drawing.sectionCentre = cx;
    using R = DrawnRect::Kind;
    // Each side gets a rectangle spanning from its inner to its outer radius. std::min and
    // std::abs keep the width positive on the left side, where outer < inner.
    for (const double side : {-1.0, 1.0}) {
        const double outer = cx + side * odW / 2, inner = cx + side * idW / 2;
        if (fits && stack.layers > 0) {
            drawing.rects.push_back(
                {std::min(outer, inner), -hW / 2, std::abs(outer - inner), hW, R::Winding});
        }
        const double coreOuter = cx + side * od / 2, coreInner = cx + side * id / 2;
        drawing.rects.push_back(
            {std::min(coreOuter, coreInner), -h / 2, std::abs(coreOuter - coreInner), h, R::Core});
    }
    // Dimensions: the finished outer and inner diameter above the section, the height beside it.
    const double step = std::max(odW * 0.12, 3.5);
    AddDimension(drawing, "FinishedOuterDiameter", cx - odW / 2, hW / 2 + 2 * step, cx + odW / 2,
                 hW / 2 + 2 * step, odW, "D = "_w1251);
    AddDimension(drawing, "FinishedInnerDiameter", cx - idW / 2, hW / 2 + step, cx + idW / 2,
                 hW / 2 + step, idW, "d = "_w1251);
    AddDimension(drawing, "FinishedHeight", cx + odW / 2 + step, -hW / 2, cx + odW / 2 + step,
                 hW / 2, hW, "H = ");
    // The box reaches past the height dimension by one more step, and above the outer diameter's
    // dimension by one more step. Its bottom is the lower of the top view and the section.
    drawing.left = -odW / 2;
    drawing.right = cx + odW / 2 + 2 * step;
    drawing.top = std::max(odW / 2, hW / 2 + 3 * step);
    drawing.bottom = -std::max(odW / 2, hW / 2);
    drawing.caption =
        fits ? std::string("Вид сверху и разрез по оси, мм; слоев: "_w1251) +
                   std::to_string(stack.layers) +
                   (drawing.layersElided ? std::string(" (показаны не все)"_w1251) : std::string())
             : std::string("Обмотка не помещается в окно: показано кольцо без нее, мм"_w1251);
    return drawing;
}

Report BuildReport(const ReportRequest& request) {
    Report report;
    // An empty core name is shown as a placeholder, but the empty name itself is still passed on
    // to CompareModels and the tables.
    const std::string core =
        request.coreName.empty() ? std::string("(сердечник не выбран)"_w1251) : request.coreName;
    report.title = std::string("Дроссель на кольцах "_w1251) + OneCell(core) + " x " +
                   OneCell(request.sheet.RingCount);
    report.stamp = OneCell(request.date + ", " + request.program);

    const ModelComparison comparison =
        CompareModels(request.sheet, request.coreName, request.options);
    // runs[0] is the specified model's calculated sheet. The input, converter and core tables and
    // the wire diameter are taken from it.
    const DesignSheet& sheet = comparison.runs[0].sheet;
    report.tables.push_back(InputTable(sheet));

    const ChokeResult& specified = comparison.runs[0].result;
    const ChokeResult& maker = comparison.runs[1].result;
    // The test is written so that a NaN area is refused too. Each refusal returns with calculated
    // still false and only the input table present.
    if (NumberOf(sheet.CoreArea) <= 0 || !std::isfinite(NumberOf(sheet.CoreArea))) {
        report.refusal = std::string(
            "Расчет невозможен: не выбран сердечник (нет площади сечения Ae). "
            "Выберите сердечник или введите его данные."_w1251);
        return report;
    }
    if (!specified.calculated || !maker.calculated) {
        report.refusal = std::string("Расчет невозможен: для этого материала нет данных."_w1251);
        return report;
    }
    if (HasNonFiniteResult(specified) || HasNonFiniteResult(maker)) {
        report.refusal = std::string(
            "Расчет невозможен: при этих исходных данных результаты не являются конечными "
            "числами (проверьте напряжения, ток, частоту и данные сердечника)."_w1251);
        return report;
    }
    report.calculated = true;
    report.tables.push_back(ConverterTable(sheet, comparison));
    report.tables.push_back(ResultTable(comparison));

    // The run of the model whose winding is drawn.
    const ComparedRun* drawnRunOf = &comparison.runs[0];
    for (const ComparedRun& run : comparison.runs) {
        if (run.model == request.drawnModel) drawnRunOf = &run;
    }
    const ComparedRun& drawnRun = *drawnRunOf;
    const ChokeResult& drawn = drawnRun.result;
    // This one stack feeds the core table, the winding table and the drawing.
    const WoundStack stack = WindStack(StackOf(drawnRun.sheet, drawn));
    const double wire = NumberOf(sheet.WireDiameter);
    report.tables.push_back(CoreTable(sheet, request.coreName, stack));
    report.tables.push_back(StackTable(stack, drawn, wire));
    report.charts = Charts(comparison, request.coreName);
    report.drawing = DrawStack(stack, wire);
    report.warnings = WarningLines(comparison);
    return report;
}

// The header row starts with a tab, so the column names sit above the values and not above the
// labels. Each row is the label, its values and the unit, separated by tabs:
// "Label\t1.0\t2.0\t%\tmm".
std::string ReportTablesText(const Report& report) {
    std::string text = OneCell(report.title) + "\n" + OneCell(report.stamp) + "\n";
    if (!report.refusal.empty()) text += OneCell(report.refusal) + "\n";
    for (const ReportTable& table : report.tables) {
        text += "\n" + OneCell(table.title) + "\n";
        if (!table.columns.empty()) {
            for (const std::string& column : table.columns) text += "\t" + OneCell(column);
            text += "\t\n";
        }
        for (const ReportRow& row : table.rows) {
            text += OneCell(row.label);
            for (const std::string& value : row.values) text += "\t" + OneCell(value);
            text += "\t" + OneCell(row.unit) + "\n";
        }
    }
    if (!report.warnings.empty()) {
        text += "\n" + std::string("Предупреждения"_w1251) + "\n";
        for (const std::string& warning : report.warnings) text += OneCell(warning) + "\n";
    }
    return text;
}

}  // namespace zelva
