/*
 * Turns a rotation input into seeded forecast fights and their statistics. prepareFights finds
 * each member's copy in the capture and computes its clan-boss scoped stats using the leader's
 * copy. It pairs each action with a formula by main-form skill id and amends the actions with
 * shield scaling, buff removal and catalogue boss debuffs. It then packs a Build from the copy's
 * masteries, blessing, relics and gear, and problems it can tolerate go to a limitations list.
 * playForecast derives one seed per sample, plays the fights and passes them to summarise, which
 * sorts totals for quantiles and averages damage per copy; encode writes the result as JSON.
 */
#include "clanboss/outcome_forecast.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "account/account_snapshot.hpp"
#include "account/account_snapshot_error.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/rotation_skill_identities.hpp"

namespace raid::ClanBossOutcome {

using ClanBossRotation::Action;
using ClanBossRotation::Effect;
using ClanBossRotation::Operation;
using ClanBossRotation::StatusKind;

namespace {

// Separator between a champion's name and an action's name in limitation and error messages.
constexpr std::string_view kMiddleDot = " \xC2\xB7 ";

bool hasMastery(const AccountChampion& copy, std::string_view id) {
    // Masteries are stored as prefixed strings, so the bare id only matches after the prefix is
    // added; the search is linear over the copy's list.
    const std::string key = "raid-mastery:" + std::string(id);
    return std::find(copy.masteries.begin(), copy.masteries.end(), key) != copy.masteries.end();
}

// How many of the thresholds 6, 9, 12, 15 and 18 the relic's level reaches.
std::size_t relicLevelStep(const AccountRelic& relic) {
    // The result runs from 0 to 5, which keeps it a valid index into the six-entry relic tables in
    // makeBuild; a level-10 relic reaches 6 and 9 and gives 2.
    std::size_t step = 0;
    for (std::int64_t threshold : {6, 9, 12, 15, 18})
        if (relic.level >= threshold) ++step;
    return step;
}

// Throws unless there are exactly eight present values, each within 0 to 1,000,000, and a positive
// hp; a NaN value fails both comparisons and so counts as incomplete.
void checkScopedStats(const EquippedStats& totals, const std::string& name) {
    const std::vector<double> values = totals.presentValues();
    const bool complete = values.size() == 8 && std::all_of(values.begin(), values.end(), [](double v) {
                              return v >= 0 && v <= 1'000'000;
                          });
    if (!complete || !(*totals.hp > 0)) throw AccountSnapshotError("Missing scoped stats for " + name + ".");
}

// Template for an effect the forecast appends to an action: all-allies target and zero amount;
// callers set the chance and, for statuses, the status.
Effect bossEffect(Operation operation) {
    Effect e;
    e.operation = operation;
    e.target = ClanBossRotation::Target::allAllies;
    e.amount = 0;
    return e;
}

// Shields, shield growth, buff removal and the catalogue's boss debuffs of one action.
void amendAction(Action& action, const std::string& name, const ClanBossFormulas::Skill& formula,
                 const ClanBossFormulas::Champion& entry, const Skill* catalogueSkill,
                 std::vector<std::string>& limitations) {
    // Prefix for every limitation this action produces: champion name, separator, action name and
    // a colon.
    const std::string where = name + std::string(kMiddleDot) + action.name + ": ";
    // Formula notes are joined with semicolons into a single limitation ending in a period.
    if (formula.notes) {
        std::string joined;
        for (const std::string& note : *formula.notes) joined += (joined.empty() ? "" : "; ") + note;
        limitations.push_back(where + joined + ".");
    }
    for (Effect& effect : action.effects) {
        // Only shield statuses without scaling yet are considered, and a shield named by the
        // champion's crit-shield rule is left to that rule; otherwise the formula's stat and
        // multiplier size the shield, or a limitation says it is ignored.
        if (!effect.status || effect.status->kind != StatusKind::shield || effect.shieldScaling) continue;
        if (entry.rules && entry.rules->critShield && entry.rules->critShield->action == action.id) continue;
        if (formula.shield)
            effect.shieldScaling = ClanBossRotation::ShieldScaling{formula.shield->stat, formula.shield->multiplier};
        else
            limitations.push_back(where + "shield size unknown; the shield is ignored.");
    }
    // Growth effects without a per-extended-turn percentage only add a limitation; the effect
    // itself stays in the action.
    for (const Effect& effect : action.effects)
        if (effect.operation == Operation::growShields && !effect.growthPercentPerExtendedTurn)
            limitations.push_back(where + "shield growth is not modeled.");
    // True when any effect has the operation and, if a kind is given, a status of that kind; it
    // also sees effects appended below, so one debuff kind is never added twice.
    const auto hasOperation = [&](Operation op, std::optional<StatusKind> kind = std::nullopt) {
        return std::any_of(action.effects.begin(), action.effects.end(), [&](const Effect& e) {
            return e.operation == op && (!kind || (e.status && e.status->kind == *kind));
        });
    };
    // A buff removal is added only when the formula gives a chance and the action has no removal
    // yet, so an existing removal keeps its own settings.
    if (formula.removeBuffChance && !hasOperation(Operation::removeBossBuffs)) {
        Effect remove = bossEffect(Operation::removeBossBuffs);
        remove.forecastChance = *formula.removeBuffChance;
        action.effects.push_back(std::move(remove));
    }
    // Without a catalogue skill no debuffs are added; the shield and removal amendments above
    // still apply.
    if (!catalogueSkill) return;
    // Only attack or defense decreases aimed at enemies, with both a duration and an amount,
    // become boss statuses; an effect's own target overrides the skill's, and a missing chance
    // means certain placement.
    for (const SkillEffect& e : catalogueSkill->effects) {
        if (e.effect != EffectKind::decreaseAtk && e.effect != EffectKind::decreaseDef) continue;
        const SkillTarget target = e.target.value_or(catalogueSkill->target);
        if (target != SkillTarget::enemySingle && target != SkillTarget::enemyAll) continue;
        if (!e.duration || !e.amount) continue;
        const StatusKind kind = e.effect == EffectKind::decreaseAtk ? StatusKind::decreaseAttack : StatusKind::decreaseDefense;
        if (hasOperation(Operation::placeBossStatus, kind)) continue;
        Effect place = bossEffect(Operation::placeBossStatus);
        place.status = ClanBossRotation::Status{kind, *e.duration, *e.amount, "skill"};
        place.forecastChance = e.chance.value_or(1.0);
        action.effects.push_back(std::move(place));
    }
}

// Assembles the member's build from scoped stats, formulas and the copy's masteries, blessing,
// relics and gear. Mastery flags are on or off by key; two masteries add 0.06 and 0.08 to
// damageBonus, so both give 0.14, and one scales aoeDamageTaken to 0.95.
Build makeBuild(const AccountChampion& copy, const Champion& champion, EquippedStats totals,
                std::vector<std::int64_t> skillIDs, std::vector<ClanBossFormulas::Skill> skills,
                const ClanBossFormulas::Champion& entry) {
    Build b;
    b.championID = copy.championID;
    b.stats = std::move(totals);
    b.affinity = champion.affinity;
    b.skillIDs = std::move(skillIDs);
    b.skills = std::move(skills);
    b.rules = entry.rules;
    b.cycleOfMagic = hasMastery(copy, "500342");
    b.arcaneCelerity = hasMastery(copy, "500334");
    b.warmaster = hasMastery(copy, "500161");
    b.giantSlayer = hasMastery(copy, "500163");
    b.aoeDamageTaken = hasMastery(copy, "500221") ? 0.95 : 1.0;
    b.delayDeath = hasMastery(copy, "500242");
    b.damageBonus = (hasMastery(copy, "500141") ? 0.06 : 0) + (hasMastery(copy, "500131") ? 0.08 : 0);
    b.heartOfGlory = hasMastery(copy, "500121");
    b.methodical = hasMastery(copy, "500151");

    // Indexed by awakening grade; another blessing or a grade outside 0 to 6 leaves
    // brimstoneChance at the Build default.
    static constexpr std::array<double, 7> kBrimstoneByGrade{0, 0.15, 0.15, 0.3, 0.3, 0.6, 1.0};
    if (copy.awakening && copy.awakening->blessingID == 4101 && copy.awakening->grade >= 0 &&
        copy.awakening->grade < static_cast<std::int64_t>(kBrimstoneByGrade.size()))
        b.brimstoneChance = kBrimstoneByGrade[static_cast<std::size_t>(copy.awakening->grade)];

    static constexpr std::array<double, 6> kHeartReduction{0.02, 0.03, 0.04, 0.05, 0.06, 0.08};
    static constexpr std::array<double, 6> kStealChance{0.10, 0.15, 0.20, 0.25, 0.30, 0.35};
    const std::vector<AccountRelic> noRelics;
    // A missing relic list is treated as empty.
    const std::vector<AccountRelic>& relics = copy.relics ? *copy.relics : noRelics;
    // Counts sockets of stone type 40 holding a non-empty stone instance; each takes 5% off damage
    // taken, floored at zero, so three stones give 0.85.
    std::size_t stones = 0;
    for (const AccountRelic& relic : relics)
        for (const AccountRelicSocket& socket : relic.sockets)
            if (socket.stoneTypeID == 40 && socket.stoneInstanceID && !socket.stoneInstanceID->empty()) ++stones;
    b.damageTaken = std::max(1 - 0.05 * static_cast<double>(stones), 0.0);
    for (const AccountRelic& relic : relics)
        if (relic.typeID == 82) b.damageTaken *= 1 - kHeartReduction[relicLevelStep(relic)];
    // Only the first relic of type 14 sets the steal chance; level 18 or above gives 0.35, below 6
    // gives 0.10.
    const auto steal = std::find_if(relics.begin(), relics.end(), [](const AccountRelic& r) { return r.typeID == 14; });
    if (steal != relics.end()) b.buffStealChance = kStealChance[relicLevelStep(*steal)];

    // Ignore defense starts from the raw clan-boss input divided by 2^32, gains 0.35 when at least
    // six gear pieces carry set 59, and is capped at 1.
    double ignore = 0;
    if (copy.statInputs && copy.statInputs->clanBoss)
        ignore = static_cast<double>(copy.statInputs->clanBoss->areaIgnoreDefenseRaw) / 4294967296.0;
    if (copy.gear && std::count_if(copy.gear->begin(), copy.gear->end(), [](const AccountGear& g) { return g.setID == 59; }) >= 6)
        ignore += 0.35;
    b.ignoreDefense = std::min(ignore, 1.0);
    return b;
}

}  // namespace

// Requires a non-empty ascending vector and p within 0 to 1. The rank p·(n−1) splits into an index
// and a fraction: ten values and p = 0.1 give rank 0.9, so 90% of the way from the first value to
// the second. The min keeps p = 1 from reading past the end.
double quantile(const std::vector<double>& v, double p) {
    const double x = p * static_cast<double>(v.size() - 1);
    const auto i = static_cast<std::size_t>(x);
    return v[i] + (x - static_cast<double>(i)) * (v[std::min(i + 1, v.size() - 1)] - v[i]);
}

// One draw per sample in order, so the same seed always yields the same list and a larger count
// extends a smaller count's list; a negative count yields none.
std::vector<std::uint64_t> sampleSeeds(std::uint64_t seed, int samples) {
    Random random{seed};
    std::vector<std::uint64_t> seeds(static_cast<std::size_t>(std::max(samples, 0)));
    for (std::uint64_t& s : seeds) s = random.next();
    return seeds;
}

// The count is checked against kMaximumSamples while the message spells the range out literally,
// so both must change together.
void checkForecastRequest(int samples, Affinity bossAffinity, double e) {
    if (samples < 1 || samples > kMaximumSamples || bossAffinity != Affinity::magic || !(e >= 0 && e <= 1))
        throw AccountSnapshotError(
            "The experimental forecast supports Magic Ultra-Nightmare, 1\xE2\x80\x93" "512 samples and a 0\xE2\x80\x93" "1 "
            "model error.");
}

PreparedFights prepareFights(ClanBossRotation::Input input, const AccountSnapshot& capture, std::string_view leaderID,
                             const ChampionDataset& dataset, const ClanBossFormulas& table) {
    // Keys view the capture's instance IDs, so the capture must outlive this map; a repeated
    // instance ID keeps its first copy.
    std::unordered_map<std::string_view, const AccountChampion*> copies;
    for (const AccountChampion& c : capture.champions) copies.emplace(c.instanceID, &c);
    // The leader must be in the capture whether or not it is a member, since its copy feeds every
    // member's stat calculation.
    const auto leader = copies.find(leaderID);
    if (leader == copies.end())
        throw AccountSnapshotError("A selected rotation copy is absent from the frozen capture.");

    PreparedFights prepared;
    prepared.builds.reserve(input.members.size());
    // Members are taken by reference because amendAction edits their actions before the input is
    // moved into the result.
    for (ClanBossRotation::Member& member : input.members) {
        const auto copyEntry = copies.find(member.instanceID);
        if (copyEntry == copies.end())
            throw AccountSnapshotError("A selected rotation copy is absent from the frozen capture.");
        const AccountChampion& copy = *copyEntry->second;
        const Champion* champion = dataset.champion(copy.championID);
        if (!champion) throw AccountSnapshotError(member.name + ": no champion definition in the catalog.");
        const std::string& name = member.name;

        EquippedStats totals =
            EquippedStatsCalculator::calculate(copy, StatCalculationScope::clanBoss, leader->second).totals;
        const auto entry = table.champions.find(copy.championID);
        if (entry == table.champions.end()) throw AccountSnapshotError("Missing damage formulas for " + name + ".");
        // Each action pairs with the main-form skill id at the same position, so the counts must
        // match.
        std::optional<std::vector<std::int64_t>> skillIDs = mainFormSkillIDs(copy, true);
        if (!skillIDs || skillIDs->size() != member.actions.size())
            throw AccountSnapshotError("Missing damage formulas for " + name + ".");
        // Checked after the formula lookup, so a member lacking both reports the missing formula.
        checkScopedStats(totals, name);

        const std::vector<const Skill*> activeSkills = champion->activeSkills();
        std::vector<ClanBossFormulas::Skill> formulas;
        formulas.reserve(member.actions.size());
        for (std::size_t k = 0; k < member.actions.size(); ++k) {
            Action& action = member.actions[k];
            const auto formula = entry->second.skills.find(std::to_string((*skillIDs)[k]));
            if (formula == entry->second.skills.end())
                throw AccountSnapshotError("Missing damage formula for " + name + std::string(kMiddleDot) + action.name +
                                           ".");
            formulas.push_back(formula->second);
            // The catalogue skill is matched by position among the champion's active skills; past
            // the end of that list none is passed and only the formula-based amendments happen.
            amendAction(action, name, formula->second, entry->second, k < activeSkills.size() ? activeSkills[k] : nullptr,
                        prepared.limitations);
        }
        // Only champions without rules get this limitation; one with rules never does.
        if (!entry->second.rules && entry->second.passiveIDs && !entry->second.passiveIDs->empty())
            prepared.limitations.push_back(name + ": passive skill effects are not modeled.");
        prepared.builds.push_back(
            makeBuild(copy, *champion, std::move(totals), std::move(*skillIDs), std::move(formulas), entry->second));
    }
    // Moved only after every member's actions were amended in place.
    prepared.input = std::move(input);
    return prepared;
}

Forecast summarise(std::vector<Fight> fights, std::uint64_t seed, double e, std::vector<std::string> limitations,
                   const std::vector<std::string>& memberIDs) {
    Forecast f;
    // Requires at least one fight: every mean and rate divides by n, and quantile needs a value.
    const auto n = static_cast<double>(fights.size());
    f.sampleCount = static_cast<std::int64_t>(fights.size());
    f.seed = seed;
    f.modelErrorFraction = e;

    std::vector<double> totals;
    std::vector<std::int64_t> bossTurns;
    totals.reserve(fights.size());
    bossTurns.reserve(fights.size());
    std::size_t withDeath = 0;
    std::size_t wiped = 0;
    for (const Fight& fight : fights) {
        totals.push_back(fight.totalDamage());
        bossTurns.push_back(fight.bossTurns);
        if (!fight.deaths.empty()) ++withDeath;
        if (fight.wiped) ++wiped;
    }
    std::sort(totals.begin(), totals.end());
    std::sort(bossTurns.begin(), bossTurns.end());
    double sum = 0;
    for (double t : totals) sum += t;
    f.meanDamage = sum / n;
    f.p10Damage = quantile(totals, 0.1);
    f.medianDamage = quantile(totals, 0.5);
    f.p90Damage = quantile(totals, 0.9);
    // The model error widens the band: with e = 0.2, a p10 of 10 million gives a low of 8 million
    // and a p90 of 15 million gives a high of 18 million.
    f.lowDamage = (1 - e) * f.p10Damage;
    f.highDamage = (1 + e) * f.p90Damage;
    f.anyDeathRate = static_cast<double>(withDeath) / n;
    f.wipeRate = static_cast<double>(wiped) / n;
    // Takes the upper middle of the sorted turns without interpolation; for 12 fights it is the
    // seventh value.
    f.medianBossTurns = static_cast<double>(bossTurns[bossTurns.size() / 2]);

    // Every member gets an entry, 0 when it dealt nothing; each sum runs in fight order and,
    // within a fight, by ascending skill id.
    for (const std::string& id : memberIDs) f.meanDamageByCopy.emplace(id, 0.0);
    for (const Fight& fight : fights)
        for (const auto& [copy, bySkill] : fight.damageByCopyAndSkill) {
            // operator[] also adds copies that memberIDs does not name.
            double& copySum = f.meanDamageByCopy[copy];
            for (const auto& [skill, damage] : bySkill) copySum += damage;
        }
    // Dividing by the fight count turns each sum into a per-fight mean, fights where the copy
    // dealt nothing included.
    for (auto& [copy, value] : f.meanDamageByCopy) value /= n;

    // Sorting then unique drops the repeats that prepareFights kept.
    std::sort(limitations.begin(), limitations.end());
    limitations.erase(std::unique(limitations.begin(), limitations.end()), limitations.end());
    f.limitations = std::move(limitations);
    f.fights = std::move(fights);
    return f;
}

Forecast playForecast(const PreparedFights& prepared, int samples, std::uint64_t seed, double e) {
    std::vector<Fight> fights =
        ClanBossRotation::forecastFights(prepared.input, prepared.builds, sampleSeeds(seed, samples));
    return summarise(std::move(fights), seed, e, prepared.limitations, ClanBossRotation::memberIDs(prepared.input.members));
}

json::Value encode(const Forecast& f) {
    json::Object o;
    // Room for the eighteen keys added below.
    o.reserve(18);
    o.add("modelVersion", f.modelVersion);
    o.add("difficulty", f.difficulty);
    o.add("affinity", rawValue(f.affinity));
    o.add("sampleCount", f.sampleCount);
    o.add("seed", f.seed);
    o.add("meanDamage", f.meanDamage);
    o.add("p10Damage", f.p10Damage);
    o.add("medianDamage", f.medianDamage);
    o.add("p90Damage", f.p90Damage);
    o.add("modelErrorFraction", f.modelErrorFraction);
    o.add("lowDamage", f.lowDamage);
    o.add("highDamage", f.highDamage);
    o.add("anyDeathRate", f.anyDeathRate);
    o.add("wipeRate", f.wipeRate);
    o.add("medianBossTurns", f.medianBossTurns);
    json::Object byCopy;
    byCopy.reserve(f.meanDamageByCopy.size());
    // meanDamageByCopy is a std::map, so copies are added in ascending ID order.
    for (const auto& [copy, value] : f.meanDamageByCopy) byCopy.add(copy, value);
    o.add("meanDamageByCopy", std::move(byCopy));
    json::Array limitations;
    for (const std::string& l : f.limitations) limitations.push_back(l);
    o.add("limitations", std::move(limitations));
    json::Array fights;
    // Each fight is written by the Fight overload of encode.
    for (const Fight& fight : f.fights) fights.push_back(encode(fight));
    o.add("fights", std::move(fights));
    return o;
}

}  // namespace raid::ClanBossOutcome
