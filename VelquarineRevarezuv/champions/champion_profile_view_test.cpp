/*
 * Tests the champion profile dialog against a seeded store environment. Each test builds a
 * StoreEnvironment and may add and save a roster row with synced copies. It then opens the profile
 * through openChampionProfile or by constructing ChampionProfileView directly, and inspects the
 * widget tree by object name. The helpers read section headers, label texts and visible rows, so
 * assertions test what is shown and not how it is laid out. Some tests change the store from
 * outside the view, by holding its write lock or removing a row, and poll with waitUntil until the
 * view reflects the change.
 */
#include "champions/champion_profile_view.hpp"

#include <algorithm>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "champions/list_sheet.hpp"
#include "champions/profile_skill_rows.hpp"
#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/champion_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace champion_profile_view_test {

// Returns the non-empty header texts of the ListSections that are visible relative to the sheet,
// in findChildren order. The tests compare the result as an ordered list. isVisibleTo is used
// instead of isVisible so that a profile that was never shown still reports its sections.
QStringList sectionHeaders(const QWidget& sheet) {
    QStringList headers;
    for (const ListSection* section : sheet.findChildren<ListSection*>())
        if (section->isVisibleTo(&sheet) && !section->header()->text().isEmpty()) headers << section->header()->text();
    return headers;
}

// Returns the text of every QLabel with this object name anywhere under root, with no visibility
// filter. Hidden labels therefore count too.
QStringList textsOf(const QWidget* root, const QString& objectName) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>(objectName)) texts << label->text();
    return texts;
}

// Geomancer on the roster with two captured copies, the second rated by its assessment.
std::shared_ptr<OwnedChampion> addCapturedGeomancer(testing::StoreEnvironment& h) {
    // setCopyCount and the encoded synced copies must agree on two copies, with indexes 0 and 1.
    // Each copy becomes one "Synced build · Copy n" section.
    auto row = h.addRow("geomancer");
    row->setCopyCount(2, BuildReadiness::notRated);
    row->syncedCopiesData = encodeSyncedCopies({{0, testing::fullyBuiltCopy(), true}, {1, testing::fullyBuiltCopy(), true}});
    // Saved before returning, so that a profile opened afterwards reads the row and its copies
    // from the store.
    h.store().save();
    return row;
}

TEST(ChampionProfileView, ShowsEverySectionOfACapturedChampionInOrder) {
    testing::StoreEnvironment h;
    addCapturedGeomancer(h);
    // A null parent makes the profile a top-level window. It is closed explicitly at the end of
    // the test.
    ChampionProfileView* profile = openChampionProfile(nullptr, h.env, "geomancer");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->windowTitle(), QStringLiteral("Geomancer"));
    EXPECT_GE(profile->minimumWidth(), 560);
    EXPECT_GE(profile->minimumHeight(), 540);
    // The full order: one synced build section per copy, then the aura, skills, teammates and
    // roster sections. This champion has no team context, so no team section leads the list.
    EXPECT_EQ(sectionHeaders(*profile),
              (QStringList{QStringLiteral("Synced build \u00B7 Copy 1"), QStringLiteral("Synced build \u00B7 Copy 2"),
                           QStringLiteral("Leader aura"), QStringLiteral("Skills"), QStringLiteral("Works with teammates"),
                           QStringLiteral("Your roster")}));

    EXPECT_EQ(textsOf(profile, QStringLiteral("profileName")), QStringList{QStringLiteral("Geomancer")});
    EXPECT_EQ(textsOf(profile, QStringLiteral("profileClassification")), QStringList{QStringLiteral("Epic \u00B7 Force \u00B7 Attack")});
    // The faction text is not pinned, only that exactly one such label exists.
    EXPECT_EQ(textsOf(profile, QStringLiteral("profileFaction")).size(), 1);
    EXPECT_EQ(textsOf(profile, QStringLiteral("skillName")),
              (QStringList{QStringLiteral("Tremor Staff"), QStringLiteral("Creeping Petrify"), QStringLiteral("Quicksand Grasp"),
                           QStringLiteral("Stoneguard")}));
    // Only the passive wears the badge; the cooldown is read out in words.
    const auto skills = profile->findChildren<QWidget*>(QStringLiteral("skillRow"));
    // The indexes below rely on skill rows being found in the order the skills are listed. The
    // passive is the fourth and last.
    ASSERT_EQ(skills.size(), 4);
    EXPECT_EQ(skills[3]->findChildren<QLabel*>(QStringLiteral("skillPassiveBadge")).size(), 1);
    EXPECT_EQ(skills[0]->findChildren<QLabel*>(QStringLiteral("skillPassiveBadge")).size(), 0);
    // The cooldown widget carries its value as an accessible sentence: "Cooldown 3 turns".
    EXPECT_EQ(skills[2]->findChild<QWidget*>(QStringLiteral("skillCooldown"))->accessibleName(), QStringLiteral("Cooldown 3 turns"));
    EXPECT_EQ(skills[2]->findChildren<QWidget*>(QStringLiteral("effectLine")).size(), 3);

    // The first copy is rated by hand, the second by its assessment, with the estimate's note.
    EXPECT_EQ(profile->findChildren<QWidget*>(QStringLiteral("profileEstimateNote")).size(), 1);
    // One equipped-gear block per synced copy, so two.
    EXPECT_EQ(profile->findChildren<QWidget*>(QStringLiteral("profileEquippedGear")).size(), 2);
    EXPECT_NE(profile->findChild<QWidget*>(QStringLiteral("rosterSummary")), nullptr);
    // The champion is on the roster, so the roster section shows the summary and has no Add
    // button.
    EXPECT_EQ(profile->findChild<QWidget*>(QStringLiteral("profileAddToRoster")), nullptr);
    // Without the roster section's detail screen there is nothing to edit the settings in.
    EXPECT_EQ(profile->findChild<QWidget*>(QStringLiteral("profileEditRosterSettings")), nullptr);
    ASSERT_NE(profile->findChild<QAbstractButton*>(QStringLiteral("profileReportDataError")), nullptr);
    profile->close();
}

// The rows a section shows: the children of the panel between its header and footer.
std::vector<const QWidget*> shownRows(const ListSection& section) {
    std::vector<const QWidget*> rows;
    // Only direct children of the section are walked. The header and footer are skipped, and each
    // remaining part is treated as a panel whose direct children are the rows.
    for (const QWidget* part : section.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (part == section.header() || part == section.footer()) continue;
        for (const QWidget* row : part->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (row->isVisibleTo(&section)) rows.push_back(row);
    }
    return rows;
}

// A row counts as blank unless some label or button in it is visible relative to the row and has
// non-empty text.
bool showsText(const QWidget& row) {
    for (const QLabel* label : row.findChildren<QLabel*>())
        if (label->isVisibleTo(&row) && !label->text().isEmpty()) return true;
    for (const QAbstractButton* button : row.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&row) && !button->text().isEmpty()) return true;
    return false;
}

// A copy captured without awakening, empowerment or relics, rated by its assessment.
TEST(ChampionProfileView, ACopyWithoutProgressionHasNoBlankRow) {
    testing::StoreEnvironment h;
    // The readiness is set to notRated, so the profile rates the copy by its assessment, which is
    // why the estimate note appears.
    auto row = h.addRow("acrizia");
    row->setReadiness(BuildReadiness::notRated, 0);
    raid::AccountChampion copy = testing::capturedCopy("a-1", "acrizia", 6, 60);
    copy.stats.hp = 30120;
    copy.stats.speed = 171;
    // An empty gear vector, so the gear group must still produce a row with text rather than an
    // empty one.
    copy.gear = std::vector<raid::AccountGear>{};
    row->syncedCopiesData = encodeSyncedCopies({{0, copy, true}});
    h.store().save();
    // The view is built directly here, not through openChampionProfile, and is destroyed at the
    // end of the test's scope.
    ChampionProfileView profile(*h.env.championDataset->champion("acrizia"), std::nullopt, h.env, nullptr);
    profile.show();
    const auto* section = profile.findChild<ListSection*>(QStringLiteral("profileSyncedBuild"));
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(profile.findChildren<QWidget*>(QStringLiteral("profileEstimateNote")).size(), 1);
    // The note's row, the stats, the gear group: nothing between the note and "HP".
    const auto rows = shownRows(*section);
    // Exactly three rows: the note, the stats and the gear group. Any extra empty row for missing
    // progression would raise the count.
    EXPECT_EQ(rows.size(), 3u);
    // The row's y position goes into the failure message so a blank row can be located.
    for (const QWidget* shown : rows) EXPECT_TRUE(showsText(*shown)) << "a blank row at y " << shown->y();
    // Only these four labels appear. No label is shown for awakening, empowerment or relics, which
    // this copy lacks.
    EXPECT_EQ(textsOf(section, QStringLiteral("buildRowLabel")),
              (QStringList{QStringLiteral("Rank / level"), QStringLiteral("Build readiness"), QStringLiteral("HP"),
                           QStringLiteral("Speed")}));
}

TEST(ChampionProfileView, ALongSkillNameTakesOneLineUnlessTheRowIsTooNarrow) {
    testing::StoreEnvironment h;
    const raid::Champion& acrizia = *h.env.championDataset->champion("acrizia");
    ChampionProfileView profile(acrizia, std::nullopt, h.env, nullptr);
    profile.show();
    testing::spin(5);
    const QLabel* name = nullptr;
    for (const QLabel* label : profile.findChildren<QLabel*>(QStringLiteral("skillName")))
        if (label->text() == QStringLiteral("Battlefield Domination")) name = label;
    ASSERT_NE(name, nullptr);
    const QFontMetrics metrics = name->fontMetrics();
    // The label's height with unlimited width, that is, its height when the name does not wrap.
    const int oneLine = name->heightForWidth(QWIDGETSIZE_MAX);
    // Less than two font line heights means the unwrapped name occupies a single line.
    EXPECT_LT(oneLine, 2 * metrics.height());
    // At the profile's own width the name is not wrapped: its laid-out height equals the one-line
    // height.
    EXPECT_EQ(name->height(), oneLine) << "at the profile's width of " << profile.width();
    EXPECT_GE(name->width(), metrics.horizontalAdvance(name->text()));
    const QWidget* cooldown = name->parentWidget()->findChild<QWidget*>(QStringLiteral("skillCooldown"));
    ASSERT_NE(cooldown, nullptr);
    // At least 4 pixels of gap between the name's right edge and the cooldown.
    EXPECT_GE(cooldown->x() - (name->x() + name->width()), 4);

    // A row without room for the line wraps the name and keeps the space before the cooldown.
    const auto skill = std::find_if(acrizia.skills.begin(), acrizia.skills.end(),
                                    [](const raid::Skill& s) { return s.name == "Battlefield Domination"; });
    ASSERT_NE(skill, acrizia.skills.end());
    SkillRow narrow(*skill);
    // Two thirds of the name's advance, for example 150 pixels gives 100. That is too narrow for
    // the name on one line, so it must wrap.
    const int width = metrics.horizontalAdvance(name->text()) * 2 / 3;
    // The row is sized with its own heightForWidth, so the wrapped name gets the height it asks
    // for.
    narrow.resize(width, narrow.heightForWidth(width));
    narrow.show();
    testing::spin(5);
    const QLabel* wrapped = narrow.findChild<QLabel*>(QStringLiteral("skillName"));
    // Two lines, with 2 pixels of tolerance for rounding in line heights.
    EXPECT_GE(wrapped->height(), 2 * oneLine - 2);
    const QWidget* narrowCooldown = narrow.findChild<QWidget*>(QStringLiteral("skillCooldown"));
    EXPECT_GE(narrowCooldown->x() - (wrapped->x() + wrapped->width()), 4);
    // The cooldown must still end inside the narrow row.
    EXPECT_LE(narrowCooldown->geometry().right(), narrow.width());
}

TEST(ChampionProfileView, AnUncapturedChampionWithoutAuraOrTraits) {
    testing::StoreEnvironment h;
    // Mikage has no aura; her profile off the roster has no synced builds and offers Add.
    ChampionProfileView profile(*h.env.championDataset->champion("lady_mikage"), std::nullopt, h.env, nullptr);
    // Without an aura there is no aura section, and with no roster row there are no synced build
    // sections.
    EXPECT_EQ(sectionHeaders(profile),
              (QStringList{QStringLiteral("Skills"), QStringLiteral("Works with teammates"), QStringLiteral("Your roster")}));
    EXPECT_NE(profile.findChild<QWidget*>(QStringLiteral("profileAddToRoster")), nullptr);

    // A copy of the catalogue entry is stripped of skills and traits. The dataset's own entry is
    // left untouched.
    raid::Champion bare = *h.env.championDataset->champion("lady_mikage");
    bare.skills.clear();
    bare.traits.reset();
    ChampionProfileView empty(bare, std::nullopt, h.env, nullptr);
    // The skills section stays, header and footer, without a skill.
    EXPECT_EQ(sectionHeaders(empty), (QStringList{QStringLiteral("Skills"), QStringLiteral("Your roster")}));
    for (const ListSection* section : empty.findChildren<ListSection*>())
        if (section->header()->text() == QStringLiteral("Skills")) {
            EXPECT_EQ(section->footer()->text(), kSkillsFooter);
        }
    // An unknown id yields no profile at all.
    EXPECT_EQ(openChampionProfile(nullptr, h.env, "no_such_champion"), nullptr);
}

TEST(ChampionProfileView, AddToRosterWritesTheRowAndAFailedSaveChangesNothing) {
    // A 50 ms busy timeout makes the save fail quickly while the write lock is held.
    testing::StoreEnvironment h({.busyTimeoutMilliseconds = 50});
    ChampionProfileView profile(*h.env.championDataset->champion("lady_mikage"), std::nullopt, h.env, nullptr);
    profile.show();
    {
        const auto writer = testing::holdWriteLock(h.file);   // another program is writing
        // The lock is held only for this block, so the click's save meets a busy store. The lock
        // is released at the closing brace.
        profile.findChild<QAbstractButton*>(QStringLiteral("profileAddToRoster"))->click();
    }
    auto* alert = profile.findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't update roster"));
    EXPECT_EQ(alert->informativeText().toStdString(), std::string(kStoreBusySentence));
    // Reopening the file shows that the failed save wrote no row.
    EXPECT_TRUE(RosterStore::open(h.file)->fetch<OwnedChampion>().empty());
    EXPECT_FALSE(profile.ownedRecord());
    alert->close();

    // The Add button is looked up again after the alert, rather than reusing the earlier pointer.
    ASSERT_TRUE(testing::waitUntil([&] { return profile.findChild<QAbstractButton*>(QStringLiteral("profileAddToRoster")); }));
    profile.findChild<QAbstractButton*>(QStringLiteral("profileAddToRoster"))->click();
    const auto stored = RosterStore::open(h.file)->fetch<OwnedChampion>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->championId, "lady_mikage");
    // The defaults of a newly added row: rank 6 and the "usable" readiness.
    EXPECT_EQ(stored[0]->rank, 6);
    EXPECT_EQ(stored[0]->readinessRawValue, "usable");
    EXPECT_DOUBLE_EQ(stored[0]->addedAt, 1'800'000'000);   // the services' clock
    // The roster section turns into the summary without a notice.
    ASSERT_TRUE(testing::waitUntil([&] { return profile.findChild<QWidget*>(QStringLiteral("rosterSummary")) != nullptr; }));
    // Waiting for the summary first, then for the button to go, tolerates the section being
    // rebuilt over more than one event-loop pass.
    EXPECT_TRUE(testing::waitUntil([&] { return profile.findChild<QWidget*>(QStringLiteral("profileAddToRoster")) == nullptr; }));
}

TEST(ChampionProfileView, TeamCardReasonsAndTheRosterSettingsSheet) {
    testing::StoreEnvironment h;
    auto row = h.addRow("geomancer");
    std::shared_ptr<OwnedChampion> asked;
    h.env.openRosterSettings = [&](QWidget* parent, const raid::Champion& champion, std::shared_ptr<OwnedChampion> r) {
        EXPECT_EQ(champion.id, "geomancer");
        asked = std::move(r);
        auto* sheet = new QDialog(parent);
        sheet->setObjectName(QStringLiteral("rosterChampionDetail"));
        sheet->open();
        return sheet;
    };
    using Kind = raid::Reason::Kind;
    // Two reasons are given, but only the first names this champion. The second, about Kael, must
    // not produce a line.
    ChampionProfileTeamContext team{"Hydra", "Geomancer",
                                    {{Kind::coverage, "decrease_def", "Geomancer", "Tremor Staff", raid::EffectKind::decreaseAccuracy},
                                     {Kind::coverage, "decrease_def", "Kael", "Shadow Strike", raid::EffectKind::decreaseDef}}};
    ChampionProfileView* profile = openChampionProfile(nullptr, h.env, "geomancer", team);
    ASSERT_NE(profile, nullptr);
    // A team context puts its section first, with the header formed from the team's name.
    EXPECT_EQ(sectionHeaders(*profile).front(), QStringLiteral("In this Hydra team"));
    const auto lines = profile->findChildren<QWidget*>(QStringLiteral("profileTeamLine"));
    ASSERT_EQ(lines.size(), 1);
    // Gathers the text of every label in the single team line, so the check does not depend on how
    // the line is split into labels.
    const QStringList texts = [&] {
        QStringList all;
        for (const QLabel* label : lines[0]->findChildren<QLabel*>()) all << label->text();
        return all;
    }();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const QString& t) { return t.startsWith(QStringLiteral("Geomancer's Tremor Staff")); }))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("Kael")));

    auto* edit = profile->findChild<QAbstractButton*>(QStringLiteral("profileEditRosterSettings"));
    ASSERT_NE(edit, nullptr);
    edit->click();
    // The hook received the same shared row object the environment stored, not a copy.
    EXPECT_EQ(asked, row);
    ASSERT_NE(profile->rosterSettingsSheet(), nullptr);
    profile->rosterSettingsSheet()->reject();
    // Rejecting the sheet clears the profile's reference to it.
    EXPECT_EQ(profile->rosterSettingsSheet(), nullptr);

    // The row removed elsewhere: the section offers Add again.
    h.store().remove(row);
    h.store().save();
    EXPECT_TRUE(testing::waitUntil([&] { return profile->findChild<QWidget*>(QStringLiteral("profileAddToRoster")) != nullptr; }));
    profile->doneButton()->click();
}

}  // namespace champion_profile_view_test
}  // namespace vq
