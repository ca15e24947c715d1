// The one rule set every capture passes before it is written, imported or served. The rules
// run in a fixed order and the first broken one decides the sentence, so the order below is
// part of the behaviour.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "account/account_snapshot.hpp"
#include "account/equipped_stats_calculator.hpp"

namespace raid {

namespace {

constexpr std::size_t kMaxBonusUpgrades = 4096;
constexpr double kClockTolerance = 300;   // seconds a capture may lie ahead of the clock
constexpr double kStatLimit = 1e9;
constexpr double kTotalsTolerance = 1e-6;

bool within(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

// A text of 1 to 256 UTF-8 bytes.
bool boundedText(std::string_view text) { return !text.empty() && text.size() <= 256; }

[[noreturn]] void refuse(const char* sentence) { throw AccountSnapshotError(sentence); }

constexpr const char* kCopySentence = "The account capture contains invalid or duplicated champion copies.";

// A set of identities by open addressing: a capture holds tens of thousands of them, and a
// node per identity would cost an allocation each. The identities are views into the capture
// being validated, kept in the order they came; a slot holds the upper half of an identity's
// hash and its place in that list (0 for a free slot). Slots stay small so that the table stays
// in the cache, and only an equal half leads to comparing texts: identities mostly have one
// length and differ in their last digits.
class IdentitySet {
public:
    // False when the identity is already in the set.
    bool insert(std::string_view id) {
        if ((ids_.size() + 1) * 2 > slots_.size()) grow();
        const std::uint64_t hash = hashOf(id);
        const std::uint64_t tag = hash & kTagBits;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) {
                ids_.push_back(id);
                slots_[i] = tag | ids_.size();
                return true;
            }
            if ((slot & kTagBits) == tag && ids_[(slot & ~kTagBits) - 1] == id) return false;
        }
    }

    void reserve(std::size_t count) {
        ids_.reserve(count);
        while (slots_.size() < count * 2) grow();
    }

private:
    static constexpr std::uint64_t kTagBits = 0xFFFFFFFF00000000ull;

    // Eight bytes at a time, then a full mix of the bits (MurmurHash3's finaliser).
    static std::uint64_t hashOf(std::string_view id) {
        std::uint64_t h = id.size() * 0x9E3779B97F4A7C15ull;
        std::size_t i = 0;
        for (; i + 8 <= id.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, id.data() + i, sizeof word);
            h = (h ^ word) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 29;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, id.data() + i, id.size() - i);
        h ^= tail;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    }

    // Every identity goes in again with its place in the list.
    void grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t k = 0; k < ids_.size(); ++k) {
            const std::uint64_t hash = hashOf(ids_[k]);
            std::size_t i = static_cast<std::size_t>(hash) & mask;
            while (slots_[i] != 0) i = (i + 1) & mask;
            slots_[i] = (hash & kTagBits) | (k + 1);
        }
    }

    std::vector<std::uint64_t> slots_;
    std::vector<std::string_view> ids_;
};

// Identities that must be unique across the whole capture, kept for one run only.
struct Identities {
    IdentitySet copies, gear, relics, stones;
};

void checkBonusUpgrades(const std::vector<AccountBonusUpgrade>& upgrades) {
    constexpr const char* sentence = "The account capture contains invalid or duplicated bonus upgrades.";
    if (upgrades.size() > kMaxBonusUpgrades) refuse(sentence);
    std::set<std::tuple<AccountBonusUpgrade::System, std::int64_t, std::int64_t>> seen;
    for (const auto& u : upgrades) {
        if (!within(u.scopeID, 0, 10000) || !within(u.statID, 1, 10000) || !within(u.level, 0, 100)) refuse(sentence);
        if (!seen.emplace(u.system, u.scopeID, u.statID).second) refuse(sentence);
    }
}

void checkCopyIdentity(const AccountChampion& c, Identities& ids) {
    if (!boundedText(c.instanceID) || !boundedText(c.championID)) refuse(kCopySentence);
    if (!ids.copies.insert(c.instanceID)) refuse(kCopySentence);
    if (!within(c.rank, 1, 6) || !within(c.level, 1, 60)) refuse(kCopySentence);
    if (c.equipmentSets.size() > 32 || c.masteries.size() > 100 || c.skillLevels.size() > 32) refuse(kCopySentence);
    for (const auto& name : c.equipmentSets)
        if (name.size() > 256) refuse(kCopySentence);
    for (const auto& mastery : c.masteries)
        if (mastery.size() > 256) refuse(kCopySentence);
    for (const auto& [skill, level] : c.skillLevels)
        if (skill.size() > 256 || !within(level, 1, 20)) refuse(kCopySentence);
}

// The eight stats in field order, read in place rather than through presentValues' list.
constexpr std::optional<double> EquippedStats::*kStatFields[] = {
    &EquippedStats::hp,           &EquippedStats::attack,         &EquippedStats::defense,
    &EquippedStats::speed,        &EquippedStats::criticalRate,   &EquippedStats::criticalDamage,
    &EquippedStats::resistance,   &EquippedStats::accuracy,
};

void checkDisplayedStats(const EquippedStats& stats) {
    for (const auto field : kStatFields)
        if (const auto& value = stats.*field; value && (!std::isfinite(*value) || *value < 0 || *value > kStatLimit))
            refuse(kCopySentence);
}

bool mayBeNegative(std::string_view stat) {
    return stat.starts_with("damageDealt") || stat.starts_with("damageTaken") || stat.starts_with("raid-stat:");
}

void checkStatLine(const GearStat& line) {
    constexpr const char* sentence = "The account capture contains invalid equipment stat values.";
    if (!boundedText(line.stat)) refuse(sentence);
    const bool signedLine = mayBeNegative(line.stat);
    auto check = [&](double amount) {
        if (!std::isfinite(amount) || std::fabs(amount) > kStatLimit || (amount < 0 && !signedLine)) refuse(sentence);
    };
    check(line.value);
    if (line.glyphValue) check(*line.glyphValue);
    if (line.rarityBonusValue) check(*line.rarityBonusValue);
}

void checkGear(const std::vector<AccountGear>& gear, Identities& ids) {
    bool slotTaken[kGearSlotRaw.size()] = {};
    if (gear.size() > 9) refuse("The account capture contains duplicated equipment slots.");
    for (const auto& item : gear) {
        bool& taken = slotTaken[static_cast<std::size_t>(item.slot)];
        if (taken) refuse("The account capture contains duplicated equipment slots.");
        taken = true;
    }
    for (const auto& item : gear) {
        // Identity first: a repeated item is reported as shared even when it is also malformed.
        if (!ids.gear.insert(item.instanceID))
            refuse("An equipment item is assigned to more than one champion copy.");
        if (!boundedText(item.instanceID) || !within(item.rank, 1, 6) || !within(item.level, 0, 16) ||
            !within(item.setID, 0, 10000) || (item.setName && !boundedText(*item.setName)) ||
            (item.ascensionLevel && !within(*item.ascensionLevel, 0, 6)) || item.substats.size() > 4)
            refuse("The account capture contains invalid equipment progression or identity data.");
        if (item.mainStat) checkStatLine(*item.mainStat);
        if (item.ascensionBonus) checkStatLine(*item.ascensionBonus);
        for (const auto& line : item.substats) checkStatLine(line);
    }
}

void checkSkillLimits(const SkillLevels& levels, const SkillLevels& limits) {
    constexpr const char* sentence = "The account capture contains invalid skill upgrade limits.";
    if (limits.size() > 32 || limits.size() != levels.size()) refuse(sentence);
    // Both maps are ordered by key, so equal key sets walk in step.
    auto level = levels.begin();
    for (const auto& [skill, limit] : limits) {
        if (level->first != skill || !within(limit, 1, 20) || level->second > limit) refuse(sentence);
        ++level;
    }
}

void checkMainFormSkills(const std::vector<std::int64_t>& ids, const SkillLevels& levels) {
    constexpr const char* sentence = "The account capture contains invalid main-form skill identities.";
    if (ids.empty() || ids.size() > 10) refuse(sentence);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] < 1) refuse(sentence);
        for (std::size_t j = 0; j < i; ++j)
            if (ids[j] == ids[i]) refuse(sentence);
        if (!levels.contains("raid-skill:" + std::to_string(ids[i]))) refuse(sentence);
    }
}

void checkRelics(const std::vector<AccountRelic>& relics, Identities& ids) {
    constexpr const char* sentence = "Invalid or duplicated equipped relic.";
    if (relics.size() > 8) refuse("Too many equipped relics.");
    for (const auto& relic : relics) {
        if (!boundedText(relic.instanceID) || !within(relic.typeID, 1, 1000000) || !within(relic.rank, 1, 6) ||
            !within(relic.level, 0, 100) || relic.sockets.size() > 8)
            refuse(sentence);
        for (const auto& socket : relic.sockets) {
            if (!within(socket.shapeID, 1, 100)) refuse(sentence);
            if (socket.stoneInstanceID.has_value() != socket.stoneTypeID.has_value()) refuse(sentence);
            if (socket.stoneInstanceID &&
                (!boundedText(*socket.stoneInstanceID) || !within(*socket.stoneTypeID, 1, 1000000)))
                refuse(sentence);
        }
        if (!ids.relics.insert(relic.instanceID)) refuse(sentence);
        for (const auto& socket : relic.sockets)
            if (socket.stoneInstanceID && !ids.stones.insert(*socket.stoneInstanceID))
                refuse("A relic stone is assigned to more than one socket.");
    }
}

// The captured totals must be what the inputs give in the equipment scope. The calculator's
// own refusals pass through with their sentences; a comparison uses the unrounded totals.
void checkStatInputs(const AccountChampion& copy) {
    constexpr const char* sentence = "Calculated totals do not match the captured stat inputs.";
    const EquippedStats calculated = EquippedStatsCalculator::equipmentTotals(copy);
    for (const auto field : kStatFields) {
        const auto& captured = copy.stats.*field;
        if (!captured || !(calculated.*field)) refuse(sentence);
    }
    for (const auto field : kStatFields)
        if (!(std::fabs(*(copy.stats.*field) - *(calculated.*field)) < kTotalsTolerance)) refuse(sentence);
}

void checkCopy(const AccountChampion& c, Identities& ids) {
    checkCopyIdentity(c, ids);
    checkDisplayedStats(c.stats);
    if (c.gear) checkGear(*c.gear, ids);
    if (c.maximumSkillLevels) checkSkillLimits(c.skillLevels, *c.maximumSkillLevels);
    if (c.mainFormActiveSkillIDs) checkMainFormSkills(*c.mainFormActiveSkillIDs, c.skillLevels);
    if (c.masteryLimit && (!within(*c.masteryLimit, 1, 100) ||
                           static_cast<std::size_t>(*c.masteryLimit) < c.masteries.size()))
        refuse("The account capture contains invalid mastery limits.");
    if ((c.awakening && (!within(c.awakening->grade, 0, 6) ||
                         (c.awakening->blessingID &&
                          (!within(*c.awakening->blessingID, 1, 10000) || c.awakening->grade < 1)))) ||
        (c.empowerLevel && !within(*c.empowerLevel, 0, 10)))
        refuse("The account capture contains invalid awakening or empowerment progression.");
    if (c.relics) checkRelics(*c.relics, ids);
    if (c.statInputs) checkStatInputs(c);
}

}  // namespace

void AccountSnapshot::validate(double now) const {
    if (schemaVersion != 1) refuse("Unsupported account format. Update both apps.");
    if (!isComplete || champions.empty() || champions.size() > kMaxCopies)
        refuse("The account capture is incomplete or empty. Your roster was not changed.");
    if (!(capturedAt > 0 && capturedAt <= now + kClockTolerance) || !boundedText(accountID) ||
        !boundedText(accountName) || !boundedText(revision) || !boundedText(source))
        refuse("The account capture has invalid identity or date information.");
    if (bonusUpgrades) checkBonusUpgrades(*bonusUpgrades);
    Identities ids;
    ids.copies.reserve(champions.size());
    for (const auto& champion : champions) checkCopy(champion, ids);
}

}  // namespace raid
