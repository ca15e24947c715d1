#include "teams/form_rows.hpp"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vq {
namespace form_rows_test {

// A field that holds its text never scrolls: it is as tall as its lines, up to its cap, at
// whatever scale the screen has (the suite runs again at 1.25, 1.5 and 2).
TEST(GrowingTextField, HoldsItsLinesWithoutAScrollBar) {
    const QString longLine = QStringLiteral("Opened with the speed preset, then held the second skill until the "
                                            "boss stunned twice, and targeted the weakest ally with the heal");
    const struct { const char* name; QString text; int lines; } cases[] = {
        {"empty", QString(), 1},
        {"one line", QStringLiteral("most damage"), 1},
        {"three lines", QStringLiteral("stage 20\nrotation 2\nphase 3"), 3},
        {"a long line that wraps", longLine, 0},
        {"eight lines", QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"), 8},
    };
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* field = new GrowingTextField(QStringLiteral("Goal, e.g. most damage (required)"), QStringLiteral("battleGoal"));
    column->addWidget(field);
    column->addStretch();
    host.resize(360, 600);
    host.show();
    QApplication::processEvents();
    int oneLine = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(c.text);
        for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
        EXPECT_EQ(field->verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(field->verticalScrollBar()->isVisible());
        if (c.lines == 1) oneLine = field->height();
        if (c.lines > 1) EXPECT_GT(field->height(), oneLine * (c.lines + 1) / 2) << "grows with its lines";
        if (c.lines == 0) EXPECT_GT(field->height(), oneLine) << "wraps onto more lines at this width";
    }
    // Past its cap it scrolls rather than growing on.
    field->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"));
    QApplication::processEvents();
    EXPECT_GT(field->verticalScrollBar()->maximum(), 0);
}

}  // namespace form_rows_test
}  // namespace vq
