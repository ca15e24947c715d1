// The player's saved Auto skill presets, read with a full account capture, in their own
// file format ("velquarine_saved_skill_presets"), and turned into the Clan Boss turn
// simulation's presets for five exact copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_snapshot.hpp"
#include "clanboss/rotation_records.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"
#include "reader/reader_context.hpp"

namespace raid::reader {

// A preset file may hold at most this many bytes, on writing and on reading.
inline constexpr std::size_t kSkillPresetFileSizeLimit = 16777216;

struct RaidSkillPresetCapture {
    // Game skill id in decimal → priority member name ("First", "NotUsed", ...).
    using Priorities = std::map<std::string, std::string>;

    struct Sequence {
        std::optional<std::int64_t> openerSkillID;
        Priorities priorities;
        friend bool operator==(const Sequence&, const Sequence&) = default;
    };
    struct Hero {
        std::string instanceID;  // "raid-hero:" and the hero id
        std::optional<std::int64_t> openerSkillID;
        Priorities priorities;
        std::vector<Sequence> sequences;
        friend bool operator==(const Hero&, const Hero&) = default;
    };
    struct Preset {
        std::int64_t id = 0;
        std::string name;
        std::vector<Hero> heroes;  // occupied slots in slot order
        friend bool operator==(const Preset&, const Preset&) = default;
    };

    std::string format = "velquarine_saved_skill_presets";
    AccountSnapshot snapshot;
    std::vector<Preset> presets;  // the game's order

    friend bool operator==(const RaidSkillPresetCapture&, const RaidSkillPresetCapture&) = default;
};

// Compact JSON with sorted keys; more than the size limit is AccountSnapshotError.
std::string encodeSkillPresetFile(const RaidSkillPresetCapture& capture);
// Refuses more than the size limit before parsing; the embedded capture is validated as of `now`.
RaidSkillPresetCapture decodeSkillPresetFile(std::string_view bytes, double now);

// The presets of the hero data object `heroData` that involve one of `heroIDs`. A failure
// inside a preset is ReaderError::runtime "saved preset N, <step>: <what failed>".
std::vector<RaidSkillPresetCapture::Preset> readSkillPresets(IL2CPPRuntime& runtime, std::uint64_t heroData,
                                                             const std::set<std::int64_t>& heroIDs);

// The rotation presets of five exact copies from the heroes of one saved preset, using the
// sequence at `sequence` where a hero has sequences. Refusals are AccountSnapshotError.
std::map<std::string, ClanBossRotation::Preset> rotationPresets(const std::vector<AccountChampion>& copies,
                                                                const std::vector<RaidSkillPresetCapture::Hero>& heroes,
                                                                std::int64_t sequence, bool forceWixwellOpener);

// Presets with an account capture before and after them; a change in between is
// changingAccount. No id set selects every copy; an empty set selects none.
RaidSkillPresetCapture captureSkillPresets(const ReaderContext& context,
                                           const std::optional<std::set<std::string>>& instanceIDs,
                                           const std::stop_token& stop = {});

}  // namespace raid::reader
