#include "ui/alert_text.hpp"

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

namespace vq {
namespace alert_text_test {

QLabel* label(const QMessageBox& box, const char* name) { return box.findChild<QLabel*>(QString::fromLatin1(name)); }

// The lines a label's plain text takes at the label's width.
int linesShown(const QLabel& shown) {
    const QFontMetrics metrics(shown.font());
    const QRect text = metrics.boundingRect(QRect(0, 0, shown.contentsRect().width(), 10'000),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown.text());
    return text.height() / metrics.lineSpacing();
}

// The heading reads whole in the box and stands out, the sentence below it in as few lines as it needs, however
// short the heading: a short heading never squeezes the sentence into a narrow column.
TEST(AlertText, ShowsTheHeadingAboveASentenceThatReadsInFewLines) {
    const struct { const char* heading; const char* message; int lines; } cases[] = {
        {"No mail app to send from", "Copy the report and email it to support@brimwellpath.com from any app.", 2},
        {"Couldn't save battle record", "Add a goal first, such as \"most damage\" or \"reach the turn limit\".", 2},
        {"Roster import couldn\u2019t finish", "This screenshot could not be read.", 1},
        {"Couldn\u2019t save ratings",
         "The roster store is busy.\n\nYour ratings are still here. Tap Done to try again.", 3},
    };
    QWidget window;
    window.resize(900, 600);
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const std::unique_ptr<QMessageBox> box(
            makeAlert(QMessageBox::Warning, QString::fromUtf8(c.heading), QString::fromUtf8(c.message), &window));
        box->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
        box->open();
        QApplication::processEvents();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.heading));
        EXPECT_EQ(box->informativeText(), QString::fromUtf8(c.message));
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.heading)) << "the title bar repeats it";
        EXPECT_EQ(linesShown(*label(*box, "qt_msgbox_label")), 1) << "the heading on one line";
        EXPECT_GT(label(*box, "qt_msgbox_label")->font().weight(), label(*box, "qt_msgbox_informativelabel")->font().weight())
            << "the heading stands out from the sentence";
        EXPECT_LE(linesShown(*label(*box, "qt_msgbox_informativelabel")), c.lines);
        EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
        // A desktop's title bar holds the heading whole, in the bold face title bars use, beside
        // its icon and its three buttons (openbox's take about 100 pixels).
        QFont titleFont = box->font();
        titleFont.setBold(true);
        EXPECT_GE(box->width() - 100, QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()));
    }
}

// A new message for a box already shown: the box takes it and fits it.
TEST(AlertText, TakesANewMessageWhileShown) {
    QWidget window;
    window.resize(900, 600);
    window.show();
    const std::unique_ptr<QMessageBox> box(makeAlert(QMessageBox::Warning, QStringLiteral("Roster import couldn\u2019t finish"),
                                                     QStringLiteral("This screenshot could not be read."), &window));
    box->open();
    QApplication::processEvents();
    const int before = box->width();
    setAlertText(*box, QStringLiteral("Roster import couldn\u2019t finish"),
                 QStringLiteral("A scan takes up to 20 screenshots. The first 3 were added. Pick the others in a second scan."));
    QApplication::processEvents();
    EXPECT_EQ(box->informativeText().left(6), QStringLiteral("A scan"));
    EXPECT_GT(box->width(), before);
    EXPECT_LE(linesShown(*label(*box, "qt_msgbox_informativelabel")), 2);
}

}  // namespace alert_text_test
}  // namespace vq
