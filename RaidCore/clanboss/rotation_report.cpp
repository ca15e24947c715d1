/*
 * Builds the report's JSON, checks a report's turn order against turns seen in a real battle, and
 * supplies the Mikage note and the fixed assumption texts. writeReport writes every member in
 * ascending key order into a json::Writer. When a sink is given, it hands the gathered text to the
 * sink between events once about a mebibyte has built up. Report::write runs writeReport on a
 * pretty text writer with sorted keys and then passes the rest of the text to the sink, and
 * encoded joins those pieces into one string. compare and mikageJoinedAttackNote only read their
 * inputs and share no state with the writers.
 */
#include "clanboss/rotation_report.hpp"

#include <algorithm>

#include "clanboss/rotation_coding.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid::ClanBossRotation {

namespace {

// Text handed on once this much has gathered: large enough that the sink is seldom called.
constexpr std::size_t kReportPieceBytes = 1 << 20;

}  // namespace

// The sink is checked only inside the events loop, so text is handed on only at event boundaries.
// Whatever follows the last flush stays in `out`, and the caller must pass it on afterwards, as
// Report::write does. The order of the keys below must stay ascending because the object is opened
// in key order.
void writeReport(json::Writer& out, const Report& r, const std::function<void(std::string_view)>& sink) {
    // Members in key order, so that a sorting writer never holds the events to sort them.
    out.beginObjectInKeyOrder();
    out.key("assumptions");
    json::writeStrings(out, r.assumptions);
    out.key("bossWindows");
    out.beginArray();
    // Each window is built as a whole value through the tree encoder rather than streamed, which
    // is cheap because there is one window per boss turn.
    for (const BossWindow& w : r.bossWindows) out.value(encode(w));
    out.endArray();
    out.field("completedBossTurns", r.completedBossTurns);
    out.key("events");
    out.beginArray();
    for (const Event& e : r.events) {
        encode(out, e);
        // The check runs after each complete event, so a piece may pass 1 << 20 = 1,048,576 bytes
        // by up to one event's text. Clearing the text afterwards keeps the sink from ever
        // receiving the same text twice.
        if (sink && out.view().size() >= kReportPieceBytes) {
            sink(out.view());
            out.clearText();
        }
    }
    out.endArray();
    out.field("horizonReached", r.horizonReached);
    out.key("input");
    out.value(encode(r.input));
    out.field("modelVersion", r.modelVersion);
    // Without a replay the key is left out entirely instead of being written empty.
    if (r.shieldReplay) {
        out.key("shieldReplay");
        out.value(encode(*r.shieldReplay));
    }
    out.key("turnCounts");
    // turnCounts is a std::map, so iterating it yields ascending ids, which is what the
    // key-ordered object requires.
    out.beginObjectInKeyOrder();
    for (const auto& [id, turns] : r.turnCounts) out.field(id, turns);
    out.endObject();
    out.field("validationStatus", r.validationStatus);
    out.key("warnings");
    json::writeStrings(out, r.warnings);
    out.endObject();
}

// The sink is called here without a null check, so `write` needs a callable. It always gets at
// least this final piece, which is the whole text when no flush happened during the events.
void Report::write(const std::function<void(std::string_view)>& sink) const {
    json::Writer out(json::WriteOptions{.sortKeys = true, .pretty = true});
    writeReport(out, *this, sink);
    sink(out.view());
}

// Concatenating the pieces in order gives exactly the text `write` produces.
std::string Report::encoded() const {
    std::string text;
    write([&](std::string_view piece) { text += piece; });
    return text;
}

// Only turn and skipped events count as expected turns, so proc and ally_attack events never take
// a position. Scanning stops at the first observed turn that disagrees. Empty input gives
// "unavailable" with matchingTurns 0. If every observed turn agrees, the result is
// "observed_prefix_matches" even when the report has more turns than were observed.
Comparison compare(const Report& report, const std::vector<ObservedTurn>& observed) {
    Comparison result;
    if (observed.empty()) {
        result.status = "unavailable";
        return result;
    }
    std::vector<ObservedTurn> expected;
    for (const Event& e : report.events)
        if (e.kind == kTurnEvent || e.kind == kSkippedEvent) expected.push_back({e.actorID, e.skillID, e.tick});

    for (std::size_t i = 0; i < observed.size(); ++i) {
        const ObservedTurn& seen = observed[i];
        const bool agrees = i < expected.size() && expected[i].actorID == seen.actorID &&
                            expected[i].skillID == seen.skillID && (!seen.tick || expected[i].tick == seen.tick);
        if (agrees) continue;
        result.status = "mismatch";
        // matchingTurns counts from 0, while firstDivergentTurn counts from 1. For example, a
        // disagreement at i = 1 gives 1 and 2. `expected` is left empty when the observed turn
        // lies beyond the report.
        result.matchingTurns = static_cast<std::int64_t>(i);
        result.firstDivergentTurn = static_cast<std::int64_t>(i + 1);
        if (i < expected.size()) result.expected = expected[i];
        result.observed = seen;
        return result;
    }
    result.status = "observed_prefix_matches";
    result.matchingTurns = static_cast<std::int64_t>(observed.size());
    return result;
}

std::optional<std::string> mikageJoinedAttackNote(const Input& input) {
    std::vector<const Member*> shadowkin;
    for (const Member& m : input.members)
        if (m.faction == Faction::shadowkin) shadowkin.push_back(&m);
    // The member's own faction is not tested. The member is left out of the count by instanceID,
    // so at least two other Shadowkin members are needed. The note is returned for the first such
    // member with an action aimed at the sole Shadowkin ally.
    for (const Member& m : input.members) {
        const auto others = std::count_if(shadowkin.begin(), shadowkin.end(),
                                          [&](const Member* s) { return s->instanceID != m.instanceID; });
        if (others < 2) continue;
        for (const Action& a : m.actions)
            if (a.targets(Target::soleShadowkinAlly))
                return "Lady Mikage's A1 omits the random joined attack when multiple Shadowkin allies are present.";
    }
    return std::nullopt;
}

// With five common texts, the result has seven entries without a shield replay and eight with one.
std::vector<std::string> reportAssumptions(bool shieldReplay) {
    std::vector<std::string> texts = {
        "UNM timing scenario: each ordinary tick adds 7% of precise effective SPD to the meter; largest meter at "
        "100% or above acts. Overflow is retained until that actor starts its turn, then reset before skill effects.",
        "Exact meter ties use input team-slot order, with the boss last. Extra turns execute immediately without a "
        "global tick.",
        "Cooldowns decrease at the start of the owner's unstunned turns. Stun freezes cooldowns even if a turn-start "
        "cleanse later removes it. Ally attacks do not tick meters, cooldowns or status durations.",
        "Finite statuses expire at the end of their bearer's turns; a status freshly placed on that bearer's own turn "
        "is not decremented on that turn. Extensions do not recreate expired buffs.",
        "Presets are explicit scenario policies. Boss cycle is AoE 1, AoE 2, stun. Stun, Spirit slow and Magic "
        "Decrease ACC recipients are supplied. Decrease ACC changes the reported effective stat. Debuff hit and "
        "resistance rolls are outside the model.",
    };
    // The replay mode adds three texts; the duration-only mode adds two.
    if (shieldReplay) {
        texts.push_back(
            "Shield replay uses supplied net damage per target. It drains opening layers in application order, then "
            "skill shield and HP. The observed Divine merge moves the artifact layer behind Magma. Magma damage "
            "returned is based on the amount absorbed by that layer.");
        texts.push_back(
            "Shield skills use reviewed formulas or supplied capacities. An existing skill shield is replaced only by "
            "higher capacity or equal capacity with at least as much duration. Growth uses reviewed per-extension "
            "rules or the scenario percentage override, subject to the scenario cap.");
        texts.push_back(
            "The scenario starts at full scoped HP and stops at the first modeled death. Healing, poison ticks, MAX HP "
            "destruction and damage-dependent procs are outside this replay. Damage returned by Magma Shield is an "
            "isolated amount.");
    } else {
        texts.push_back(
            "Shield reports concern durations only, assuming shields are not depleted. Growth logs opportunities, not "
            "shield amounts, damage, survival or tune correctness. Skill/artifact shield value replacement is not "
            "simulated.");
        texts.push_back(
            "Only supplied proc outcomes execute. Start-of-battle and conditional gear, relic, blessing and mastery "
            "effects require separate evidence. No deaths or damage are simulated.");
    }
    return texts;
}

}  // namespace raid::ClanBossRotation
