/*
 * Builds one account snapshot from the live game by reading the user's roots, bonus upgrades,
 * relics, heroes, hero types, stat inputs, localised names and equipment, then mapping each hero
 * type to a catalogue champion through folded name keys. Every hero is read in two passes over
 * fresh object views, and the roots, champion lists, equipment, relics, stats and upgrades are
 * compared with their first readings; any difference throws changingAccount. readAccount repeats
 * the whole build on that error, at most three attempts in all, checking between attempts that the
 * game process is still the same. The account is named by a hash of a fixed prefix and its user
 * id.
 */
#include "reader/snapshot_assembly.hpp"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "account/account_coding.hpp"
#include "catalogue/text_folding.hpp"
#include "common/uuid.hpp"
#include "reader/account_roots.hpp"
#include "reader/cancellation.hpp"
#include "reader/reader_error.hpp"
#include "reader/readers/bonus_readers.hpp"
#include "reader/readers/champion_reader.hpp"

namespace raid::reader {

namespace {

// Hashed in front of the account's number. Every stored capture and roster record names the
// account by the result, so this text must never change.
constexpr std::string_view kAccountIDPrefix = "vq-raid-acct:";
// Pins the prefix length, so an edit to the text stops the build instead of changing every stored
// account id.
static_assert(kAccountIDPrefix.size() == 13);

// Cap passed to the hero dictionary read.
constexpr std::int64_t kMaximumHeroes = 10000;

}  // namespace

// Names that fold to the same search tokens share one key, so the localised and default names can
// match catalogue names that differ only in what the folding removes.
std::string nameKey(std::string_view name) { return joinedSearchTokens(name).joined; }

// Several catalogue champions may share a key; each id is kept once per key, in the order first
// seen.
NameIndex nameIndex(const std::vector<Champion>& champions) {
    NameIndex index;
    for (const Champion& champion : champions) {
        std::vector<std::string>& ids = index[nameKey(champion.name)];
        if (std::find(ids.begin(), ids.end(), champion.id) == ids.end()) ids.push_back(champion.id);
    }
    return index;
}

// Gathers the ids of both names into one set, so the same id found twice counts once: {A} and {A}
// give A, {A} and {B} throw as ambiguous, and no match at all gives no id.
std::optional<std::string> championID(const std::optional<std::string>& localizedName,
                                      const std::optional<std::string>& defaultName, const NameIndex& index) {
    std::set<std::string> found;
    for (const auto* name : {&localizedName, &defaultName}) {
        if (!*name) continue;
        if (const auto ids = index.find(nameKey(**name)); ids != index.end()) found.insert(ids->second.begin(), ids->second.end());
    }
    if (found.size() > 1) throw ReaderError::runtime("ambiguous champion name mapping");
    if (found.empty()) return std::nullopt;
    return *found.begin();
}

// User id 42 becomes "raid:" followed by the SHA-256 hex of the prefix and "42".
std::string pseudonymousAccountID(std::uint64_t userId) {
    return "raid:" + AccountDigest::sha256Hex(std::string(kAccountIDPrefix) + std::to_string(userId));
}

namespace {

// One pass's view of every hero and of every hero type they name, each level read from the
// game in one go.
struct HeroViews {
    std::vector<IL2CPPRuntime::Object> heroes;  // in the order of the hero dictionary
    std::unordered_map<std::int64_t, IL2CPPRuntime::Object> types;  // by type id, for the types found
};

// Prefetches all hero objects, reads them, then gathers each distinct type id found in the type
// dictionary in first-seen order and prefetches and reads those types; heroes whose type is not in
// the dictionary get no entry in types.
HeroViews readHeroViews(IL2CPPRuntime& runtime, const std::vector<IL2CPPRuntime::DictionaryEntry>& heroes,
                        const std::unordered_map<std::int64_t, std::uint64_t>& heroTypes) {
    HeroViews views;
    std::vector<std::uint64_t> addresses;
    addresses.reserve(heroes.size());
    for (const auto& entry : heroes) addresses.push_back(entry.value);
    runtime.prefetch(addresses);
    views.heroes.reserve(heroes.size());
    for (const auto& entry : heroes) views.heroes.push_back(runtime.object(entry.value, "SharedModel.Meta.Heroes.Hero"));
    std::vector<std::int64_t> typeIDs;
    std::unordered_set<std::int64_t> seen;
    addresses.clear();
    for (const auto& hero : views.heroes) {
        const std::int64_t typeID = hero.int32("TypeId");
        const auto type = heroTypes.find(typeID);
        if (type == heroTypes.end() || !seen.insert(typeID).second) continue;
        typeIDs.push_back(typeID);
        addresses.push_back(type->second);
    }
    runtime.prefetch(addresses);
    // typeIDs and addresses were filled together, so the same index pairs an id with its address.
    for (std::size_t i = 0; i < typeIDs.size(); ++i)
        views.types.emplace(typeIDs[i], runtime.object(addresses[i], "SharedModel.Meta.Heroes.HeroType"));
    return views;
}

}  // namespace

AccountSnapshot buildSnapshot(const ReaderContext& context, const std::stop_token& stop) {
    IL2CPPRuntime& runtime = *context.runtime;
    // Clears data prefetched by an earlier attempt, so this build starts from fresh reads.
    runtime.dropPrefetched();
    const AccountRoots roots = readUser(runtime, *context.appClass);
    const std::vector<AccountBonusUpgrade> upgrades = readBonusUpgrades(runtime, roots.gameData);
    RaidRelicReader relics(runtime, roots.gameData);
    const auto heroes = runtime.readDictionary(
        roots.heroById, {kMaximumHeroes, IL2CPPRuntime::DictionaryValues::objects, false, false});
    const auto heroTypes = readStaticData(runtime, roots.app);
    const auto noBaseStats = [] { return ReaderError::runtime("the account has no readable champion base stats"); };
    if (heroes.empty()) throw noBaseStats();
    // The stat reader needs one hero type, taken from the first hero; an account with no heroes,
    // or whose first type is missing, fails here.
    const auto firstType = heroTypes.find(runtime.object(heroes.front().value).int32("TypeId"));
    if (firstType == heroTypes.end()) throw noBaseStats();
    RaidStatInputReader stats(runtime, roots.app, roots.gameData, firstType->second, upgrades);
    const LocalizedTexts names = readLocalization(runtime, roots.app, false, stop);
    RaidEquipmentReader equipment(runtime, roots.app, roots.gameData, roots.userId, *context.resolver, names);
    const NameIndex index = nameIndex(context.catalog.champions);

    std::unordered_map<std::int64_t, std::string> championOfType;
    std::set<std::string> unmapped;
    std::vector<AccountChampion> first;
    first.reserve(heroes.size());
    const HeroViews firstViews = readHeroViews(runtime, heroes, heroTypes);
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        throwIfCancelled(stop);
        const auto& hero = firstViews.heroes[i];
        // The hero object's own id must equal its dictionary key, or the object changed since the
        // dictionary was read.
        if (hero.int32("Id") != heroes[i].key) throw ReaderError::changingAccount();
        const std::int64_t typeID = hero.int32("TypeId");
        const auto type = heroTypes.find(typeID);
        // A missing type is a plain runtime error and is not retried, while an id mismatch on the
        // next checks is changingAccount and is.
        if (type == heroTypes.end()) throw ReaderError::runtime("the game's hero type dictionary is incomplete");
        // Every type found in the dictionary was read by readHeroViews, so this lookup succeeds
        // after the check above.
        const auto& heroType = firstViews.types.at(typeID);
        if (typeID < 1 || heroType.int32("Id") != typeID) throw ReaderError::changingAccount();
        // The name mapping is cached per type, so each type's name strings are read and matched
        // once.
        auto champion = championOfType.find(typeID);
        if (champion == championOfType.end()) {
            const auto name = runtime.object(heroType.uint64("Name"), "SharedModel.Common.Localization.SharedLTextKey");
            const std::string key = runtime.readManagedString(name.uint64("Key"), 4096);
            const std::string defaultName = runtime.readManagedString(name.uint64("DefaultValue"), 4096);
            std::optional<std::string> localized;
            if (const auto text = names.find(key); text != names.end()) localized = text->second;
            const auto id = championID(localized, defaultName, index);
            // An unmapped hero is left out of both passes and only reported after the second pass
            // has confirmed the data was stable.
            if (!id) {
                unmapped.insert(localized.value_or(defaultName));
                continue;
            }
            champion = championOfType.emplace(typeID, *id).first;
        }
        first.push_back(readChampion(runtime, hero, heroType, champion->second, equipment, relics, stats));
    }

    // The second pass reads every object afresh.
    std::vector<AccountChampion> second;
    second.reserve(first.size());
    const HeroViews secondViews = readHeroViews(runtime, heroes, heroTypes);
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        const auto& hero = secondViews.heroes[i];
        const std::int64_t typeID = hero.int32("TypeId");
        const auto champion = championOfType.find(typeID);
        const auto heroType = secondViews.types.find(typeID);
        // Skipping unmapped types keeps this list aligned with the first one when nothing changed.
        if (champion == championOfType.end() || heroType == secondViews.types.end()) continue;
        second.push_back(readChampion(runtime, hero, heroType->second, champion->second, equipment, relics, stats));
    }
    // The roots and every champion are compared with the first pass, so any change between the
    // passes restarts the whole build.
    if (readUser(runtime, *context.appClass) != roots || second != first) throw ReaderError::changingAccount();
    if (!unmapped.empty()) throw ReaderError::unmappedChampions({unmapped.begin(), unmapped.end()});
    if (first.size() != heroes.size()) throw ReaderError::changingAccount();
    equipment.verifyUnchanged();
    relics.verifyUnchanged(roots.gameData);
    stats.verifyUnchanged();
    if (readBonusUpgrades(runtime, roots.gameData) != upgrades) throw ReaderError::changingAccount();

    AccountSnapshot snapshot;
    const auto settings = runtime.object(runtime.object(roots.gameData).uint64("UserGameSettings"));
    snapshot.accountName = runtime.readManagedString(settings.uint64("Name"), 128);
    snapshot.accountID = pseudonymousAccountID(roots.userId);
    snapshot.source = "Velquarine / RAID " + context.version + " / metadata v39";
    // Sorting by instance id makes the champion order independent of the dictionary's order.
    std::sort(first.begin(), first.end(),
              [](const AccountChampion& a, const AccountChampion& b) { return a.instanceID < b.instanceID; });
    snapshot.champions = std::move(first);
    snapshot.bonusUpgrades = upgrades;
    snapshot.schemaVersion = 1;
    snapshot.isSample = false;
    snapshot.isComplete = true;
    // A new random revision marks each capture.
    snapshot.revision = randomUUID();
    snapshot.capturedAt = context.now();
    snapshot.validate(context.now());
    return snapshot;
}

// Only changingAccount is retried; on the third attempt, or for any other error, the error
// propagates.
AccountSnapshot readAccount(const ReaderContext& context, const std::stop_token& stop) {
    for (int attempt = 1;; ++attempt) {
        try {
            return buildSnapshot(context, stop);
        } catch (const ReaderError& error) {
            if (error.kind() != ReaderError::Kind::changingAccount || attempt == 3) throw;
            // Each attempt is a reading step: a game that ended is not read again.
            if (context.memory) context.memory->confirmSameProcess();
        }
    }
}

}  // namespace raid::reader
