/*
 * Reads the enable-animations key through GSettings and re-emits its changes as a Qt signal.
 * followDesktopMotionSetting feeds that value into RaisedGoldButton's reduce-motion switch at
 * start-up and on each change. settings_ stays null when the schema or the key is missing. Then
 * animationsEnabled gives nothing and no change is ever emitted.
 */
#include "ui/desktop_motion.hpp"

#include <gio/gio.h>

#include "ui/raised_gold_button.hpp"

namespace vq {

namespace {
constexpr const char* kInterfaceSchema = "org.gnome.desktop.interface";
constexpr const char* kAnimationsKey = "enable-animations";
}  // namespace

DesktopAnimationSetting::DesktopAnimationSetting(QObject* parent) : QObject(parent) {
    // g_settings_new aborts the program on a schema it does not know: look it up first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kInterfaceSchema, TRUE);
    if (schema == nullptr) return;
    if (g_settings_schema_has_key(schema, kAnimationsKey)) {
        settings_ = g_settings_new_full(schema, nullptr, nullptr);
        // The detailed signal fires only for this key, and this object arrives as the callback's
        // last argument, which onChanged casts back.
        g_signal_connect(settings_, "changed::enable-animations", G_CALLBACK(&DesktopAnimationSetting::onChanged), this);
    }
    g_settings_schema_unref(schema);
}

DesktopAnimationSetting::~DesktopAnimationSetting() {
    if (settings_ == nullptr) return;
    // The handler is disconnected before the unref, so a change delivered while another reference
    // keeps the settings alive cannot reach a destroyed object.
    g_signal_handlers_disconnect_by_data(settings_, this);
    g_object_unref(settings_);
}

std::optional<bool> DesktopAnimationSetting::animationsEnabled() const {
    if (settings_ == nullptr) return std::nullopt;
    return g_settings_get_boolean(settings_, kAnimationsKey) != FALSE;
}

void DesktopAnimationSetting::onChanged(GSettings* settings, const char* key, void* self) {
    auto* setting = static_cast<DesktopAnimationSetting*>(self);
    Q_EMIT setting->changed(g_settings_get_boolean(settings, key) != FALSE);
}

std::unique_ptr<DesktopAnimationSetting> followDesktopMotionSetting() {
    auto setting = std::make_unique<DesktopAnimationSetting>();
    // Where the desktop keeps no such setting, value_or(true) leaves the animations on.
    RaisedGoldButton::setReduceMotion(!setting->animationsEnabled().value_or(true));
    QObject::connect(setting.get(), &DesktopAnimationSetting::changed, setting.get(),
                     [](bool enabled) { RaisedGoldButton::setReduceMotion(!enabled); });
    return setting;
}

}  // namespace vq
