/*
 * Checks that supportMailURL and supportReportText round-trip subjects and bodies full of query
 * delimiters, line breaks, non-ASCII text and percent signs, and that the report takes query items
 * by the first exact name.
 */
#include "ui/support_mail.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace support_mail_test {

TEST(SupportMail, EncodesEveryReservedByteAndReadsTheReportBack) {
    const struct {
        const char* name;
        std::string subject;
        std::string body;
    } cases[] = {
        {"query delimiters", "a&b=c", "x=1&y=2+3 #4 ?5 /6"},
        {"line breaks, parentheses, accents", "Velquarine: champion data failed to load", "\n\n---\nVelquarine 1.0 (Build 2) \u00B7 caf\u00E9\nline 2"},
        {"percent signs and empty", "", "100% %41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = supportMailURL(c.subject, c.body);
        ASSERT_TRUE(url);
        const std::string query = url->substr(url->find('?') + 1);
        // Nothing in a value can end it early: only the two item separators remain.
        EXPECT_EQ(query.find_first_of("#+ \n"), std::string::npos);
        EXPECT_EQ(std::count(query.begin(), query.end(), '&'), 1);
        EXPECT_EQ(std::count(query.begin(), query.end(), '='), 2);
        // The third case checks that a literal "%41" typed in a body is sent as %2541 and comes
        // back unchanged, rather than as 'A'.
        EXPECT_EQ(supportReportText(*url), "To: " + std::string(kSupportEmailAddress) + "\nSubject: " + c.subject + "\n" + c.body);
    }
    // Pins the exact form: a space becomes %20, never '+', and unreserved characters pass through
    // as they are.
    EXPECT_EQ(*supportMailURL("a b", "~-._"), "mailto:" + std::string(kSupportEmailAddress) + "?subject=a%20b&body=~-._");
    // An empty address yields no link, whatever the subject and body.
    EXPECT_FALSE(supportMailURL("s", "b", ""));
}

TEST(SupportMail, ReportTakesTheFirstItemOfEachNameAndBlanksWhatIsMissing) {
    const std::string to = "To: " + std::string(kSupportEmailAddress) + "\n";
    EXPECT_EQ(supportReportText("mailto:x@y?subject=one&subject=two&body=b"), to + "Subject: one\nb");
    EXPECT_EQ(supportReportText("mailto:x@y?body=only"), to + "Subject: \nonly");
    EXPECT_EQ(supportReportText("mailto:x@y?subject=only"), to + "Subject: only\n");
    // Names match case-sensitively, so "Subject" is not taken as the subject.
    EXPECT_EQ(supportReportText("mailto:x@y?Subject=upper&body=b"), to + "Subject: \nb");
    EXPECT_EQ(supportReportText("mailto:x@y"), to + "Subject: \n");
    // A broken escape leaves no items at all.
    EXPECT_EQ(supportReportText("mailto:x@y?subject=ok&body=%G1"), to + "Subject: \n");
}

}  // namespace support_mail_test
}  // namespace vq
