#include "ui/date_text.hpp"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vq {
namespace date_text_test {

TEST(AbbreviatedDateTime, KeepsTheLocaleOrderWithAShortMonthAndNoWeekday) {
    const double noon = 1'797'249'600;   // 2026-12-14 12:00 UTC: the 14th in nearly every time zone
    const QString american = abbreviatedDateTime(noon, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(american.startsWith(QStringLiteral("Dec 14, 2026, "))) << american.toStdString();
    EXPECT_FALSE(american.contains(QStringLiteral("Monday")));
    const QString german = abbreviatedDateTime(noon, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.startsWith(QStringLiteral("14. Dez. 2026, "))) << german.toStdString();
    EXPECT_FALSE(german.contains(QStringLiteral("Montag")));
    // Hours and minutes only, also where the locale's short time has seconds.
    const QString plain = abbreviatedDateTime(noon, QLocale::c());
    EXPECT_EQ(plain.count(QLatin1Char(':')), 1) << plain.toStdString();
}

// Hours and minutes without seconds, whichever locale: the month and day with the short time,
// and the date and time an editor shows.
TEST(MonthDayTime, ShowsTheHourAndMinuteWithoutSeconds) {
    const double at = 1'797'423'459;   // 2026-12-16 12:17:39 UTC: the 16th in nearly every time zone
    const QTime local = QDateTime::fromSecsSinceEpoch(qint64(at)).toLocalTime().time();
    const QString hourMinute = QString::asprintf("%02d:%02d", local.hour(), local.minute());
    EXPECT_EQ(monthDayTime(at, QLocale::c()), QStringLiteral("Dec 16, ") + hourMinute);
    EXPECT_EQ(QLocale::c().toString(QDateTime::fromSecsSinceEpoch(qint64(at)), shortDateTimeFormat(QLocale::c())),
              QStringLiteral("16 Dec 2026 ") + hourMinute);

    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QString attempt = monthDayTime(at, american);
    EXPECT_TRUE(attempt.startsWith(QStringLiteral("Dec 16, "))) << attempt.toStdString();
    EXPECT_TRUE(attempt.endsWith(QStringLiteral("AM")) || attempt.endsWith(QStringLiteral("PM"))) << attempt.toStdString();
    for (const QLocale& locale : {QLocale::c(), american, QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::Finnish)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const QString shown = locale.toString(QDateTime::fromSecsSinceEpoch(qint64(at)), shortDateTimeFormat(locale));
        EXPECT_FALSE(shortDateTimeFormat(locale).contains(QLatin1Char('s'))) << shortDateTimeFormat(locale).toStdString();
        EXPECT_TRUE(shortDateTimeFormat(locale).contains(QStringLiteral("mm"))) << shortDateTimeFormat(locale).toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("39"))) << shown.toStdString();
        EXPECT_FALSE(monthDayTime(at, locale).contains(QStringLiteral("39"))) << monthDayTime(at, locale).toStdString();
    }
}

}  // namespace date_text_test
}  // namespace vq
