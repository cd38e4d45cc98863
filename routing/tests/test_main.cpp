// Test entry of routing: the C locale for every number, and routing's object kinds and check
// registered with the layout database as the program does at start-up.
#include <clocale>

#include <gtest/gtest.h>

#include "routing/registration.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    routing_register();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
