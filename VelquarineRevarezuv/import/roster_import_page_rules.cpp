/*
 * Turns the import page's counts into what it shows and allows: the picker's offer and whether it
 * is open, how much of a pick fits under kRosterImportCaptureLimit, the progress lines, and the
 * Scan button's title and note. Each function reads only its arguments and that limit.
 */
#include "import/roster_import_page_rules.hpp"

#include <algorithm>

namespace vq {

// Never below 1: from limit−1 held on, the result stays 1 even at or past the limit, and it is
// screenshotPickerEnabled that closes the picker.
int screenshotPickerLimit(int held) { return held < kRosterImportCaptureLimit - 1 ? kRosterImportCaptureLimit - held : 1; }

bool screenshotPickerEnabled(int held, bool isLoading) { return !isLoading && held < kRosterImportCaptureLimit; }

ScreenshotPick screenshotPick(int held, int picked) {
    const int free = kRosterImportCaptureLimit - held;
    // free goes negative when more than the limit are held, so room floors it at 0; with 17 held
    // and 5 picked, free is 3, 3 are taken and the alert says the first 3 were added.
    const int room = std::max(free, 0);
    ScreenshotPick pick{std::clamp(picked, 0, room), std::nullopt};
    if (free < picked)
        pick.alert = QStringLiteral("A scan takes up to %1 screenshots. The first %2 were added.")
                         .arg(kRosterImportCaptureLimit)
                         .arg(room);
    return pick;
}

QString checkingScreenshotMessage(int position, int picked, int held) {
    if (picked <= 1) return kCheckingScreenshots;
    return QStringLiteral("Checking screenshot %1 of %2\u2026")
        .arg(position + 1)
        .arg(std::min(kRosterImportCaptureLimit - held, picked));
}

QString recognizingMessage(int pages) {
    if (pages == 1) return QStringLiteral("Recognizing champion portraits\u2026");
    return recognizingProgressMessage(0, pages);
}

QString recognizingProgressMessage(int position, int pages) {
    return QStringLiteral("Recognizing portraits in screenshot %1 of %2\u2026").arg(position + 1).arg(pages);
}

QString scanButtonTitle(int scannable) {
    return QStringLiteral("Scan %1 screenshot%2").arg(scannable).arg(scannable == 1 ? QString() : QStringLiteral("s"));
}

ScanNote scanNote(int captures, int scannable) {
    const int skipped = captures - scannable;
    if (skipped <= 0) return {QStringLiteral("You\u2019ll review every match before anything changes."), false};
    // The argument after "screenshot" carries both the plural and the verb, so 1 skipped gives
    // "screenshot doesn’t" and 3 give "screenshots don’t".
    if (scannable > 0)
        return {QStringLiteral("%1 screenshot%2 show the champion grid and will be skipped.")
                    .arg(skipped)
                    .arg(skipped == 1 ? QStringLiteral(" doesn\u2019t") : QStringLiteral("s don\u2019t")),
                true};
    return {QStringLiteral("None of these screenshots show the wide champion grid. Remove them and add new ones."), true};
}

QString importErrorMessage(const std::optional<QString>& loadError) {
    return loadError ? *loadError : QStringLiteral("Please try another image.");
}

}  // namespace vq
