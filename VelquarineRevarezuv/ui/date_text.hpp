// Dates as the screens write them: an abbreviated date and a short time in the user's locale
// and time zone ("Dec 14, 2026, 9:41 PM" in American English).
#pragma once

#include <QLocale>
#include <QString>

namespace vq {

// `secondsSince1970` in the local time zone.
QString abbreviatedDateTime(double secondsSince1970, const QLocale& locale = QLocale());
// The abbreviated month, the day, the hour and the minute in the locale's own order and words:
// "Dec 16, 6:17 AM" in American English, "16. Dez., 06:17" in German.
QString monthDayTime(double secondsSince1970, const QLocale& locale = QLocale());
// The locale's short date and time, to the minute, as a date and time editor shows it.
QString shortDateTimeFormat(const QLocale& locale = QLocale());

}  // namespace vq
