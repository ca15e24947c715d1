#include "recommendations/recommendation_view.hpp"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <gmock/gmock.h>

#include "recommendations/recommendation_progress_views.hpp"
#include "recommendations/team_header.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace recommendation_view_test {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(RecommendationView, TheLoadingViewCountsTheFieldableRoster) {
    testing::FakeServices fakes;
    testing::StoreFolder folder;
    AppEnvironment env{testing::shippedCatalogue(), folder.context, fakes.services()};
    for (std::size_t i = 0; i < 10; ++i) testing::addOwned(folder.store, testing::shippedCatalogue()->champions[i].id);
    testing::addOwned(folder.store, testing::shippedCatalogue()->champions[10].id, 2);

    // Never shown, so no run starts and no result arrives.
    RecommendationView view(raid::GameContent::hydra, env);
    EXPECT_EQ(testing::find<QLabel>(&view, QStringLiteral("recommendationLoadingCount"))->text(),
              QStringLiteral("Comparing 12 champions for your Hydra team."));
    EXPECT_EQ(view.loadingView()->accessibleName(),
              QStringLiteral("Analyzing your roster. Comparing 12 champions for your Hydra team."));
}

TEST(TeamHeader, SharesTheTeamAsAnImageOrAMessage) {
    testing::FakeServices fakes;
    raid::testing::TemporaryDirectory folder("vq-share");
    std::vector<raid::Champion> champions(testing::shippedCatalogue()->champions.begin(),
                                          testing::shippedCatalogue()->champions.begin() + 5);
    TeamHeader header(QStringLiteral("Top pick"), true,
                      TeamShareImage{raid::GameContent::clanBoss, testing::teamOf(champions, true)}, fakes.services());
    EXPECT_EQ(header.shareButton()->accessibleName(), QStringLiteral("Share this Clan Boss team as an image"));
    const auto action = [&](const char* name) {
        return header.shareButton()->menu()->findChild<QAction*>(QString::fromUtf8(name));
    };

    action("copyTeamMessage")->trigger();
    ASSERT_EQ(fakes.clipboard.texts.size(), 1u);
    EXPECT_THAT(fakes.clipboard.texts[0].toStdString(),
                StartsWith("My Clan Boss team, built by Velquarine from the champions I own: https://"));
    EXPECT_THAT(fakes.clipboard.texts[0].toStdString(), HasSubstr("&ct=teamcard&mt=8"));

    action("copyTeamImage")->trigger();
    ASSERT_EQ(fakes.clipboard.images.size(), 1u);
    EXPECT_EQ(fakes.clipboard.images[0].width(), 1200);   // 400 points at three pixels each

    const std::filesystem::path saved = folder / "shared" / "Velquarine Team.png";
    fakes.files.nextFile = QString::fromStdString(saved.string());
    action("saveTeamImage")->trigger();
    const QImage read(QString::fromStdString(saved.string()), "PNG");
    EXPECT_EQ(read.width(), 1200);
    EXPECT_EQ(read.height(), fakes.clipboard.images[0].height());

    // A folder that cannot be made: the player is told, and nothing is left behind.
    fakes.files.nextFile = QString::fromStdString((saved / "inside-a-file.png").string());
    action("saveTeamImage")->trigger();
    auto* alert = testing::find<QMessageBox>(&header, QStringLiteral("shareSaveFailed"));
    ASSERT_NE(alert, nullptr);
    EXPECT_THAT(alert->text().toStdString(), StartsWith("The image could not be saved"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "shared"), {}), 1);
}

}  // namespace recommendation_view_test
}  // namespace vq
