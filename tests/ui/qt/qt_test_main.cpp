// The Qt window's tests run in one QApplication on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/zelva_app.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(zelva::kApplicationName));
    return RUN_ALL_TESTS();
}
