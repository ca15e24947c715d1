/*
 * Saves the Teams screens from one Clan Boss fixture that imports 60 synced copies and keeps the
 * recommendation engine's first team. Its first eight roster champions at most feed the encounter
 * sheets; the arena screens use the shipped catalogue alone. The battle record sheets write
 * attempts and ratings into the fixture's own store, so the history picture depends on the fresh
 * sheets having been saved before that. Share cards follow for Clan Boss, for three more contents
 * each with its own fixture and its own recommendation run, and for teams picked by name to test
 * long names.
 */
#include "gallery/teams_gallery.hpp"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "recommendations/recommendation_request.hpp"
#include "recommendations/recommendation_run.hpp"
#include "teams/arena_opponent_views.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/encounter_settings_view.hpp"
#include "teams/form_rows.hpp"
#include "teams/team_share_image.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq::gallery {

namespace {

// A synced roster of 60 copies and the engine's top team for one content, with its request.
struct GalleryTeam {
    // Owns the store the copies are imported into; the battle record sheets later write into it
    // too.
    testing::StoreFolder folder;
    RecommendationRequest request;
    raid::TeamRecommendation team;
    raid::TeamBattleSetup setup;

    // Imports, builds the catalogue index, makes the request in upgrade-planning mode, runs it and
    // keeps the first team and its battle setup.
    explicit GalleryTeam(raid::GameContent content) {
        const auto& catalogue = testing::shippedCatalogue();
        testing::importCatalogueCapture(folder.store, *catalogue, 60);
        const CatalogueIndex index(*catalogue);
        // Planning upgrades puts the generated copies, which carry no readiness, into the pool.
        RecommendationSettings settings;
        settings.planningMode = raid::TeamPlanningMode::planUpgrades;
        request = makeRecommendationRequest(content, folder.store.fetch<OwnedChampion>(), index, {}, settings, {});
        // Force affinity only for contents with a boss affinity; all others run with none.
        const std::optional<raid::Affinity> affinity =
            raid::hasBossAffinity(content) ? std::optional(raid::Affinity::force) : std::nullopt;
        const RecommendationRunOutput output = runRecommendation(request, index, affinity, {});
        // When the engine returns no team, team stays default-constructed and the setup is still
        // built from it.
        if (!output.result.teams.empty()) team = output.result.teams.front();
        setup = request.battleSetup(team, affinity, {});
    }
};

// setText does not emit textEdited in Qt, so the signal is sent by hand to run the sheet's
// handlers as a typed entry would.
void typeInto(QWidget& sheet, const char* name, const QString& text) {
    auto* field = testing::find<QLineEdit>(&sheet, QString::fromLatin1(name));
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

void saveEncounterSheets(const SaveScreen& save, const std::vector<raid::Champion>& roster) {
    {
        raid::EncounterContext stored;
        stored.goal = raid::SelectionGoal::damage;
        stored.bossSpeed = 190;
        // Only the first roster champion gets a stored preset, and only when the roster is not
        // empty.
        if (!roster.empty()) stored.presets[roster.front().id] = raid::BattleSkillPreset::make({3}, {2, 1}, 2, {{2, 4}});
        EncounterSettingsView sheet(nullptr, raid::GameContent::clanBoss, roster, stored, nullptr);
        save(sheet, QStringLiteral("teams-encounter-clan-boss"), {680, 900});
    }
    {
        raid::EncounterContext stored;
        stored.hydraDifficulty = raid::HydraDifficulty::brutal;
        stored.rotation = "Week 3";
        EncounterSettingsView sheet(nullptr, raid::GameContent::hydra, {}, stored, nullptr);
        // click() flips each head's checkbox and sends its signals, so the sheet reacts as to a
        // user's click.
        for (const char* head : {"decay", "wrath"})
            testing::find<QCheckBox>(&sheet, QStringLiteral("hydraHeadActive-") + QString::fromLatin1(head))->click();
        save(sheet, QStringLiteral("teams-encounter-hydra"), {680, 1100});
    }
    {
        EncounterSettingsView sheet(nullptr, raid::GameContent::fireKnight, {}, {}, nullptr);
        typeInto(sheet, "encounterStage", QStringLiteral("21"));
        // A word rather than digits goes into this field before the sheet is applied.
        typeInto(sheet, "encounterShieldHits", QStringLiteral("two"));
        save(sheet, QStringLiteral("teams-encounter-fire-knight"), {680, 760});
        // The sheet is shown before apply so that any alert it raises has a shown parent; the
        // alert is saved at its own size hint only if one came up.
        sheet.show();
        sheet.apply();
        if (sheet.alert()) save(*sheet.alert(), QStringLiteral("teams-encounter-alert"), sheet.alert()->sizeHint());
    }
}

void saveArenaScreens(const SaveScreen& save) {
    const auto& catalogue = testing::shippedCatalogue();
    {
        ArenaOpponentPickerView picker(nullptr, catalogue, {}, nullptr);
        save(picker, QStringLiteral("teams-arena-picker"), {600, 640});
    }
    // Indexes 10, 47, 84, 121 and so on in steps of 37 until four distinct ids are held or the
    // catalogue ends; the set keeps them unique and sorted by id.
    std::set<std::string> four;
    for (std::size_t i = 10; i < catalogue->champions.size() && four.size() < 4; i += 37)
        four.insert(catalogue->champions[i].id);
    {
        ArenaOpponentPickerView picker(nullptr, catalogue, four, nullptr);
        save(picker, QStringLiteral("teams-arena-picker-four"), {600, 640});
    }
    {
        // Empty card with callbacks that do nothing; the second card gets the same chosen four.
        ArenaOpponentCard empty({}, [] {}, [] {});
        save(empty, QStringLiteral("teams-arena-card-empty"), {560, 110});
        std::vector<raid::Champion> chosen;
        // Dereferenced without a check; each id was taken from the same catalogue.
        for (const std::string& id : four) chosen.push_back(*catalogue->champion(id));
        ArenaOpponentCard card(std::move(chosen), [] {}, [] {});
        save(card, QStringLiteral("teams-arena-card"), {560, 180});
    }
}

void saveBattleRecordSheets(const SaveScreen& save, AppServices services, GalleryTeam& clanBoss) {
    // Built on the Clan Boss fixture's context, so records saved here land in that fixture's
    // store.
    AppEnvironment env{testing::shippedCatalogue(), clanBoss.folder.context, services};
    {
        TeamBattleRecordView sheet(nullptr, env, clanBoss.setup);
        save(sheet, QStringLiteral("teams-battle-record-new"), {680, 1500});
    }
    {
        // A battle that did not complete asks for its reason, and "Goal met" turns to "No".
        TeamBattleRecordView sheet(nullptr, env, clanBoss.setup);
        // setCurrentIndex does not emit activated in Qt, so the signal is sent by hand for the
        // sheet's user-choice handler to run.
        testing::find<QComboBox>(&sheet, QStringLiteral("battleGoalMet"))->setCurrentIndex(1);
        Q_EMIT testing::find<QComboBox>(&sheet, QStringLiteral("battleGoalMet"))->activated(1);
        // The outcome is changed without emitting activated.
        testing::find<QComboBox>(&sheet, QStringLiteral("battleOutcome"))->setCurrentIndex(1);
        save(sheet, QStringLiteral("teams-battle-record-failed"), {680, 1500});
    }
    {
        // Growing fields holding one line, three lines and a line that wraps, none scrolling.
        TeamBattleRecordView sheet(nullptr, env, clanBoss.setup);
        testing::find<GrowingTextField>(&sheet, QStringLiteral("battleGoal"))->setText(QStringLiteral("Most damage"));
        testing::find<GrowingTextField>(&sheet, QStringLiteral("battleEncounter"))
            ->setText(QStringLiteral("UNM\nForce rotation\nBoss below half HP"));
        testing::find<GrowingTextField>(&sheet, QStringLiteral("battlePresets"))
            ->setText(QStringLiteral("Speed preset on every champion, the leader opens with the decrease defense skill, "
                                     "the healer's second skill held until the boss stuns twice"));
        save(sheet, QStringLiteral("teams-battle-record-filled"), {680, 1500});
    }
    // Two saved attempts (the newer expanded), one that no longer reads, and an older rating.
    const auto record = [&](double at, const char* goal, const char* damage, raid::TeamBattleEvidence::Outcome outcome) {
        BattleRecordForm form = BattleRecordForm::make(clanBoss.setup, at);
        form.goal = goal;
        form.damage = damage;
        form.bossTurns = "50";
        form.setOutcome(outcome);
        form.failureReason = outcome == raid::TeamBattleEvidence::Outcome::completed ? "" : "Healer died on turn 12";
        form.encounterNote = "UNM, force rotation";
        form.fullAuto = BattleAnswer::yes;
        form.confirmedSetup = true;
        if (!form.saveAttempt(clanBoss.folder.store))
            std::fprintf(stderr, "gallery: the battle record was not saved: %s\n", form.error.value_or("").c_str());
    };
    record(1754000000, "Most damage", "41.25", raid::TeamBattleEvidence::Outcome::completed);
    // Later than the first attempt, failed by strategy and with no damage.
    record(1754090000, "One key", "", raid::TeamBattleEvidence::Outcome::strategyFailed);
    const auto saved = clanBoss.folder.store.fetch<TeamFeedback>();
    // Without a saved attempt there is nothing to copy, so the history picture and its alert are
    // skipped.
    if (saved.empty()) return;
    // A copy of the first saved feedback, its evidence now only a format tag, and an earlier time.
    auto damaged = std::make_shared<TeamFeedback>(*saved.front());
    damaged->battleEvidenceData = "{\"format\": \"velquarine_team_battle_evidence\"}";
    damaged->recordedAt = 1753000000;
    clanBoss.folder.store.insert(damaged);
    // A plain rating entry for the same members with the oldest time of all.
    clanBoss.folder.store.insert(std::make_shared<TeamFeedback>(TeamFeedback::make(
        clanBoss.setup.content, damaged->memberChampionIDs, 1, 1752000000)));
    clanBoss.folder.store.save();
    {
        TeamBattleRecordView sheet(nullptr, env, clanBoss.setup);
        // Expands the history's first attempt only when it carries readable evidence.
        if (!sheet.history().attempts.empty())
            if (const auto evidence = sheet.history().attempts.front()->battleEvidence())
                sheet.toggleAttempt(evidence->id);
        save(sheet, QStringLiteral("teams-battle-record-history"), {680, 1300});
        sheet.show();
        // The fresh sheet has no goal yet, so this save is expected to bring up an alert, saved
        // only if it exists.
        sheet.saveAttempt();   // no goal yet
        if (sheet.alert()) save(*sheet.alert(), QStringLiteral("teams-battle-record-alert"), sheet.alert()->sizeHint());
    }
}

void saveShareCard(const SaveScreen& save, const QString& name, raid::GameContent content,
                   const raid::TeamRecommendation& team) {
    // The share image is shown in a label and saved at the image's own size.
    const QImage image = TeamShareImage{content, team}.image();
    QLabel label;
    label.setPixmap(QPixmap::fromImage(image));
    save(label, name, image.size());
}

// The catalogue's long names side by side: Aox the Rememberer and the longest names with a
// blank, and one long name without, in five columns and in six.
raid::TeamRecommendation longNamesTeam(std::size_t members) {
    raid::TeamRecommendation team =
        testing::teamNamed({"Aox the Rememberer", "Baroth the Bloodsoaked", "Vault Keeper Wixwell", "Knight-Errant",
                            "Nogdar the Headhunter", "Lydia the Deathsiren"});
    // Trims to the requested count and never grows past the six names given.
    team.members.resize(std::min(members, team.members.size()));
    return team;
}

}  // namespace

void saveTeamsScreens(const SaveScreen& save, AppServices services) {
    GalleryTeam clanBoss(raid::GameContent::clanBoss);
    // At most the first eight champions of the request's roster; the cast to long is for the
    // iterator arithmetic.
    std::vector<raid::Champion> roster(clanBoss.request.roster.begin(),
                                       clanBoss.request.roster.begin() + long(std::min<std::size_t>(8, clanBoss.request.roster.size())));
    saveEncounterSheets(save, roster);
    saveArenaScreens(save);
    saveBattleRecordSheets(save, services, clanBoss);
    saveShareCard(save, QStringLiteral("teams-share-card-clan-boss"), raid::GameContent::clanBoss, clanBoss.team);
    // Each content here builds its own fixture, so each runs a new import and recommendation.
    for (const auto& [content, name] : {std::pair{raid::GameContent::hydra, "teams-share-card-hydra"},
                                        std::pair{raid::GameContent::arenaOffense, "teams-share-card-arena-offense"},
                                        std::pair{raid::GameContent::dragon, "teams-share-card-dragon"}}) {
        const GalleryTeam family(content);
        saveShareCard(save, QString::fromLatin1(name), content, family.team);
    }
    saveShareCard(save, QStringLiteral("teams-share-card-long-names"), raid::GameContent::clanBoss, longNamesTeam(5));
    saveShareCard(save, QStringLiteral("teams-share-card-long-names-six"), raid::GameContent::hydra, longNamesTeam(6));
    // Long single words beside short names in six columns: each name takes its own size, the
    // short ones their full size, and only a word too wide even at the smallest is cut.
    saveShareCard(save, QStringLiteral("teams-share-card-long-words-six"), raid::GameContent::hydra,
                  testing::teamNamed({"Aox the Rememberer", "Baroth the Bloodsoaked", "Heartpiercer",
                                      "Nogdar the Headhunter", "Tracker", "Yannica"}));
}

}  // namespace vq::gallery
