#pragma once

// Dialog units: a horizontal unit is a quarter of the dialog font's average character width, a
// vertical unit an eighth of its height. Every position and size of the dialog templates is given
// in these units.

#include <QFont>
#include <QRect>

#include "ui/dialog_template.h"

class QStyle;

namespace zelva {

struct DialogUnits {
    double baseX = 0;  // average character width, pixels
    double baseY = 0;  // character height, pixels

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(const TemplateControl& control) const;
    QSize ClientSize(const DialogTemplate& dialog) const;

    // The units of `font`: the average width of the 52 Latin letters and the line height.
    static DialogUnits OfFont(const QFont& font);
    DialogUnits Scaled(double factor) const { return {baseX * factor, baseY * factor}; }
};

// True when the whole text of `control` shows in `rect` (pixels) in `font`: labels by their word
// wrapping (single-line when vertically centred), check boxes and buttons beside their
// indicator and within their frame. Controls without a text of their own always fit.
bool TextFits(const TemplateControl& control, const QRect& rect, const QFont& font,
              const QStyle& style);

// The font of the dialogs and the size of their units.
struct DialogFont {
    QFont font;
    DialogUnits units;
};

// The dialogs were laid out for a font narrower than most fonts of this platform. The
// application's font is used when every text of `dialog` fits in that font's own units;
// otherwise a font with the metrics of the original dialog font is tried at the same size, and
// the units of whichever of the two needs less are enlarged, equally in both directions, just
// enough for every text to fit. The layout thus keeps its proportions and no text is clipped.
DialogFont ChooseDialogFont(const QFont& applicationFont, const DialogTemplate& dialog,
                            const QStyle& style);

}  // namespace zelva
