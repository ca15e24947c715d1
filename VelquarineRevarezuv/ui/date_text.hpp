// Dates and times as the screens show them, in the user's locale.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vq {

// The locale's abbreviated date and short time: "Dec 14, 2026, 9:31 PM" in American English,
// "14. Dez. 2026, 21:31" in German. Local time.
QString abbreviatedDateTime(const QDateTime& when, const QLocale& locale = QLocale());
// The same for seconds since 1970.
QString abbreviatedDateTime(double secondsSince1970, const QLocale& locale = QLocale());

}  // namespace vq
