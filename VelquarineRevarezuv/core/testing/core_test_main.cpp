// The core's tests run with a Qt event loop and no display.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "testing/test_program.hpp"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return raid::testing::runAllTests();
}
