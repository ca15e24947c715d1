/*
 * Builds, checks, compares and serializes a record that ties eight displayed stat totals for one
 * champion copy to the exact account capture they came from. make fingerprints the capture with
 * canonicalSHA256 before moving it in, then runs validate, which applies the scope rules first and
 * the identity rules second, each throwing AccountSnapshotError with a fixed sentence. comparisons
 * reruns EquippedStatsCalculator on the named copy and pairs each displayed total with the
 * computed one, and overallStatus folds those lines into one verdict. encodeFile and decodeFile
 * both call validate, so a file is written and read only after passing the same rules and the size
 * limit.
 */
#include "research/equipped_stats_validation.hpp"

#include <cmath>

#include "account/equipped_stats_calculator.hpp"
#include "clanboss/bounded_text.hpp"
#include "json/json.hpp"
#include "account/capture_fingerprint.hpp"

namespace raid {

namespace {

// validate accepts no other format value, so this text must stay equal to the header's default for
// format or every record is refused.
constexpr const char* kFormat = "velquarine_equipped_stats_validation";
// The test compares both sentences exactly, so a change of wording here has to be repeated there.
constexpr const char* kScopeSentence = "Invalid stat-reference area or leader scope.";
constexpr const char* kIdentitySentence =
    "Stat validation requires all eight displayed totals, an exact copy and its unchanged real capture.";
constexpr const char* kValidationFileTooLarge = "The stat validation file is too large.";
// Seconds that capturedAt may lie ahead of now: a reading 300 s ahead passes and 301 s ahead
// fails.
constexpr double kClockTolerance = 300;

// Linear search that returns the first copy with that instanceID, or nullptr; the pointer stays
// valid only while snapshot.champions is unchanged.
const AccountChampion* copyNamed(const AccountSnapshot& snapshot, std::string_view instanceID) {
    for (const AccountChampion& copy : snapshot.champions)
        if (copy.instanceID == instanceID) return &copy;
    return nullptr;
}

// False for NaN and infinities as well as fractions: 100.0 passes, 12.5 fails.
bool isWhole(double value) { return std::isfinite(value) && value == std::trunc(value); }

}  // namespace

// nearbyint follows the current rounding mode, which by default sends halves to even: 1234.5 gives
// 1234 and matches a displayed 1234, while 1233.5 gives 1234 and mismatches a displayed 1233.
std::string EquippedStatsValidation::Comparison::status() const {
    if (!calculated) return "unavailable";
    return std::nearbyint(*calculated) == displayed ? "match" : "mismatch";
}

EquippedStatsValidation EquippedStatsValidation::make(AccountSnapshot snapshot, std::string instanceID,
                                                      EquippedStats displayedStats, std::string source,
                                                      double capturedAt, std::optional<StatCalculationScope> scope,
                                                      std::optional<std::string> leaderInstanceID,
                                                      std::optional<double> displayedAreaIgnoreDefense, double now) {
    EquippedStatsValidation record;
    // The fingerprint is taken before the snapshot parameter is moved from; reversing these two
    // lines would hash a moved-from snapshot.
    record.snapshotSHA256 = canonicalSHA256(snapshot, now);
    record.snapshot = std::move(snapshot);
    record.instanceID = std::move(instanceID);
    record.displayedStats = displayedStats;
    record.source = std::move(source);
    record.capturedAt = capturedAt;
    record.scope = scope;
    record.leaderInstanceID = std::move(leaderInstanceID);
    record.displayedAreaIgnoreDefense = displayedAreaIgnoreDefense;
    // A failing check throws out of make, so a caller never receives an unchecked record.
    record.validate(now);
    return record;
}

void EquippedStatsValidation::validate(double now) const {
    // The capture's own rules run first, so their errors surface before any scope or identity
    // error.
    snapshot.validate(now);

    const auto scopeRule = [](bool holds) {
        if (!holds) throw AccountSnapshotError(kScopeSentence);
    };
    // An absent scope compares unequal to clanBoss and takes the else branch, which forbids both a
    // leader and an area value. In the Clan Boss scope a leader is optional but must name a copy
    // in the capture, and it may be the validated copy itself.
    if (scope == StatCalculationScope::clanBoss)
        scopeRule(!leaderInstanceID || copyNamed(snapshot, *leaderInstanceID) != nullptr);
    else
        scopeRule(!leaderInstanceID && !displayedAreaIgnoreDefense);
    // Only reachable with the Clan Boss scope, since the else branch above refuses any area value;
    // the value must be a whole percentage from 0 to 100 inclusive.
    if (displayedAreaIgnoreDefense)
        scopeRule(isWhole(*displayedAreaIgnoreDefense) && *displayedAreaIgnoreDefense >= 0 &&
                  *displayedAreaIgnoreDefense <= 100);

    const auto identityRule = [](bool holds) {
        if (!holds) throw AccountSnapshotError(kIdentitySentence);
    };
    // All identity rules share one sentence, so the message does not say which rule failed; the
    // first broken one throws.
    identityRule(format == kFormat && schemaVersion == 1);
    identityRule(!snapshot.isSample);
    identityRule(copyNamed(snapshot, instanceID) != nullptr);
    // The hash is recomputed from the stored snapshot, so a changed snapshot or an edited
    // snapshotSHA256 fails here.
    identityRule(snapshotSHA256 == canonicalSHA256(snapshot, now));
    // source must contain something besides white space and line breaks and hold at most 1024
    // bytes, counted in bytes rather than characters.
    identityRule(!trimWhiteSpaceAndLineBreaks(source).empty() && source.size() <= 1024);
    const std::vector<double> totals = displayedStats.presentValues();
    // A record with any total absent is refused here, as the test with accuracy removed shows.
    identityRule(totals.size() == 8);
    // Each total lies in 0 to 1e9 inclusive, so exactly 1e9 passes and 1e9 + 1 fails.
    for (double total : totals) identityRule(std::isfinite(total) && total >= 0 && total <= 1e9);
    for (double total : totals) identityRule(isWhole(total));
    // Zero passes the range check above but is refused here for hp and speed.
    identityRule(*displayedStats.hp > 0 && *displayedStats.speed > 0);
    // capturedAt may equal the capture time but not precede it, and may run ahead of now by at
    // most kClockTolerance.
    identityRule(capturedAt >= snapshot.capturedAt && capturedAt <= now + kClockTolerance);
}

// An empty list when the copy is not in the capture. Otherwise there is one line per displayed
// value: eight, or nine when an area value is present.
std::vector<EquippedStatsValidation::Comparison> EquippedStatsValidation::comparisons() const {
    std::vector<Comparison> lines;
    const AccountChampion* copy = copyNamed(snapshot, instanceID);
    if (copy == nullptr) return lines;
    const AccountChampion* leader = leaderInstanceID ? copyNamed(snapshot, *leaderInstanceID) : nullptr;
    std::optional<EquippedStats> calculated;
    std::optional<double> calculatedArea;
    // When the calculation throws, the equipment scope falls back to the copy's captured effective
    // stats so that older captures still compare. Any other scope keeps calculated empty and gets
    // only unavailable lines. calculatedArea stays empty after a failure.
    try {
        const auto result = EquippedStatsCalculator::calculate(*copy, effectiveScope(), leader);
        calculated = result.displayedTotals;
        calculatedArea = result.areaIgnoreDefensePercentage;
    } catch (const AccountSnapshotError&) {
        if (effectiveScope() == StatCalculationScope::equipment) calculated = copy->effectiveStats();
    }
    // Absent displayed values produce no line. difference is computed minus shown, e.g. 1234.4
    // against 1234 gives about 0.4.
    const auto line = [&](std::string stat, const std::optional<double>& shown, const std::optional<double>& computed) {
        if (!shown) return;
        Comparison comparison{std::move(stat), *shown, computed, std::nullopt};
        if (computed) comparison.difference = *computed - *shown;
        lines.push_back(std::move(comparison));
    };
    // With no calculated totals, a default EquippedStats supplies each computed value, and the
    // test shows these lines come out unavailable.
    const EquippedStats none;
    const EquippedStats& mine = calculated ? *calculated : none;
    // The order is fixed: callers and tests read index 0 as hp and index 3 as speed.
    line("hp", displayedStats.hp, mine.hp);
    line("attack", displayedStats.attack, mine.attack);
    line("defense", displayedStats.defense, mine.defense);
    line("speed", displayedStats.speed, mine.speed);
    line("criticalRate", displayedStats.criticalRate, mine.criticalRate);
    line("criticalDamage", displayedStats.criticalDamage, mine.criticalDamage);
    line("resistance", displayedStats.resistance, mine.resistance);
    line("accuracy", displayedStats.accuracy, mine.accuracy);
    line("areaIgnoreDefense", displayedAreaIgnoreDefense, calculatedArea);
    return lines;
}

// A single mismatch wins at once, even when other lines are unavailable. "match" needs every line
// to match and the full count; an empty list (copy missing) or eight unavailable lines yields
// "unavailable".
std::string EquippedStatsValidation::overallStatus() const {
    const auto lines = comparisons();
    bool allMatch = true;
    for (const Comparison& line : lines) {
        const std::string status = line.status();
        if (status == "mismatch") return "mismatch";
        allMatch = allMatch && status == "match";
    }
    const std::size_t expected = displayedAreaIgnoreDefense ? 9 : 8;
    return allMatch && lines.size() == expected ? "match" : "unavailable";
}

// notes[0] depends on whether the copy carries statInputs, notes[1] on the declared scope, where
// an absent scope takes the equipment text, and notes[2] is constant.
std::array<std::string, 3> EquippedStatsValidation::scopeNotes() const {
    const AccountChampion* copy = copyNamed(snapshot, instanceID);
    std::array<std::string, 3> notes;
    notes[0] = copy != nullptr && copy->statInputs
                   ? "The capture includes frozen coefficients for the supported main-form equipment calculation."
                   : "This older capture does not include complete stat-calculation inputs.";
    if (scope == StatCalculationScope::clanBoss)
        notes[1] = leaderInstanceID ? "Demon Lord area and selected leader aura; no temporary battle effects."
                                    : "Demon Lord area totals; no leader aura or battle effects.";
    else
        notes[1] = "Main-form equipment totals; no area, aura or battle effects.";
    notes[2] = "A stat match does not validate recommendation ranking, protection timing or damage predictions.";
    return notes;
}

// status is derived when encoding and is not read back by decodeFile.
json::Value encode(const EquippedStatsValidation::Comparison& comparison) {
    json::Object object;
    object.add("stat", comparison.stat);
    object.add("displayed", comparison.displayed);
    json::addOptional(object, "calculated", comparison.calculated);
    json::addOptional(object, "difference", comparison.difference);
    object.add("status", comparison.status());
    return object;
}

// Comparisons are not written; they are recomputed from the stored snapshot. An absent scope,
// leader or area value is left out of the object.
json::Value encode(const EquippedStatsValidation& v) {
    json::Object object;
    object.add("format", v.format);
    object.add("schemaVersion", v.schemaVersion);
    object.add("snapshot", encode(v.snapshot));
    object.add("snapshotSHA256", v.snapshotSHA256);
    object.add("instanceID", v.instanceID);
    object.add("displayedStats", encode(v.displayedStats));
    object.add("source", v.source);
    object.add("capturedAt", v.capturedAt);
    if (v.scope) object.add("scope", std::string(kStatCalculationScopeRaw.raw(*v.scope)));
    json::addOptional(object, "leaderInstanceID", v.leaderInstanceID);
    json::addOptional(object, "displayedAreaIgnoreDefense", v.displayedAreaIgnoreDefense);
    return object;
}

// The size limit is checked on the serialized bytes, after validation; with sorted keys the text
// opens with capturedAt.
std::string EquippedStatsValidation::encodeFile(double now) const {
    validate(now);
    std::string bytes = json::write(encode(*this), {.sortKeys = true, .pretty = true, .escapeSlash = true});
    if (bytes.size() > kStatValidationSizeLimit) throw AccountSnapshotError(kValidationFileTooLarge);
    return bytes;
}

// The size check runs before parsing, so an oversized input is refused without being read as JSON.
// The stored fingerprint is taken from the file, and validate then recomputes it.
EquippedStatsValidation EquippedStatsValidation::decodeFile(std::string_view bytes, double now) {
    if (bytes.size() > kStatValidationSizeLimit) throw AccountSnapshotError(kValidationFileTooLarge);
    const json::Value document = json::parse(bytes);
    const json::Object& object = json::asObject(document, "stat validation");
    EquippedStatsValidation v;
    v.format = json::requiredString(object, "format");
    v.schemaVersion = json::requiredInt64(object, "schemaVersion");
    v.snapshot = decodeAccountSnapshot(json::requiredObject(object, "snapshot"));
    v.snapshotSHA256 = json::requiredString(object, "snapshotSHA256");
    v.instanceID = json::requiredString(object, "instanceID");
    v.displayedStats = decodeEquippedStats(json::requiredObject(object, "displayedStats"));
    v.source = json::requiredString(object, "source");
    v.capturedAt = json::requiredDouble(object, "capturedAt");
    // When the scope key is missing the scope stays empty, which effectiveScope treats as
    // equipment.
    if (const auto scope = json::optionalString(object, "scope"))
        v.scope = decodeRaw(kStatCalculationScopeRaw, *scope, "scope");
    v.leaderInstanceID = json::optionalString(object, "leaderInstanceID");
    v.displayedAreaIgnoreDefense = json::optionalDouble(object, "displayedAreaIgnoreDefense");
    v.validate(now);
    return v;
}

}  // namespace raid
