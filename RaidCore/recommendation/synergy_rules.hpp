// Pairings that make a champion worth more beside certain teammates (a poison activator
// beside poisoners, a counterattacker beside a provoker), the effects each content ignores,
// and the tests of a rule against one champion and one team.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion.hpp"
#include "catalogue/game_content.hpp"
#include "teams/effect_kind_set.hpp"

namespace raid {

struct SynergyRule {
    struct Condition {
        enum class Kind {
            trait,          // the champion carries the trait
            effect,         // a listed effect that works on the content's enemies
            alliedEffect,   // a listed effect aimed at allySingle or allyAll
            debuffBreadth,  // any debuff that works on the content's enemies
        };

        Kind kind = Kind::trait;
        SynergyTrait trait = SynergyTrait::selfSavingReviver;   // trait only
        std::vector<EffectKind> kinds;                          // effect and alliedEffect
        EffectKindSet kindSet;
        std::int64_t minSources = 0;   // read on the support side only

        static Condition traitOf(SynergyTrait trait) { return {Kind::trait, trait, {}, {}, 0}; }
        static Condition effect(std::initializer_list<EffectKind> kinds, std::int64_t minSources) {
            return {Kind::effect, {}, std::vector<EffectKind>(kinds), EffectKindSet(kinds), minSources};
        }
        static Condition alliedEffect(std::initializer_list<EffectKind> kinds, std::int64_t minSources) {
            return {Kind::alliedEffect, {}, std::vector<EffectKind>(kinds), EffectKindSet(kinds), minSources};
        }
        static Condition debuffBreadth(std::int64_t minSources) { return {Kind::debuffBreadth, {}, {}, {}, minSources}; }

        // How many supporting members a support condition asks for.
        std::int64_t requiredSupporters() const { return kind == Kind::trait ? 1 : minSources; }

        // The per-champion test; the dungeon difficulty picks the content's ignored effects.
        bool isSatisfied(const Champion& champion, GameContent content, DungeonDifficulty difficulty) const;

        friend bool operator==(const Condition&, const Condition&) = default;
    };

    std::string label;   // also the label of the synergy reason
    Condition anchor;    // what the champion carrying the synergy must have
    Condition support;   // what the other members must bring
    double bonus = 0;
    std::optional<std::vector<GameContent>> contents;   // absent: every content

    bool appliesTo(GameContent content) const;

    friend bool operator==(const SynergyRule&, const SynergyRule&) = default;
};

// Which rule conditions one champion meets for one content and difficulty: bit i stands for
// rule i of the table. Rules that do not apply to the content leave their bits clear. Made once
// per champion and run, so testing a team is a few mask operations.
struct SynergyMarks {
    std::uint16_t anchors = 0;
    std::uint16_t supports = 0;

    friend bool operator==(const SynergyMarks&, const SynergyMarks&) = default;
};

// A rule that holds for a team: positions refer to the member list it was tested on.
struct SynergyMatch {
    std::size_t ruleIndex = 0;
    std::size_t anchor = 0;
    std::uint32_t supporters = 0;   // bit p set for the member at position p

    friend bool operator==(const SynergyMatch&, const SynergyMatch&) = default;
};

namespace SynergyRules {

// The built-in table, made once on first use from any thread and only read afterwards.
const std::vector<SynergyRule>& rules();

// Effects that never count as working on the content's enemies.
EffectKindSet ignoredEffects(GameContent content, DungeonDifficulty difficulty);

// The first member in champion-id order that satisfies the condition, or none.
const Champion* anchor(const SynergyRule::Condition& condition, std::span<const Champion* const> members,
                       GameContent content, DungeonDifficulty difficulty);

// Members whose id differs from excludedID and that satisfy the condition, in champion-id order.
std::vector<const Champion*> supporters(const SynergyRule::Condition& condition,
                                        std::span<const Champion* const> members, std::string_view excludedID,
                                        GameContent content, DungeonDifficulty difficulty);

SynergyMarks marks(const Champion& champion, GameContent content, DungeonDifficulty difficulty);

// Every rule that holds for the team, in table order, each at most once. `membersByID` must be
// in champion-id order (plain string order) and `memberMarks` parallel to it, made for the
// team's content and difficulty; at most 32 members. Appends to `out`.
void matches(std::span<const Champion* const> membersByID, std::span<const SynergyMarks> memberMarks,
             std::vector<SynergyMatch>& out);

// One rule against a team whose members may come in any order: the anchor and its
// supporters when the rule applies to the content and holds, else none.
struct Fulfilment {
    const Champion* anchor = nullptr;
    std::vector<const Champion*> supporters;   // champion-id order
};
std::optional<Fulfilment> test(const SynergyRule& rule, std::span<const Champion* const> members, GameContent content,
                               DungeonDifficulty difficulty);

}  // namespace SynergyRules

}  // namespace raid
