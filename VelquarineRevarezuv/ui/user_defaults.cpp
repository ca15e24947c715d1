/*
 * Wraps an owned QSettings, reads keys as optional text or as bytes, and writes a key only when
 * its value differs, emitting changed once for each real write.
 */
#include "ui/user_defaults.hpp"

#include <QSettings>

namespace vq {

UserDefaults::UserDefaults(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {}

UserDefaults::~UserDefaults() = default;

std::optional<QString> UserDefaults::text(const QString& key) const {
    const QVariant value = settings_->value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

QByteArray UserDefaults::bytes(const QString& key) const { return settings_->value(key).toByteArray(); }

void UserDefaults::setText(const QString& key, const QString& value) {
    if (text(key) == value) return;
    settings_->setValue(key, value);
    Q_EMIT changed(key);
}

void UserDefaults::setBytes(const QString& key, const QByteArray& value) {
    // contains is needed because an absent key reads as empty bytes. Without it, writing an empty
    // array to a new key would store nothing and emit no change.
    if (settings_->contains(key) && bytes(key) == value) return;
    settings_->setValue(key, value);
    Q_EMIT changed(key);
}

}  // namespace vq
