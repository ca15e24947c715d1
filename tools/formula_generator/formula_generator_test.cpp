/*
 * Tests the generator end to end on a small data folder in a temporary directory, and the
 * shield-text reader on its own. The fixture writes three detail files and a one-entry overlay in
 * SetUp. A test that needs another overlay calls writeOverlay before generate, which replaces the
 * whole champions list. Table checks parse formulasText with the program's loader, so they see
 * what the resource's reader sees. The last test compares a fresh regeneration with the committed
 * resource, and skips when the data folder is absent.
 */
#include "formula_generator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "clanboss/clan_boss_formulas.hpp"
#include "shield_text.hpp"
#include "testing/testing.hpp"

namespace formulagen {
namespace formula_generator_test {

namespace fs = std::filesystem;
using raid::ClanBossFormulas;

// Binary mode compares line endings byte for byte against the generated text.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parent folders are created first, so champion-details files can be written into a fresh folder.
void writeAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each case pairs a description with the expected result. Shields sized by the recipient's HP or
// by the damage dealt must give nothing, and so must text where the sentence holding "[Shield]"
// has no size.
TEST(ShieldText, ReadsShieldsSizedByTheCastersOwnStat) {
    const struct {
        const char* text;
        std::optional<ShieldSize> size;
    } cases[] = {
        {"Places a [Shield] buff on all allies equal to 15% of this Champion’s MAX HP for 2 turns.", ShieldSize{"maxHP", 0.15}},
        {"Places a [Shield] buff equal to 30% MAX HP on this Champion for 2 turns.", ShieldSize{"maxHP", 0.3}},
        {"Places a [Shield] buff on this Champion equal to 20% of their MAX HP for 3 turns.", ShieldSize{"maxHP", 0.2}},
        {"Places a [Shield] buff on all allies equal to 12.5% of this Champion's DEF for 2 turns.", ShieldSize{"defense", 0.125}},
        // Sized by the recipient or by the damage: no caster formula.
        {"Places a [Shield] buff on all allies for 2 turns equal to 20% of their MAX HP.", std::nullopt},
        {"Places a [Shield] buff on this Champion equal to 30% of the damage inflicted for 3 turns.", std::nullopt},
        {"Attacks 1 enemy. Heals this Champion by 15% of their MAX HP.", std::nullopt},
        // The Shield's sentence is the one that counts.
        {"Attacks 1 enemy. Places a [Shield] buff on this Champion. Heals by an amount equal to 10% of this Champion's MAX HP.",
         std::nullopt},
    };
    // SCOPED_TRACE names the description of any failing case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shieldSize(c.text), c.size);
    }
}

// A data folder of three champions in the public data's own form, and an overlay.
class FormulaGeneratorFixture : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so data is built from root after root exists.
    raid::testing::TemporaryDirectory root{"formulagen"};
    fs::path data = root / "data";

    void SetUp() override {
        writeAll(data / "README.md", "Source: commit c3fe7238adbade5fc16a4f7c4f33ba0d83201c90\n(package version 4.10.1)\n");
        // Nobody is not in this list, so it has no type id and is left out with a note.
        writeAll(data / "champions-by-id.json",
                 R"([{"key": "Warden", "name": "Warden", "id": "100"}, {"key": "Cut_Off", "name": "Cut Off", "id": "110"}])");
        // Warden covers four cases in order: an attack with a 40% removal and a +10% book, a
        // shield, a passive and an aura. That gives ids 1001 to 1003, and none for the aura.
        writeAll(data / "champion-details/Warden.json", R"({
  "name": "Warden", "id": "Warden",
  "skills": [
    {"cd": 0, "abilityname": "Deathmark", "damageMultiplier": "3.5 DEF",
     "description": "Attacks 1 enemy. Has a 40% chance of removing all buffs from the target.",
     "books": ["Level 2: Buff/Debuff Chance +10%"]},
    {"cd": 4, "abilityname": "Shield Wall", "damageMultiplier": "",
     "description": "Places a [Shield] buff on all allies equal to 20% of this Champion’s MAX HP for 2 turns."},
    {"cd": 0, "passive": true, "abilityname": "Stalwart", "description": "Increases this Champion's DEF by 10%."},
    {"cd": 0, "abilityname": "Aura", "description": "Increases Ally RESIST in all Battles by 40."}
  ]})");
        // Cut Off has a three-hit Swing with an ENEMY MAX HP term, and Rage with the unreadable "?
        // ATK", which becomes a note and leaves no formula for 1102.
        writeAll(data / "champion-details/Cut_Off.json", R"({
  "name": "Cut Off", "id": "Cut_Off",
  "skills": [
    {"cd": 0, "abilityname": "Swing", "damageMultiplier": "2 ATK + 0.1 ENEMY MAX HP", "description": "Attacks 1 enemy 3 times."},
    {"cd": 3, "abilityname": "Rage", "damageMultiplier": "? ATK", "description": "Attacks all enemies."}
  ]})");
        writeAll(data / "champion-details/Nobody.json", R"({"name": "Nobody", "id": "Nobody", "skills": []})");
        // The overlay adds a champion the data lacks, with a lifesteal field the generator never
        // writes itself, which passes through unchanged.
        writeOverlay(R"({"id": "newcomer", "source": "a public guide", "skillIDs": [9001],
                         "skills": {"9001": {"hits": [{"attack": 4}], "lifesteal": 0.3}}})");
    }

    // The entries go inside a fixed header with revision 2 and game version 11.90.1.
    void writeOverlay(const std::string& entries) {
        writeAll(root / "overlay.json", R"({"revision": 2, "gameVersion": "11.90.1", "champions": [)" + entries + "]}");
    }

    GeneratedFormulas generate() { return generateFormulas(data, root / "overlay.json"); }
};

TEST_F(FormulaGeneratorFixture, BuildsTheTableFromTheDataAndTheOverlay) {
    const GeneratedFormulas generated = generate();
    const auto table = ClanBossFormulas::parse(formulasText(generated.document));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->gameVersion, "11.90.1");

    // Skill ids: type id × 10 + the place; the listed aura is no skill.
    const auto* warden = table->champion("warden");
    ASSERT_NE(warden, nullptr);
    EXPECT_EQ(warden->skillIDs, (std::vector<std::int64_t>{1001, 1002}));
    EXPECT_EQ(warden->passiveIDs, std::vector<std::int64_t>{1003});
    EXPECT_EQ(warden->skill(1001)->hits, (std::vector<ClanBossFormulas::Hit>{{0, 3.5, 0, 0, 1}}));
    EXPECT_EQ(warden->skill(1001)->removeBuffChance, 0.5);   // 40% plus a 10% book
    EXPECT_TRUE(warden->skill(1002)->hits.empty());
    EXPECT_EQ(warden->skill(1002)->shield, (ClanBossFormulas::Shield{raid::ClanBossRotation::ShieldStat::maxHP, 0.2}));

    const auto* cutOff = table->champion("cut_off");
    ASSERT_NE(cutOff, nullptr);
    EXPECT_EQ(cutOff->skill(1101)->hits, (std::vector<ClanBossFormulas::Hit>{{2, 0, 0, 0.1, 3}}));
    EXPECT_EQ(cutOff->skill(1102), nullptr);   // its formula is unknown
    EXPECT_EQ(cutOff->skillIDs, (std::vector<std::int64_t>{1101, 1102}));

    EXPECT_EQ(table->champion("newcomer")->skill(9001)->lifesteal, 0.3);
    EXPECT_EQ(table->champion("nobody"), nullptr);

    // Three entries (warden, cut_off, newcomer) are written; warden and newcomer are complete.
    // (4000 + 3) / 6 gives 667, shown as 66.7.
    EXPECT_EQ(generated.coverage.champions, 3u);
    EXPECT_EQ(generated.coverage.complete, 2u);
    EXPECT_EQ(coverageLine(generated.coverage), "Complete formula tables: 2 of 3 champions (66.7 %)");
    EXPECT_THAT(generated.notes, ::testing::Contains(::testing::HasSubstr("cut_off: Rage (1102): damage formula")));
    EXPECT_THAT(generated.notes, ::testing::Contains("nobody: left out, the data gives no type id"));

    // Deterministic: the same inputs give the same bytes.
    EXPECT_EQ(formulasText(generate().document), formulasText(generated.document));
}

// This overlay replaces the newcomer one, so only warden and cut_off are written. With 1102 filled
// in, both are complete.
TEST_F(FormulaGeneratorFixture, OverlayCorrectsSkillsOneByOne) {
    writeOverlay(R"({"id": "cut_off", "source": "reworked since the data", "skills": {"1102": {"hits": [{"attack": 1.1, "count": 2}]}}})");
    const GeneratedFormulas generated = generate();
    const auto table = ClanBossFormulas::parse(formulasText(generated.document));
    ASSERT_TRUE(table);
    const auto* cutOff = table->champion("cut_off");
    EXPECT_EQ(cutOff->skill(1102)->hits, (std::vector<ClanBossFormulas::Hit>{{1.1, 0, 0, 0, 2}}));
    EXPECT_EQ(cutOff->skill(1101)->hits.front().count, 3);   // untouched
    EXPECT_EQ(generated.coverage.complete, 2u);
}

// The first two cases show owners named in map order. The last two pass the overlay's own checks
// and are caught only when the finished document is parsed back.
TEST_F(FormulaGeneratorFixture, RefusesWhatWouldBreakTheTable) {
    const struct {
        const char* name;
        const char* overlay;
        const char* message;
    } cases[] = {
        {"id claimed twice", R"({"id": "thief", "source": "x", "skillIDs": [1001], "skills": {}})",
         "game skill id 1001 is claimed by both \"thief\" and \"warden\""},
        {"passive id claimed twice", R"({"id": "thief", "source": "x", "passiveIDs": [1101], "skills": {}})",
         "game skill id 1101 is claimed by both \"cut_off\" and \"thief\""},
        {"no source", R"({"id": "thief", "source": "", "skills": {}})", "\"thief\" has no source"},
        {"hit count above 100", R"({"id": "thief", "source": "x", "skills": {"7": {"hits": [{"count": 101}]}}})",
         "the generated table does not load"},
        {"skill without hits", R"({"id": "thief", "source": "x", "skills": {"7": {}}})", "the generated table does not load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeOverlay(c.overlay);
        // Each case rewrites the overlay first, so no case builds on an earlier one.
        EXPECT_THAT([&] { generate(); }, ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr(c.message)));
    }
}

TEST(CommittedFormulaTable, MatchesARegenerationFromTheData) {
    const fs::path source = VQ_SOURCE_DIR;
    // VQ_RAID_DATA points elsewhere when the sources are not checked out beside shared/.
    const char* override = std::getenv("VQ_RAID_DATA");
    // An empty VQ_RAID_DATA is treated as unset.
    const fs::path data = override && *override ? fs::path(override) : source / ".." / "shared" / "data" / "raid-data";
    if (!fs::is_directory(data / "champion-details"))
        GTEST_SKIP() << "the champion data folder " << data.string() << " is absent; nothing to regenerate from";
    const auto generated = generateFormulas(data, source / "tools" / "formula_generator" / "overlay.json");
    EXPECT_TRUE(formulasText(generated.document) == readAll(source / "RaidCore" / "resources" / "clan_boss_formulas.json"))
        << "RaidCore/resources/clan_boss_formulas.json is stale: run the regenerate-clan-boss-formulas target";
}

}  // namespace formula_generator_test
}  // namespace formulagen
