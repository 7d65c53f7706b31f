// Every text of the main dialog and of the About box shows whole, whatever font the system
// gives: each label, check box, button and group box caption is measured against its place.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include "qt_window_support.h"
#include "ui/qt/about_dlg.h"
#include "ui/qt/template_widgets.h"

namespace zelva::test {
namespace {

// Why the widget's text does not show whole, or nothing.
std::string Clipping(QWidget& widget) {
    // Each text is measured with the widget's own font metrics, against rectangles that the
    // widget's style reports. The verdict follows the metrics and geometry of that style.
    const QFontMetrics metrics = widget.fontMetrics();
    QStyle& style = *widget.style();
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        // An empty label cannot be cut, so it passes without being measured.
        if (label->text().isEmpty()) return {};
        const QRect room = label->contentsRect();
        // The label's alignment and, when it wraps, the word-wrap flag go into the measurement. A
        // wrapping label is therefore measured at its wrapped height within the width of its
        // contents.
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = metrics.boundingRect(room, flags, label->text());
        // The needed rectangle must lie wholly inside the room. Text one pixel too wide, or
        // spilling below, fails with both sizes, such as "label needs 120x16 in 110x16".
        if (room.contains(needed)) return {};
        return "label needs " + std::to_string(needed.width()) + "x" + std::to_string(needed.height()) +
               " in " + std::to_string(room.width()) + "x" + std::to_string(room.height());
    }
    // QCheckBox derives from QAbstractButton, so check boxes also come here. They are told apart
    // below only to pick the style's contents rectangle.
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        const QRect room = style.subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents,
                                                &option, button);
        // Button texts are not wrapped, so explicit line breaks are the only ones. Each line is
        // checked for width on its own, and the line count times the line height is checked for
        // height: three lines at 15 pixels need 45, so a room of 40 fails.
        const QStringList lines = button->text().split(u'\n');
        for (const QString& line : lines) {
            if (metrics.horizontalAdvance(line) > room.width()) {
                return "line '" + line.toStdString() + "' wider than " + std::to_string(room.width());
            }
        }
        if (lines.size() * metrics.height() > room.height()) {
            return std::to_string(lines.size()) + " lines higher than " + std::to_string(room.height());
        }
        return {};
    }
    if (auto* box = qobject_cast<QGroupBox*>(&widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        // initFrom fills only the generic option fields. The frame and label sub-controls are set
        // by hand so that the style lays out the caption the way the box draws it.
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect caption = style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // Two conditions must both hold: the title's advance fits the label rectangle, and that
        // rectangle lies inside the box. The second condition catches a caption pushed past the
        // box's edge.
        if (metrics.horizontalAdvance(box->title()) <= caption.width() && box->rect().contains(caption)) return {};
        return "caption cut to " + std::to_string(caption.width());
    }
    // Other widgets, such as edits and combo boxes, are not measured.
    return {};
}

void ExpectNothingClipped(QWidget& dialog) {
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        // Widgets that carry neither a template id nor the control id property are skipped. EXPECT
        // rather than ASSERT lets every cut control be reported, not only the first one found.
        if (TemplateControlId(widget) == -1 && !widget->property(kControlIdProperty).isValid()) continue;
        const std::string why = Clipping(*widget);
        EXPECT_TRUE(why.empty()) << "control " << TemplateControlId(widget) << " at "
                                 << widget->x() << "," << widget->y() << ": " << why;
    }
}

struct FontCase {
    const char* family;  // nullptr: the application's own font
    double points;
};
// Gives gtest a readable name for each font case in its failure messages.
void PrintTo(const FontCase& c, std::ostream* os) {
    *os << (c.family == nullptr ? "the application's font" : c.family) << " " << c.points;
}

class LabelFitTest : public QtDialogTest, public ::testing::WithParamInterface<FontCase> {
protected:
    // The application font is saved before any change, and the destructor puts it back after every
    // case. A null family leaves the font alone, and its points value then goes unused.
    LabelFitTest() : saved_(QApplication::font()) {
        if (GetParam().family != nullptr) {
            QFont font(QString::fromLatin1(GetParam().family));
            font.setPointSizeF(GetParam().points);
            QApplication::setFont(font);
        }
    }
    ~LabelFitTest() override { QApplication::setFont(saved_); }

    QFont saved_;
};

TEST_P(LabelFitTest, EveryTextShowsWholeInTheMainDialogWithResultsAndInTheAboutBox) {
    // The case is skipped rather than run, because Qt would fall back to another family and the
    // case would measure some other font.
    if (GetParam().family != nullptr && !QFontDatabase::hasFamily(QString::fromLatin1(GetParam().family))) {
        GTEST_SKIP() << GetParam().family << " is not installed";
    }
    Start();
    // A fatal assertion: without calculated results the result labels would be empty and would
    // pass trivially.
    ASSERT_FALSE(Shown("InductionLimitText").empty());  // calculated at start-up
    ExpectNothingClipped(*window_);
    // The layout keeps its proportions: one scale for both directions.
    const DialogUnits ownUnits = DialogUnits::OfFont(window_->Font().font);
    // The window's units divided by those of its own font give the scale it applied. Equal ratios,
    // within 1e-9, mean both axes were scaled alike. A ratio of at least 1.0 means the layout was
    // only enlarged, never shrunk.
    EXPECT_NEAR(window_->Font().units.baseX / ownUnits.baseX, window_->Font().units.baseY / ownUnits.baseY, 1e-9);
    EXPECT_GE(window_->Font().units.baseX / ownUnits.baseX, 1.0);

    // The About box is built with the main window as its parent and measured without being shown.
    CAboutDlg about(window_.get());
    ExpectNothingClipped(about);
}

INSTANTIATE_TEST_SUITE_P(Fonts, LabelFitTest,
                         ::testing::Values(FontCase{nullptr, 0}, FontCase{"DejaVu Sans", 8},
                                           FontCase{"DejaVu Sans", 10}, FontCase{"DejaVu Sans", 13},
                                           FontCase{"DejaVu Serif", 11}, FontCase{"Liberation Sans", 8},
                                           FontCase{"Liberation Mono", 9}),
                         [](const auto& info) {
                             // Spaces are removed and the points are cut to an integer, so "DejaVu
                             // Sans" at 13 is named DejaVuSans13 and the application font case is
                             // named ApplicationFont0.
                             std::string name = info.param.family == nullptr ? "ApplicationFont" : info.param.family;
                             std::erase(name, ' ');
                             return name + std::to_string(static_cast<int>(info.param.points));
                         });

}  // namespace
}  // namespace zelva::test
