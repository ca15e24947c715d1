// The test program's entry: one QApplication for every test, offscreen.
#include <QApplication>

#include <gmock/gmock.h>

#include "testing/test_program.hpp"

#include "ui/fonts.hpp"
#include "ui/interaction_rules.hpp"
#include "ui/styles.hpp"

int main(int argc, char** argv) {
    // A platform set in the environment is kept; otherwise offscreen, so tests need no display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Style, interaction rules and fonts are installed before any test so drawn output matches the
    // program's.
    vq::style::applyApplicationStyle(app);
    vq::installInteractionRules(app);
    vq::registerDisplayFonts();
    ::testing::InitGoogleMock(&argc, argv);
    return raid::testing::runAllTests();
}
