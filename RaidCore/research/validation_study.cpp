/*
 * Keeps a paired Clan Boss comparison on one frozen account capture and guards every change to it.
 * make and makeGnutReplacement build the two arms and fingerprint the capture; validate re-derives
 * that fingerprint and enforces the shape, arm and run rules; record and retainObservation both
 * pass through checkNewRun before appending, so a failed call leaves the runs untouched.
 * protocolSHA256 hashes a compact, key-sorted JSON form of the study id, capture fingerprint,
 * context and one arm, which each run must quote. encoded and decode round-trip the whole study
 * through pretty JSON, validating on both sides and holding the file limit.
 */
#include "research/validation_study.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "account/capture_fingerprint.hpp"
#include "catalogue/text_folding.hpp"
#include "clanboss/bounded_text.hpp"
#include "clanboss/rotation_coding.hpp"
#include "common/sha256.hpp"
#include "common/uuid.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

using Study = ClanBossValidationStudy;

constexpr const char* kUnsupportedStudy =
    "Use a supported study with one complete frozen account, two unique arms and unique runs.";
constexpr const char* kInvalidArm =
    "Each arm needs five distinct owned copy IDs, their selected leader and bounded preset evidence.";
constexpr const char* kInvalidPreset = "A preset has invalid, repeated or contradictory main-form actions.";
constexpr const char* kInvalidRun = "Invalid measured result or source evidence.";
constexpr const char* kDuplicateRun =
    "A run ID and each team/block attempt must be unique. Retain failed attempts; use a new block for a repeat.";
constexpr const char* kStudyFileTooLarge = "The study exceeds its file limit.";
constexpr const char* kWrongCurrentArm =
    "The current arm must contain the five exact Wixwell/Mikage/Acrizia/Hatter/Geomancer copies.";

// Every rule failure in this file throws AccountSnapshotError carrying the user-facing sentence.
[[noreturn]] void refuse(const std::string& sentence) { throw AccountSnapshotError(sentence); }

// Only the three main-form action names a1, a2 and a3 are accepted anywhere in a preset.
bool isAllowedAction(const std::string& id) { return id == "a1" || id == "a2" || id == "a3"; }

bool hasRepeats(const std::vector<std::string>& list) {
    return std::set<std::string>(list.begin(), list.end()).size() != list.size();
}

// Absent default auto skills count as an empty list. For example, disabled {a2} with auto skills
// {a2} fails, as does disabling all three actions or an opener with a nonzero delay; delays must
// lie in 0 to 100.
bool isValidPreset(const ClanBossRotation::Preset& preset) {
    // Copied into a local so the pointer loop below can treat it like the two member lists.
    const std::vector<std::string> autoSkills = preset.defaultAutoSkills.value_or(std::vector<std::string>{});
    for (const auto* list : {&preset.priorities, &preset.disabled, &autoSkills}) {
        if (!std::all_of(list->begin(), list->end(), isAllowedAction) || hasRepeats(*list)) return false;
    }
    for (const auto& [action, delay] : preset.delays)
        if (!isAllowedAction(action) || delay < 0 || delay > 100) return false;
    const std::set<std::string> disabled(preset.disabled.begin(), preset.disabled.end());
    if (disabled.size() == 3) return false;
    for (const std::string& action : autoSkills)
        if (disabled.contains(action)) return false;
    if (preset.opener) {
        if (!isAllowedAction(*preset.opener) || disabled.contains(*preset.opener)) return false;
        const auto delay = preset.delays.find(*preset.opener);
        if (delay != preset.delays.end() && delay->second != 0) return false;
    }
    return true;
}

// Needs exactly eight present stat values, each finite and not negative, and strictly positive HP
// and speed.
bool hasCompleteCombatStats(const EquippedStats& stats) {
    const std::vector<double> values = stats.presentValues();
    if (values.size() != 8) return false;
    for (double v : values)
        if (!std::isfinite(v) || v < 0) return false;
    return *stats.hp > 0 && *stats.speed > 0;
}

// The study's identifiers compare as canonically equivalent texts: a set holds their canonical
// forms, whose byte order is the order of Unicode scalar values.
std::set<std::string> canonicalIdentifierSet(const std::vector<std::string>& ids) {
    std::set<std::string> set;
    for (const std::string& id : ids) set.insert(canonicalText(id));
    return set;
}

// Linear search comparing through canonicallyEqual, so differently spelled but equivalent
// identifiers match.
bool containsStudyIdentifier(const std::vector<std::string>& ids, std::string_view id) {
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& entry) { return canonicallyEqual(entry, id); });
}

// The preset an arm keeps for a copy, whichever way the key spells the copy's identifier.
const ClanBossRotation::Preset* armPresetOfCopy(const Study::Team& arm, std::string_view copy) {
    // Returns the first key that matches canonically; validate refuses arms whose keys collapse to
    // one copy, so in a valid study there is at most one.
    for (const auto& [key, preset] : arm.presets)
        if (canonicallyEqual(key, copy)) return &preset;
    return nullptr;
}

const AccountChampion* copyWithInstanceID(const AccountSnapshot& snapshot, std::string_view instanceID) {
    for (const AccountChampion& copy : snapshot.champions)
        if (canonicallyEqual(copy.instanceID, instanceID)) return &copy;
    return nullptr;
}

// True for empty text and for text made only of white space and line breaks.
bool isBlank(std::string_view text) { return trimWhiteSpaceAndLineBreaks(text).empty(); }

// Passes when the text has at most maxBytes bytes.
bool isUTF8Within(std::string_view text, std::size_t maxBytes) { return text.size() <= maxBytes; }

// Resolves a champion to its single captured copy. Zero or several copies refuse; for example two
// copies give "2 captured copies exist."
std::string uniqueCopyInstanceID(std::string_view championID, const AccountSnapshot& snapshot) {
    const AccountChampion* only = nullptr;
    std::int64_t count = 0;
    for (const AccountChampion& copy : snapshot.champions) {
        if (copy.championID != championID) continue;
        // The post-increment keeps a pointer only to the first match, while the count keeps rising
        // for later ones.
        if (count++ == 0) only = &copy;
    }
    if (count != 1)
        refuse("Select an exact " + std::string(championID) + " copy; " + std::to_string(count) +
               " captured copies exist.");
    return only->instanceID;
}

// Runs are left out, so recording a run never changes the fingerprint that later runs must quote;
// changing the arm, context, capture or study id does.
json::Value encodeProtocolInputs(const Study& study, const Study::Team& team) {
    json::Object object;
    object.add("studyID", study.id);
    object.add("snapshotSHA256", study.snapshotSHA256);
    object.add("context", encode(study.context));
    object.add("team", encode(team));
    return object;
}

}  // namespace

// Checks only layout: 36 characters, hyphens at positions 8, 13, 18 and 23, hexadecimal digits
// elsewhere.
bool isUUIDText(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast to unsigned char keeps isxdigit defined for bytes above 127.
        if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// First arm whose id is canonically equal to the argument, or null.
const Study::Team* Study::team(std::string_view teamID) const {
    for (const Team& t : teams)
        if (canonicallyEqual(t.id, teamID)) return &t;
    return nullptr;
}

void Study::validate(double now) const {
    // The capture's own validation runs first, so its error wins over any study sentence.
    snapshot.validate(now);
    const bool shapeHolds = format == kFormat && schemaVersion == 1 && !snapshot.isSample && isUUIDText(id) &&
                            std::isfinite(createdAt) && snapshot.isComplete;
    if (!shapeHolds) refuse(kUnsupportedStudy);
    // Recomputing the fingerprint catches a capture edited after the study was made.
    if (snapshotSHA256 != canonicalSHA256(snapshot, now)) refuse(kUnsupportedStudy);
    // Exactly two arms with canonically distinct ids and at most kMaxRuns runs.
    if (teams.size() != 2 || canonicallyEqual(teams[0].id, teams[1].id) || runs.size() > kMaxRuns)
        refuse(kUnsupportedStudy);
    std::set<std::string> runIDs;
    std::set<std::pair<std::string, std::string>> attempts;
    // Run ids, and each team and block pair, must be unique after canonical folding; an existing
    // duplicate reports the general unsupported-study sentence rather than the duplicate-run one.
    for (const Run& run : runs)
        if (!runIDs.insert(canonicalText(run.id)).second ||
            !attempts.emplace(canonicalText(run.teamID), canonicalText(run.blockID)).second)
            refuse(kUnsupportedStudy);

    for (const Team& arm : teams) {
        const std::set<std::string> members = canonicalIdentifierSet(arm.memberInstanceIDs);
        // Five member ids that stay distinct after folding, a leader among them, and preset
        // evidence of at most 4096 bytes.
        bool armHolds = isBoundedText(arm.id, 128) && isBoundedText(arm.label, 256) &&
                        arm.memberInstanceIDs.size() == 5 && members.size() == 5 &&
                        members.contains(canonicalText(arm.leaderInstanceID)) && isUTF8Within(arm.presetEvidence, 4096);
        // Every member must name a copy present in the capture.
        for (const std::string& member : arm.memberInstanceIDs)
            armHolds = armHolds && copyWithInstanceID(snapshot, member) != nullptr;
        // Two keys that spell one copy two ways would give it two presets.
        std::set<std::string> presetKeys;
        for (const auto& [copy, preset] : arm.presets) {
            const std::string key = canonicalText(copy);
            // A preset may only be keyed by a member, and only once per canonical form; arms with
            // fewer than five presets still pass here.
            armHolds = armHolds && members.contains(key) && presetKeys.insert(key).second;
        }
        if (!armHolds) refuse(kInvalidArm);
        // Preset content is checked only after the arm's shape holds, so kInvalidArm takes
        // precedence over kInvalidPreset.
        for (const auto& [copy, preset] : arm.presets)
            if (!isValidPreset(preset)) refuse(kInvalidPreset);
    }
    for (const Run& run : runs) validateRun(run);
}

void Study::validateRun(const Run& run) const {
    // The protocol hash is checked for length only here; checkNewRun compares its content. Boss
    // turns must lie in 1 to 1000000, duration must be positive and damage finite and not
    // negative.
    const bool holds = isBoundedText(run.id, 128) && team(run.teamID) != nullptr && isBoundedText(run.blockID, 128) &&
                       isBoundedText(run.evidence, 4096) && isUTF8Within(run.failureReason, 4096) &&
                       run.protocolSHA256.size() == 64 && std::isfinite(run.recordedAt) &&
                       (!run.damage || (std::isfinite(*run.damage) && *run.damage >= 0)) &&
                       (!run.bossTurns || (*run.bossTurns >= 1 && *run.bossTurns <= 1000000)) &&
                       (!run.durationSeconds || (std::isfinite(*run.durationSeconds) && *run.durationSeconds > 0));
    if (!holds) refuse(kInvalidRun);
    // Only interrupted attempts may omit damage; a completed or failed one must report it, even
    // zero.
    if (!run.damage && run.outcome != Outcome::interrupted)
        refuse("Completed and failed attempts require reported damage, including zero. Unknown boss turns remain "
               "unknown.");
    // A completed run may carry any failure reason up to 4096 bytes, but a failed or interrupted
    // one must pass isBoundedText.
    if (run.outcome != Outcome::completed && !isBoundedText(run.failureReason, 4096))
        refuse("Retain a reason for every failed or interrupted attempt.");
}

std::string Study::protocolSHA256(std::string_view teamID) const {
    const Team* arm = team(teamID);
    if (!arm) refuse("Unknown study team.");
    // Fixed writer options (sorted keys, compact, escaped slash) make equal inputs give the same
    // bytes and therefore the same hash.
    const std::string bytes =
        json::write(encodeProtocolInputs(*this, *arm), {.sortKeys = true, .pretty = false, .escapeSlash = true});
    return sha256Hex(bytes);
}

std::vector<std::string> Study::protocolIssues(std::optional<std::string_view> teamID) const {
    std::vector<std::string> issues;
    // A phase that is unknown or crosses the half-HP mark is reported, not refused.
    if (context.bossPhase == BossPhase::unknown || context.bossPhase == BossPhase::crossesHalf)
        issues.emplace_back("Use a known, stable boss HP phase for a controlled comparison.");
    // teams[0] is read as the current arm and teams[1] as the candidate.
    if (teams.size() == 2) {
        const Team& current = teams[0];
        const Team& candidate = teams[1];
        // Ascending by canonical form; each named as the current arm spells it.
        std::map<std::string, std::string> shared;
        // Keyed by canonical form so equivalent spellings count once; a pair of arms differing by
        // one copy yields exactly four entries.
        for (const std::string& member : current.memberInstanceIDs)
            if (containsStudyIdentifier(candidate.memberInstanceIDs, member))
                shared.emplace(canonicalText(member), member);
        if (shared.size() != 4)
            issues.emplace_back("This paired study requires exactly four shared copies and one replacement.");
        if (!canonicallyEqual(current.leaderInstanceID, candidate.leaderInstanceID))
            issues.emplace_back("Keep the same shared leader in both arms.");
        for (const auto& [canonical, copy] : shared) {
            const ClanBossRotation::Preset* a = armPresetOfCopy(current, copy);
            const ClanBossRotation::Preset* b = armPresetOfCopy(candidate, copy);
            // Shared copies pass when both arms lack a preset or both hold equal presets; one
            // present and one absent is an issue.
            const bool same = (a == nullptr) == (b == nullptr) && (!a || *a == *b);
            if (!same) issues.push_back("Keep shared copy " + copy + "'s preset identical in both arms.");
        }
    }
    for (const Team& arm : teams) {
        // With a team id given, every other arm is skipped, but the study-wide issues above are
        // still reported.
        if (teamID && !canonicallyEqual(arm.id, *teamID)) continue;
        std::set<std::string> keys;
        for (const auto& [copy, preset] : arm.presets) keys.insert(canonicalText(copy));
        const std::set<std::string> members = canonicalIdentifierSet(arm.memberInstanceIDs);
        // The preset keys must cover exactly the five members and the evidence must not be blank.
        if (keys != members || arm.memberInstanceIDs.size() != 5 || isBlank(arm.presetEvidence))
            issues.push_back(arm.label + ": record all five actual presets and their source before measuring.");
        for (const std::string& member : arm.memberInstanceIDs) {
            const AccountChampion* copy = copyWithInstanceID(snapshot, member);
            if (!copy || !hasCompleteCombatStats(copy->stats)) {
                issues.push_back(arm.label + ": complete captured combat stats are required for every selected copy.");
                // Stops at the first copy lacking stats, so each arm reports this issue at most
                // once.
                break;
            }
        }
    }
    return issues;
}

void Study::checkNewRun(const Run& run, double now) const {
    // The whole stored study is revalidated before the new run is judged.
    validate(now);
    // validateRun confirms the run's team exists, so the protocolSHA256 call below cannot refuse
    // with "Unknown study team."
    validateRun(run);
    // A full study is reported with the same duplicate sentence, since a further run cannot be
    // added.
    bool duplicate = runs.size() >= kMaxRuns;
    for (const Run& existing : runs)
        duplicate = duplicate || canonicallyEqual(existing.id, run.id) ||
                    (canonicallyEqual(existing.teamID, run.teamID) && canonicallyEqual(existing.blockID, run.blockID));
    if (duplicate) refuse(kDuplicateRun);
    // Compared against a fresh hash, so a run prepared before any change to its arm or context is
    // refused.
    if (run.protocolSHA256 != protocolSHA256(run.teamID))
        refuse("The result must reference this study's exact frozen protocol.");
}

void Study::record(Run run, double now) {
    checkNewRun(run, now);
    // Interrupted attempts may be recorded without confirmation and despite protocol issues; every
    // other outcome needs both.
    if (!run.confirmedFrozenSetup && run.outcome != Outcome::interrupted)
        refuse("Confirm the frozen setup or retain this as a reported observation.");
    const std::vector<std::string> issues = protocolIssues(run.teamID);
    if (!issues.empty() && run.outcome != Outcome::interrupted) {
        std::string joined;
        // Issues are joined with single spaces into one refusal sentence, for example "A. B."
        for (const std::string& issue : issues) joined += (joined.empty() ? "" : " ") + issue;
        refuse(joined);
    }
    // Appended only after every check, so a refusal leaves the study unchanged.
    runs.push_back(std::move(run));
}

// Takes only unconfirmed runs and skips the protocol-issue check; duplicates, the run limit and
// the protocol hash are still enforced.
void Study::retainObservation(Run run, double now) {
    checkNewRun(run, now);
    if (run.confirmedFrozenSetup) refuse("Use record for a setup-confirmed result.");
    runs.push_back(std::move(run));
}

Study Study::make(AccountSnapshot snapshot, Context context, std::vector<Team> teams, double now) {
    Study study;
    study.id = randomUUID();
    study.createdAt = now;
    // The fingerprint is taken before the capture is moved into the study.
    study.snapshotSHA256 = canonicalSHA256(snapshot, now);
    study.snapshot = std::move(snapshot);
    study.context = context;
    study.teams = std::move(teams);
    // A new study has no runs, so validation here covers only the capture and the two arms.
    study.validate(now);
    return study;
}

Study Study::makeGnutReplacement(AccountSnapshot snapshot, Context context,
                                 std::optional<std::vector<std::string>> currentInstanceIDs,
                                 std::optional<std::string> gnutInstanceID, double now) {
    static constexpr std::string_view kCurrentChampions[] = {"vault_keeper_wixwell", "lady_mikage", "acrizia",
                                                             "mad_hatter", "geomancer"};
    // Each omitted id is resolved to the capture's sole copy of its champion, refusing when a
    // champion has zero or several copies.
    if (!currentInstanceIDs) {
        currentInstanceIDs.emplace();
        for (std::string_view championID : kCurrentChampions)
            currentInstanceIDs->push_back(uniqueCopyInstanceID(championID, snapshot));
    }
    std::vector<const AccountChampion*> copies;
    // Ids that name no captured copy are dropped here, so the size check below catches them.
    for (const std::string& instanceID : *currentInstanceIDs)
        if (const AccountChampion* copy = copyWithInstanceID(snapshot, instanceID)) copies.push_back(copy);
    std::multiset<std::string> found;
    for (const AccountChampion* copy : copies) found.insert(copy->championID);
    const std::multiset<std::string> wanted(std::begin(kCurrentChampions), std::end(kCurrentChampions));
    // The multiset comparison requires each of the five champions exactly once.
    if (copies.size() != 5 || found != wanted) refuse(kWrongCurrentArm);

    const AccountChampion* leader = nullptr;
    const AccountChampion* replaced = nullptr;
    for (const AccountChampion* copy : copies) {
        if (!leader && copy->championID == "vault_keeper_wixwell") leader = copy;
        if (!replaced && copy->championID == "geomancer") replaced = copy;
    }
    if (!leader || !replaced) refuse(kWrongCurrentArm);

    const std::string gnutID = gnutInstanceID ? *gnutInstanceID : uniqueCopyInstanceID("gnut", snapshot);
    const AccountChampion* gnut = copyWithInstanceID(snapshot, gnutID);
    if (!gnut || gnut->championID != "gnut") refuse("Select an owned Gnut copy.");

    // Both arms start with no presets and blank evidence, so protocolIssues reports them until the
    // presets are filled in.
    Team current{"current", "Current \u00b7 Geomancer", *currentInstanceIDs, leader->instanceID, {}, ""};
    // The leader is spelled as the capture stores it, while the member ids keep the caller's
    // spelling.
    Team candidate{"gnut", "Candidate \u00b7 Gnut", *currentInstanceIDs, leader->instanceID, {}, ""};
    // Swaps the Geomancer copy, matched canonically, for the Gnut copy's instance id in the
    // candidate arm only.
    std::replace_if(
        candidate.memberInstanceIDs.begin(), candidate.memberInstanceIDs.end(),
        [&](const std::string& id) { return canonicallyEqual(id, replaced->instanceID); }, gnut->instanceID);
    // Member checks, distinct arm ids and the leader rule are left to make's validation.
    return make(std::move(snapshot), context, {std::move(current), std::move(candidate)}, now);
}

// --- JSON ---

json::Value encode(const Study::Context& context) {
    json::Object object;
    // Difficulty and affinity use their raw text forms; the boss phase uses the kBossPhaseRaw
    // table.
    object.add("difficulty", rawValue(context.difficulty));
    object.add("affinity", rawValue(context.affinity));
    object.add("bossPhase", kBossPhaseRaw.raw(context.bossPhase));
    return object;
}

json::Value encode(const Study::Team& team) {
    json::Object presets;
    // Preset keys are written exactly as the arm stores them, not in canonical form.
    for (const auto& [copy, preset] : team.presets) presets.add(copy, ClanBossRotation::encode(preset));
    json::Object object;
    object.add("id", team.id);
    object.add("label", team.label);
    object.add("memberInstanceIDs", json::encodeStrings(team.memberInstanceIDs));
    object.add("leaderInstanceID", team.leaderInstanceID);
    object.add("presets", std::move(presets));
    object.add("presetEvidence", team.presetEvidence);
    return object;
}

json::Value encode(const Study::Run& run) {
    json::Object object;
    object.add("id", run.id);
    object.add("teamID", run.teamID);
    object.add("blockID", run.blockID);
    object.add("protocolSHA256", run.protocolSHA256);
    object.add("recordedAt", run.recordedAt);
    object.add("outcome", kStudyOutcomeRaw.raw(run.outcome));
    // Optional fields go through json::addOptional; the other fields are always written.
    json::addOptional(object, "damage", run.damage);
    json::addOptional(object, "bossTurns", run.bossTurns);
    json::addOptional(object, "reachedTurnLimit", run.reachedTurnLimit);
    json::addOptional(object, "durationSeconds", run.durationSeconds);
    object.add("failureReason", run.failureReason);
    object.add("evidence", run.evidence);
    object.add("confirmedFrozenSetup", run.confirmedFrozenSetup);
    return object;
}

Study::Context decodeStudyContext(const json::Object& object) {
    return {decodeRaw(kClanBossDifficultyRaw, json::requiredString(object, "difficulty"), "difficulty"),
            decodeRaw(kAffinityRaw, json::requiredString(object, "affinity"), "affinity"),
            decodeRaw(kBossPhaseRaw, json::requiredString(object, "bossPhase"), "bossPhase")};
}

Study::Team decodeStudyTeam(const json::Object& object) {
    Study::Team team;
    team.id = json::requiredString(object, "id");
    team.label = json::requiredString(object, "label");
    team.memberInstanceIDs = json::decodeStrings(object, "memberInstanceIDs");
    team.leaderInstanceID = json::requiredString(object, "leaderInstanceID");
    // Uses the text "presets" as the context for an entry that is not an object; std::map::emplace
    // keeps the first entry for a byte-identical key.
    for (const auto& [copy, preset] : json::requiredObject(object, "presets").members())
        team.presets.emplace(copy, ClanBossRotation::decodePreset(json::asObject(preset, "presets")));
    team.presetEvidence = json::requiredString(object, "presetEvidence");
    return team;
}

Study::Run decodeStudyRun(const json::Object& object) {
    Study::Run run;
    run.id = json::requiredString(object, "id");
    run.teamID = json::requiredString(object, "teamID");
    run.blockID = json::requiredString(object, "blockID");
    run.protocolSHA256 = json::requiredString(object, "protocolSHA256");
    run.recordedAt = json::requiredDouble(object, "recordedAt");
    run.outcome = decodeRaw(kStudyOutcomeRaw, json::requiredString(object, "outcome"), "outcome");
    run.damage = json::optionalDouble(object, "damage");
    run.bossTurns = json::optionalInt64(object, "bossTurns");
    run.reachedTurnLimit = json::optionalBool(object, "reachedTurnLimit");
    run.durationSeconds = json::optionalDouble(object, "durationSeconds");
    run.failureReason = json::requiredString(object, "failureReason");
    run.evidence = json::requiredString(object, "evidence");
    run.confirmedFrozenSetup = json::requiredBool(object, "confirmedFrozenSetup");
    return run;
}

std::string Study::encoded(double now) const {
    // Validation first means a study that breaks a rule is never written.
    validate(now);
    json::Object object;
    object.add("format", format);
    object.add("schemaVersion", schemaVersion);
    object.add("id", id);
    object.add("createdAt", createdAt);
    object.add("snapshot", encode(snapshot));
    object.add("snapshotSHA256", snapshotSHA256);
    object.add("context", encode(context));
    object.add("teams", json::encodeEach(teams));
    object.add("runs", json::encodeEach(runs));
    std::string bytes = json::write(object, {.sortKeys = true, .pretty = true, .escapeSlash = true});
    // The limit is checked on the finished bytes, after writing.
    if (bytes.size() > kFileLimit) refuse(kStudyFileTooLarge);
    return bytes;
}

Study Study::decode(std::string_view bytes, double now) {
    // Oversized input is refused before any parsing work.
    if (bytes.size() > kFileLimit) refuse(kStudyFileTooLarge);
    const json::Value document = json::parse(bytes);
    const json::Object& object = json::asObject(document, "study");
    Study study;
    study.format = json::requiredString(object, "format");
    study.schemaVersion = json::requiredInt64(object, "schemaVersion");
    study.id = json::requiredString(object, "id");
    study.createdAt = json::requiredDouble(object, "createdAt");
    study.snapshot = decodeAccountSnapshot(json::requiredObject(object, "snapshot"));
    study.snapshotSHA256 = json::requiredString(object, "snapshotSHA256");
    study.context = decodeStudyContext(json::requiredObject(object, "context"));
    study.teams = json::decodeObjects(object, "teams", decodeStudyTeam);
    study.runs = json::decodeObjects(object, "runs", decodeStudyRun);
    // A decoded study must meet the same rules as a newly made one.
    study.validate(now);
    return study;
}

}  // namespace raid
