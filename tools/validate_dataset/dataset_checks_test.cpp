#include "dataset_checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace catcheck {
namespace dataset_checks_test {

using namespace raid;

Champion champion(std::string id, bool withSkill = true) {
    Champion c;
    c.id = std::move(id);
    c.name = c.id;
    if (withSkill) {
        Skill strike;
        strike.name = "Strike";
        c.skills.push_back(strike);
    }
    return c;
}

TEST(DatasetChecks, NamesEachBrokenInvariant) {
    const struct {
        const char* name;
        std::vector<Champion> champions;
        std::vector<std::string> broken;
    } cases[] = {
        {"sound", {champion("frozen_banshee"), champion("big_un2")}, {}},
        {"repeated id", {champion("kael"), champion("kael")}, {"The id \"kael\" is given to more than one champion."}},
        {"not snake case",
         {champion("Kael"), champion("frozen__banshee"), champion("_kael"), champion("big-un")},
         {"The id \"Kael\" is not in lower snake case.", "The id \"frozen__banshee\" is not in lower snake case.",
          "The id \"_kael\" is not in lower snake case.", "The id \"big-un\" is not in lower snake case."}},
        {"no skills", {champion("kael", false)}, {"The champion \"kael\" has no skills."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChampionDataset dataset;
        dataset.champions = c.champions;
        EXPECT_EQ(brokenInvariants(dataset), c.broken);
    }
}

TEST(DatasetChecks, ReportNamesTheKindsNoChampionHas) {
    ChampionDataset dataset;
    auto c = champion("kael");
    SkillEffect poison;
    poison.effect = EffectKind::poison;
    c.skills[0].effects.push_back(poison);
    c.tags.push_back(ChampionTag::needsData);
    dataset.champions = {c, champion("athel")};
    const auto report = coverageReport(dataset);
    EXPECT_NE(report.find("  poison                   1\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Effect kinds no champion has (58): decrease_def, decrease_atk"), std::string::npos) << report;
    EXPECT_NE(report.find("needs_data: 1 of 2 (50.0%)"), std::string::npos) << report;
}

// The committed catalogue loads through the library and is complete enough to ship.
TEST(CommittedCatalogue, LoadsWithEveryInvariantAndFewGaps) {
    const auto dataset = ChampionDataset::load(std::filesystem::path(VQ_SOURCE_DIR) / "RaidCore/resources/champions.json");
    EXPECT_GE(dataset.champions.size(), 570u);
    EXPECT_LE(needsDataShare(dataset), 0.05);
    EXPECT_EQ(brokenInvariants(dataset), std::vector<std::string>{});
    for (const char* id : {"vault_keeper_wixwell", "lady_mikage", "acrizia", "mad_hatter", "geomancer", "ninja", "gnut",
                           "mithrala_lifebane", "frozen_banshee", "coldheart"})
        EXPECT_NE(dataset.champion(id), nullptr) << id;
}

}  // namespace dataset_checks_test
}  // namespace catcheck
