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

// The catalogue's long names at the card's own font (the desktop's), five and six columns: every
// line ends at a blank or at the name's end, all names share one size, and a name is cut with
// "…" only at the smallest size. Five columns hold each of these names whole.
TEST(TeamShareCard, LongNamesBreakOnlyAtBlanksAtOneSizeForAllColumns) {
    const auto& catalogue = testing::shippedCatalogue();
    std::vector<raid::Champion> champions;
    for (const char* name : {"Aox the Rememberer", "Baroth the Bloodsoaked", "Vault Keeper Wixwell",
                             "Nogdar the Headhunter", "Bloodfeather", "Lydia the Deathsiren"})
        for (const raid::Champion& champion : catalogue->champions)
            if (champion.name == name) champions.push_back(champion);
    ASSERT_EQ(champions.size(), 6u);
    const std::string ellipsis = "\u2026";
    for (const std::size_t members : {5u, 6u}) {
        SCOPED_TRACE(members);
        const TeamShareCard card{raid::GameContent::hydra,
                                 testing::teamOf({champions.begin(), champions.begin() + long(members)}, true)};
        const std::vector<MemberNameLines> names = card.memberNames();
        ASSERT_EQ(names.size(), members);
        for (std::size_t i = 0; i < members; ++i) {
            const std::string& name = champions[i].name;
            SCOPED_TRACE(name);
            const MemberNameLines& laidOut = names[i];
            EXPECT_EQ(laidOut.scale, names.front().scale);
            EXPECT_GE(laidOut.scale, kMinimumMemberNameScale);
            EXPECT_LE(int(laidOut.lines.size()), memberNameLineLimit(name));
            if (members == 5) EXPECT_FALSE(laidOut.cut);
            if (laidOut.cut) EXPECT_EQ(laidOut.scale, kMinimumMemberNameScale);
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
// chosen for the row is the size drawn: every name's ink lies inside its column and spans its
// measured width. The row shrinks to the largest size at which the names fit, and cuts only at
// the smallest. Six columns at 11 points and five at 12, with the catalogue's long names.
TEST(TeamShareImage, TheSavedPictureDrawsTheNamesAtTheMeasuredSize) {
    const auto& catalogue = testing::shippedCatalogue();
    std::vector<raid::Champion> champions;
    for (const char* name : {"Aox the Rememberer", "Baroth the Bloodsoaked", "Heartpiercer", "Nogdar the Headhunter",
                             "Tracker", "Yannica"})
        for (const raid::Champion& champion : catalogue->champions)
            if (champion.name == name) champions.push_back(champion);
    ASSERT_EQ(champions.size(), 6u);
    raid::testing::TemporaryDirectory folder("vq-share-names");
    const QString path = QString::fromStdString((folder.path() / "team.png").string());
    for (const auto& [content, members] : {std::pair{raid::GameContent::hydra, 6}, std::pair{raid::GameContent::dragon, 5}}) {
        SCOPED_TRACE(std::string(raid::rawValue(content)));
        const TeamShareImage share{content, testing::teamOf({champions.begin(), champions.begin() + members}, true)};
        ASSERT_EQ(saveTeamShareImage(share, path), std::nullopt);
        QImage picture;
        ASSERT_TRUE(picture.load(path, "PNG"));
        ASSERT_EQ(picture.width(), 1200);
        constexpr qreal kPixels = TeamShareImage::kScale;

        const TeamShareCard card{content, share.team};
        const std::vector<MemberNameLines> names = card.memberNames();
        const std::vector<QRectF> boxes = card.memberNameBoxes();
        ASSERT_EQ(boxes.size(), names.size());
        const qreal column = card.memberColumnWidth();
        const double scale = names.front().scale;
        EXPECT_GE(scale, kMinimumMemberNameScale);
        bool anyCut = false;
        qreal widest = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(champions[i].name);
            EXPECT_EQ(names[i].scale, scale);
            anyCut = anyCut || names[i].cut;
            widest = std::max(widest, boxes[i].width());
            const qreal columnLeft = TeamShareCard::kInset + qreal(i) * (column + 8);

            // The white of the name's ink, looked for across its column and half the gaps beside it.
            int inkLeft = picture.width(), inkRight = -1;
            for (int y = int(boxes[i].top() * kPixels); y < int(boxes[i].bottom() * kPixels); ++y)
                for (int x = int((columnLeft - 4) * kPixels); x < int((columnLeft + column + 4) * kPixels); ++x) {
                    const QColor colour = picture.pixelColor(x, y);
                    if (std::min({colour.red(), colour.green(), colour.blue()}) < 160) continue;
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            ASSERT_GE(inkRight, inkLeft) << "no name drawn";
            EXPECT_GE(inkLeft, int(columnLeft * kPixels) - 1);
            EXPECT_LE(inkRight, int((columnLeft + column) * kPixels) + 1);
            // Ink stops short of the text's advance by the outer letters' side bearings only.
            const qreal inkWidth = inkRight - inkLeft + 1;
            EXPECT_LE(inkWidth, boxes[i].width() * kPixels + 2);
            EXPECT_GE(inkWidth, boxes[i].width() * kPixels * 0.94);
        }
        if (anyCut) EXPECT_EQ(scale, kMinimumMemberNameScale) << "a name was cut above the smallest size";
        else if (scale < 1) EXPECT_NEAR(widest, column, 1e-6) << "the row shrank further than its widest name needs";
    }
}

}  // namespace team_share_card_test
}  // namespace vq
