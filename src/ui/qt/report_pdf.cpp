/*
 * Lays a Report out on A4 pages and draws it with QPainter, in a fixed order: title and stamp, the
 * red refusal and warning blocks, the tables, the stack drawing, then the charts. PaintReport
 * scales the painter so that one unit is one millimetre. It hands each block, with its measured
 * height, to Layout, which places it across the page or in one of two columns and calls newPage on
 * the device when it would run past the bottom. Each block is measured first (MeasureTable,
 * TextHeight) and painted afterwards at the point Layout gives it. All text goes through DrawText,
 * which maps its box back to device pixels so the fonts keep their point size. ReportPdf runs the
 * same painting into a 600 dpi PDF held in memory.
 */
#include "ui/qt/report_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "calc/number_text.h"
#include "ui/qt/qt_text.h"

namespace zelva {
namespace {

// Margin on each side of the A4 page; Layout's width and height are what lies inside it.
constexpr double kMarginMm = 10;
constexpr double kGutterMm = 6;
// Fixed block heights; each block gets 2 mm more below it when handed to Layout.
constexpr double kChartHeightMm = 46;
constexpr double kDrawingHeightMm = 52;
constexpr const char* kFontFamily = "DejaVu Sans";

QFont ReportFont(double points, bool bold = false) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Without ligatures, so that the PDF's text is found as typed ("fi" stays two letters).
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    return font;
}

// Lays the report out in millimetres on a page of two columns; the painter is scaled so that one
// unit is one millimetre.
class Layout {
public:
    // Width and height are the printable area in mm; y_ keeps the next free top of each column,
    // measured from the top of the current page.
    Layout(QPagedPaintDevice& device, double widthMm, double heightMm)
        : device_(device), width_(widthMm), height_(heightMm) {}

    // For example, a printable width of 190 mm gives (190 - 6) / 2 = 92 mm per column.
    double ColumnWidth() const { return (width_ - kGutterMm) / 2; }

    // A block across the whole page, below both columns.
    void Full(double height, const std::function<void(QPointF, double)>& draw) {
        // A full-width block starts below the longer column. It moves to a new page only when the
        // page already holds something, so a block taller than a page is still drawn, from the
        // top, instead of turning pages without end.
        double top = std::max(y_[0], y_[1]);
        if (top + height > height_ && top > 0) {
            NewPage();
            top = 0;
        }
        draw(QPointF(0, top), width_);
        y_[0] = y_[1] = top + height;
    }

    // A block in the first column that has room for it, else on a new page.
    void InColumn(double height, const std::function<void(QPointF, double)>& draw) {
        // Column 0 when the block fits there, else column 1, else a new page. An empty page takes
        // the block even when it is too tall.
        int column = y_[0] + height <= height_ ? 0 : (y_[1] + height <= height_ ? 1 : -1);
        if (column < 0) {
            if (y_[0] > 0 || y_[1] > 0) NewPage();
            column = 0;
        }
        // The right column is preferred only once it holds something and ends higher than the
        // left. For example, y_ = {60, 40} with a 30 mm block puts it at 40 in column 1. An empty
        // right column is used only when the left one is full.
        if (column == 0 && y_[1] < y_[0] && y_[1] + height <= height_ && y_[1] > 0) column = 1;
        const double x = column == 0 ? 0 : ColumnWidth() + kGutterMm;
        draw(QPointF(x, y_[column]), ColumnWidth());
        y_[column] += height;
    }

private:
    void NewPage() {
        device_.newPage();
        y_[0] = y_[1] = 0;
    }

    QPagedPaintDevice& device_;
    double width_, height_;
    // Both columns restart at 0 on a new page, and after a full-width block both resume below it.
    double y_[2] = {0, 0};
};

// Text in a box (mm), wrapped at words; its height.
double TextHeight(QPainter& painter, const QFont& font, const QString& text, double width) {
    // The font is measured against the painter's device, so the metrics come in pixels. m11 is the
    // pixels per mm: at 600 dpi about 23.6, so a 92 mm box becomes about 2173 px wide. The 1e6
    // height leaves the wrapped text unbounded.
    const QFontMetricsF metrics(font, painter.device());
    // Metrics are in device pixels; the painter draws in mm.
    const double scale = painter.transform().m11();
    const QRectF box = metrics.boundingRect(QRectF(0, 0, width * scale, 1e6),
                                            Qt::TextWordWrap | Qt::AlignLeft, text);
    return box.height() / scale;
}

double TextWidth(QPainter& painter, const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font, painter.device());
    // Advance in device pixels turned back into mm.
    return metrics.horizontalAdvance(text) / painter.transform().m11();
}

// Text in a box given in mm, drawn at the font's own size in the device's pixels (the painter's
// scale to mm would scale the font's size too).
void DrawText(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
              int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap) {
    // The mm box is mapped to pixels and the transform is reset, so the font is sized by the
    // device's resolution alone. save and restore give back the mm scale and the earlier font.
    const QRectF pixels = painter.transform().mapRect(box);
    painter.save();
    painter.resetTransform();
    painter.setFont(font);
    painter.drawText(pixels, flags, text);
    painter.restore();
}

// All sizes are in mm; the value widths already include their padding.
struct TableGeometry {
    std::vector<double> valueWidths;  // per value column
    double unitWidth = 0;
    bool unitsInLabels = false;
    double labelWidth = 0;
    std::vector<double> rowHeights;
    double titleHeight = 0;
    double headerHeight = 0;
    // Title, heads and rows, plus 1.5 mm.
    double Height() const {
        double height = titleHeight + headerHeight + 1.5;
        for (const double h : rowHeights) height += h;
        return height;
    }
};

constexpr double kTablePoints = 6.0;

// When the units have no column of their own, a label "Mass" with unit "kg" reads "Mass, kg"; a
// row without a unit keeps its bare label.
QString RowLabel(const ReportRow& row, const TableGeometry& g) {
    if (!g.unitsInLabels || row.unit.empty()) return ToQt(row.label);
    return ToQt(row.label) + QStringLiteral(", ") + ToQt(row.unit);
}
constexpr double kPadMm = 1.2;

TableGeometry MeasureTable(QPainter& painter, const ReportTable& table, double width) {
    const QFont font = ReportFont(kTablePoints);
    TableGeometry g;
    // The column count is the larger of the heads and the longest row, so values beyond the heads
    // get columns measured from the values alone.
    std::size_t columns = table.columns.size();
    for (const ReportRow& row : table.rows) columns = std::max(columns, row.values.size());
    g.valueWidths.assign(columns, 0);
    // The heads are drawn in bold, and measured so.
    const QFont headFont = ReportFont(kTablePoints, true);
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        g.valueWidths[c] = TextWidth(painter, headFont, ToQt(table.columns[c]));
    for (const ReportRow& row : table.rows) {
        for (std::size_t c = 0; c < row.values.size(); ++c)
            g.valueWidths[c] =
                std::max(g.valueWidths[c], TextWidth(painter, font, ToQt(row.values[c])));
        // The unit column is as wide as the widest unit of any row.
        g.unitWidth = std::max(g.unitWidth, TextWidth(painter, font, ToQt(row.unit)));
    }
    // Beside two values and their difference the labels keep room of their own: a value with a
    // note wraps rather than a label over four lines.
    const double widest = width * (columns >= 3 ? 0.15 : 0.3);
    // used collects everything beside the labels: units, one padding, then each value column.
    double used = g.unitWidth + kPadMm;
    for (double& w : g.valueWidths) {
        // Each column gets kPadMm on both sides, capped at widest. At a width of 190 mm with three
        // columns the cap is 28.5 mm, so a 40 mm value is given 28.5 mm and wraps.
        w = std::min(w + kPadMm * 2, widest);
        used += w;
    }
    // A table of many columns has no room for the units apart: they follow the labels.
    if (used > width * 0.7) {
        used -= g.unitWidth;
        g.unitWidth = 0;
        g.unitsInLabels = true;
    }
    // Labels take what is left, but never less than 30% of the width, even if the columns then
    // overrun the width.
    g.labelWidth = std::max(width - used, width * 0.3);
    g.titleHeight = TextHeight(painter, ReportFont(8, true), ToQt(table.title), width) + 0.8;
    g.headerHeight =
        table.columns.empty() ? 0 : TextHeight(painter, font, QStringLiteral("X"), width);
    for (const ReportRow& row : table.rows) {
        // A row is as tall as its tallest cell, each wrapped in its own width less the padding,
        // plus 0.4 mm.
        double h = TextHeight(painter, font, RowLabel(row, g), g.labelWidth - kPadMm);
        for (std::size_t c = 0; c < row.values.size(); ++c)
            h = std::max(h,
                         TextHeight(painter, font, ToQt(row.values[c]), g.valueWidths[c] - kPadMm));
        g.rowHeights.push_back(h + 0.4);
    }
    return g;
}

// Draws with the geometry MeasureTable gave for the same table and width; a different width would
// misplace the columns.
void PaintTable(QPainter& painter, const ReportTable& table, const TableGeometry& g, QPointF at,
                double width) {
    const QFont font = ReportFont(kTablePoints);
    double y = at.y();
    DrawText(painter, ReportFont(8, true), QRectF(at.x(), y, width, g.titleHeight),
             ToQt(table.title));
    y += g.titleHeight;
    const double valuesLeft = at.x() + g.labelWidth;
    if (!table.columns.empty()) {
        double x = valuesLeft;
        // Heads are right-aligned over their values, each in its column width less the padding.
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            DrawText(painter, ReportFont(kTablePoints, true),
                     QRectF(x, y, g.valueWidths[c] - kPadMm, g.headerHeight),
                     ToQt(table.columns[c]), Qt::AlignRight | Qt::AlignTop);
            x += g.valueWidths[c];
        }
        y += g.headerHeight;
    }
    // A thin grey rule under the heads, or under the title when there are none.
    painter.setPen(QPen(QColor(150, 150, 150), 0.15));
    painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + width, y));
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const ReportRow& row = table.rows[r];
        const double h = g.rowHeights[r];
        // Every second row is shaded; the pen is reset to black after the grey rule.
        if (r % 2 == 1) painter.fillRect(QRectF(at.x(), y, width, h), QColor(242, 242, 242));
        painter.setPen(Qt::black);
        DrawText(painter, font, QRectF(at.x(), y + 0.2, g.labelWidth - kPadMm, h),
                 RowLabel(row, g));
        double x = valuesLeft;
        for (std::size_t c = 0; c < row.values.size(); ++c) {
            DrawText(painter, font, QRectF(x, y + 0.2, g.valueWidths[c] - kPadMm, h),
                     ToQt(row.values[c]), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap);
            x += g.valueWidths[c];
        }
        // The units sit against the right edge, in the width measured for them.
        if (!g.unitsInLabels) {
            DrawText(painter, font, QRectF(at.x() + width - g.unitWidth, y + 0.2, g.unitWidth, h),
                     ToQt(row.unit), Qt::AlignLeft | Qt::AlignTop);
        }
        y += h;
    }
}

// Round steps for an axis: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int ticks) {
    // For example, a span of 37 over 5 ticks gives raw 7.4 and power 1: 1, 2 and 5 fall short, so
    // the step is 10. A span of 0.8 gives raw 0.16, power 0.1 and step 0.2.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

QString TickText(double value, double step) {
    // Enough decimals to tell the steps apart: a step of 0.2 gives ceil(0.70) = 1 decimal, a step
    // of 0.05 gives ceil(1.30) = 2.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    return QString::fromStdString(FormatFixed(value, decimals));
}

// The line of the c-th model's curve: the first model's solid, the second's dashed.
QPen ModelPen(std::size_t c) {
    static const QColor kModelColours[] = {QColor(0, 70, 160), QColor(190, 40, 30)};
    // Colours and dash style repeat with every second model.
    QPen pen(kModelColours[c % 2], 0.35);
    if (c % 2 == 1) pen.setStyle(Qt::DashLine);
    return pen;
}

void PaintChart(QPainter& painter, const ReportChart& chart, QRectF box) {
    const QFont font = ReportFont(6);
    DrawText(painter, ReportFont(8, true), QRectF(box.left(), box.top(), box.width(), 4),
             ToQt(chart.title));
    // The plot sits 11 mm from the left for the y labels, 9 mm from the top for the title and the
    // y label, and 7 mm from the bottom for the tick labels and the x label.
    const QRectF plot(box.left() + 11, box.top() + 9, box.width() - 13, box.height() - 16);
    // yMin stays 0, so the y axis always starts at zero.
    double xMin = 1e300, xMax = -1e300, yMin = 0, yMax = -1e300;
    for (const ReportCurve& curve : chart.curves) {
        for (const CurvePoint& p : curve.points) {
            // A logarithmic axis has no place for zero or negative x, so such points are left out
            // of the range and of the curves.
            if (chart.logarithmicX && p.x <= 0) continue;
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMax = std::max(yMax, p.y);
        }
    }
    // With fewer than two distinct x values, or no y above zero, only the title is drawn. A NaN
    // range also fails these tests.
    if (!(xMax > xMin) || !(yMax > yMin)) return;
    const double yStep = NiceStep(yMax - yMin, 5);
    // The top is rounded up to a whole step: a largest y of 37 with step 10 gives an axis to 40.
    yMax = std::ceil(yMax / yStep) * yStep;
    const auto fx = [&](double x) {
        const double t = chart.logarithmicX ? std::log10(x / xMin) / std::log10(xMax / xMin)
                                            : (x - xMin) / (xMax - xMin);
        return plot.left() + t * plot.width();
    };
    const auto fy = [&](double y) {
        return plot.bottom() - (y - yMin) / (yMax - yMin) * plot.height();
    };

    painter.setPen(QPen(QColor(210, 210, 210), 0.12));
    painter.setFont(font);
    // The half step of slack keeps the top line despite the rounding of the repeated additions.
    for (double y = yMin; y <= yMax + yStep / 2; y += yStep) {
        painter.setPen(QPen(QColor(210, 210, 210), 0.12));
        painter.drawLine(QPointF(plot.left(), fy(y)), QPointF(plot.right(), fy(y)));
        painter.setPen(Qt::black);
        DrawText(painter, font, QRectF(box.left(), fy(y) - 1.5, 10, 3), TickText(y, yStep),
                 Qt::AlignRight | Qt::AlignVCenter);
    }
    std::vector<double> xTicks;
    double xStep = 1;
    if (chart.logarithmicX) {
        // A logarithmic axis ticks at the powers of ten inside the range: x from 3 to 2000 gives
        // ticks at 10, 100 and 1000.
        for (double x = std::pow(10.0, std::ceil(std::log10(xMin))); x <= xMax * 1.0001; x *= 10)
            xTicks.push_back(x);
    } else {
        xStep = NiceStep(xMax - xMin, 5);
        // Linear ticks start at the first multiple of the step not below xMin.
        for (double x = std::ceil(xMin / xStep) * xStep; x <= xMax + xStep / 1e6; x += xStep)
            xTicks.push_back(x);
    }
    for (const double x : xTicks) {
        painter.setPen(QPen(QColor(210, 210, 210), 0.12));
        painter.drawLine(QPointF(fx(x), plot.top()), QPointF(fx(x), plot.bottom()));
        painter.setPen(Qt::black);
        DrawText(painter, font, QRectF(fx(x) - 8, plot.bottom() + 0.5, 16, 3),
                 chart.logarithmicX ? QString::number(x, 'g', 6) : TickText(x, xStep),
                 Qt::AlignCenter);
    }
    painter.setPen(QPen(Qt::black, 0.2));
    painter.drawRect(plot);
    DrawText(painter, font, QRectF(plot.left(), plot.bottom() + 3.5, plot.width(), 3),
             ToQt(chart.xLabel), Qt::AlignCenter);
    DrawText(painter, font, QRectF(box.left(), plot.top() - 4, 30, 3), ToQt(chart.yLabel),
             Qt::AlignLeft);

    painter.save();
    // The clip reaches 1 mm beyond the frame, so lines and markers on the edge show whole.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    for (std::size_t c = 0; c < chart.curves.size(); ++c) {
        const ReportCurve& curve = chart.curves[c];
        const QPen pen = ModelPen(c);
        painter.setPen(pen);
        QPainterPath path;
        bool first = true;
        for (const CurvePoint& p : curve.points) {
            if (chart.logarithmicX && p.x <= 0) continue;
            const QPointF point(fx(p.x), fy(p.y));
            if (first)
                path.moveTo(point);
            else
                path.lineTo(point);
            first = false;
        }
        painter.drawPath(path);
        // The working point is marked only when it is finite and within the x range; a y outside
        // the plot is cut by the clip.
        if (curve.workingPoint && std::isfinite(curve.workingPoint->x) &&
            std::isfinite(curve.workingPoint->y) && curve.workingPoint->x >= xMin &&
            curve.workingPoint->x <= xMax) {
            painter.setPen(QPen(pen.color(), 0.3));
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(fx(curve.workingPoint->x), fy(curve.workingPoint->y)), 0.9,
                                0.9);
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.restore();
    // The legend: each model's line, as wide as its longest name.
    double names = 0;
    for (const ReportCurve& curve : chart.curves)
        names = std::max(names, TextWidth(painter, font, ToQt(curve.name)));
    const double textLeft = plot.right() - names - 1;
    double ly = plot.top() + 1.5;
    for (std::size_t c = 0; c < chart.curves.size(); ++c) {
        painter.setPen(ModelPen(c));
        painter.drawLine(QPointF(textLeft - 7, ly), QPointF(textLeft - 1, ly));
        painter.setPen(Qt::black);
        DrawText(painter, font, QRectF(textLeft, ly - 1.5, names + 1, 3),
                 ToQt(chart.curves[c].name), Qt::AlignLeft | Qt::AlignVCenter);
        ly += 3;
    }
}

// The largest drawing scale of the usual series that fits (paper mm per real mm).
double DrawingScale(double fit) {
    for (const double s : {10.0, 5.0, 4.0, 2.5, 2.0, 1.0, 0.5, 0.4, 0.25, 0.2, 0.1, 0.05})
        if (s <= fit) return s;
    return fit;
}

// A scale of 2.5 reads "М 2.5:1", and 0.25 reads "М 1:4".
QString ScaleText(double s) {
    if (s >= 1) return QStringLiteral("М %1:1").arg(QString::number(s));
    return QStringLiteral("М 1:%1").arg(QString::number(1 / s));
}

void PaintDimension(QPainter& painter, const DimensionLine& d,
                    const std::function<QPointF(double, double)>& at, const QFont& font) {
    // at maps drawing coordinates to page millimetres.
    const QPointF a = at(d.x1, d.y1), b = at(d.x2, d.y2);
    painter.setPen(QPen(Qt::black, 0.15));
    painter.drawLine(a, b);
    // Arrow heads at both ends.
    const QPointF dir = (b - a) / std::max(std::hypot(b.x() - a.x(), b.y() - a.y()), 1e-9);
    const QPointF normal(-dir.y(), dir.x());
    // Each head is 1.6 mm long and 0.9 mm wide and points outwards from the line's inside: at a it
    // opens towards b, at b towards a.
    for (const auto& [tip, sign] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(tip + sign * dir * 1.6 + normal * 0.45);
        head.lineTo(tip + sign * dir * 1.6 - normal * 0.45);
        head.closeSubpath();
        painter.fillPath(head, Qt::black);
    }
    painter.setFont(font);
    const QPointF mid = (a + b) / 2;
    // Lines running mostly across get their text centred above the middle; steeper ones get it to
    // the right of the middle.
    if (std::abs(dir.x()) >= std::abs(dir.y())) {
        // Over a white ground of its own size: the section's axis and the lines it crosses
        // would otherwise run through the figure.
        const double w = TextWidth(painter, font, ToQt(d.text));
        const double h = TextHeight(painter, font, ToQt(d.text), 30);
        painter.fillRect(QRectF(mid.x() - w / 2 - 0.3, mid.y() - 0.2 - h, w + 0.6, h), Qt::white);
        DrawText(painter, font, QRectF(mid.x() - 15, mid.y() - 3.2, 30, 3), ToQt(d.text),
                 Qt::AlignHCenter | Qt::AlignBottom);
    } else {
        DrawText(painter, font, QRectF(mid.x() + 0.8, mid.y() - 1.5, 20, 3), ToQt(d.text),
                 Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void PaintDrawing(QPainter& painter, const StackDrawing& drawing, QRectF box) {
    DrawText(painter, ReportFont(8, true), QRectF(box.left(), box.top(), box.width(), 4),
             QStringLiteral("Намотанный пакет колец"));
    const QRectF area(box.left(), box.top() + 5, box.width(), box.height() - 10);
    const double spanX = drawing.right - drawing.left, spanY = drawing.top - drawing.bottom;
    // For example, a 92 mm by 42 mm area and a stack 40 by 20 wide give a fit of min(2.3, 2.1) =
    // 2.1, so the scale is 2.
    const double scale = DrawingScale(std::min(area.width() / spanX, area.height() / spanY));
    // The offsets centre the drawing in the area; y is flipped because the drawing's y grows
    // upwards.
    const double ox = area.left() + (area.width() - spanX * scale) / 2 - drawing.left * scale;
    const double oy = area.top() + (area.height() - spanY * scale) / 2 + drawing.top * scale;
    const auto at = [&](double x, double y) { return QPointF(ox + x * scale, oy - y * scale); };

    // Fill the annuli from the outside in: winding, core, winding, hole.
    std::vector<DrawnCircle> circles = drawing.circles;
    // Largest first, so each smaller circle is painted over the larger one and only its ring stays
    // visible; circles of equal diameter keep their given order.
    std::stable_sort(
        circles.begin(), circles.end(),
        [](const DrawnCircle& a, const DrawnCircle& b) { return a.diameter > b.diameter; });
    const QColor winding(214, 140, 60), core(120, 120, 120);
    // Kinds of the filled rings: the region outside a circle's neighbour inwards.
    bool insideCore = false;
    for (std::size_t c = 0; c < circles.size(); ++c) {
        const DrawnCircle& circle = circles[c];
        const double r = circle.diameter / 2 * scale;
        // Layer circles are outlined only and do not take part in the fills.
        if (circle.kind == DrawnCircle::Kind::Layer) {
            painter.setPen(QPen(QColor(120, 70, 20), 0.08));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at(circle.x, circle.y), r, r);
            continue;
        }
        QColor fill = Qt::white;
        if (circle.kind == DrawnCircle::Kind::Winding)
            fill = insideCore || c == 0 ? winding : Qt::white;
        if (circle.kind == DrawnCircle::Kind::Core) {
            fill = insideCore ? winding : core;
            insideCore = !insideCore;
        }
        if (circle.kind == DrawnCircle::Kind::Winding && c != 0) fill = Qt::white;
        painter.setPen(QPen(Qt::black, 0.15));
        painter.setBrush(fill);
        painter.drawEllipse(at(circle.x, circle.y), r, r);
    }
    painter.setBrush(Qt::NoBrush);
    for (const DrawnRect& rect : drawing.rects) {
        // The rectangles are given by their bottom-left corner in drawing coordinates; the flip
        // makes bottom + height the top on the page.
        const QPointF topLeft = at(rect.left, rect.bottom + rect.height);
        painter.setPen(QPen(Qt::black, 0.15));
        painter.setBrush(rect.kind == DrawnRect::Kind::Core ? core : winding);
        painter.drawRect(QRectF(topLeft, QSizeF(rect.width * scale, rect.height * scale)));
    }
    painter.setBrush(Qt::NoBrush);
    // The section's axis.
    painter.setPen(QPen(Qt::black, 0.1, Qt::DashDotLine));
    painter.drawLine(at(drawing.sectionCentre, drawing.bottom),
                     at(drawing.sectionCentre, drawing.top));
    const QFont font = ReportFont(6);
    for (const DimensionLine& d : drawing.dimensions) PaintDimension(painter, d, at, font);
    painter.setPen(Qt::black);
    // The caption ends with the scale actually chosen.
    DrawText(painter, font, QRectF(box.left(), box.bottom() - 4.5, box.width(), 4.5),
             ToQt(drawing.caption) + QStringLiteral("; ") + ScaleText(scale));
}

}  // namespace

bool PaintReport(QPagedPaintDevice& device, const Report& report) {
    // The page layout must be set before begin, so that the device's size is the A4 area inside
    // the margins.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // At 600 dpi this is 600 / 25.4, about 23.6 pixels per mm; the page's width and height in mm
    // follow from it.
    const double perMm = device.logicalDpiX() / 25.4;
    painter.scale(perMm, device.logicalDpiY() / 25.4);
    const double width = device.width() / perMm;
    const double height = device.height() / (device.logicalDpiY() / 25.4);
    Layout layout(device, width, height);
    painter.setPen(Qt::black);

    const QFont titleFont = ReportFont(13, true);
    const double titleHeight = TextHeight(painter, titleFont, ToQt(report.title), width);
    layout.Full(titleHeight + 5, [&](QPointF at, double w) {
        DrawText(painter, titleFont, QRectF(at.x(), at.y(), w, titleHeight), ToQt(report.title));
        DrawText(painter, ReportFont(7), QRectF(at.x(), at.y() + titleHeight + 0.5, w, 4),
                 ToQt(report.stamp));
    });
    // A red block across the page, with room below it.
    const auto redBlock = [&](const QString& text, const QFont& font, double room) {
        // The block's height is that of its text wrapped across the page plus the room asked for.
        const double h = TextHeight(painter, font, text, width) + room;
        layout.Full(h, [&](QPointF at, double w) {
            painter.setPen(QColor(170, 0, 0));
            DrawText(painter, font, QRectF(at.x(), at.y(), w, h), text);
            painter.setPen(Qt::black);
        });
    };
    if (!report.refusal.empty()) redBlock(ToQt(report.refusal), ReportFont(10, true), 4);
    if (!report.warnings.empty()) {
        QString text = QStringLiteral("Предупреждения:");
        // Each warning starts a line of its own with a bullet.
        for (const std::string& warning : report.warnings)
            text += QStringLiteral("\n• ") + ToQt(warning);
        redBlock(text, ReportFont(7), 3);
    }
    for (const ReportTable& table : report.tables) {
        // A table of two values and their difference runs across the page: in a column its
        // labels would wrap over several lines.
        const bool across = table.columns.size() >= 3;
        // A table is measured for the width it will be painted in, the page or a column.
        const TableGeometry g = MeasureTable(painter, table, across ? width : layout.ColumnWidth());
        const auto paint = [&](QPointF at, double w) { PaintTable(painter, table, g, at, w); };
        if (across) {
            layout.Full(g.Height() + 2, paint);
        } else {
            layout.InColumn(g.Height() + 2, paint);
        }
    }
    // The drawing and then the charts are placed in the columns after all tables.
    if (report.drawing) {
        layout.InColumn(kDrawingHeightMm + 2, [&](QPointF at, double w) {
            PaintDrawing(painter, *report.drawing, QRectF(at, QSizeF(w, kDrawingHeightMm)));
        });
    }
    for (const ReportChart& chart : report.charts) {
        layout.InColumn(kChartHeightMm + 2, [&](QPointF at, double w) {
            PaintChart(painter, chart, QRectF(at, QSizeF(w, kChartHeightMm)));
        });
    }
    // Ending the painter finishes the pages; its result is the report's.
    return painter.end();
}

QByteArray ReportPdf(const Report& report) {
    QByteArray bytes;
    {
        // The buffer and the writer end within this block, before the bytes are returned.
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly)) return {};
        QPdfWriter writer(&buffer);
        // 600 pixels per inch; all sizes are in mm, so only the fineness of the drawing depends on
        // this.
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Zelvane"));
        writer.setTitle(ToQt(report.title));
        if (!PaintReport(writer, report)) return {};
    }
    return bytes;
}

std::string RenderReportPdf(const Report& report) {
    const QByteArray pdf = ReportPdf(report);
    // The size is passed explicitly, so the PDF's bytes are copied whole, including any zero
    // bytes.
    return std::string(pdf.constData(), static_cast<std::size_t>(pdf.size()));
}

}  // namespace zelva
