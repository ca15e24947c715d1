#include "testing/rotation_fixtures.hpp"

namespace raid::testing::rotation {

using namespace ClanBossRotation;

Status status(StatusKind kind, std::int64_t remaining, double amount, std::string source) {
    return {kind, remaining, amount, std::move(source)};
}

Effect effect(Operation operation, Target target, double amount) {
    Effect e;
    e.operation = operation;
    e.target = target;
    e.amount = amount;
    return e;
}

Effect place(Target target, Status s) {
    Effect e = effect(Operation::placeStatus, target);
    e.status = std::move(s);
    return e;
}

Effect placeOnBoss(Status s) {
    Effect e = effect(Operation::placeBossStatus, Target::selfOnly);
    e.status = std::move(s);
    return e;
}

Action skill(std::string id, std::int64_t cooldown, std::vector<Effect> effects) {
    Action a;
    a.name = "Skill " + id;
    a.id = std::move(id);
    a.cooldown = cooldown;
    a.effects = std::move(effects);
    return a;
}

Member member(std::string id, double speed, std::vector<Action> actions) {
    Member m;
    m.name = id;
    for (char& c : m.name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    m.instanceID = std::move(id);
    m.speed = speed;
    m.attack = 1000;
    m.criticalDamage = 50;
    m.actions = actions.empty() ? std::vector<Action>{skill("a1")} : std::move(actions);
    return m;
}

Input input(std::vector<Member> members, std::int64_t bossTurns, double bossSpeed) {
    Input in;
    in.members = std::move(members);
    in.bossTurns = bossTurns;
    in.bossSpeed = bossSpeed;
    in.affinity = Affinity::void_;
    return in;
}

std::vector<Status> Fight::statuses(int member) const {
    std::vector<Status> values;
    for (const TimedStatus& t : sim.states[static_cast<std::size_t>(member)].statuses) values.push_back(t.value);
    return values;
}

void Fight::give(int member, Status s, std::optional<double> shieldHP) {
    state(member).statuses.push_back({std::move(s), std::nullopt, shieldHP});
}

Input everyFieldInput() {
    Effect shield = place(Target::selfOnly, status(StatusKind::shield, 2));
    shield.shieldScaling = ShieldScaling{ShieldStat::maxHP, 0.2};
    shield.includesCasterInAllyAttack = false;
    Effect defenseDown = placeOnBoss(status(StatusKind::decreaseDefense, 2, 60));
    defenseDown.requiresRecordedBossDebuffOutcome = true;
    defenseDown.forecastChance = 0.5;
    Effect grow = effect(Operation::growShields, Target::allAllies);
    grow.growthPercentPerExtendedTurn = 5;
    Effect cooldown = effect(Operation::reduceCooldowns, Target::selfOnly, 1);
    cooldown.cooldownSkillID = "a2";

    Action a2 = skill("a2", 3, {shield, defenseDown, grow, cooldown, place(Target::selectedAlly, status(StatusKind::increaseAttack, 2, 25))});
    a2.defaultAutoRefresh = AutoRefresh{{StatusKind::decreaseDefense}, 1};
    a2.defaultAutoMinimumBossMeterPercent = 50;
    a2.defaultAutoRank = 1;
    a2.defaultAutoPrefersBuffedBoss = true;
    Action a3 = skill("a3", 4, {effect(Operation::removeBossBuffs, Target::selfOnly)});
    a3.requiresFallenAlly = true;

    Member caster = member("copy-1", 180, {skill("a1"), a2, a3});
    caster.name = "Caster";
    caster.preset.opener = "a2";
    caster.preset.priorities = {"a2"};
    caster.preset.disabled = {"a3"};
    caster.preset.delays = {{"a3", 2}};
    caster.preset.defaultAutoSkills = std::vector<std::string>{"a2"};
    caster.initialStatuses = {status(StatusKind::intercept, 2, 0, "pinpoint")};
    caster.selectedAllyID = "copy-2";
    caster.turnMeterFillBonusPercent = 10;
    caster.accuracy = 250;
    caster.defense = 1500;
    caster.outgoingShieldBonus = 0.05;
    caster.incomingShieldBonus = 0.05;
    caster.shieldGemBonus = 0.1;
    caster.refreshCounterattack = true;
    caster.hasMercilessCooldown = true;
    caster.openingMagmaShieldHP = 4000;
    caster.openingArtifactShieldHP = 6000;
    caster.openingArtifactShieldAfterMagma = true;
    caster.faction = Faction::shadowkin;

    Input in = input({caster, member("copy-2", 170)}, 6, 190);
    in.affinity = Affinity::magic;
    in.stunTargetID = "copy-2";
    in.magicAccuracyDropTargetsByBossTurn = std::map<std::int64_t, std::vector<std::string>>{{2, {"copy-1"}}, {5, {}}};
    in.bossDebuffOutcomes =
        std::vector<BossDebuffOutcome>{{"copy-1", 1, "a2", StatusKind::decreaseDefense, true, "video 1"}};
    in.buffSlotObservations = std::vector<BuffSlotObservation>{{{"copy-1", 1, "a2"}, "copy-1", 3, "video 1"}};
    in.procs = {Proc::afterTurnNumber(2, "copy-1", Operation::reduceCooldowns, 1, "a2", "video 2", "a1"),
                Proc::cooldownAfter({"boss", 1, "aoe1"}, "copy-1", 1, "a2", "video 3")};
    in.setTargetChoices({{"copy-1", 1, "a2", "copy-2", "video 1"}});
    in.holdOpeningExtensionsForShields = true;
    in.warnings = {"Built by hand."};
    return in;
}

Input inputAtLimits() {
    std::vector<Member> members;
    for (int m = 0; m < 5; ++m) {
        std::vector<Action> actions;
        for (int a = 1; a <= 10; ++a) {
            std::vector<Effect> effects(20, effect(Operation::fillTurnMeter, Target::allAllies, 1));
            if (a == 2) effects[0] = place(Target::selectedAlly, status(StatusKind::increaseAttack, 2, 25));
            if (a == 3) effects[0] = placeOnBoss(status(StatusKind::decreaseDefense, 2, 60));
            if (a == 4) effects[0] = place(Target::selfOnly, status(StatusKind::increaseDefense, 2, 60));
            actions.push_back(skill("a" + std::to_string(a), a == 1 ? 0 : 3, std::move(effects)));
        }
        Member copy = member("copy-" + std::to_string(m + 1), 170 + m, std::move(actions));
        for (int s = 0; s < 20; ++s) copy.initialStatuses.push_back(status(StatusKind::increaseSpeed, 1, 1, "set " + std::to_string(s)));
        copy.preset.priorities = {"a10", "a9", "a8", "a7", "a6", "a5", "a4", "a3", "a2", "a1"};
        for (int a = 2; a <= 10; ++a) copy.preset.delays["a" + std::to_string(a)] = a;
        members.push_back(std::move(copy));
    }
    Input in = input(members, 200, 190);
    in.affinity = Affinity::magic;
    in.stunTargetID = "copy-1";
    in.magicAccuracyDropTargetsByBossTurn.emplace();
    for (std::int64_t t = 2; t <= 200; t += 3) (*in.magicAccuracyDropTargetsByBossTurn)[t] = memberIDs(members);
    for (int p = 1; p <= 1000; ++p)
        in.procs.push_back(Proc::afterTurnNumber(p, "copy-" + std::to_string(p % 5 + 1), Operation::fillTurnMeter, 5,
                                                 std::nullopt, "recorded"));
    std::vector<TargetChoice> choices;
    std::vector<BossDebuffOutcome> outcomes;
    std::vector<BuffSlotObservation> observations;
    for (const Member& m : members)
        for (std::int64_t turn = 1; turn <= 300; ++turn) {
            choices.push_back({m.instanceID, turn, "a2", "copy-1", "recorded"});
            outcomes.push_back({m.instanceID, turn, "a3", StatusKind::decreaseDefense, turn % 2 == 0, "recorded"});
            observations.push_back({{m.instanceID, turn, "a4"}, m.instanceID, 5, "recorded"});
        }
    in.setTargetChoices(std::move(choices));
    in.bossDebuffOutcomes = std::move(outcomes);
    in.buffSlotObservations = std::move(observations);
    return in;
}

}  // namespace raid::testing::rotation
