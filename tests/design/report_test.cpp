// The design report's content: its tables, its drawing to scale and what it says of a design
// that cannot be calculated.

#include "design/report.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/cp1251.h"
#include "calc/material_model.h"
#include "calc/number_text.h"

namespace zelva::test {
namespace {

// One core as a test types it: the name, the four figures ae, an, le and ve in the order they fill
// CoreArea, WindowArea, PathLength and CoreVolume, then the ring count, the inductance in µH and
// the current.
struct CoreCase {
    const char* name;
    const char* ae;
    const char* an;
    const char* le;
    const char* ve;
    const char* rings;
    const char* inductance;
    const char* current;
};

// A single small ring and a stack of three larger ones, so the drawing is checked for one ring and
// for a stack.
const CoreCase kT106{"T106-26", "69.04", "164.67", "65.0", "4.490", "1", "10", "10"};
const CoreCase kT200x3{"T200-26", "133.06", "791.73", "129.7", "17.254", "3", "100", "15"};

// Fills only the core, the ring count, the inductance and the current; every other sheet field
// keeps its default, and the date and program text are fixed.
ReportRequest RequestFor(const CoreCase& core) {
    ReportRequest request;
    request.sheet.CoreArea = core.ae;
    request.sheet.WindowArea = core.an;
    request.sheet.PathLength = core.le;
    request.sheet.CoreVolume = core.ve;
    request.sheet.RingCount = core.rings;
    request.sheet.InductanceUh = core.inductance;
    request.sheet.OutputCurrent = core.current;
    request.coreName = core.name;
    request.date = "2026-12-17";
    request.program = "Zelvane 1.0";
    return request;
}

// Returns null when no table has that title, so callers assert before using it.
const ReportTable* FindTable(const Report& report, std::string_view title) {
    for (const ReportTable& table : report.tables)
        if (table.title == title) return &table;
    return nullptr;
}

const DimensionLine* FindDimension(const StackDrawing& drawing, std::string_view name) {
    for (const DimensionLine& line : drawing.dimensions)
        if (line.name == name) return &line;
    return nullptr;
}

// The stack the maker's model winds, worked out apart from the report.
WoundStack StackOfMakerRun(const ReportRequest& request) {
    // Runs the maker's model on a copy of the sheet, then winds the stack from the sheet's figures
    // as they stand after the calculation, with the turns and strands from its result.
    DesignSheet sheet = request.sheet;
    const ChokeResult result = CalculateChoke(sheet, MaterialModel::Maker, request.coreName);
    StackInput input;
    input.coreArea = NumberOf(sheet.CoreArea);
    input.windowArea = NumberOf(sheet.WindowArea);
    input.pathLength = NumberOf(sheet.PathLength);
    // The ring count text becomes a whole number by truncation.
    input.rings = static_cast<std::int32_t>(NumberOf(sheet.RingCount));
    input.turns = result.turns;
    input.strands = result.strands;
    input.wireDiameter = NumberOf(sheet.WireDiameter);
    return WindStack(input);
}

TEST(ReportTest, TheDrawingIsDimensionedWithTheWoundStacksFinishedSize) {
    for (const CoreCase& core : {kT106, kT200x3}) {
        SCOPED_TRACE(core.name);
        const ReportRequest request = RequestFor(core);
        const Report report = BuildReport(request);
        ASSERT_TRUE(report.calculated) << Cp1251ToUtf8(report.refusal);
        ASSERT_TRUE(report.drawing);
        const WoundStack stack = StackOfMakerRun(request);
        ASSERT_EQ(stack.status, StackStatus::Fits);
        ASSERT_GT(stack.layers, 0);
        const StackDrawing& drawing = *report.drawing;

        const struct {
            const char* name;
            double value;
        } expected[] = {{"FinishedOuterDiameter", stack.finishedOuterDiameter},
                        {"FinishedInnerDiameter", stack.finishedInnerDiameter},
                        {"FinishedHeight", stack.finishedHeight}};
        for (const auto& e : expected) {
            SCOPED_TRACE(e.name);
            const DimensionLine* line = FindDimension(drawing, e.name);
            ASSERT_NE(line, nullptr);
            EXPECT_DOUBLE_EQ(line->value, e.value);
            // The line is as long as what it measures, to scale.
            EXPECT_NEAR(std::hypot(line->x2 - line->x1, line->y2 - line->y1), e.value, 1e-9);
            // The label must end with the value to one decimal, e.g. 28.47 ends the text with
            // 28.5.
            EXPECT_EQ(line->text.substr(line->text.size() - FormatFixed(e.value, 1).size()),
                      FormatFixed(e.value, 1));
        }

        // The top view: the bare ring and the finished winding round it.
        const auto hasCircle = [&](double diameter, DrawnCircle::Kind kind) {
            for (const DrawnCircle& c : drawing.circles)
                if (c.kind == kind && std::abs(c.diameter - diameter) < 1e-9) return true;
            return false;
        };
        EXPECT_TRUE(hasCircle(stack.outerDiameter, DrawnCircle::Kind::Core));
        EXPECT_TRUE(hasCircle(stack.innerDiameter, DrawnCircle::Kind::Core));
        EXPECT_TRUE(hasCircle(stack.finishedOuterDiameter, DrawnCircle::Kind::Winding));
        EXPECT_TRUE(hasCircle(stack.finishedInnerDiameter, DrawnCircle::Kind::Winding));
        // The section: two core rectangles of the ring's width and the stack's height, and the
        // winding's of the finished height, all inside the drawing's box.
        int cores = 0;
        for (const DrawnRect& r : drawing.rects) {
            if (r.kind == DrawnRect::Kind::Core) {
                ++cores;
                EXPECT_NEAR(r.width, stack.width, 1e-9);
                EXPECT_NEAR(r.height, stack.stackHeight, 1e-9);
            } else {
                EXPECT_NEAR(r.height, stack.finishedHeight, 1e-9);
                EXPECT_NEAR(r.width,
                            (stack.finishedOuterDiameter - stack.finishedInnerDiameter) / 2, 1e-9);
            }
            EXPECT_GE(r.left, drawing.left);
            EXPECT_LE(r.left + r.width, drawing.right);
            // y grows upward here: a rectangle's bottom plus its height must stay at or under the
            // drawing's top.
            EXPECT_LE(r.bottom + r.height, drawing.top);
            EXPECT_GE(r.bottom, drawing.bottom);
        }
        EXPECT_EQ(cores, 2);

        // The winding table gives the same layers and finished size.
        const ReportTable* winding = FindTable(report, "Намотка, модель: Производителя"_w1251);
        ASSERT_NE(winding, nullptr);
        const std::string text = ReportTablesText(report);
        // The tables' text must hold the layer label, a tab, then the stack's layer count.
        EXPECT_NE(
            text.find("Слоев"_w1251.data() + std::string("\t") + std::to_string(stack.layers)),
            std::string::npos);
        EXPECT_NE(text.find(FormatFixed(stack.finishedOuterDiameter, 2)), std::string::npos);
    }
}

TEST(ReportTest, TheResultsOfBothModelsWithEveryFurtherFigureOfEach) {
    // Built on the single T106-26 ring at 10 µH and 10 A.
    const Report report = BuildReport(RequestFor(kT106));
    ASSERT_TRUE(report.calculated);
    const ReportTable* results = FindTable(report, "Результаты расчета по двум моделям"_w1251);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->columns.size(), 3u);
    const auto row = [&](std::string_view label) -> const ReportRow* {
        for (const ReportRow& r : results->rows)
            if (r.label == label) return &r;
        return nullptr;
    };
    DesignSheet specified = RequestFor(kT106).sheet;
    CalculateChoke(specified, MaterialModel::Specified, "T106-26");
    DesignSheet maker = RequestFor(kT106).sheet;
    CalculateChoke(maker, MaterialModel::Maker, "T106-26");
    const ReportRow* turns = row("Число витков дросселя"_w1251);
    ASSERT_NE(turns, nullptr);
    EXPECT_EQ(turns->values[0], specified.Turns);
    EXPECT_EQ(turns->values[1], maker.Turns);
    // Each model's further figures appear by their own labels, whatever they are.
    for (const MaterialModelInfo* model : MaterialModels()) {
        for (const ModelFigure& figure : model->figures)
            EXPECT_NE(row(figure.label), nullptr) << Cp1251ToUtf8(figure.label);
    }
    // The converter: the duty cycle 12/24, and the currents under each model.
    const ReportTable* converter = FindTable(report, "Преобразователь"_w1251);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->rows[0].values[0], "0.500");
    // The core as used, with the inputs it was entered with.
    EXPECT_NE(FindTable(report, "Сердечник (одно кольцо)"_w1251), nullptr);
    // Two charts, each with one curve per model; every curve has points and a finite working
    // point.
    ASSERT_EQ(report.charts.size(), 2u);
    for (const ReportChart& chart : report.charts) {
        ASSERT_EQ(chart.curves.size(), 2u);
        for (const ReportCurve& curve : chart.curves) {
            EXPECT_FALSE(curve.points.empty());
            ASSERT_TRUE(curve.workingPoint);
            EXPECT_TRUE(std::isfinite(curve.workingPoint->y));
        }
    }
    // The working point of the inductance curve is the design's current and inductance.
    EXPECT_DOUBLE_EQ(report.charts[0].curves[0].workingPoint->x, 10.0);
}

// Three ways to fail: no core figures at all, a zero frequency, and a pulse voltage that is not a
// number. Each must give the refusal, the inputs table alone, no charts and no drawing.
TEST(ReportTest, ADesignThatCannotBeCalculatedIsSaidToBeSoWithoutFigures) {
    ReportRequest noCore = RequestFor(kT106);
    noCore.coreName.clear();
    noCore.sheet.CoreArea.clear();
    noCore.sheet.WindowArea.clear();
    noCore.sheet.PathLength.clear();
    noCore.sheet.CoreVolume.clear();
    ReportRequest zeroFrequency = RequestFor(kT106);
    zeroFrequency.sheet.FrequencyKhz = "0";
    ReportRequest noVoltage = RequestFor(kT106);
    noVoltage.sheet.PulseVoltage = "abc";
    for (const ReportRequest& request : {noCore, zeroFrequency, noVoltage}) {
        const Report report = BuildReport(request);
        EXPECT_FALSE(report.calculated);
        EXPECT_NE(report.refusal.find("Расчет невозможен"_w1251), std::string::npos);
        ASSERT_EQ(report.tables.size(), 1u);  // the inputs only
        EXPECT_TRUE(report.charts.empty());
        EXPECT_FALSE(report.drawing);
        // The refusal is also written into the tables' text, so a copy of the report states it.
        EXPECT_NE(ReportTablesText(report).find(report.refusal), std::string::npos);
    }
}

TEST(ReportTest, TheTablesAsTabSeparatedTextOneRowALine) {
    ReportRequest request = RequestFor(kT106);
    request.coreName = "T106\t26\nX";  // a name that would break the lines
    const Report report = BuildReport(request);
    const std::string text = ReportTablesText(report);
    // The tab and the newline in the name come out as spaces, and the first line ends with x and
    // the ring count.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Дроссель на кольцах "_w1251.data() + std::string("T106 26 X x 1"));
    std::size_t rows = 0;
    // Each table must take at least two lines beyond its rows, so the text has at least that many
    // line breaks.
    for (const ReportTable& table : report.tables) rows += table.rows.size() + 2;
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    EXPECT_GE(lines, rows);
    // Each row of the results: label, both models, the difference, the unit.
    const std::string turns = "Число витков дросселя\t"_w1251.data();
    const std::size_t at = text.find(turns);
    ASSERT_NE(at, std::string::npos);
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4);
}

TEST(ReportTest, AWindingThatDoesNotFitIsDrawnAsTheBareRingAndManyLayersInPart) {
    // The first three figures are those of kT106, on one ring with one strand; 2000 turns of 0.63
    // wire do not fit on it.
    StackInput input{69.04, 164.67, 65.0, 1, 2000, 1, 0.63};
    const WoundStack tooMany = WindStack(input);
    ASSERT_EQ(tooMany.status, StackStatus::DoesNotFit);
    // A winding that does not fit still gets a drawing of the bare ring alone, whose finished
    // outer dimension is the ring's own outer diameter.
    const std::optional<StackDrawing> bare = DrawStack(tooMany, 0.63);
    ASSERT_TRUE(bare);
    for (const DrawnRect& r : bare->rects) EXPECT_EQ(r.kind, DrawnRect::Kind::Core);
    EXPECT_DOUBLE_EQ(FindDimension(*bare, "FinishedOuterDiameter")->value, tooMany.outerDiameter);

    // 600 turns of 0.1 wire fit, and layers are left out of the drawing exactly when there are
    // more than 40.
    input.turns = 600;
    input.wireDiameter = 0.1;
    const WoundStack thin = WindStack(input);
    ASSERT_EQ(thin.status, StackStatus::Fits);
    const std::optional<StackDrawing> many = DrawStack(thin, 0.1);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->layersElided, thin.layers > 40);

    // A default StackInput has nothing to draw, so DrawStack gives no drawing at all.
    EXPECT_FALSE(DrawStack(WindStack(StackInput{}), 0.63));
}

}  // namespace
}  // namespace zelva::test
