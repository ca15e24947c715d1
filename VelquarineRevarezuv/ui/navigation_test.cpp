#include "ui/navigation.hpp"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"
#include "ui/window_placement.hpp"

namespace vq {
namespace navigation_test {

TEST(NavigationStack, PushShowsTheDetailAndPopReturnsWithoutLeavingTheRoot) {
    auto* root = new QLabel("root");
    NavigationStack stack(root);
    QPointer<QLabel> first = new QLabel("first");
    stack.push(first);
    stack.push(new QLabel("second"));
    EXPECT_EQ(stack.depth(), 3);
    stack.pop();
    EXPECT_EQ(stack.currentWidget(), first.data());
    stack.popToRoot();
    stack.pop();
    EXPECT_EQ(stack.currentWidget(), root);
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_TRUE(testing::waitUntil([&] { return first.isNull(); }));   // popped pages go away
}

// Where a window is when it first shows: the place it is mapped at.
class FirstShowGeometry : public QObject {
public:
    std::optional<QRect> geometry;
    std::optional<QPoint> nativePosition;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !geometry) {
            auto* widget = static_cast<QWidget*>(watched);
            geometry = widget->geometry();
            if (widget->windowHandle()) nativePosition = widget->windowHandle()->position();
        }
        return false;
    }
};

TEST(Sheet, IsFittedToItsParentsScreenAndPlacedBeforeItFirstShows) {
    QWidget parent;
    parent.resize(700, 500);
    parent.show();
    const QRect available = parent.screen()->availableGeometry();
    // Taller than the screen: it must neither open larger than the screen nor at its corner.
    Sheet sheet(&parent, QSize(560, 540), QSize(640, available.height() + 200));
    FirstShowGeometry first;
    sheet.installEventFilter(&first);
    sheet.show();
    ASSERT_TRUE(first.geometry.has_value());
    const WindowFit fit = fitWindow(QSize(640, available.height() + 200), QSize(560, 540), available,
                                    kFrameAllowance, parent.frameGeometry());
    EXPECT_EQ(*first.geometry, fit.geometry);
    ASSERT_TRUE(first.nativePosition.has_value());
    EXPECT_EQ(*first.nativePosition, fit.geometry.topLeft());
    EXPECT_LE(sheet.minimumHeight(), available.height() - kFrameAllowance.top() - kFrameAllowance.bottom());

    // Shown again after the user moved it, it stays where it was left.
    sheet.hide();
    sheet.move(fit.geometry.topLeft() + QPoint(7, 5));
    sheet.show();
    EXPECT_EQ(sheet.pos(), fit.geometry.topLeft() + QPoint(7, 5));
}

}  // namespace navigation_test
}  // namespace vq
