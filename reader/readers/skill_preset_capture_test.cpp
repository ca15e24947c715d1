// Saved skill presets: read from the fake game with the account, their file form, and the
// Clan Boss rotation presets made from them.
#include "reader/readers/skill_preset_capture.hpp"

#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/reader_error_testing.hpp"
#include "reader/testing/reader_fixtures.hpp"
#include "clanboss/rotation_skill_identities.hpp"

namespace raid::reader {
namespace skill_preset_capture_test {

using Capture = RaidSkillPresetCapture;

// Follows the same fields the reader uses to reach slot `slot` of the first preset in the fake
// game's list. List items start 32 bytes into their array, at 8 bytes per reference. The index
// counts raw positions, so a null slot still takes an index.
std::uint64_t slotOf(const fake::SampleGame& game, fake::FakeRemoteMemory& memory, int slot) {
    const std::uint64_t preset = memory.peek64(memory.peek64(game.built.field(game.built.presetList, "_items")) + 32);
    const std::uint64_t slots = memory.peek64(game.built.field(preset, "SkillPrioritiesSetups"));
    return memory.peek64(memory.peek64(game.built.field(slots, "_items")) + 32 + 8 * static_cast<std::uint64_t>(slot));
}

TEST(SkillPresetCapture, ReadsThePresetsOfTheChosenCopiesWithTheAccount) {
    fake::SampleGame game;
    RaidLiveReader reader(fake::readerOptions(game.connection));
    // Hero 12 keeps its own opener 1012 and its priorities. Hero 9 has no opener of its own and
    // one sequence with opener 1021. The records are compared whole, so an extra or reordered hero
    // fails the test.
    const Capture::Preset clanBoss{1,
                                   "Clan Boss",
                                   {{"raid-hero:12", 1012, {{"1011", "First"}, {"1012", "NotUsed"}}, {}},
                                    {"raid-hero:9", std::nullopt, {}, {{1021, {{"1021", "Second"}}}}}}};
    const Capture all = reader.captureSkillPresets();
    EXPECT_EQ(all.format, "velquarine_saved_skill_presets");
    // The sample account has three champions, and the presets below are filtered against their
    // ids.
    EXPECT_EQ(all.snapshot.champions.size(), 3u);
    // The preset of a hero the account does not have is left out; the empty slot is dropped.
    EXPECT_EQ(all.presets, std::vector<Capture::Preset>{clanBoss});
    // One chosen hero keeps the whole preset; an empty choice keeps none.
    EXPECT_EQ(reader.captureSkillPresets(std::set<std::string>{"raid-hero:9"}).presets, std::vector<Capture::Preset>{clanBoss});
    // An empty set leaves the capture's heroIDs empty, so no preset is selected.
    EXPECT_TRUE(reader.captureSkillPresets(std::set<std::string>{}).presets.empty());
}

// Each case damages one field of the sample game before the reader connects. It then checks the
// whole user-facing sentence, including the preset's 1-based place and readPreset's step name.
TEST(SkillPresetCapture, AFailureInsideAPresetSaysWhereInOneSentence) {
    const struct {
        const char* name;
        std::function<void(fake::SampleGame&, fake::FakeRemoteMemory&)> damage;
        std::string sentence;
    } cases[] = {
        {"a priority the game does not define",
         [](fake::SampleGame& g, fake::FakeRemoteMemory& m) {
             const std::uint64_t priorities = m.peek64(g.built.field(slotOf(g, m, 0), "PriorityBySkillId"));
             // Writes 9, which the case names as a priority the game does not define, into the
             // first dictionary entry of slot 0. readPriorities therefore refuses it during step
             // "hero opener/priorities".
             m.poke32(m.peek64(g.built.field(priorities, "_entries")) + 32 + 12, 9);
         },
         "RAID reader: saved preset 1, hero opener/priorities: unknown saved skill priority. Keeping the last successful "
         "capture."},
        {"an opener flag that is not a flag",
         [](fake::SampleGame& g, fake::FakeRemoteMemory& m) {
             const std::uint64_t sequences = m.peek64(g.built.field(slotOf(g, m, 2), "Sequences"));
             const std::uint64_t sequence = m.peek64(m.peek64(g.built.field(sequences, "_items")) + 32);
             // Slot 2's first sequence gets 2 in its StarterSkillId, which the case names as a
             // non-flag. The runtime rejects the read, and because that error is not a runtime
             // kind, its full description goes into the sentence.
             m.poke8(g.built.field(sequence, "StarterSkillId"), 2);
         },
         "RAID reader: saved preset 1, sequence opener/priorities: The reader rejected an invalid memory range. Keeping "
         "the last successful capture."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh game, so each kind of damage is tested alone.
        fake::SampleGame game;
        c.damage(game, game.connection->memory());
        RaidLiveReader reader(fake::readerOptions(game.connection));
        EXPECT_EQ(errorOf([&] { reader.captureSkillPresets(); }).errorDescription(), c.sentence);
    }
}

// The callback changes a priority between the two readSkillPresets passes, so the passes see
// different values and captureSkillPresets must report changingAccount.
TEST(SkillPresetCapture, PresetsThatDifferBetweenTheirTwoReadsAreAChange) {
    fake::SampleGame game;
    fake::FakeRemoteMemory& memory = game.connection->memory();
    const std::uint64_t priorities = memory.peek64(game.built.field(slotOf(game, memory, 0), "PriorityBySkillId"));
    const std::uint64_t entries = memory.peek64(game.built.field(priorities, "_entries")) + 32;
    bool changed = false;
    // Right after the first read of the entries (with their array's header, or alone),
    // "First" becomes "Second".
    memory.setAfterRead([&](std::uint64_t, std::uint64_t address) {
        // `changed` limits the edit to the first matching read, so the second pass sees a stable
        // but different value.
        if ((address == entries || address + 32 == entries) && !changed) {
            changed = true;
            memory.poke32(entries + 12, 3);
        }
    });
    RaidLiveReader reader(fake::readerOptions(game.connection));
    EXPECT_EQ(errorOf([&] { reader.captureSkillPresets(); }), ReaderError::changingAccount());
}

TEST(SkillPresetCapture, TheFileFormRoundTripsWithinItsLimitBothWays) {
    fake::SampleGame game;
    RaidLiveReader reader(fake::readerOptions(game.connection));
    Capture capture = reader.captureSkillPresets();
    // A preset with no heroes and an empty name is appended to show that both survive the round
    // trip.
    capture.presets.push_back({2, "", {}});
    const std::string bytes = encodeSkillPresetFile(capture);
    // Sorted members, no opener member for a hero without one, the empty name kept.
    EXPECT_NE(bytes.find(R"({"heroes":[{"instanceID":"raid-hero:12","openerSkillID":1012,"priorities":{"1011":"First","1012":"NotUsed"},"sequences":[]},{"instanceID":"raid-hero:9","priorities":{},"sequences":[{"openerSkillID":1021,"priorities":{"1021":"Second"}}]}],"id":1,"name":"Clan Boss"},{"heroes":[],"id":2,"name":""}])"),
              std::string::npos);
    EXPECT_TRUE(bytes.starts_with(R"({"format":"velquarine_saved_skill_presets","presets":[)"));
    // Decoding the written bytes gives back an equal capture, snapshot included.
    EXPECT_EQ(decodeSkillPresetFile(bytes, fake::kNow), capture);

    const std::string tooLarge = "The saved skill preset file is too large.";
    Capture huge = capture;
    // A single key as long as the whole limit pushes the encoded text past it, so encoding must
    // throw with the shared message.
    huge.presets[0].heroes[0].priorities[std::string(kSkillPresetFileSizeLimit, '7')] = "First";
    EXPECT_THROW(
        {
            try {
                encodeSkillPresetFile(huge);
            } catch (const AccountSnapshotError& e) {
                EXPECT_EQ(std::string(e.what()), tooLarge);
                throw;
            }
        },
        AccountSnapshotError);
    // Spaces pad the file to exactly the limit. JSON whitespace does not change the decoded
    // capture, which shows the limit is inclusive.
    std::string padded = bytes + std::string(kSkillPresetFileSizeLimit - bytes.size(), ' ');
    EXPECT_EQ(decodeSkillPresetFile(padded, fake::kNow), capture);
    // One byte more is refused before parsing.
    padded += ' ';
    EXPECT_THROW(decodeSkillPresetFile(padded, fake::kNow), AccountSnapshotError);
}

AccountChampion copyOf(std::string instanceID, std::string championID, std::vector<std::int64_t> skills) {
    AccountChampion copy;
    copy.instanceID = std::move(instanceID);
    copy.championID = std::move(championID);
    // An empty `skills` leaves mainFormActiveSkillIDs at its default instead of setting an empty
    // list.
    if (!skills.empty()) copy.mainFormActiveSkillIDs = std::move(skills);
    return copy;
}

struct Team {
    std::vector<AccountChampion> copies;
    std::vector<Capture::Hero> heroes;
};

Team fiveCopies() {
    Team team;
    for (int i = 1; i <= 5; ++i) {
        const std::string id = "raid-hero:" + std::to_string(i);
        // Copy i gets game skills i*10+1 through i*10+4 (copy 2 gets 21 to 24), plus a hero record
        // with the same id and no saved settings. Each test then changes only what it examines.
        team.copies.push_back(copyOf(id, "champion_" + std::to_string(i), {i * 10 + 1, i * 10 + 2, i * 10 + 3, i * 10 + 4}));
        team.heroes.push_back({id, std::nullopt, {}, {}});
    }
    return team;
}

TEST(RotationPresets, PrioritiesRankedThenTheOtherSkillsFromTheLast) {
    Team team = fiveCopies();
    // Hero 1 has 13 First and 12 Second. The ranked skills give a3, a2, and the rest from the last
    // give a4, a1. The Auto set is the remaining a1 and a4.
    team.heroes[0].priorities = {{"12", "Second"}, {"13", "First"}};
    // Hero 2: 21 NotUsed disables a1, 99 lies outside the main form and is skipped, and 22 Default
    // ranks nothing. With nothing ranked, all four skills follow from the last, a1 included even
    // though it is disabled.
    team.heroes[1].priorities = {{"21", "NotUsed"}, {"99", "NotUsed"}, {"22", "Default"}};
    // Skill 23 maps to a3, as the opener check below expects.
    team.heroes[1].openerSkillID = 23;
    const auto presets = rotationPresets(team.copies, team.heroes, 0, false);
    const ClanBossRotation::Preset& first = presets.at("raid-hero:1");
    EXPECT_EQ(first.priorities, (std::vector<std::string>{"a3", "a2", "a4", "a1"}));
    EXPECT_TRUE(first.disabled.empty());
    EXPECT_EQ(first.defaultAutoSkills, (std::vector<std::string>{"a1", "a4"}));
    EXPECT_FALSE(first.opener);
    EXPECT_TRUE(first.delays.empty());
    // A skill switched off outside the main form is ignored.
    const ClanBossRotation::Preset& second = presets.at("raid-hero:2");
    EXPECT_EQ(second.disabled, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(second.priorities, (std::vector<std::string>{"a4", "a3", "a2", "a1"}));
    EXPECT_EQ(second.defaultAutoSkills, (std::vector<std::string>{"a2", "a3", "a4"}));
    EXPECT_EQ(second.opener, "a3");
}

TEST(RotationPresets, SequencesReplaceAHerosOwnSettings) {
    Team team = fiveCopies();
    // Sequence 0 has opener 11 and 14 First. It replaces the hero's own opener 12, giving opener
    // a1 and a4 first.
    team.heroes[0].sequences = {{11, {{"14", "First"}}}};
    team.heroes[0].openerSkillID = 12;
    const auto presets = rotationPresets(team.copies, team.heroes, 0, false);
    EXPECT_EQ(presets.at("raid-hero:1").opener, "a1");
    EXPECT_EQ(presets.at("raid-hero:1").priorities.front(), "a4");
    // Past the last sequence of a hero that has them; heroes without keep their own.
    EXPECT_THROW(rotationPresets(team.copies, team.heroes, 1, false), AccountSnapshotError);
    team.heroes[0].sequences.clear();
    // Without sequences the index is ignored, and the hero's own opener 12 gives a2.
    EXPECT_EQ(rotationPresets(team.copies, team.heroes, 1, false).at("raid-hero:1").opener, "a2");
}

TEST(RotationPresets, RefusesWhatDoesNotFitFiveExactCopies) {
    const struct {
        const char* name;
        std::function<void(Team&)> change;
        std::string sentence;
    } cases[] = {
        {"four copies", [](Team& t) { t.copies.pop_back(); }, "Choose a saved preset for these five exact copies."},
        {"a copy twice", [](Team& t) { t.copies[4] = t.copies[0]; }, "Choose a saved preset for these five exact copies."},
        {"a preset of other copies", [](Team& t) { t.heroes[4].instanceID = "raid-hero:77"; },
         "Choose a saved preset for these five exact copies."},
        {"a copy without main-form skills", [](Team& t) { t.copies[2].mainFormActiveSkillIDs.reset(); },
         "champion_3: main-form skill identities are missing. Use a fresh capture."},
        {"a first priority outside the main form", [](Team& t) { t.heroes[0].priorities = {{"99", "First"}}; },
         "A prioritized skill is outside the supported main form."},
        {"an opener outside the main form", [](Team& t) { t.heroes[0].openerSkillID = 99; },
         "The saved opener requires an unsupported form."},
        {"a sequence that is not there", [](Team& t) { t.heroes[1].sequences = {{std::nullopt, {}}}; },
         "This saved sequence is absent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Team team = fiveCopies();
        c.change(team);
        try {
            // Every case converts at index 1. That index is harmless for heroes without sequences,
            // and absent for the one hero given a single sequence.
            rotationPresets(team.copies, team.heroes, 1, false);
            ADD_FAILURE() << "no refusal";
        } catch (const AccountSnapshotError& e) {
            EXPECT_EQ(std::string(e.what()), c.sentence);
        }
    }
}

TEST(RotationPresets, TheReviewedTeamOpensAsItHistoricallyDid) {
    Team team;
    for (const char* champion : {"vault_keeper_wixwell", "lady_mikage", "acrizia", "mad_hatter", "geomancer"}) {
        // These are the five reviewed champions with no saved settings. Wixwell and Lady Mikage
        // get a3 from the historical defaults, and Acrizia gets no opener.
        team.copies.push_back(copyOf(std::string("raid-hero:") + champion, champion, {}));
        team.heroes.push_back({team.copies.back().instanceID, std::nullopt, {}, {}});
    }
    auto presets = rotationPresets(team.copies, team.heroes, 0, false);
    EXPECT_EQ(presets.at("raid-hero:vault_keeper_wixwell").opener, "a3");
    EXPECT_EQ(presets.at("raid-hero:lady_mikage").opener, "a3");
    EXPECT_FALSE(presets.at("raid-hero:acrizia").opener);
    // Forced, Wixwell opens with a3 even against his saved opener.
    team.heroes[0].openerSkillID = reviewedMainFormSkillIDs("vault_keeper_wixwell")->front();
    EXPECT_EQ(rotationPresets(team.copies, team.heroes, 0, false).at("raid-hero:vault_keeper_wixwell").opener, "a1");
    EXPECT_EQ(rotationPresets(team.copies, team.heroes, 0, true).at("raid-hero:vault_keeper_wixwell").opener, "a3");
}

}  // namespace skill_preset_capture_test
}  // namespace raid::reader
