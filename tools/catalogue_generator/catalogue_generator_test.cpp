#include "catalogue_generator.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace catgen {
namespace catalogue_generator_test {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A data folder of three champions in the public data's own form, and an overlay.
class GeneratorFixture : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        root = fs::temp_directory_path() / ("catgen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        writeAll(root / "data/README.md", "Source: commit c3fe7238adbade5fc16a4f7c4f33ba0d83201c90\n(package version 4.10.1)\n");
        writeAll(root / "data/champion-details/Warden.json", R"({
  "name": "Warden", "id": "Warden", "version": "3.30.2",
  "class": {"faction": "Knight Revenant", "rarity": "epic", "role": "defense", "affinity": "void"},
  "aura": "Increases Ally RESIST in all Battles by 40.",
  "skills": [
    {"cd": 0, "mincd": 0, "passive": false, "abilityname": "Deathmark", "damageMultiplier": "3.5 DEF",
     "description": "Attacks 1 enemy. Has a 40% chance of placing a 15% [Weaken] debuff for 1 turn.",
     "books": ["Level: 2 Buff/Debuff Chance +10%", "Level: 3 Buff/Debuff Chance +20%"]},
    {"cd": 4, "mincd": 3, "passive": false, "abilityname": "Shield Wall", "damageMultiplier": "",
     "description": "Places a [Shield] buff on all allies equal to 20% of their MAX HP for 2 turns.",
     "books": ["Level 2: Cooldown -1"]}
  ]})");
        writeAll(root / "data/champion-details/Cut_Off.json", R"({
  "name": "Cut Off", "id": "Cut_Off", "version": "3.30.2",
  "class": {"faction": "Orcs", "rarity": "rare", "role": "attack", "affinity": "force"},
  "skills": [
    {"cd": 0, "mincd": 0, "passive": false, "abilityname": "Swing", "damageMultiplier": "2 ATK",
     "description": "Attacks 1 enemy. Places a 30% [Decrease", "books": []}
  ]})");
        writeAll(root / "data/champion-details/Nobody.json", R"({
  "name": "Nobody", "id": "Nobody", "version": "3.30.2",
  "class": {"faction": "Orcs", "rarity": "rare", "role": "attack", "affinity": "force"},
  "skills": []})");
        writeAll(root / "overlay.json", R"({
  "revision": 3,
  "champions": [
    {"source": "test", "champion": {"id": "ninja", "name": "Ninja", "faction": "shadowkin", "rarity": "legendary",
      "affinity": "magic", "role": "attack", "tags": ["needs_data"],
      "skills": [{"name": "Strike", "target": "enemy_single", "effects": []}]}}
  ]})");
    }
    void TearDown() override { fs::remove_all(root); }

    json::Value generate() { return generateCatalogue(root / "data", root / "overlay.json").document; }
};

const json::Object& championById(const json::Value& document, const std::string& id) {
    for (const auto& c : json::requiredArray(document.object(), "champions"))
        if (json::requiredString(c.object(), "id") == id) return c.object();
    throw std::runtime_error("no champion " + id);
}

TEST_F(GeneratorFixture, WritesTheCatalogueFormatWithBookedValues) {
    const auto document = generate();
    EXPECT_EQ(json::requiredInt64(document.object(), "schemaVersion"), 1);
    EXPECT_EQ(json::requiredString(document.object(), "datasetVersion"),
              "raid-data 4.10.1 (c3fe7238); catalogue generator " + std::to_string(kGeneratorRevision) + "; overlay 3");

    const auto& warden = championById(document, "warden");
    EXPECT_EQ(json::requiredString(warden, "faction"), "knights_revenant");
    const auto& aura = json::requiredObject(warden, "aura");
    EXPECT_EQ(json::requiredString(aura, "stat"), "resistance");
    EXPECT_EQ(json::requiredString(aura, "area"), "all");
    const auto& skills = json::requiredArray(warden, "skills");
    ASSERT_EQ(skills.size(), 2u);
    const auto& a1 = skills[0].object();
    EXPECT_EQ(json::optionalInt64(a1, "cooldown"), std::nullopt);   // the A1 has none
    EXPECT_EQ(json::requiredObject(a1, "combat").find("defenseCoefficient")->number(), 3.5);
    const auto& weaken = json::requiredArray(a1, "effects")[0].object();
    EXPECT_EQ(json::requiredString(weaken, "effect"), "weaken");
    EXPECT_EQ(json::requiredDouble(weaken, "chance"), 0.7);   // 40% plus 30% of books
    const auto& a2 = skills[1].object();
    EXPECT_EQ(json::optionalInt64(a2, "cooldown"), 3);        // the booked cooldown
    EXPECT_EQ(json::requiredString(a2, "target"), "ally_all");
    EXPECT_EQ(json::optionalObject(a2, "combat"), nullptr);   // no damage formula

    // Incomplete text is flagged; a champion without skills is left out; the overlay adds.
    const auto& cutOff = json::requiredArray(championById(document, "cut_off"), "tags");
    EXPECT_NE(std::find(cutOff.begin(), cutOff.end(), json::Value("needs_data")), cutOff.end());
    EXPECT_THROW(championById(document, "nobody"), std::runtime_error);
    EXPECT_EQ(json::requiredString(championById(document, "ninja"), "name"), "Ninja");
}

TEST_F(GeneratorFixture, SameInputGivesTheSameBytes) {
    EXPECT_EQ(catalogueText(generate()), catalogueText(generate()));
}

TEST_F(GeneratorFixture, RefusesAFactionTheCatalogueHasNoValueFor) {
    writeAll(root / "data/champion-details/Alien.json", R"({"name": "Alien", "class": {"faction": "Martians",
      "rarity": "rare", "role": "attack", "affinity": "force"}, "skills": []})");
    EXPECT_THROW(generate(), std::runtime_error);
}

// The committed resource is exactly what the generator makes of the data folder kept beside
// the repository.
TEST(CommittedCatalogue, MatchesARegenerationFromTheData) {
    const fs::path source = VQ_SOURCE_DIR;
    // VQ_RAID_DATA points elsewhere when the sources are not checked out beside shared/.
    const char* override = std::getenv("VQ_RAID_DATA");
    const fs::path data = override && *override ? fs::path(override) : source / ".." / "shared" / "data" / "raid-data";
    if (!fs::is_directory(data / "champion-details"))
        GTEST_SKIP() << "the champion data folder " << data.string() << " is absent; nothing to regenerate from";
    const auto generated = generateCatalogue(data, source / "tools" / "catalogue_generator" / "overlay.json");
    EXPECT_TRUE(catalogueText(generated.document) == readAll(source / "RaidCore" / "resources" / "champions.json"))
        << "RaidCore/resources/champions.json is stale: run the regenerate-catalogue target";
    for (const auto& note : generated.notes) EXPECT_EQ(note.find("well-known table"), std::string::npos) << note;
}

}  // namespace catalogue_generator_test
}  // namespace catgen
