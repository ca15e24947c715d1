/*
 * Tests the refinement sheet. Clicking rows changes the passed query at once, checkmarks and the
 * Clear button follow the query, and clearing leaves effects alone. Done closes the sheet with the
 * choices kept.
 */
#include "champions/refinement_sheet.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "champions/list_sheet.hpp"

namespace vq {
namespace refinement_sheet_test {

QLabel* checkmarkOf(const QAbstractButton* row) { return row->findChild<QLabel*>(QStringLiteral("refinementCheckmark")); }

TEST(RefinementSheet, TogglesWriteStraightIntoTheQueryAndClearingEmptiesAllFour) {
    QWidget finder;
    raid::ChampionFinderQuery query;
    // An effect is set beforehand so the test can show that clearing leaves effects untouched.
    query.effects = {raid::EffectKind::poison};
    FinderRefinementView sheet(query, &finder);
    int changes = 0;
    QObject::connect(&sheet, &FinderRefinementView::refinementsChanged, [&] { ++changes; });
    auto* clear = sheet.findChild<QAbstractButton*>(QStringLiteral("clearRefinements"));
    ASSERT_NE(clear, nullptr);
    // Hidden at the start because the query has no refinements.
    EXPECT_FALSE(clear->isVisibleTo(&sheet));

    QAbstractButton* hp = sheet.row(QStringLiteral("refine-role-hp"));
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->accessibleName(), QStringLiteral("HP"));
    EXPECT_EQ(sheet.row(QStringLiteral("refine-faction-the_corrupted"))->accessibleName(), QStringLiteral("The Corrupted"));
    hp->click();
    sheet.row(QStringLiteral("refine-role-support"))->click();
    sheet.row(QStringLiteral("refine-faction-the_corrupted"))->click();   // far down the list
    sheet.row(QStringLiteral("refine-rarity-epic"))->click();
    sheet.row(QStringLiteral("refine-affinity-void"))->click();
    EXPECT_EQ(query.roles, (std::set<raid::Role>{raid::Role::hp, raid::Role::support}));
    EXPECT_EQ(query.factions, std::set<raid::Faction>{raid::Faction::theCorrupted});
    EXPECT_TRUE(clear->isVisibleTo(&sheet));
    EXPECT_TRUE(checkmarkOf(hp)->isVisibleTo(hp));
    // The attack row was never clicked, so its checkmark stays hidden.
    EXPECT_FALSE(checkmarkOf(sheet.row(QStringLiteral("refine-role-attack")))->isVisibleTo(hp));

    hp->click();
    EXPECT_EQ(query.roles, std::set<raid::Role>{raid::Role::support});
    EXPECT_FALSE(checkmarkOf(hp)->isVisibleTo(hp));

    clear->click();
    EXPECT_FALSE(hasRefinements(query));
    EXPECT_EQ(query.effects, std::set<raid::EffectKind>{raid::EffectKind::poison});
    EXPECT_FALSE(clear->isVisibleTo(&sheet));
    // Five clicks, one click that removes HP again, and one clear make seven signals.
    EXPECT_EQ(changes, 7);
}

TEST(RefinementSheet, DoneClosesTheSheetAndKeepsTheChoices) {
    QWidget finder;
    finder.show();
    raid::ChampionFinderQuery query;
    auto* sheet = new FinderRefinementView(query, &finder);
    sheet->open();
    EXPECT_GE(sheet->minimumWidth(), 560);
    EXPECT_GE(sheet->minimumHeight(), 540);
    sheet->row(QStringLiteral("refine-rarity-mythical"))->click();
    // Done closes the sheet, and mythical stays in the query because the sheet has no commit step.
    sheet->doneButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(query.rarities, std::set<raid::Rarity>{raid::Rarity::mythical});
}

}  // namespace refinement_sheet_test
}  // namespace vq
