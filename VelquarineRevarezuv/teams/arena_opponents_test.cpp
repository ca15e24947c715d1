#include "teams/arena_opponents.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

#include "champions/champion_row.hpp"
#include "teams/arena_opponent_views.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace arena_opponents_test {

using ::testing::ElementsAre;

// Names out of order, one twice (kept in catalogue order), one lower-case (sorts after capitals).
std::shared_ptr<const raid::ChampionDataset> smallCatalogue() {
    raid::ChampionDataset dataset;
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"kael", "Kael"}, {"athel", "Athel"}, {"elhain", "Elhain"}, {"galek", "Galek"},
             {"ursuga", "Ursuga Warcaller"}, {"twin", "Athel"}, {"zed", "zed"}, {"scyl", "Scyl of the Drakes"}})
        dataset.champions.push_back(raid::testing::champion(id, name));
    return std::make_shared<const raid::ChampionDataset>(std::move(dataset));
}

std::vector<std::string> idsOf(const std::vector<const raid::Champion*>& champions) {
    std::vector<std::string> ids;
    for (const raid::Champion* champion : champions) ids.push_back(champion->id);
    return ids;
}

TEST(ArenaOpponents, TheListIsTheCatalogueByNameUntilTheSearchHoldsALetter) {
    const auto catalogue = smallCatalogue();
    for (const char* blank : {"", "   ", " - . ,"}) {
        SCOPED_TRACE(blank);
        EXPECT_THAT(idsOf(arenaOpponentCandidates(*catalogue, blank)),
                    ElementsAre("athel", "twin", "elhain", "galek", "kael", "scyl", "ursuga", "zed"));
    }
    EXPECT_THAT(idsOf(arenaOpponentCandidates(*catalogue, "war")), ElementsAre("ursuga"));
    EXPECT_THAT(idsOf(chosenArenaOpponents(*catalogue, {"zed", "kael", "unknown"})), ElementsAre("kael", "zed"));
}

TEST(ArenaOpponents, AtMostFourAreChosenAndChoosingClearsTheSearch) {
    ArenaOpponentSelection selection{{"kael", "athel", "galek"}, "elh"};
    EXPECT_TRUE(selection.toggle("elhain"));
    EXPECT_EQ(selection.searchText, "");
    EXPECT_EQ(selection.ids.size(), 4u);
    EXPECT_FALSE(selection.rowEnabled("zed"));
    EXPECT_TRUE(selection.rowEnabled("kael"));
    selection.searchText = "ze";
    EXPECT_FALSE(selection.toggle("zed"));
    EXPECT_EQ(selection.ids.size(), 4u);
    // Removing keeps the search.
    EXPECT_TRUE(selection.toggle("kael"));
    EXPECT_EQ(selection.searchText, "ze");
    // An id the catalogue does not know still counts toward the four.
    ArenaOpponentSelection unknown{{"gone-1", "gone-2", "gone-3", "gone-4"}, ""};
    EXPECT_FALSE(unknown.toggle("kael"));
    EXPECT_EQ(selectedOpponentsHeader(unknown.ids.size()), "Selected (4/4)");
}

TEST(ArenaOpponentPickerView, EditsTheChosenSetRowByRow) {
    std::vector<std::set<std::string>> changes;
    ArenaOpponentPickerView picker(nullptr, smallCatalogue(), {"kael"},
                                   [&](std::set<std::string> ids) { changes.push_back(std::move(ids)); });
    picker.show();
    const auto row = [&](const char* id) {
        return testing::find<ChampionRow>(&picker, QStringLiteral("championRow-") + QString::fromLatin1(id));
    };
    const auto header = [&] { return testing::find<ListSection>(&picker, QStringLiteral("selectedEnemies"))->header()->text(); };
    EXPECT_EQ(header(), QStringLiteral("Selected (1/4)"));
    EXPECT_TRUE(row("kael")->isOwned());

    picker.searchField()->setText(QStringLiteral("gal"));
    EXPECT_FALSE(row("athel")->isVisibleTo(&picker));
    row("galek")->click();
    EXPECT_EQ(picker.searchField()->text(), QString());
    EXPECT_TRUE(row("athel")->isVisibleTo(&picker));
    row("athel")->click();
    row("elhain")->click();
    EXPECT_EQ(header(), QStringLiteral("Selected (4/4)"));
    EXPECT_FALSE(row("zed")->isEnabled());
    EXPECT_TRUE(row("kael")->isEnabled());
    EXPECT_EQ(changes.back(), (std::set<std::string>{"athel", "elhain", "galek", "kael"}));

    // The chosen row in the Selected section removes its champion; the search stays.
    picker.searchField()->setText(QStringLiteral("z"));
    testing::find<QPushButton>(&picker, QStringLiteral("selectedEnemy-kael"))->click();
    EXPECT_EQ(picker.searchField()->text(), QStringLiteral("z"));
    EXPECT_EQ(changes.back(), (std::set<std::string>{"athel", "elhain", "galek"}));
    EXPECT_TRUE(row("zed")->isEnabled());
    EXPECT_FALSE(row("kael")->isOwned());
}

TEST(ArenaOpponentCard, OffersToAddAnEmptyTeamAndToEditOrClearAChosenOne) {
    int edits = 0;
    int clears = 0;
    ArenaOpponentCard empty({}, [&] { ++edits; }, [&] { ++clears; });
    EXPECT_EQ(empty.editButton()->text(), QStringLiteral("Add enemy team"));
    EXPECT_EQ(empty.clearButton(), nullptr);
    empty.editButton()->click();

    const auto catalogue = smallCatalogue();
    ArenaOpponentCard chosen({catalogue->champions[0], catalogue->champions[4]}, [&] { ++edits; }, [&] { ++clears; });
    EXPECT_EQ(chosen.editButton()->text(), QStringLiteral("Edit enemy team"));
    ASSERT_NE(chosen.clearButton(), nullptr);
    chosen.clearButton()->click();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(clears, 1);
    const auto texts = chosen.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QLabel* label) {
        return label->text() == QStringLiteral("Recommendations are adjusted for the selected enemy team.");
    }));
}

}  // namespace arena_opponents_test
}  // namespace vq
