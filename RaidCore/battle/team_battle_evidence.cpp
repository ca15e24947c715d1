/*
 * Builds, checks, reads and writes a team battle record. record stamps the format and schema
 * version and computes two fingerprints: the setup's own, and a SHA-256 over that fingerprint, the
 * goal, the play mode and both notes. Before writing and after parsing, validate applies the field
 * rules in fieldsValid and then recomputes both fingerprints, so a later edit to any covered field
 * is refused. Byte input and output are both bounded by kSizeLimit, and qualityNotes lists gaps
 * that leave a record valid.
 */
#include "battle/team_battle_evidence.hpp"

#include <cmath>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "account/account_snapshot_error.hpp"
#include "common/sha256.hpp"
#include "json/json.hpp"

namespace raid {

namespace {

// Counted in bytes, since size() measures the UTF-8 bytes and not characters.
constexpr std::size_t kMaxNoteBytes = 4096;
// Upper bound for bossTurns; the lower bound is 1.
constexpr std::int64_t kMaxBossTurns = 1000000;

// Empty once white space and line breaks (the Unicode White_Space characters) are trimmed.
// Bytes that are not UTF-8 count as text.
bool isBlank(std::string_view text) {
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 c;
        // U8_NEXT moves i past one character and sets c negative for a malformed sequence, so such
        // bytes stop the scan as non-blank. An empty string is blank.
        U8_NEXT(text.data(), i, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) return false;
    }
    return true;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// 8-4-4-4-12 hexadecimal digits, either case.
bool isUUID(std::string_view text) {
    // 32 hex digits plus 4 hyphens; the hyphens sit at positions 8, 13, 18 and 23.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !isHex(text[i])) return false;
    }
    return true;
}

// Every field or fingerprint failure reports the same sentence, whichever rule failed.
[[noreturn]] void refuseRecord() { throw AccountSnapshotError(std::string(kBattleRecordSentence)); }

// Rules on the record's own fields, before its fingerprints are checked.
bool fieldsValid(const TeamBattleEvidence& e) {
    using Outcome = TeamBattleEvidence::Outcome;
    // Only the exact format string and schema version 1 pass. recordedAt must be finite but has no
    // range.
    if (e.format != TeamBattleEvidence::kFormat || e.schemaVersion != 1 || !isUUID(e.id) || !std::isfinite(e.recordedAt))
        return false;
    for (const std::string* text : {&e.goal, &e.encounterNote, &e.presetNote, &e.failureReason, &e.source})
        if (text->size() > kMaxNoteBytes) return false;
    // goal and source need visible text, while the notes and failureReason may be empty.
    if (isBlank(e.goal) || isBlank(e.source)) return false;
    // Absent values pass. A present damage may be zero, but a present duration must be strictly
    // positive.
    if (e.damage && !(std::isfinite(*e.damage) && *e.damage >= 0)) return false;
    if (e.durationSeconds && !(std::isfinite(*e.durationSeconds) && *e.durationSeconds > 0)) return false;
    if (e.bossTurns && (*e.bossTurns < 1 || *e.bossTurns > kMaxBossTurns)) return false;
    // Only a completed battle may leave failureReason blank.
    if (e.outcome != Outcome::completed && isBlank(e.failureReason)) return false;
    // On an optional<bool> this tests presence, not value, so an interrupted record must leave
    // goalMet and reachedTurnLimit unset; even false is refused.
    if (e.outcome == Outcome::interrupted && (e.goalMet || e.reachedTurnLimit)) return false;
    // == true compares the held value, so a failed strategy may have goalMet false or unset, and
    // only true is refused.
    if (e.outcome == Outcome::strategyFailed && e.goalMet == true) return false;
    return true;
}

}  // namespace

std::string_view title(TeamBattleEvidence::Outcome outcome) {
    switch (outcome) {
        case TeamBattleEvidence::Outcome::completed: return "Completed battle";
        case TeamBattleEvidence::Outcome::strategyFailed: return "Strategy failed early";
        case TeamBattleEvidence::Outcome::interrupted: return "Interrupted";
    }
    // Reached only for a value outside the three named outcomes; it returns an empty view.
    return {};
}

std::string battleProtocolFingerprint(std::string_view setupFingerprint, std::string_view goal,
                                      std::optional<bool> fullAuto, std::string_view encounterNote,
                                      std::string_view presetNote) {
    json::Object protocol;
    protocol.add("setup", setupFingerprint);
    protocol.add("goal", goal);
    json::addOptional(protocol, "fullAuto", fullAuto);
    protocol.add("encounter", encounterNote);
    protocol.add("presets", presetNote);
    // Sorted keys, compact layout and escaped slashes fix the byte form, so equal inputs give
    // equal hashes. Changing these options changes every fingerprint and fails validation of
    // records already stored.
    return sha256Hex(json::write(protocol, {.sortKeys = true, .pretty = false, .escapeSlash = true}));
}

TeamBattleEvidence TeamBattleEvidence::record(TeamBattleEvidence draft) {
    // Whatever the draft held in format, version and both fingerprints is overwritten. The setup
    // fingerprint is computed first because the protocol fingerprint includes it.
    draft.format = std::string(kFormat);
    draft.schemaVersion = 1;
    draft.setupFingerprint = draft.setup.fingerprint();
    draft.protocolFingerprint = battleProtocolFingerprint(draft.setupFingerprint, draft.goal, draft.fullAuto,
                                                          draft.encounterNote, draft.presetNote);
    // Still needed, because the field rules are not enforced by the stamping above.
    draft.validate();
    return draft;
}

void TeamBattleEvidence::validate() const {
    if (!fieldsValid(*this)) refuseRecord();
    // Compared with a fingerprint recomputed from the current setup, so a changed setup is
    // refused.
    const std::string setupNow = setup.fingerprint();   // a setup error keeps its own sentence
    if (setupNow != setupFingerprint) refuseRecord();
    // setupNow is used because it has just been shown equal to the stored setupFingerprint.
    if (battleProtocolFingerprint(setupNow, goal, fullAuto, encounterNote, presetNote) != protocolFingerprint)
        refuseRecord();
}

std::vector<std::string> TeamBattleEvidence::qualityNotes() const {
    // Starts from the setup's caveats, then appends one note per gap in this fixed order.
    std::vector<std::string> notes = setup.caveats();
    if (!confirmedSetup) notes.emplace_back("Not confirmed that the battle used this team and its builds.");
    if (isBlank(encounterNote)) notes.emplace_back("No stage, rotation or boss HP phase was recorded.");
    if (isBlank(presetNote)) notes.emplace_back("No skill presets were recorded.");
    if (!fullAuto) notes.emplace_back("Auto or manual play is unknown.");
    if (!goalMet) notes.emplace_back("Not recorded whether the goal was met.");
    // Missing damage is noted only for clan boss content.
    if (setup.content == GameContent::clanBoss && !damage) notes.emplace_back("No total damage was recorded.");
    if (outcome == Outcome::interrupted) notes.emplace_back("Interrupted, so it doesn't count as a finished battle.");
    return notes;
}

std::string TeamBattleEvidence::encoded() const {
    validate();
    // Pretty and with unescaped slashes, unlike the fingerprint form; key sorting makes the output
    // order independent of the insertion order in encode.
    std::string bytes = json::write(encode(*this), {.sortKeys = true, .pretty = true, .escapeSlash = false});
    // The size is known only after writing, so a record that passes validate can still be refused
    // here.
    if (bytes.size() > kSizeLimit) throw AccountSnapshotError(std::string(kBattleRecordTooLargeSentence));
    return bytes;
}

TeamBattleEvidence TeamBattleEvidence::decode(std::string_view bytes) {
    // Checked before parsing, so oversized input is refused without being parsed.
    if (bytes.size() > kSizeLimit) throw AccountSnapshotError(std::string(kBattleRecordTooLargeSentence));
    TeamBattleEvidence evidence = decodeTeamBattleEvidence(json::asObject(json::parse(bytes), "battle record"));
    // Decoding checks only presence and types; the value rules and fingerprints are checked here.
    evidence.validate();
    return evidence;
}

// --- JSON -------------------------------------------------------------------------------

TeamBattleEvidence decodeTeamBattleEvidence(const json::Object& object) {
    // Six keys are optional (goalMet, damage, durationSeconds, bossTurns, reachedTurnLimit,
    // fullAuto); every other key read here is required.
    TeamBattleEvidence e;
    e.id = json::requiredString(object, "id");
    e.format = json::requiredString(object, "format");
    e.schemaVersion = json::requiredInt64(object, "schemaVersion");
    e.recordedAt = json::requiredDouble(object, "recordedAt");
    e.setup = decodeTeamBattleSetup(json::requiredObject(object, "setup"));
    e.setupFingerprint = json::requiredString(object, "setupFingerprint");
    e.protocolFingerprint = json::requiredString(object, "protocolFingerprint");
    // The stored text is mapped back to an Outcome through kBattleOutcomeRaw, the same table
    // encode uses with raw().
    e.outcome = decodeRaw(kBattleOutcomeRaw, json::requiredString(object, "outcome"), "outcome");
    e.goal = json::requiredString(object, "goal");
    e.goalMet = json::optionalBool(object, "goalMet");
    e.damage = json::optionalDouble(object, "damage");
    e.durationSeconds = json::optionalDouble(object, "durationSeconds");
    e.bossTurns = json::optionalInt64(object, "bossTurns");
    e.reachedTurnLimit = json::optionalBool(object, "reachedTurnLimit");
    e.fullAuto = json::optionalBool(object, "fullAuto");
    e.encounterNote = json::requiredString(object, "encounterNote");
    e.presetNote = json::requiredString(object, "presetNote");
    e.failureReason = json::requiredString(object, "failureReason");
    e.source = json::requiredString(object, "source");
    e.confirmedSetup = json::requiredBool(object, "confirmedSetup");
    return e;
}

// Writes the same keys decodeTeamBattleEvidence reads. Their order here does not matter for
// encoded, which sorts keys.
json::Value encode(const TeamBattleEvidence& e) {
    json::Object o;
    o.add("id", e.id);
    o.add("format", e.format);
    o.add("schemaVersion", e.schemaVersion);
    o.add("recordedAt", e.recordedAt);
    o.add("setup", encode(e.setup));
    o.add("setupFingerprint", e.setupFingerprint);
    o.add("protocolFingerprint", e.protocolFingerprint);
    o.add("outcome", kBattleOutcomeRaw.raw(e.outcome));
    o.add("goal", e.goal);
    json::addOptional(o, "goalMet", e.goalMet);
    json::addOptional(o, "damage", e.damage);
    json::addOptional(o, "durationSeconds", e.durationSeconds);
    json::addOptional(o, "bossTurns", e.bossTurns);
    json::addOptional(o, "reachedTurnLimit", e.reachedTurnLimit);
    json::addOptional(o, "fullAuto", e.fullAuto);
    o.add("encounterNote", e.encounterNote);
    o.add("presetNote", e.presetNote);
    o.add("failureReason", e.failureReason);
    o.add("source", e.source);
    o.add("confirmedSetup", e.confirmedSetup);
    return o;
}

}  // namespace raid
