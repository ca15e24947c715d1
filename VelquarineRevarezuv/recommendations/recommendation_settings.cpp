/*
 * Stores the recommendation screens' settings in the user defaults as text and reads them back.
 * Each enum setting is written as its raw value and parsed back through its raw-value table. Each
 * content's encounter is stored as JSON bytes under its own key. Reading never fails: a missing,
 * unrecognised, oversized or undecodable value reads as the default.
 */
#include "recommendations/recommendation_settings.hpp"

#include "json/json.hpp"
#include "ui/user_defaults.hpp"

namespace vq {

namespace {

template <class E, std::size_t N>
E storedSetting(const UserDefaults& defaults, const QString& key, const raid::RawValues<E, N>& table, E fallback) {
    const auto text = defaults.text(key);
    if (!text) return fallback;
    return table.parse(text->toStdString()).value_or(fallback);
}

// The length is passed explicitly because a string_view need not end in a null character.
QString settingText(std::string_view raw) { return QString::fromUtf8(raw.data(), qsizetype(raw.size())); }

}  // namespace

QString settings_key::encounter(raid::GameContent content) {
    return QStringLiteral("encounterContext.") + settingText(raid::rawValue(content));
}

RecommendationSettings readRecommendationSettings(const UserDefaults& defaults) {
    RecommendationSettings s;
    // Each fallback is the field's default in a freshly made RecommendationSettings, so missing
    // keys keep those defaults.
    s.planningMode = storedSetting(defaults, settings_key::planningMode, raid::kTeamPlanningModeRaw, s.planningMode);
    s.clanBossDifficulty =
        storedSetting(defaults, settings_key::clanBossDifficulty, raid::kClanBossDifficultyRaw, s.clanBossDifficulty);
    s.dungeonDifficulty =
        storedSetting(defaults, settings_key::dungeonDifficulty, raid::kDungeonDifficultyRaw, s.dungeonDifficulty);
    s.arenaStrategy = storedSetting(defaults, settings_key::arenaStrategy, raid::kArenaStrategyRaw, s.arenaStrategy);
    return s;
}

void writeRecommendationSettings(UserDefaults& defaults, const RecommendationSettings& s) {
    defaults.setText(settings_key::planningMode, settingText(raid::rawValue(s.planningMode)));
    defaults.setText(settings_key::clanBossDifficulty, settingText(raid::rawValue(s.clanBossDifficulty)));
    defaults.setText(settings_key::dungeonDifficulty, settingText(raid::rawValue(s.dungeonDifficulty)));
    defaults.setText(settings_key::arenaStrategy, settingText(raid::rawValue(s.arenaStrategy)));
}

raid::EncounterContext readStoredEncounter(const UserDefaults& defaults, raid::GameContent content) {
    const QByteArray bytes = defaults.bytes(settings_key::encounter(content));
    // The size limit is checked before parsing, so oversized bytes are never parsed.
    if (bytes.isEmpty() || std::size_t(bytes.size()) > raid::kEncounterContextByteLimit) return {};
    try {
        return raid::decodeEncounterContext(
            json::asObject(json::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())))));
    } catch (const std::exception&) {
        return {};
    }
}

void writeStoredEncounter(UserDefaults& defaults, raid::GameContent content, const raid::EncounterContext& context) {
    // A failing validation throws before setBytes, so the previously stored bytes stay.
    context.validate();
    const std::string bytes = json::write(raid::encode(context));
    defaults.setBytes(settings_key::encounter(content), QByteArray(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace vq
