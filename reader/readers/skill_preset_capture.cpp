/*
 * Reads the game's saved Auto skill presets from remote memory, stores them as a sorted-key JSON
 * file with an embedded account snapshot, and converts one preset's heroes into Clan Boss rotation
 * presets. captureSkillPresets reads the account, reads the presets twice through
 * readSkillPresets, then reads the account again and compares everything. readSkillPresets
 * resolves the priority member names once and passes them to readPreset for each list item.
 * readPreset wraps each of its steps in inStep, so any ReaderError names the preset's 1-based
 * place and the step. The encode and decode functions mirror each other, and rotationPresets works
 * only on records that have already been captured.
 */
#include "reader/readers/skill_preset_capture.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "reader/account_roots.hpp"
#include "reader/common/signed_decimal.hpp"
#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"
#include "reader/snapshot_assembly.hpp"
#include "clanboss/rotation_skill_identities.hpp"

namespace raid::reader {

// The file form of the records, found by the list helpers through their namespace.
json::Value encode(const RaidSkillPresetCapture::Sequence& sequence);
json::Value encode(const RaidSkillPresetCapture::Hero& hero);
json::Value encode(const RaidSkillPresetCapture::Preset& preset);

namespace {

using Capture = RaidSkillPresetCapture;
using PriorityNames = std::map<std::int64_t, std::string>;

// One message serves both directions, so an oversized file reads the same whether it is refused on
// writing or on reading.
constexpr const char* kTooLarge = "The saved skill preset file is too large.";
// The SkillPriorityType members looked up in the game's metadata; readSkillPresets maps each
// member's integer value back to this text, which is what the records store and rotationPresets
// compares against.
constexpr std::array<const char*, 6> kPriorityMembers{"None", "Default", "First", "Second", "Third", "NotUsed"};

// --- file form ----------------------------------------------------------------------

json::Value encodePriorities(const Capture::Priorities& priorities) {
    json::Object object;
    // The keys are already decimal skill-id strings, so they become member names directly.
    for (const auto& [skill, priority] : priorities) object.add(skill, priority);
    return object;
}

Capture::Priorities decodePriorities(const json::Object& object) {
    Capture::Priorities priorities;
    // requiredObject demands the "priorities" member, and asString demands that each value be a
    // string, labelled "priorities" in any refusal.
    for (const auto& [skill, priority] : json::requiredObject(object, "priorities").members())
        priorities.emplace(skill, json::asString(priority, "priorities"));
    return priorities;
}

Capture::Sequence decodeSequence(const json::Object& object) {
    // The opener is optional, matching encode(), which omits the member when a sequence has no
    // opener.
    return {json::optionalInt64(object, "openerSkillID"), decodePriorities(object)};
}

Capture::Hero decodeHero(const json::Object& object) {
    return {json::requiredString(object, "instanceID"), json::optionalInt64(object, "openerSkillID"),
            decodePriorities(object), json::decodeObjects(object, "sequences", decodeSequence)};
}

Capture::Preset decodePreset(const json::Object& object) {
    return {json::requiredInt64(object, "id"), json::requiredString(object, "name"),
            json::decodeObjects(object, "heroes", decodeHero)};
}

// --- reading the game ---------------------------------------------------------------

// An error inside one preset, said with the preset's place and the step that failed. The
// inner error's text goes in without its own closing (a runtime error without its
// surrounding sentence), so the message reads as one sentence.
[[noreturn]] void presetFailure(std::size_t position, const char* step, const ReaderError& inner) {
    // Runtime errors contribute their bare text, and other kinds contribute their full
    // description. Example: the runtime text "unknown saved skill priority" at position 0 in step
    // "hero opener/priorities" becomes "saved preset 1, hero opener/priorities: unknown saved
    // skill priority".
    std::string what = inner.kind() == ReaderError::Kind::runtime ? inner.text() : inner.errorDescription();
    // Dropping one trailing period keeps the outer error's own closing from doubling it.
    if (!what.empty() && what.back() == '.') what.pop_back();
    throw ReaderError::runtime("saved preset " + std::to_string(position + 1) + ", " + step + ": " + what);
}

template <class Step>
auto inStep(std::size_t position, const char* name, Step&& step) {
    try {
        return step();
    } catch (const ReaderError& error) {
        presetFailure(position, name, error);
    }
}

Capture::Priorities readPriorities(IL2CPPRuntime& runtime, std::uint64_t dictionary, const PriorityNames& names) {
    Capture::Priorities priorities;
    // A null dictionary means no priorities were saved; it is not an error.
    if (dictionary == 0) return priorities;
    for (const auto& entry : runtime.readDictionary(dictionary, {32, IL2CPPRuntime::DictionaryValues::int32, false, true})) {
        // Entry values are the game's integers. Any value that is not among the six member values
        // found by readSkillPresets is refused rather than guessed.
        const auto name = names.find(static_cast<std::int64_t>(entry.value));
        if (name == names.end()) throw ReaderError::runtime("unknown saved skill priority");
        // The key becomes decimal text, e.g. skill 1011 becomes "1011", which is the form
        // rotationPresets parses back with signedDecimal.
        priorities.emplace(std::to_string(entry.key), name->second);
    }
    return priorities;
}

std::vector<std::uint64_t> references(IL2CPPRuntime& runtime, std::uint64_t list, std::int64_t maximum) {
    // The list holds 8-byte object references. `maximum` is passed to readList as its element cap,
    // and each element is decoded little-endian.
    const auto bytes = runtime.readList(list, 8, maximum);
    std::vector<std::uint64_t> items;
    for (std::size_t i = 0; i < bytes.size(); i += 8) items.push_back(loadU64(bytes.data() + i));
    return items;
}

// Keeps an absent nullable int32 absent instead of turning it into 0.
std::optional<std::int64_t> widened(std::optional<std::int32_t> value) {
    if (!value) return std::nullopt;
    return *value;
}

std::optional<Capture::Preset> readPreset(IL2CPPRuntime& runtime, std::uint64_t address, std::size_t position,
                                          const std::set<std::int64_t>& heroIDs, const PriorityNames& names) {
    // The class check comes first, so a reference to some other object fails as step "identity"
    // before any of its fields is trusted.
    const auto preset = inStep(position, "identity",
                               [&] { return runtime.object(address, "SharedModel.Meta.Heroes.HeroesAiPreset"); });
    struct Slots {
        std::vector<std::uint64_t> slots;
        std::uint64_t name = 0;
        bool selected = false;
    };
    // Null slots are dropped here, so heroes keep their slot order but empty slots leave no gap. A
    // preset is kept when any occupied slot's HeroId is in heroIDs, and then all of its heroes are
    // kept, chosen or not.
    const Slots kept = inStep(position, "hero slots", [&] {
        Slots out;
        for (std::uint64_t slot : references(runtime, preset.uint64("SkillPrioritiesSetups"), 16))
            if (slot != 0) out.slots.push_back(slot);
        for (std::uint64_t slot : out.slots)
            out.selected = out.selected || heroIDs.contains(runtime.object(slot).int32("HeroId"));
        // The name reference is read only for kept presets, so presets of other heroes cost no
        // further reads.
        if (out.selected) out.name = preset.uint64("Name");
        return out;
    });
    // Unselected presets stop here, before the per-hero reads that could fail on them.
    if (!kept.selected) return std::nullopt;

    Capture::Preset result;
    for (std::uint64_t address : kept.slots) {
        const auto slot = inStep(position, "hero identity",
                                 [&] { return runtime.object(address, "SharedModel.Meta.Heroes.SkillPrioritiesSetup"); });
        // Sequence objects (at most 8 per slot) are class-checked in a step of their own, so a
        // wrong object is reported as "hero sequences" rather than during the field reads that
        // follow.
        const auto sequences = inStep(position, "hero sequences", [&] {
            std::vector<IL2CPPRuntime::Object> views;
            if (const std::uint64_t list = slot.uint64("Sequences"); list != 0)
                for (std::uint64_t sequence : references(runtime, list, 8))
                    views.push_back(runtime.object(sequence, "SharedModel.Meta.Heroes.HeroAiPresetSequence"));
            return views;
        });
        Capture::Hero hero;
        // Sequences are read before the hero's own settings. This step order decides which failure
        // is reported when both are damaged.
        inStep(position, "sequence opener/priorities", [&] {
            for (const auto& sequence : sequences)
                hero.sequences.push_back({widened(sequence.nullableInt32("StarterSkillId")),
                                          readPriorities(runtime, sequence.uint64("PriorityBySkillId"), names)});
            return 0;
        });
        inStep(position, "hero opener/priorities", [&] {
            // The id gets the same "raid-hero:" prefix that captureSkillPresets strips from copy
            // instance ids, so rotationPresets can match heroes to copies by string.
            hero.instanceID = "raid-hero:" + std::to_string(slot.int32("HeroId"));
            hero.openerSkillID = widened(slot.nullableInt32("StarterSkillId"));
            hero.priorities = readPriorities(runtime, slot.uint64("PriorityBySkillId"), names);
            return 0;
        });
        result.heroes.push_back(std::move(hero));
    }
    inStep(position, "preset name", [&] {
        result.id = preset.int32("Id");
        // A null name reference yields an empty name; otherwise the managed string is read with
        // 256 passed as its length cap.
        result.name = kept.name == 0 ? std::string() : runtime.readManagedString(kept.name, 256);
        return 0;
    });
    return result;
}

}  // namespace

json::Value encode(const RaidSkillPresetCapture::Sequence& sequence) {
    json::Object object;
    // addOptional leaves the member out when there is no opener, and decodeSequence's
    // optionalInt64 reads that back as absent.
    json::addOptional(object, "openerSkillID", sequence.openerSkillID);
    object.add("priorities", encodePriorities(sequence.priorities));
    return object;
}

json::Value encode(const RaidSkillPresetCapture::Hero& hero) {
    json::Object object;
    object.add("instanceID", hero.instanceID);
    json::addOptional(object, "openerSkillID", hero.openerSkillID);
    object.add("priorities", encodePriorities(hero.priorities));
    object.add("sequences", json::encodeEach(hero.sequences));
    return object;
}

json::Value encode(const RaidSkillPresetCapture::Preset& preset) {
    json::Object object;
    object.add("heroes", json::encodeEach(preset.heroes));
    object.add("id", preset.id);
    object.add("name", preset.name);
    return object;
}

std::string encodeSkillPresetFile(const RaidSkillPresetCapture& capture) {
    json::Object object;
    object.add("format", capture.format);
    object.add("presets", json::encodeEach(capture.presets));
    object.add("snapshot", encode(capture.snapshot));
    // Sorted keys and no whitespace make equal captures encode to equal bytes, so member insertion
    // order in the encoders does not matter.
    std::string bytes = json::write(object, {.sortKeys = true, .pretty = false, .escapeSlash = true});
    // The limit is checked on the finished text, so an oversized file is never returned to the
    // caller.
    if (bytes.size() > kSkillPresetFileSizeLimit) throw AccountSnapshotError(kTooLarge);
    return bytes;
}

RaidSkillPresetCapture decodeSkillPresetFile(std::string_view bytes, double now) {
    // Checked before parsing, so oversized input is refused without building its document; input
    // of exactly the limit is accepted.
    if (bytes.size() > kSkillPresetFileSizeLimit) throw AccountSnapshotError(kTooLarge);
    const json::Value document = json::parse(bytes);
    const json::Object& object = json::asObject(document, "saved skill presets");
    RaidSkillPresetCapture capture;
    capture.format = json::requiredString(object, "format");
    capture.presets = json::decodeObjects(object, "presets", decodePreset);
    capture.snapshot = decodeAccountSnapshot(json::requiredObject(object, "snapshot"));
    // Validation uses the caller's `now` rather than reading a clock here.
    capture.snapshot.validate(now);
    return capture;
}

std::vector<RaidSkillPresetCapture::Preset> readSkillPresets(IL2CPPRuntime& runtime, std::uint64_t heroData,
                                                             const std::set<std::int64_t>& heroIDs) {
    PriorityNames names;
    // The members' integer values come from the running game's metadata on every call, so the
    // mapping follows whatever values that game assigns.
    for (const char* member : kPriorityMembers)
        names.emplace(runtime.metadata().integerLiteral("SharedModel.Meta.Heroes.SkillPriorityType", member), member);
    std::vector<Capture::Preset> presets;
    const std::uint64_t list = runtime.object(heroData).uint64("HeroesAiPresets");
    // A missing preset list yields no presets rather than an error.
    if (list == 0) return presets;
    // At most 512 references are read. `position` is the 0-based index in this list and counts
    // presets that are later skipped, so error messages name the game's own place.
    const auto items = references(runtime, list, 512);
    for (std::size_t position = 0; position < items.size(); ++position)
        if (auto preset = readPreset(runtime, items[position], position, heroIDs, names)) presets.push_back(std::move(*preset));
    return presets;
}

std::map<std::string, ClanBossRotation::Preset> rotationPresets(const std::vector<AccountChampion>& copies,
                                                                const std::vector<RaidSkillPresetCapture::Hero>& heroes,
                                                                std::int64_t sequence, bool forceWixwellOpener) {
    std::set<std::string> copyIDs, heroIDs;
    for (const auto& copy : copies) copyIDs.insert(copy.instanceID);
    for (const auto& hero : heroes) heroIDs.insert(hero.instanceID);
    // This requires five copies with five distinct ids and five heroes whose id set equals the
    // copies'. Because both sets have exactly five members, the heroes are distinct too, and the
    // find_if below always finds a match.
    if (copies.size() != 5 || copyIDs.size() != 5 || heroes.size() != 5 || heroIDs != copyIDs)
        throw AccountSnapshotError("Choose a saved preset for these five exact copies.");
    // Computed once for the whole team; it only supplies an opener where a copy has none saved.
    const bool reviewedTeam = isReviewedRotationTeam(copies);

    std::map<std::string, ClanBossRotation::Preset> result;
    for (const AccountChampion& copy : copies) {
        const auto& hero = *std::find_if(heroes.begin(), heroes.end(),
                                         [&](const auto& h) { return h.instanceID == copy.instanceID; });
        const std::vector<std::string> skills = rotationSkillIDs(copy);
        if (skills.empty())
            throw AccountSnapshotError(copy.championID + ": main-form skill identities are missing. Use a fresh capture.");
        std::optional<std::int64_t> savedOpener = hero.openerSkillID;
        const Capture::Priorities* priorities = &hero.priorities;
        // When a hero has sequences, the chosen one replaces both the hero's opener and its
        // priorities, even when that sequence has no opener. Heroes without sequences ignore
        // `sequence` entirely.
        if (!hero.sequences.empty()) {
            if (sequence < 0 || sequence >= static_cast<std::int64_t>(hero.sequences.size()))
                throw AccountSnapshotError("This saved sequence is absent.");
            savedOpener = hero.sequences[static_cast<std::size_t>(sequence)].openerSkillID;
            priorities = &hero.sequences[static_cast<std::size_t>(sequence)].priorities;
        }

        std::vector<std::pair<int, std::string>> ranked;  // rank, rotation id
        std::vector<std::string> disabled;
        for (const auto& [skill, priority] : *priorities) {
            // Only First, Second and Third get a rank (0 to 2); Default, None and NotUsed get -1.
            const int rank = priority == "First" ? 0 : priority == "Second" ? 1 : priority == "Third" ? 2 : -1;
            std::optional<std::string> rotationID;
            if (const auto id = signedDecimal(skill)) rotationID = rotationSkillID(copy, *id);
            // A key that is not a decimal number, or that names no main-form skill of this copy,
            // is refused if it is ranked and skipped otherwise. So a NotUsed entry for another
            // form does no harm.
            if (!rotationID) {
                if (rank >= 0) throw AccountSnapshotError("A prioritized skill is outside the supported main form.");
                continue;
            }
            if (rank >= 0) ranked.emplace_back(rank, *rotationID);
            else if (priority == "NotUsed") disabled.push_back(*rotationID);
        }
        // The pairs sort by rank first, then by rotation id when ranks are equal.
        std::sort(ranked.begin(), ranked.end());
        std::sort(disabled.begin(), disabled.end());
        ClanBossRotation::Preset preset;
        for (const auto& entry : ranked) preset.priorities.push_back(entry.second);
        const auto prioritized = [&](const std::string& id) {
            return std::any_of(ranked.begin(), ranked.end(), [&](const auto& entry) { return entry.second == id; });
        };
        // Unranked skills follow from the last to the first, NotUsed ones included. Example:
        // skills a1 to a4 with a3 First and a2 Second give a3, a2, a4, a1.
        for (auto skill = skills.rbegin(); skill != skills.rend(); ++skill)
            if (!prioritized(*skill)) preset.priorities.push_back(*skill);
        preset.disabled = disabled;
        std::vector<std::string> automatic;
        // Auto skills are those that are neither ranked nor NotUsed, sorted. binary_search relies
        // on `disabled` having been sorted above. In the example above, the Auto skills are a1 and
        // a4.
        for (const std::string& skill : skills)
            if (!prioritized(skill) && !std::binary_search(disabled.begin(), disabled.end(), skill))
                automatic.push_back(skill);
        std::sort(automatic.begin(), automatic.end());
        preset.defaultAutoSkills = automatic;

        if (savedOpener) {
            preset.opener = rotationSkillID(copy, *savedOpener);
            // A saved opener must map to this copy's main form; otherwise the whole conversion is
            // refused.
            if (!preset.opener) throw AccountSnapshotError("The saved opener requires an unsupported form.");
        }
        // The forced Wixwell opener overrides even a saved opener. The reviewed team's historical
        // opener only fills an opener that is still empty.
        if (forceWixwellOpener && copy.championID == "vault_keeper_wixwell")
            preset.opener = "a3";
        else if (!preset.opener && reviewedTeam)
            preset.opener = historicalDefaultOpener(copy.championID);
        result.emplace(copy.instanceID, std::move(preset));
    }
    return result;
}

RaidSkillPresetCapture captureSkillPresets(const ReaderContext& context,
                                           const std::optional<std::set<std::string>>& instanceIDs,
                                           const std::stop_token& stop) {
    IL2CPPRuntime& runtime = *context.runtime;
    // This first account read supplies the stored snapshot and also decides which heroes count.
    AccountSnapshot first = readAccount(context, stop);
    const AccountRoots roots = readUser(runtime, *context.appClass);
    std::set<std::int64_t> heroIDs;
    for (const AccountChampion& copy : first.champions) {
        // With no id set, every copy is kept. With an empty set, none is kept, so no preset is
        // selected.
        if (instanceIDs && !instanceIDs->contains(copy.instanceID)) continue;
        std::string rest = copy.instanceID;
        // Every "raid-hero:" occurrence (10 characters) is removed before parsing, e.g.
        // "raid-hero:12" becomes "12" and then 12. Ids that do not parse as signed decimals are
        // skipped.
        for (std::size_t at; (at = rest.find("raid-hero:")) != std::string::npos;) rest.erase(at, 10);
        if (const auto id = signedDecimal(rest)) heroIDs.insert(*id);
    }
    auto presets = readSkillPresets(runtime, roots.heroData, heroIDs);
    const auto again = readSkillPresets(runtime, roots.heroData, heroIDs);
    const AccountSnapshot second = readAccount(context, stop);
    // The presets are read twice, and the account is read again afterwards. Any difference in the
    // presets, account id, champions or bonus upgrades refuses the capture instead of mixing
    // states.
    if (presets != again || first.accountID != second.accountID || first.champions != second.champions ||
        first.bonusUpgrades != second.bonusUpgrades)
        throw ReaderError::changingAccount();
    RaidSkillPresetCapture capture;
    // The first snapshot is the one stored; the comparison above shows it still matches the second
    // read.
    capture.snapshot = std::move(first);
    capture.presets = std::move(presets);
    return capture;
}

}  // namespace raid::reader
