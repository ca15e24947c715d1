// Encounter contexts on arbitrary bytes, read as the recommend command and the saved settings
// read them: decoding may refuse, never crash. What decodes writes back to a document that
// decodes equal; validation and the fingerprint refuse alike; a valid context's fingerprint is
// 64 lowercase hex digits that neither the writing nor make()'s ordering changes; and its
// presets, given to real catalogue champions, either apply, changing only cooldowns and Auto
// hints, or refuse with the action sentence. Seeds: fuzz/encounter_context_corpus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "account/account_snapshot_error.hpp"
#include "catalogue/champion_dataset.hpp"
#include "json/json.hpp"
#include "recommendation/encounter_context.hpp"

namespace {

using raid::EncounterContext;

const raid::ChampionDataset& catalogue() {
    static const raid::ChampionDataset dataset = raid::ChampionDataset::load();
    return dataset;
}

EncounterContext decoded(std::string_view bytes) {
    return raid::decodeEncounterContext(json::asObject(json::parse(bytes), "encounter"));
}

// The sentence validation (or the fingerprint) refuses with, or nothing.
template <class Check>
std::optional<std::string> refusalOf(Check check) {
    try {
        check();
        return std::nullopt;
    } catch (const raid::AccountSnapshotError& refusal) {
        return std::string(refusal.what());
    }
}

bool sameApartFromPresetHints(const raid::Champion& before, const raid::Champion& after) {
    if (after.id != before.id || after.name != before.name || after.skills.size() != before.skills.size()) return false;
    for (std::size_t i = 0; i < before.skills.size(); ++i) {
        raid::Skill skill = after.skills[i];
        skill.cooldown = before.skills[i].cooldown;
        skill.execution = before.skills[i].execution;
        if (!(skill == before.skills[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("VELQUARINE_RESOURCES", VQ_RESOURCE_DIR, 0);
    (void)catalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() > raid::kEncounterContextByteLimit) return 0;
    EncounterContext context;
    try {
        context = decoded(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    if (!(decoded(json::write(raid::encode(context))) == context)) std::abort();

    const auto refused = refusalOf([&] { context.validate(); });
    std::string fingerprint;
    if (refusalOf([&] { fingerprint = context.fingerprint(); }) != refused) std::abort();
    if (refused) return 0;
    if (fingerprint.size() != 64 ||
        !std::all_of(fingerprint.begin(), fingerprint.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        std::abort();
    const EncounterContext made = EncounterContext::make(
        context.goal, context.stage, context.hydraDifficulty, context.rotation, context.heads, context.fullAuto,
        context.presets, context.bossSpeed, context.accuracyReference, context.shieldHits, context.unbuiltIDs);
    if (made.fingerprint() != fingerprint || decoded(json::write(raid::encode(made))).fingerprint() != fingerprint)
        std::abort();

    // Each preset in turn on a champion of the shipped catalogue, for a dungeon and for the arena.
    const auto& champions = catalogue().champions;
    std::size_t turn = 0;
    for (const auto& [id, preset] : context.presets) {
        const raid::Champion& champion = champions[(turn + id.size() * 31) % champions.size()];
        EncounterContext one = context;
        one.presets = {{champion.id, preset}};
        const auto content = turn++ % 2 == 0 ? raid::GameContent::clanBoss : raid::GameContent::arenaOffense;
        try {
            const raid::Champion applied = one.applyPreset(champion, content);
            if (!sameApartFromPresetHints(champion, applied)) std::abort();
        } catch (const raid::AccountSnapshotError& refusal) {
            if (refusal.what() != std::string(raid::kPresetActionSentence)) std::abort();
        }
        if (!context.presets.contains(champion.id) && !(context.applyPreset(champion, content) == champion)) std::abort();
    }
    return 0;
}
