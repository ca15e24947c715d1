#include "teams/team_share_card.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include <QImage>

#include <gmock/gmock.h>

#include "teams/team_share_image.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace team_share_card_test {

// The first `count` catalogue champions as a team, the first leading, each given a role.
raid::TeamRecommendation shippedTeam(std::size_t count) {
    const auto& catalogue = testing::shippedCatalogue();
    std::vector<raid::Champion> champions(catalogue->champions.begin(), catalogue->champions.begin() + long(count));
    raid::TeamRecommendation team = testing::teamOf(std::move(champions), true);
    for (std::size_t i = 0; i < team.members.size(); ++i) team.members[i].role = raid::TeamRole(i % 7);
    return team;
}

std::vector<raid::Reason> coverageReasons(std::size_t needs) {
    std::vector<raid::Reason> reasons;
    for (std::size_t i = 0; i < needs; ++i)
        reasons.push_back({raid::Reason::Kind::coverage, "need_" + std::string(1, char('a' + i)), "Kael", "Skill", std::nullopt});
    return reasons;
}

std::vector<raid::TurnOrderEntry> turnOrder(std::size_t entries) {
    std::vector<raid::TurnOrderEntry> order;
    for (std::size_t i = 0; i < entries; ++i) order.push_back({"Champion " + std::to_string(i), "captured_speed"});
    return order;
}

TEST(TeamShareCard, SizesFollowTheTeamAndBlocksShowOnlyWithContent) {
    const struct {
        raid::GameContent content;
        std::size_t members;
        qreal tile, name;
    } families[] = {
        {raid::GameContent::clanBoss, 5, 58, 12},
        {raid::GameContent::hydra, 6, 50, 11},
        {raid::GameContent::arenaOffense, 4, 58, 12},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(std::string(raid::rawValue(family.content)));
        const TeamShareCard card{family.content, shippedTeam(family.members)};
        EXPECT_EQ(card.tileSize(), family.tile);
        EXPECT_EQ(card.nameSize(), family.name);
    }

    TeamShareCard card{raid::GameContent::clanBoss, shippedTeam(5)};
    const qreal bare = card.height();
    EXPECT_FALSE(card.showsCoverage());
    card.team.turnOrder = turnOrder(1);
    EXPECT_FALSE(card.showsSpeedOrder());
    EXPECT_EQ(card.height(), bare);
    card.team.turnOrder = turnOrder(3);
    EXPECT_EQ(card.speedOrderText(), "Champion 0  \u2192  Champion 1  \u2192  Champion 2");
    const qreal withSpeedOrder = card.height();
    EXPECT_GT(withSpeedOrder, bare);

    // Eight coverage groups: all are the card's lines, five are drawn.
    card.team.reasons = coverageReasons(5);
    const qreal withFive = card.height();
    EXPECT_GT(withFive, withSpeedOrder);
    card.team.reasons = coverageReasons(8);
    EXPECT_EQ(card.coverageLines().size(), 8u);
    EXPECT_EQ(card.height(), withFive);
}

// A name's own size: full when it fits its column, else just small enough that its widest line
// fills the column, and cut only at the smallest size.
void expectOwnSize(const MemberNameLines& name, const QRectF& box, qreal column) {
    EXPECT_GE(name.scale, kMinimumMemberNameScale);
    EXPECT_LE(name.scale, 1);
    EXPECT_LE(box.width(), column + 1e-6);
    if (name.cut) {
        EXPECT_EQ(name.scale, kMinimumMemberNameScale) << "cut above the smallest size";
    } else if (name.scale < 1) {
        EXPECT_NEAR(box.width(), column, 1e-6) << "shrank further than it needs";
    }
}

// The catalogue's long names at the card's own font (the desktop's), five and six columns: every
// line ends at a blank or at the name's end, each name takes its own size, and a name is cut
// with "…" only at the smallest size. Five columns hold each of these names whole.
TEST(TeamShareCard, LongNamesBreakOnlyAtBlanksEachAtItsOwnSize) {
    const raid::TeamRecommendation six =
        testing::teamNamed({"Aox the Rememberer", "Baroth the Bloodsoaked", "Vault Keeper Wixwell",
                            "Nogdar the Headhunter", "Bloodfeather", "Lydia the Deathsiren"});
    ASSERT_EQ(six.members.size(), 6u);
    const std::string ellipsis = "\u2026";
    for (const std::size_t members : {5u, 6u}) {
        SCOPED_TRACE(members);
        TeamShareCard card{raid::GameContent::hydra, six};
        card.team.members.resize(members);
        const std::vector<MemberNameLines> names = card.memberNames();
        const std::vector<TeamShareCard::MemberPlace> places = card.memberPlaces();
        ASSERT_EQ(names.size(), members);
        ASSERT_EQ(places.size(), members);
        for (std::size_t i = 0; i < members; ++i) {
            const std::string& name = card.team.members[i].champion.name;
            SCOPED_TRACE(name);
            const MemberNameLines& laidOut = names[i];
            expectOwnSize(laidOut, places[i].name, card.memberColumnWidth());
            EXPECT_LE(int(laidOut.lines.size()), memberNameLineLimit(name));
            if (members == 5) EXPECT_FALSE(laidOut.cut);
            std::size_t at = 0;
            for (const std::string& line : laidOut.lines) {
                const bool cutHere = line.ends_with(ellipsis);
                const std::string kept = cutHere ? line.substr(0, line.size() - ellipsis.size()) : line;
                ASSERT_EQ(name.compare(at, kept.size(), kept), 0) << line;
                at += kept.size();
                if (!cutHere) EXPECT_TRUE(at == name.size() || name[at] == ' ') << line << " ends inside a word";
                at += 1;
            }
            if (!laidOut.cut) EXPECT_EQ(at, name.size() + 1);
        }
    }
}

// Each column is its own stack: the name at its own size, then that member's role label 6
// below it. So "Tracker" keeps its full size beside "Heartpiercer", and its role label sits
// higher than one below a two-line name.
TEST(TeamShareCard, EachColumnStacksItsNameAtItsOwnSizeAndItsRoleBelowIt) {
    for (const auto& [content, members] : {std::pair{raid::GameContent::hydra, 6}, std::pair{raid::GameContent::dragon, 5}}) {
        SCOPED_TRACE(std::string(raid::rawValue(content)));
        TeamShareCard card{content, testing::teamNamed({"Heartpiercer", "Tracker", "Aox the Rememberer",
                                                        "Nogdar the Headhunter", "Yannica", "Baroth the Bloodsoaked"})};
        ASSERT_EQ(card.team.members.size(), 6u);
        card.team.members.resize(std::size_t(members));
        const std::vector<MemberNameLines> names = card.memberNames();
        const std::vector<TeamShareCard::MemberPlace> places = card.memberPlaces();
        ASSERT_EQ(places.size(), std::size_t(members));
        EXPECT_LT(names[0].scale, 1) << "Heartpiercer shrinks to fit its column";
        EXPECT_EQ(names[1].scale, 1) << "Tracker keeps its full size";
        EXPECT_THAT(names[1].lines, ::testing::ElementsAre("Tracker"));
        EXPECT_EQ(names[2].lines.size(), 2u);
        for (std::size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(card.team.members[i].champion.name);
            expectOwnSize(names[i], places[i].name, card.memberColumnWidth());
            EXPECT_EQ(places[i].name.top(), places[0].name.top()) << "the columns are aligned to the top";
            EXPECT_DOUBLE_EQ(places[i].role.top(), places[i].name.bottom() + 6);
        }
        EXPECT_LT(places[1].role.top(), places[2].role.top()) << "one line of name above Tracker's role";
        // The leader's role label takes its two lines ("Lead", then the role) in its column only.
        EXPECT_GT(places[0].role.height(), places[1].role.height());
    }
}

TEST(TeamShareImage, ThePngIs1200PixelsWideAndShowsTheCard) {
    raid::testing::TemporaryDirectory folder("vq-share");
    for (const raid::GameContent content : {raid::GameContent::clanBoss, raid::GameContent::hydra,
                                            raid::GameContent::dragon, raid::GameContent::arenaDefense}) {
        SCOPED_TRACE(std::string(raid::rawValue(content)));
        TeamShareImage share{content, shippedTeam(raid::teamSize(content))};
        share.team.reasons = coverageReasons(3);
        share.team.turnOrder = turnOrder(4);
        const QString path = QString::fromStdString((folder.path() / "team.png").string());
        ASSERT_EQ(saveTeamShareImage(share, path), std::nullopt);

        QImage decoded;
        ASSERT_TRUE(decoded.load(path, "PNG"));
        EXPECT_EQ(decoded.width(), 1200);
        EXPECT_EQ(decoded.height(), int(std::ceil(TeamShareCard{content, share.team}.height() * 3)));
        // Not blank: the emblem, tiles and text leave many colours; the card is opaque.
        std::set<QRgb> colours;
        for (int y = 0; y < decoded.height(); y += 7)
            for (int x = 0; x < decoded.width(); x += 7) colours.insert(decoded.pixel(x, y));
        EXPECT_GT(colours.size(), 500u);
        EXPECT_EQ(qAlpha(decoded.pixel(600, decoded.height() / 2)), 255);
    }
    const TeamShareImage clanBoss{raid::GameContent::clanBoss, {}};
    EXPECT_THAT(clanBoss.shareMessage(),
                ::testing::StartsWith("My Clan Boss team, built by Velquarine from the champions I own: https://"));
}

// The saved picture draws each name where and as wide as the layout measured it, so the size
// chosen for a name is the size drawn: every name's ink lies inside its column and spans its
// measured width, and each role label's ink starts at its own place below its name. Six columns
// at 11 points and five at 12, with the catalogue's long names beside short ones.
TEST(TeamShareImage, TheSavedPictureDrawsEachColumnWhereItWasMeasured) {
    raid::testing::TemporaryDirectory folder("vq-share-names");
    const QString path = QString::fromStdString((folder.path() / "team.png").string());
    for (const auto& [content, members] : {std::pair{raid::GameContent::hydra, 6}, std::pair{raid::GameContent::dragon, 5}}) {
        SCOPED_TRACE(std::string(raid::rawValue(content)));
        TeamShareImage share{content, testing::teamNamed({"Aox the Rememberer", "Baroth the Bloodsoaked", "Heartpiercer",
                                                          "Nogdar the Headhunter", "Tracker", "Yannica"})};
        ASSERT_EQ(share.team.members.size(), 6u);
        share.team.members.resize(std::size_t(members));
        ASSERT_EQ(saveTeamShareImage(share, path), std::nullopt);
        QImage picture;
        ASSERT_TRUE(picture.load(path, "PNG"));
        ASSERT_EQ(picture.width(), 1200);
        constexpr qreal kPixels = TeamShareImage::kScale;

        const TeamShareCard card{content, share.team};
        const std::vector<MemberNameLines> names = card.memberNames();
        const std::vector<TeamShareCard::MemberPlace> places = card.memberPlaces();
        ASSERT_EQ(places.size(), names.size());
        const qreal column = card.memberColumnWidth();
        // The ink brighter than `floor` in every channel across a column and half the gaps beside it,
        // between two heights in card points: its left, right and top pixel.
        const auto inkOf = [&](qreal columnLeft, qreal top, qreal bottom, int floor) {
            int left = picture.width(), right = -1, first = picture.height();
            for (int y = int(top * kPixels); y < int(bottom * kPixels); ++y)
                for (int x = int((columnLeft - 4) * kPixels); x < int((columnLeft + column + 4) * kPixels); ++x) {
                    const QColor colour = picture.pixelColor(x, y);
                    if (std::min({colour.red(), colour.green(), colour.blue()}) < floor) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    first = std::min(first, y);
                }
            return std::tuple{left, right, first};
        };
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(share.team.members[i].champion.name);
            expectOwnSize(names[i], places[i].name, column);
            const qreal columnLeft = TeamShareCard::kInset + qreal(i) * (column + 8);

            const QRectF& box = places[i].name;
            const auto [inkLeft, inkRight, inkTop] = inkOf(columnLeft, box.top(), box.bottom(), 160);
            ASSERT_GE(inkRight, inkLeft) << "no name drawn";
            EXPECT_GE(inkLeft, int(columnLeft * kPixels) - 1);
            EXPECT_LE(inkRight, int((columnLeft + column) * kPixels) + 1);
            // Ink stops short of the text's advance by the outer letters' side bearings only.
            const qreal inkWidth = inkRight - inkLeft + 1;
            EXPECT_LE(inkWidth, box.width() * kPixels + 2);
            EXPECT_GE(inkWidth, box.width() * kPixels * 0.94);

            // The role label's capitals start a little below the top of its line.
            const QRectF& role = places[i].role;
            const auto [roleLeft, roleRight, roleTop] = inkOf(columnLeft, box.bottom(), role.bottom(), 110);
            ASSERT_GE(roleRight, roleLeft) << "no role label drawn";
            EXPECT_GE(roleTop, int(role.top() * kPixels));
            EXPECT_LE(roleTop, int((role.top() + 4) * kPixels));
        }
    }
}

}  // namespace team_share_card_test
}  // namespace vq
