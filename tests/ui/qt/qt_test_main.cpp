// The Qt window's tests run in one QApplication on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/zelva_app.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // As the program starts: with Qt's own texts in Russian.
    zelva::SetUpApplication();
    return RUN_ALL_TESTS();
}
