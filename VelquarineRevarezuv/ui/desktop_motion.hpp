// The desktop's wish for less motion. GNOME, and the desktops that share its settings, keep it
// as org.gnome.desktop.interface enable-animations; it is read through GSettings when the
// program starts and followed while it runs. Where that schema is not installed the desktop
// has said nothing, and the program keeps its animations.
#pragma once

#include <memory>
#include <optional>

#include <QObject>

using GSettings = struct _GSettings;

namespace vq {

class DesktopAnimationSetting : public QObject {
    Q_OBJECT
public:
    explicit DesktopAnimationSetting(QObject* parent = nullptr);
    ~DesktopAnimationSetting() override;

    // Whether the desktop lets programs animate; nothing when it keeps no such setting here.
    std::optional<bool> animationsEnabled() const;

Q_SIGNALS:
    void changed(bool animationsEnabled);

private:
    static void onChanged(GSettings* settings, const char* key, void* self);

    GSettings* settings_ = nullptr;
};

// Turns the gold buttons' press animation off while the desktop asks for less motion, now and
// whenever the setting changes, for as long as the returned object lives.
std::unique_ptr<DesktopAnimationSetting> followDesktopMotionSetting();

}  // namespace vq
