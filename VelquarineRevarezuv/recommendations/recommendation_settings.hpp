// The recommendation screens' settings in the user defaults, under their keys unchanged:
// "teamPlanningMode", "clanBossDifficulty", "dungeonDifficulty" and "arenaStrategy" (one value
// for every content), "reviewPromptedVersion", and "encounterContext." followed by a
// content's raw value (that content's encounter as JSON). A missing or unrecognised stored
// text reads as the default.
#pragma once

#include <QString>

#include "catalogue/game_content.hpp"
#include "recommendation/encounter_context.hpp"
#include "recommendations/recommendation_request.hpp"

namespace vq {

class UserDefaults;

namespace settings_key {
inline const QString planningMode = QStringLiteral("teamPlanningMode");
inline const QString clanBossDifficulty = QStringLiteral("clanBossDifficulty");
inline const QString dungeonDifficulty = QStringLiteral("dungeonDifficulty");
inline const QString arenaStrategy = QStringLiteral("arenaStrategy");
inline const QString reviewPromptedVersion = QStringLiteral("reviewPromptedVersion");
// "encounterContext." + the content's raw value.
QString encounter(raid::GameContent content);
}  // namespace settings_key

// Defaults "ready_now", "ultra_nightmare", "normal", "speed".
RecommendationSettings readRecommendationSettings(const UserDefaults& defaults);
void writeRecommendationSettings(UserDefaults& defaults, const RecommendationSettings& settings);

// The content's stored encounter as decoded, not validated; the default encounter when the
// bytes are empty, oversized or do not decode.
raid::EncounterContext readStoredEncounter(const UserDefaults& defaults, raid::GameContent content);
// Validates, then stores the encoded context. Throws the validation error (its what() is the
// sentence to show) and then stores nothing.
void writeStoredEncounter(UserDefaults& defaults, raid::GameContent content, const raid::EncounterContext& context);

}  // namespace vq
