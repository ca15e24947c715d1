#include "ui/date_text.hpp"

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

}  // namespace date_text_test
}  // namespace vq
