/*
 * Searches for per-member skill presets (opener, priorities, default-Auto skills) that leave the
 * fewest Clan Boss coverage gaps over a set number of boss attacks. Search::compare seeds the list
 * with the all-default-Auto variant and the supplied presets, then adds single and paired changes
 * from presetOptions and screens each with a cheap evaluate. It then expands from the best-ranked
 * variants and evaluates a few finalists in full. Variants rank by a key made of the coverage
 * counts, then the number of manual settings, then insertion ordinal. Compare's Report and its
 * records round-trip through JSON with matching field names.
 */
#include "clanboss/preset_comparison.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

#include "account/account_snapshot_error.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_coding_support.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "common/hasher.hpp"
#include "json/json_lists.hpp"
#include "common/value_checks.hpp"

namespace raid::ClanBossPresetComparison {

namespace {

using ClanBossRotation::Member;
using ClanBossRotation::Preset;

// Keeps order and drops every entry equal to id.
std::vector<std::string> without(const std::vector<std::string>& list, std::string_view id) {
    std::vector<std::string> rest;
    for (const std::string& entry : list)
        if (entry != id) rest.push_back(entry);
    return rest;
}

// Counts an opener as 1, plus each disabled skill, plus each manual priority; the throwaway
// Instruction lets manualPriorities be reused. Example: opener a2, disabled {a3}, priorities {a3,
// a2, a1}, no default-Auto list gives 1 + 1 + 1 = 3.
std::int64_t manualSettingCount(const Preset& p) {
    const Instruction instruction{{}, {}, 0, p};
    return (p.opener ? 1 : 0) + static_cast<std::int64_t>(p.disabled.size()) +
           static_cast<std::int64_t>(instruction.manualPriorities().size());
}

// Keys compare as vectors, so the first coverage count dominates, fewer manual settings break
// ties, and the unique ordinal settles the rest in favour of the earlier variant.
std::vector<std::int64_t> keyOf(const Coverage& coverage, std::int64_t manualSettings, std::size_t ordinal) {
    std::vector<std::int64_t> key = coverage.counts();
    key.push_back(manualSettings);
    key.push_back(static_cast<std::int64_t>(ordinal));
    return key;
}

// Ordinals of the variants, best ranking key first.
std::vector<std::size_t> ranked(const std::vector<Variant>& variants) {
    // Keys are built once, because rankingKey recounts presets on every call.
    std::vector<std::vector<std::int64_t>> keys;
    keys.reserve(variants.size());
    for (const Variant& v : variants) keys.push_back(v.rankingKey());
    std::vector<std::size_t> order(variants.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Ordinals are unique, so no two keys tie and the unstable sort still gives one order.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

// Every report starts with these sentences, before any carried-over warnings.
constexpr const char* kFixedAssumptions[] = {
    "Coverage compares the worst tested scenarios over the listed boss attacks. Counts are not probabilities.",
    "Shield coverage uses active timers. Damage, shield depletion, healing, revival and full-fight survival are "
    "outside this comparison.",
    "Each scenario holds one stun target and one Spirit slow recipient set for the horizon. Block Debuffs still "
    "blocks slow attempts.",
    "Finalists include one-turn cooldown reductions on eligible builds. Buff-duration bonuses and combinations of "
    "multiple procs are outside this comparison.",
    "The search compares generated openers and priorities, plus the supplied preset when present. It does not "
    "generate Don't Use settings or assume an Auto-selected ally.",
    "Buff slots count modeled statuses. Unmodeled effects can occupy additional slots in the game.",
    "Exact captured speeds are required for these results. Default Auto decisions use the timing model's supported "
    "skill rules.",
};

}  // namespace

// --- records -------------------------------------------------------------------------------

std::vector<std::int64_t> Coverage::counts() const {
    // This order is also the ranking priority inside keyOf.
    return {firstSlowUncovered, firstStunLanded, firstHitUnshielded, laterSlowUncovered, laterStunsLanded,
            totalUnshielded};
}

// A1 never counts as manual, and neither does anything in the default-Auto list or the disabled
// list; a missing default-Auto list counts as empty.
std::vector<std::string> Instruction::manualPriorities() const {
    const std::vector<std::string> none;
    const std::vector<std::string>& automatic = preset.defaultAutoSkills ? *preset.defaultAutoSkills : none;
    std::vector<std::string> manual;
    for (const std::string& id : preset.priorities)
        if (id != "a1" && !containsText(automatic, id) && !containsText(preset.disabled, id)) manual.push_back(id);
    return manual;
}

std::map<std::string, Preset> Candidate::presetsByCopy() const {
    std::map<std::string, Preset> byCopy;
    // If two instructions share a copy, emplace keeps the first.
    for (const Instruction& i : instructions) byCopy.emplace(i.copyID, i.preset);
    return byCopy;
}

std::int64_t Variant::manualSettingCount() const {
    std::int64_t count = 0;
    for (const Preset& p : presets) count += ClanBossPresetComparison::manualSettingCount(p);
    return count;
}

std::vector<std::int64_t> Variant::rankingKey() const { return keyOf(screened, manualSettingCount(), ordinal); }

std::size_t PresetListHash::operator()(const std::vector<Preset>& presets) const {
    Hasher h;
    // Each preset's hash is folded in list order.
    for (const Preset& p : presets) h.addHash(ClanBossRotation::hashValue(p));
    return h.value();
}

// --- presets -------------------------------------------------------------------------------

Preset defaultAutoPreset(const Member& member) {
    // Lists the actions last to first and marks them all as default Auto, with no opener; actions
    // a1, a2, a3 give priorities a3, a2, a1.
    Preset p;
    for (auto it = member.actions.rbegin(); it != member.actions.rend(); ++it) p.priorities.push_back(it->id);
    p.defaultAutoSkills = p.priorities;
    return p;
}

std::vector<Preset> presetOptions(const Member& member) {
    // Support skills have a cooldown of at least 1, are not known to need a fallen ally (an unset
    // flag passes) and are timing-supported. Without any, the member only ever uses default Auto.
    std::vector<std::string> support;
    for (const ClanBossRotation::Action& a : member.actions)
        if (a.cooldown >= 1 && a.requiresFallenAlly != true && isTimingSupportAction(a)) support.push_back(a.id);
    if (support.empty()) return {};

    const Preset automatic = defaultAutoPreset(member);
    std::vector<Preset> options;
    std::vector<std::string> openers{"a1"};
    openers.insert(openers.end(), support.begin(), support.end());
    // Default Auto with each opener: A1, then every support skill.
    for (const std::string& id : openers) {
        Preset p = automatic;
        p.opener = id;
        options.push_back(std::move(p));
    }
    // For each support skill, put it first as a manual priority and drop it from default Auto.
    // With a2 and a3 as support, the member has 3 opener options and 2 priority options, 5 in all.
    for (const std::string& id : support) {
        Preset p;
        p.priorities = {id};
        for (const std::string& other : without(automatic.priorities, id)) p.priorities.push_back(other);
        p.defaultAutoSkills = without(*automatic.defaultAutoSkills, id);
        options.push_back(std::move(p));
    }
    return options;
}

// Uses the supplied preset for a member's instanceID, or that member's default Auto.
std::vector<Preset> memberPresets(const std::vector<Member>& members, const std::vector<Preset>& defaultAuto,
                                  const std::map<std::string, Preset>& supplied) {
    std::vector<Preset> presets;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto it = supplied.find(members[i].instanceID);
        presets.push_back(it != supplied.end() ? it->second : defaultAuto[i]);
    }
    return presets;
}

bool isComparableGamePreset(const std::vector<std::string>& priorities, const std::vector<std::string>& disabled,
                            const std::optional<std::vector<std::string>>& defaultAutoSkills) {
    // Manual priorities are those in neither default Auto nor disabled. Without a manual A1 the
    // preset passes. A manual A1 must come last, and every default-Auto skill other than A1 must
    // be disabled. So {a2, a1} with no Auto list passes, but adding Auto {a3} fails.
    const std::vector<std::string> automatic = defaultAutoSkills.value_or(std::vector<std::string>{});
    std::vector<std::string> manual;
    for (const std::string& id : priorities)
        if (!containsText(automatic, id) && !containsText(disabled, id)) manual.push_back(id);
    if (!containsText(manual, "a1")) return true;
    if (manual.back() != "a1") return false;
    return std::all_of(automatic.begin(), automatic.end(),
                       [&](const std::string& id) { return id == "a1" || containsText(disabled, id); });
}

void addVariant(std::vector<Preset> presets, std::string_view label, std::vector<Variant>& variants,
                SeenPresets& seen) {
    // Beyond kMaxVariants the extra variants are silently dropped, and repeats are dropped through
    // the seen set.
    if (variants.size() >= kMaxVariants) return;
    if (!seen.insert(presets).second) return;
    // The ordinal is the index at insertion, so variants[i].ordinal == i; the top table and the
    // finalists rely on this.
    variants.push_back({std::move(presets), variants.size(), std::string(label), {}});
}

// --- the comparison ----------------------------------------------------------------------

Report Search::compare(const std::string& snapshotSHA256, const std::string& leaderCopyID,
                       const std::map<std::string, Preset>& suppliedPresets, std::int64_t bossAttacks) {
    // The range is checked before the input is touched.
    if (bossAttacks < kMinBossAttacks || bossAttacks > kMaxBossAttacks) throw AccountSnapshotError("Compare presets over 3 to 12 boss attacks.");

    // Clears procs, choices, observations and selected allies, so each compare starts from the
    // same bare input; this matches the assumption that no Auto-selected ally is taken.
    input.bossTurns = bossAttacks;
    input.procs.clear();
    input.targetChoices.reset();
    input.bossDebuffOutcomes.reset();
    input.buffSlotObservations.reset();
    input.magicAccuracyDropTargetsByBossTurn.reset();
    input.holdOpeningExtensionsForShields = false;
    for (Member& m : input.members) m.selectedAllyID.reset();

    const std::vector<Member>& members = input.members;
    std::vector<Preset> defaultAuto;
    std::vector<std::vector<Preset>> options;
    for (const Member& m : members) {
        defaultAuto.push_back(defaultAutoPreset(m));
        options.push_back(presetOptions(m));
    }
    const std::vector<Preset> supplied = memberPresets(members, defaultAuto, suppliedPresets);

    std::vector<Variant> variants;
    SeenPresets seen;
    // Added first into an empty list, so default Auto always has ordinal 0 and becomes the first
    // finalist.
    addVariant(defaultAuto, kDefaultAutoLabel, variants, seen);
    // Supplied presets count only when they differ from default Auto. One member with delays or an
    // unsupported A1 priority refuses the whole comparison.
    if (!suppliedPresets.empty() && supplied != defaultAuto) {
        for (const Preset& p : supplied)
            if (!p.delays.empty() || !isComparableGamePreset(p.priorities, p.disabled, p.defaultAutoSkills))
                throw AccountSnapshotError(
                    "Remove manual initial delays and A1 priorities before comparing game presets. A1 can still be an "
                    "opener.");
        addVariant(supplied, kSuppliedLabel, variants, seen);
    }
    // Every single-member option, and every pair of options on two different members.
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (const Preset& o : options[i]) {
            std::vector<Preset> v = defaultAuto;
            v[i] = o;
            addVariant(v, kGeneratedLabel, variants, seen);
            for (std::size_t l = i + 1; l < members.size(); ++l) {
                for (const Preset& o2 : options[l]) {
                    std::vector<Preset> pair = v;
                    pair[l] = o2;
                    addVariant(std::move(pair), kGeneratedLabel, variants, seen);
                }
            }
        }
    }

    // Screening uses the cheap evaluation and only covers variants from the given index, so the
    // expansion pass scores only its new entries.
    auto screen = [&](std::size_t from) {
        for (std::size_t i = from; i < variants.size(); ++i) variants[i].screened = evaluate(variants[i], false).coverage;
    };
    screen(0);

    const std::vector<std::size_t> seeds = ranked(variants);
    const std::size_t screenedBefore = variants.size();
    // From each of the best kExpansionSeeds variants, tries every option on each member still at
    // default Auto; this reaches combinations of three or more changes.
    for (std::size_t r = 0; r < seeds.size() && r < kExpansionSeeds; ++r) {
        // A copy: adding may reallocate the list.
        const std::vector<Preset> seed = variants[seeds[r]].presets;
        for (std::size_t l = 0; l < members.size(); ++l) {
            if (!(seed[l] == defaultAuto[l])) continue;
            for (const Preset& o : options[l]) {
                std::vector<Preset> v = seed;
                v[l] = o;
                addVariant(std::move(v), kGeneratedLabel, variants, seen);
            }
        }
    }
    screen(screenedBefore);

    const std::vector<std::size_t> order = ranked(variants);
    std::vector<bool> top(variants.size(), false);
    // Flags are indexed by ordinal, which equals the list position.
    for (std::size_t r = 0; r < order.size() && r < kRankedFinalists; ++r) top[order[r]] = true;

    struct Finalist {
        const Variant* variant;
        Candidate candidate;
    };
    std::vector<Finalist> finalists;
    // Finalists are default Auto, the supplied variant and the top kRankedFinalists, each
    // evaluated in full. No variant is added after this, so the stored pointers keep pointing at
    // their variants.
    for (const Variant& v : variants)
        if (v.ordinal == 0 || v.label == kSuppliedLabel || top[v.ordinal]) finalists.push_back({&v, evaluate(v, true)});

    // The finalist key uses full coverage rather than the screened one. Strict < keeps the earlier
    // finalist on a tie, so default Auto wins any tie.
    const Finalist* best = &finalists.front();
    auto finalKey = [](const Finalist& f) {
        return keyOf(f.candidate.coverage, f.variant->manualSettingCount(), f.variant->ordinal);
    };
    for (std::size_t i = 1; i < finalists.size(); ++i)
        if (finalKey(finalists[i]) < finalKey(*best)) best = &finalists[i];

    Report report;
    report.snapshotSHA256 = snapshotSHA256;
    report.leaderCopyID = leaderCopyID;
    report.affinity = input.affinity;
    report.bossAttacks = bossAttacks;
    report.screenedPresets = static_cast<std::int64_t>(variants.size());
    report.defaultAuto = finalists.front().candidate;
    for (const Finalist& f : finalists)
        if (f.variant->label == kSuppliedLabel) {
            report.supplied = f.candidate;
            break;
        }
    report.best = best->candidate;
    // Compares coverage counts only, ignoring the manual-setting count.
    report.improvesOnDefault = best->candidate.coverage.counts() < report.defaultAuto.coverage.counts();
    report.assumptions.assign(std::begin(kFixedAssumptions), std::end(kFixedAssumptions));
    // Only warnings containing one of these two phrases are carried into the assumptions.
    for (const std::string& warning : input.warnings)
        if (warning.find("outside timing coverage") != std::string::npos ||
            warning.find("require a reviewed") != std::string::npos)
            report.assumptions.push_back(warning);
    if (std::optional<std::string> note = ClanBossRotation::mikageJoinedAttackNote(input))
        report.assumptions.push_back(std::move(*note));
    return report;
}

Report run(const ClanBossRotationExperiment& experiment, const ChampionDataset& catalogue, std::int64_t bossAttacks,
           double now) {
    Search search;
    // The input is built from the experiment's snapshot and catalogue at time now.
    search.input = experiment.setup.makeInput(experiment.snapshot, catalogue.champions, now);
    for (const AccountChampion& copy : experiment.snapshot.champions)
        if (containsText(copy.masteries, "raid-mastery:500342")) search.cycleOfMagic.insert(copy.instanceID);
    return search.compare(experiment.setup.snapshotSHA256, experiment.setup.leaderInstanceID, experiment.setup.presets,
                          bossAttacks);
}

// --- JSON ----------------------------------------------------------------------------------

json::Value encode(const Coverage& c) {
    json::Object o;
    o.add("firstSlowUncovered", c.firstSlowUncovered);
    o.add("firstStunLanded", c.firstStunLanded);
    o.add("firstHitUnshielded", c.firstHitUnshielded);
    o.add("laterSlowUncovered", c.laterSlowUncovered);
    o.add("laterStunsLanded", c.laterStunsLanded);
    o.add("totalUnshielded", c.totalUnshielded);
    return o;
}

Coverage decodeCoverage(const json::Object& o) {
    // Values are listed in Coverage's field order, the same order counts() returns.
    return {json::requiredInt64(o, "firstSlowUncovered"), json::requiredInt64(o, "firstStunLanded"),
            json::requiredInt64(o, "firstHitUnshielded"), json::requiredInt64(o, "laterSlowUncovered"),
            json::requiredInt64(o, "laterStunsLanded"),  json::requiredInt64(o, "totalUnshielded")};
}

json::Value encode(const Gap& g) {
    json::Object o;
    o.add("bossAttack", g.bossAttack);
    o.add("tick", g.tick);
    o.add("attack", g.attack);
    o.add("copyIDs", json::encodeStrings(g.copyIDs));
    o.add("kind", g.kind);
    o.add("stunTargetID", g.stunTargetID);
    o.add("slowRecipients", json::encodeStrings(g.slowRecipients));
    json::addOptional(o, "cooldownOutcome", g.cooldownOutcome);
    return o;
}

Gap decodeGap(const json::Object& o) {
    return {json::requiredInt64(o, "bossAttack"),       json::requiredInt64(o, "tick"),
            json::requiredString(o, "attack"),          json::decodeStrings(o, "copyIDs"),
            json::requiredString(o, "kind"),            json::requiredString(o, "stunTargetID"),
            json::decodeStrings(o, "slowRecipients"),   json::optionalString(o, "cooldownOutcome")};
}

json::Value encode(const Instruction& i) {
    json::Object o;
    o.add("copyID", i.copyID);
    o.add("champion", i.champion);
    o.add("battleSpeed", i.battleSpeed);
    o.add("preset", ClanBossRotation::encode(i.preset));
    return o;
}

Instruction decodeInstruction(const json::Object& o) {
    return {json::requiredString(o, "copyID"), json::requiredString(o, "champion"),
            json::requiredDouble(o, "battleSpeed"), ClanBossRotation::decodePreset(json::requiredObject(o, "preset"))};
}

json::Value encode(const Candidate& c) {
    json::Object o;
    o.add("label", c.label);
    o.add("instructions", json::encodeEach(c.instructions));
    o.add("coverage", encode(c.coverage));
    o.add("gaps", json::encodeEach(c.gaps));
    o.add("scenarios", c.scenarios);
    return o;
}

Candidate decodeCandidate(const json::Object& o) {
    return {json::requiredString(o, "label"), json::decodeObjects(o, "instructions", decodeInstruction),
            decodeCoverage(json::requiredObject(o, "coverage")), json::decodeObjects(o, "gaps", decodeGap),
            json::requiredInt64(o, "scenarios")};
}

json::Value encode(const Report& r) {
    json::Object o;
    o.add("snapshotSHA256", r.snapshotSHA256);
    o.add("leaderCopyID", r.leaderCopyID);
    // Affinity is written as its raw value and read back through kAffinityRaw.
    o.add("affinity", rawValue(r.affinity));
    o.add("bossAttacks", r.bossAttacks);
    o.add("screenedPresets", r.screenedPresets);
    o.add("defaultAuto", encode(r.defaultAuto));
    // Supplied is written only when present and read back only when the key exists.
    if (r.supplied) o.add("supplied", encode(*r.supplied));
    o.add("best", encode(r.best));
    o.add("improvesOnDefault", r.improvesOnDefault);
    o.add("assumptions", json::encodeStrings(r.assumptions));
    return o;
}

Report decodeReport(const json::Object& o) {
    Report r;
    r.snapshotSHA256 = json::requiredString(o, "snapshotSHA256");
    r.leaderCopyID = json::requiredString(o, "leaderCopyID");
    r.affinity = ClanBossRotation::coding::decodeEnum(kAffinityRaw, o, "affinity");
    r.bossAttacks = json::requiredInt64(o, "bossAttacks");
    r.screenedPresets = json::requiredInt64(o, "screenedPresets");
    r.defaultAuto = decodeCandidate(json::requiredObject(o, "defaultAuto"));
    if (const json::Object* supplied = json::optionalObject(o, "supplied")) r.supplied = decodeCandidate(*supplied);
    r.best = decodeCandidate(json::requiredObject(o, "best"));
    r.improvesOnDefault = json::requiredBool(o, "improvesOnDefault");
    r.assumptions = json::decodeStrings(o, "assumptions");
    return r;
}

}  // namespace raid::ClanBossPresetComparison
