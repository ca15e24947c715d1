#include "ui/date_text.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace {

TEST(DateText, AbbreviatedDateKeepsTheLocalesOrderWithoutTheWeekday) {
    const QDateTime when(QDate(2026, 12, 14), QTime(21, 31));
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"de_DE", "14. Dez. 2026, 21:31"},
        {"en_GB", "14 Dec 2026, 21:31"},
        {"C", "14 Dec 2026, 21:31"},   // its short time has seconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(abbreviatedDateTime(when, QLocale(QString::fromUtf8(c.locale))).toStdString(), c.expected);
    }
}

}  // namespace
}  // namespace vq
