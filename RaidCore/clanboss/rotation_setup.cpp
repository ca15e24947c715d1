/*
 * Makes, writes and reads the saved rotation settings for an account snapshot. make records the
 * snapshot's canonical hash, refuses sample snapshots and moves the caller's choices into the
 * setup. encoded writes pretty JSON with sorted keys and escaped slashes and throws when the text
 * passes the size limit. decode checks the same limit before parsing and then hands the object to
 * decodeRotationSetup, which reverses encode field by field.
 */
#include "clanboss/rotation_setup.hpp"

#include <utility>

#include "account/account_snapshot_error.hpp"
#include "account/capture_fingerprint.hpp"
#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_coding_support.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace rotation = ClanBossRotation;

// The hash is computed before the sample check, so a sample snapshot is still hashed before the
// AccountSnapshotError is thrown. Choices is taken by value, and its strings and lists are moved
// out.
ClanBossRotationSetup ClanBossRotationSetup::make(const AccountSnapshot& snapshot, Choices c, double now) {
    ClanBossRotationSetup s;
    s.format = std::string(kRotationSetupFormat);
    s.schemaVersion = 1;
    s.snapshotSHA256 = canonicalSHA256(snapshot, now);
    if (snapshot.isSample) throw AccountSnapshotError(std::string(kRotationSetupSentence));
    s.memberInstanceIDs = std::move(c.memberInstanceIDs);
    s.leaderInstanceID = std::move(c.leaderInstanceID);
    s.presets = std::move(c.presets);
    s.bossTurns = c.bossTurns;
    s.affinity = c.affinity;
    s.stunTargetID = std::move(c.stunTargetID);
    s.interceptTargetID = std::move(c.interceptTargetID);
    s.spiritSlowTargetIDs = std::move(c.spiritSlowTargetIDs);
    s.magicAccuracyDropTargetsByBossTurn = std::move(c.magicAccuracyDropTargetsByBossTurn);
    s.bossDebuffOutcomes = std::move(c.bossDebuffOutcomes);
    s.buffSlotObservations = std::move(c.buffSlotObservations);
    s.procs = std::move(c.procs);
    // An empty list leaves targetChoices unset, so encode leaves the key out. Reading back a
    // stored empty array, by contrast, gives a set but empty list.
    if (!c.targetChoices.empty()) s.targetChoices = std::move(c.targetChoices);
    s.holdOpeningExtensionsForShields = c.holdOpeningExtensionsForShields;
    s.evidence = std::move(c.evidence);
    return s;
}

std::string ClanBossRotationSetup::encoded() const {
    // The limit applies to the final bytes, so the indentation added by pretty output counts
    // toward it.
    std::string bytes = json::write(encode(*this), {.sortKeys = true, .pretty = true, .escapeSlash = true});
    if (bytes.size() > kRotationSetupSizeLimit) throw AccountSnapshotError("Rotation settings exceed the file limit.");
    return bytes;
}

ClanBossRotationSetup ClanBossRotationSetup::decode(std::string_view bytes) {
    // Oversized input is refused before any parsing is done.
    if (bytes.size() > kRotationSetupSizeLimit) throw AccountSnapshotError("Rotation settings exceed the file limit.");
    return decodeRotationSetup(json::asObject(json::parse(bytes), "rotation settings"));
}

// format and schemaVersion are read as stored and are not compared against the current values
// here. The optional blocks are set only when their key is present.
ClanBossRotationSetup decodeRotationSetup(const json::Object& o) {
    ClanBossRotationSetup s;
    s.format = json::requiredString(o, "format");
    s.schemaVersion = json::requiredInt64(o, "schemaVersion");
    s.snapshotSHA256 = json::requiredString(o, "snapshotSHA256");
    s.memberInstanceIDs = json::decodeStrings(o, "memberInstanceIDs");
    s.leaderInstanceID = json::requiredString(o, "leaderInstanceID");
    for (const auto& [id, preset] : json::requiredObject(o, "presets").members())
        s.presets.emplace(id, rotation::decodePreset(json::asObject(preset, id)));
    s.bossTurns = json::requiredInt64(o, "bossTurns");
    s.affinity = rotation::coding::decodeEnum(kAffinityRaw, o, "affinity");
    s.stunTargetID = json::optionalString(o, "stunTargetID");
    s.interceptTargetID = json::optionalString(o, "interceptTargetID");
    s.spiritSlowTargetIDs = json::decodeStrings(o, "spiritSlowTargetIDs");
    if (const json::Object* drops = json::optionalObject(o, "magicAccuracyDropTargetsByBossTurn"))
        s.magicAccuracyDropTargetsByBossTurn = rotation::decodeAccuracyDropTargets(*drops);
    if (const json::Array* outcomes = json::optionalArray(o, "bossDebuffOutcomes"))
        s.bossDebuffOutcomes = json::decodeObjects(*outcomes, "bossDebuffOutcomes", rotation::decodeBossDebuffOutcome);
    if (const json::Array* observations = json::optionalArray(o, "buffSlotObservations"))
        s.buffSlotObservations =
            json::decodeObjects(*observations, "buffSlotObservations", rotation::decodeBuffSlotObservation);
    s.procs = json::decodeObjects(o, "procs", rotation::decodeProc);
    if (const json::Array* choices = json::optionalArray(o, "targetChoices"))
        s.targetChoices = json::decodeObjects(*choices, "targetChoices", rotation::decodeTargetChoice);
    s.holdOpeningExtensionsForShields = json::requiredBool(o, "holdOpeningExtensionsForShields");
    s.evidence = json::requiredString(o, "evidence");
    return s;
}

json::Value encode(const ClanBossRotationSetup& s) {
    json::Object o;
    o.add("format", s.format);
    o.add("schemaVersion", s.schemaVersion);
    o.add("snapshotSHA256", s.snapshotSHA256);
    o.add("memberInstanceIDs", json::encodeStrings(s.memberInstanceIDs));
    o.add("leaderInstanceID", s.leaderInstanceID);
    json::Object presets;
    for (const auto& [id, preset] : s.presets) presets.add(id, rotation::encode(preset));
    o.add("presets", std::move(presets));
    o.add("bossTurns", s.bossTurns);
    // affinity is stored as its raw value, and decodeEnum reads it back through kAffinityRaw.
    o.add("affinity", rawValue(s.affinity));
    json::addOptional(o, "stunTargetID", s.stunTargetID);
    json::addOptional(o, "interceptTargetID", s.interceptTargetID);
    o.add("spiritSlowTargetIDs", json::encodeStrings(s.spiritSlowTargetIDs));
    if (s.magicAccuracyDropTargetsByBossTurn)
        o.add("magicAccuracyDropTargetsByBossTurn", rotation::encodeAccuracyDropTargets(*s.magicAccuracyDropTargetsByBossTurn));
    // The optional lists are written only when set, so absent and empty stay distinct on decode,
    // except for targetChoices, which make never leaves set but empty.
    if (s.bossDebuffOutcomes) o.add("bossDebuffOutcomes", json::encodeEach(*s.bossDebuffOutcomes));
    if (s.buffSlotObservations) o.add("buffSlotObservations", json::encodeEach(*s.buffSlotObservations));
    o.add("procs", json::encodeEach(s.procs));
    if (s.targetChoices) o.add("targetChoices", json::encodeEach(*s.targetChoices));
    o.add("holdOpeningExtensionsForShields", s.holdOpeningExtensionsForShields);
    o.add("evidence", s.evidence);
    return o;
}

}  // namespace raid
