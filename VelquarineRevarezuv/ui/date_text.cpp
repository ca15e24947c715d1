#include "ui/date_text.hpp"

#include <cmath>

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace vq {

namespace {

// The locale's long date without the weekday and with the month's short name: the order and
// separators stay the locale's own.
QString abbreviatedDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,\\s]*|[,\\s]*d{4}"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

}  // namespace

QString abbreviatedDateTime(double secondsSince1970, const QLocale& locale) {
    const QDateTime when =
        QDateTime::fromMSecsSinceEpoch(std::llround(secondsSince1970 * 1000.0), QTimeZone::systemTimeZone());
    // Some locales' short time carries seconds; the screens show hours and minutes.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    const QString timeFormat = locale.timeFormat(QLocale::ShortFormat).remove(seconds);
    return locale.toString(when.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(when.time(), timeFormat);
}

}  // namespace vq
