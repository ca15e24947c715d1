#include "reader/account_roots.hpp"

#include <unordered_set>

#include "reader/cancellation.hpp"
#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

constexpr std::int64_t kMaximumNodes = 300000;
constexpr std::int64_t kMaximumBuckets = 500000;
// The texts kept, keys included: a game's own hero, set and skill texts take a few MiB.
constexpr std::size_t kMaximumTextBytes = 64 * 1024 * 1024;
// What one read takes of a localisation node (a dictionary node: its header, key, value, next
// and hash, 44 bytes) and of a string (its header and the first 54 characters, more than the
// keys and names wanted); longer ones are read again whole.
constexpr std::uint64_t kLocalizationNodeBytes = 64;
constexpr std::uint64_t kLocalizationStringBytes = 128;

}  // namespace

AccountRoots readUser(IL2CPPRuntime& runtime, const IL2CPPRuntime::Class& appClass) {
    if (appClass.parent == 0 || !runtime.classAt(appClass.parent).definition.hasFullName("Client.App.SingleInstance`1"))
        throw ReaderError::runtime("unsupported account singleton");
    const IL2CPPRuntime::Class& singleton = runtime.classAt(appClass.parent);
    AccountRoots roots;
    roots.app = runtime.staticFieldValue(singleton, "_instance");
    const auto app = runtime.object(roots.app, appClass.fullName());
    roots.userWrapper = app.uint64("_userWrapper");
    roots.user = runtime.object(roots.userWrapper, "Client.Model.Guard.UserWrapper").uint64("User");
    const auto user = runtime.object(roots.user, "Client.Model.Gameplay.User.User");
    roots.gameData = user.uint64("GameData");
    const auto gameData = runtime.object(roots.gameData, "Client.Model.Gameplay.User.Data.UserGameData");
    roots.userId = user.uint64("Id");
    if (roots.userId == 0 || app.uint64("<UserId>k__BackingField") != roots.userId) throw ReaderError::changingAccount();
    roots.heroData = gameData.uint64("HeroData");
    roots.heroById =
        runtime.object(roots.heroData, "Client.Model.Gameplay.Heroes.Data.UpdatableHeroData").uint64("HeroById");
    roots.revision = static_cast<std::int64_t>(gameData.uint64("Revision"));
    roots.heroVersion = runtime.object(roots.heroById).int32("_version");
    return roots;
}

std::unordered_map<std::int64_t, std::uint64_t> readStaticData(IL2CPPRuntime& runtime, std::uint64_t app) {
    const auto manager = runtime.object(runtime.object(app).uint64("<StaticDataManager>k__BackingField"),
                                        "Client.Model.Gameplay.StaticData.ClientStaticDataManager");
    const auto data = runtime.object(manager.uint64("<StaticData>k__BackingField"), "SharedModel.Meta.ClientStaticData");
    const auto heroData = runtime.object(data.uint64("HeroData"), "SharedModel.Meta.Heroes.StaticHeroData");
    std::unordered_map<std::int64_t, std::uint64_t> types;
    for (const auto& entry : runtime.readDictionary(heroData.uint64("HeroTypeById"),
                                                    {20000, IL2CPPRuntime::DictionaryValues::objects, false, false}))
        types.emplace(entry.key, entry.value);
    return types;
}

LocalizedTexts readLocalization(IL2CPPRuntime& runtime, std::uint64_t app, bool includeSkills,
                                const std::stop_token& stop) {
    const auto localizer =
        runtime.object(runtime.object(app).uint64("Localizer"), "Client.Model.Common.Localization.Localizer");
    const std::uint64_t storageAddress = localizer.uint64("_serverLocalizationStorage");
    const auto storage = runtime.object(storageAddress, "System.Collections.Concurrent.ConcurrentDictionary`2");
    const std::uint64_t tables = storage.uint64("_tables");
    const auto buckets = runtime.readArray(runtime.object(tables).uint64("_buckets"), 8, kMaximumBuckets);

    const ReaderError invalid = ReaderError::runtime("invalid localization dictionary");
    std::unordered_set<std::uint64_t> visited;
    LocalizedTexts texts;
    std::size_t textBytes = 0;
    // The chains of all buckets are walked side by side, one link of each at a time, so that
    // each round's nodes, then their keys, then the texts wanted are read from the game in one
    // go each.
    std::vector<std::uint64_t> round;
    for (std::uint64_t b = 0; b < buckets.length; ++b)
        if (const std::uint64_t head = loadU64(buckets.bytes.data() + 8 * b); head != 0) round.push_back(head);
    std::vector<IL2CPPRuntime::Object> nodes;
    std::vector<std::uint64_t> strings, next;
    while (!round.empty()) {
        nodes.clear();
        strings.clear();
        for (const std::uint64_t node : round) {
            throwIfCancelled(stop);
            if (visited.size() >= static_cast<std::size_t>(kMaximumNodes) || !visited.insert(node).second) throw invalid;
        }
        runtime.prefetch(round, kLocalizationNodeBytes);
        for (const std::uint64_t node : round) {
            nodes.push_back(runtime.object(node));
            strings.push_back(nodes.back().uint64("_key"));
        }
        runtime.prefetch(strings, kLocalizationStringBytes);
        std::vector<std::string> keys;
        keys.reserve(nodes.size());
        strings.clear();
        for (const auto& view : nodes) {
            keys.push_back(runtime.readManagedString(view.uint64("_key"), 4096));
            const std::string& key = keys.back();
            const bool contributes = key.starts_with("l10n:hero-type/name?id=") ||
                                     key.starts_with("l10n:artifact-set/name?id=") ||
                                     (includeSkills && key.starts_with("l10n:skill/"));
            if (contributes) strings.push_back(view.uint64("_value"));
            else keys.back().clear();  // not wanted: no text is read for it
        }
        runtime.prefetch(strings, kLocalizationStringBytes);
        next.clear();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!keys[i].empty()) {
                std::string text = runtime.readManagedString(nodes[i].uint64("_value"), includeSkills ? 16384 : 256);
                textBytes += keys[i].size() + text.size();
                if (textBytes > kMaximumTextBytes) throw invalid;
                if (!texts.emplace(std::move(keys[i]), std::move(text)).second) throw ReaderError::changingAccount();
            }
            if (const std::uint64_t following = nodes[i].uint64("_next"); following != 0) next.push_back(following);
        }
        round.swap(next);
    }
    if (runtime.object(storageAddress).uint64("_tables") != tables) throw ReaderError::changingAccount();
    return texts;
}

}  // namespace raid::reader
