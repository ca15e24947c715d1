// Helpers for offscreen widget tests: finding named widgets and reading QR images back with
// zbarimg; waiting on the event loop comes from the core's test helpers.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <QImage>
#include <QString>
#include <QWidget>

#include "core/testing/core_testing.hpp"

namespace vq::testing {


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
