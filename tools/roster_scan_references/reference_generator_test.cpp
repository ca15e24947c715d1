/*
 * Checks the reference generator in three ways. Portrait file names must find their champions
 * despite hyphens, underscores, apostrophes, accents and case. A folder of portraits must yield
 * prints for every placement and template in a known order, with repeated pictures and unknown
 * names left out with notes. The committed reference file must equal a fresh regeneration whenever
 * the champion data folder is present.
 */
#include "reference_generator.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "catalogue/champion_dataset.hpp"
#include "roster_card_model.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/testing.hpp"

namespace refgen {
namespace reference_generator_test {

namespace fs = std::filesystem;

// Only the id and name are set, which is all that championForPortrait reads.
raid::Champion named(std::string id, std::string name) {
    raid::Champion champion;
    champion.id = std::move(id);
    champion.name = std::move(name);
    return champion;
}

TEST(ReferenceGenerator, PortraitFilesNameTheirChampions) {
    // The file names below drop the apostrophe and the accent, so matching must rely on folding.
    // "Kaelith" must not match "Kael", because keys have to be equal and not just share a start.
    const std::vector<raid::Champion> champions = {named("crypt_king_graal", "Crypt-King Graal"), named("mashalled", "Ma’Shalled"),
                                                   named("elhain", "Élhain"), named("kael", "Kael")};
    const struct {
        const char* file;
        const char* id;
    } cases[] = {
        {"Crypt-King_Graal.png", "crypt_king_graal"}, {"Crypt_King_Graal.png", "crypt_king_graal"},
        {"MaShalled.png", "mashalled"},               {"Elhain.png", "elhain"},
        {"kael.png", "kael"},                         {"Kaelith.png", ""},
        {"_.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(championForPortrait(c.file, champions), c.id);
    }
}

TEST(ReferenceGenerator, PrintsEveryPlacementOfEachTemplateAndRepeatedPicturesOnce) {
    raid::testing::TemporaryDirectory folder;
    const auto art = raid::testing::syntheticPortraits(2);
    auto write = [&](const std::string& name, const raid::RgbaImage& image) {
        const auto bytes = raid::testing::encodeImage(image);
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("Kael.png", art.begin()->second);
    // The name folds to "kael" like Kael.png, and the pixels are the same, so this file is skipped
    // with a note.
    write("Kael_.png", art.begin()->second);            // the same picture again
    write("Apothecary.png", std::next(art.begin())->second);
    // No such champion exists, so this file is left out with the second note.
    write("Nobody.png", art.begin()->second);
    const auto generated = generateReferences(folder.path(), {named("kael", "Kael"), named("apothecary", "Apothecary")});
    // There are two templates and 5 × 4 = 20 placements, so each printed portrait gives 40 prints;
    // the two portraits give 80.
    const std::size_t perPortrait = 2 * referencePlacements().size();
    ASSERT_EQ(generated.database.references.size(), 2 * perPortrait);
    // "Apothecary.png" sorts before "Kael.png", and "Kael.png" sorts before "Kael_.png" because
    // '.' is below '_'. So the Kael prints come from Kael.png.
    EXPECT_EQ(generated.database.references.front().id(), "apothecary#Apothecary.png/11x5/" + referencePlacements().front().name);
    // Index 20 is the first print after Apothecary's 20 placements of 11x5, so it is the first of
    // its 13x8 ones.
    EXPECT_EQ(generated.database.references[perPortrait / 2].id(), "apothecary#Apothecary.png/13x8/" + referencePlacements().front().name);
    EXPECT_EQ(generated.database.references.back().id(), "kael#Kael.png/13x8/" + referencePlacements().back().name);
    EXPECT_EQ(generated.notes.size(), 2u);
    // Every placement shows the card another way.
    std::set<std::vector<std::uint8_t>> prints;
    for (const auto& r : generated.database.references) prints.insert(r.featurePrint);
    // Equal sizes mean that no two windows, across placements, templates and both portraits, gave
    // the same bytes.
    EXPECT_EQ(prints.size(), generated.database.references.size());
}

// A file that cannot be opened gives empty text, so the comparison fails instead of throwing.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The committed reference prints are what the generator makes from the data beside the sources.
TEST(CommittedRosterScanReferences, MatchARegenerationFromThePortraits) {
    const auto data = raid::testing::raidDataFolder();
    // Without the data folder there is nothing to regenerate from, so the test is skipped rather
    // than failed.
    if (!data) GTEST_SKIP() << "the champion data folder (raid-data; VQ_RAID_DATA) is absent; nothing to regenerate from";
    const fs::path source = VQ_SOURCE_DIR;
    // The catalogue is read from the source tree, so the regeneration uses the same champions the
    // committed file was made from.
    const auto dataset = raid::ChampionDataset::load(source / "RaidCore" / "resources" / "champions.json");
    const auto generated = generateReferences(*data / "images" / "avatar", dataset.champions);
    // The comparison sits inside EXPECT_TRUE, so a mismatch reports only the message below and not
    // both large texts.
    EXPECT_TRUE(referencesText(generated.database) == readAll(source / "RaidCore" / "resources" / "roster_scan_references.json"))
        << "RaidCore/resources/roster_scan_references.json is stale: run the regenerate-roster-scan-references target";
}

}  // namespace reference_generator_test
}  // namespace refgen
