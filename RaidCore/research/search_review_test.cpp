// The offline search audit and the ranking stability review on a generated account: both
// re-score the engine's own objective, so their baseline must agree with the engine exactly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/sha256.hpp"
#include "json/json.hpp"
#include "recommendation/captured_roster.hpp"
#include "research/offline_search_audit.hpp"
#include "research/ranking_stability.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/research_fixtures.hpp"

namespace raid {
namespace search_review_test {

using ::testing::StrEq;
using ::testing::ThrowsMessage;
namespace Audit = ClanBossOfflineSearchAudit;
namespace Stability = ClanBossRankingStability;

// Builds each roster size once and caches it, keeping only copies with all eight stats captured,
// so a roster can be shorter than requested. Map nodes are stable, so the returned reference stays
// valid.
const std::vector<Champion>& roster(std::size_t copies) {
    static std::map<std::size_t, std::vector<Champion>> rosters;
    auto& r = rosters[copies];
    if (r.empty()) {
        for (Champion& c : researchRoster(testing::researchCapture(copies), testing::shippedCatalogue()))
            if (c.equippedStats && c.equippedStats->presentValues().size() == 8) r.push_back(std::move(c));
    }
    return r;
}

std::map<std::string, double> someBonuses(const std::vector<Champion>& r) {
    std::map<std::string, double> bonuses;
    // Every seventh copy gets a bonus: index 0 gets -1.0, 7 gets 5.0, 14 gets -1.0. In a nine-copy
    // roster, only copies 0 and 7 carry a nudge.
    for (std::size_t i = 0; i < r.size(); i += 7) bonuses[r[i].id] = i % 2 ? 5.0 : -1.0;
    return bonuses;
}

// The audit refuses a run whose objective differs from the engine's score by 0.000001 or more:
// that it runs at all shows the engine's Clan Boss score is the model's plus the readiness nudge.
TEST(SearchReview, AuditAgreesWithTheEngineAndComparesGeneratedLineups) {
    const auto& full = roster(40);
    // Nine copies in generated mode, with bonuses, so the nudge is part of the checked objective.
    const std::vector<Champion> r(full.begin(), full.begin() + 9);
    const auto report = Audit::run(r, ClanBossDifficulty::ultraNightmare, Affinity::force, {}, someBonuses(r), false);
    EXPECT_EQ(report.enumeration, "generated_candidates_plus_returned_winner");
    // The returned winner is compared on top of the generated lineups, so the compared count is
    // never below the generated count.
    EXPECT_GE(report.comparedCompositions, report.generatedBeforeMinimum);
    EXPECT_GE(report.bestCurrentIndexWithoutMinimum.currentIndex, report.bestAllowedCurrentIndex.currentIndex);
    EXPECT_GE(report.searchGapWithinCurrentPolicy, 0);
    std::int64_t grouped = 0;
    for (const auto& group : report.groups) grouped += group.comparedCompositions;
    // The groups split the compared lineups by classified damage dealers with no overlap, so their
    // counts add up to the total.
    EXPECT_EQ(grouped, report.comparedCompositions);
    EXPECT_TRUE(std::is_sorted(report.production.instanceIDs.begin(), report.production.instanceIDs.end()));
    EXPECT_EQ(report.limits[4], "Generated mode is bounded and cannot certify the optimum across all account combinations.");
}

TEST(SearchReview, ExhaustiveAuditWithLocksAndItsCap) {
    // The cap is just above 20,000. C(20,5)=15504 fits and C(21,5)=20349 does not; with one lock
    // the count is of four, so C(27,4)=17550 fits and C(28,4)=20475 does not.
    EXPECT_EQ(Audit::combinationCount(20, 5), 15504);
    EXPECT_NEAR(Audit::combinationCount(21, 5), 20349, 1e-6);
    EXPECT_NEAR(Audit::combinationCount(27, 4), 17550, 1e-6);
    EXPECT_NEAR(Audit::combinationCount(28, 4), 20475, 1e-6);

    const auto& r = roster(40);
    ASSERT_GE(r.size(), 22u);
    const std::vector<Champion> twentyOne(r.begin(), r.begin() + 21);
    // Twenty-one copies without locks gives 20349 lineups of five, which is over the cap.
    EXPECT_THAT([&] { Audit::run(twentyOne, ClanBossDifficulty::nightmare, std::nullopt, {}, {}, true); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Exhaustive audit exceeds 20,000 combinations; use a smaller "
                                                          "roster, more locks or generated mode.")));
    const std::vector<Champion> twelve(r.begin(), r.begin() + 12);
    const auto locked = Audit::run(twelve, ClanBossDifficulty::nightmare, std::nullopt, {twelve[3].id}, {}, true);
    // Twelve copies with one locked leave C(11,4)=330 lineups.
    EXPECT_EQ(locked.comparedCompositions, 330);   // 4 of the 11 free copies
    EXPECT_EQ(locked.enumeration, "exhaustive_with_copy_locks");
    // An exhaustive scan within the current minimum can only match or beat the production lineup,
    // allowing 1e-9 for rounding.
    EXPECT_GE(locked.bestAllowedCurrentIndex.currentIndex, locked.production.currentIndex - 1e-9);

    const std::vector<Champion> five(r.begin(), r.begin() + 5);
    // Five copies leave exactly one lineup.
    EXPECT_EQ(Audit::run(five, ClanBossDifficulty::nightmare, std::nullopt, {}, {}, true).comparedCompositions, 1);
}

TEST(SearchReview, InputCheckRefusesEachBrokenRule) {
    // Each broken rule must give this exact sentence from the audit, and the matching sentence
    // from the stability review, so both refuse at the input check before any search.
    const char* sentence = "Audit needs distinct, complete captured builds and valid exact-copy locks/bonuses.";
    const auto& full = roster(40);
    const std::vector<Champion> base(full.begin(), full.begin() + 8);
    const struct {
        const char* name;
        std::function<void(std::vector<Champion>&, std::set<std::string>&, std::map<std::string, double>&)> breakIt;
    } cases[] = {
        {"four copies", [](auto& r, auto&, auto&) { r.resize(4); }},
        {"six locks", [](auto& r, auto& l, auto&) { for (int i = 0; i < 6; ++i) l.insert(r[i].id); }},
        {"unknown lock", [](auto&, auto& l, auto&) { l.insert("raid-hero:none"); }},
        {"duplicate id", [](auto& r, auto&, auto&) { r[1].id = r[0].id; }},
        {"no SPD", [](auto& r, auto&, auto&) { r[2].equippedStats->speed.reset(); }},
        {"negative stat", [](auto& r, auto&, auto&) { r[2].equippedStats->attack = -1; }},
        {"infinite stat", [](auto& r, auto&, auto&) { r[2].equippedStats->hp = INFINITY; }},
        {"bonus for a stranger", [](auto&, auto&, auto& b) { b["raid-hero:none"] = 1; }},
        {"NaN bonus", [](auto& r, auto&, auto& b) { b[r[0].id] = NAN; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the base for each case, so the breaks never accumulate.
        std::vector<Champion> r = base;
        std::set<std::string> locks;
        std::map<std::string, double> bonuses;
        c.breakIt(r, locks, bonuses);
        EXPECT_THAT([&] { Audit::run(r, ClanBossDifficulty::nightmare, std::nullopt, locks, bonuses, true); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(sentence)));
        EXPECT_THAT(
            [&] {
                // One baseline case keeps the case count valid, so the refusal comes from the
                // input alone.
                Stability::run(r, ClanBossDifficulty::nightmare, std::nullopt, locks, bonuses,
                               {ClanBossScoringAssumptions::baseline()}, false);
            },
            ThrowsMessage<AccountSnapshotError>(StrEq("Stability review needs complete distinct builds, valid copy "
                                                      "locks/bonuses and 1\u201364 diagnostic cases.")));
    }
}

TEST(SearchReview, StabilityReviewOfTheDiagnosticCases) {
    const auto& full = roster(40);
    const std::vector<Champion> r(full.begin(), full.begin() + 9);
    const auto report = Stability::run(r, ClanBossDifficulty::ultraNightmare, Affinity::force, {}, someBonuses(r),
                                       ClanBossScoringAssumptions::diagnostics(), true);
    // The loop below treats the first sixteen scenarios as the given diagnostics, with copy-strike
    // pairs from index 16.
    ASSERT_GE(report.scenarios.size(), 16u);
    const auto& baseline = report.scenarios.front();
    EXPECT_EQ(baseline.assumptions.id, "baseline");
    // Under the baseline case, the production lineup must be its own winner with rank 1.
    EXPECT_EQ(baseline.baselineLineupRankWithinCurrentMinimum, 1);
    EXPECT_TRUE(baseline.sameWinningLineupAsBaseline);
    EXPECT_GE(report.scenariosRetainingBaselineLineup, 1);
    // The copy-strike cases come in pairs after the given ones, by copy id.
    for (std::size_t i = 16; i < report.scenarios.size(); i += 2) {
        const std::string& half = report.scenarios[i].assumptions.id;
        ASSERT_EQ(half.rfind("copy-strikes-half:", 0), 0u);
        // substr(18) strips the eighteen characters of "copy-strikes-half:", leaving the copy id
        // the 1.5x partner must name.
        EXPECT_EQ(report.scenarios[i + 1].assumptions.id, "copy-strikes-1.5x:" + half.substr(18));
    }
}

// The whole written report, pinned: faster ranking must not move a single score, leader or rank.
TEST(SearchReview, StabilityReportBytesStayPinned) {
    const auto& full = roster(40);
    // Sixteen copies with bonuses and strike cases. Sorted keys make the written bytes independent
    // of insertion order, so the hash pins every score, leader and rank.
    const std::vector<Champion> r(full.begin(), full.begin() + 16);
    const auto report = Stability::run(r, ClanBossDifficulty::ultraNightmare, Affinity::force, {}, someBonuses(r),
                                       ClanBossScoringAssumptions::diagnostics(), true);
    const std::string text = json::write(Stability::encode(report), {.sortKeys = true});
    EXPECT_EQ(sha256Hex(text), "af3e6452a89ea5cd433ec7562baf2278436614c3386929e1640028cd814e01cd");
}

TEST(SearchReview, StabilityCaseListRules) {
    const auto& full = roster(40);
    const std::vector<Champion> r(full.begin(), full.begin() + 10);
    // Ten copies on nightmare, with no locks or bonuses, so only the case list can break the run.
    auto run = [&](std::vector<ClanBossScoringAssumptions> cases, bool strikes) {
        return Stability::run(r, ClanBossDifficulty::nightmare, std::nullopt, {}, {}, cases, strikes);
    };
    const char* input =
        "Stability review needs complete distinct builds, valid copy locks/bonuses and 1\u201364 diagnostic cases.";
    // An empty case list is refused with the input sentence.
    EXPECT_THAT([&] { run({}, false); }, ThrowsMessage<AccountSnapshotError>(StrEq(input)));
    std::vector<ClanBossScoringAssumptions> many(65, ClanBossScoringAssumptions::baseline());
    for (std::size_t i = 0; i < many.size(); ++i) many[i].id = "case-" + std::to_string(i);
    // Sixty-five cases with distinct ids exceed the bound; removing one gives exactly 64 scenarios
    // with strike cases off.
    EXPECT_THAT([&] { run(many, false); }, ThrowsMessage<AccountSnapshotError>(StrEq(input)));
    many.pop_back();
    EXPECT_EQ(run(many, false).scenarios.size(), 64u);
    auto twice = ClanBossScoringAssumptions::diagnostics();
    // Repeating the second diagnostic case duplicates its id, which the uniqueness check refuses.
    twice.push_back(twice[1]);
    EXPECT_THAT([&] { run(twice, false); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Diagnostic case IDs must be unique.")));
    auto tooStrong = ClanBossScoringAssumptions::baseline();
    tooStrong.id = "too-strong";
    // A strike scale of 4.5 is rejected when the case is validated against the roster, before any
    // scoring.
    tooStrong.ordinaryStrikeScale = 4.5;
    EXPECT_THAT([&] { run({tooStrong}, false); },
                ThrowsMessage<AccountSnapshotError>(
                    StrEq("Invalid diagnostic assumptions or unknown exact-copy strike adjustment.")));
}

}  // namespace search_review_test
}  // namespace raid
