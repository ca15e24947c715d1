/*
 * Computes each lineup copy's opening shield capacities from its gear, relics and masteries.
 * `openingShields` first finds Shield-set wearers, checks whether any copy has a Divine pair, and
 * lists every Heart. When the rules are reviewed, it turns wearers into sources sized from their
 * HP. For each recipient it then sums the team Shield sources plus that copy's own Divine part,
 * and takes the single largest Magma source; both are scaled by the recipient's stone bonus. Notes
 * name the kinds present, in a fixed order. A contributing wearer without HP throws before
 * anything is returned.
 */
#include "clanboss/opening_protection.hpp"

#include <algorithm>

#include "account/account_snapshot_error.hpp"

namespace raid::ClanBossOpeningProtection {
namespace {

constexpr const char* kMissingHP = "Opening shields require the wearer's scoped HP.";


// Exact string match against the copy's mastery keys.
bool hasMastery(const AccountChampion& copy, std::string_view mastery) {
    return std::find(copy.masteries.begin(), copy.masteries.end(), mastery) != copy.masteries.end();
}

// Two pieces of one Divine kind make one set; kinds do not mix.
int divineSetCount(const AccountChampion& copy) {
    // Integer division per kind: one piece of each of the four kinds gives 0 sets, while six
    // pieces of one kind give 3.
    int sets = 0;
    for (std::int64_t setID : kDivineSetIDs) sets += artifactSetPieceCount(copy, setID) / 2;
    return sets;
}

// Called only for copies that actually give or hold a shield, so other copies may lack HP.
double requireHP(const Build& build) {
    if (!build.hp) throw AccountSnapshotError(kMissingHP);
    return *build.hp;
}

// The caster mastery adds 0.05 to the multiplier of every source this copy gives.
double casterBonus(const AccountChampion& copy) { return hasMastery(copy, kCasterMastery) ? 0.05 : 0; }

// A shield source as the caster makes it: its mastery bonus and its size before recipients.
struct Source {
    double casterBonus = 0;
    double amount = 0;
};

// 10 % of the wearer's HP, 2 points more for each of the levels 6, 9, 12, 15 and 18 reached.
double heartPercent(std::int64_t level) {
    // Counts the thresholds reached: level 5 gives 10 %, and level 12 reaches 6, 9 and 12, giving
    // 10 + 2 × 3 = 16 %.
    int steps = 0;
    for (std::int64_t threshold : {6, 9, 12, 15, 18})
        if (level >= threshold) ++steps;
    return 10 + 2 * steps;
}

}  // namespace

int artifactSetPieceCount(const AccountChampion& copy, std::int64_t setID) {
    // Gear that is absent counts as no pieces.
    if (!copy.gear) return 0;
    return static_cast<int>(std::count_if(copy.gear->begin(), copy.gear->end(), [&](const AccountGear& item) {
        return item.setID == setID && !isAccessory(item.slot);
    }));
}

// Unlike `artifactSetPieceCount`, this counts accessories too: three artifacts plus a ring make
// four pieces, giving 1 stack.
int pinpointInterceptStacks(const AccountChampion& copy) {
    if (!copy.gear) return 0;
    const auto pieces = std::count_if(copy.gear->begin(), copy.gear->end(),
                                      [](const AccountGear& item) { return item.setID == kPinpointSetID; });
    if (pieces == 9) return 4;
    if (pieces >= 6 && pieces <= 8) return 2;
    if (pieces >= 4 && pieces <= 5) return 1;
    return 0;
}

std::vector<std::int64_t> volcardiacHeartLevels(const AccountChampion& copy) {
    std::vector<std::int64_t> levels;
    if (!copy.relics) return levels;
    for (const AccountRelic& relic : *copy.relics)
        if (relic.typeID == kVolcardiacHeartTypeID) levels.push_back(relic.level);
    return levels;
}

// A socket counts only if it has the shield-strength type and a non-empty stone id. Two such
// stones give 0.2, which becomes a ×1.2 multiplier.
double shieldGemBonus(const AccountChampion& copy) {
    if (!copy.relics) return 0;
    int stones = 0;
    for (const AccountRelic& relic : *copy.relics)
        for (const AccountRelicSocket& socket : relic.sockets)
            if (socket.stoneTypeID == kShieldStrengthStoneTypeID && socket.stoneInstanceID && !socket.stoneInstanceID->empty())
                ++stones;
    return stones * 0.1;
}

Opening openingShields(const std::vector<Build>& builds, bool reviewedEquipmentRules) {
    std::vector<const Build*> shieldWearers;
    for (const Build& build : builds)
        if (artifactSetPieceCount(build.copy, kShieldSetID) > 3) shieldWearers.push_back(&build);
    const bool divinePresence =
        std::any_of(builds.begin(), builds.end(), [](const Build& b) { return divineSetCount(b.copy) > 0; });
    struct HeartEntry {
        const Build* wearer;
        std::int64_t level;
    };
    std::vector<HeartEntry> hearts;
    for (const Build& build : builds)
        for (std::int64_t level : volcardiacHeartLevels(build.copy)) hearts.push_back({&build, level});

    Opening opening;
    // Returns before any `requireHP` call, so missing HP never throws on this path. Stones or
    // Pinpoint gear alone produce no review note.
    if (!reviewedEquipmentRules) {
        if (!shieldWearers.empty() || divinePresence || !hearts.empty())
            opening.notes.emplace_back("Captured artifact and relic shield openings require review for this RAID version.");
        return opening;
    }

    std::vector<Source> shieldSources;
    for (const Build* wearer : shieldWearers)
        shieldSources.push_back({casterBonus(wearer->copy), requireHP(*wearer) * 0.3});
    std::vector<Source> magmaSources;
    for (const HeartEntry& heart : hearts)
        magmaSources.push_back({casterBonus(heart.wearer->copy), requireHP(*heart.wearer) * heartPercent(heart.level) / 100});

    // The factors apply in this order and sums run in input order, so results repeat to the bit.
    for (const Build& recipient : builds) {
        // Recipient mastery bonus, added to each source's caster multiplier.
        const double r = hasMastery(recipient.copy, kRecipientMastery) ? 0.05 : 0;
        double teamPart = 0;
        // Each source is scaled by (caster bonus + 1) + r. For example, 20000 × 0.3 with both
        // masteries present is 6000 × 1.1.
        for (const Source& source : shieldSources) teamPart += source.amount * ((source.casterBonus + 1) + r);
        double divinePart = 0;
        // Uses the recipient's own HP and pairs. With both masteries, 1000 HP and one pair: 1000 ×
        // 0.15 × 1 × (0.05 + 1.05) = 165.
        if (const int divineSets = divineSetCount(recipient.copy); divineSets > 0) {
            const double m = hasMastery(recipient.copy, kCasterMastery) ? 1.05 : 1.0;
            divinePart = requireHP(recipient) * 0.15 * divineSets * (r + m);
        }
        // The stone bonus multiplies the result after the masteries are applied.
        const double g = shieldGemBonus(recipient.copy) + 1;
        const std::string& id = recipient.copy.instanceID;
        // An entry is made only when the total is positive, so a lineup with no Shield or Divine
        // sources leaves this map empty.
        if (teamPart + divinePart > 0) opening.artifactShieldHPByCopy[id] = (teamPart + divinePart) * g;
        std::optional<double> magma;
        for (const Source& source : magmaSources) {
            // Magma takes the largest single source rather than the sum. Two Hearts on one wearer
            // at levels 18 and 6 yield the level-18 value.
            const double value = g * (source.amount * ((source.casterBonus + 1) + r));
            if (!magma || value > *magma) magma = value;
        }
        if (magma) opening.magmaShieldHPByCopy[id] = *magma;
        // Only copies with both a Divine part and a Magma Shield are listed here.
        if (divinePart > 0 && magma) opening.artifactAfterMagmaCopyIDs.insert(id);
    }

    // Notes appear in a fixed order: Shield, Divine, gems, Heart, then multiple Hearts.
    if (!shieldWearers.empty())
        opening.notes.emplace_back(
            "Complete Shield sets supply a three-turn team Shield, with reviewed caster and recipient masteries applied per ally.");
    if (divinePresence)
        opening.notes.emplace_back(
            "Divine self Shield adds to the team Shield in the artifact layer. Its later application puts that layer after "
            "Magma Shield, as observed on the reviewed Divine Speed wearer.");
    // The gem note appears whenever any copy has a counted stone, even if no shield is produced.
    if (std::any_of(builds.begin(), builds.end(), [](const Build& b) { return shieldGemBonus(b.copy) > 0; }))
        opening.notes.emplace_back(
            "Equipped shield-strength gemstones add 10% to live shield capacity per matching stone after mastery modifiers.");
    if (!hearts.empty())
        opening.notes.emplace_back(
            "Volcardiac Heart supplies a two-turn team Magma Shield, with reviewed caster and recipient masteries applied per "
            "ally. Conditional reapplication requires hit-level evidence.");
    if (hearts.size() >= 2)
        opening.notes.emplace_back("Multiple Volcardiac Hearts are modeled using the largest opening capacity per recipient.");
    return opening;
}

}  // namespace raid::ClanBossOpeningProtection
