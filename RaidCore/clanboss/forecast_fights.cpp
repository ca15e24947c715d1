/*
 * Plays forecast fights and turns their records to and from JSON. `encode` writes the nine fields
 * of a Fight under fixed keys, and `decodeFight` reads the same keys back, turning the text skill
 * keys of the damage map back into integers. `forecastFights` first checks the input and the
 * builds, then works out the starting-HP map once. For each seed it then runs a new OutcomeState
 * and Simulation pair and moves the state's bookkeeping into that seed's record. The shield
 * scenario and the HP map are shared by every seed, so only the seed can make two fights differ.
 */
#include "clanboss/forecast_fights.hpp"

#include <algorithm>

#include "account/account_snapshot_error.hpp"
#include "clanboss/rotation_coding_support.hpp"
#include "clanboss/rotation_simulation.hpp"

namespace raid::ClanBossOutcome {

// Nested std::map iteration walks copies, then skill ids, in ascending key order. An empty map, or
// copies with no skills, give 0.
double Fight::totalDamage() const {
    double total = 0;
    for (const auto& [copy, bySkill] : damageByCopyAndSkill)
        for (const auto& [skill, damage] : bySkill) total += damage;
    return total;
}

namespace {

// JSON object keys are text, so integral inner keys (the damage map's skill ids) are written as
// their decimal text and string keys (the cast map) go in unchanged: {"a": {101: 5.0}} becomes
// {"a": {"101": 5.0}}.
template <class Inner>
json::Value encodeNested(const std::map<std::string, Inner>& map) {
    json::Object o;
    o.reserve(map.size());
    for (const auto& [copy, inner] : map) {
        json::Object byKey;
        byKey.reserve(inner.size());
        for (const auto& [key, value] : inner) {
            // `if constexpr` drops the branch that doesn't apply at compile time, so
            // `std::to_string` is never instantiated for the string-keyed cast map.
            if constexpr (std::is_integral_v<std::decay_t<decltype(key)>>)
                byKey.add(std::to_string(key), value);
            else
                byKey.add(key, value);
        }
        o.add(copy, std::move(byKey));
    }
    return o;
}

}  // namespace

json::Value encode(const Fight& fight) {
    json::Object o;
    // Reserves room for exactly the nine keys added below.
    o.reserve(9);
    o.add("seed", fight.seed);
    o.add("damageByCopyAndSkill", encodeNested(fight.damageByCopyAndSkill));
    o.add("engineTurns", fight.engineTurns);
    o.add("bossTurns", fight.bossTurns);
    o.add("deaths", ClanBossRotation::coding::encodeMap(fight.deaths));
    o.add("wiped", fight.wiped);
    o.add("ticks", fight.ticks);
    o.add("castsByCopyAndSkill", encodeNested(fight.castsByCopyAndSkill));
    o.add("lostTurnsByCopy", ClanBossRotation::coding::encodeMap(fight.lostTurnsByCopy));
    return o;
}

// Reads every key that `encode` writes, and all of them are required. A missing or mistyped member
// throws through the json helpers, and each helper call names the field it was reading.
Fight decodeFight(const json::Object& object) {
    Fight f;
    f.seed = json::requiredUInt64(object, "seed");
    for (const auto& [copy, bySkill] : json::requiredObject(object, "damageByCopyAndSkill").members()) {
        // `operator[]` creates the copy's entry before its skills are read, so a copy whose inner
        // object is empty reads back as an empty map rather than being dropped. This keeps
        // `operator==` true after a round trip.
        auto& inner = f.damageByCopyAndSkill[copy];
        for (const auto& [skill, damage] : json::asObject(bySkill, "damageByCopyAndSkill").members())
            inner.emplace(json::asIntegerKey(skill, "damageByCopyAndSkill"), json::asDouble(damage, "damageByCopyAndSkill"));
    }
    f.engineTurns = json::requiredInt64(object, "engineTurns");
    f.bossTurns = json::requiredInt64(object, "bossTurns");
    f.deaths = ClanBossRotation::coding::decodeIntegerMap(object, "deaths");
    f.wiped = json::requiredBool(object, "wiped");
    f.ticks = json::requiredInt64(object, "ticks");
    for (const auto& [copy, bySkill] : json::requiredObject(object, "castsByCopyAndSkill").members()) {
        auto& inner = f.castsByCopyAndSkill[copy];
        for (const auto& [skill, casts] : json::asObject(bySkill, "castsByCopyAndSkill").members())
            inner.emplace(skill, json::asInt64(casts, "castsByCopyAndSkill"));
    }
    f.lostTurnsByCopy = ClanBossRotation::coding::decodeIntegerMap(object, "lostTurnsByCopy");
    return f;
}

}  // namespace raid::ClanBossOutcome

namespace raid::ClanBossRotation {

// Pairs entries by position and stops at the shorter list. A build without HP adds no entry, so
// that member is absent from the map: three members and four builds give three entries.
std::map<std::string, double> startingHP(const std::vector<Member>& members,
                                         const std::vector<ClanBossOutcome::Build>& builds) {
    std::map<std::string, double> hp;
    const std::size_t n = std::min(members.size(), builds.size());
    for (std::size_t i = 0; i < n; ++i)
        if (builds[i].stats.hp) hp.emplace(members[i].instanceID, *builds[i].stats.hp);
    return hp;
}

std::vector<ClanBossOutcome::Fight> forecastFights(const Input& input, const std::vector<ClanBossOutcome::Build>& builds,
                                                   const std::vector<std::uint64_t>& seeds) {
    // Fails on bad input before any fight is played, even when `seeds` is empty.
    input.validate();
    // A member past the builds, or with a build without HP, would start without HP and read
    // past the builds during the fight.
    if (builds.size() < input.members.size() ||
        std::any_of(builds.begin(), builds.begin() + static_cast<std::ptrdiff_t>(input.members.size()),
                    [](const ClanBossOutcome::Build& b) { return !b.stats.hp; }))
        throw AccountSnapshotError("Every forecast member needs a damage build with its HP.");

    const std::map<std::string, double> hpByCopy = startingHP(input.members, builds);
    // One fixed scenario for every seed, so records depend on the seed alone.
    ShieldScenario scenario;
    scenario.shieldHPCap = 1000000.0;
    scenario.evidence = "Forecast";

    std::vector<ClanBossOutcome::Fight> fights;
    fights.reserve(seeds.size());
    for (const std::uint64_t seed : seeds) {
        // Each seed gets fresh bookkeeping. The simulation is given the state's address and fills
        // it while `run` executes, so the state must outlive the simulation; both are locals of
        // this iteration.
        OutcomeState state(builds, seed);
        Simulation simulation(input, scenario, hpByCopy, &state);
        simulation.run();
        ClanBossOutcome::Fight& f = fights.emplace_back();
        f.seed = seed;
        // Moving out is fine because the state is discarded at the end of the iteration.
        f.damageByCopyAndSkill = std::move(state.damage);
        f.engineTurns = simulation.turn;
        f.bossTurns = simulation.bossTurn;
        f.deaths = std::move(state.deaths);
        // A fight counts as wiped when no member is left living after the run.
        f.wiped = simulation.livingIndices().empty();
        f.ticks = simulation.tick;
        f.castsByCopyAndSkill = std::move(state.casts);
        f.lostTurnsByCopy = std::move(state.lostTurns);
    }
    return fights;
}

}  // namespace raid::ClanBossRotation
