// The window's controls against the template table: kinds, ids, texts, places, Tab order.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <set>

#include "qt_window_support.h"
#include "ui/dialog_template.h"
#include "ui/qt/list_combo.h"
#include "ui/qt/template_widgets.h"

namespace zelva::test {
namespace {

// Every sheet field must be bound exactly once, by a control whose id is the one ControlOfField
// gives.
TEST(DialogTemplateTable, EverySheetFieldIsBoundToTheControlOfItsId) {
    std::set<std::string_view> bound;
    for (const TemplateControl& control : MainDialogTemplate().controls) {
        if (control.field.empty()) continue;
        const SheetField* field = FindSheetField(control.field);
        ASSERT_NE(field, nullptr) << control.field;
        EXPECT_EQ(ControlOfField(*field), control.id) << control.field;
        // Result fields are shown in result labels. All other fields are shown in edits.
        EXPECT_EQ(control.kind, field->group == SheetFieldGroup::Result ? ControlKind::ResultLabel
                                                                         : ControlKind::Edit)
            << control.field;
        EXPECT_TRUE(bound.insert(control.field).second) << control.field << " bound twice";
    }
    // Since no field is bound twice, an equal count means every sheet field has a control.
    EXPECT_EQ(bound.size(), SheetFields().size());
}

TEST(DialogTemplateTable, IdsAreUniqueAndEveryControlLiesInTheClientArea) {
    for (const DialogTemplate* dialog : {&MainDialogTemplate(), &AboutDialogTemplate()}) {
        std::set<int> ids;
        for (const TemplateControl& c : dialog->controls) {
            // Controls with id -1 have no id, and several may share it, so only real ids must be
            // unique.
            if (c.id != -1) {
                EXPECT_TRUE(ids.insert(c.id).second) << c.id;
            }
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            // A control may reach the dialog's right and bottom edges but not go past them.
            EXPECT_LE(c.x + c.w, dialog->width) << c.id << " " << c.x;
            EXPECT_LE(c.y + c.h, dialog->height) << c.id << " " << c.y;
        }
    }
    // The control counts are fixed, so any control added to or removed from either template is
    // noticed.
    EXPECT_EQ(MainDialogTemplate().controls.size(), 83u);
    EXPECT_EQ(AboutDialogTemplate().controls.size(), 5u);
}

// The text a widget shows, with a button's line breaks taken out.
QString WidgetText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    // A button's line breaks become spaces so that its text compares with the template text, which
    // holds a space in their place.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().replace(u'\n', u' ');
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    return {};
}

bool KindMatches(ControlKind kind, QWidget* widget) {
    switch (kind) {
        case ControlKind::PushButton: return qobject_cast<QPushButton*>(widget) != nullptr;
        case ControlKind::CheckBox: return qobject_cast<QCheckBox*>(widget) != nullptr;
        case ControlKind::Edit: return qobject_cast<QLineEdit*>(widget) != nullptr;
        // Combo boxes must be ListCombo. A plain QComboBox fails.
        case ControlKind::ComboBox: return qobject_cast<ListCombo*>(widget) != nullptr;
        case ControlKind::Label:
        case ControlKind::ResultLabel:
        // Labels, result labels and icons are all shown as QLabel.
        case ControlKind::Icon: return qobject_cast<QLabel*>(widget) != nullptr;
        case ControlKind::GroupBox: return qobject_cast<QGroupBox*>(widget) != nullptr;
    }
    return false;
}

Qt::Alignment HorizontalAlignment(const TemplateControl& c) {
    // When both styles are set, centred wins over right.
    return c.Has(style::kCentred) ? Qt::AlignHCenter : c.Has(style::kRight) ? Qt::AlignRight : Qt::AlignLeft;
}

TEST_F(RecordingWindowTest, EveryControlFollowsTheTemplateInKindIdTextPlaceAndStyle) {
    Start();
    const DialogTemplate& dialog = MainDialogTemplate();
    const DialogUnits& units = window_->Font().units;
    ASSERT_GT(units.baseX, 0);
    // The client area is 600 by 247 dialog units, converted through X and Y.
    EXPECT_EQ(window_->ClientArea().size(), QSize(units.X(600), units.Y(247)));
    EXPECT_EQ(window_->windowTitle(), Qt1251("Zelvane - Расчет дросселя на кольцах (Версия Тест2)"_w1251));

    for (int i = 0; i < static_cast<int>(dialog.controls.size()); ++i) {
        const TemplateControl& c = dialog.controls[i];
        QWidget* widget = window_->ControlAt(i);
        ASSERT_NE(widget, nullptr) << i;
        SCOPED_TRACE(testing::Message() << "control #" << i + 1 << " id " << c.id);
        EXPECT_TRUE(KindMatches(c.kind, widget));
        EXPECT_EQ(TemplateControlId(widget), c.id);
        if (c.id != -1) {
            EXPECT_EQ(window_->Control(c.id), widget);
        }
        EXPECT_EQ(widget->parentWidget(), &window_->ClientArea());
        // Dialog units become pixels as x·baseX/4 and y·baseY/8, rounded. With baseX 8 and baseY
        // 16, a control at 10,20 sized 50x14 is placed at 20,40 and sized 100x28.
        EXPECT_EQ(widget->geometry(),
                  QRect(qRound(c.x * units.baseX / 4), qRound(c.y * units.baseY / 8),
                        qRound(c.w * units.baseX / 4), qRound(c.h * units.baseY / 8)));
        EXPECT_EQ(WidgetText(widget), Qt1251(c.text));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, HorizontalAlignment(c));
            EXPECT_EQ(label->alignment().testFlag(Qt::AlignVCenter), c.Has(style::kVerticallyCentred));
            // Labels take no focus, so Tab passes over them.
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            EXPECT_NE(edit->validator(), nullptr);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // Only Calculate is the default button, so Enter triggers it.
            EXPECT_EQ(button->isDefault(), c.id == ctl::kCalculate);
        }
        if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            EXPECT_EQ(box->alignment(), Qt::AlignHCenter);
            EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        }
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            EXPECT_TRUE(list->isEditable());
            EXPECT_EQ(list->maxVisibleItems(), 30);
            EXPECT_EQ(list->insertPolicy(), QComboBox::NoInsert);
            // No completer is set, so typing in the list offers no completion.
            EXPECT_EQ(list->completer(), nullptr);
        }
    }
}

TEST_F(RecordingWindowTest, FrameIsAFixedTopLevelWindowWithMinimiseButtonAndTheAboutCommandOnTheBar) {
    Start();
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_TRUE(window_->isWindow());
    EXPECT_EQ(window_->parentWidget(), nullptr);  // a button of its own on the taskbar
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes make the window's size fixed.
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
    EXPECT_FALSE(window_->windowIcon().isNull());
    const QRect screen = window_->screen()->availableGeometry();
    // The window is centred on the screen's available area to within 2 pixels of Manhattan
    // distance.
    EXPECT_LE((window_->frameGeometry().center() - screen.center()).manhattanLength(), 2);

    // "О программе..." and, after it, the design assistant's command and the report's.
    const QList<QAction*> actions = window_->MenuBar().actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), Qt1251("О программе..."_w1251));
    EXPECT_EQ(actions[0]->menu(), nullptr);  // nothing drops down
    EXPECT_EQ(actions[1], &window_->FinderAction());
    EXPECT_EQ(actions[1]->text(), Qt1251("Подбор сердечника..."_w1251));
    EXPECT_EQ(actions[1]->menu(), nullptr);
    EXPECT_EQ(actions[2], &window_->ReportAction());
    EXPECT_EQ(actions[2]->text(), Qt1251("Отчёт..."_w1251));
    EXPECT_EQ(actions[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(actions[2]->menu(), nullptr);
    // The bar is a widget inside the window rather than a native menu bar.
    EXPECT_FALSE(window_->MenuBar().isNativeMenuBar());
    actions[0]->trigger();
    // Triggering the About action reaches the handler as a Command notification with the About id.
    EXPECT_EQ(events_, (std::vector<Event>{{ctl::kAboutCommand, Notification::Command}}));
}

TEST_F(RecordingWindowTest, TabVisitsTheControlsInTemplateOrderPassingOverDisabledOnes) {
    Start();
    // The core fields are disabled first, so the Tab order below must skip them.
    for (int id : ctl::kCoreFields) window_->EnableControl(id, false);
    window_->SetFocus(ctl::kCalculate);
    const std::vector<int> expected = {1,    2,    6,    7,    1034, 1032, 1033, 3,    4,    1004,
                                       1005, 1009, 1006, 1007, 1035, 1036, 1015, 1010, 1037, 1};
    // The walk starts from the focused Calculate control. Ending on the same id after 19 presses
    // shows that the Tab order wraps around.
    std::vector<int> visited = {TemplateControlId(QApplication::focusWidget())};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        PressKey(Qt::Key_Tab);
        visited.push_back(TemplateControlId(QApplication::focusWidget()));
    }
    EXPECT_EQ(visited, expected);

    // With the core fields enabled they take their places after the check boxes.
    for (int id : ctl::kCoreFields) window_->EnableControl(id, true);
    window_->SetFocus(1033);
    std::vector<int> fields;
    // Eight presses from 1033 go through the seven enabled core fields and then reach the control
    // that follows them.
    for (int i = 0; i < 8; ++i) {
        PressKey(Qt::Key_Tab);
        fields.push_back(TemplateControlId(QApplication::focusWidget()));
    }
    EXPECT_EQ(fields, (std::vector<int>{1120, 1021, 1022, 1028, 1029, 1030, 1031, 3}));
    // Moving the focus with Tab raises no commands.
    EXPECT_TRUE(events_.empty());
}

TEST_F(QtDialogTest, AfterStartUpOnlyTheSevenCoreFieldsAreDisabledAndTheFocusIsOnCalculate) {
    Start();
    const std::set<int> coreFields(std::begin(ctl::kCoreFields), std::end(ctl::kCoreFields));
    const DialogTemplate& dialog = MainDialogTemplate();
    for (int i = 0; i < static_cast<int>(dialog.controls.size()); ++i) {
        const int id = dialog.controls[i].id;
        // A control must be enabled exactly when its id is not one of the core fields.
        EXPECT_EQ(window_->ControlAt(i)->isEnabled(), !coreFields.contains(id)) << "control #" << i + 1;
    }
    EXPECT_EQ(QApplication::focusWidget(), window_->Control(ctl::kCalculate));
    // The first core in sorted order is selected, its data shown and calculated.
    EXPECT_EQ(window_->GetListItemText(ctl::kCoreList, 0), kBigCore.name);
    EXPECT_EQ(window_->GetListSelection(ctl::kCoreList), 0);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), kBigCore.name);
    EXPECT_EQ(Shown("CoreArea"), kBigCore.ae);
    EXPECT_EQ(window_->GetListCount(ctl::kMaterialList), 3);
    EXPECT_EQ(Shown("Turns"), ExpectedSheet(kBigCore, 0).Turns);
    // The turns must also be non-empty, so the test cannot pass on two empty texts.
    EXPECT_FALSE(Shown("Turns").empty());
}

}  // namespace
}  // namespace zelva::test
