#include "ui/navigation.hpp"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"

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

}  // namespace navigation_test
}  // namespace vq
