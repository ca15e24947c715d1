#include "reader/snapshot_assembly.hpp"

#include <algorithm>
#include <set>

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
static_assert(kAccountIDPrefix.size() == 13);

constexpr std::int64_t kMaximumHeroes = 10000;

}  // namespace

std::string nameKey(std::string_view name) { return joinedSearchTokens(name).joined; }

NameIndex nameIndex(const std::vector<Champion>& champions) {
    NameIndex index;
    for (const Champion& champion : champions) {
        std::vector<std::string>& ids = index[nameKey(champion.name)];
        if (std::find(ids.begin(), ids.end(), champion.id) == ids.end()) ids.push_back(champion.id);
    }
    return index;
}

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

std::string pseudonymousAccountID(std::uint64_t userId) {
    return "raid:" + AccountDigest::sha256Hex(std::string(kAccountIDPrefix) + std::to_string(userId));
}

AccountSnapshot buildSnapshot(const ReaderContext& context, const std::stop_token& stop) {
    IL2CPPRuntime& runtime = *context.runtime;
    const AccountRoots roots = readUser(runtime, *context.appClass);
    const std::vector<AccountBonusUpgrade> upgrades = readBonusUpgrades(runtime, roots.gameData);
    RaidRelicReader relics(runtime, roots.gameData);
    const auto heroes = runtime.readDictionary(
        roots.heroById, {kMaximumHeroes, IL2CPPRuntime::DictionaryValues::objects, false, false});
    const auto heroTypes = readStaticData(runtime, roots.app);
    const auto noBaseStats = [] { return ReaderError::runtime("the account has no readable champion base stats"); };
    if (heroes.empty()) throw noBaseStats();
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
    for (const auto& [heroID, heroObject] : heroes) {
        throwIfCancelled(stop);
        const auto hero = runtime.object(heroObject, "SharedModel.Meta.Heroes.Hero");
        if (hero.int32("Id") != heroID) throw ReaderError::changingAccount();
        const std::int64_t typeID = hero.int32("TypeId");
        const auto type = heroTypes.find(typeID);
        if (type == heroTypes.end()) throw ReaderError::runtime("the game's hero type dictionary is incomplete");
        const auto heroType = runtime.object(type->second, "SharedModel.Meta.Heroes.HeroType");
        if (typeID < 1 || heroType.int32("Id") != typeID) throw ReaderError::changingAccount();
        auto champion = championOfType.find(typeID);
        if (champion == championOfType.end()) {
            const auto name = runtime.object(heroType.uint64("Name"), "SharedModel.Common.Localization.SharedLTextKey");
            const std::string key = runtime.readManagedString(name.uint64("Key"), 4096);
            const std::string defaultName = runtime.readManagedString(name.uint64("DefaultValue"), 4096);
            std::optional<std::string> localized;
            if (const auto text = names.find(key); text != names.end()) localized = text->second;
            const auto id = championID(localized, defaultName, index);
            if (!id) {
                unmapped.insert(localized.value_or(defaultName));
                continue;
            }
            champion = championOfType.emplace(typeID, *id).first;
        }
        first.push_back(readChampion(runtime, hero, heroType, champion->second, equipment, relics, stats));
    }

    std::vector<AccountChampion> second;
    second.reserve(first.size());
    for (const auto& [heroID, heroObject] : heroes) {
        const auto hero = runtime.object(heroObject, "SharedModel.Meta.Heroes.Hero");
        const std::int64_t typeID = hero.int32("TypeId");
        const auto champion = championOfType.find(typeID);
        const auto type = heroTypes.find(typeID);
        if (champion == championOfType.end() || type == heroTypes.end()) continue;
        const auto heroType = runtime.object(type->second, "SharedModel.Meta.Heroes.HeroType");
        second.push_back(readChampion(runtime, hero, heroType, champion->second, equipment, relics, stats));
    }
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
    snapshot.source = "Velquarine Mac / RAID " + context.version + " / metadata v39";
    std::sort(first.begin(), first.end(),
              [](const AccountChampion& a, const AccountChampion& b) { return a.instanceID < b.instanceID; });
    snapshot.champions = std::move(first);
    snapshot.bonusUpgrades = upgrades;
    snapshot.schemaVersion = 1;
    snapshot.isSample = false;
    snapshot.isComplete = true;
    snapshot.revision = randomUUID();
    snapshot.capturedAt = context.now();
    snapshot.validate(context.now());
    return snapshot;
}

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
