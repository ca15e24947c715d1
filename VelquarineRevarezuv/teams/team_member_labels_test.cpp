/*
 * Checks layOutMemberName with a width function in which every character, "…" included, is one
 * unit wide, so each width in the table is a character count.
 */
#include "teams/team_member_labels.hpp"

#include <gmock/gmock.h>

namespace vq {
namespace team_member_labels_test {

using ::testing::ElementsAreArray;

// Every character one unit wide at full size; "…" too.
double charactersWide(std::string_view text) {
    double width = 0;
    // A UTF-8 continuation byte (10xxxxxx) adds nothing, so a multi-byte character counts once.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    return width;
}

TEST(MemberNameLayout, BreaksOnlyAtBlanksAndShrinksBeforeItCuts) {
    const struct {
        const char* name;
        const char* text;
        double columnWidth;
        std::vector<std::string> lines;
        double scale;
        bool cut;
    } cases[] = {
        {"fits on one line", "Aox the Rememberer", 18, {"Aox the Rememberer"}, 1, false},
        {"most words that fit, then the rest", "Aox the Rememberer", 12, {"Aox the", "Rememberer"}, 1, false},
        // "Rememberer" is 10 wide: at 9 the name shrinks rather than break the word.
        {"shrinks to keep the word whole", "Aox the Rememberer", 9, {"Aox the", "Rememberer"}, 0.9, false},
        {"the narrowest split decides the size", "Vault Keeper Wixwell", 10, {"Vault Keeper", "Wixwell"}, 10.0 / 12, false},
        {"one word stays on one line", "Bloodfeather", 10, {"Bloodfeather"}, 10.0 / 12, false},
        {"cut only below the smallest size", "Bloodfeather", 7, {"Bloodfeat\u2026"}, 0.7, true},
        {"a two-line name cut on its too-wide line", "Aox the Rememberer", 6.3, {"Aox the", "Remember\u2026"}, 0.7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For "Aox the Rememberer" in 9, the narrowest split is "Aox the" over "Rememberer", 10
        // wide, so the scale is 0.9 and a line may take 10. "Bloodfeather" in 7 would need 7/12,
        // below 0.7; at 0.7 the room is 10, and it is cut to "Bloodfeat…".
        const MemberNameLines laidOut = layOutMemberName(c.text, c.columnWidth, charactersWide);
        EXPECT_THAT(laidOut.lines, ElementsAreArray(c.lines));
        EXPECT_DOUBLE_EQ(laidOut.scale, c.scale);
        EXPECT_EQ(laidOut.cut, c.cut);
    }
}

}  // namespace team_member_labels_test
}  // namespace vq
