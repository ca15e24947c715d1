// One champion's Auto settings in the Clan Boss turn simulation, naming skills by rotation
// identity ("a1", "a2", ...). The simulation owns this record; the research tools fill it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace raid::ClanBossRotation {

struct Preset {
    std::optional<std::string> opener;
    std::vector<std::string> priorities;   // highest priority first
    std::vector<std::string> disabled;
    std::map<std::string, std::int64_t> delays;   // manual initial delay in turns
    std::optional<std::vector<std::string>> defaultAutoSkills;

    friend bool operator==(const Preset&, const Preset&) = default;
};

}  // namespace raid::ClanBossRotation
