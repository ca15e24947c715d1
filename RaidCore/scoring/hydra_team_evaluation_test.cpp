/*
 * Checks the Hydra team model's score, carries, head and support grades, warnings and reasons
 * against hand-set profiles. The Team fixture owns six zeroed profiles and builds a fresh
 * ProfileCache from them on every evaluate call, so a test can edit a member through operator[]
 * and re-score straight away. Most tests change one input and compare either an exact score or a
 * score difference, which cancels the terms the test leaves alone. Reasons are compared by label
 * lists, and warnings only by their opening words.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scoring/hydra_team_scoring.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace hydra_team_evaluation_test {

using Coverage = HydraTeamAssessment::HeadPlan::Coverage;
using HydraTeamScoring::Profile;
using ::testing::Contains;
using ::testing::Not;

// Six members "a" to "f" (names "A" to "F") with hand-set profiles, so the numbers below are
// the team model's alone.
struct Team {
    std::vector<Champion> champions;
    // Held by shared_ptr so the cache built in evaluate points at the same objects the tests edit.
    std::vector<std::shared_ptr<Profile>> profiles;

    Team() {
        for (char id = 'a'; id <= 'f'; ++id) {
            auto p = std::make_shared<Profile>();
            // The id letter shifted to upper case gives the name, so "a" is named "A".
            p->champion = testing::champion(std::string(1, id), std::string(1, static_cast<char>(id - 'a' + 'A')));
            champions.push_back(p->champion);
            profiles.push_back(p);
        }
    }
    // Only 'a' to 'f' are in range; the letter minus 'a' is the vector index.
    Profile& operator[](char id) { return *profiles[static_cast<std::size_t>(id - 'a')]; }

    // Captured builds are off, so stats set on a profile never scale its damage; the cache is
    // rebuilt per call, so every edit made since the last call counts.
    HydraTeamScoring::Calculation evaluate(bool details = true) const {
        HydraTeamScoring::ProfileCache cache;
        for (const auto& p : profiles) cache.emplace(p->champion.id, p);
        return HydraTeamScoring::evaluate(champions, &cache, false, details);
    }
    double score() const { return evaluate(false).score; }
    // Safe to dereference only because evaluate(true) is asked for details.
    HydraTeamScoring::Evaluation details() const { return *evaluate(true).details; }
};

// Keeps the reasons' order, so tests can compare whole label lists.
std::vector<std::string> labels(const std::vector<Reason>& reasons) {
    std::vector<std::string> out;
    for (const Reason& r : reasons) out.push_back(r.label);
    return out;
}

// rfind from position 0 can only match at the start, so this is a prefix test.
bool warns(const HydraTeamScoring::Evaluation& e, const std::string& start) {
    return std::any_of(e.assessment.warnings.begin(), e.assessment.warnings.end(),
                       [&](const std::string& w) { return w.rfind(start, 0) == 0; });
}

TEST(HydraTeamEvaluation, EmptyTeamTakesEveryShortfall) {
    const Team team;
    // No Provoke (-6), no Decrease SPD (-4), no dealer (-35), nothing else.
    EXPECT_NEAR(team.score(), -45, 1e-9);
    const auto e = team.details();
    EXPECT_EQ(e.score, team.score());
    EXPECT_EQ(e.assessment.model, "hydra-team-fit-4");
    EXPECT_TRUE(e.assessment.carries.empty());
    EXPECT_THAT(labels(e.reasons), Not(Contains("hydra_carry")));
    // One gap per head in this order, each a "Missing counter" with no champion.
    EXPECT_EQ(labels(e.gaps), (std::vector<std::string>{"hydra_head_decay", "hydra_head_blight", "hydra_head_torment",
                                                        "hydra_head_mischief", "hydra_head_wrath",
                                                        "hydra_head_suffering"}));
    EXPECT_EQ(e.gaps[0].championName, "");
    EXPECT_EQ(e.gaps[0].skillName, "Missing counter");
    ASSERT_TRUE(e.assessment.supportPlans);
    ASSERT_EQ(e.assessment.supportPlans->size(), 3u);
    EXPECT_EQ((*e.assessment.supportPlans)[0].role, "Healing");
    EXPECT_EQ((*e.assessment.supportPlans)[0].coverage, Coverage::missing);
    // Seven warnings in all; only four are checked, by prefix.
    EXPECT_EQ(e.assessment.warnings.size(), 7u);
    EXPECT_TRUE(warns(e, "No team healing or Leech credited"));
    EXPECT_TRUE(warns(e, "No usable ally revive credited"));
    EXPECT_TRUE(warns(e, "Limited Decrease SPD coverage"));
    EXPECT_TRUE(warns(e, "Some copies use kit-only estimates"));
}

TEST(HydraTeamEvaluation, ShortfallsCarryAndHeadGrades) {
    Team team;
    team['a'].coverage = {{EffectKind::provoke, 0.3}, {EffectKind::decreaseSpeed, 0.4}};
    // Shortfalls gone; 10 x 0.4 for Decrease SPD and 8 x 0.3 for the Decay head.
    EXPECT_NEAR(team.score(), 4 + 2.4 - 35, 1e-9);

    // So far no member's damage exceeds 0.5, so the -35 dealer shortfall stayed: 4 + 2.4 - 35 =
    // -28.6.
    team['b'].damage = 2;
    team['c'].damage = 1;
    // Carry 2 + 0.85; pillars 0.25 + 0.15 x 0.3; damage term x (1 + 0.15 x 0.4).
    const double expected = 4 + 2.4 + 40 * (0.25 + 0.045) * 1.06 * (2 + 0.85);
    // 40 × 0.295 × 1.06 × 2.85 ≈ 35.65, so the expected score is about 42.05.
    EXPECT_NEAR(team.score(), expected, 1e-9);
    auto e = team.details();
    // Carries run by damage, B (2) before C (1), and the carry reason names the top one.
    EXPECT_EQ(e.assessment.carries, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(e.reasons[0].label, "hydra_carry");
    EXPECT_EQ(e.reasons[0].championName, "B");
    // Head 0 is Decay, as in the gap order; A's provoke of 0.3 grades it partial with A as its
    // only provider.
    EXPECT_EQ(e.assessment.heads[0].coverage, Coverage::partial);
    EXPECT_EQ(e.assessment.heads[0].providers, std::vector<std::string>{"A"});

    struct Case {
        double provoke;
        Coverage grade;
    } grades[] = {{0.7, Coverage::strong}, {0.69, Coverage::partial}, {0.16, Coverage::partial}, {0.15, Coverage::missing}};
    // The pairs bracket both thresholds: 0.7 is strong but 0.69 partial, 0.16 is partial but 0.15
    // missing.
    for (const Case& c : grades) {
        team['a'].coverage[EffectKind::provoke] = c.provoke;
        EXPECT_EQ(team.details().assessment.heads[0].coverage, c.grade) << c.provoke;
    }
}

TEST(HydraTeamEvaluation, HealingGradesAndWarnings) {
    Team team;
    struct Case {
        double heal;
        Coverage grade;
        const char* warning;
    } cases[] = {
        {0, Coverage::missing, "No team healing or Leech credited"},
        {0.01, Coverage::partial, "Limited team healing"},
        {0.7, Coverage::strong, "Team healing depends on one champion"},
    };
    // D's heal is overwritten on each pass and stays at 0.7 after the loop.
    for (const Case& c : cases) {
        team['d'].coverage[EffectKind::heal] = c.heal;
        const auto e = team.details();
        EXPECT_EQ((*e.assessment.supportPlans)[0].coverage, c.grade) << c.heal;
        EXPECT_TRUE(warns(e, c.warning)) << c.heal;
    }
    // A second healer removes the single-point warning.
    team['e'].coverage[EffectKind::heal] = 0.5;
    EXPECT_FALSE(warns(team.details(), "Team healing depends on one champion"));
    // Heal coverage alone gives no sustain reason; one appears only once a support skill is named.
    EXPECT_THAT(labels(team.details().reasons), Not(Contains("sustain"))) << "no support skill named";
    team['d'].supportSkills.emplace(EffectKind::heal, testing::skill("Mend", SkillTarget::allyAll));
    const auto e = team.details();
    const auto sustain = std::find_if(e.reasons.begin(), e.reasons.end(), [](const Reason& r) { return r.label == "sustain"; });
    ASSERT_NE(sustain, e.reasons.end());
    EXPECT_EQ(sustain->championName, "D");
    EXPECT_EQ(sustain->skillName, "Mend");
    EXPECT_EQ(sustain->effect, EffectKind::heal);
}

TEST(HydraTeamEvaluation, SinglePointCountersAndCompetingBurners) {
    Team team;
    // A alone answers Torment; the second answer from B is worth 4.
    team['a'].torment = 1;
    const double single = team.score();
    team['b'].torment = 1;
    const double paired = team.score();
    EXPECT_NEAR(paired - single, 4, 1e-9) << "one Torment answer costs 4";
    team['b'].torment = 0;
    EXPECT_TRUE(warns(team.details(), "Torment protection depends on one champion"));
    // Both reset, so the burn checks below carry no Torment terms.
    team['a'].torment = 0;

    team['a'].coverage[EffectKind::hpBurn] = 0.5;
    team['b'].coverage[EffectKind::hpBurn] = 0.5;
    const double twoBurners = team.score();
    // Two burners with a retaliating member cost 12 against two burners without one.
    team['c'].hasBurnRetaliation = true;
    EXPECT_NEAR(twoBurners - team.score(), 12, 1e-9);
    EXPECT_TRUE(warns(team.details(), "Competing HP Burns"));
    // Leaves A as the only burner; retaliation then no longer moves the score.
    team['b'].coverage.clear();
    const double oneBurner = team.score();
    team['c'].hasBurnRetaliation = false;
    EXPECT_NEAR(team.score(), oneBurner, 1e-9);
    EXPECT_FALSE(warns(team.details(), "Competing HP Burns"));
}

TEST(HydraTeamEvaluation, AllyAttacks) {
    Team team;
    // Five partners at 0.5 each give a pool total of 2.5.
    for (char id = 'b'; id <= 'f'; ++id) team[id].defaultAttackDamage = 0.5;
    Skill call = testing::skill("Call", SkillTarget::enemySingle);
    call.allyAttack = AllyAttack{AllyAttack::Selection::random, 2, std::nullopt};
    team['a'].skills = {call};
    team['a'].frequency = {1};
    team['a'].allyAttackSkillIndices = {0};
    team['a'].allyAttackSkillIndices.clear();
    // Baseline with no ally-attack index, so the difference below is the call's alone.
    const double withoutCall = team.score();
    team['a'].allyAttackSkillIndices = {0};
    // 2/5 of 2.5 = 1 of ally damage, multiplied by 40 x pillars 0.25.
    EXPECT_NEAR(team.score() - withoutCall, 10, 1e-9);
    auto reasons = team.details().reasons;
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0].label, "hydra_ally_attack");
    EXPECT_EQ(reasons[0].championName, "A");
    // Random selection names the whole pool: every member but the caller.
    EXPECT_EQ(reasons[0].skillName, "Call \u2192 eligible pool: B, C, D, E, F");

    // Highest critical damage with every partner's stats known: the exact two.
    team['a'].skills[0].allyAttack->selection = AllyAttack::Selection::highestCriticalDamage;
    for (char id = 'b'; id <= 'f'; ++id) {
        EquippedStats st;
        // C and E have 200 critical damage against 100, so the two picked are those, listed in id
        // order.
        st.criticalDamage = id == 'e' || id == 'c' ? 200 : 100;
        team[id].stats = st;
    }
    reasons = team.details().reasons;
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0].skillName, "Call \u2192 C, E");
}

TEST(HydraTeamEvaluation, SameVerdictWhateverTheMemberOrder) {
    Team team;
    team['a'].coverage = {{EffectKind::provoke, 0.5}, {EffectKind::heal, 0.2}};
    team['e'].coverage = {{EffectKind::heal, 0.2}, {EffectKind::blockBuffs, 0.6}};
    // C and F tie on damage, so only their ids can order them.
    team['c'].damage = team['f'].damage = 1.5;
    const auto forward = team.evaluate();
    // Reversed members must give an equal Calculation, details included.
    std::reverse(team.champions.begin(), team.champions.end());
    EXPECT_EQ(team.evaluate(), forward);
    EXPECT_EQ(forward.details->assessment.carries, (std::vector<std::string>{"C", "F"})) << "ties by id";
}

}  // namespace hydra_team_evaluation_test
}  // namespace raid
