#pragma once

// The design assistant's two charts: the inductance of the main dialog's last calculated design
// against the DC current, and the material's permeability against the magnetising force.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>
#include <string_view>

#include "design/design_curves.h"

class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QLogValueAxis;
class QWidget;

namespace zelva {

class DesignCharts {
public:
    explicit DesignCharts(QWidget* parent);

    QChartView* InductanceView() const { return inductanceView_; }
    QChartView* PermeabilityView() const { return permeabilityView_; }

    // Draws the curves of a calculation of the named core (Windows-1251): the material's
    // permeability always, the inductance only for a usable calculation.
    void Show(const CalculatedDesign& calculated, std::string_view coreName);

    // What is drawn: each model's curve (0 the specified one, 1 the maker's) and the marked
    // working points, the specified model's first.
    QList<QPointF> InductancePoints(int model) const;
    QList<QPointF> PermeabilityPoints(int model) const;
    QList<QPointF> InductanceWorkingPoints() const;
    QList<QPointF> PermeabilityWorkingPoints() const;

private:
    QChartView* inductanceView_;
    QChartView* permeabilityView_;
    QLineSeries* inductance_;
    QLineSeries* makerInductance_;
    QScatterSeries* inductancePoint_;
    QValueAxis* currentAxis_;
    QValueAxis* inductanceAxis_;
    QLineSeries* permeability_;
    QLineSeries* makerPermeability_;
    QScatterSeries* permeabilityTable_;
    QScatterSeries* permeabilityPoint_;
    QLogValueAxis* forceAxis_;
    QValueAxis* permeabilityAxis_;
};

// A chart as the bytes of a PNG or an SVG file, rendered in memory; nothing when it cannot be.
std::optional<QByteArray> ChartImage(QChartView& view, bool svg);

}  // namespace zelva
