// Which in-game skill presets give a frozen five-copy Clan Boss rotation the best timing over
// the first 3 to 12 boss attacks: every copy shielded when the boss hits, nobody exposed to the
// Spirit boss's slow, the stun target never stunned. Variants (Default Auto, the player's own
// presets, generated openers and priorities) are screened cheaply, then a short list of
// finalists runs every scenario, cooldown reductions included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalogue/champion_enums.hpp"
#include "clanboss/rotation_report.hpp"
#include "json/json.hpp"

namespace raid {

struct ChampionDataset;
struct ClanBossRotationExperiment;

namespace ClanBossPresetComparison {

inline constexpr std::size_t kMaxVariants = 900;
// The horizons compared, in boss attacks.
inline constexpr std::int64_t kMinBossAttacks = 3;
inline constexpr std::int64_t kMaxBossAttacks = 12;
inline constexpr std::size_t kExpansionSeeds = 14;
inline constexpr std::size_t kRankedFinalists = 12;

inline constexpr std::string_view kDefaultAutoLabel = "Default Auto";
inline constexpr std::string_view kSuppliedLabel = "Supplied preset";
inline constexpr std::string_view kGeneratedLabel = "Preset comparison";

// Worst over the scenarios; lower is better in every field, and field order is rank order.
struct Coverage {
    std::int64_t firstSlowUncovered = 0;   // Spirit boss: members without Block Debuffs at attack 2
    std::int64_t firstStunLanded = 0;      // 1 when attack 3 stunned the stun target
    std::int64_t firstHitUnshielded = 0;   // copies without a shield at attack 1
    std::int64_t laterSlowUncovered = 0;   // summed over attacks 5, 8, 11
    std::int64_t laterStunsLanded = 0;     // at attacks 6, 9, 12
    std::int64_t totalUnshielded = 0;      // summed over every attack, the first included

    std::vector<std::int64_t> counts() const;
    friend bool operator==(const Coverage&, const Coverage&) = default;
};

// One uncovered need at one boss attack of one scenario.
struct Gap {
    std::int64_t bossAttack = 0;
    std::int64_t tick = 0;
    std::string attack;                    // "aoe1", "aoe2" or "stun"
    std::vector<std::string> copyIDs;
    std::string kind;                      // "shield", "spiritSlow" or "stun"
    std::string stunTargetID;
    std::vector<std::string> slowRecipients;
    std::optional<std::string> cooldownOutcome;   // "<name> A2" for a cooldown reduction scenario

    friend bool operator==(const Gap&, const Gap&) = default;
};

// What one member would set in the game.
struct Instruction {
    std::string copyID;
    std::string champion;
    double battleSpeed = 0;
    ClanBossRotation::Preset preset;

    // The priorities other than "a1" that are neither left to Default Auto nor disabled.
    std::vector<std::string> manualPriorities() const;
    friend bool operator==(const Instruction&, const Instruction&) = default;
};

struct Candidate {
    std::string label;
    std::vector<Instruction> instructions;   // member order
    Coverage coverage;
    std::vector<Gap> gaps;                   // finalists only
    std::int64_t scenarios = 0;              // simulations run and scored

    // The shape of a rotation setup's presets.
    std::map<std::string, ClanBossRotation::Preset> presetsByCopy() const;
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

struct Variant {
    std::vector<ClanBossRotation::Preset> presets;   // member order
    std::size_t ordinal = 0;                         // 0 for Default Auto
    std::string label;
    Coverage screened;

    std::int64_t manualSettingCount() const;
    // The six screened counts, the manual setting count, the ordinal; smaller ranks first.
    std::vector<std::int64_t> rankingKey() const;
};

// One cooldown reduction scenario to try: member index and action id.
struct Cooldown {
    std::size_t member = 0;
    std::string action;
};

struct Report {
    std::string snapshotSHA256;
    std::string leaderCopyID;
    Affinity affinity = Affinity::magic;
    std::int64_t bossAttacks = 0;
    std::int64_t screenedPresets = 0;
    Candidate defaultAuto;
    std::optional<Candidate> supplied;
    Candidate best;
    bool improvesOnDefault = false;
    std::vector<std::string> assumptions;

    friend bool operator==(const Report&, const Report&) = default;
};

// The working state of one comparison.
struct Search {
    ClanBossRotation::Input input;
    std::set<std::string> cycleOfMagic;   // copies with the Cycle of Magic mastery

    // Screening (finalist false) or finalist evaluation of one variant; the input check's
    // error stops it. The search is not changed.
    Candidate evaluate(const Variant& variant, bool finalist) const;
    std::vector<Cooldown> cooldownScenarios(std::size_t memberIndex, const ClanBossRotation::Member& member,
                                            bool finalist) const;
    // Rewrites `input` into the neutral comparison input, then compares. Fails with "Compare
    // presets over 3 to 12 boss attacks." or the supplied-preset sentence before any run.
    Report compare(const std::string& snapshotSHA256, const std::string& leaderCopyID,
                   const std::map<std::string, ClanBossRotation::Preset>& suppliedPresets, std::int64_t bossAttacks);
};

// The whole comparison of an experiment's setup, judged as of `now`.
Report run(const ClanBossRotationExperiment& experiment, const ChampionDataset& catalogue, std::int64_t bossAttacks,
           double now);

// No opener, every action from the last to the first as priorities and as Default Auto skills.
ClanBossRotation::Preset defaultAutoPreset(const ClanBossRotation::Member& member);
std::vector<ClanBossRotation::Preset> presetOptions(const ClanBossRotation::Member& member);
std::vector<ClanBossRotation::Preset> memberPresets(const std::vector<ClanBossRotation::Member>& members,
                                                    const std::vector<ClanBossRotation::Preset>& defaultAuto,
                                                    const std::map<std::string, ClanBossRotation::Preset>& supplied);
// The A1 rule: a manual "a1" priority is comparable only as the last manual priority with
// nothing but "a1" left to Default Auto.
bool isComparableGamePreset(const std::vector<std::string>& priorities, const std::vector<std::string>& disabled,
                            const std::optional<std::vector<std::string>>& defaultAutoSkills);

// Identical preset lists are added once; the list stops at 900 variants.
struct PresetListHash {
    std::size_t operator()(const std::vector<ClanBossRotation::Preset>& presets) const;
};
using SeenPresets = std::unordered_set<std::vector<ClanBossRotation::Preset>, PresetListHash>;
void addVariant(std::vector<ClanBossRotation::Preset> presets, std::string_view label, std::vector<Variant>& variants,
                SeenPresets& seen);

bool isTimingSupportAction(const ClanBossRotation::Action& action);

// The six counts and the gaps of one report, optionally from a cooldown reduction scenario.
struct Scored {
    Coverage coverage;
    std::vector<Gap> gaps;
};
Scored coverage(const ClanBossRotation::Report& report, const std::optional<std::string>& cooldownOutcome);

// Keeps one gap per kind and boss attack: the one with the most copies, the earliest on a tie.
void mergeGaps(std::vector<Gap>& kept, const std::vector<Gap>& incoming);

json::Value encode(const Coverage& coverage);
json::Value encode(const Gap& gap);
json::Value encode(const Instruction& instruction);
json::Value encode(const Candidate& candidate);
json::Value encode(const Report& report);
Coverage decodeCoverage(const json::Object& object);
Gap decodeGap(const json::Object& object);
Instruction decodeInstruction(const json::Object& object);
Candidate decodeCandidate(const json::Object& object);
Report decodeReport(const json::Object& object);

}  // namespace ClanBossPresetComparison
}  // namespace raid
