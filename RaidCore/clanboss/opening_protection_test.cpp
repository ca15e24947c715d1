/*
 * Tests the opening protection functions: piece and Pinpoint counting, Heart percentages by level,
 * Divine pairing, a lineup mixing every source, the unreviewed path and missing-HP failures. The
 * `Copy` helper builds an AccountChampion fluently with gear and relic lists present but empty.
 * This is distinct from a default AccountChampion, whose gear and relics are absent. Expected
 * values repeat the code's products in the code's own order, so floating-point equality is exact.
 */
#include "clanboss/opening_protection.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"

namespace raid::ClanBossOpeningProtection {
namespace opening_protection_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The note sentences are repeated verbatim so that any change in wording fails these tests.
constexpr const char* kShieldNote =
    "Complete Shield sets supply a three-turn team Shield, with reviewed caster and recipient masteries applied per ally.";
constexpr const char* kDivineNote =
    "Divine self Shield adds to the team Shield in the artifact layer. Its later application puts that layer after "
    "Magma Shield, as observed on the reviewed Divine Speed wearer.";
constexpr const char* kGemNote =
    "Equipped shield-strength gemstones add 10% to live shield capacity per matching stone after mastery modifiers.";
constexpr const char* kHeartNote =
    "Volcardiac Heart supplies a two-turn team Magma Shield, with reviewed caster and recipient masteries applied per "
    "ally. Conditional reapplication requires hit-level evidence.";
constexpr const char* kHeartsNote = "Multiple Volcardiac Hearts are modeled using the largest opening capacity per recipient.";
constexpr const char* kReviewNote = "Captured artifact and relic shield openings require review for this RAID version.";
constexpr const char* kMissingHP = "Opening shields require the wearer's scoped HP.";

// A copy wearing `pieces` of a set in the slots given, in slot order.
struct Copy {
    AccountChampion copy;

    // Emplacing the gear and relics makes them present but empty, unlike absent ones.
    explicit Copy(std::string id) {
        copy.instanceID = std::move(id);
        copy.championID = "kael";
        copy.gear.emplace();
        copy.relics.emplace();
    }
    Copy& wear(std::int64_t setID, std::initializer_list<GearSlot> slots) {
        for (GearSlot slot : slots) {
            AccountGear item;
            // Ids are numbered by the current item count, so they are unique within a copy.
            item.instanceID = copy.instanceID + "-gear" + std::to_string(copy.gear->size());
            item.slot = slot;
            item.setID = setID;
            copy.gear->push_back(item);
        }
        return *this;
    }
    Copy& artifacts(std::int64_t setID, int count) {
        // Only non-accessory slots are used. Counts above six wrap around these slots, and each
        // call still adds `count` items.
        static constexpr GearSlot kArtifacts[] = {GearSlot::weapon, GearSlot::helmet, GearSlot::shield,
                                                  GearSlot::gloves, GearSlot::chest, GearSlot::boots};
        for (int i = 0; i < count; ++i) wear(setID, {kArtifacts[i % 6]});
        return *this;
    }
    Copy& heart(std::int64_t level) {
        AccountRelic relic;
        relic.instanceID = copy.instanceID + "-relic" + std::to_string(copy.relics->size());
        relic.typeID = kVolcardiacHeartTypeID;
        relic.level = level;
        copy.relics->push_back(relic);
        return *this;
    }
    // Adds one relic with one socket per entry. An entry with no id gets no stone type. The
    // holding relic is not of the Heart type, so it adds no Magma source.
    Copy& stones(std::vector<std::optional<std::string>> stoneIDs, std::int64_t stoneType = kShieldStrengthStoneTypeID) {
        AccountRelic relic;
        relic.instanceID = copy.instanceID + "-relic" + std::to_string(copy.relics->size());
        relic.typeID = 82;
        for (auto& id : stoneIDs) relic.sockets.push_back({1, id, id ? std::optional(stoneType) : std::nullopt});
        copy.relics->push_back(relic);
        return *this;
    }
    Copy& mastery(const char* key) {
        copy.masteries.emplace_back(key);
        return *this;
    }
    // Pairs the copy with the given scoped HP, which may be absent.
    Build build(std::optional<double> hp) const { return {copy, hp}; }
};

TEST(OpeningProtection, CountsSetPiecesAccessoriesOnlyForPinpoint) {
    // Three artifacts plus a ring count as 3 pieces, below the four needed, so this copy is not a
    // Shield wearer.
    const AccountChampion ringed = Copy("a").artifacts(kShieldSetID, 3).wear(kShieldSetID, {GearSlot::ring}).copy;
    EXPECT_EQ(artifactSetPieceCount(ringed, kShieldSetID), 3);
    EXPECT_THAT(openingShields({{ringed, 1000.0}}, true).artifactShieldHPByCopy, IsEmpty());   // no Shield wearer

    const struct {
        int artifacts;
        int accessories;
        int stacks;
    } pinpoint[] = {{3, 0, 0}, {3, 1, 1}, {5, 0, 1}, {6, 0, 2}, {6, 2, 2}, {6, 3, 4}};
    for (const auto& c : pinpoint) {
        SCOPED_TRACE(std::to_string(c.artifacts) + "+" + std::to_string(c.accessories));
        Copy copy("p");
        copy.artifacts(kPinpointSetID, c.artifacts);
        const GearSlot accessories[] = {GearSlot::ring, GearSlot::amulet, GearSlot::banner};
        for (int i = 0; i < c.accessories; ++i) copy.wear(kPinpointSetID, {accessories[i]});
        EXPECT_EQ(pinpointInterceptStacks(copy.copy), c.stacks);
    }
    // A default copy has absent gear and relics, and every reader returns its empty value.
    AccountChampion bare;
    EXPECT_EQ(pinpointInterceptStacks(bare), 0);   // gear not read counts as none
    EXPECT_EQ(shieldGemBonus(bare), 0);
    EXPECT_THAT(volcardiacHeartLevels(bare), IsEmpty());
}

TEST(OpeningProtection, HeartLevelsSizeTheMagmaShield) {
    const struct {
        std::int64_t level;
        double percent;
    } cases[] = {{5, 10}, {6, 12}, {9, 14}, {12, 16}, {15, 18}, {18, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const Opening opening = openingShields({Copy("h").heart(c.level).build(10000.0)}, true);
        EXPECT_EQ(opening.magmaShieldHPByCopy.at("h"), 10000.0 * c.percent / 100);
        EXPECT_THAT(opening.notes, ElementsAre(kHeartNote));
    }
}

TEST(OpeningProtection, DivineSetsCountPairsOfOneKind) {
    const struct {
        const char* name;
        Copy copy;
        double expected;
    } cases[] = {
        {"one of each kind", Copy("d").artifacts(31, 1).artifacts(32, 1).artifacts(33, 1).artifacts(34, 1), 0},
        {"three of one kind", Copy("d").artifacts(33, 3), 1000 * 0.15 * 1 * (0 + 1.0)},
        {"six of one kind", Copy("d").artifacts(31, 6), 1000 * 0.15 * 3 * (0 + 1.0)},
        {"with both masteries", Copy("d").artifacts(32, 2).mastery(kCasterMastery).mastery(kRecipientMastery),
         1000 * 0.15 * 1 * (0.05 + 1.05)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Opening opening = openingShields({c.copy.build(1000.0)}, true);
        // One piece of each kind forms no pair, so the whole result is empty and has no notes.
        if (c.expected == 0) {
            EXPECT_EQ(opening, Opening{});
        } else {
            EXPECT_EQ(opening.artifactShieldHPByCopy.at("d"), c.expected);
            EXPECT_THAT(opening.notes, ElementsAre(kDivineNote));
        }
    }
}

TEST(OpeningProtection, ComputesEachRecipientsLayersFromEverySource) {
    // Two Shield wearers (one with the caster mastery), two Hearts, a Divine wearer with a Heart
    // elsewhere in the team, a recipient with the recipient mastery and two stones.
    const Build shieldA = Copy("sa").artifacts(kShieldSetID, 4).mastery(kCasterMastery).build(20000.0);
    // Six Shield pieces count the same as four; the set gives one source, not two.
    const Build shieldB = Copy("sb").artifacts(kShieldSetID, 6).build(30000.0);
    const Build heart = Copy("hw").heart(18).heart(6).mastery(kCasterMastery).build(40000.0);
    const Build divine = Copy("dv").artifacts(34, 2).build(10000.0);
    // This copy wears nothing that gives a shield, so it may lack HP. It is only a recipient, with
    // two counted stones.
    const Build gems = Copy("gm").mastery(kRecipientMastery).stones({"s1", "s2", std::nullopt}).stones({""}).build(std::nullopt);

    const Opening opening = openingShields({shieldA, shieldB, heart, divine, gems}, true);

    // Recipients without the recipient mastery: the first Shield source carries the caster bonus
    // 0.05, giving 6300 + 9000 = 15300.
    const double teamPlain = 20000 * 0.3 * ((0.05 + 1) + 0) + 30000 * 0.3 * ((0 + 1) + 0);
    const double teamRecipient = 20000 * 0.3 * ((0.05 + 1) + 0.05) + 30000 * 0.3 * ((0 + 1) + 0.05);
    // The wearer holds level-18 (20 %) and level-6 (12 %) Hearts, and the larger is kept: 8000 ×
    // 1.05 = 8400 with a stone factor of 1.
    const double magmaPlain = 1 * (40000.0 * 20 / 100 * ((0.05 + 1) + 0));   // the level-18 Heart is larger
    // The gem copy adds r = 0.05 and a stone factor of 1.2: 8000 × 1.1 × 1.2.
    const double magmaRecipient = (0.2 + 1) * (40000.0 * 20 / 100 * ((0.05 + 1) + 0.05));
    // Every copy receives the team Shield. Only the Divine wearer adds its own 1500, and only the
    // gem copy's total is scaled by 1.2.
    EXPECT_EQ(opening.artifactShieldHPByCopy, (std::map<std::string, double>{
                                                  {"sa", teamPlain * 1},
                                                  {"sb", teamPlain * 1},
                                                  {"hw", teamPlain * 1},
                                                  {"dv", (teamPlain + 10000 * 0.15 * 1 * (0 + 1.0)) * 1},
                                                  {"gm", teamRecipient * (0.2 + 1)},
                                              }));
    EXPECT_EQ(opening.magmaShieldHPByCopy.at("sa"), magmaPlain);
    EXPECT_EQ(opening.magmaShieldHPByCopy.at("gm"), magmaRecipient);
    // Magma is a team shield, so all five copies receive it.
    EXPECT_EQ(opening.magmaShieldHPByCopy.size(), 5u);
    // Only the Divine wearer has both a Divine part and a Magma Shield.
    EXPECT_EQ(opening.artifactAfterMagmaCopyIDs, std::set<std::string>{"dv"});
    EXPECT_THAT(opening.notes, ElementsAre(kShieldNote, kDivineNote, kGemNote, kHeartNote, kHeartsNote));
    EXPECT_EQ(shieldGemBonus(gems.copy), 0.2);   // a stone type without a stone and an empty stone id count nothing
}

TEST(OpeningProtection, UnreviewedVersionGivesOnlyANote) {
    const std::vector<Build> shielded = {Copy("s").artifacts(kShieldSetID, 4).build(std::nullopt),
                                         Copy("h").heart(10).build(std::nullopt)};
    const Opening opening = openingShields(shielded, false);   // missing HP never throws here
    EXPECT_THAT(opening.artifactShieldHPByCopy, IsEmpty());
    EXPECT_THAT(opening.magmaShieldHPByCopy, IsEmpty());
    EXPECT_THAT(opening.notes, ElementsAre(kReviewNote));

    const std::vector<Build> plain = {Copy("a").stones({"s1"}).artifacts(kPinpointSetID, 9).build(std::nullopt)};
    // Stones and Pinpoint gear are not reviewed kinds, so the unreviewed path leaves the result
    // fully empty.
    EXPECT_EQ(openingShields(plain, false), Opening{});
    EXPECT_EQ(openingShields(plain, true).notes, std::vector<std::string>{kGemNote});   // stones alone place nothing
    // An empty lineup gives an empty result with no notes.
    EXPECT_EQ(openingShields({}, true), Opening{});
}

TEST(OpeningProtection, WearersWithoutScopedHPStopTheWholeComputation) {
    const struct {
        const char* name;
        std::vector<Build> builds;
    } cases[] = {
        {"Shield wearer", {Copy("s").artifacts(kShieldSetID, 4).build(std::nullopt)}},
        {"Heart wearer", {Copy("h").heart(1).build(std::nullopt)}},
        {"Divine wearer", {Copy("d").artifacts(31, 2).build(std::nullopt)}},
        {"recipient of a Shield set without HP is fine, the Divine one is not",
         {Copy("s").artifacts(kShieldSetID, 4).build(1000.0), Copy("d").artifacts(31, 2).build(std::nullopt)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { openingShields(c.builds, true); }, ThrowsMessage<AccountSnapshotError>(StrEq(kMissingHP)));
    }
    // A copy that wears none of it needs no HP.
    const Opening opening =
        openingShields({Copy("s").artifacts(kShieldSetID, 4).build(1000.0), Copy("x").build(std::nullopt)}, true);
    // The copy with no gear receives 1000 × 0.3 × 1 = 300 despite having no HP.
    EXPECT_EQ(opening.artifactShieldHPByCopy.at("x"), 1000 * 0.3 * ((0 + 1) + 0));
}

}  // namespace opening_protection_test
}  // namespace raid::ClanBossOpeningProtection
