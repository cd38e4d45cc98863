// Test entry of the screen views: the C locale for every number, and an offscreen Qt
// application for the graphics wrapper's fonts (font text on line devices is rasterised).
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "output/dvcgraphics.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    set_dvc_graphics(platform_dvc_graphics()); // as the program does at start-up
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
