#include "catalogue/champion_dataset.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "common/resources.hpp"
#include "json/json.hpp"
#include "testing/testing.hpp"

namespace raid {
namespace champion_dataset_test {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::string fixturePath() { return raid::testing::sourceDir() + "/RaidCore/catalogue/testdata/small_catalogue.json"; }

std::string championJson(const std::string& id, const std::string& effect = "poison") {
    return R"({"id":")" + id + R"(","name":"N","faction":"orcs","rarity":"rare","affinity":"magic","role":"attack",)"
           R"("tags":[],"skills":[{"name":"S","target":"enemy_single","effects":[{"type":"debuff","effect":")" +
           effect + R"("}]}]})";
}

std::string catalogueJson(const std::string& head, const std::string& champions) {
    return "{" + head + R"(,"champions":[)" + champions + "]}";
}

using raid::testing::ResourceOverride;

std::filesystem::path freshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string("vq_catalogue_") + name + "_" +
                                                            std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(ChampionDataset, LoadErrorsAndTheirDescriptions) {
    const std::string v1 = R"("schemaVersion":1,"datasetVersion":"x")";
    const std::string v2 = R"("schemaVersion":2,"datasetVersion":"x")";
    EXPECT_THAT([&] { ChampionDataset::parse(catalogueJson(v2, championJson("a"))); },
                ThrowsMessage<ChampionDataset::LoadError>(StrEq("champions.json schemaVersion 2 != supported 1")));
    EXPECT_THAT([&] { ChampionDataset::parse(catalogueJson(v1, championJson("a") + "," + championJson("a"))); },
                ThrowsMessage<ChampionDataset::LoadError>(
                    StrEq("champions.json lists the champion id \"a\" more than once")));

    // Decoding comes first: a version-2 file that does not decode is a decoding error.
    EXPECT_THROW(ChampionDataset::parse(catalogueJson(v2, championJson("a", "stunn"))), json::DecodeError);
    EXPECT_THROW(ChampionDataset::parse(catalogueJson(R"("schemaVersion":1)", "")), json::DecodeError);
    EXPECT_THROW(ChampionDataset::parse(catalogueJson(R"("schemaVersion":"1","datasetVersion":"x")", "")),
                 json::DecodeError);
    EXPECT_THROW(ChampionDataset::parse("[]"), json::DecodeError);

    try {
        ChampionDataset::parse(catalogueJson(v2, championJson("a") + "," + championJson("b", "stunn")));
        FAIL();
    } catch (const ChampionDataset::LoadError& e) {
        FAIL() << e.what();
    } catch (const json::DecodeError& e) {
        EXPECT_STREQ(e.what(), R"(Champion 2 ("b"): "effect" has an unknown value "stunn".)");
    }

    try {
        ChampionDataset::parse(catalogueJson(v2, championJson("a")));
    } catch (const ChampionDataset::LoadError& e) {
        EXPECT_EQ(e.kind(), ChampionDataset::LoadError::Kind::unsupportedSchema);
        EXPECT_EQ(e.found(), 2);
    }
}

TEST(ChampionDataset, EmptyCatalogueLoadsAndLookupsGiveNothing) {
    const auto dataset = ChampionDataset::parse(R"({"schemaVersion":1,"datasetVersion":"","champions":[]})");
    EXPECT_TRUE(dataset.champions.empty());
    EXPECT_EQ(dataset.champion("a"), nullptr);
    EXPECT_TRUE(dataset.championsByID().empty());
}

TEST(ChampionDataset, LookupsAreExactAndFirstWins) {
    const auto dataset = ChampionDataset::load(fixturePath());
    EXPECT_EQ(dataset.datasetVersion, "fixture-1");
    ASSERT_EQ(dataset.champions.size(), 6u);
    ASSERT_NE(dataset.champion("stag_knight"), nullptr);
    EXPECT_EQ(dataset.champion("stag_knight")->name, "Stag Knight");
    EXPECT_EQ(dataset.champion("Stag_Knight"), nullptr);
    EXPECT_EQ(dataset.championsByID().size(), 6u);
    EXPECT_EQ(dataset.championsByID().at("kael"), *dataset.champion("kael"));

    // Lists of the caller's own may repeat ids: the first in list order wins everywhere.
    std::vector<Champion> list = dataset.champions;
    list.push_back(list[0]);
    list.back().name = "Second Banshee";
    EXPECT_EQ(findChampion("frozen_banshee", list)->name, "Frozen Banshee");
    EXPECT_EQ(indexChampionsByID(list).at("frozen_banshee").name, "Frozen Banshee");

    EXPECT_EQ(ChampionDataset::parse(json::write(encode(dataset))), dataset);
}

TEST(ChampionDataset, ResourceLookup) {
    const auto empty = freshFolder("empty");
    {
        ResourceOverride override(empty);
        EXPECT_THAT([] { ChampionDataset::load(); },
                    ThrowsMessage<ChampionDataset::LoadError>(
                        StrEq("champions.json missing from RaidCore bundle; run tools/validate_dataset")));
    }
    const auto filled = freshFolder("filled");
    std::filesystem::copy_file(fixturePath(), filled / "champions.json");
    {
        ResourceOverride override(filled);
        EXPECT_EQ(ChampionDataset::load().champions.size(), 6u);
    }
    EXPECT_THROW(ChampionDataset::load(empty / "nothing.json"), std::system_error);
    std::filesystem::remove_all(empty);
    std::filesystem::remove_all(filled);
}

}  // namespace champion_dataset_test
}  // namespace raid
