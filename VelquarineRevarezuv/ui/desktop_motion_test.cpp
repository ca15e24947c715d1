/*
 * Checks that the gold buttons' press animation follows enable-animations. The key is set in an
 * in-memory GSettings store, read at start-up, then switched on and off. pressAnimates probes a
 * button by sending it a real press and release. The test is skipped where the schema is not
 * installed.
 */
#include "ui/desktop_motion.hpp"

#include <gio/gio.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"
#include "ui/raised_gold_button.hpp"

namespace vq {
namespace desktop_motion_test {

// Whether pressing a gold button eases into its pressed look rather than taking it at once.
bool pressAnimates() {
    RaisedGoldButton button(QStringLiteral("Read now"));
    button.resize(200, 56);
    button.show();
    const QPointF at(100, 25);
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    // This is sampled between the press and the release. The release that follows lets each probe
    // start from an unpressed button.
    const bool animates = button.isPressAnimating();
    QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &release);
    return animates;
}

TEST(DesktopMotion, GoldButtonsFollowTheDesktopsAnimationSettingAsItChanges) {
    // A settings store of this process alone, so that the test never touches the user's
    // desktop; it must be chosen before the process's first GSettings.
    qputenv("GSETTINGS_BACKEND", "memory");
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source != nullptr ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE) : nullptr;
    if (schema == nullptr)
        GTEST_SKIP() << "GNOME's org.gnome.desktop.interface schema is not installed (gsettings-desktop-schemas)";
    g_settings_schema_unref(schema);
    // g_settings_new is reached only after the lookup above has found the schema, because it
    // aborts on an unknown one.
    GSettings* desktop = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_boolean(desktop, "enable-animations", FALSE);

    auto following = followDesktopMotionSetting();
    ASSERT_EQ(following->animationsEnabled(), false);
    EXPECT_FALSE(pressAnimates()) << "read at start-up";

    g_settings_set_boolean(desktop, "enable-animations", TRUE);
    // This is polled for up to five seconds, since the button changes only once the change signal
    // has been delivered.
    EXPECT_TRUE(testing::waitUntil([] { return pressAnimates(); }, std::chrono::seconds(5))) << "followed when switched on";
    g_settings_set_boolean(desktop, "enable-animations", FALSE);
    EXPECT_TRUE(testing::waitUntil([] { return !pressAnimates(); }, std::chrono::seconds(5))) << "followed when switched off";

    // The follower is dropped first, then the key and the class-wide switch are restored, so later
    // tests start with animations on.
    following.reset();
    g_settings_set_boolean(desktop, "enable-animations", TRUE);
    g_object_unref(desktop);
    RaisedGoldButton::setReduceMotion(false);
}

}  // namespace desktop_motion_test
}  // namespace vq
