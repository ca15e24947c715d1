// What the user knows about one battle of one content: the selection goal, stage, Hydra
// difficulty and heads, Auto presets per champion, confirmed boss numbers and champions to
// treat as unbuilt. Checked before use, applied to champions' skills, fingerprinted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion_enums.hpp"
#include "catalogue/game_content.hpp"
#include "common/raw_values.hpp"

namespace json {
class Object;
class Value;
}  // namespace json

namespace raid {

struct Champion;
class ContentScorers;

enum class SelectionGoal { balanced, reliability, damage, fastClear, lowInvestment };
inline constexpr RawValues<SelectionGoal, 5> kSelectionGoalRaw{{{
    {SelectionGoal::balanced, "balanced"},
    {SelectionGoal::reliability, "reliability"},
    {SelectionGoal::damage, "damage"},
    {SelectionGoal::fastClear, "fast_clear"},
    {SelectionGoal::lowInvestment, "low_investment"},
}}};
inline constexpr std::array<SelectionGoal, 5> kAllSelectionGoals{SelectionGoal::balanced, SelectionGoal::reliability,
                                                                 SelectionGoal::damage, SelectionGoal::fastClear,
                                                                 SelectionGoal::lowInvestment};

enum class HydraDifficulty { normal, hard, brutal, nightmare };
inline constexpr RawValues<HydraDifficulty, 4> kHydraDifficultyRaw{{{
    {HydraDifficulty::normal, "normal"},
    {HydraDifficulty::hard, "hard"},
    {HydraDifficulty::brutal, "brutal"},
    {HydraDifficulty::nightmare, "nightmare"},
}}};
inline constexpr std::array<HydraDifficulty, 4> kAllHydraDifficulties{HydraDifficulty::normal, HydraDifficulty::hard,
                                                                      HydraDifficulty::brutal, HydraDifficulty::nightmare};

enum class HydraHead { decay, torment, blight, mischief, wrath, suffering };
inline constexpr RawValues<HydraHead, 6> kHydraHeadRaw{{{
    {HydraHead::decay, "decay"},
    {HydraHead::torment, "torment"},
    {HydraHead::blight, "blight"},
    {HydraHead::mischief, "mischief"},
    {HydraHead::wrath, "wrath"},
    {HydraHead::suffering, "suffering"},
}}};
inline constexpr std::array<HydraHead, 6> kAllHydraHeads{HydraHead::decay,    HydraHead::torment, HydraHead::blight,
                                                         HydraHead::mischief, HydraHead::wrath,   HydraHead::suffering};

constexpr std::string_view rawValue(SelectionGoal g) { return kSelectionGoalRaw.raw(g); }
constexpr std::string_view rawValue(HydraDifficulty d) { return kHydraDifficultyRaw.raw(d); }
constexpr std::string_view rawValue(HydraHead h) { return kHydraHeadRaw.raw(h); }

std::string_view title(SelectionGoal goal);
std::string_view title(HydraDifficulty difficulty);   // "Normal", "Hard", ...
std::string_view title(HydraHead head);               // "Decay", "Torment", ...

struct HydraHeadContext {
    HydraHead head = HydraHead::decay;
    std::optional<Affinity> affinity;   // when the user set one
    bool startsActive = false;

    friend bool operator==(const HydraHeadContext&, const HydraHeadContext&) = default;
};

// The user's Auto preset for one champion. Actions are numbered from 1 over the champion's
// active main-form skills (A1, A2, ...).
struct BattleSkillPreset {
    std::vector<std::int64_t> disabled;              // kept ascending by make()
    std::vector<std::int64_t> priorities;            // most important first; order matters
    std::optional<std::int64_t> opener;
    std::map<std::int64_t, std::int64_t> cooldowns;  // action -> booked turns, replaces the catalogue's

    // Every action number it mentions, in any role, repeats included.
    std::vector<std::int64_t> namedActions() const;

    static BattleSkillPreset make(std::vector<std::int64_t> disabled, std::vector<std::int64_t> priorities,
                                  std::optional<std::int64_t> opener, std::map<std::int64_t, std::int64_t> cooldowns);

    friend bool operator==(const BattleSkillPreset&, const BattleSkillPreset&) = default;
};

// A value-initialised context is the default encounter context.
struct EncounterContext {
    SelectionGoal goal = SelectionGoal::balanced;
    std::optional<std::int64_t> stage;
    std::optional<HydraDifficulty> hydraDifficulty;
    std::string rotation;                             // free text
    std::vector<HydraHeadContext> heads;
    bool fullAuto = true;
    std::map<std::string, BattleSkillPreset> presets;   // by champion id
    std::optional<double> bossSpeed;
    std::optional<double> accuracyReference;
    std::optional<std::int64_t> shieldHits;
    std::vector<std::string> unbuiltIDs;

    // Stores heads ascending by the head's raw value (stable) and unbuiltIDs ascending;
    // nothing re-sorts them afterwards.
    static EncounterContext make(SelectionGoal goal, std::optional<std::int64_t> stage,
                                 std::optional<HydraDifficulty> hydraDifficulty, std::string rotation,
                                 std::vector<HydraHeadContext> heads, bool fullAuto,
                                 std::map<std::string, BattleSkillPreset> presets, std::optional<double> bossSpeed,
                                 std::optional<double> accuracyReference, std::optional<std::int64_t> shieldHits,
                                 std::vector<std::string> unbuiltIDs);

    // Differs from the default encounter context.
    bool isCustomized() const;
    // Reliability and lower-investment goals ask a Clan Boss team for one damage dealer, not two.
    bool acceptsSingleDamageSlot() const;

    // Throws AccountSnapshotError with the general sentence, or, when only a preset is
    // wrong, with the preset sentence.
    void validate() const;

    // The champion with its preset's cooldowns and Auto hints on its active main-form skills,
    // and every hinted skill's opportunity from the Clan Boss skill-use model. Unchanged
    // without a preset. Throws AccountSnapshotError when the preset names a missing action.
    // Does not validate the context. Without scorers, the process-wide ones model the skills.
    Champion applyPreset(const Champion& champion, GameContent content) const;
    Champion applyPreset(const Champion& champion, GameContent content, const ContentScorers& scorers) const;

    // 64 lowercase hex digits over the sorted-key JSON of a normalised copy. Throws what
    // validate() throws.
    std::string fingerprint() const;

    friend bool operator==(const EncounterContext&, const EncounterContext&) = default;
};

// An encounter holds a few numbers and at most one preset per owned champion: its JSON, read
// from a file or from the settings, is refused beyond this many bytes.
inline constexpr std::size_t kEncounterContextByteLimit = 262144;

inline constexpr std::string_view kEncounterCheckSentence =
    "Check the encounter stage, head selection and stat references.";
inline constexpr std::string_view kPresetCheckSentence =
    "A preset has invalid actions, disabled priorities or cooldowns. A1 must remain available.";
inline constexpr std::string_view kPresetActionSentence =
    "A preset names an action absent from this champion's active form.";

std::size_t hashValue(const HydraHeadContext& head);
std::size_t hashValue(const BattleSkillPreset& preset);
std::size_t hashValue(const EncounterContext& context);

// All decoders throw json::DecodeError; decoding neither sorts nor validates.
HydraHeadContext decodeHydraHeadContext(const json::Object& object);
BattleSkillPreset decodeBattleSkillPreset(const json::Object& object);
EncounterContext decodeEncounterContext(const json::Object& object);
json::Value encode(const HydraHeadContext& head);
json::Value encode(const BattleSkillPreset& preset);
json::Value encode(const EncounterContext& context);

}  // namespace raid
