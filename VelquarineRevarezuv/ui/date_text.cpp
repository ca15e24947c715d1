#include "ui/date_text.hpp"

#include <cmath>
#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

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
    // The order of month, day and time, their separators and the hour cycle are the locale's
    // own ("Dec 16, 10:53 AM", "16. Dez., 10:53"), which only the locale's date patterns know.
    // The C locale has none: English words on a 24-hour clock.
    const bool plain = locale.language() == QLocale::C;
    const icu::Locale where = plain ? icu::Locale::getUS() : icu::Locale(locale.name().toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_SUCCESS(status)) {
        const icu::UnicodeString pattern =
            patterns->getBestPattern(icu::UnicodeString(plain ? "MMMdHHmm" : "MMMdjmm"), status);
        icu::SimpleDateFormat format(pattern, where, status);
        // Qt's idea of the local offset at that moment, so that this text and every other time
        // the screens show agree on the zone.
        format.adoptTimeZone(new icu::SimpleTimeZone(when.offsetFromUtc() * 1000, icu::UnicodeString("local")));
        icu::UnicodeString text;
        format.format(UDate(when.toMSecsSinceEpoch()), text);
        if (U_SUCCESS(status)) return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
    }
    return locale.toString(when.date(), QStringLiteral("MMM d")) + QStringLiteral(", ") +
           locale.toString(when.time(), withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QString shortDateTimeFormat(const QLocale& locale) { return withoutSeconds(locale.dateTimeFormat(QLocale::ShortFormat)); }

}  // namespace vq
