/*
 * Converts dialog-template units to pixels from a font's measurements and chooses the font and
 * unit scale at which each control's text fits its rectangle. TextFits measures one control's text
 * by its kind. NeededScale raises the scale by bisection for each control that does not fit, then
 * steps it up until all fit together. ChooseDialogFont compares the application font with the
 * first installed metric twin and keeps whichever needs less enlargement.
 */
#include "ui/qt/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <climits>

#include "ui/qt/button_text.h"
#include "ui/qt/qt_text.h"

namespace zelva {

// Rounded to whole pixels: with baseX 7, X(10) = qRound(17.5) = 18.
int DialogUnits::X(int units) const { return qRound(units * baseX / 4.0); }
// e.g. baseY 16: Y(5) = 10.
int DialogUnits::Y(int units) const { return qRound(units * baseY / 8.0); }

QRect DialogUnits::Rect(const TemplateControl& control) const {
    return {X(control.x), Y(control.y), X(control.w), Y(control.h)};
}

QSize DialogUnits::ClientSize(const DialogTemplate& dialog) const {
    return {X(dialog.width), Y(dialog.height)};
}

DialogUnits DialogUnits::OfFont(const QFont& font) {
    const QFontMetricsF metrics(font);
    const double letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width is the fractional average of the 52 letters; the height is QFontMetrics' integer
    // line height.
    return {letters / 52.0, static_cast<double>(QFontMetrics(font).height())};
}

namespace {

int LabelFlags(const TemplateControl& control) {
    // Centred wins when both centred and right are set.
    int flags = control.Has(style::kCentred) ? Qt::AlignHCenter
                : control.Has(style::kRight) ? Qt::AlignRight
                                             : Qt::AlignLeft;
    if (!control.Has(style::kVerticallyCentred)) flags |= Qt::TextWordWrap;
    return flags;
}

}  // namespace

bool TextFits(const TemplateControl& control, const QRect& rect, const QFont& font,
              const QStyle& style) {
    const QString text = ToQt(control.text);
    if (text.isEmpty()) return true;
    const QFontMetrics metrics(font);
    switch (control.kind) {
        case ControlKind::Label:
        case ControlKind::ResultLabel: {
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, rect.width(), INT_MAX / 2), LabelFlags(control), text);
            return needed.width() <= rect.width() && needed.height() <= rect.height();
        }
        case ControlKind::CheckBox: {
            const int indicator = style.pixelMetric(QStyle::PM_IndicatorWidth) +
                                  style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            return indicator + metrics.horizontalAdvance(text) + 2 <= rect.width() &&
                   metrics.height() <= rect.height();
        }
        case ControlKind::PushButton: {
            const QStringList lines = ButtonText(control, metrics, rect.width(), style).split(u'\n');
            const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth);
            const int inner = ButtonTextWidth(rect.width(), style);
            for (const QString& line : lines) {
                if (metrics.horizontalAdvance(line) > inner) return false;
            }
            // The stacked lines must fit between the top and bottom frame.
            return static_cast<int>(lines.size()) * metrics.height() <= rect.height() - 2 * frame;
        }
        case ControlKind::GroupBox:
            // The group box title needs two average characters of room beside it.
            return metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth() <= rect.width();
        case ControlKind::Edit:
        case ControlKind::ComboBox:
        case ControlKind::Icon:
            break;
    }
    return true;
}

namespace {

bool AllFit(const DialogTemplate& dialog, const QFont& font, const DialogUnits& units,
            const QStyle& style) {
    return std::all_of(dialog.controls.begin(), dialog.controls.end(), [&](const TemplateControl& c) {
        return TextFits(c, units.Rect(c), font, style);
    });
}

// The least enlargement of the font's own units at which every text fits, to 1/200.
double NeededScale(const DialogTemplate& dialog, const QFont& font, const QStyle& style) {
    const DialogUnits units = DialogUnits::OfFont(font);
    double needed = 1.0;
    for (const TemplateControl& control : dialog.controls) {
        // Each search starts from the scale already needed, so the result is the largest that any
        // control needs.
        if (TextFits(control, units.Scaled(needed).Rect(control), font, style)) continue;
        // The search stops at 3.0: a control that does not fit even there leaves the scale at 3.
        double low = needed, high = 3.0;
        while (high - low > 0.005) {
            const double mid = (low + high) / 2;
            (TextFits(control, units.Scaled(mid).Rect(control), font, style) ? high : low) = mid;
        }
        needed = high;
    }
    // Enlarging for one control can, through rounding, take a pixel from another.
    while (!AllFit(dialog, font, units.Scaled(needed), style) && needed < 3.0) needed += 0.005;
    return needed;
}

// Fonts with the widths of the sans-serif face that the dialogs were laid out in.
constexpr const char* kMetricTwins[] = {"Liberation Sans", "Arimo", "Arial"};

}  // namespace

DialogFont ChooseDialogFont(const QFont& applicationFont, const DialogTemplate& dialog,
                            const QStyle& style) {
    QFont best = applicationFont;
    double bestScale = NeededScale(dialog, best, style);
    // Twins are tried only when the application font's own units are too small.
    if (bestScale > 1.0) {
        for (const char* family : kMetricTwins) {
            if (!QFontDatabase::hasFamily(QString::fromLatin1(family))) continue;
            QFont twin = applicationFont;
            twin.setFamilies({QString::fromLatin1(family)});
            const double scale = NeededScale(dialog, twin, style);
            if (scale < bestScale) {
                best = twin;
                bestScale = scale;
            }
            // Only the first installed twin is measured; the loop stops there whether or not it
            // needs less.
            break;
        }
    }
    // e.g. bestScale 1.2 with baseX 6 gives units with baseX 7.2.
    return {best, DialogUnits::OfFont(best).Scaled(bestScale)};
}

}  // namespace zelva
