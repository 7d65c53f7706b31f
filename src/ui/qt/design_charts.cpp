/*
 * Builds two Qt charts for a calculated design: inductance against DC current and permeability
 * against magnetising force, each under the specified material model and the maker's, with the
 * working points marked. The constructor creates each chart's series and axes once, hands the
 * views to the given parent and draws a default design. Show then replaces the series' points in
 * place and refits the axes, so the stored pointers stay the same for the object's life. The point
 * getters read back what the series hold, and ChartImage renders a view into PNG or SVG bytes in
 * memory.
 */
#include "ui/qt/design_charts.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "calc/material.h"
#include "calc/model_curves.h"
#include "calc/number_text.h"
#include "design/design_curves.h"
#include "ui/qt/qt_text.h"

namespace zelva {
namespace {

constexpr int kInductancePoints = 201;
// A PNG is drawn at least this wide; narrower views are drawn at a larger scale in ChartImage.
constexpr int kLeastPngWidth = 1600;
constexpr int kPermeabilityPoints = 241;

// The view takes the chart; it is at least 200 px high, with the legend at the bottom.
QChartView* MakeView(QChart* chart, QWidget* parent) {
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Room at the edges for the last label of each axis.
    chart->setMargins(QMargins(8, 8, 16, 8));
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    return view;
}

// The chart takes the new series, and the returned pointer is kept for later replace calls.
template <typename Series>
Series* AddSeries(QChart& chart, std::string_view cp1251Name) {
    auto* series = new Series;
    series->setName(ToQt(cp1251Name));
    chart.addSeries(series);
    return series;
}

// The axes below and to the left, for every series of the chart.
void AttachAxes(QChart& chart, QAbstractAxis* x, QAbstractAxis* y) {
    // Call only after every AddSeries for the chart; a series added later would have no axes.
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

QList<QPointF> ToPoints(const std::vector<CurvePoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const CurvePoint& p : points) list.append(QPointF(p.x, p.y));
    return list;
}

// A value axis from 0: along the current exactly to the highest current (twice the design's),
// in four steps; along the inductance to a round figure above the highest value.
void FitFromZero(QValueAxis& axis, const QList<QPointF>& points, bool alongX) {
    // highest starts at 0, so an empty or non-positive list still gives the range 0..1.
    double highest = 0;
    for (const QPointF& p : points) highest = std::max(highest, alongX ? p.x() : p.y());
    if (alongX) {
        axis.setRange(0, highest > 0 ? highest : 1);
        axis.setTickCount(5);
        return;
    }
    // e.g. highest 47.3 gives 0..49.665 before applyNiceNumbers widens it to round ticks.
    axis.setRange(0, highest > 0 ? highest * 1.05 : 1);
    axis.applyNiceNumbers();
}

}  // namespace

DesignCharts::DesignCharts(QWidget* parent) {
    auto* chart = new QChart;
    // The order of AddSeries sets the legend order: the two model curves, then the marker.
    inductance_ = AddSeries<QLineSeries>(*chart, "Основная модель (таблица проницаемости)"_w1251);
    makerInductance_ = AddSeries<QLineSeries>(*chart, "Модель производителя (аппроксимации)"_w1251);
    inductancePoint_ = AddSeries<QScatterSeries>(*chart, "Рабочая точка"_w1251);
    inductancePoint_->setMarkerSize(9);
    currentAxis_ = new QValueAxis;
    currentAxis_->setTitleText(ToQt("Постоянный ток дросселя, А"_w1251));
    inductanceAxis_ = new QValueAxis;
    inductanceAxis_->setTitleText(ToQt("Индуктивность, мкГн"_w1251));
    AttachAxes(*chart, currentAxis_, inductanceAxis_);
    inductanceView_ = MakeView(chart, parent);

    chart = new QChart;
    permeability_ = AddSeries<QLineSeries>(*chart, "Таблица материала"_w1251);
    makerPermeability_ = AddSeries<QLineSeries>(*chart, "Аппроксимация производителя"_w1251);
    permeabilityTable_ = AddSeries<QScatterSeries>(*chart, "Точки таблицы"_w1251);
    permeabilityTable_->setMarkerSize(6);
    permeabilityPoint_ = AddSeries<QScatterSeries>(*chart, "Рабочая точка"_w1251);
    permeabilityPoint_->setMarkerSize(9);
    forceAxis_ = new QLogValueAxis;
    forceAxis_->setBase(10);
    forceAxis_->setLabelFormat(QStringLiteral("%g"));
    forceAxis_->setMinorTickCount(-1);
    forceAxis_->setTitleText(ToQt("Напряженность поля, А/м"_w1251));
    // Fixed range: the permeability curves are sampled over the same kLowestForce..kHighestForce,
    // so Show never changes this axis.
    forceAxis_->setRange(kLowestForce, kHighestForce);
    permeabilityAxis_ = new QValueAxis;
    permeabilityAxis_->setTitleText(ToQt("Проницаемость"_w1251));
    AttachAxes(*chart, forceAxis_, permeabilityAxis_);
    permeabilityView_ = MakeView(chart, parent);
    // Fills the series and fits the axes from the start, before any real calculation.
    Show(CalculatedDesign{}, {});
}

void DesignCharts::Show(const CalculatedDesign& calculated, std::string_view coreName) {
    const std::optional<CurveDesign> design = CurveDesignOf(calculated, coreName);
    // The title stays empty when CurveDesignOf gives nothing, which clears both chart titles.
    QString title;
    if (design) {
        // Core name, a multiplication sign, the ring count, then the turns with no decimals.
        title = ToQt(coreName) + QStringLiteral(" \u00d7 ") + QString::number(design->stack.rings) +
                ToQt(", витков: "_w1251) + ToQt(FormatFixed(design->turns, 0));
    }
    inductanceView_->chart()->setTitle(title);
    permeabilityView_->chart()->setTitle(title);

    // The inductance of the design's turns from zero to twice its current, under each model.
    QList<QPointF> curves[2];
    QList<QPointF> working;
    QList<QPointF> muWorking;
    // Only the first two models are used; the list must hold at least two.
    const auto list = MaterialModels();  // the specified model first, then the maker's
    const MaterialModel models[2] = {list[0]->id, list[1]->id};
    // With no design the body never runs, so every inductance list stays empty and the series are
    // cleared.
    for (int m = 0; m < 2 && design; ++m) {
        curves[m] = ToPoints(InductanceCurve(models[m], *design, kInductancePoints));
        const WoundCore core = design->Core();
        const double inductance = InductanceAt(models[m], core, design->turns, design->current);
        // A non-finite value is left unmarked rather than put on the chart or into the axis range.
        if (std::isfinite(inductance)) working.append(QPointF(design->current, inductance));
        const double h = MagnetisingForce(*design, design->current);
        const double mu = PermeabilityUnder(models[m], core, h);
        if (std::isfinite(mu)) muWorking.append(QPointF(h, mu));
    }
    inductance_->replace(curves[0]);
    makerInductance_->replace(curves[1]);
    inductancePoint_->replace(working);
    // The current axis fits both curves; the inductance axis also takes the working points, so a
    // marker never falls outside.
    FitFromZero(*currentAxis_, curves[0] + curves[1], true);
    FitFromZero(*inductanceAxis_, curves[0] + curves[1] + working, false);

    // The material's permeability: the table with its points, and the maker's fit at the
    // design's frequency.
    WoundCore core = calculated.stack;
    core.coreName = coreName;
    const MaterialData* material = MaterialByCode(core.materialCode);
    const std::vector<double> forces =
        LogSpacedForces(kLowestForce, kHighestForce, kPermeabilityPoints);
    QList<QPointF> mu;
    QList<QPointF> makerMu;
    QList<QPointF> table;
    if (material != nullptr) {
        mu = ToPoints(PermeabilityCurve(models[0], core, forces));
        makerMu = ToPoints(PermeabilityCurve(models[1], core, forces));
        table = ToPoints(PermeabilityTablePoints(*material));
        // Renamed only for a known material; otherwise the name set last stays.
        permeability_->setName(ToQt("Таблица материала "_w1251) + ToQt(material->Name));
    }
    permeability_->replace(mu);
    makerPermeability_->replace(makerMu);
    permeabilityTable_->replace(table);
    permeabilityPoint_->replace(muWorking);
    // The extended table falls below zero at the highest forces.
    double highest = 1;
    double lowest = 0;
    for (const QPointF& p : mu + makerMu + table) {
        highest = std::max(highest, p.y());
        lowest = std::min(lowest, p.y());
    }
    permeabilityAxis_->setRange(lowest, highest * 1.1);
    permeabilityAxis_->applyNiceNumbers();
}

QList<QPointF> DesignCharts::InductancePoints(int model) const {
    // Any model other than 0 reads the maker's series.
    return (model == 0 ? inductance_ : makerInductance_)->points();
}
QList<QPointF> DesignCharts::PermeabilityPoints(int model) const {
    return (model == 0 ? permeability_ : makerPermeability_)->points();
}
QList<QPointF> DesignCharts::InductanceWorkingPoints() const {
    return inductancePoint_->points();
}
QList<QPointF> DesignCharts::PermeabilityWorkingPoints() const {
    return permeabilityPoint_->points();
}

// Both formats draw the view through QChartView::render into a QBuffer over bytes. A failed open,
// begin, end or save, or empty output, gives nullopt.
std::optional<QByteArray> ChartImage(QChartView& view, bool svg) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        // The SVG is in the view's own pixels, the same size as on screen.
        generator.setSize(view.size());
        generator.setViewBox(view.rect());
        generator.setTitle(view.chart()->title());
        QPainter painter;
        if (!painter.begin(&generator)) return std::nullopt;
        view.render(&painter);
        if (!painter.end()) return std::nullopt;
    } else {
        // At print resolution: the chart as laid out on screen, drawn anew (it is vector work) at
        // least 1600 pixels wide.
        const qreal scale =
            std::max<qreal>(2.0, static_cast<qreal>(kLeastPngWidth) / std::max(1, view.width()));
        // e.g. a 500 px view gets max(2, 1600/500) = 3.2 and a 1600 px image; a 1000 px view gets
        // 2 and a 2000 px image. The max(1, …) keeps a zero-width view from dividing by zero.
        QImage image((QSizeF(view.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter;
        if (!painter.begin(&image)) return std::nullopt;
        painter.setRenderHint(QPainter::Antialiasing);
        // The viewport's rect is stretched over the whole image, which scales the drawing.
        view.render(&painter, QRectF(image.rect()), view.viewport()->rect());
        painter.end();
        if (!image.save(&buffer, "PNG")) return std::nullopt;
    }
    buffer.close();
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

}  // namespace zelva
