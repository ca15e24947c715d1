#include "ui/date_text.hpp"

#include <algorithm>
#include <string_view>

#include <unicode/locid.h>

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

// A saved attempt's time: month, day, hour and minute in each locale's own order and words.
TEST(MonthDayTime, FollowsTheLocaleOrder) {
    const double at = double(QDateTime(QDate(2026, 12, 16), QTime(10, 53, 39)).toSecsSinceEpoch());
    const struct { QLocale locale; const char* shown; } cases[] = {
        {QLocale::c(), "Dec 16, 10:53"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Dec 16, 10:53 AM"},
        {QLocale(QLocale::German, QLocale::Germany), "16. Dez., 10:53"},
        {QLocale(QLocale::French, QLocale::France), "16 d\u00e9c., 10:53"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "12\u670816\u65e5 10:53"},
    };
    int count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    std::string missing;
    for (const auto& c : cases) {
        const std::string name = c.locale.name().toStdString();
        SCOPED_TRACE(name);
        const bool known = c.locale == QLocale::c() || std::any_of(available, available + count, [&](const icu::Locale& l) {
                               return std::string_view(l.getName()) == name;
                           });
        if (!known) {
            missing += " " + name;
            continue;
        }
        // Newer locale data puts a narrow no-break space before AM; either space reads the same.
        QString shown = monthDayTime(at, c.locale);
        shown.replace(QChar(0x202f), QLatin1Char(' '));
        EXPECT_EQ(shown.toStdString(), QString::fromUtf8(c.shown).toStdString());
    }
    if (!missing.empty()) GTEST_SKIP() << "the date patterns of these locales are not installed:" << missing;
}

// Hours and minutes without seconds, whichever locale: the month and day with the short time,
// and the date and time an editor shows.
TEST(MonthDayTime, ShowsTheHourAndMinuteWithoutSeconds) {
    const double at = 1'797'423'459;   // 2026-12-16 12:17:39 UTC: the 16th in nearly every time zone
    const QTime local = QDateTime::fromSecsSinceEpoch(qint64(at)).toLocalTime().time();
    const QString hourMinute = QString::asprintf("%02d:%02d", local.hour(), local.minute());
    EXPECT_EQ(QLocale::c().toString(QDateTime::fromSecsSinceEpoch(qint64(at)), shortDateTimeFormat(QLocale::c())),
              QStringLiteral("16 Dec 2026 ") + hourMinute);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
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
