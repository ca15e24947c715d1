/*
 * Round-trips result types through JSON text and checks equality and hashing. A fully filled team
 * is encoded, written, parsed and decoded, and then compared field by field and by hash. Other
 * tests pin the exact JSON written for a reason and the strictness of raw-name parsing. The
 * remaining tests check which field changes break equality or the hash, and which missing or null
 * members make decoding fail.
 */
#include "recommendation/recommendation_result.hpp"

#include <gtest/gtest.h>

#include "json/json.hpp"

namespace raid {
namespace recommendation_result_test {

// Each call builds an identical team, so separate calls compare equal. The two members share one
// champion and differ only in role and leader flag.
TeamRecommendation team() {
    Champion c;
    c.id = "kael";
    c.name = "Kael";
    Skill s;
    s.name = "Dark Bolt";
    c.skills = {s};
    TeamRecommendation t;
    t.members = {{c, TeamRole::damage, true}, {c, TeamRole::speedLead, false}};
    t.score = 41.5;
    t.reasons = {{Reason::Kind::coverage, "poison_damage", "Kael", "Disintegrate", EffectKind::poison}};
    t.gaps = {{Reason::Kind::gap, "sustain", std::nullopt, std::nullopt, std::nullopt}};
    t.turnOrder = {{"Kael", "captured_speed"}};
    t.planningAssessment = TeamPlanningAssessment{SelectionGoal::damage, "Damage over time", 0.5, 0.25, 1, 0, 1, {}, {"t"}};
    ClanBossTeamAssessment cb;
    cb.modelVersion = "cb-build-fit-5";
    t.clanBossAssessment = cb;
    return t;
}

// Encode, write to text, parse, then decode, which is the full path that stored results take.
TeamRecommendation roundTrip(const TeamRecommendation& t) {
    return decodeTeamRecommendation(json::parse(json::write(encode(t))).object());
}

TEST(RecommendationResult, RoundTripsThroughJson) {
    RecommendationResult r;
    r.content = GameContent::iceGolem;
    r.teams = {team(), team()};
    r.rosterAdvice = {{Reason::Kind::rosterAdvice, "too_many_locked", std::nullopt, std::nullopt, std::nullopt}};
    const auto text = json::write(encode(r));
    // Leaving out the alternative must leave out its key entirely rather than write a null.
    EXPECT_EQ(text.find("singleCarryAlternative"), std::string::npos);
    const auto read = decodeRecommendationResult(json::parse(text).object());
    EXPECT_EQ(read.content, r.content);
    EXPECT_EQ(read.teams, r.teams);
    EXPECT_EQ(read.rosterAdvice, r.rosterAdvice);
    EXPECT_FALSE(read.singleCarryAlternative);

    r.singleCarryAlternative = team();
    EXPECT_EQ(decodeRecommendationResult(json::parse(json::write(encode(r))).object()).singleCarryAlternative, team());
    // The hash survives the round trip, so decoding restores every hashed field, including the
    // 41.5 score and the planning assessment.
    EXPECT_EQ(hashValue(roundTrip(team())), hashValue(team()));
}

TEST(RecommendationResult, ReasonWritesOnlyWhatItHolds) {
    EXPECT_EQ(json::write(encode(Reason{Reason::Kind::rosterAdvice, "x", std::nullopt, std::nullopt, std::nullopt})),
              R"({"kind":"rosterAdvice","label":"x"})");
    // Reason kinds are written in camelCase while team roles use snake_case. Each parser accepts
    // only its own exact spelling, as the next three checks also show.
    EXPECT_THROW(decodeReason(json::parse(R"({"kind":"roster_advice","label":"x"})").object()), json::DecodeError);
    EXPECT_EQ(kTeamRoleRaw.parse("speed_lead"), TeamRole::speedLead);
    EXPECT_FALSE(kTeamRoleRaw.parse("speedLead"));
    EXPECT_FALSE(kReasonKindRaw.parse("Coverage"));
}

TEST(RecommendationResult, TeamsCompareEveryField) {
    auto reordered = team();
    // Member order is part of equality, so a swapped display order is a different team.
    std::swap(reordered.members[0], reordered.members[1]);
    EXPECT_NE(reordered, team());
    auto withHydra = team();
    withHydra.hydraAssessment = HydraTeamAssessment{};
    EXPECT_NE(withHydra, team());
    EXPECT_NE(hashValue(withHydra), hashValue(team()));
    // The two scores are set to -0.0 and 0.0, which compare equal, and the hash must agree with
    // that equality.
    auto negativeZero = team(), zero = team();
    negativeZero.score = -0.0;
    zero.score = 0.0;
    EXPECT_EQ(hashValue(negativeZero), hashValue(zero));
}

TEST(RecommendationResult, MissingListsFailWhileNullOptionalsRead) {
    auto object = json::asObject(encode(team()));
    object.add("hydraAssessment", nullptr);
    // This relies on `encode` writing "members" first. A null `hydraAssessment` appended at the
    // end does not prevent the missing list from throwing.
    object.members().erase(object.members().begin());   // "members" first
    EXPECT_THROW(decodeTeamRecommendation(object), json::DecodeError);

    auto withoutGaps = json::asObject(encode(team()));
    // A missing `gaps` list fails just as `members` does, even though the other lists are intact.
    std::erase_if(withoutGaps.members(), [](const auto& m) { return m.first == "gaps"; });
    EXPECT_THROW(decodeTeamRecommendation(withoutGaps), json::DecodeError);

    auto nullPlanning = json::asObject(encode(team()));
    // An explicit null for an optional assessment is accepted and read as absent.
    for (auto& [key, value] : nullPlanning.members())
        if (key == "planningAssessment") value = nullptr;
    EXPECT_FALSE(decodeTeamRecommendation(nullPlanning).planningAssessment);
}

}  // namespace recommendation_result_test
}  // namespace raid
