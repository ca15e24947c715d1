// What the import page says and allows, as plain functions of its state: how many screenshots a
// pick may add, the progress messages, the Scan button's title and the note under it.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "rosterscan/roster_import_scan.hpp"

namespace vq {

// At most this many screenshots are held and scanned together.
inline constexpr int kRosterImportCaptureLimit = int(raid::kRosterImportScreenshotLimit);

// How many files the picker offers while `held` screenshots are held: the free places, or 1
// from 19 held on (the picker is disabled at 20).
int screenshotPickerLimit(int held);
bool screenshotPickerEnabled(int held, bool isLoading);

// A pick of `picked` files while `held` are held: the first `taken` are checked; the alert
// tells how many were added when there were more than free places.
struct ScreenshotPick {
    int taken = 0;
    std::optional<QString> alert;
    friend bool operator==(const ScreenshotPick&, const ScreenshotPick&) = default;
};
ScreenshotPick screenshotPick(int held, int picked);

// The progress message while the file at `position` (0-based) of a pick is checked.
QString checkingScreenshotMessage(int position, int picked, int held);
inline const QString kCheckingScreenshots = QStringLiteral("Checking screenshots\u2026");
// The progress message of a scan of `pages` screenshots, at the start and about to read the
// screenshot at `position` (0-based).
QString recognizingMessage(int pages);
QString recognizingProgressMessage(int position, int pages);

// "Scan 2 screenshots", "Scan 1 screenshot".
QString scanButtonTitle(int scannable);

// The note under the Scan button, by how many of the held screenshots can be scanned.
struct ScanNote {
    QString text;
    bool warning = false;   // orange
    friend bool operator==(const ScanNote&, const ScanNote&) = default;
};
ScanNote scanNote(int captures, int scannable);

// The message of the page's error alert.
QString importErrorMessage(const std::optional<QString>& loadError);

}  // namespace vq
