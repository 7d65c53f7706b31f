// The tips of "Рассчитать!" and "Выход": when they show, what they look like, when they go.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "qt_window_support.h"
#include "ui/qt/button_tips.h"

namespace zelva::test {
namespace {

// Moving the pointer to the widget's centre is what starts a tip's wait before it shows.
void Hover(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

TEST_F(RecordingWindowTest, TipsShowOnlyOverCalculateAndExitAfterAShortRestWrappedAndPaleYellow) {
    Start();
    ButtonTips* tips = window_->Tips();
    ASSERT_NE(tips, nullptr);
    const QLabel& tip = tips->TipWindow();

    // Right after the hover the tip is still hidden; it has to appear within a second, with the
    // text wrapped into a label at most 250 wide and so taller than two lines.
    Hover(window_->Control(ctl::kCalculate));
    EXPECT_FALSE(tip.isVisible());  // not at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isVisible(); }, 1000));
    EXPECT_EQ(tip.text(), QString::fromUtf8("Вместо этой кнопки для оперативности можно нажать клавишу Enter"));
    EXPECT_LE(tip.width(), 250);
    EXPECT_GT(tip.height(), 2 * tip.fontMetrics().height());  // broken onto two lines at least
    EXPECT_EQ(tip.palette().color(QPalette::Window), QColor(255, 240, 160));

    // Moving onto a button without a tip hides the shown tip at once, and 300 ms of rest there
    // bring no tip back.
    Hover(window_->Control(ctl::kSave));
    EXPECT_FALSE(tip.isVisible());
    QTest::qWait(300);
    EXPECT_FALSE(tip.isVisible());

    Hover(window_->Control(ctl::kExit));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isVisible(); }, 1000));
    EXPECT_EQ(tip.text(), QString::fromUtf8("Если изволите выйти из программы, тогда жмите сюда"));
    // The click hides the tip and still reaches the window: it is the only recorded event.
    QTest::mouseClick(window_->Control(ctl::kExit), Qt::LeftButton);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(events_ == std::vector<Event>({{ctl::kExit, Notification::Clicked}}));
}

TEST_F(RecordingWindowTest, NoTipShowsWhileAnotherWindowIsActive) {
    Start();
    QWidget other;
    ShowActive(other);
    ASSERT_FALSE(window_->isActiveWindow());
    Hover(window_->Control(ctl::kCalculate));
    QTest::qWait(300);
    EXPECT_FALSE(window_->Tips()->TipWindow().isVisible());
}

// With the timings shortened to 50 ms before showing and 300 ms shown, the tip appears and then
// goes by itself within a second.
TEST(ButtonTips, TipGoesAfterItsLongestTime) {
    QWidget dialog;
    auto* button = new QPushButton("button", &dialog);
    button->setGeometry(10, 10, 80, 30);
    ButtonTips tips(dialog, TipTimings{.initialMs = 50, .autoPopMs = 300});
    tips.Add(*button, "tip");
    ShowActive(dialog);
    Hover(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.TipWindow().isVisible(); }, 1000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tips.TipWindow().isVisible(); }, 1000));
    // A short text stays on one line: the label is as wide as the text's advance, plus frame and
    // margin on each side, plus one.
    EXPECT_EQ(tips.TipWindow().width(), tips.TipWindow().fontMetrics().horizontalAdvance("tip") +
                                            2 * (tips.TipWindow().frameWidth() + tips.TipWindow().margin()) + 1);
}

}  // namespace
}  // namespace zelva::test
