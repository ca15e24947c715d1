// The encounter settings sheet's form, apart from its widgets: the texts and per-champion preset
// drafts made from a stored encounter, how the typed texts are read back, which sections a
// content shows, the Hydra head rows, and Apply's steps in their order with the sentence the
// player sees when one fails. Everything the player types arrives as text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion.hpp"
#include "catalogue/game_content.hpp"
#include "recommendation/encounter_context.hpp"

namespace vq {

inline constexpr std::string_view kWholeNumberSentence = "Skill and stage numbers must be whole numbers.";
inline constexpr std::string_view kNumberSentence = "Enter a number, or leave the field blank.";
inline constexpr std::string_view kMissingSkillSentence = "A skill number is missing.";
inline constexpr std::string_view kCooldownSentence =
    "Write each cooldown once as skill=turns, separated by commas, e.g. 2=4,3=5.";

// Each parser trims white space and line breaks first; a blank text is absent, never a failure.
// Failures throw raid::AccountSnapshotError with the sentence above.
// An optional sign and ASCII digits within 64 bits; zero and negatives pass (ranges are the
// encounter's own checks).
std::optional<std::int64_t> parseWholeNumber(std::string_view text);
// A finite number as the C library reads it in the C locale ("." as the decimal point).
std::optional<double> parseNumber(std::string_view text);
// Comma-separated whole numbers in the order written; empty pieces (",,") are dropped, a piece
// of blanks between commas is missing.
std::vector<std::int64_t> parseSkillList(std::string_view text);
// "2=4,3=5": skill → turns, each skill once.
std::map<std::int64_t, std::int64_t> parseCooldowns(std::string_view text);

// The whole text (after trimming) as the C library reads a decimal number in the C locale
// (optional sign, digits with a point, optional exponent), when it is finite; nothing
// otherwise. Shared with the battle record sheet's number fields.
std::optional<double> readFiniteNumber(std::string_view text);

// The text form of one champion's Auto preset.
struct PresetDraft {
    bool enabled = false;
    std::string disabled;     // "2,3"
    std::string priorities;   // "3,2,1"
    std::string opener;       // "3", or blank
    std::string cooldowns;    // "2=4,3=5", ascending by skill

    // Empty without a preset; otherwise switched on with the preset's numbers written out.
    static PresetDraft from(const std::optional<raid::BattleSkillPreset>& preset);

    friend bool operator==(const PresetDraft&, const PresetDraft&) = default;
};

// The sections after "What should this team do?" (always shown) that a content shows.
struct EncounterSections {
    bool stage = false;         // the dungeons but Hydra
    bool hydra = false;         // Hydra only
    bool bossNumbers = false;   // every content but the arenas
    bool shieldHits = false;    // Fire Knight's extra boss number
    bool presets = false;       // while the roster is not empty

    friend bool operator==(const EncounterSections&, const EncounterSections&) = default;
};
EncounterSections encounterSections(raid::GameContent content, bool rosterIsEmpty);

// The champion's active skills as the presets section lists them: "A1 · Skill name ·
// cooldown 3", cooldown 1 for a skill without one.
std::vector<std::string> presetSkillLines(const raid::Champion& champion);

// The working state of one open sheet.
struct EncounterForm {
    raid::GameContent content = raid::GameContent::clanBoss;
    std::vector<raid::Champion> roster;   // by name, plain byte order, stable
    raid::EncounterContext value;         // pickers and toggles write here at once
    std::string stage;
    std::string speed;
    std::string accuracy;
    std::string shieldHits;
    std::string selectedChampion;
    std::map<std::string, PresetDraft> drafts;   // champions touched or with a stored preset
    std::optional<std::string> error;            // the last failed Apply's sentence

    static EncounterForm make(raid::GameContent content, std::vector<raid::Champion> roster,
                              raid::EncounterContext context);

    // A head row reads the first entry for its head; without one, off and no affinity.
    bool headStartsActive(raid::HydraHead head) const;
    std::optional<raid::Affinity> headAffinity(raid::HydraHead head) const;
    // Changes only that field of the head's entry, appending an entry (no affinity, not
    // active) first when there is none; entries are never removed.
    void setHeadStartsActive(raid::HydraHead head, bool startsActive);
    void setHeadAffinity(raid::HydraHead head, std::optional<raid::Affinity> affinity);

    // The roster champion `selectedChampion` names, or null.
    const raid::Champion* selectedRosterChampion() const;
    // The selected champion's draft, or null when it has none.
    const PresetDraft* selectedDraft() const;
    // The same, made empty first when missing (what writing a preset control does).
    PresetDraft& editSelectedDraft();
    // The four preset fields show while the selected champion's draft is switched on.
    bool showsPresetFields() const;

    // The default encounter, empty number texts and no drafts; the selection and the error stay.
    void reset();
    // Apply's steps: the number texts, then the presets, then the encounter's checks and each
    // roster champion's preset. The finished context, or nothing with `error` set and every
    // text and draft as typed.
    std::optional<raid::EncounterContext> apply();
};

}  // namespace vq
