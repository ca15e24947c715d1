/*
 * Checks how a ClanBossTeamAssessment moves through JSON and how it compares. A record that is
 * encoded, written, parsed and decoded again must come back equal and hash the same. Optional
 * parts that are absent must leave no key in the text. Equality ignores the sign of a zero but not
 * the order of warnings. Decoding ignores unknown keys and accepts null stats, but it rejects a
 * wrong difficulty spelling and a member without areaCaptured.
 */
#include "scoring/clan_boss_team_assessment.hpp"

#include <gtest/gtest.h>

#include "json/json.hpp"

namespace raid {
namespace clan_boss_team_assessment_test {

// Fills every optional part so a round trip exercises them all. The second member has no stats,
// which covers the absent-stats path inside a member.
ClanBossTeamAssessment sample() {
    ClanBossTeamAssessment a;
    a.modelVersion = "cb-build-fit-5";
    a.difficulty = ClanBossDifficulty::ultraNightmare;
    EquippedStats stats;
    stats.hp = 52000;
    stats.speed = 231.5;
    // Member fields in order: instance ID, name, stats, areaCaptured, estimated turns per boss
    // turn and attack index.
    a.members = {{"maneater", "Maneater", stats, true, 1.2, 0.0}, {"demytha", "Demytha", std::nullopt, false, 1.1, 0.4}};
    a.directAttackIndex = 3.25;
    a.survivalIndex = 1.5;
    a.dedicatedDamageCount = 2;
    a.warnings = {"A", "B"};
    a.minimumDamageReduction = 0.15;
    a.shieldAssessment = ClanBossShieldAssessment{0.8, 1.2, 1.1, true, 0.85};
    return a;
}

// Takes the full path through text, not just the object tree, so writer and parser are both
// covered.
ClanBossTeamAssessment roundTrip(const ClanBossTeamAssessment& a) {
    return decodeClanBossTeamAssessment(json::parse(json::write(encode(a))).object());
}

TEST(ClanBossTeamAssessment, RoundTripsAndCountsCapturedMembers) {
    const auto a = sample();
    EXPECT_EQ(roundTrip(a), a);
    EXPECT_EQ(hashValue(roundTrip(a)), hashValue(a));
    EXPECT_EQ(a.capturedMemberCount(), 1);
    // A default record has no members, so its count is zero.
    EXPECT_EQ(ClanBossTeamAssessment{}.capturedMemberCount(), 0);
}

TEST(ClanBossTeamAssessment, OptionalPartsStayOutWhenAbsent) {
    auto a = sample();
    a.minimumDamageReduction.reset();
    a.shieldAssessment.reset();
    const auto text = json::write(encode(a));
    EXPECT_EQ(text.find("minimumDamageReduction"), std::string::npos);
    EXPECT_EQ(text.find("shieldAssessment"), std::string::npos);
    // The member without stats must leave its key out rather than write null, although the reader
    // still accepts null.
    EXPECT_EQ(text.find("\"stats\":null"), std::string::npos);
    EXPECT_EQ(roundTrip(a), a);
}

// -0.0 and 0.0 must match in both equality and hash, and so must the hashes of equal records;
// reordered warnings make the records differ.
TEST(ClanBossTeamAssessment, EqualityFollowsValuesNotSignsOrOrder) {
    auto a = sample(), b = sample();
    a.retaliationIndex = 0.0;
    b.retaliationIndex = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    std::swap(b.warnings[0], b.warnings[1]);
    EXPECT_NE(a, b);
    auto c = sample();
    c.shieldAssessment->sourceStatsComplete = false;
    EXPECT_NE(sample(), c);
    EXPECT_NE(hashValue(sample()), hashValue(c));
}

TEST(ClanBossTeamAssessment, ReadsLeniently) {
    const auto object = [](const std::string& member, const std::string& difficulty) {
        return json::parse(R"({"modelVersion":"m","difficulty":")" + difficulty + R"(","members":[)" + member +
                           R"(],"directAttackIndex":0,"alliedAttackIndex":0,"poisonBurnIndex":0,"retaliationIndex":0,
                           "survivalIndex":1,"extensionSupply":0,"dedicatedDamageCount":1,"warnings":[],"extra":true})")
            .object();
    };
    const std::string member =
        R"({"instanceID":"a","name":"A","stats":null,"areaCaptured":false,"estimatedTurnsPerBossTurn":1,"attackIndex":0})";
    const auto read = decodeClanBossTeamAssessment(object(member, "ultra_nightmare"));
    EXPECT_EQ(read.difficulty, ClanBossDifficulty::ultraNightmare);
    EXPECT_FALSE(read.members.at(0).stats);
    EXPECT_FALSE(read.minimumDamageReduction);
    EXPECT_FALSE(read.shieldAssessment);

    // Difficulty is read only in its exact snake_case spelling.
    EXPECT_THROW(decodeClanBossTeamAssessment(object(member, "Ultra-Nightmare")), json::DecodeError);
    const std::string noArea = R"({"instanceID":"a","name":"A","estimatedTurnsPerBossTurn":1,"attackIndex":0})";
    // A member may leave out stats, but areaCaptured is required.
    EXPECT_THROW(decodeClanBossTeamAssessment(object(noArea, "nightmare")), json::DecodeError);
}

}  // namespace clan_boss_team_assessment_test
}  // namespace raid
