#include "teams/team_share_card.hpp"

#include <fstream>
#include <set>
#include <sstream>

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

}  // namespace team_share_card_test
}  // namespace vq
