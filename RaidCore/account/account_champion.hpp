// One owned champion copy in a capture: progression, equipped totals, gear, relics and,
// where the reader gathered them, the inputs of the stat calculation.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "account/account_gear.hpp"
#include "account/account_relic.hpp"
#include "account/equipped_stat_inputs.hpp"
#include "account/equipped_stats.hpp"

namespace raid {

struct AccountAwakening {
    std::int64_t grade = 0;
    std::optional<std::int64_t> blessingID;   // only with a grade of at least 1

    friend bool operator==(const AccountAwakening&, const AccountAwakening&) = default;
};

// Skill key ("raid-skill:" n) to level. Ordered by key bytes, which keeps writing stable.
using SkillLevels = std::map<std::string, std::int64_t>;

struct AccountChampion {
    std::string instanceID;   // unique within a capture
    std::string championID;   // the catalogue's champion id
    std::int64_t rank = 0;
    std::int64_t level = 0;
    EquippedStats stats;      // the totals the game displays
    std::vector<std::string> equipmentSets;
    SkillLevels skillLevels;
    std::vector<std::string> masteries;
    std::optional<std::vector<AccountGear>> gear;   // absent when gear was not read
    std::optional<SkillLevels> maximumSkillLevels;
    std::optional<std::int64_t> masteryLimit;
    std::optional<AccountAwakening> awakening;
    std::optional<std::int64_t> empowerLevel;
    std::optional<std::vector<AccountRelic>> relics;
    std::optional<EquippedStatInputs> statInputs;
    std::optional<std::vector<std::int64_t>> mainFormActiveSkillIDs;   // the game's skill numbers

    // The stats to show: the captured ones without stat inputs, otherwise the displayed totals
    // recomputed from the inputs, or all absent when that fails. Defined beside the calculator.
    EquippedStats effectiveStats() const;

    friend bool operator==(const AccountChampion&, const AccountChampion&) = default;
};

AccountAwakening decodeAccountAwakening(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const AccountAwakening& awakening);
void encode(json::Writer& out, const AccountAwakening& awakening);

AccountChampion decodeAccountChampion(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const AccountChampion& champion);
void encode(json::Writer& out, const AccountChampion& champion);

}  // namespace raid
