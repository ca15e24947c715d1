// Helpers for offscreen widget tests: waiting on the event loop, finding named widgets, and
// reading QR images back with zbarimg.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <QImage>
#include <QString>
#include <QWidget>

namespace vq::testing {

// Runs the event loop until `done` holds or the time is up; whether it held. The limit is
// generous for loaded CI machines; a passing test waits only as long as it needs.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60));

// The named descendant of that type, or null.
template <class T = QWidget>
T* find(const QWidget* root, const QString& objectName) {
    return root->findChild<T*>(objectName);
}

// Whether zbarimg is on the PATH.
bool hasZbarimg();
// The text zbarimg reads from the image; nothing when it reads no code.
std::optional<std::string> decodeQr(const QImage& image);

}  // namespace vq::testing
