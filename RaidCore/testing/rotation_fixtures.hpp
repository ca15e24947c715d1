// Builders for Clan Boss rotation inputs in tests and benchmarks: plain members and skills,
// effects, and two whole inputs (every optional field set; every list at its limit).
#pragma once

#include <string>
#include <vector>

#include "clanboss/rotation_simulation.hpp"

namespace raid::testing::rotation {

using ClanBossRotation::Action;
using ClanBossRotation::Effect;
using ClanBossRotation::Input;
using ClanBossRotation::Member;
using ClanBossRotation::Operation;
using ClanBossRotation::Status;
using ClanBossRotation::StatusKind;
using ClanBossRotation::Target;

Status status(StatusKind kind, std::int64_t remaining, double amount = 0, std::string source = "skill");
Effect effect(Operation operation, Target target, double amount = 0);
Effect place(Target target, Status status);               // placeStatus
Effect placeOnBoss(Status status);                        // placeBossStatus
// A skill with its effects; "a1" is the plain default skill.
Action skill(std::string id, std::int64_t cooldown = 0, std::vector<Effect> effects = {});
// A member with a plain "a1" unless given its skills; the name is the id in upper case.
Member member(std::string id, double speed, std::vector<Action> actions = {});
// Members in slot order; a void boss of SPD 100 for `bossTurns` boss turns, no stun target.
Input input(std::vector<Member> members, std::int64_t bossTurns = 3, double bossSpeed = 100);

// An input together with a simulation over it, for tests that drive single turns and rules.
struct Fight {
    explicit Fight(Input fightInput, std::optional<ClanBossRotation::ShieldScenario> scenario = std::nullopt,
                   std::map<std::string, double> startingHP = {}, ClanBossRotation::OutcomeState* forecast = nullptr)
        : in(std::move(fightInput)), sim(in, std::move(scenario), std::move(startingHP), forecast) {}

    Input in;
    ClanBossRotation::Simulation sim;

    ClanBossRotation::State& state(int member) { return sim.states[static_cast<std::size_t>(member)]; }
    std::vector<Status> statuses(int member) const;
    void give(int member, Status status, std::optional<double> shieldHP = std::nullopt);
};

// A valid input in which every optional field of every record is present.
Input everyFieldInput();
// A valid input with every list at its limit: five members with ten skills of twenty effects,
// 1000 procs and 1500 target choices, boss debuff outcomes and buff slot observations.
Input inputAtLimits();

}  // namespace raid::testing::rotation
