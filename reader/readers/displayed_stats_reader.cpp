/*
 * Finds the stats view the player has open in the game's memory, reads the eight totals it shows
 * and binds them to an account capture. readDisplayedStats reads the account, then finds the tab
 * class and, when it can, the panel class. It hands them to read, which scans writable memory for
 * objects of those classes and reads each one with readTotalStatsTab or readEquipmentPanel. read
 * keeps exactly one usable candidate and reads it a second time. The account is then read again,
 * and a difference in the account, champions or upgrades, or between the two reads of the view, is
 * reported as a changing account. Stat kinds are matched through names resolved in the metadata.
 */
#include "reader/readers/displayed_stats_reader.hpp"

#include <array>
#include <unordered_set>

#include "reader/class_search.hpp"
#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"
#include "reader/snapshot_assembly.hpp"

namespace raid::reader::RaidDisplayedStatsReader {

namespace {

constexpr const char* kTabClass = "Client.ViewModel.Contextes.HeroStatsOverlay.Tabs.AllHeroStatsTabContext";
constexpr const char* kPanelClass = "Client.ViewModel.Contextes.HeroesInfoDialog.HeroesInfoOverlayContext";
constexpr const char* kNumericContext = "Client.ViewModel.Contextes.HeroStatsOverlay.ItemContextes.NumericStatBonusContext";
constexpr const char* kStatKindType = "SharedModel.Battle.Effects.StatKindId";
// The same message is used when the memory scan hits its limits and when too many objects are
// examined.
constexpr const char* kExceeded = "stat reference search exceeded its limit; keep Total Stats open and retry";
// Objects examined in one search. A game shows a handful of these views; a set this large
// means memory full of lookalikes.
constexpr std::size_t kMaximumExamined = 1000000;

// StatKindId member names paired with the stat names used as keys in the totals. Their numeric
// values are looked up in the metadata at run time by statKindTable.
constexpr std::array<std::pair<const char*, const char*>, 8> kStatKinds{{
    {"Health", "hp"},
    {"Attack", "attack"},
    {"Defence", "defense"},
    {"Speed", "speed"},
    {"CriticalChance", "criticalRate"},
    {"CriticalDamage", "criticalDamage"},
    {"Resistance", "resistance"},
    {"Accuracy", "accuracy"},
}};

// The source text records which view and area were read; only the Clan Boss scope names Demon Lord
// Battles.
std::string tabSource(StatCalculationScope scope) {
    return scope == StatCalculationScope::clanBoss
               ? "RAID Total Stats tab; main form, Demon Lord Battles; no aura or battle effects"
               : "RAID Total Stats tab; main form, No Area Selected; no aura or battle effects";
}

// Follows a reference field to an IntProperty object and returns its _value. isTotalStatsTabReady
// calls it only to see that the property can be read at all.
std::int32_t intProperty(IL2CPPRuntime& runtime, const IL2CPPRuntime::Object& object, std::string_view field) {
    return runtime.object(object.uint64(field), "Client.MVVM.Base.ViewModel.Properties.IntProperty").int32("_value");
}

// Each 4-byte little-endian group becomes a signed value, so bytes FF FF FF FF give -1.
std::vector<std::int64_t> int32Values(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int64_t> values;
    for (std::size_t i = 0; i < bytes.size(); i += 4) values.push_back(static_cast<std::int32_t>(loadU32(bytes.data() + i)));
    return values;
}

// A negative total, or a second value for a stat already stored, rejects the whole read.
void store(std::map<std::string, double>& totals, const std::string& stat, std::int32_t value) {
    if (value < 0 || !totals.emplace(stat, static_cast<double>(value)).second) throw ReaderError::invalidRead();
}

}  // namespace

std::map<std::int64_t, std::string> statKindTable(const IL2CPPMetadata& metadata) {
    std::map<std::int64_t, std::string> table;
    // integerLiteral gives the numeric enum value of each member, which becomes the key.
    for (const auto& [member, stat] : kStatKinds) table.emplace(metadata.integerLiteral(kStatKindType, member), stat);
    return table;
}

EquippedStats equippedStats(const std::map<std::string, double>& totals) {
    const auto value = [&](const char* stat) -> std::optional<double> {
        const auto found = totals.find(stat);
        if (found == totals.end()) return std::nullopt;
        return found->second;
    };
    // Keys only ever come from kStatKinds through store, so a size of eight means every stat is
    // present. Health and speed must also be above zero.
    if (totals.size() != 8 || !(value("hp").value_or(0) > 0) || !(value("speed").value_or(0) > 0))
        throw ReaderError::runtime("the displayed stat reference is incomplete");
    return {value("hp"),           value("attack"),         value("defense"),    value("speed"),
            value("criticalRate"), value("criticalDamage"), value("resistance"), value("accuracy")};
}

// Every step that could throw sits inside the try, so any unreadable part gives false. Only the
// readability of the area filter and the form is checked here; their values are checked in
// readTotalStatsTab.
bool isTotalStatsTabReady(IL2CPPRuntime& runtime, std::uint64_t object) {
    try {
        const auto tab = runtime.object(object, kTabClass);
        if (tab.byte("_enabled") != 1 || tab.int32("_heroId") < 1) return false;
        intProperty(runtime, tab, "_sortingLocation");
        const auto metamorph = runtime.object(
            tab.uint64("_metamorphSwitch"), "Client.ViewModel.Contextes.Metamorphs.SwitchButton.MetamorphSwitchButtonContext");
        intProperty(runtime, metamorph, "_form");
        return true;
    } catch (const ReaderError&) {
        return false;
    }
}

Reference readTotalStatsTab(IL2CPPRuntime& runtime, std::uint64_t object, StatCalculationScope scope) {
    const IL2CPPMetadata& metadata = runtime.metadata();
    const auto tab = runtime.object(object, kTabClass);
    const std::uint8_t enabled = tab.byte("_enabled");
    // The area filter the tab must show: AllianceBoss for the Clan Boss scope, and NoLocation
    // otherwise.
    const std::int64_t area = metadata.integerLiteral(
        "Client.ViewModel.Contextes.HeroStatsOverlay.HeroStatsAreaBonusFilterType",
        scope == StatCalculationScope::clanBoss ? "AllianceBoss" : "NoLocation");
    const std::int64_t mainForm = metadata.integerLiteral("SharedModel.Meta.Heroes.HeroMetamorphForm", "First");
    const auto metamorph = runtime.object(tab.uint64("_metamorphSwitch"));
    // A tab that is disabled, on another area or on another form throws here, before any item is
    // read.
    if (enabled != 1 || intProperty(runtime, tab, "_sortingLocation") != area ||
        intProperty(runtime, metamorph, "_form") != mainForm)
        throw ReaderError::runtime("select the main form and the requested stat-reference area, then retry");
    const std::int64_t heroID = tab.int32("_heroId");
    if (heroID < 1) throw ReaderError::invalidRead();
    // The bonus list holds 8-byte item pointers.
    const auto items = runtime.readList(runtime.object(tab.uint64("_statBonusContexts")).uint64("_list"), 8, 32);
    const auto kinds = statKindTable(metadata);
    const std::int64_t ignoreDefence = metadata.integerLiteral(kStatKindType, "IgnoreDefence");

    std::map<std::string, double> totals;
    std::optional<double> areaIgnoreDefense;
    for (std::size_t i = 0; i < items.size(); i += 8) {
        const auto item = runtime.object(loadU64(items.data() + i),
                                         "Client.ViewModel.Contextes.HeroStatsOverlay.ItemContextes.StatBonusContext");
        const std::int64_t kind = item.int32("_statKind");
        // In the Clan Boss scope the IgnoreDefence item supplies its area bonus, and a second such
        // item is invalid. It is not one of the eight kinds, so the lookup below then skips it.
        if (scope == StatCalculationScope::clanBoss && kind == ignoreDefence) {
            const auto bonus = runtime.object(item.uint64("_areaBonus"), kNumericContext);
            if (areaIgnoreDefense) throw ReaderError::invalidRead();
            areaIgnoreDefense = static_cast<double>(intProperty(runtime, bonus, "_value"));
        }
        const auto stat = kinds.find(kind);
        // Items of kinds outside the eight stats are ignored.
        if (stat == kinds.end()) continue;
        store(totals, stat->second, intProperty(runtime, runtime.object(item.uint64("_totalStat"), kNumericContext), "_value"));
    }
    // A Clan Boss read without the area item is invalid, which drops that candidate in read.
    if (scope == StatCalculationScope::clanBoss && !areaIgnoreDefense) throw ReaderError::invalidRead();
    return {"raid-hero:" + std::to_string(heroID), equippedStats(totals), tabSource(scope),
            scope == StatCalculationScope::clanBoss ? areaIgnoreDefense : std::nullopt};
}

Reference readEquipmentPanel(IL2CPPRuntime& runtime, std::uint64_t object) {
    const auto panel = runtime.object(object, kPanelClass);
    if (panel.byte("_enabled") != 1) throw ReaderError::invalidRead();
    // _heroId is nullable here; an empty or non-positive id rejects the panel.
    const auto heroID = panel.nullableInt32("_heroId");
    if (!heroID || *heroID < 1) throw ReaderError::invalidRead();
    const auto selected = runtime.object(panel.uint64("_selectedHeroContext"),
                                         "Client.ViewModel.Contextes.HeroesInfoDialog.SelectedHero.SelectedHeroContext");
    const auto hero = runtime.object(selected.uint64("_hero"), "SharedModel.Meta.Heroes.Hero");
    // The selected hero must be the same hero and already loaded; otherwise the view is treated as
    // changing.
    if (hero.int32("Id") != *heroID || selected.byte("_heroInfoLoading") != 0) throw ReaderError::changingAccount();
    const auto details = runtime.object(panel.uint64("_heroDetailsContext"),
                                        "Client.ViewModel.Contextes.HeroesInfoDialog.HeroDetails.HeroDetailsContext");
    const auto equipment =
        runtime.object(details.uint64("Equipment"),
                       "Client.ViewModel.Contextes.HeroesInfoDialog.HeroDetails.Equipment.HeroEquipmentContext");
    if (equipment.byte("_enabled") != 1) throw ReaderError::invalidRead();
    const auto stats = runtime.object(equipment.uint64("_stats"),
                                      "Client.ViewModel.Contextes.HeroesInfoDialog.HeroDetails.HeroStatsContext");
    const std::int64_t mainForm = runtime.metadata().integerLiteral("SharedModel.Meta.Heroes.HeroMetamorphForm", "First");
    // The stats view must be enabled, for the same hero and on the main form. It must also show no
    // item preview, which means _artifactId is empty.
    if (stats.byte("_enabled") != 1 || stats.nullableInt32("_heroId") != heroID || stats.nullableInt32("_artifactId") ||
        stats.int32("_form") != mainForm)
        throw ReaderError::invalidRead();
    std::vector<std::int64_t> kinds;
    // StatKindIds is read first as an array; if that fails, it is read as a list.
    const std::uint64_t kindIDs = runtime.staticFieldValue(stats.type(), "StatKindIds");
    try {
        kinds = int32Values(runtime.readArray(kindIDs, 4, 32).bytes);
    } catch (const ReaderError&) {
        kinds = int32Values(runtime.readList(kindIDs, 4, 32));
    }
    const auto items = runtime.readList(runtime.object(stats.uint64("_stats")).uint64("_list"), 8, 32);
    // There must be exactly eight items and eight kinds, and item i is paired with kind i.
    if (items.size() != 8 * 8 || kinds.size() != 8) throw ReaderError::invalidRead();
    const auto table = statKindTable(runtime.metadata());
    std::map<std::string, double> totals;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto item = runtime.object(loadU64(items.data() + 8 * i),
                                         "Client.ViewModel.Contextes.HeroesInfoDialog.HeroDetails.HeroStatContext");
        const auto stat = table.find(kinds[i]);
        if (stat == table.end()) throw ReaderError::invalidRead();
        store(totals, stat->second, intProperty(runtime, item, "_baseWithBonusValue"));
    }
    return {"raid-hero:" + std::to_string(*heroID), equippedStats(totals),
            "RAID main-form equipment panel; no item preview, area bonus, aura or battle effects", std::nullopt};
}

Reference read(IL2CPPRuntime& runtime, const IL2CPPRuntime::Class& tabClass,
               const std::vector<ProcessMemoryRegion>& regions, const IL2CPPRuntime::Class* panelClass,
               StatCalculationScope scope, const std::stop_token& stop, const MemoryScanLimits& limits) {
    struct Target {
        std::uint64_t classAddress;
        bool tab;
    };
    // A target counts as a tab when its class is named like the tab class. Anything else is read
    // as a panel.
    std::vector<Target> targets{{tabClass.address, tabClass.fullName() == kTabClass}};
    if (panelClass != nullptr) targets.push_back({panelClass->address, panelClass->fullName() == kTabClass});
    struct Candidate {
        std::uint64_t address;
        Reference reference;
        bool tab;
    };
    std::vector<Candidate> candidates;
    std::unordered_set<std::uint64_t> examined;
    bool readyTab = false;
    // A ready tab sets readyTab before its values are checked. A tab on the wrong area or form
    // still excludes the panels, although it yields no candidate itself.
    const auto examine = [&](const Target& target, std::uint64_t address) {
        if (target.tab) {
            if (isTotalStatsTabReady(runtime, address)) readyTab = true;
            return readTotalStatsTab(runtime, address, scope);
        }
        return readEquipmentPanel(runtime, address);
    };
    scanWritableMemory(runtime.memory(), regions, stop, limits, kExceeded,
                       [&](std::uint64_t address, std::span<const std::byte> chunk) {
                           for (const Target& target : targets) {
                               // An object starts with its class and an empty monitor word.
                               for (std::uint64_t from = 0;;) {
                                   // nextAlignedPair looks for the class address followed by zero.
                                   // Resuming one byte past the match means a hit at chunk address
                                   // 0x1000 plus 0x10 resumes from offset 0x11.
                                   const auto found = nextAlignedPair(chunk, address, from, target.classAddress, 0);
                                   if (!found) break;
                                   from = *found - address + 1;
                                   // The examined set removes duplicates across chunks and targets
                                   // and also feeds the cap on examined objects.
                                   if (!examined.insert(*found).second) continue;
                                   if (examined.size() > kMaximumExamined) throw ReaderError::runtime(kExceeded);
                                   // An object that fails to read is dropped silently, since most
                                   // matches are not live views.
                                   try {
                                       candidates.push_back({*found, examine(target, *found), target.tab});
                                   } catch (const ReaderError&) {
                                   }
                               }
                           }
                           return false;
                       });
    std::vector<const Candidate*> kept;
    // If any ready tab was seen, only tab candidates stay. Otherwise only panels stay, and only in
    // the equipment scope. For example, a ready tab and a panel leave just the tab.
    for (const Candidate& candidate : candidates)
        if (candidate.tab == readyTab && (candidate.tab || scope == StatCalculationScope::equipment))
            kept.push_back(&candidate);
    // Zero candidates and two or more both give the scope's request to the player.
    if (kept.size() != 1)
        throw ReaderError::runtime(scope == StatCalculationScope::clanBoss
                                       ? "open one champion's Total Stats tab with Demon Lord Battles and its main form, then retry"
                                       : "open one champion's Total Stats tab with No Area Selected and its main form, then retry");
    const Candidate& chosen = *kept.front();
    const Reference again = chosen.tab ? readTotalStatsTab(runtime, chosen.address, scope)
                                       : readEquipmentPanel(runtime, chosen.address);
    // The second read must equal the first, or the view changed during the search.
    if (again != chosen.reference) throw ReaderError::changingAccount();
    return chosen.reference;
}

}  // namespace raid::reader::RaidDisplayedStatsReader

namespace raid::reader {

EquippedStatsValidation readDisplayedStats(const ReaderContext& context, StatCalculationScope scope,
                                           const std::stop_token& stop) {
    IL2CPPRuntime& runtime = *context.runtime;
    // The account read before the search is the one the record carries, and it is compared with a
    // second read after the search.
    AccountSnapshot before = readAccount(context, stop);
    const IL2CPPRuntime::Class& tab =
        findClass(RaidDisplayedStatsReader::kTabClass, runtime, context.regions, stop, context.searchLimits);
    const IL2CPPRuntime::Class* panel = nullptr;
    // The panel class may be absent, and then only tabs are searched.
    try {
        panel = &findClass(RaidDisplayedStatsReader::kPanelClass, runtime, context.regions, stop, context.searchLimits);
    } catch (const ReaderError&) {
        panel = nullptr;  // the search then looks for tabs alone
    }
    const auto reference =
        RaidDisplayedStatsReader::read(runtime, tab, context.regions, panel, scope, stop, context.searchLimits);
    const AccountSnapshot after = readAccount(context, stop);
    if (before.accountID != after.accountID || before.champions != after.champions ||
        before.bonusUpgrades != after.bonusUpgrades)
        throw ReaderError::changingAccount();
    // One time value is used for both timestamps of the record.
    const double now = context.now();
    return EquippedStatsValidation::make(std::move(before), reference.instanceID, reference.stats, reference.source, now,
                                         scope, std::nullopt, reference.areaIgnoreDefense, now);
}

}  // namespace raid::reader
