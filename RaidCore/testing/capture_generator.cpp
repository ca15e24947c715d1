#include "testing/capture_generator.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/equipped_stats_calculator.hpp"
#include "common/sha256.hpp"
#include "json/json.hpp"

namespace raid::testing {

namespace {

using Source = CapturedStatGroup::Source;

constexpr std::int64_t kOne = Q32::kOneRaw;
constexpr std::size_t kMaxTextBytes = 256;
constexpr std::string_view kAccountName = "Generated account ";
constexpr std::string_view kSource = "velquarine capture generator 1; game 9.40 ";

// Own generator and draws: the standard distributions differ between libraries, and the
// same seed must give the same capture everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {   // SplitMix64
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::int64_t range(std::int64_t low, std::int64_t high) {   // inclusive
        return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return range(1, 100) <= percent; }
    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& items) { return items[static_cast<std::size_t>(range(0, N - 1))]; }

private:
    std::uint64_t state_;
};

// How much of a copy is filled in; a short byte budget lowers it copy by copy.
enum class Detail { plain, progression, inputs, geared, heavy };

constexpr std::array<std::string_view, 16> kChampions{
    "kael",       "athel",          "galek",        "elhain",   "warmaiden",     "frozen_banshee",
    "abbess",     "abyssal",        "apothecary",   "armiger",  "coldheart",     "high_khatun",
    "deacon_armstrong", "achak_the_wendarin", "scyl_of_the_drakes", "bad_el_kazar",
};

struct SetKind {
    std::int64_t id;
    std::string_view name;
    std::int64_t requiredPieces;
    bool repeatable;
    CapturedStatModifier bonus;
};
// Four-piece sets apply once; two-piece sets once per pair.
constexpr std::array<SetKind, 8> kSets{{
    {1, "Life", 2, true, {ChampionStat::hp, kOne * 15 / 100, true}},
    {2, "Offense", 2, true, {ChampionStat::attack, kOne * 15 / 100, true}},
    {3, "Defense", 2, true, {ChampionStat::defense, kOne * 15 / 100, true}},
    {4, "Speed", 2, true, {ChampionStat::speed, kOne * 12 / 100, true}},
    {5, "Critical Rate", 2, true, {ChampionStat::criticalRate, kOne * 12 / 100, true}},
    {6, "Accuracy", 2, true, {ChampionStat::accuracy, 40 * kOne, false}},
    {7, "Lifesteal", 4, false, {ChampionStat::hp, kOne / 10, true}},
    {8, "Savage", 4, false, {ChampionStat::attack, kOne / 4, true}},
}};

struct LineKind {
    std::string_view stat;
    bool isPercentage;
    std::int64_t low, high;
};
constexpr std::array<LineKind, 15> kSubstats{{
    {"hp", false, 150, 700},       {"hp", true, 4, 20},          {"attack", false, 10, 60},
    {"attack", true, 4, 20},       {"defense", false, 10, 60},   {"defense", true, 4, 20},
    {"speed", false, 4, 25},       {"criticalRate", true, 3, 12}, {"criticalDamage", true, 4, 20},
    {"resistance", false, 8, 44},  {"accuracy", false, 8, 44},   {"criticalHeal", true, 4, 10},
    {"damageDealtBoss", true, 3, 8}, {"damageTakenPve", true, -8, -3}, {"raid-stat:41", false, -5, 5},
}};
// Main stat of each slot in GearSlot order.
constexpr std::array<LineKind, 9> kMainStats{{
    {"attack", false, 265, 265},   {"hp", false, 4480, 4480},    {"defense", false, 265, 265},
    {"criticalRate", true, 60, 60}, {"hp", true, 60, 60},        {"speed", false, 45, 45},
    {"hp", false, 3200, 3200},     {"criticalDamage", true, 80, 80}, {"accuracy", false, 64, 64},
}};
constexpr std::array<double, 6> kRankMultipliers{0.36, 0.48, 0.6, 0.72, 0.86, 1.0};

std::string numbered(std::string_view prefix, std::int64_t n) { return std::string(prefix) + std::to_string(n); }

GearStat line(Rng& rng, const LineKind& kind, bool glyphs) {
    GearStat stat{std::string(kind.stat), static_cast<double>(rng.range(kind.low, kind.high)), kind.isPercentage,
                  std::nullopt, std::nullopt};
    if (glyphs && kind.low >= 0 && rng.chance(40)) stat.glyphValue = static_cast<double>(rng.range(1, 8));
    if (rng.chance(5)) stat.rarityBonusValue = 0.5 * static_cast<double>(rng.range(1, 6));
    return stat;
}

std::vector<AccountGear> makeGear(Rng& rng, std::int64_t copyIndex, Detail detail) {
    const bool heavy = detail == Detail::heavy;
    std::size_t count = heavy ? 9 : detail == Detail::geared ? static_cast<std::size_t>(rng.range(6, 9))
                                                             : static_cast<std::size_t>(rng.range(0, 4));
    // Two or three sets on the main gear, accessories without one.
    const SetKind* sets[3] = {&rng.pick(kSets), &rng.pick(kSets), &rng.pick(kSets)};
    std::vector<AccountGear> gear;
    for (std::size_t slot = 0; slot < count; ++slot) {
        AccountGear item;
        item.instanceID = numbered("raid-artifact:", 7000000 + copyIndex * 16 + static_cast<std::int64_t>(slot));
        item.slot = static_cast<GearSlot>(slot);
        item.rank = rng.range(4, 6);
        item.level = rng.range(0, 16);
        item.rarity = static_cast<GearRarity>(rng.range(2, 5));
        if (!isAccessory(item.slot) && !rng.chance(10)) {
            const SetKind& set = *sets[slot % 3 == 2 && !heavy ? 2 : slot / 4];
            item.setID = set.id;
            item.setName = std::string(set.name);
        }
        if (rng.chance(heavy ? 100 : 50)) item.ascensionLevel = rng.range(0, 6);
        item.mainStat = line(rng, kMainStats[slot], false);
        const auto substats = heavy ? 4 : rng.range(detail == Detail::geared ? 2 : 0, detail == Detail::geared ? 4 : 2);
        for (std::int64_t s = 0; s < substats; ++s) item.substats.push_back(line(rng, rng.pick(kSubstats), true));
        if (item.ascensionLevel && *item.ascensionLevel > 0)
            item.ascensionBonus = line(rng, rng.pick(kSubstats), false);
        gear.push_back(std::move(item));
    }
    return gear;
}

CapturedStatModifier modifier(Rng& rng) {
    const auto stat = static_cast<ChampionStat>(rng.range(0, 7));
    if (isCritical(stat)) return {stat, kOne * rng.range(1, 5) / 100, true};
    if (rng.chance(50)) return {stat, kOne * rng.range(1, 20) / 100, true};
    return {stat, kOne * rng.range(1, 40), false};
}

EquippedStatInputs makeInputs(Rng& rng, const AccountChampion& copy, std::int64_t typeID, Detail detail) {
    EquippedStatInputs inputs;
    inputs.staticDataRevision = 9400;
    inputs.baseRaw = {kOne * rng.range(700, 1300),  kOne * rng.range(550, 950),  kOne * rng.range(550, 950),
                      kOne * rng.range(90, 112),    kOne * 15,                   kOne * rng.range(50, 63),
                      kOne * rng.range(20, 50),     kOne * rng.range(0, 30)};
    inputs.rankMultiplier = kRankMultipliers[static_cast<std::size_t>(copy.rank - 1)];
    inputs.levelMultiplier = 1 + 0.1 * static_cast<double>(copy.rank);
    inputs.maximumLevel = 10 * copy.rank;
    const std::int64_t perGroup = detail == Detail::heavy ? 40 : detail == Detail::geared ? 4 : 2;
    for (auto source : kAllStatSources) {
        CapturedStatGroup group{source, {}};
        const auto count = rng.range(0, perGroup);
        for (std::int64_t m = 0; m < count; ++m) group.modifiers.push_back(modifier(rng));
        inputs.groups.push_back(std::move(group));
    }
    // Sources come in a reader's own order; keep the list but start it elsewhere now and then.
    if (rng.chance(20)) std::rotate(inputs.groups.begin(), inputs.groups.begin() + 3, inputs.groups.end());

    std::vector<std::pair<std::int64_t, std::int64_t>> pieces;   // set id, pieces worn
    for (const auto& item : *copy.gear) {
        if (item.setID == 0) continue;
        auto it = std::find_if(pieces.begin(), pieces.end(), [&](const auto& p) { return p.first == item.setID; });
        if (it == pieces.end()) pieces.emplace_back(item.setID, 1);
        else ++it->second;
    }
    for (const auto& [id, count] : pieces) {
        const auto& kind = kSets[static_cast<std::size_t>(id - 1)];
        CapturedSetBonus set{id, kind.requiredPieces, kind.repeatable, {kind.bonus}};
        // A four-piece set worn short of its tier: the reader captures the tier it reached.
        if (!kind.repeatable && count < kind.requiredPieces) set = {id, count, false, {kind.bonus}};
        if (detail == Detail::heavy)
            for (int m = 0; m < 8; ++m) set.modifiers.push_back(modifier(rng));
        inputs.sets.push_back(std::move(set));
    }
    inputs.loreOfSteelRaw = rng.chance(50) ? kOne * 15 / 100 : 0;

    if (detail >= Detail::geared) {
        CapturedClanBossStats clanBoss;
        clanBoss.affinityID = rng.range(1, 4);
        clanBoss.factionID = 1 + static_cast<std::int64_t>(typeID % 16);
        if (rng.chance(80)) clanBoss.rarityID = rng.range(1, 6);
        const auto area = detail == Detail::heavy ? 32 : rng.range(0, 3);
        for (std::int64_t m = 0; m < area; ++m) clanBoss.areaModifiers.push_back(modifier(rng));
        clanBoss.areaIgnoreDefenseRaw = kOne * rng.range(0, 30) / 100;
        const auto auras = detail == Detail::heavy ? 16 : rng.range(0, 2);
        for (std::int64_t a = 0; a < auras; ++a) {
            CapturedClanBossAura aura{modifier(rng), std::nullopt, std::nullopt, std::nullopt};
            if (rng.chance(40)) aura.affinityID = rng.range(1, 4);
            if (rng.chance(20)) aura.factionID = rng.range(1, 16);
            clanBoss.leaderAuras.push_back(aura);
        }
        inputs.clanBoss = std::move(clanBoss);
    }
    return inputs;
}

std::vector<AccountRelic> makeRelics(Rng& rng, std::int64_t copyIndex, Detail detail) {
    const bool heavy = detail == Detail::heavy;
    const auto count = heavy ? 8 : rng.range(0, 3);
    std::vector<AccountRelic> relics;
    for (std::int64_t r = 0; r < count; ++r) {
        AccountRelic relic;
        relic.instanceID = numbered("raid-relic:", 3000000 + copyIndex * 8 + r);
        relic.typeID = rng.range(1, 1000000);
        relic.rank = rng.range(1, 6);
        relic.level = rng.range(0, 100);
        const auto sockets = heavy ? 8 : rng.range(0, 4);
        for (std::int64_t s = 0; s < sockets; ++s) {
            AccountRelicSocket socket{rng.range(1, 100), std::nullopt, std::nullopt};
            if (heavy || rng.chance(60)) {
                socket.stoneInstanceID = numbered("raid-relic-stone:", 5000000 + copyIndex * 64 + r * 8 + s);
                socket.stoneTypeID = rng.range(1, 1000000);
            }
            relic.sockets.push_back(std::move(socket));
        }
        relics.push_back(std::move(relic));
    }
    return relics;
}

EquippedStats arbitraryStats(Rng& rng, bool complete) {
    EquippedStats stats;
    auto maybe = [&](std::optional<double>& field, std::int64_t low, std::int64_t high) {
        if (complete || rng.chance(75)) field = static_cast<double>(rng.range(low, high));
    };
    maybe(stats.hp, 5000, 60000);
    maybe(stats.attack, 500, 4000);
    maybe(stats.defense, 500, 4000);
    maybe(stats.speed, 90, 300);
    maybe(stats.criticalRate, 15, 100);
    maybe(stats.criticalDamage, 50, 300);
    maybe(stats.resistance, 20, 400);
    maybe(stats.accuracy, 0, 400);
    return stats;
}

AccountChampion makeCopy(std::uint64_t seed, std::int64_t index, Detail detail) {
    // Mixed rather than offset: SplitMix64 streams whose states differ by a multiple of its
    // step would repeat one another.
    Rng rng(Rng(seed).next() ^ Rng(~static_cast<std::uint64_t>(index)).next());
    const auto champion = static_cast<std::size_t>(rng.range(0, kChampions.size() - 1));
    const std::int64_t typeID = 100 + static_cast<std::int64_t>(champion) * 7;

    AccountChampion copy;
    copy.instanceID = numbered("raid-hero:", 100000 + index);
    copy.championID = std::string(kChampions[champion]);
    copy.rank = detail >= Detail::inputs ? rng.range(4, 6) : rng.range(1, 6);
    copy.level = rng.chance(60) ? 10 * copy.rank : rng.range(1, 10 * copy.rank);
    copy.stats = arbitraryStats(rng, detail != Detail::plain);
    if (detail == Detail::plain) return copy;

    const auto skills = rng.range(2, 4);
    copy.maximumSkillLevels.emplace();
    copy.mainFormActiveSkillIDs.emplace();
    for (std::int64_t place = 1; place <= skills; ++place) {
        const std::int64_t skillID = typeID * 10 + place;
        const std::int64_t limit = rng.range(1, 6);
        copy.skillLevels[numbered("raid-skill:", skillID)] = rng.range(1, limit);
        (*copy.maximumSkillLevels)[numbered("raid-skill:", skillID)] = limit;
        if (place == 1 || rng.chance(70)) copy.mainFormActiveSkillIDs->push_back(skillID);
    }
    const auto masteries = detail == Detail::heavy ? 100 : rng.range(0, 15);
    for (std::int64_t m = 0; m < masteries; ++m) copy.masteries.push_back(numbered("raid-mastery:", 500100 + m * 13));
    if (rng.chance(70)) copy.masteryLimit = std::max<std::int64_t>(masteries, rng.range(1, 100));
    if (rng.chance(60)) {
        copy.awakening = AccountAwakening{rng.range(0, 6), std::nullopt};
        if (copy.awakening->grade >= 1 && rng.chance(50)) copy.awakening->blessingID = rng.range(1, 10000);
    }
    if (rng.chance(70)) copy.empowerLevel = rng.range(0, 4);
    if (detail == Detail::progression) return copy;

    copy.gear = makeGear(rng, index, detail);
    for (const auto& item : *copy.gear)
        if (item.setName) copy.equipmentSets.push_back(*item.setName);
    std::sort(copy.equipmentSets.begin(), copy.equipmentSets.end());
    copy.equipmentSets.erase(std::unique(copy.equipmentSets.begin(), copy.equipmentSets.end()), copy.equipmentSets.end());
    if (detail >= Detail::geared) copy.relics = makeRelics(rng, index, detail);
    copy.statInputs = makeInputs(rng, copy, typeID, detail);
    copy.stats = EquippedStatsCalculator::calculate(copy, StatCalculationScope::equipment).totals;
    return copy;
}

std::size_t encodedSize(const AccountChampion& copy) { return json::write(encode(copy)).size(); }

// Fills a text up to the 256-byte limit by at most `extra` bytes; gives the bytes added.
std::size_t pad(std::string& text, std::size_t extra) {
    const std::size_t add = std::min(extra, kMaxTextBytes - text.size());
    for (std::size_t i = 0; i < add; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return add;
}

}  // namespace

std::size_t encodedCaptureSize(const AccountSnapshot& snapshot) { return json::write(encode(snapshot)).size(); }

AccountSnapshot generateCapture(const CaptureGeneratorOptions& options) {
    if (options.copyCount < 1 || options.copyCount > kMaxCopies)
        throw std::invalid_argument("a generated capture holds 1 to 10000 copies");

    AccountSnapshot snapshot;
    snapshot.accountID = "raid:" + sha256Hex("generated account " + std::to_string(options.seed));
    snapshot.accountName = std::string(kAccountName) + std::to_string(options.seed);
    snapshot.revision = "00000000-0000-4000-8000-" + std::string(sha256Hex(std::to_string(options.seed)), 0, 12);
    snapshot.capturedAt = options.capturedAt;
    snapshot.source = std::string(kSource);
    snapshot.isSample = true;
    snapshot.isComplete = true;
    Rng rng(options.seed);
    snapshot.bonusUpgrades.emplace();
    for (std::int64_t affinity = 1; affinity <= 4; ++affinity)
        for (std::int64_t statID = 1; statID <= 3; ++statID)
            snapshot.bonusUpgrades->push_back(
                {AccountBonusUpgrade::System::greatHallAffinity, affinity, statID, rng.range(0, 10)});
    snapshot.bonusUpgrades->push_back({AccountBonusUpgrade::System::greatHallArea, 0, 1, rng.range(0, 10)});

    const auto count = static_cast<std::int64_t>(options.copyCount);
    snapshot.champions.reserve(options.copyCount);
    if (options.targetBytes == 0) {
        for (std::int64_t i = 0; i < count; ++i) snapshot.champions.push_back(makeCopy(options.seed, i, Detail::geared));
        return snapshot;
    }

    // The document is the header with an empty list plus each copy and a comma between copies,
    // so sizes add up copy by copy without encoding the whole capture again.
    std::size_t total = encodedCaptureSize(snapshot) + options.copyCount - 1;
    if (total > options.targetBytes) throw std::invalid_argument("the capture's own fields exceed the target size");
    // Start each copy at the richest detail whose last copy would fit its share of the budget.
    std::array<std::size_t, 5> lastSize{};
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t share = (options.targetBytes - total) / static_cast<std::size_t>(count - i);
        int detail = static_cast<int>(Detail::heavy);
        while (detail > 0 && lastSize[static_cast<std::size_t>(detail)] > share) --detail;
        AccountChampion copy = makeCopy(options.seed, i, static_cast<Detail>(detail));
        std::size_t size = encodedSize(copy);
        lastSize[static_cast<std::size_t>(detail)] = size;
        while (size > share && detail > 0) {
            copy = makeCopy(options.seed, i, static_cast<Detail>(--detail));
            size = encodedSize(copy);
            lastSize[static_cast<std::size_t>(detail)] = size;
        }
        if (total + size > options.targetBytes)
            throw std::invalid_argument("the target size is too small for this many copies");
        total += size;
        snapshot.champions.push_back(std::move(copy));
    }

    // Close the gap with masteries (about 22 bytes each), then with bonuses of zero (about 50
    // bytes each, leaving the totals as they are) while the two texts below cannot take it,
    // and last with the account name and the source.
    const auto gapBeyondTexts = [&] {
        const std::size_t room = 2 * kMaxTextBytes - snapshot.accountName.size() - snapshot.source.size();
        return options.targetBytes - total > room;
    };
    for (auto& copy : snapshot.champions) {
        while (gapBeyondTexts() && copy.masteries.size() < 100) {
            // The entry in quotes, a comma unless it is the first, and the limit's new digits.
            auto entry = numbered("raid-mastery:", 600100 + static_cast<std::int64_t>(copy.masteries.size()));
            total += entry.size() + 2 + (copy.masteries.empty() ? 0 : 1);
            copy.masteries.push_back(std::move(entry));
            if (copy.masteryLimit && *copy.masteryLimit < static_cast<std::int64_t>(copy.masteries.size())) {
                total -= std::to_string(*copy.masteryLimit).size();
                copy.masteryLimit = static_cast<std::int64_t>(copy.masteries.size());
                total += std::to_string(*copy.masteryLimit).size();
            }
        }
    }
    const CapturedStatModifier nothing{ChampionStat::hp, 0, false};
    const std::size_t nothingSize = json::write(encode(nothing)).size();
    for (auto& copy : snapshot.champions) {
        if (!copy.statInputs) continue;
        for (auto& group : copy.statInputs->groups) {
            while (gapBeyondTexts() && group.modifiers.size() < 128) {
                total += nothingSize + (group.modifiers.empty() ? 0 : 1);
                group.modifiers.push_back(nothing);
            }
        }
    }
    total += pad(snapshot.accountName, options.targetBytes - total);
    total += pad(snapshot.source, options.targetBytes - total);
    return snapshot;
}

}  // namespace raid::testing
