// The rotation input builder: a setup and its frozen capture become a simulation input.
#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "account/account_snapshot_error.hpp"
#include "account/capture_fingerprint.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "catalogue/champion.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/opening_protection.hpp"
#include "clanboss/rotation_action_kit.hpp"
#include "clanboss/rotation_setup.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "clanboss/rotation_skill_identities.hpp"
#include "teams/equipped_timing_modifiers.hpp"
#include "common/value_checks.hpp"

namespace raid {

namespace {

using ClanBossRotation::Input;
using ClanBossRotation::Member;

// Byte limit on the setup's evidence text, enforced in checkSetup.
constexpr std::size_t kEvidenceLimit = 4096;

bool endsWith(std::string_view text, std::string_view suffix) {
    // The length test comes first, so substr is never given a position past the end.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The reviewed rules of the current game version apply only to captures it produced.
bool isCurrentVersion(const AccountSnapshot& snapshot) {
    // The source must end with the one current version suffix; anything else counts as not
    // current, including the other reviewed version.
    return endsWith(snapshot.source, "RAID 11.90.1 / metadata v39");
}

// Relic timing definitions were reviewed for two game versions.
bool hasReviewedRelicTiming(const AccountSnapshot& snapshot) {
    // Accepts either of two version suffixes, the current one among them.
    return endsWith(snapshot.source, "RAID 11.85.5 / metadata v39") ||
           endsWith(snapshot.source, "RAID 11.90.1 / metadata v39");
}

// Checks the setup against its capture before any copy is read: format and schema 1, a non-sample
// capture whose SHA-256 matches, and exactly five distinct member IDs. The leader, every preset
// key and any intercept target must be among those IDs.
void checkSetup(const ClanBossRotationSetup& s, const CheckedCapture& capture) {
    // Every rule throws the same sentence, so the caller cannot tell which rule failed.
    auto refuse = [] { throw AccountSnapshotError(std::string(kRotationSetupSentence)); };
    if (s.format != kRotationSetupFormat || s.schemaVersion != 1) refuse();
    if (capture.snapshot().isSample) refuse();
    if (s.snapshotSHA256 != capture.sha256()) refuse();
    const std::vector<std::string>& ids = s.memberInstanceIDs;
    if (ids.size() != 5) refuse();
    if (std::set<std::string>(ids.begin(), ids.end()).size() != ids.size()) refuse();
    if (!containsText(ids, s.leaderInstanceID)) refuse();
    for (const auto& entry : s.presets)
        if (!containsText(ids, entry.first)) refuse();
    if (s.interceptTargetID && !containsText(ids, *s.interceptTargetID)) refuse();
    // Evidence must be 1 to 4096 bytes long.
    if (s.evidence.empty() || s.evidence.size() > kEvidenceLimit) refuse();
}

// Per-team facts shared by every makeMember call. It holds references, so the setup, catalog,
// opening and warning list must outlive it. warnings is writable so that each member appends its
// notes in team order.
struct MemberContext {
    const ClanBossRotationSetup& setup;
    const std::vector<Champion>& champions;
    bool currentVersion;
    bool relicTimingReviewed;
    bool useFormulaTable;
    bool reviewedTeam;
    const ClanBossOpeningProtection::Opening& opening;
    std::vector<std::string>& warnings;
};

// Turns one captured copy and its clan-boss stat totals into a simulation member, appending
// warnings as it goes. It throws on a missing catalog champion, unreviewed relic timing or
// incomplete stats, which aborts the whole input.
Member makeMember(const AccountChampion& copy, const EquippedStats& totals, const MemberContext& c) {
    const Champion* champion = findChampion(copy.championID, c.champions);
    if (!champion) throw AccountSnapshotError(copy.championID + ": no champion definition in the catalog.");

    RotationActionKit kit = RotationActionKit::make(*champion, copy, c.currentVersion, c.useFormulaTable);
    c.warnings.insert(c.warnings.end(), kit.notes.begin(), kit.notes.end());
    if (kit.interceptSkillID)
        c.warnings.push_back(champion->name + (c.setup.interceptTargetID
                                                   ? " · Intercept uses the supplied fallback unless a per-cast target is recorded."
                                                   : " · Intercept needs a supplied recipient."));

    // A turn-meter fill bonus from equipment is allowed only when relic timing was reviewed for
    // the capture's version; a zero bonus needs no review.
    const EquippedTimingModifiers::TurnMeterFill fill = EquippedTimingModifiers::turnMeterFill(copy);
    if (fill.bonusPercent > 0) {
        if (!c.relicTimingReviewed)
            throw AccountSnapshotError("The captured relic timing definitions require a review for this game version.");
        c.warnings.insert(c.warnings.end(), fill.sources.begin(), fill.sources.end());
    }

    // Speed, attack and critical damage must all be present; accuracy and defense are copied as
    // they are.
    if (!totals.speed || !totals.attack || !totals.criticalDamage)
        throw AccountSnapshotError("Complete scoped stats are required for rotation inputs.");

    if (!copy.masteries.empty())
        c.warnings.push_back(champion->name + ": " + std::to_string(copy.masteries.size()) +
                             " captured mastery IDs; conditional TM, cooldown and duration procs require explicit outcomes.");
    if (!copy.equipmentSets.empty()) {
        std::string names;
        // Joins names with ", ": {"A", "B"} gives "A, B".
        for (const std::string& set : copy.equipmentSets) names += (names.empty() ? "" : ", ") + set;
        c.warnings.push_back(champion->name + " equipped set names: " + names +
                             ". Active piece thresholds/conditional procs are not assumed from names.");
    }

    Member m;
    m.instanceID = copy.instanceID;
    m.name = champion->name;
    m.speed = *totals.speed;
    m.attack = *totals.attack;
    m.criticalDamage = *totals.criticalDamage;
    m.actions = std::move(kit.actions);
    // A preset from the setup wins. Otherwise the default depends on the copy, on whether the team
    // is the reviewed one, and on the formula-table flag.
    const auto preset = c.setup.presets.find(copy.instanceID);
    m.preset = preset != c.setup.presets.end() ? preset->second
                                               : defaultPreset(copy, c.reviewedTeam, c.useFormulaTable);
    // Pinpoint Intercept stacks become an initial Intercept status only for current-version
    // captures, and only from one stack up.
    if (c.currentVersion) {
        if (const int stacks = ClanBossOpeningProtection::pinpointInterceptStacks(copy); stacks >= 1)
            m.initialStatuses.push_back({ClanBossRotation::StatusKind::intercept, stacks, 0, "pinpoint"});
    }
    // Only members whose kit has an Intercept skill get the fallback target.
    if (kit.interceptSkillID) m.selectedAllyID = c.setup.interceptTargetID;
    m.cleanseHighestAttackAtStart = kit.cleanseHighestAttackAtStart;
    m.turnMeterFillBonusPercent = fill.bonusPercent;
    m.accuracy = totals.accuracy;
    m.defense = totals.defense;
    // The shield mastery bonuses, the shield gem bonus and the Merciless cooldown are assigned
    // only for current-version captures.
    if (c.currentVersion) {
        m.outgoingShieldBonus = containsText(copy.masteries, "raid-mastery:500322") ? 0.05 : 0.0;
        m.incomingShieldBonus = containsText(copy.masteries, "raid-mastery:500222") ? 0.05 : 0.0;
        m.shieldGemBonus = ClanBossOpeningProtection::shieldGemBonus(copy);
        if (EquippedTimingModifiers::hasMercilessSet(copy)) m.hasMercilessCooldown = true;
    }
    m.refreshCounterattack = kit.refreshCounterattack;
    // Opening shield amounts are looked up by instance ID; a copy missing from the opening's maps
    // gets none set here.
    if (const auto it = c.opening.magmaShieldHPByCopy.find(copy.instanceID); it != c.opening.magmaShieldHPByCopy.end())
        m.openingMagmaShieldHP = it->second;
    if (const auto it = c.opening.artifactShieldHPByCopy.find(copy.instanceID);
        it != c.opening.artifactShieldHPByCopy.end())
        m.openingArtifactShieldHP = it->second;
    if (c.opening.artifactAfterMagmaCopyIDs.contains(copy.instanceID)) m.openingArtifactShieldAfterMagma = true;
    m.faction = champion->faction;
    return m;
}

}  // namespace

Input ClanBossRotationSetup::makeInput(const AccountSnapshot& snapshot, const std::vector<Champion>& champions,
                                       double now, bool useFormulaTable) const {
    // Checks the raw snapshot as a capture at time now, then builds from the checked capture.
    return makeInput(CheckedCapture::check(snapshot, now), champions, useFormulaTable);
}

Input ClanBossRotationSetup::makeInput(const CheckedCapture& capture, const std::vector<Champion>& champions,
                                       bool useFormulaTable) const {
    const AccountSnapshot& snapshot = capture.snapshot();
    // Runs first because its rules guarantee that the leader search below finds a copy before the
    // result is dereferenced.
    checkSetup(*this, capture);

    // Copies keep the setup's member order, which becomes the team-slot order that breaks
    // turn-meter ties.
    std::vector<const AccountChampion*> copies;
    for (const std::string& id : memberInstanceIDs) {
        const auto it = std::find_if(snapshot.champions.begin(), snapshot.champions.end(),
                                     [&](const AccountChampion& c) { return c.instanceID == id; });
        if (it == snapshot.champions.end())
            throw AccountSnapshotError("A selected rotation copy is absent from the frozen capture.");
        copies.push_back(&*it);
    }
    const AccountChampion& leader =
        **std::find_if(copies.begin(), copies.end(), [&](const AccountChampion* c) { return c->instanceID == leaderInstanceID; });

    Input in;
    in.warnings = {
        "Scenario evidence: " + evidence,
        "The model uses explicit priorities and reviewed Default Auto conditions where available. Boss debuffs "
        "without a recorded outcome use the declared effect assumptions.",
        "Stone Skin, Mercurial, blessings, accessory procs and conditional mastery/set effects need explicit "
        "inputs. Shield sets, Divine sets, Pinpoint Intercept and Volcardiac Heart openings use reviewed equipment "
        "rules.",
        // The turn meter is exact (integer fixed point), so the old caveat about Double
        // arithmetic no longer holds; what still needs validation is the in-game trace.
        "The discrete tick model uses exact fixed-point Turn Meter arithmetic. In-game turn/skill traces still need "
        "independent timing validation.",
    };
    // The reviewed-team test is given a vector of copies rather than pointers, so the team is
    // copied out of the capture.
    std::vector<AccountChampion> team;
    for (const AccountChampion* c : copies) team.push_back(*c);
    const bool reviewedTeam = isReviewedRotationTeam(team);
    if (reviewedTeam)
        in.warnings.push_back("The historical opening defaults to Wixwell and Mikage A3 when their presets are absent.");

    std::vector<EquippedStats> totals;
    for (const AccountChampion* c : copies)
        totals.push_back(EquippedStatsCalculator::calculate(*c, StatCalculationScope::clanBoss, &leader).totals);

    const bool currentVersion = isCurrentVersion(snapshot);
    std::vector<ClanBossOpeningProtection::Build> builds;
    // Each opening-protection build pairs a copy with its computed HP total, in team order.
    for (std::size_t i = 0; i < copies.size(); ++i) builds.push_back({*copies[i], totals[i].hp});
    const ClanBossOpeningProtection::Opening opening = ClanBossOpeningProtection::openingShields(builds, currentVersion);
    // Opening notes follow the fixed warnings and come before every member's notes.
    in.warnings.insert(in.warnings.end(), opening.notes.begin(), opening.notes.end());

    // The context refers to in.warnings, so makeMember appends straight into the input.
    const MemberContext context{*this,          champions, currentVersion, hasReviewedRelicTiming(snapshot),
                                useFormulaTable, reviewedTeam, opening,       in.warnings};
    for (std::size_t i = 0; i < copies.size(); ++i) in.members.push_back(makeMember(*copies[i], totals[i], context));

    in.bossTurns = bossTurns;
    // Boss speed is fixed at 190 rather than read from the setup.
    in.bossSpeed = 190.0;
    in.affinity = affinity;
    in.stunTargetID = stunTargetID;
    in.spiritSlowTargetIDs = spiritSlowTargetIDs;
    in.magicAccuracyDropTargetsByBossTurn = magicAccuracyDropTargetsByBossTurn;
    in.bossDebuffOutcomes = bossDebuffOutcomes;
    in.buffSlotObservations = buffSlotObservations;
    in.procs = procs;
    // Absent and empty choices both end up absent.
    in.setTargetChoices(targetChoices.value_or(std::vector<ClanBossRotation::TargetChoice>{}));
    in.holdOpeningExtensionsForShields = holdOpeningExtensionsForShields;
    return in;
}

ClanBossRotation::Report ClanBossRotationSetup::simulate(const AccountSnapshot& snapshot,
                                                         const std::vector<Champion>& champions, double now) const {
    // Any capture or setup check failure throws while the input is being built, before the
    // simulation runs.
    return ClanBossRotation::simulate(makeInput(snapshot, champions, now));
}

}  // namespace raid
