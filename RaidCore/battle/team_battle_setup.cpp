/*
 * Builds, checks, fingerprints and converts battle setups to and from JSON. make and fingerprint
 * both go through normalised, which keeps only the settings that apply to the content and sorts
 * opponents and members, so the same team in any order gives the same result. validate first
 * checks the encounter, then the team and its settings, then each captured copy and the
 * single-account rule, each with its own sentence. Decoding reads fields as written, without
 * sorting or validating, which is why fingerprint validates and normalises again before hashing.
 */
#include "battle/team_battle_setup.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "account/account_snapshot_error.hpp"
#include "catalogue/champion_copy_id.hpp"
#include "common/sha256.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

// isIdentifier only requires 1 to 256 bytes; it checks no characters.
constexpr std::size_t kMaxIdentifierBytes = 256;
// Only arena offense may list opponents, up to this many; every other content allows none.
constexpr std::size_t kMaxOpponents = 4;

bool isIdentifier(std::string_view text) { return !text.empty() && text.size() <= kMaxIdentifierBytes; }

// Settings given as optionals, so that a decoded setup can be normalised with its own values.
TeamBattleSetup normalised(GameContent content, std::string datasetVersion, TeamPlanningMode planningMode,
                           std::optional<ClanBossDifficulty> clanBossDifficulty,
                           std::optional<DungeonDifficulty> dungeonDifficulty,
                           std::optional<ArenaStrategy> arenaStrategy, std::optional<Affinity> bossAffinity,
                           std::vector<std::string> opponentIDs, std::optional<std::string> leaderID,
                           std::vector<TeamBattleMember> members, std::optional<EncounterContext> encounter) {
    TeamBattleSetup setup;
    setup.content = content;
    setup.datasetVersion = std::move(datasetVersion);
    // Stored as its raw string, so a decoded setup can carry an unknown mode that validate then
    // rejects.
    setup.planningMode = std::string(rawValue(planningMode));
    // A setting that does not apply to the content is dropped: make always receives a clan boss
    // difficulty, but keeps it only for clan boss. validate requires exactly this presence
    // pattern.
    if (content == GameContent::clanBoss) setup.clanBossDifficulty = clanBossDifficulty;
    if (hasDungeonDifficulty(content)) setup.dungeonDifficulty = dungeonDifficulty;
    if (content == GameContent::arenaOffense) {
        setup.arenaStrategy = arenaStrategy;
        setup.opponentIDs = std::move(opponentIDs);
        // Byte order of the strings. Duplicates are kept, and validate rejects them.
        std::sort(setup.opponentIDs.begin(), setup.opponentIDs.end());
    }
    if (hasBossAffinity(content)) setup.bossAffinity = bossAffinity;
    setup.leaderID = std::move(leaderID);
    setup.members = std::move(members);
    // Members are ordered by champion id, for example "b", "a#copy2", "a" becomes "a", "a#copy2",
    // "b". Stable, because this runs before validation and equal ids keep their given order.
    std::stable_sort(setup.members.begin(), setup.members.end(),
                     [](const TeamBattleMember& a, const TeamBattleMember& b) { return a.champion.id < b.champion.id; });
    setup.encounter = std::move(encounter);
    return setup;
}

// Rules on the team and its settings, all answered by the one setup sentence.
bool teamAndSettingsValid(const TeamBattleSetup& s) {
    // The member count must equal the content's team size exactly, so a partial team fails with
    // the setup sentence.
    if (static_cast<std::int64_t>(s.members.size()) != teamSize(s.content)) return false;
    std::set<std::string_view> ids;
    // Two copies of one champion need distinct ids; a repeated id fails here.
    for (const auto& member : s.members)
        if (!ids.insert(member.champion.id).second) return false;
    for (const auto& member : s.members)
        if (!isIdentifier(member.champion.id)) return false;
    // A leader, when given, must be one of the members' champion ids; a missing leader is allowed
    // and only produces a caveat.
    if (s.leaderID && !ids.contains(*s.leaderID)) return false;
    if (!teamPlanningModeFromRaw(s.planningMode)) return false;
    if (!isIdentifier(s.datasetVersion)) return false;
    // Each content-specific setting must be present exactly when its content uses it; boss
    // affinity (347) is optional where it applies and forbidden elsewhere.
    if (s.clanBossDifficulty.has_value() != (s.content == GameContent::clanBoss)) return false;
    if (s.dungeonDifficulty.has_value() != hasDungeonDifficulty(s.content)) return false;
    if (s.arenaStrategy.has_value() != (s.content == GameContent::arenaOffense)) return false;
    if (!hasBossAffinity(s.content) && s.bossAffinity) return false;
    const std::size_t opponentLimit = s.content == GameContent::arenaOffense ? kMaxOpponents : 0;
    if (s.opponentIDs.size() > opponentLimit) return false;
    std::set<std::string_view> opponents;
    // Each opponent id needs 1 to 256 bytes, and none may repeat.
    for (const auto& id : s.opponentIDs)
        if (!isIdentifier(id) || !opponents.insert(id).second) return false;
    return true;
}

// Complete means exactly eight present values, each finite and at least zero, with hp and speed
// above zero; for example, an hp of 0 counts as no synced stats.
bool hasCompleteSyncedStats(const EquippedStats& stats) {
    const auto values = stats.presentValues();
    if (values.size() != 8) return false;
    for (double v : values)
        if (!std::isfinite(v) || v < 0) return false;
    return *stats.hp > 0 && *stats.speed > 0;
}

}  // namespace

// The difficulties and strategy arrive as plain values and become optionals only where the content
// uses them.
TeamBattleSetup TeamBattleSetup::make(GameContent content, std::string datasetVersion, TeamPlanningMode planningMode,
                                      ClanBossDifficulty clanBossDifficulty, DungeonDifficulty dungeonDifficulty,
                                      ArenaStrategy arenaStrategy, std::optional<Affinity> bossAffinity,
                                      std::vector<std::string> opponentIDs, std::optional<std::string> leaderID,
                                      std::vector<TeamBattleMember> members, std::optional<EncounterContext> encounter) {
    return normalised(content, std::move(datasetVersion), planningMode, clanBossDifficulty, dungeonDifficulty,
                      arenaStrategy, bossAffinity, std::move(opponentIDs), std::move(leaderID), std::move(members),
                      std::move(encounter));
}

void TeamBattleSetup::validate() const {
    // The encounter is checked first, so an invalid encounter reports its own error instead of the
    // setup sentence.
    if (encounter) encounter->validate();
    if (!teamAndSettingsValid(*this)) throw AccountSnapshotError(std::string(kBattleSetupSentence));

    // Instance ids must be distinct within one account; a member without an account counts under
    // the account "".
    std::set<std::pair<std::string_view, std::string_view>> copies;   // (account, instance id)
    std::set<std::string_view> accounts;
    for (const auto& member : members) {
        // An account id, when present, must be 1 to 256 bytes, so an empty string fails here.
        if (member.accountID && !isIdentifier(*member.accountID))
            throw AccountSnapshotError(std::string(kBattleAccountSentence));
        if (member.capturedCopy) {
            const AccountChampion& copy = *member.capturedCopy;
            const std::string_view account = member.accountID ? std::string_view(*member.accountID) : "";
            // A captured copy must have a valid instance id, belong to the base champion of the
            // member's id, and have stats equal to the displayed equipped stats. emplace comes
            // last, so it records an instance only after the other checks have passed.
            const bool matches = isIdentifier(copy.instanceID) &&
                                 copy.championID == baseChampionID(member.champion.id) &&
                                 member.champion.equippedStats && *member.champion.equippedStats == copy.stats &&
                                 copies.emplace(account, copy.instanceID).second;
            if (!matches) throw AccountSnapshotError(std::string(kBattleCopySentence));
        }
        // Only members with an account are counted, so unsynced members never trigger the
        // mixed-accounts error; two different account ids do.
        if (member.accountID) accounts.insert(*member.accountID);
    }
    if (accounts.size() > 1) throw AccountSnapshotError(std::string(kBattleAccountsSentence));
}

// Notes are added in a fixed order: planning mode, boss affinity, leader, then three member-wide
// notes. Each member-wide note appears at most once, however many members it applies to.
std::vector<std::string> TeamBattleSetup::caveats() const {
    std::vector<std::string> lines;
    // Any mode other than ready_now adds this note, including a raw string that is not a valid
    // mode.
    if (planningMode != rawValue(TeamPlanningMode::readyNow))
        lines.emplace_back("Planned with upgrades, so the builds it will have aren't known yet.");
    if (hasBossAffinity(content) && !bossAffinity) lines.emplace_back("No boss affinity was selected.");
    if (!leaderID) lines.emplace_back("No leader was recorded.");
    // With no members, the member-wide notes would be false anyway; returning here ends the list
    // after the setup-level notes.
    if (members.empty()) return lines;

    const auto any = [&](auto&& predicate) { return std::any_of(members.begin(), members.end(), predicate); };
    // A member counts as unsynced if it has no captured copy or no non-empty account id.
    if (any([](const TeamBattleMember& m) { return !m.capturedCopy || !m.accountID || m.accountID->empty(); }))
        lines.emplace_back("Some champions aren't synced, so their exact copies aren't known.");
    // A captured copy with incomplete stats also counts, as described at hasCompleteSyncedStats.
    if (any([](const TeamBattleMember& m) { return !m.capturedCopy || !hasCompleteSyncedStats(m.capturedCopy->stats); }))
        lines.emplace_back("Some champions have no synced stats.");
    if (any([](const TeamBattleMember& m) { return !m.capturedCopy || !m.capturedCopy->gear; }))
        lines.emplace_back("Some champions have no synced gear.");
    return lines;
}

// Invalid setups throw rather than hash. The given version replaces datasetVersion in the hashed
// copy, so fingerprint() includes the catalogue version, while verdictFingerprint uses a fixed
// string and stays the same across catalogue updates.
std::string TeamBattleSetup::fingerprint(std::string_view version) const {
    validate();
    // Valid, so the planning mode parses. Normalising again makes a decoded setup whose lists
    // are out of order hash like its sorted form.
    TeamBattleSetup copy = normalised(content, std::string(version), *teamPlanningModeFromRaw(planningMode),
                                      clanBossDifficulty, dungeonDifficulty, arenaStrategy, bossAffinity, opponentIDs,
                                      leaderID, members, encounter);
    // Compact JSON with sorted keys and escaped slashes; the hash depends on these write options
    // as well as the fields.
    return sha256Hex(json::write(encode(copy), {.sortKeys = true, .pretty = false, .escapeSlash = true}));
}

std::string TeamBattleSetup::fingerprint() const { return fingerprint(datasetVersion); }

std::string TeamBattleSetup::verdictFingerprint() const { return fingerprint(kVerdictFingerprintVersion); }

// --- JSON -------------------------------------------------------------------------------

TeamBattleMember decodeTeamBattleMember(const json::Object& object) {
    // Only champion is required; a missing account or copy leaves the optional empty.
    TeamBattleMember member;
    member.champion = decodeChampion(json::requiredObject(object, "champion"));
    member.accountID = json::optionalString(object, "accountID");
    if (const auto* copy = json::optionalObject(object, "capturedCopy")) member.capturedCopy = decodeAccountChampion(*copy);
    return member;
}

TeamBattleSetup decodeTeamBattleSetup(const json::Object& object) {
    TeamBattleSetup s;
    // An unknown content value throws json::DecodeError. The planning mode, by contrast, is kept
    // as unchecked text.
    s.content = decodeRaw(kGameContentRaw, json::requiredString(object, "content"), "content");
    s.datasetVersion = json::requiredString(object, "datasetVersion");
    s.planningMode = json::requiredString(object, "planningMode");
    // Settings are read whenever present, whatever the content; validate decides whether they
    // belong.
    if (auto d = json::optionalString(object, "clanBossDifficulty"))
        s.clanBossDifficulty = decodeRaw(kClanBossDifficultyRaw, *d, "clanBossDifficulty");
    if (auto d = json::optionalString(object, "dungeonDifficulty"))
        s.dungeonDifficulty = decodeRaw(kDungeonDifficultyRaw, *d, "dungeonDifficulty");
    if (auto a = json::optionalString(object, "arenaStrategy"))
        s.arenaStrategy = decodeRaw(kArenaStrategyRaw, *a, "arenaStrategy");
    if (auto a = json::optionalString(object, "bossAffinity")) s.bossAffinity = decodeRaw(kAffinityRaw, *a, "bossAffinity");
    s.opponentIDs = json::decodeStrings(object, "opponentIDs");
    s.leaderID = json::optionalString(object, "leaderID");
    s.members = json::decodeObjects(object, "members", decodeTeamBattleMember);
    if (const auto* encounter = json::optionalObject(object, "encounter")) s.encounter = decodeEncounterContext(*encounter);
    return s;
}

// Optional fields are left out of the output when empty, matching what the decoder accepts as
// absent.
json::Value encode(const TeamBattleMember& member) {
    json::Object o;
    o.add("champion", encode(member.champion));
    json::addOptional(o, "accountID", member.accountID);
    if (member.capturedCopy) o.add("capturedCopy", encode(*member.capturedCopy));
    return o;
}

// Empty optional settings are omitted, but opponentIDs is always written, even when empty; key
// order here doesn't affect fingerprints, because they are written with sorted keys.
json::Value encode(const TeamBattleSetup& s) {
    json::Object o;
    o.add("content", rawValue(s.content));
    o.add("datasetVersion", s.datasetVersion);
    o.add("planningMode", s.planningMode);
    if (s.clanBossDifficulty) o.add("clanBossDifficulty", rawValue(*s.clanBossDifficulty));
    if (s.dungeonDifficulty) o.add("dungeonDifficulty", rawValue(*s.dungeonDifficulty));
    if (s.arenaStrategy) o.add("arenaStrategy", rawValue(*s.arenaStrategy));
    if (s.bossAffinity) o.add("bossAffinity", rawValue(*s.bossAffinity));
    o.add("opponentIDs", json::encodeStrings(s.opponentIDs));
    json::addOptional(o, "leaderID", s.leaderID);
    o.add("members", json::encodeEach(s.members));
    if (s.encounter) o.add("encounter", encode(*s.encounter));
    return o;
}

}  // namespace raid
