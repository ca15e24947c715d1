// The entry of the test programs that need no application object.
#include <gmock/gmock.h>

#include "testing/test_program.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    return raid::testing::runAllTests();
}
