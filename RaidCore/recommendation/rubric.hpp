// The engine's scoring table for one content: the jobs a team must cover (needs), what its
// members must not bring (liabilities), which leader auras count, which tags earn a bonus and
// what an affinity advantage is worth. Built from fixed tables; team evaluation reads it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/champion_enums.hpp"
#include "catalogue/game_content.hpp"
#include "catalogue/skill_enums.hpp"
#include "teams/effect_kind_set.hpp"

namespace raid {

struct Need {
    // What a champion must bring to cover a need; the matching rules live with the fit.
    struct Requirement {
        enum class Kind {
            anyEffect,        // a listed effect aimed anywhere
            enemyEffect,      // a listed effect aimed at enemies
            enemyAreaEffect,  // a listed effect aimed at all enemies
            alliedEffect,     // a listed effect aimed at allies
            multiHit,         // an attack with at least minimumHits hits
            aoeAttack,        // an attack on all enemies
            damageRole,       // a damage dealer with an attack
            bossDamage,       // a high enough boss-damage estimate
            alliedSustain,    // healing or revival of allies
        };

        Kind kind = Kind::aoeAttack;
        std::vector<EffectKind> kinds;   // the four effect cases, in table order
        EffectKindSet kindSet;           // the same kinds as one mask
        std::int64_t minimumHits = 0;    // multiHit only

        static Requirement anyEffect(std::initializer_list<EffectKind> kinds) { return effects(Kind::anyEffect, kinds); }
        static Requirement enemyEffect(std::initializer_list<EffectKind> kinds) { return effects(Kind::enemyEffect, kinds); }
        static Requirement enemyAreaEffect(std::initializer_list<EffectKind> kinds) {
            return effects(Kind::enemyAreaEffect, kinds);
        }
        static Requirement alliedEffect(std::initializer_list<EffectKind> kinds) { return effects(Kind::alliedEffect, kinds); }
        static Requirement multiHit(std::int64_t minimumHits) { return {Kind::multiHit, {}, {}, minimumHits}; }
        static Requirement aoeAttack() { return {Kind::aoeAttack, {}, {}, 0}; }
        static Requirement damageRole() { return {Kind::damageRole, {}, {}, 0}; }
        static Requirement bossDamage() { return {Kind::bossDamage, {}, {}, 0}; }
        static Requirement alliedSustain() { return {Kind::alliedSustain, {}, {}, 0}; }

        // The four cases that carry a list of effect kinds; they are declared first.
        bool isEffectKind() const { return kind <= Kind::alliedEffect; }

        friend bool operator==(const Requirement&, const Requirement&) = default;

    private:
        static Requirement effects(Kind kind, std::initializer_list<EffectKind> kinds) {
            return {kind, std::vector<EffectKind>(kinds), EffectKindSet(kinds), 0};
        }
    };

    std::string label;            // machine label; also the label of its coverage and gap reasons
    Requirement requirement;
    double weight = 0;            // points for full coverage by one champion
    bool critical = false;        // uncovered: a gap that costs the weight
    std::int64_t maxContributors = 1;
    double excessPenalty = 0;     // per dedicated provider beyond maxContributors; 0 = none
    bool claimsSlot = false;      // credited champions are committed to this need
    double diminishing = 0.6;     // the n-th credited champion counts diminishing^(n-1)

    // Display text: "Poison / HP Burn damage" or "Poison damage" for the poison need, else the
    // label with "_" as blanks, capitalised word by word ("decrease_def" gives "Decrease Def").
    std::string title() const;

    friend bool operator==(const Need&, const Need&) = default;
};

struct Liability {
    struct Trigger {
        enum class Kind {
            effects,               // a member that brings one of the kinds
            multiHitDefaultSkill,  // a member whose default skill hits at least minimumHits times
        };

        Kind kind = Kind::effects;
        std::vector<EffectKind> kinds;
        EffectKindSet kindSet;
        std::int64_t minimumHits = 0;

        static Trigger effects(std::initializer_list<EffectKind> kinds) {
            return {Kind::effects, std::vector<EffectKind>(kinds), EffectKindSet(kinds), 0};
        }
        static Trigger multiHitDefaultSkill(std::int64_t minimumHits) {
            return {Kind::multiHitDefaultSkill, {}, {}, minimumHits};
        }

        friend bool operator==(const Trigger&, const Trigger&) = default;
    };

    std::string label;
    Trigger trigger;
    double penalty = 0;

    friend bool operator==(const Liability&, const Liability&) = default;
};

// Worth of a leader aura by its stat; absent: an aura of that stat does not score here.
using AuraStatWeights = std::array<std::optional<double>, kAuraStatRaw.size()>;

struct Rubric {
    GameContent content = GameContent::clanBoss;
    DungeonDifficulty dungeonDifficulty = DungeonDifficulty::normal;   // stored for every content
    ArenaStrategy arenaStrategy = ArenaStrategy::speed;                // stored for every content
    std::vector<Need> needs;              // evaluation walks them in this order
    std::vector<Liability> liabilities;   // Sand Devil only
    std::vector<AuraArea> auraAreas;
    AuraStatWeights auraStatWeights{};
    std::vector<ChampionTag> bonusTags;
    double tagWeight = 0;
    std::optional<Affinity> bossAffinity;
    double affinityWeight = 6;

    // The content's table with its hard-dungeon or going-second variant applied; the three
    // inputs are stored unchanged, also where the content has no use for them.
    static Rubric init(GameContent content, std::optional<Affinity> bossAffinity,
                       DungeonDifficulty dungeonDifficulty, ArenaStrategy arenaStrategy);

    std::optional<double> auraStatWeight(AuraStat stat) const {
        return auraStatWeights[static_cast<std::size_t>(stat)];
    }

    friend bool operator==(const Rubric&, const Rubric&) = default;
};

}  // namespace raid
