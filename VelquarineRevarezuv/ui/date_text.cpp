#include "ui/date_text.hpp"

#include <cmath>

#include <QRegularExpression>
#include <QTimeZone>

namespace vq {

namespace {

// Qt has no abbreviated date style: the long one without its weekday and with the month's
// short name keeps the locale's order and separators.
QString abbreviatedDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*|\\s*[,.]?\\s*d{4}"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

// The shortened time style has hours and minutes only; some locales' short format (the C
// locale's among them) carries seconds.
QString shortenedTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    format.remove(seconds);
    return format;
}

}  // namespace

QString abbreviatedDateTime(const QDateTime& when, const QLocale& locale) {
    const QDateTime local = when.toLocalTime();
    return locale.toString(local.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(local.time(), shortenedTimeFormat(locale));
}

QString abbreviatedDateTime(double secondsSince1970, const QLocale& locale) {
    const auto ms = static_cast<qint64>(std::llround(secondsSince1970 * 1000.0));
    return abbreviatedDateTime(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()), locale);
}

}  // namespace vq
