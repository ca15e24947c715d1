// Rotation skill identities: inside a Clan Boss rotation a skill is "a1", "a2", ... by its
// place in the copy's main-form skill list, never by the game's skill number. Also the fixed
// knowledge of the one team whose skills were reviewed skill by skill.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clanboss/rotation_records.hpp"

namespace raid {

struct AccountChampion;

// The five champion ids of the reviewed team, in table order.
const std::vector<std::string>& reviewedRotationChampionIDs();

// True when the copies' set of champion ids is exactly the reviewed team's.
bool isReviewedRotationTeam(const std::vector<AccountChampion>& copies);

// The reviewed main-form game skill ids of a reviewed champion; nothing for anyone else.
const std::vector<std::int64_t>* reviewedMainFormSkillIDs(std::string_view championID);

// "raid-skill:<id>" for each reviewed skill in table order (the key form of a copy's skill
// levels); nothing, not an empty list, for a champion outside the table.
std::optional<std::vector<std::string>> reviewedSkillKeys(std::string_view championID);

// The copy's main-form skill list: the reviewed table's, else the copy's own, else (only with
// useFormulaTable) the formula table's; nothing when none answers.
std::optional<std::vector<std::int64_t>> mainFormSkillIDs(const AccountChampion& copy, bool useFormulaTable);

// "a1" ... "aN" over the reviewed or captured list; empty when the copy has neither.
std::vector<std::string> rotationSkillIDs(const AccountChampion& copy);

// The identity of the first place holding gameSkillID in the reviewed or captured list.
std::optional<std::string> rotationSkillID(const AccountChampion& copy, std::int64_t gameSkillID);
// The same from the reviewed table alone.
std::optional<std::string> rotationSkillID(std::string_view championID, std::int64_t gameSkillID);

// "a3" for the two reviewed champions that historically open with it.
std::optional<std::string> historicalDefaultOpener(std::string_view championID);

// The preset a rotation member gets when the user gave none: every skill but "a1" from the
// last to the first, the historical opener when asked for, and Default Auto for the champions
// whose skills are left to the game's choice.
ClanBossRotation::Preset defaultPreset(const AccountChampion& copy, bool historicalOpener, bool useFormulaTable = false);

}  // namespace raid
