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

// Some locales' short time carries seconds; the screens show hours and minutes.
QString withoutSeconds(QString format) {
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    return format.remove(seconds);
}

QDateTime localDateTime(double secondsSince1970) {
    return QDateTime::fromMSecsSinceEpoch(std::llround(secondsSince1970 * 1000.0), QTimeZone::systemTimeZone());
}

}  // namespace

QString abbreviatedDateTime(double secondsSince1970, const QLocale& locale) {
    const QDateTime when = localDateTime(secondsSince1970);
    return locale.toString(when.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(when.time(), withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QString monthDayTime(double secondsSince1970, const QLocale& locale) {
    const QDateTime when = localDateTime(secondsSince1970);
    return locale.toString(when.date(), QStringLiteral("MMM d")) + QStringLiteral(", ") +
           locale.toString(when.time(), withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QString shortDateTimeFormat(const QLocale& locale) { return withoutSeconds(locale.dateTimeFormat(QLocale::ShortFormat)); }

}  // namespace vq
