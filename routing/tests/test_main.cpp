// Test entry of routing: the C locale for every number, an offscreen Qt application for the
// report windows, and routing's object kinds and check registered with the layout database as
// the program does at start-up.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "routing/registration.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    routing_register();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
