// One boss attack landing on the members: shields soak it in the order they are listed, HP
// takes the rest, deaths are detected. A shield scenario records a replay of every hit; a
// forecast fight feeds its death and damage tables instead.
#include <algorithm>

#include "clanboss/rotation_simulation.hpp"

namespace raid::ClanBossRotation {

namespace {

// The ledger code under which Magma Shield absorption is credited.
constexpr std::int64_t kMagmaShieldLedger = 3000019;

}  // namespace

void Simulation::applyBossHits(const std::map<std::string, double>& damageRow, std::vector<std::string>& notes) {
    ShieldReplay::BossAttack attack{bossTurn, {}};
    for (State& s : states) {
        const auto entry = damageRow.find(s.member->instanceID);
        if (entry == damageRow.end() || !s.hp) continue;
        if (*s.hp <= 0 && forecast) continue;

        double remaining = forecast && s.has(StatusKind::blockDamage) ? 0 : entry->second;
        const std::map<std::string, double> before = forecast ? std::map<std::string, double>{} : shieldHPBySource(s);
        std::optional<double> magmaAbsorbed;
        for (TimedStatus& t : s.statuses) {
            if (remaining <= 0) break;
            if (!t.shieldHP) continue;
            const double absorbed = std::min(remaining, *t.shieldHP);
            *t.shieldHP -= absorbed;
            remaining -= absorbed;
            if (t.value.kind == StatusKind::magmaShield) magmaAbsorbed = absorbed;
        }
        std::erase_if(s.statuses, [](const TimedStatus& t) { return t.shieldHP && *t.shieldHP == 0; });

        const double hpBefore = *s.hp;
        const double floor = forecast && s.has(StatusKind::unkillable) ? 1 : 0;
        s.hp = std::max(hpBefore - remaining, floor);

        if (forecast) {
            if (*s.hp == 0) forecast->deaths[s.member->instanceID] = turn;
            if (magmaAbsorbed) recordDamage(s.member->instanceID, kMagmaShieldLedger, *magmaAbsorbed);
            continue;
        }
        attack.hits.push_back({s.member->instanceID, entry->second, before, shieldHPBySource(s), hpBefore, *s.hp,
                               magmaAbsorbed});
        if (*s.hp == 0) {
            firstDeathBossTurn = bossTurn;
            notes.push_back("Modeled death: " + s.member->name + ".");
        }
    }
    if (!forecast) resolvedAttacks.push_back(std::move(attack));
}

void Simulation::recordDamage(const std::string& copyID, std::int64_t gameSkillID, double amount) {
    if (!forecast || !(amount > 0)) return;
    forecast->damage[copyID][gameSkillID] += amount;
}

const ClanBossOutcome::Build* Simulation::forecastBuild(int member) const {
    if (!forecast || member < 0 || static_cast<std::size_t>(member) >= forecast->builds.size()) return nullptr;
    return &forecast->builds[static_cast<std::size_t>(member)];
}

}  // namespace raid::ClanBossRotation
